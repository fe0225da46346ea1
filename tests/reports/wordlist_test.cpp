// The Word anchor list: its pages of 10 and then 25 rows under one header, the title template of
// each reaction-body family, the rows as the result list shows them, the header's design
// conditions and the unit headings, first on a recording builder and then written by the real
// builder from the program's own templates and read back by another program.
#include "word_testsupport.h"

#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "reports/anchorlist.h"
#include "reports/previewlogic.h"
#include "reports/wordlist.h"
#include "reports/wordout.h"
#include "reports/wordwriters.h"
#include "reports_support.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <functional>
#include <map>

using namespace reports;
using reporttest::ProgramFolder;

namespace {

// ---------------------------------------------------------------------------------------------
// A recording builder: the calls in order, the replacements by placeholder, and the table rows
// as the real table fill would place them (column → text; items without a column or with the
// row object's "no value" are left out, as the fill leaves them).

using Cells = std::map<int32_t, QString>;

// Answers for a builder without producing a document, so a test can compare what the writer asked
// for. Structural calls go into one list and replacements into another, which means the order
// within each list is known but not the order between the two. Operations not overridden here keep
// the base's empty behaviour, including a Status of 0.
class ListRecordingBuilder : public wordtest::NullBuilder {
public:
    // Each entry is a word and its arguments joined by blanks, for example "RowBorder 5 -3 6".
    // Tests compare these strings literally, so changing a format here means changing the expected
    // lists as well.
    std::vector<QString> calls;                   // structure: Append, Fill, borders, NewPage, pages
    // Repeated placeholders are kept instead of overwritten, because a title placeholder is
    // replaced again for each page; value() and count() both depend on those repeats.
    std::vector<std::pair<QString, QString>> replaced; // every ReplaceText in order
    std::vector<std::vector<Cells>> tables;        // the rows of each fill
    std::vector<int32_t> fillColumns;              // the column count handed to each fill

    void TemplateFolder(const QString& f) override { folder = f; }
    void AppendTemplate(const QString& name) override { calls.push_back(QStringLiteral("Append ") + name); }
    // The value is stored as text through word::valueText, so expectations are plain strings
    // whatever type the writer handed over. Returning 1 reports the placeholder as found; a count
    // of 0 is what CheckingBuilder further down treats as missing.
    int32_t ReplaceText(const QString& p, const QVariant& v, int16_t flag) override
    {
        EXPECT_EQ(flag, 0);
        replaced.emplace_back(p, word::valueText(v));
        return 1;
    }
    // Asks each row object for its column and its text, item by item, and keeps the result as a
    // map. count has to equal rows.size(), since it bounds the index into rows. firstRow is a
    // reference but stays unchanged here, so the writer sees its own value again after the call.
    void FillTable(const std::vector<const word::WordTableRow*>& rows, int32_t columns, int32_t count,
                   int32_t& firstRow, int32_t flag) override
    {
        EXPECT_EQ(flag, 0);
        calls.push_back(QStringLiteral("Fill %1 from %2").arg(count).arg(firstRow));
        EXPECT_EQ(static_cast<size_t>(count), rows.size());
        fillColumns.push_back(columns);
        std::vector<Cells> table;
        for (int32_t i = 0; i < count; ++i) {
            Cells cells;
            for (int32_t item = 0; item < columns; ++item) {
                const int32_t column = rows[static_cast<size_t>(i)]->Colums(item);
                // Columns count from 1, so 0 or less means the item has no place in this layout.
                // The key is then absent from the map, which is different from a cell holding an
                // empty text.
                if (column <= 0)
                    continue;
                const QString v = rows[static_cast<size_t>(i)]->Values(item);
                if (v == word::kNoCellValue)
                    continue;
                // Checked before the assignment, because writing to the map would silently replace
                // the earlier text and hide that two items were sent to the same column.
                EXPECT_EQ(cells.count(column), 0u) << "column " << column << " filled twice";
                cells[column] = v;
            }
            table.push_back(cells);
        }
        tables.push_back(table);
    }
    void SetRowBorder(int32_t row, int32_t border, int32_t width) override
    {
        calls.push_back(QStringLiteral("RowBorder %1 %2 %3").arg(row).arg(border).arg(width));
    }
    void SetTableBorder(int32_t border, int32_t width) override
    {
        calls.push_back(QStringLiteral("TableBorder %1 %2").arg(border).arg(width));
    }
    void NewPage() override { calls.push_back(QStringLiteral("NewPage")); }
    void FinishPart() override { calls.push_back(QStringLiteral("FinishPart")); }
    void Finalize(int32_t) override { calls.push_back(QStringLiteral("Finalize")); }
    void PageNumbers(int32_t a, int32_t f) override { calls.push_back(QStringLiteral("PageNumbers %1 %2").arg(a).arg(f)); }
    void PageSetup(int32_t t, int32_t b, int32_t l, int32_t r, int32_t h, int32_t f, int32_t w, int32_t ht) override
    {
        calls.push_back(QStringLiteral("PageSetup %1 %2 %3 %4 %5 %6 %7 %8").arg(t).arg(b).arg(l).arg(r).arg(h).arg(f).arg(w).arg(ht));
    }
    // Kept apart from the recorded calls, so a test can look at the reason alone. An empty string
    // means that no reason was handed over; Status() goes on answering 0 afterwards.
    void Fail(const QString& reason) override { failed = reason; }
    void MoveToEnd(int32_t unit) override { calls.push_back(QStringLiteral("EndKey %1").arg(unit)); }

    // The value of the last replacement of a placeholder; "<none>" when it was never replaced.
    QString value(const QString& placeholder) const
    {
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
            if (it->first == placeholder)
                return it->second;
        return QStringLiteral("<none>");
    }
    // Shows whether a title placeholder was written once per page: with two pages the expected
    // count is 2, which value() alone could not reveal.
    int count(const QString& placeholder) const
    {
        return static_cast<int>(std::count_if(replaced.begin(), replaced.end(),
                                              [&](const auto& p) { return p.first == placeholder; }));
    }

