/*
 * Turns the '|'-separated data files into sheets the user can edit or pick from, and turns the
 * edited sheets back into file text. A builder loads files as sources, finds or adds the tables it
 * needs and lays tabs with column rules over them; kitScreen then makes the sheets, takeSheets and
 * takePick bring the answer back, and sourceText rebuilds a file. What they share is TableScreen:
 * a source owns an unbroken range of the table list and a tab names its table by position, so
 * adding a table means shifting both. Sheet rows carry their position among the tab's shown rows,
 * so the result has to go back into the same screen, with its tables unchanged in between.
 */
#include "engines/reaction/screentables.h"

#include "engines/reaction/settingsmodel.h"
#include "platform/vbnum.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Pavek16 {

namespace {

// setTabCells looks for this column by name to mark rows it creates with kUserSource, so the name
// has to match the one sourceColumn gives its column.
const QString kSourceColumn = QStringLiteral("source");
const QString kUserSource = QStringLiteral("ユーザー登録");

// --- column helpers ---

using tablekit::Column;
using tablekit::ColumnKind;

// The name is the key that links a column to the file: tabCells and setTabCells find the field by
// looking it up in the table's "@columns" list. A name the table lacks shows empty cells, and what
// is typed there is not stored.
Column textColumnOf(const char* name, const char* caption, double width, bool required = true)
{
    Column c = Column::text(QString::fromUtf8(caption), width, 60).named(QString::fromLatin1(name));
    c.required = required;
    return c;
}

// Marking an integer column unique does more than mark its values as distinct: kitScreen also
// looks for the highest number in such columns and hands it to the sheet.
Column integer(const char* name, const char* caption, double min, double max, bool unique = false)
{
    Column c = Column::integer(QString::fromUtf8(caption), min, max).named(QString::fromLatin1(name));
    c.unique = unique;
    return c;
}

Column real(const char* name, const char* caption, int decimals, double min, double max, bool unique = false)
{
    Column c = Column::real(QString::fromUtf8(caption), decimals, min, max).named(QString::fromLatin1(name));
    c.unique = unique;
    return c;
}

// The on and off strings are the texts the file holds, and they differ by table: the section flags
// use -1 and 0, while the discontinued flag of the products uses 1 and 0.
Column flag(const char* name, const char* caption, const QString& on, const QString& off)
{
    return Column::check(QString::fromUtf8(caption), on, off).named(QString::fromLatin1(name));
}

// Values and texts are parallel lists: entry i of the values is what the file holds and entry i of
// the texts is its wording, so both must have the same length and order.
Column choice(const char* name, const char* caption, QStringList values, QStringList texts)
{
    return Column::choice(QString::fromUtf8(caption), std::move(values), std::move(texts)).named(QString::fromLatin1(name));
}

// Not required, so a row may leave its source empty. The preset for new rows is the same text
// setTabCells writes into rows it has to create itself.
Column sourceColumn()
{
    Column c = textColumnOf("source", "出典", 36, false);
    c.maxBytes = 0;
    c.newValue = kUserSource;
    return c;
}

// --- building a screen ---

int addSource(TableScreen& s, const QString& file, const DataFileReader& read)
{
    // The new tables go to the end of the screen's list, so the range of this source starts at the
    // list's present size. Without a reader the text is empty. The caller gets a position, not a
    // reference, because a later addSource can move the elements of the sources vector.
    TableSource src;
    src.file = file;
    src.text = read ? read(file) : QString();
    src.firstTable = static_cast<int>(s.tables.size());
    std::vector<TextTable> tables = parseTables(src.text);
    src.tableCount = static_cast<int>(tables.size());
    for (TextTable& t : tables)
        s.tables.push_back(std::move(t));
    s.sources.push_back(src);
    return static_cast<int>(s.sources.size()) - 1;
}

// The table `name` of a source; when the source lacks it, the one of `fallback` (a table
// text) is added to the source, so that a confirmed edit writes it into the file.
int tableOf(TableScreen& s, int source, const QString& name, const QString& fallback = {})
{
    // This reference stays valid to the end of the function because sources are not added here.
    // The search covers this source's range alone, so a table of the same name from another file
    // is not taken by mistake.
    TableSource& src = s.sources[static_cast<size_t>(source)];
    for (int i = src.firstTable; i < src.firstTable + src.tableCount; ++i) {
        if (s.tables[static_cast<size_t>(i)].name == name)
            return i;
    }
    // If the fallback lacks the table too, an empty one with just the name is added. Its columns
    // are then filled in by setTabCells from the tab laid over it.
    TextTable t;
    t.name = name;
    for (const TextTable& f : parseTables(fallback)) {
        if (f.name == name)
            t = f;
    }
    // Keep the tables of a source together: later sources move up by one.
    const int at = src.firstTable + src.tableCount;
    // With source A holding tables 0 and 1 and source B holding 2 and 3, a table added to A goes
    // in at 2: B now starts at 3, and a tab that showed table 2 must show table 3. An index the
    // caller got earlier for a table of B is not corrected, so take indexes of later sources after
    // this call.
    s.tables.insert(s.tables.begin() + at, t);
    ++src.tableCount;
    for (size_t k = static_cast<size_t>(source) + 1; k < s.sources.size(); ++k)
        ++s.sources[k].firstTable;
    for (TableTab& tab : s.tabs) {
        if (tab.table >= at)
            ++tab.table;
    }
    return at;
}

// Appends the source column as the last one, so callers leave it out of their list. The order
// given here is also the order of cells in a sheet row, which setTabCells relies on when it copies
// cells back by position.
TableTab tab(const QString& caption, int table, std::vector<Column> columns)
{
    TableTab t;
    t.caption = caption;
    t.table = table;
    t.columns = std::move(columns);
    t.columns.push_back(sourceColumn());
    // The files separate their fields by '|'.
    for (Column& c : t.columns)
        c.forbidden = QStringLiteral("|");
    return t;
}

// Rebar sizes of Rebar.dat as choice values (index) and texts (name).
void rebarChoices(const DataFileReader& read, QStringList& values, QStringList& texts)
{
    // A rebar table lacking the index or the name column is skipped whole, which keeps the two
    // lists the same length. The index becomes the stored value, so a section row refers to a bar
    // by its number and not by its name.
    for (const TextTable& t : parseTables(read ? read(QStringLiteral("Rebar.dat")) : QString())) {
        if (t.name != QLatin1String("rebar"))
            continue;
        const int ci = static_cast<int>(t.columns.indexOf(QStringLiteral("index")));
        const int cn = static_cast<int>(t.columns.indexOf(QStringLiteral("name")));
        if (ci < 0 || cn < 0)
            continue;
        for (const QStringList& r : t.rows) {
            values << r.value(ci);
            texts << r.value(cn);
        }
    }
}

// The plate types share the table with the frame types but read it differently: "bars" is a bar
// spacing in mm for a plate and a number of bars for a frame. Plates also leave out the width, R3
// and the stirrup fields; setTabCells keeps whatever the row already holds in those fields.
std::vector<Column> sectionColumns(const QStringList& barValues, const QStringList& barTexts, int16_t typeCode)
{
    const bool plate = typeCode == HanTypeCode::FlatBlock || typeCode == HanTypeCode::ContinuousPlate;
    std::vector<Column> c;
    c.push_back(integer("no", "No.", 1, 999, true));
    c.push_back(flag("use", "検討", QStringLiteral("-1"), QStringLiteral("0")));
    if (!plate)
        c.push_back(integer("width", "梁幅\n(mm)", 1, 9999));
    c.push_back(integer("height", plate ? "版厚\n(mm)" : "梁高\n(mm)", 1, 9999));
    c.push_back(integer("bars", plate ? "鉄筋間隔\n(mm)" : "主鉄筋\n本数", 1, 9999));
    c.push_back(real("cover", "芯かぶり\n(mm)", 1, 1, 9999));
    c.push_back(real("depth", "有効高\n(mm)", 1, 1, 9999));
    c.push_back(choice("R1", "主鉄筋\n最小径", barValues, barTexts));
    c.push_back(choice("R2", "主鉄筋\n最大径", barValues, barTexts));
    if (!plate) {
        c.push_back(integer("R3", "主鉄筋\n最大本数", 1, 99));
        c.push_back(flag("T1", "ｽﾀｰﾗｯﾌﾟ", QStringLiteral("-1"), QStringLiteral("0")));
        Column bar = choice("T2", "ｽﾀｰﾗｯﾌﾟ\n径", barValues, barTexts);
        // Stirrups are optional, so the size may be left unchosen; the file then holds 0 instead
        // of a bar index. The number of legs and the two spacings are optional as well and accept
        // 0.
        bar.required = false;
        bar.noneValue = QStringLiteral("0");
        c.push_back(bar);
        Column legs = integer("T3", "ｽﾀｰﾗｯﾌﾟ\n本数", 0, 99);
        legs.required = false;
        c.push_back(legs);
        Column p1 = integer("T4", "最小間隔\n(mm)", 0, 9999);
        p1.required = false;
        c.push_back(p1);
        Column p2 = integer("T5", "最大間隔\n(mm)", 0, 9999);
        p2.required = false;
        c.push_back(p2);
    }
    return c;
}

// All type tabs lie over the one "sections" table and differ in their filter and columns. The file
// counts types from 1 and the code from 0, so code 2 shows the rows whose type is 3. The type
// itself is not a column of these tabs; a new row gets it from the filter value.
void addSectionTabs(TableScreen& s, int source, int16_t firstType, int16_t lastType, bool withCommon,
                    const DataFileReader& read)
{
    QStringList barValues;
    QStringList barTexts;
    rebarChoices(read, barValues, barTexts);
    const int sections = tableOf(s, source, QStringLiteral("sections"));
    for (int16_t code = firstType; code <= lastType; ++code) {
        const HanTypeChoice* t = findHanType(code);
        TableTab tb = tab(t ? t->name : vb::CStr(code + 1), sections, sectionColumns(barValues, barTexts, code));
        tb.filterColumn = QStringLiteral("type");
        tb.filterValue = vb::CStr(code + 1);
        tb.minRows = 1;
        s.tabs.push_back(tb);
    }
    if (withCommon) {
        // Fetched after the section tabs are in place. If the table has to be added, it goes
        // behind the sections within the source, so the index held by those tabs still fits.
        const int common = tableOf(s, source, QStringLiteral("common"));
        std::vector<Column> cols;
        Column type = integer("type", "種類", 1, 5, true);
        cols.push_back(type);
        cols.push_back(real("C1", "新しい断面の\n芯かぶり(mm)", 1, 1, 999));
        cols.push_back(real("C2", "主鉄筋の\n最小あき(mm)", 1, 1, 999));
        cols.push_back(real("C3", "スターラップの\nかぶり(mm)", 1, 1, 999));
        TableTab tb = tab(QStringLiteral("共通値"), common, cols);
        // One row belongs to one type here, so the sheet is told that its set of rows is fixed and
        // only the values can change.
        tb.rowsFixed = true;
        s.tabs.push_back(tb);
    }
}

} // namespace

// Gives the table positions of the tab's rows in ascending order; setTabCells depends on that
// order to find the last shown row. A tab without a filter, or whose filter column the table
// lacks, shows the whole table. A row too short to hold the filter field reads as empty there.
std::vector<int> tabRowIndexes(const TableScreen& s, int tab)
{
    const TableTab& t = s.tabs[static_cast<size_t>(tab)];
    const TextTable& table = s.tables[static_cast<size_t>(t.table)];
    std::vector<int> rows;
    const int fc = t.filterColumn.isEmpty() ? -1 : static_cast<int>(table.columns.indexOf(t.filterColumn));
    for (int i = 0; i < static_cast<int>(table.rows.size()); ++i) {
        if (fc >= 0 && table.rows[static_cast<size_t>(i)].value(fc).trimmed() != t.filterValue)
            continue;
        rows.push_back(i);
    }
    return rows;
}

// Cells come out in the order of the tab's columns, whatever their order in the file. A column the
// table lacks, or a row that is too short, gives an empty cell.
std::vector<QStringList> tabCells(const TableScreen& s, int tab)
{
    const TableTab& t = s.tabs[static_cast<size_t>(tab)];
    const TextTable& table = s.tables[static_cast<size_t>(t.table)];
    std::vector<QStringList> cells;
    for (int i : tabRowIndexes(s, tab)) {
        const QStringList& row = table.rows[static_cast<size_t>(i)];
        QStringList shown;
        for (const Column& c : t.columns) {
            const int ci = static_cast<int>(table.columns.indexOf(c.name));
            shown << (ci >= 0 ? row.value(ci) : QString());
        }
        cells.push_back(shown);
    }
    return cells;
}