    QString folder;
    QString failed;
};

// ---------------------------------------------------------------------------------------------
// The result list of n patterns: every column as the result window fills it, one value a
// pattern where it matters.

constexpr int kGridColumns = 32;

// Pads the second part to three digits, so amount(1, 7) gives "1,007". That is how the raw grid
// value 1000 + 7 is expected to print, provided the second part stays below 1000.
QString amount(int thousands, int rest) { return QStringLiteral("%1,%2").arg(thousands).arg(rest, 3, 10, QLatin1Char('0')); }

// Builds a list whose raw texts mostly differ from their printed form, so missing formatting shows
// up: "2.5" is expected as "2.50", "123.45" as "123.5" and "2345" as "2,345". The engine type is
// set to the type code plus one, which a test may overwrite afterwards. A maintenance flag of -1
// selects the layouts with the maintenance cost.
CostListContext listOf(int32_t n, int16_t typeCode = 0, int16_t maintenance = -1)
{
    CostListContext c;
    c.PatternCount = n;
    c.HanTypeCode = typeCode;
    c.HanEngineType = static_cast<int16_t>(typeCode + 1);
    c.MaintenanceFlag = maintenance;
    // The grid is indexed by column first and pattern second, both from 0. Columns that are not
    // filled below stay as empty texts, and n = 0 still leaves 32 columns, each without entries.
    c.Grid.assign(kGridColumns, std::vector<QString>(static_cast<size_t>(n)));
    for (int32_t r = 0; r < n; ++r) {
        auto put = [&](int col, const QString& t) { c.Grid[static_cast<size_t>(col)][static_cast<size_t>(r)] = t; };
        put(2, QStringLiteral("3"));
        put(3, QStringLiteral("2.5"));
        put(4, QStringLiteral("45"));
        put(5, QStringLiteral("123.45"));
        put(7, QStringLiteral("T-%1").arg(r));
        put(10, QStringLiteral("4.5"));
        put(11, QStringLiteral("6.50"));
        put(12, QStringLiteral("4.5"));
        put(13, QStringLiteral("11.00"));
        put(14, QStringLiteral("12.34"));
        // The anchor amount, the total and two of the names carry the pattern's index, so a row
        // that slipped by one or was written twice cannot pass as its neighbour.
        put(15, QString::number(1000 + r));
        put(16, QStringLiteral("10.254"));
        put(17, QStringLiteral("567"));
        put(18, QString::number(1801000 + r));
        put(20, QStringLiteral("2.00"));
        put(21, QStringLiteral("2.5"));
        put(22, QStringLiteral("150.00"));
        put(23, QStringLiteral("200.00"));
        put(25, QStringLiteral("規格-%1").arg(r));
        put(26, QStringLiteral("2345"));
        put(28, QStringLiteral("3.54"));
        put(29, QStringLiteral("2"));
        put(30, QStringLiteral("5.55"));
        put(31, QStringLiteral("RC2015,BP1234567"));
    }
    return c;
}

// Takes the column before the row, like the grid itself. The row counts from 0 while messages and
// printed numbers count from 1, so row 12 is the pattern shown as 13.
void setCell(CostListContext& c, int col, int row, const QString& t)
{
    c.Grid[static_cast<size_t>(col)][static_cast<size_t>(row)] = t;
}

// The cells a row of pattern r (0-based) fills, by the Word column of each layout, maintenance
// cost included (the templates without it take the same cells one column left from there).
Cells expectedCells(int32_t layout, int32_t r)
{
    const QString no = QString::number(r + 1);
    // The first seven columns are the same in each layout; the switch below adds what follows
    // them. The values are the formatted forms of the texts that listOf stores.
    const Cells anchor = {{1, no}, {2, QStringLiteral("3")}, {3, QStringLiteral("2.50")}, {4, QStringLiteral("45.0")},
                          {5, QStringLiteral("123.5")}, {6, QStringLiteral("T-%1").arg(r)}, {7, QStringLiteral("4.5")}};
    Cells c = anchor;
    // Uses map insert, which keeps an existing entry. A column that is already among the seven
    // common ones would therefore not be changed by adding it again in a case below.
    auto add = [&c](std::initializer_list<std::pair<const int32_t, QString>> more) { c.insert(more); };
    const QString anKin = amount(1, r);
    // Matches the raw value 1801000 + r: pattern index 42 gives "1,801,042". The fixed "1,801"
    // holds while r is below 1000, which the longest list here, 500 patterns, respects.
    const QString total = QStringLiteral("1,801,%1").arg(r, 3, 10, QLatin1Char('0'));
    // Layouts 1, 2 and 4 are the lists without days and 5, 6 and 7 their counterparts with days.
    // The latter drop the three section lengths and gain three cells, so 1 and 5 both end at
    // column 19, 2 at 17 and 4 at 18, while 6 and 7 again end at 17 and 18. A number without a
    // case gets the seven common cells alone.
    switch (layout) {
    case 1:
        add({{8, QStringLiteral("6.50")}, {9, QStringLiteral("4.5")}, {10, QStringLiteral("11.00")},
             {11, QStringLiteral("12.34")}, {12, anKin}, {13, QStringLiteral("2.00")}, {14, QStringLiteral("2.50")},
             {15, QStringLiteral("150×200")}, {16, QStringLiteral("10.25")}, {17, QStringLiteral("567")},
             {18, QStringLiteral("2,345")}, {19, total}});
        break;
    case 2:
        add({{8, QStringLiteral("6.50")}, {9, QStringLiteral("4.5")}, {10, QStringLiteral("11.00")},
             {11, QStringLiteral("12.34")}, {12, anKin}, {13, QStringLiteral("規格-%1").arg(r)},
             {14, QStringLiteral("10.25")}, {15, QStringLiteral("567")}, {16, QStringLiteral("2,345")}, {17, total}});
        break;
    case 4:
        add({{8, QStringLiteral("6.50")}, {9, QStringLiteral("4.5")}, {10, QStringLiteral("11.00")},
             {11, QStringLiteral("12.34")}, {12, anKin}, {13, QStringLiteral("RC2015")}, {14, QStringLiteral("BP1234567")},
             {15, QStringLiteral("10.25")}, {16, QStringLiteral("567")}, {17, QStringLiteral("2,345")}, {18, total}});
        break;
    case 5:
        add({{8, QStringLiteral("12.34")}, {9, anKin}, {10, QStringLiteral("3.5")}, {11, QStringLiteral("2.00")},
             {12, QStringLiteral("2.50")}, {13, QStringLiteral("150×200")}, {14, QStringLiteral("10.25")},
             {15, QStringLiteral("567")}, {16, QStringLiteral("2.0")}, {17, QStringLiteral("2,345")}, {18, total},
             {19, QStringLiteral("5.6")}});
        break;
    case 6:
        add({{8, QStringLiteral("12.34")}, {9, anKin}, {10, QStringLiteral("3.5")}, {11, QStringLiteral("規格-%1").arg(r)},
             {12, QStringLiteral("10.25")}, {13, QStringLiteral("567")}, {14, QStringLiteral("2.0")},
             {15, QStringLiteral("2,345")}, {16, total}, {17, QStringLiteral("5.6")}});
        break;
    case 7:
        add({{8, QStringLiteral("12.34")}, {9, anKin}, {10, QStringLiteral("3.5")}, {11, QStringLiteral("RC2015")},
             {12, QStringLiteral("BP1234567")}, {13, QStringLiteral("10.25")}, {14, QStringLiteral("567")},
             {15, QStringLiteral("2.0")}, {16, QStringLiteral("2,345")}, {17, total}, {18, QStringLiteral("5.6")}});
        break;
    default: break;
    }
    return c;
}

// Gives the column of the "2,345" cell in expectedCells, so both tables have to be changed
// together. An unlisted layout, such as 3, makes at() throw and does not yield a wrong column.
int32_t maintenanceColumnOf(int32_t layout)
{
    return std::map<int32_t, int32_t>{{1, 18}, {2, 16}, {4, 17}, {5, 17}, {6, 15}, {7, 16}}.at(layout);
}

// The same cells without the maintenance column: the cells after it one column left.
Cells withoutMaintenance(const Cells& c, int32_t layout)
{
    // For layout 1 the maintenance cost is column 18: columns 1 to 17 stay, 18 is dropped and the
    // total moves from 19 to 18. In the layouts with days two cells follow it, and both move.
    const int32_t m = maintenanceColumnOf(layout);
    Cells out;
    for (const auto& [col, v] : c)
        if (col < m)
            out[col] = v;
        else if (col > m)
            out[col - 1] = v;
    return out;
}

// Returns the structural calls without the replacements, so the expected page sequence can be
// written down without listing each placeholder.
std::vector<QString> structure(const ListRecordingBuilder& b)
{
    return b.calls;
}

// A filler in any of its printed forms: as it is held ("-1E+308"), through a mask with
// thousands ("-99,999", "-32,768") or with all its digits ("-1000…0.0").
bool isFiller(const QString& text)
{
    // The pattern needs a digit right after the minus sign, so the lone dash printed for an unset
    // value is not taken for a number. Thousands separators are accepted and removed before
    // conversion, which turns "-99,999" into -99999.
    static const QRegularExpression number(QStringLiteral("-[0-9][0-9,]*(\\.[0-9]*)?(E\\+[0-9]+)?"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        bool ok = false;
        const double v = it.next().captured().remove(QLatin1Char(',')).toDouble(&ok);
        // The limit of -9e10 catches the huge fillers however they are printed, since rounding or
        // writing out the digits may alter their text. The small ones are compared exactly, so an
        // ordinary negative number such as -5 is not reported.
        if (ok && (v <= -9e10 || v == -99999 || v == -32768 || v == -9999999))
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pages

TEST(WordList, PagesTakeTenRowsThenTwentyFiveUnderOneHeader)
{
    struct Case {
        int32_t n;
        std::vector<std::pair<int32_t, int32_t>> pages; // first and last pattern number, 0 0 for none
    };
    // The sizes sit on both sides of each page limit: 10 fills the first page and 11 opens the
    // second; 10 + 25 = 35 fills the second and 36 opens the third. A list of 0 patterns still
    // gets one page with an empty table.
    const std::vector<Case> cases = {
        {0, {{0, 0}}},
        {10, {{1, 10}}},
        {11, {{1, 10}, {11, 11}}},
        {35, {{1, 10}, {11, 35}}},
        {36, {{1, 10}, {11, 35}, {36, 36}}},
        {60, {{1, 10}, {11, 35}, {36, 60}}},
    };
    for (const Case& t : cases) {
        ListRecordingBuilder b;
        CostListContext c = listOf(t.n);
        // The context's own name must not reach the document: the title is expected to show the
        // name passed as an argument, followed by the type suffix from the context.
        c.HanName = QStringLiteral("使われない名前");
        c.NijiTypeName = QStringLiteral("(クロス)");
        const int32_t pages = word::ListPageCount(t.n);
        // An assertion that stops the test, because the writer is given this page count and the
        // loops below index the recorded tables by the expected pages.
        ASSERT_EQ(pages, static_cast<int32_t>(t.pages.size())) << t.n;
        WriteAnchorList(b, c, 0, pages, QStringLiteral("現場打ちのり枠"));

        std::vector<QString> expected{QStringLiteral("Append List_Header.doc")};
        for (size_t p = 0; p < t.pages.size(); ++p) {
            const auto [first, last] = t.pages[p];
            // The pair 0 0 stands for an empty page and has to be handled first, as the plain
            // formula would give 0 - 0 + 1 = 1 row.
            const int32_t rows = first == 0 ? 0 : last - first + 1;
            expected.push_back(QStringLiteral("Append List_Title_Genba.doc"));
            // Filling starts at row 6 because the title template opens with five heading rows; the
            // border of row 5 that follows is therefore the line under the headings.
            expected.push_back(QStringLiteral("Fill %1 from 6").arg(rows));
            expected.push_back(QStringLiteral("RowBorder 5 -3 6"));
            expected.push_back(QStringLiteral("TableBorder -3 6"));
            expected.push_back(QStringLiteral("EndKey 6"));
            // A break separates pages and does not end them, so three pages have two breaks and a
            // list that fits on one page has none.
            if (p + 1 < t.pages.size())
                expected.push_back(QStringLiteral("NewPage"));
        }
        expected.push_back(QStringLiteral("PageSetup 10 10 10 10 10 10 297 210"));
        EXPECT_EQ(structure(b), expected) << t.n;

        ASSERT_EQ(b.tables.size(), t.pages.size());
        for (size_t p = 0; p < t.pages.size(); ++p) {
            const auto [first, last] = t.pages[p];
            // The empty page has a recorded table without rows, and front() or back() on it would
            // be undefined behaviour.
            if (first == 0)
                continue;
            EXPECT_EQ(b.tables[p].front().at(1), QString::number(first)) << t.n;
            EXPECT_EQ(b.tables[p].back().at(1), QString::number(last)) << t.n;
            EXPECT_EQ(b.fillColumns[p], 19);
        }
        // Each title part gets the name with the product's type suffix, after its table.
        EXPECT_EQ(b.count(QStringLiteral("#反力体名#")), static_cast<int>(t.pages.size()));
        EXPECT_EQ(b.value(QStringLiteral("#反力体名#")), QStringLiteral("現場打ちのり枠(クロス)"));
        EXPECT_EQ(b.replaced.back().first, QStringLiteral("#反力体名#"));
        EXPECT_TRUE(b.folder.endsWith(QStringLiteral("TelvorAuto/"))) << b.folder.toStdString();
    }
}

TEST(WordList, PageNumbersOnlyWhenThePrintOptionAsksForThem)
{
    // The option is a flag that is on at -1. The value 1 is included to show that not every
    // non-zero number turns the page numbers on.
    for (int16_t option : {int16_t(-1), int16_t(0), int16_t(1)}) {
        ListRecordingBuilder b;
        CostListContext c = listOf(3);
        c.PrintPageNo = option;
        WriteAnchorList(b, c, 0, 1, QString());
        // Takes the last two calls when numbers are wanted, otherwise the last one. This also
        // fixes the order: page numbers come before the page set-up, which ends the document.
        const auto tail = std::vector<QString>(b.calls.end() - (option == -1 ? 2 : 1), b.calls.end());
        if (option == -1) {
            EXPECT_EQ(tail, (std::vector<QString>{QStringLiteral("PageNumbers 1 0"),
                                                  QStringLiteral("PageSetup 10 10 10 10 10 10 297 210")}));
        } else {
            EXPECT_EQ(tail, (std::vector<QString>{QStringLiteral("PageSetup 10 10 10 10 10 10 297 210")}));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Families and rows

TEST(WordList, EachFamilyWritesItsTemplateAndItsColumns)
{
    // One row ties a type code and two options to a template name, a layout of expectedCells and
    // the column count handed to the fill. That count is the one of the full layout, even where
    // the template lacks the maintenance column.
    struct Case {
        int16_t typeCode;
        int16_t maintenance;
        int16_t withDays;
        const char16_t* name;
        int32_t layout;
        int32_t columns;
    };
    // The maintenance flag again means yes at -1 alone: both 0 and 1 lead to the templates with a
    // 0 in their name. Several type codes share a family, for example 0, 2 and 4, so the codes are
    // spread over the rows.
    const Case cases[] = {
        {0, -1, 0, u"List_Title_Genba.doc", 1, 19},
        {4, 0, 0, u"List_Title_Genba0.doc", 1, 19},
        {2, -1, 1, u"List_Title_Genba_Day.doc", 5, 19},
        {0, 1, 1, u"List_Title_Genba0_Day.doc", 5, 19},
        {6, -1, 0, u"List_Title_Niji.doc", 2, 17},
        {9, 0, 0, u"List_Title_Niji0.doc", 2, 17},
        {7, -1, 1, u"List_Title_Niji_Day.doc", 6, 17},
        {6, 0, 2, u"List_Title_Niji0_Day.doc", 6, 17}, // any withDays but 0 is the list with days
        {5, -1, 0, u"List_Title_GRASP.doc", 4, 18},
        {5, 0, 0, u"List_Title_GRASP0.doc", 4, 18},
        {5, -1, 1, u"List_Title_GRASP_Day.doc", 7, 18},
        {5, 0, 1, u"List_Title_GRASP0_Day.doc", 7, 18},
    };
    for (const Case& t : cases) {
        const QString name = QString::fromUtf16(t.name);
        ListRecordingBuilder b;
        CostListContext c = listOf(2, t.typeCode, t.maintenance);
        WriteAnchorList(b, c, t.withDays, 1, QString());
        // Index 1, because the first recorded call is the header template, which comes before the
        // title part.
        EXPECT_EQ(b.calls[1], QStringLiteral("Append ") + name);
        ASSERT_EQ(b.tables.size(), 1u);
        EXPECT_EQ(b.fillColumns[0], t.columns) << name.toStdString();
        for (int32_t r = 0; r < 2; ++r) {
            // The full row is built first and the maintenance cell then taken out, so each layout
            // has to be described once only. In layout 1 the last cell is then column 18 while the
            // fill is still told 19.
            const Cells full = expectedCells(t.layout, r);
            const Cells want = t.maintenance == -1 ? full : withoutMaintenance(full, t.layout);
            EXPECT_EQ(b.tables[0][static_cast<size_t>(r)], want) << name.toStdString() << " row " << r;
            // The template without maintenance cost has one column less, and every cell of it filled.
            EXPECT_EQ(want.rbegin()->first, t.columns - (t.maintenance == -1 ? 0 : 1));
        }
    }
}

TEST(WordList, APatternWithoutCostLeavesTheAmountsEmptyButKeepsItsBody)
{
    for (int16_t typeCode : {int16_t(0), int16_t(5), int16_t(6)}) {
        CostListContext c = listOf(1, typeCode);
        // An empty cost length is what marks a pattern as having no cost; the other cost cells
        // keep their numbers in the grid, so the writer has to suppress them itself.
        setCell(c, 14, 0, QString());
        ListRecordingBuilder b;
        WriteAnchorList(b, c, 0, 1, QString());
        const Cells& cells = b.tables[0][0];
        const int32_t layout = typeCode == 0 ? 1 : typeCode == 5 ? 4 : 2;
        Cells want = expectedCells(layout, 0);
        // The quantity, body amount, maintenance cost and total are the last four columns in these
        // three layouts, so they are found by counting back. Layout 1 ends at 19, which gives 16
        // to 19; layout 2 ends at 17, which gives 14 to 17. An empty text is expected in each, not
        // an absent cell, as the whole maps are compared.
        const int32_t last = want.rbegin()->first;
        // the cost length, the anchor amount, the quantity, the body amount, maintenance, total
        for (int32_t col : {11, 12, last - 3, last - 2, last - 1, last})
            want[col] = QString();
        EXPECT_EQ(cells, want) << typeCode;
    }
}

TEST(WordList, BodySpecificationByFamily)
{
    // Each case starts from the ordinary one-pattern list, changes some raw cells and names the
    // body columns it cares about. The column numbers in grid are those of the result list, while
    // those in cells are Word columns.
    struct Case {
        int16_t typeCode;
        std::vector<std::pair<int, QString>> grid; // changed cells of pattern 1
        Cells cells;                                // expected cells among the body columns
        const char* what;
    };
    const std::vector<Case> cases = {
        {5, {}, {{13, QStringLiteral("RC2015")}, {14, QStringLiteral("BP1234567")}}, "RC and BP split at the comma"},
        {5, {{31, QStringLiteral("RC2,BP123456789")}}, {{13, QStringLiteral("RC2")}, {14, QStringLiteral("BP123456789")}},
         "parts of different lengths"},
        {5, {{31, QStringLiteral("RC2015BP12")}}, {{13, QString()}, {14, QString()}}, "no comma: both empty"},
        {5, {{22, QStringLiteral("0")}, {31, QStringLiteral("RC2015")}}, {{13, QStringLiteral("RC2015")}, {14, QString()}},
         "no section: the text whole as RC"},
        {0, {{20, QStringLiteral("0")}, {21, QStringLiteral("0")}}, {{13, QString()}, {14, QString()}, {15, QString()}},
         "own type with both sizes 0: no size"},
        {0, {{20, QStringLiteral("0.00")}, {21, QStringLiteral("0.00")}}, {{13, QString()}, {14, QString()}, {15, QString()}},
         "sizes as the list prints zero"},
        {0, {{22, QStringLiteral("0.00")}, {31, QStringLiteral("2.00×3.00")}}, {{15, QStringLiteral("2.00×3.00")}, {16, QStringLiteral("-")}},
         "no section: the body text, the quantity a dash"},
        {0, {{22, QStringLiteral("0")}, {31, QString()}}, {{15, QStringLiteral("-")}, {16, QStringLiteral("-")}},
         "no section, no text, a quantity: a dash"},
        {0, {{22, QStringLiteral("0")}, {31, QString()}, {16, QStringLiteral("角度OUT ")}, {17, QString()}},
         {{15, QString()}, {16, QStringLiteral("角度OUT ")}}, "no section, no text, no quantity: empty"},
        {3, {{22, QStringLiteral("0")}, {31, QString()}}, {{16, QStringLiteral("-")}}, "no section with an amount: quantity a dash"},
        {0, {{11, QString()}}, {{8, QString()}, {13, QString()}, {14, QString()}, {15, QString()}, {16, QStringLiteral("10.25")}},
         "no free length: no body size or text"},
        {6, {{11, QString()}}, {{13, QString()}}, "no free length, bought product: no name"},
    };
    for (const Case& t : cases) {
        CostListContext c = listOf(1, t.typeCode);
        for (const auto& [col, text] : t.grid)
            setCell(c, col, 0, text);
        ListRecordingBuilder b;
        WriteAnchorList(b, c, 0, 1, QString());
        const Cells& got = b.tables[0][0];
        for (const auto& [col, text] : t.cells) {
            // A column that was not placed counts as an empty text here. These cases are about
            // what a reader sees, so they do not separate an empty cell from one left alone.
            const auto it = got.find(col);
            EXPECT_EQ(it == got.end() ? QString() : it->second, text) << t.what << " column " << col;
        }
    }
}

TEST(WordList, WithDaysFillsTheDaysAndNotTheSectionLengths)
{
    CostListContext c = listOf(1);
    ListRecordingBuilder b;
    WriteAnchorList(b, c, 1, 1, QString());
    const Cells& got = b.tables[0][0];
    EXPECT_EQ(got, expectedCells(5, 0));
    // The grid holds "6.50" and "11.00" in one column each, so finding either text proves that a
    // section length was written. The third section length is "4.5", the same text as another
    // column's value, and cannot be recognised in this way.
    for (const auto& [col, text] : got) {
        EXPECT_NE(text, QStringLiteral("6.50")) << col; // the section's free length
        EXPECT_NE(text, QStringLiteral("11.00")) << col; // the section's anchor length
    }
}

// The sizes of a site-built body that are not numbers stop the output with the row named: the
// frame shows the message, saves nothing and opens nothing.
TEST(WordList, SizesThatAreNoNumbersStopTheOutputNamingTheRow)
{
    // Columns 20 and 21 are the two body sizes, and each has to be checked by the writer on its
    // own account.
    for (int col : {20, 21}) {
        CostListContext c = listOf(14);
        // Index 12 is the thirteenth pattern. It is the third row of the second page, so the
        // expected "13 行目" shows that the message counts through the list and not from the top of
        // the page.
        setCell(c, col, 12, QStringLiteral("abc"));
        ListRecordingBuilder b;
        try {
            WriteAnchorList(b, c, 0, 2, QString());
            // Reached only when the writer returns normally; without it a missing error would let
            // the test pass unnoticed.
            ADD_FAILURE() << "no error for column " << col;
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("13 行目"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("abc")));
        }
        // Through the frame: the failure is reported and the output marked failed.
        ListRecordingBuilder fb;
        // Created before the output runs, so that the message the frame shows is recorded and can
        // be counted. The reason must turn up in two places: in the text handed to Fail and in
        // that single message.
        msg::ScriptedMessages messages;
        Design d;
        word::WordOut out(fb, ProgramWordWriters(d));
        ReportRequest request;
        request.ReportType = commands::ReportType::CostList;
        request.CostList = c;
        EXPECT_EQ(out.WordAnchorList(request), word::WordOutResult::Failed);
        EXPECT_TRUE(fb.failed.contains(QStringLiteral("13 行目")));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("13 行目")));
    }
    // The bought products and the continuous plate never read the sizes.
    for (int16_t typeCode : {int16_t(5), int16_t(6)}) {
        // The same bad text as above, but in families whose layouts have no size columns. An error
        // here would stop a list because of a value it does not print.
        CostListContext c = listOf(1, typeCode);
        setCell(c, 20, 0, QStringLiteral("abc"));
        ListRecordingBuilder b;
        EXPECT_NO_THROW(WriteAnchorList(b, c, 0, 1, QString()));
    }
}

// The values the program keeps for "no value" print as a dash, in every layout.
TEST(WordList, NoFillerReachesACell)
{
    // Five different values serve as "no value", in plain and exponent form. isFiller has to
    // recognise each of them in its printed forms, so a new one has to be added in both places.
    const QString fillers[] = {QStringLiteral("-99999"), QStringLiteral("-1E+308"), QStringLiteral("-32768"),
                               QStringLiteral("-1E+38"), QStringLiteral("-9999999")};
    for (int16_t typeCode : {int16_t(0), int16_t(5), int16_t(6)})
        for (int16_t maintenance : {int16_t(-1), int16_t(0)})
            for (int16_t days : {int16_t(0), int16_t(1)}) {
                CostListContext c = listOf(5, typeCode, maintenance);
                // With five rows, (r + col) % 5 takes each value once per column, so each listed
                // column meets all five fillers. In column 5 the first row gets index 0, "-99999",
                // whose cell is then expected to be a dash.
                for (int r = 0; r < 5; ++r)
                    for (int col : {3, 5, 15, 16, 17, 18, 20, 21, 26, 28, 29, 30})
                        setCell(c, col, r, fillers[(r + col) % 5]);
                ListRecordingBuilder b;
                WriteAnchorList(b, c, days, 1, QString());
                for (const Cells& row : b.tables[0]) {
                    for (const auto& [col, text] : row)
                        EXPECT_FALSE(isFiller(text)) << typeCode << "/" << maintenance << "/" << days << " column "
                                                     << col << ": " << text.toStdString();
                }
                // A filler amount prints as a dash in its own cell.
                EXPECT_EQ(b.tables[0][0].at(5), QStringLiteral("-")); // Td
            }
}

// ---------------------------------------------------------------------------------------------
// Header and units

TEST(WordList, UnitHeadingsByTheEngineType)
{
    struct Case {
        int16_t type;
        QString uetuki, tani, tate, yoko;
    };
    // Separates "not replaced" from "replaced with nothing": types 1 and 2 must clear the raised
    // digit with an empty text, while type 3 must leave that placeholder alone.
    const QString none = QStringLiteral("<none>");
    const std::vector<Case> cases = {
        {1, QString(), QStringLiteral("m"), QStringLiteral("縦間隔"), QStringLiteral("横間隔")},
        {2, QString(), QStringLiteral("m"), QStringLiteral("縦間隔"), QStringLiteral("横間隔")},
        {5, QStringLiteral("2"), QStringLiteral("m"), QStringLiteral("縦間隔"), QStringLiteral("横間隔")},
        {3, none, QStringLiteral("基"), QStringLiteral("縦長"), QStringLiteral("横長")},
        {4, none, QStringLiteral("基"), QStringLiteral("縦長"), QStringLiteral("横長")},
        {6, none, none, none, none},
        {7, none, QStringLiteral("基"), none, none},
        {0, none, QStringLiteral("基"), none, none},
    };
    for (const Case& t : cases) {
        ListRecordingBuilder b;
        // Twelve patterns make two pages, which is why the unit is expected twice. The type code
        // stays 0, so changing the engine type below alters the headings but not the template.
        CostListContext c = listOf(12);
        c.HanEngineType = t.type;
        WriteAnchorList(b, c, 0, 2, QString());
        EXPECT_EQ(b.value(QStringLiteral("#uetuki#")), t.uetuki) << t.type;
        EXPECT_EQ(b.value(QStringLiteral("#suuryou_tani#")), t.tani) << t.type;
        EXPECT_EQ(b.value(QStringLiteral("#TateTitle#")), t.tate) << t.type;
        EXPECT_EQ(b.value(QStringLiteral("#YokoTitle#")), t.yoko) << t.type;
        // Once a title part, right after it is appended.
        if (t.tani != none) {
            EXPECT_EQ(b.count(QStringLiteral("#suuryou_tani#")), 2) << t.type;
        }
    }
}

TEST(WordList, TheHeaderWritesTheDesignConditions)
{
    struct Case {
        const char* what;
        std::function<void(CostListContext&)> set;
        std::vector<std::pair<QString, QString>> want; // placeholder, value ("<none>": not replaced)
    };
    const QString none = QStringLiteral("<none>");
    // Entries 0 and 1 of a setting get clearly different numbers, so reading the wrong one shows.
    // With UnitSystem 1 the force prints as "121.0" from entry 1, and with 0 as "12.3" from entry
    // 0.
    auto base = [](CostListContext& c) {
        AncDesignRecord& a = c.Anc;
        a.setSiteName(QStringLiteral("北地区"));
        a.setSurveyLineName(QStringLiteral("No.3 測線"));
        a.setRemarks(QStringLiteral("備考の文"));
        a.setPr(0, 12.34f);
        a.setPr(1, 121.04f);
        a.setTendonValue(0, 0, 0.1f);
        a.setTendonValue(0, 1, 1.015f);
        a.setSkinFriction(0, 0.05f);
        a.setSkinFriction(1, 0.456f);
        a.setAllowableFriction(0, 0.07f);
        a.setAllowableFriction(1, 0.789f);
        // The safety factor is not chosen by the unit system: the base case runs with UnitSystem 1
        // and still expects "2.5", the value of entry 0. The 9.0 is there to expose a mix-up.
        a.setEntrySafetyFactor(0, 2.5f);
        a.setEntrySafetyFactor(1, 9.0f);
        a.setPlannedSafetyFactor(1.2f);
        a.setTanPhi(0.123456f);
        a.setPullEffect(1);
        a.setTighteningEffect(1);
        a.setAnchorRank(1);
        c.UnitSystem = 1;
        // Mode 0 prints the fixed angle, 23.456 as "23.46". Mode 1 leaves that placeholder alone
        // and writes a dash to its partner, and mode 2 writes the ready-made ThetaText to the same
        // partner.
        c.ThetaMode = 0;
        c.ThetaValue = 23.456;
        c.ResultCount = 1;
        c.TendonType = QStringLiteral("KTB-E");
    };
    const std::vector<Case> cases = {
        {"skin friction, one tendon, fixed angle, both effects",
         [](CostListContext&) {},
         {{QStringLiteral("#地区名#"), QStringLiteral("北地区")}, {QStringLiteral("#測線名#"), QStringLiteral("No.3 測線")},
          {QStringLiteral("#備考#"), QStringLiteral("備考の文")}, {QStringLiteral("#抑止SI#"), QStringLiteral("121.0")},
          {QStringLiteral("#許容付着SI#"), QStringLiteral("1.02")}, {QStringLiteral("#なし4#"), none},
          {QStringLiteral("#τTitle#"), QStringLiteral("アンカー体の周面摩擦抵抗")},
          {QStringLiteral("#摩擦抵抗SI#"), QStringLiteral("0.46")}, {QStringLiteral("#τa#"), none},
          {QStringLiteral("#平均角度#"), QStringLiteral("23.46")}, {QStringLiteral("#なし3#"), none},
          {QStringLiteral("#tanφ#"), QStringLiteral("0.12346")}, {QStringLiteral("#なし2#"), none},
          {QStringLiteral("#アンカー効果#"), QStringLiteral("引き止め効果　+　締め付け効果")},
          {QStringLiteral("#計画安全率#"), QStringLiteral("1.20")}, {QStringLiteral("#なし#"), none},
          {QStringLiteral("#設計安全率#"), QStringLiteral("2.5")}, {QStringLiteral("#テンドンタイプ#"), QStringLiteral("KTB-E")},
          {QStringLiteral("#アンカーランク#"), QStringLiteral("ランクA（常時）")}}},
        {"gravitational units read their own entries",
         [](CostListContext& c) { c.UnitSystem = 0; },
         {{QStringLiteral("#抑止SI#"), QStringLiteral("12.3")}, {QStringLiteral("#許容付着SI#"), QStringLiteral("0.10")},
          {QStringLiteral("#摩擦抵抗SI#"), QStringLiteral("0.05")}}},
        // τa is the SI entry's whatever the unit system.
        {"allowable friction of the ground",
         [](CostListContext& c) {
             // Design standard 1 switches the heading to the allowable friction and fills the
             // index "a". UnitSystem is set to 0 as well, to show that 0.789 from entry 1 is
             // printed as "0.79" regardless.
             c.Anc.setDesignStandard(1);
             c.UnitSystem = 0;
         },
         {{QStringLiteral("#τTitle#"), QStringLiteral("定着地盤の許容摩擦応力度")},
          {QStringLiteral("#摩擦抵抗SI#"), QStringLiteral("0.79")}, {QStringLiteral("#τa#"), QStringLiteral("a")},
          {QStringLiteral("#設計安全率#"), QStringLiteral("-")}}},
        {"several tendons, averaged angle, no tightening, no planned factor",
         [](CostListContext& c) {
             // With more than one result there is no single tendon to name, so both the tendon
             // type and its bond stress are expected as dashes although the base conditions hold
             // values for them.
             c.ResultCount = 2;
             c.ThetaMode = 1;
             c.Anc.setTighteningEffect(0);
             c.Anc.setFormulaKind(1);
             c.Anc.setAnchorRank(2);
         },
         {{QStringLiteral("#許容付着SI#"), none}, {QStringLiteral("#なし4#"), QStringLiteral("-")},
          {QStringLiteral("#テンドンタイプ#"), QStringLiteral("-")}, {QStringLiteral("#平均角度#"), none},
          {QStringLiteral("#なし3#"), QStringLiteral("-")}, {QStringLiteral("#tanφ#"), none},
          {QStringLiteral("#なし2#"), QStringLiteral("-")}, {QStringLiteral("#アンカー効果#"), QStringLiteral("引き止め効果")},
          {QStringLiteral("#計画安全率#"), none}, {QStringLiteral("#なし#"), QStringLiteral("-")},
          {QStringLiteral("#アンカーランク#"), QStringLiteral("ランクA（地震時）")}}},
        {"tightening only, rank B",
         [](CostListContext& c) {
             c.Anc.setPullEffect(0);
             c.Anc.setAnchorRank(0);
         },
         {{QStringLiteral("#アンカー効果#"), QStringLiteral("締め付け効果")},
          {QStringLiteral("#アンカーランク#"), QStringLiteral("ランクB")}}},
        {"an unknown rank is left alone; unset values print a dash",
         [](CostListContext& c) {
             // Ranks 0, 1 and 2 have a text. For 3 the placeholder is not replaced, in contrast to
             // the unset numbers set here, which do print a dash.
             c.Anc.setAnchorRank(3);
             c.Anc.setPr(1, vb::kUnsetSingle);
             c.Anc.setTendonValue(0, 1, vb::kUnsetSingle);
         },
         {{QStringLiteral("#アンカーランク#"), none}, {QStringLiteral("#抑止SI#"), QStringLiteral("-")},
          {QStringLiteral("#許容付着SI#"), none}, {QStringLiteral("#なし4#"), QStringLiteral("-")}}},
        // θ and τb that the patterns were designed with, where the conditions give none.
        {"the patterns' own θ and τb",
         [](CostListContext& c) {
             c.ThetaMode = 2;
             c.ThetaText = QStringLiteral("8.46～9.10");
             c.Anc.setTendonValue(0, 1, vb::kUnsetSingle);
             c.TauBText = QStringLiteral("0.80");
         },
         {{QStringLiteral("#平均角度#"), none}, {QStringLiteral("#なし3#"), QStringLiteral("8.46～9.10")},
          {QStringLiteral("#許容付着SI#"), none}, {QStringLiteral("#なし4#"), QStringLiteral("0.80")}}},
    };
    for (const Case& t : cases) {
        // An empty list keeps the test to the header: it still yields one page, but no pattern
        // rows are involved. The case's edit has to run after the common values, or those would
        // overwrite it.
        CostListContext c = listOf(0);
        base(c);
        t.set(c);
        ListRecordingBuilder b;
        WriteAnchorList(b, c, 0, 1, QString());
        for (const auto& [placeholder, value] : t.want)
            EXPECT_EQ(b.value(placeholder), value) << t.what << ": " << placeholder.toStdString();
        // All of them before the first title part is appended.
        EXPECT_EQ(b.calls[0], QStringLiteral("Append List_Header.doc"));
    }
}

// ---------------------------------------------------------------------------------------------
// Written by the real builder from the program's templates

namespace {

// Forwards to the real builder and notes every placeholder that was found nowhere.
class CheckingBuilder final : public word::Builder {
public:
    // Keeps a reference, so the real builder has to outlive this object. Calls are passed on
    // unchanged, and an operation that was not forwarded would simply be missing from the written
    // document.
    explicit CheckingBuilder(word::WordBuilder& b) : b_(b) {}
    QStringList missing;

    void Start() override { b_.Start(); }
    int32_t Status() const override { return b_.Status(); }
    void SetStatus(int32_t v) override { b_.SetStatus(v); }
    void TemplateFolder(const QString& f) override { b_.TemplateFolder(f); }
    void AppendTemplate(const QString& n) override
    {
        // Remembered before forwarding, so that a placeholder noted later is listed with the
        // template most recently appended. That shows which of the title templates lacks it.
        last_ = n;
        b_.AppendTemplate(n);
    }
    int32_t ReplaceText(const QString& p, const QVariant& v, int16_t f) override
    {
        const int32_t n = b_.ReplaceText(p, v, f);
        // The real builder's count of replacements decides: 0 means the writer asked for a
        // placeholder that the document does not hold. The count is handed on, so the writer
        // behaves as it would without this wrapper.
        if (n == 0)
            missing << last_ + QLatin1Char(' ') + p;
        return n;
    }
    int32_t ReplaceImage(const QString& p, const QString& f, double w, double h) override { return b_.ReplaceImage(p, f, w, h); }
    void FillTable(const std::vector<const word::WordTableRow*>& r, int32_t c, int32_t n, int32_t& f, int32_t g) override
    {
        // f is passed on by reference, so whatever the real fill does to the first-row variable
        // reaches the writer as well.
        b_.FillTable(r, c, n, f, g);
    }
    void SetRowBorder(int32_t r, int32_t b, int32_t w) override { b_.SetRowBorder(r, b, w); }
    void SetTableBorder(int32_t b, int32_t w) override { b_.SetTableBorder(b, w); }
    void NewPage() override { b_.NewPage(); }
    void FinishPart() override { b_.FinishPart(); }
    void Finalize(int32_t v) override { b_.Finalize(v); }
    void PageNumbers(int32_t a, int32_t f) override { b_.PageNumbers(a, f); }
    void PageSetup(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) override
    {
        b_.PageSetup(a, b, c, d, e, f, g, h);
    }
    void Finish() override { b_.Finish(); }
    void SetDocumentName(const QString& n) override { b_.SetDocumentName(n); }
    QString StatusText() const override { return b_.StatusText(); }
    void Fail(const QString& r) override { b_.Fail(r); }
    int32_t CurrentTableRowCount() override { return b_.CurrentTableRowCount(); }
    void DeleteCurrentTableRow(int32_t r) override { b_.DeleteCurrentTableRow(r); }
    void MoveToEnd(int32_t u) override { b_.MoveToEnd(u); }

private:
    word::WordBuilder& b_;
    QString last_;
};

class WordListDocument : public wordtest::BuilderFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it points the builder at the test templates, and the
        // next line then replaces that folder with the program's own. In reverse order the tests
        // would run on the wrong templates.
        wordtest::BuilderFixture::SetUp();
        builder.setDefaultTemplateFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"));
    }

    // Writes the list through the frame; the document read back (empty when none was saved).
    QJsonObject write(const CostListContext& c, int16_t withDays, const QString& name = QStringLiteral("のり枠"))
    {
        ProgramFolder folder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR));
        CheckingBuilder checking(builder);
        Design d;
        word::WordOut out(checking, ProgramWordWriters(d));
        ReportRequest request;
        request.ReportType = commands::ReportType::CostList;
        // The choice between the lists with and without days travels as the request's variant; 0
        // is the list without days.
        request.Variant = withDays;
        request.CostList = c;
        request.HanName = name;
        result = out.WordAnchorList(request);
        // Copied into the fixture because the checking builder ends with this function, while the
        // tests look at the list afterwards.
        missing = checking.missing;
        // A failed output has no saved file. Returning an empty object here avoids starting the
        // reader on an empty path, which would add failures unrelated to the test.
        if (builder.savedFile().isEmpty())
            return {};
        return wordtest::readDocx(builder.savedFile());
    }

    // Starts as Failed, so a test cannot find Done unless an output has really run and reported
    // it.
    word::WordOutResult result = word::WordOutResult::Failed;
    QStringList missing;
};

std::vector<QJsonArray> tablesOf(const QJsonObject& doc)
{
    std::vector<QJsonArray> out;
    for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray())
        out.push_back(t.toArray());
    return out;
}