// Replaces the tab's rows in its table and leaves the rows of other tabs alone. An origin is a
// position among the shown rows, not a table index; -1 or one out of range means a new row. With
// no origins at all, row i is taken to come from shown row i.
void setTabCells(TableScreen& s, int tab, const std::vector<QStringList>& rows, const std::vector<int>& origins)
{
    const TableTab& t = s.tabs[static_cast<size_t>(tab)];
    TextTable& table = s.tables[static_cast<size_t>(t.table)];
    // A table without columns yet takes the tab's columns (and the filter column).
    if (table.columns.isEmpty()) {
        if (!t.filterColumn.isEmpty())
            table.columns << t.filterColumn;
        // The filter column may also be one of the tab's columns, and it must not be listed twice.
        for (const Column& c : t.columns) {
            if (!table.columns.contains(c.name))
                table.columns << c.name;
        }
    }
    // Has to be taken before the rows are replaced, because the origins count the rows as the
    // sheet was given them.
    const std::vector<int> shown = tabRowIndexes(s, tab);
    std::vector<QStringList> built;
    for (size_t i = 0; i < rows.size(); ++i) {
        QStringList row;
        const int origin = origins.empty() ? static_cast<int>(i) : (i < origins.size() ? origins[i] : -1);
        if (origin >= 0 && origin < static_cast<int>(shown.size())) {
            // Starting from a copy of the old row keeps fields the tab does not show, such as the
            // type or kind that the filter tests. Only the tab's own columns are overwritten
            // below.
            row = table.rows[static_cast<size_t>(shown[static_cast<size_t>(origin)])];
        } else {
            for (const QString& name : table.columns) {
                if (name == t.filterColumn)
                    row << t.filterValue;
                else if (name == kSourceColumn)
                    row << kUserSource;
                else
                    row << QString();
            }
        }
        for (size_t c = 0; c < t.columns.size(); ++c) {
            const int ci = static_cast<int>(table.columns.indexOf(t.columns[c].name));
            if (ci >= 0)
                row[ci] = rows[i].value(static_cast<int>(c));
        }
        built.push_back(row);
    }
    // The tab's rows fill the places of its shown rows in order; more rows follow its last
    // shown row (or end the table), fewer leave places out. Other rows stay where they are.
    std::vector<QStringList> result;
    // Take table rows a, X, b, Y with the tab showing a and b. Handing back a, b, c gives a, X, b,
    // c, Y; handing back b alone gives b, X, Y, so b moves up into the place of a.
    const QSet<int> mine(shown.begin(), shown.end());
    size_t next = 0;
    for (int i = 0; i < static_cast<int>(table.rows.size()); ++i) {
        if (!mine.contains(i)) {
            result.push_back(table.rows[static_cast<size_t>(i)]);
            continue;
        }
        if (next < built.size())
            result.push_back(built[next++]);
        // This point is reached only for a shown row, so the list is not empty and back() is
        // allowed.
        if (i == shown.back()) {
            while (next < built.size())
                result.push_back(built[next++]);
        }
    }
    // Rows are still left here when the tab showed none before, for example the first entries of a
    // new table; they end the table.
    while (next < built.size())
        result.push_back(built[next++]);
    table.rows = std::move(result);
}

// Copies the screen into the form the dialog works on. The tables themselves are not changed, so a
// cancelled dialog needs nothing undone.
tablekit::Screen kitScreen(const TableScreen& s)
{
    tablekit::Screen k;
    k.title = s.title;
    k.note = s.note;
    k.mode = s.mode;
    k.pickCaption = s.pickCaption;
    // A screen without a pick column, like the standard sections, is picked as a whole instead of
    // by row.
    k.pickRow = !s.pickColumn.isEmpty();
    k.pickColumn = s.pickColumn;
    k.startSheet = s.startTab;
    for (int t = 0; t < static_cast<int>(s.tabs.size()); ++t) {
        const TableTab& tb = s.tabs[static_cast<size_t>(t)];
        const TextTable& table = s.tables[static_cast<size_t>(tb.table)];
        tablekit::Sheet sheet;
        sheet.caption = tb.caption;
        sheet.columns = tb.columns;
        sheet.rowsFixed = tb.rowsFixed;
        sheet.minRows = tb.minRows;
        // The highest number is sought in the whole table, including rows the tab's filter hides.
        // If the H rows use numbers 1 to 5 and the C rows 6 to 9, the H sheet is given 9 as well,
        // because both kinds share one table. Cells that do not read as numbers are passed over.
        for (Column& c : sheet.columns) {
            if (c.kind != ColumnKind::Integer || !c.unique)
                continue;
            const int ci = static_cast<int>(table.columns.indexOf(c.name));
            for (const QStringList& r : table.rows) {
                double v = 0;
                if (ci >= 0 && tablekit::readNumber(r.value(ci), &v))
                    c.numberedAbove = std::max(c.numberedAbove, v);
            }
        }
        const std::vector<QStringList> cells = tabCells(s, t);
        // The key is the row's position among the shown rows. It stays with the row, and
        // takeSheets reads it back as the origin, so reordered or deleted rows still find their
        // old fields.
        for (size_t i = 0; i < cells.size(); ++i)
            sheet.rows.push_back({cells[i], static_cast<int>(i)});
        k.sheets.push_back(std::move(sheet));
    }
    return k;
}

// Takes the tabs over one after another, even when several share a table. That works because
// setTabCells looks up the shown rows afresh and keeps the order of rows outside the tab, so the
// keys of the next tab still fit; it needs filters that do not overlap. Marks the screen as saved
// but writes no file: that text comes from sourceText.
void takeSheets(TableScreen& s, const tablekit::Screen& sheets)
{
    for (int t = 0; t < static_cast<int>(s.tabs.size()) && t < static_cast<int>(sheets.sheets.size()); ++t) {
        std::vector<QStringList> rows;
        std::vector<int> origins;
        for (const tablekit::Row& r : sheets.sheet(t).rows) {
            rows.push_back(r.cells);
            // A row without a key was added in the dialog and becomes a new table row.
            origins.push_back(r.key.isValid() ? r.key.toInt() : -1);
        }
        setTabCells(s, t, rows, origins);
    }
    s.saved = true;
}

// Without a pick, the picked fields stay as they were. The picked row is turned from a position in
// the sheet into a position in the table, counted on the rows as they stand at this call.
void takePick(TableScreen& s, const tablekit::Outcome& outcome)
{
    if (!outcome.picked)
        return;
    s.pickedTab = outcome.sheet;
    s.pickedValue = outcome.value;
    s.pickedRow = -1;
    if (outcome.row >= 0 && outcome.sheet >= 0 && outcome.sheet < static_cast<int>(s.tabs.size())) {
        // If the filter shows table rows 4, 7 and 9, sheet row 1 becomes table row 7. A position
        // outside the shown rows leaves -1, while tab and value are still taken.
        const std::vector<int> rows = tabRowIndexes(s, outcome.sheet);
        if (outcome.row < static_cast<int>(rows.size()))
            s.pickedRow = rows[static_cast<size_t>(outcome.row)];
    }
}

// Writes tables with a blank line between them. Fields are joined as they are, without any
// escaping, which is why tab() forbids '|' in the cells. Comments are not part of a table, so they
// are not written here.
QString formatTables(const std::vector<TextTable>& tables)
{
    QString out;
    for (const TextTable& t : tables) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QStringLiteral("@table ") + t.name + QLatin1Char('\n');
        out += QStringLiteral("@columns ") + t.columns.join(QLatin1Char('|')) + QLatin1Char('\n');
        for (const QStringList& r : t.rows)
            out += r.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    return out;
}