// Cells are joined with line breaks, which matters to isFiller: without a separator, a dash in one
// cell and digits in the next would read as one negative number.
QString everything(const QJsonObject& doc)
{
    QStringList t = wordtest::strings(doc[QStringLiteral("paragraphs")]);
    for (const QJsonArray& table : tablesOf(doc))
        for (const QJsonValue& row : table)
            t << wordtest::strings(row);
    return t.join(QLatin1Char('\n'));
}

// The cells of a table row as the fill's map (columns from 1).
Cells cellsOf(const QJsonValue& row)
{
    // Counts columns from 1, as expectedCells does, so the two maps compare directly. Empty cells
    // are kept as empty texts, so a full row matches only if it has no surplus cell at its end.
    Cells out;
    const QStringList texts = wordtest::strings(row);
    for (qsizetype i = 0; i < texts.size(); ++i)
        out[static_cast<int32_t>(i + 1)] = texts[i];
    return out;
}

} // namespace

// 500 patterns on 21 pages: the header table, then one title table a page with its five
// heading rows and its patterns, every cell as the list shows it, no placeholder left, A4
// landscape with page numbers.
TEST_F(WordListDocument, FiveHundredPatternsOnTwentyOnePages)
{
    CostListContext c = listOf(500);
    c.PrintPageNo = -1;
    c.Anc.setSiteName(QStringLiteral("北地区"));
    const QJsonObject doc = write(c, 0);
    ASSERT_EQ(result, word::WordOutResult::Done);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty());
    const std::vector<QJsonArray> tables = tablesOf(doc);
    // The first page takes 10 patterns; the other 490 need 490 / 25 = 19.6, so 20 more pages. That
    // makes 21 title tables besides the header's, and 20 breaks between the pages.
    ASSERT_EQ(tables.size(), 22u); // the header and 21 pages
    EXPECT_TRUE(everything(doc).contains(QStringLiteral("北地区")));
    EXPECT_EQ(doc[QStringLiteral("page_breaks")].toInt(), 20);
    int32_t pattern = 0;
    for (size_t p = 1; p < tables.size(); ++p) {
        const QJsonArray& t = tables[p];
        // The last page is shorter: 10 + 19 × 25 = 485 patterns come before it, so it holds 15.
        // The running number is not reset between pages, which also proves that no pattern is
        // skipped or repeated.
        const int32_t rows = p == 1 ? 10 : std::min(25, 500 - pattern);
        ASSERT_EQ(t.size(), 5 + rows) << "page " << p;
        EXPECT_TRUE(wordtest::strings(t[0]).join(QString()).contains(QStringLiteral("のり枠"))) << p;
        EXPECT_TRUE(wordtest::strings(t[2]).contains(QStringLiteral("縦間隔"))) << p;
        for (int32_t k = 0; k < rows; ++k, ++pattern)
            EXPECT_EQ(cellsOf(t[5 + k]), expectedCells(1, pattern)) << "pattern " << pattern;
        // The line under the headings and the table's bottom line.
        const QJsonArray borders = doc[QStringLiteral("row_borders")].toArray()[static_cast<qsizetype>(p)].toArray();
        // Index 4 is the fifth heading row, counted from 0. The width 6 is the one the writer
        // passes to SetRowBorder for row 5, here confirmed in the written file.
        EXPECT_TRUE(wordtest::strings(borders[4]).contains(QStringLiteral("bottom:6"))) << p;
        EXPECT_TRUE(wordtest::strings(doc[QStringLiteral("table_borders")].toArray()[static_cast<qsizetype>(p)])
                        .contains(QStringLiteral("bottom:6")));
    }
    EXPECT_EQ(pattern, 500);
    const QJsonObject section = doc[QStringLiteral("sections")].toArray()[0].toObject();
    EXPECT_EQ(section[QStringLiteral("width")].toDouble(), 297.0);
    EXPECT_EQ(section[QStringLiteral("height")].toDouble(), 210.0);
    EXPECT_TRUE(section[QStringLiteral("landscape")].toBool());
    EXPECT_EQ(section[QStringLiteral("top")].toDouble(), 10.0);
    EXPECT_TRUE(doc[QStringLiteral("page_field")].toBool());
    EXPECT_FALSE(isFiller(everything(doc)));
}