// Walks through the text as it was read and swaps in the present rows, so comments, blank lines
// and other '@' lines survive. All rows of a table are put out at its "@columns" line, so a
// comment that stood between two rows ends up after the last row.
QString sourceText(const TableScreen& s, int source)
{
    const TableSource& src = s.sources[static_cast<size_t>(source)];
    // Notes which tables have found their place in the old text; the others are added at the end.
    std::vector<bool> written(static_cast<size_t>(src.tableCount), false);
    QString out;
    int current = -1; // table of the source whose rows follow
    QHash<QString, int> seen;
    const QStringList lines = src.text.isEmpty() ? QStringList() : src.text.split(QLatin1Char('\n'));
    for (int li = 0; li < lines.size(); ++li) {
        const QString& raw = lines[li];
        // Text ending in a line end splits into one empty piece too many. Writing that piece would
        // add a blank line to the file on every save.
        if (li == lines.size() - 1 && raw.isEmpty())
            break; // the final line end
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("@table"))) {
            // The k-th table of this name in the text is the k-th of that name in the source.
            const QString name = line.mid(6).trimmed();
            const int k = seen.value(name, 0);
            seen[name] = k + 1;
            current = -1;
            // Counts tables of this name alone, since the second test runs only when the first
            // holds. The match relies on the source keeping its tables in file order, and tableOf
            // respects that by adding new ones at the end of the range.
            int found = 0;
            for (int i = 0; i < src.tableCount; ++i) {
                if (s.tables[static_cast<size_t>(src.firstTable + i)].name == name && found++ == k) {
                    current = i;
                    break;
                }
            }
            out += raw + QLatin1Char('\n');
            continue;
        }
        if (line.startsWith(QLatin1String("@columns"))) {
            // The column line is rebuilt instead of copied because setTabCells can have given the
            // table its columns. The old rows that follow are then dropped, as the present ones
            // are already out.
            if (current >= 0) {
                const TextTable& t = s.tables[static_cast<size_t>(src.firstTable + current)];
                out += QStringLiteral("@columns ") + t.columns.join(QLatin1Char('|')) + QLatin1Char('\n');
                for (const QStringList& r : t.rows)
                    out += r.join(QLatin1Char('|')) + QLatin1Char('\n');
                written[static_cast<size_t>(current)] = true;
            } else {
                out += raw + QLatin1Char('\n');
            }
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('@'))) {
            out += raw + QLatin1Char('\n');
            continue;
        }
        if (current < 0) // rows of a table the source does not hold: kept
            out += raw + QLatin1Char('\n');
    }
    // These are tables the text did not place, such as one tableOf added from a fallback. With an
    // empty text this covers all the tables, and the result is a complete new file.
    std::vector<TextTable> rest;
    for (int i = 0; i < src.tableCount; ++i) {
        if (!written[static_cast<size_t>(i)])
            rest.push_back(s.tables[static_cast<size_t>(src.firstTable + i)]);
    }
    if (!rest.empty()) {
        // What was written so far ends with a line end, so one more makes the blank line before
        // the added tables, unless there already is one.
        if (!out.isEmpty() && !out.endsWith(QStringLiteral("\n\n")))
            out += QLatin1Char('\n');
        out += formatTables(rest);
    }
    return out;
}

// --- the screens -----------------------------------------------------------------------------

QString defaultBearingText()
{
    // Stands in when Bearing.dat has no such table. Only the table itself gets into the screen:
    // the '#' lines of this text are lost in parsing and do not reach a file saved from it. The
    // column names must match those of the bearing tab.
    return QStringLiteral(
        "# TELVOR reaction-body data. UTF-8 text; '|' separates fields; the last column names the source.\n"
        "# Allowable bearing capacity of the ground (kN/m2), long-term and short-term, by kind of ground.\n"
        "@table bearing\n"
        "@columns ground|longterm|shortterm|source\n"
        "岩盤|1000|2000|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "固結した砂|500|1000|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "土丹盤|300|600|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "密実な礫層|300|600|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "密実な砂質地盤|200|400|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "砂質地盤(液状化のおそれのないもの)|50|100|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "堅い粘土質地盤|100|200|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "粘土質地盤|20|40|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "堅いローム層|100|200|建築基準法施行令 第93条 (地盤の許容応力度)\n"
        "ローム層|50|100|建築基準法施行令 第93条 (地盤の許容応力度)\n");
}

QString defaultSteelGradeText()
{
    // The raised values are cut to whole numbers, not rounded: 185 x 1.5 = 277.5 is entered as 277
    // and 105 x 1.5 = 157.5 as 157. For SS400 the products 210 and 120 are exact.
    return QStringLiteral(
        "# Allowable stresses of the wale steel (N/mm2) in temporary structures: bending tension and compression,\n"
        "# shear; the basic values raised by half for temporary use.\n"
        "@table steelgrade\n"
        "@columns name|bending|shear|source\n"
        "SS400|210|120|道路土工 仮設構造物工指針 (鋼材の許容応力度 140, 80 N/mm2 の1.5倍)\n"
        "SM490|277|157|道路土工 仮設構造物工指針 (鋼材の許容応力度 185, 105 N/mm2 の1.5倍)\n");
}

// Puts several screens on one, with their tabs side by side and their notes on separate lines.
// Mode, pick settings and start tab of the parts are not carried over. The parts should load
// different files: a file loaded by two of them would become two sources, each with its own copy
// of the tables and its own text to write.
TableScreen joinScreens(const QString& title, std::vector<TableScreen> parts)
{
    TableScreen s;
    s.title = title;
    for (TableScreen& p : parts) {
        // Each part counts its tables from 0, so its indexes move up by the tables already joined.
        // After a first part with one table, table 0 of the second becomes table 1. The base must
        // be read before the part's own tables are added.
        const int tableBase = static_cast<int>(s.tables.size());
        for (TableSource src : p.sources) {
            src.firstTable += tableBase;
            s.sources.push_back(src);
        }
        for (TableTab t : p.tabs) {
            t.table += tableBase;
            s.tabs.push_back(t);
        }
        for (TextTable& t : p.tables)
            s.tables.push_back(std::move(t));
        if (!p.note.isEmpty())
            s.note += (s.note.isEmpty() ? QString() : QStringLiteral("\n")) + p.note;
    }
    return s;
}

// An index outside 0 to 2 gives all three screens joined; the inner calls use valid indexes, so
// the recursion goes one level deep.
TableScreen allowableStressScreen(int16_t index, const DataFileReader& read)
{
    if (index < 0 || index > 2)
        return joinScreens(QStringLiteral("許容応力度"),
                           {allowableStressScreen(0, read), allowableStressScreen(1, read),
                            allowableStressScreen(2, read)});
    TableScreen s;
    if (index == 0) {
        s.title = QStringLiteral("コンクリートの許容応力度");
        const int src = addSource(s, QStringLiteral("Concrete.dat"), read);
        const int t = tableOf(s, src, QStringLiteral("concrete"));
        TableTab tb = tab(QStringLiteral("コンクリート"), t,
                          {real("strength", "設計基準強度\nσck(N/mm²)", 1, 1, 999.9, true),
                           real("compression", "曲げ圧縮\nσca(N/mm²)", 2, 0.01, 999.99),
                           real("shear", "せん断\nτa1(N/mm²)", 2, 0.01, 99.99),
                           real("shearmax", "せん断\nτa2(N/mm²)", 2, 0.01, 99.99),
                           real("punching", "押抜きせん断\nτpa(N/mm²)", 2, 0.01, 99.99),
                           real("bond", "付着\nτ0a(N/mm²)", 2, 0.01, 99.99)});
        tb.minRows = 1;
        s.tabs.push_back(tb);
        s.note = QStringLiteral("設計基準強度の間の値は直線補間で求めます。");
    } else if (index == 1) {
        s.title = QStringLiteral("鋼材の許容応力度");
        const int rebar = addSource(s, QStringLiteral("Rebar.dat"), read);
        const int grade = tableOf(s, rebar, QStringLiteral("grade"));
        TableTab tb = tab(QStringLiteral("鉄筋"), grade,
                          {textColumnOf("name", "規格", 10), real("allowable", "許容引張\nσsa(N/mm²)", 1, 0.1, 9999.9),
                           real("yield", "降伏強度\nfyk(N/mm²)", 1, 0.1, 9999.9),
                           real("young", "ヤング係数\nEs(N/mm²)", 0, 1, 9999999)});
        tb.columns[0].unique = true;
        tb.minRows = 1;
        s.tabs.push_back(tb);
        // The second file's tables follow those of Rebar.dat. A grade table added from the
        // fallback goes in behind them, so the index in the rebar tab stays right.
        const int steel = addSource(s, QStringLiteral("Steel.dat"), read);
        const int sg = tableOf(s, steel, QStringLiteral("steelgrade"), defaultSteelGradeText());
        TableTab tsg = tab(QStringLiteral("鋼材"), sg,
                           {textColumnOf("name", "規格", 10), real("bending", "曲げ\nσba(N/mm²)", 1, 0.1, 9999.9),
                            real("shear", "せん断\nτa(N/mm²)", 1, 0.1, 9999.9)});
        tsg.columns[0].unique = true;
        tsg.minRows = 1;
        s.tabs.push_back(tsg);
    } else {
        s.title = QStringLiteral("地盤の許容支持力");
        const int src = addSource(s, QStringLiteral("Bearing.dat"), read);
        const int t = tableOf(s, src, QStringLiteral("bearing"), defaultBearingText());
        TableTab tb = tab(QStringLiteral("地盤の許容支持力"), t,
                          {textColumnOf("ground", "地盤の種類", 26), real("longterm", "長期\n(kN/m2)", 1, 0.1, 99999.9),
                           real("shortterm", "短期\n(kN/m2)", 1, 0.1, 99999.9)});
        tb.columns[0].unique = true;
        s.tabs.push_back(tb);
        s.note = QStringLiteral("地盤の許容支持力の参考値です。反力体設定の qa には調査結果による値を入力して下さい。");
    }
    return s;
}

// The number in the index column is what section rows and RC plates store as their bar size.
// Giving a bar another number therefore changes which bar those rows mean, without touching the
// rows.
TableScreen rebarScreen(const DataFileReader& read)
{
    TableScreen s;
    s.title = QStringLiteral("異形鉄筋");
    const int src = addSource(s, QStringLiteral("Rebar.dat"), read);
    const int t = tableOf(s, src, QStringLiteral("rebar"));
    Column name = textColumnOf("name", "呼び名", 8);
    name.unique = true;
    TableTab tb = tab(QStringLiteral("異形鉄筋"), t,
                      {integer("index", "番号", 1, 99, true), name,
                       real("diameter", "公称直径\n(mm)", 2, 0.01, 999.99),
                       real("area", "公称断面積\n(mm2)", 2, 0.01, 99999.99),
                       real("perimeter", "公称周長\n(mm)", 1, 0.1, 9999.9),
                       real("mass", "単位質量\n(kg/m)", 3, 0.001, 999.999)});
    tb.minRows = 1;
    s.tabs.push_back(tb);
    s.note = QStringLiteral("番号は検討断面の鉄筋径の指定に使われます。");
    return s;
}