// The written document goes by the name its preview and PDF carry ("工事費一覧表_….docx").
TEST_F(WordListDocument, TheDocumentIsNamedAsTheCostListsPreview)
{
    write(listOf(3), 0);
    ASSERT_EQ(result, word::WordOutResult::Done);
    const QString name = QFileInfo(builder.savedFile()).fileName();
    // Ties the name to the function that names the report, while the next check pins the text
    // itself; a changed report name would pass the first and fail the second.
    EXPECT_TRUE(name.startsWith(reports::ReportTypeName(static_cast<int>(commands::ReportType::CostList)) + QLatin1Char('_')))
        << name.toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("工事費一覧表_"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".docx"))) << name.toStdString();
}

// Every title template with the rows of its layout: the headings an engineer reads, one cell a
// column, the maintenance column only where the costs hold it, every placeholder the writer
// fills found in its template, and no filler anywhere.
TEST_F(WordListDocument, EveryTitleTemplateTakesItsRows)
{
    struct Case {
        int16_t typeCode;
        int32_t layout;
        const char16_t* body; // a heading of the body columns
    };
    const Case families[] = {{0, 1, u"縦間隔"}, {5, 4, u"RC部"}, {7, 2, u"規格"}};
    for (const Case& f : families)
        for (int16_t maintenance : {int16_t(-1), int16_t(0)})
            for (int16_t days : {int16_t(0), int16_t(1)}) {
                // Maps a family's layout to its counterpart with days: 1 becomes 5, 2 becomes 6
                // and 4 becomes 7. The numbers are those used by expectedCells and
                // maintenanceColumnOf.
                const int32_t layout = days == 0 ? f.layout : f.layout == 1 ? 5 : f.layout == 2 ? 6 : 7;
                const std::string what = std::to_string(f.typeCode) + "/" + std::to_string(maintenance) + "/"
                                         + std::to_string(days);
                CostListContext c = listOf(3, f.typeCode, maintenance);
                // the filler values the program keeps
                setCell(c, 26, 1, QStringLiteral("-99999"));
                // The fillers go into the second and third patterns only, so the first row still
                // equals expectedCells and can be compared whole. This column is printed just in
                // the layouts with days, whereas column 17 appears in each layout.
                setCell(c, 28, 2, QStringLiteral("-1E+308"));
                setCell(c, 17, 2, QStringLiteral("-32768"));
                const QJsonObject doc = write(c, days);
                ASSERT_EQ(result, word::WordOutResult::Done) << what;
                // #TateTitle# and #YokoTitle# belong to the site-built bodies' sizes only; the
                // others are replaced only where their family's engine types ask for them.
                EXPECT_TRUE(missing.isEmpty()) << what << ": " << missing.join(QLatin1Char(',')).toStdString();
                EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty()) << what;
                const std::vector<QJsonArray> tables = tablesOf(doc);
                ASSERT_EQ(tables.size(), 2u) << what;
                const QJsonArray& t = tables[1];
                // Five heading rows and three patterns. The check stops the test, as the rows are
                // indexed by number below.
                ASSERT_EQ(t.size(), 8) << what;
                const Cells full = expectedCells(layout, 0);
                const Cells want = maintenance == -1 ? full : withoutMaintenance(full, layout);
                EXPECT_EQ(cellsOf(t[5]), want) << what;
                const QString headings = [&] {
                    QStringList h;
                    for (int r = 0; r < 5; ++r)
                        h << wordtest::strings(t[r]);
                    return h.join(QLatin1Char('|'));
                }();
                // The heading must be present exactly when the flag is -1. Comparing two truth
                // values covers both directions, so a template chosen wrongly fails in either
                // case.
                EXPECT_EQ(headings.contains(QStringLiteral("維持管理費")), maintenance == -1) << what;
                EXPECT_EQ(headings.contains(QStringLiteral("工期")), days != 0) << what;
                EXPECT_EQ(headings.contains(QStringLiteral("1断面あたり")), days == 0) << what;
                EXPECT_TRUE(headings.contains(QString::fromUtf16(f.body))) << what;
                EXPECT_TRUE(headings.contains(QStringLiteral("テンドン"))) << what;
                EXPECT_FALSE(isFiller(everything(doc))) << what;
                EXPECT_TRUE(everything(doc).contains(QStringLiteral("-"))) << what;
            }
}