// Index 1 to 4 gives one kind of steel, any other value all four. The kind is not shown as a
// column: it is the tab's filter, and rows added in a tab get it from there.
TableScreen steelScreen(int16_t index, const DataFileReader& read)
{
    static const char* const kinds[] = {"H", "C", "L", "UL"};
    static const char* const names[] = {"Ｈ形鋼", "溝形鋼", "等辺山形鋼", "不等辺山形鋼"};
    if (index < 1 || index > 4) {
        // The four kinds over the one table of the file.
        TableScreen all = steelScreen(1, read);
        all.title = QStringLiteral("土留め用の鋼材");
        // Only the tab is kept from each further screen, and it is pointed at the table of the
        // first. All four tabs then edit the same table of one source, so saving one kind cannot
        // drop changes made to another.
        for (int16_t i = 2; i <= 4; ++i) {
            TableTab t = steelScreen(i, read).tabs.front();
            t.table = all.tabs.front().table;
            all.tabs.push_back(t);
        }
        return all;
    }
    const int k = index - 1;
    TableScreen s;
    s.title = QStringLiteral("土留め用の鋼材（") + QString::fromUtf8(names[k]) + QStringLiteral("）");
    const int src = addSource(s, QStringLiteral("Steel.dat"), read);
    const int t = tableOf(s, src, QStringLiteral("steel"));
    Column name = textColumnOf("name", "規格", 22);
    name.unique = true;
    // Angles use the same fields as the other shapes with other meanings: H holds the leg A, t1
    // the thickness t and t2 the radius r. Only the captions change, so the file layout is the
    // same for all kinds.
    const bool angle = k >= 2;
    TableTab tb = tab(QString::fromUtf8(names[k]), t,
                      {integer("no", "順位", 1, 999, true), name,
                       real("H", angle ? "A\n(mm)" : "H\n(mm)", 1, 1, 9999.9),
                       real("B", "B\n(mm)", 1, 1, 9999.9),
                       real("t1", angle ? "t\n(mm)" : "t1\n(mm)", 1, 0.1, 999.9),
                       real("t2", angle ? "r\n(mm)" : "t2\n(mm)", 1, 0, 999.9),
                       real("A", "断面積\n(cm2)", 2, 0.01, 99999.99),
                       real("Ix", "断面二次\nモーメント(cm4)", 1, 0.1, 9999999.9),
                       real("Zx", "断面係数\n(cm3)", 1, 0.1, 999999.9),
                       real("mass", "単位質量\n(kg/m)", 2, 0.01, 9999.99)});
    tb.filterColumn = QStringLiteral("kind");
    tb.filterValue = QString::fromLatin1(kinds[k]);
    s.tabs.push_back(tb);
    s.note = QStringLiteral("順位の小さいものから順に照査します。");
    return s;
}

QString productTypeName(int16_t typeCode)
{
    if (const HanTypeChoice* type = findHanType(typeCode))
        return type->name;
    // Discontinued types that the settings no longer offer but whose catalogue is still shipped.
    if (typeCode == 14)
        return QStringLiteral("格子受圧板");
    return vb::CStr(typeCode);
}

// The RC plate has a file of its own with two tables; other types are looked up in the product
// files. For these the filter compares the type code as it is, without the 1 added for the
// standard sections.
TableScreen productScreen(int16_t typeCode, bool editable, const DataFileReader& read)
{
    TableScreen s;
    s.mode = editable ? tablekit::Mode::Edit : tablekit::Mode::View;
    const HanTypeChoice* type = findHanType(typeCode);
    const QString typeName = productTypeName(typeCode);
    s.title = QStringLiteral("二次製品の規格（") + typeName + QStringLiteral("）");
    if (typeCode == HanTypeCode::RcPlate) {
        const int src = addSource(s, QStringLiteral("NijiRCC.dat"), read);
        QStringList barValues;
        QStringList barTexts;
        rebarChoices(read, barValues, barTexts);
        TableTab plates = tab(QStringLiteral("RC受圧板"), tableOf(s, src, QStringLiteral("rcplate")),
                              {integer("code", "No.", 1, 999, true), real("thickness", "厚さ\n(m)", 3, 0.001, 9.999),
                               choice("bar", "鉄筋径", barValues, barTexts),
                               real("pitch", "鉄筋間隔\n(mm)", 0, 1, 9999),
                               real("cover", "芯かぶり\n(mm)", 1, 0.1, 999.9)});
        plates.minRows = 1;
        s.tabs.push_back(plates);
        TableTab base = tab(QStringLiteral("ベースプレート"), tableOf(s, src, QStringLiteral("baseplate")),
                            {real("side", "辺長\n(mm)", 0, 1, 9999, true), real("thickness", "厚さ\n(mm)", 1, 0.1, 999.9),
                             real("maxTd", "最大アンカー力\n(kN)", 1, 0.1, 99999.9)});
        base.minRows = 1;
        s.tabs.push_back(base);
        return s;
    }
    // The file that holds the type's catalogue.
    const QString code = vb::CStr(typeCode);
    QString file;
    // Takes the first file with a product row of this type, and the search ends there. All rows of
    // a type must therefore be in one file; rows in a later file would not be shown. The breaks in
    // turn leave the rows, the tables and the files.
    for (const QString& f : productFileNames()) {
        for (const TextTable& t : parseTables(read ? read(f) : QString())) {
            const int tc = static_cast<int>(t.columns.indexOf(QStringLiteral("type")));
            if (t.name != QLatin1String("products") || tc < 0)
                continue;
            for (const QStringList& r : t.rows) {
                if (r.value(tc).trimmed() == code) {
                    file = f;
                    break;
                }
            }
            if (!file.isEmpty())
                break;
        }
        if (!file.isEmpty())
            break;
    }
    if (file.isEmpty())
        return s; // no catalogue: a screen without tabs, which the window reports instead of showing
    const int src = addSource(s, file, read);
    const int t = tableOf(s, src, QStringLiteral("products"));
    std::vector<Column> cols;
    // A type the settings still know, with shapes listed, offers them by name; otherwise the shape
    // is entered as a plain number. That second case covers code 14, when its name comes only from
    // productTypeName.
    if (type && !type->shapes.empty()) {
        QStringList values;
        QStringList texts;
        for (const ShapeChoice& sh : type->shapes) {
            QString caption = sh.suffix;
            values << vb::CStr(sh.code);
            // The suffix is written in brackets for use behind a type name, so "(X)" is offered as
            // "X".
            texts << caption.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        }
        cols.push_back(choice("shape", "形状", values, texts));
    } else {
        cols.push_back(integer("shape", "形状", 0, 99));
    }
    Column name = textColumnOf("name", "規格名", 24);
    name.unique = true;
    cols.push_back(integer("code", "No.", 1, 9999, true));
    cols.push_back(name);
    cols.push_back(real("V", "縦\n(m)", 3, 0.001, 99.999));
    cols.push_back(real("H", "横\n(m)", 3, 0.001, 99.999));
    cols.push_back(real("thickness", "厚さ\n(m)", 3, 0.001, 9.999));
    cols.push_back(real("area", "支圧面積\n(m2)", 3, 0.001, 999.999));
    cols.push_back(real("allowable", "許容アンカー力\n(kN)", 1, 0.1, 99999.9));
    Column chamfer = real("chamfer", "隅切り\n(m)", 3, 0, 9.999);
    chamfer.required = false;
    cols.push_back(chamfer);
    Column mass = real("mass", "質量\n(kg)", 1, 0, 99999.9);
    mass.required = false;
    cols.push_back(mass);
    cols.push_back(flag("discontinued", "廃止", QStringLiteral("1"), QStringLiteral("0")));
    TableTab tb = tab(typeName, t, cols);
    tb.filterColumn = QStringLiteral("type");
    tb.filterValue = code;
    s.tabs.push_back(tb);
    s.note = QStringLiteral("廃止の規格は自動計算で選定されません。");
    return s;
}

// Sections, common values and box-out references all come from GRASP.dat through one source, so a
// confirmed screen yields one text with all of them.
TableScreen graspScreen(const DataFileReader& read)
{
    TableScreen s;
    s.title = QStringLiteral("GRASP");
    const int src = addSource(s, QStringLiteral("GRASP.dat"), read);
    addSectionTabs(s, src, HanTypeCode::FrameCastInPlace, HanTypeCode::ContinuousPlate, true, read);
    const int box = tableOf(s, src, QStringLiteral("boxout"));
    TableTab tb = tab(QStringLiteral("アンカー箱抜径"), box,
                      {real("D1", "箱抜径 D1\n(mm)", 0, 1, 999, true), textColumnOf("text", "適用", 24)});
    s.tabs.push_back(tb);
    return s;
}

// Picking applies to the standard sections as a whole, so no pick column is set. A type code
// outside the range is moved to the nearest valid one. The common values are shown only when all
// types are shown and editing is allowed.
TableScreen standardSectionScreen(int16_t typeCode, bool allTypes, bool editable, const DataFileReader& read)
{
    TableScreen s;
    s.title = QStringLiteral("標準断面");
    s.mode = editable ? tablekit::Mode::EditPick : tablekit::Mode::Pick;
    s.pickCaption = QStringLiteral("選択");
    const int src = addSource(s, QStringLiteral("GRASP.dat"), read);
    const int16_t code = std::clamp<int16_t>(typeCode, HanTypeCode::FrameCastInPlace, HanTypeCode::ContinuousPlate);
    if (allTypes) {
        addSectionTabs(s, src, HanTypeCode::FrameCastInPlace, HanTypeCode::ContinuousPlate, editable, read);
        // The type tabs are built in code order from the first type, so the code serves as the
        // tab's position; this holds as long as the first code is 0.
        s.startTab = code;
    } else {
        addSectionTabs(s, src, code, code, false, read);
    }
    s.note = QStringLiteral("[選択]で標準断面を検討断面として採用します。");
    return s;
}

// Naming D1 as the pick column makes kitScreen offer single rows, and takePick then keeps the D1
// text of the chosen one. The columns repeat those of the box-out tab in graspScreen, as both edit
// the same table, so change them together.
TableScreen boxOutScreen(bool editable, const DataFileReader& read)
{
    TableScreen s;
    s.title = QStringLiteral("アンカー箱抜径");
    s.mode = editable ? tablekit::Mode::EditPick : tablekit::Mode::Pick;
    s.pickColumn = QStringLiteral("D1");
    const int src = addSource(s, QStringLiteral("GRASP.dat"), read);
    const int box = tableOf(s, src, QStringLiteral("boxout"));
    TableTab tb = tab(QStringLiteral("アンカー箱抜径"), box,
                      {real("D1", "箱抜径 D1\n(mm)", 0, 1, 999, true), textColumnOf("text", "適用", 24)});
    s.tabs.push_back(tb);
    return s;
}

} // namespace Pavek16