// The sizes that are not numbers, on the real builder: nothing saved, nothing opened, one
// message naming the row.
TEST_F(WordListDocument, ARowThatCannotBeWrittenLeavesNoDocument)
{
    CostListContext c = listOf(40);
    // Index 36 is pattern 37, on the third page (36 to 40) of this list. The failure therefore
    // concerns a late row, and still no file may be left in the output folder. The text is a size
    // in full-width characters with a unit, which does not count as a number.
    setCell(c, 21, 36, QStringLiteral("２．５ｍ"));
    const QJsonObject doc = write(c, 0);
    EXPECT_EQ(result, word::WordOutResult::Failed);
    EXPECT_TRUE(builder.savedFile().isEmpty());
    EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("37 行目"))) << messages.calls()[0].text.toStdString();
}

// The continuous plate's engine type reads its quantity in square metres: "m" and a raised "2"
// (one raised "2" more than the same list of a frame, whose unit is plain metres).
TEST_F(WordListDocument, TheQuantityUnitCarriesItsSuperscript)
{
    // Returns how many raised "2" runs the written document holds. Both type codes used below
    // share one layout, so the unit sits in the same cell for each.
    auto raisedTwos = [this](int16_t typeCode, const QString& unit) {
        CostListContext c = listOf(1, typeCode);
        const QJsonObject doc = write(c, 0);
        EXPECT_EQ(result, word::WordOutResult::Done);
        const std::vector<QJsonArray> tables = tablesOf(doc);
        // The value -1 makes the comparisons at the end fail, and returning early keeps the index
        // into the second table valid.
        if (tables.size() != 2u)
            return -1;
        // Row 4 is the last heading row and index 15 is column 16, the quantity in this layout.
        // The reader gives plain text, in which a raised 2 looks like any other, hence the look
        // into the document's XML below.
        EXPECT_EQ(wordtest::strings(tables[1][4])[15], unit); // the quantity's unit
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode())"),
                 builder.savedFile()});
        EXPECT_TRUE(p.waitForFinished(-1));
        // The lookaheads keep the match inside one run's properties, so a superscript setting
        // cannot be paired with the text of a later run. The run's text has to be exactly "2",
        // which leaves out other raised text.
        static const QRegularExpression raised(QStringLiteral(
            "<w:rPr>(?:(?!</w:rPr>).)*<w:vertAlign w:val=\"superscript\"/>(?:(?!</w:rPr>).)*</w:rPr><w:t[^>]*>2</w:t>"));
        int n = 0;
        for (auto it = raised.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext(); it.next())
            ++n;
        return n;
    };
    const int plate = raisedTwos(4, QStringLiteral("m2"));
    const int frame = raisedTwos(0, QStringLiteral("m"));
    EXPECT_GT(frame, 0); // the header's square metres
    // The header adds the same number of raised digits to both documents, so the difference is
    // what the single title table contributes: one for the plate and none for the frame.
    EXPECT_EQ(plate, frame + 1);
}
