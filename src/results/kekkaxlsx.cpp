/*
 * Turns the sorted result list, already held as text, into a one-sheet workbook in a temporary
 * folder. exportResultList makes the folder, runs the progress display and decides whether the
 * file stays; the writeResultList overload with feedback counts steps, and the other one writes
 * the cells. The sheet's layout comes from a fixed table of columns, which listColumns marks with
 * header edges and then thins out by the cost settings. Columns are found by their letter in the
 * full sheet, so that letter, not the position, identifies a column after some have been removed.
 */
#include "results/kekkaxlsx.h"

#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/scratch.h"
#include "platform/workbookfile.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <tuple>
#include <map>

namespace kekkaxlsx {

namespace {

// The title stands in sheet row 1, row 2 stays empty and the four header rows are 3 to 6. The
// header loops rely on the same numbers, so a further header row means changing them together.
constexpr int kFirstDataRow = 7; // sheet row of the first result (1-based)

// `grid` is the list grid's column number; 0 stands for the running number and -1 for the tick
// mark. An empty `format` makes a text column. `ruleFrom` is the first sheet row whose header cell
// gets a right-hand rule: K with 5 is ruled in rows 5 and 6 but left open in 3 and 4, where the
// group headings run across. X has 0 because its right edge is the outline, drawn by its letter.
struct Spec {
    char letter;
    const char* head[4];
    int grid;
    const char* format;
    Align align;
    double width;
    int ruleFrom;
};

// The full sheet of 24 columns before the cost settings remove any.
const Spec kColumns[] = {
    {'A', {"No", "", "", ""}, 0, "", Align::Right, 5, 3},
    {'B', {"指定", "", "", ""}, -1, "", Align::Centre, 5, 3},
    {'C', {"段数", "", "", "m(段)"}, 2, "0", Align::Right, 6, 3},
    {'D', {"水平間隔", "", "", "a(m)"}, 3, "0.00", Align::Right, 9, 3},
    {'E', {"アンカー", "傾角", "", "α(°)"}, 4, "0.0", Align::Right, 9, 3},
    {'F', {"設計アン", "カー力", "", "Td(kN/本)"}, 5, "0.0", Align::Right, 9, 3},
    {'G', {"アンカー", "種別", "", "-"}, 6, "", Align::Left, 11, 3},
    {'H', {"テンドン", "規格", "", "-"}, 7, "", Align::Left, 11, 3},
    {'I', {"反力体規格", "(断面形状)", "", "(mm)"}, 31, "", Align::Left, 15, 3},
    {'J', {"1本当りアンカー体長", "アンカー体長", "(計算値)", "lsa(m)"}, 8, "0.00", Align::Right, 9, 6},
    {'K', {"", "", "", "la(m)"}, 9, "0.00", Align::Right, 9, 5},
    {'L', {"", "", "(決定値)", "La(m)"}, 10, "0.0", Align::Right, 9, 3},
    {'M', {"1断面当りアンカー長", "自由長", "", "lf(m)"}, 11, "0.0", Align::Right, 9, 4},
    {'N', {"", "アンカー", "体長", "La(m)"}, 12, "0.0", Align::Right, 9, 4},
    {'O', {"", "合計", "", "L(m)"}, 13, "0.0", Align::Right, 9, 3},
    {'P', {"施工延長10m当り 参考工費", "アンカー", "アンカー長", "(m)"}, 14, "0.00", Align::Right, 11, 5},
    {'Q', {"", "", "金額", "(千円)"}, 15, "#,#", Align::Right, 9, 5},
    {'R', {"", "", "施工日数", "(日)"}, 28, "0.0", Align::Right, 9, 4},
    {'S', {"", "反力体", "数量", ""}, 16, "0.00", Align::Right, 9, 5},
    {'T', {"", "", "金額", "(千円)"}, 17, "#,#", Align::Right, 9, 5},
    {'U', {"", "", "施工日数", "(日)"}, 29, "0.0", Align::Right, 9, 4},
    {'V', {"", "維持管理", "金額", "(千円)"}, 26, "#,#", Align::Right, 9, 3},
    {'W', {"合計", "金額", "", "(千円)"}, 18, "#,#", Align::Right, 9, 4},
    {'X', {"", "施工日数", "", "(日)"}, 30, "0.0", Align::Right, 9, 0},
};

// Header cells centred across their group (row, first and last letter).
struct Span {
    int row;
    char first, last;
};
// Only the first cell of each span holds text; the spreadsheet program centres it over the empty
// cells that follow with the same alignment. Rows are sheet rows, so {5, 'J', 'K'} marks head[2]
// of J and K.
const Span kCentredAcross[] = {{3, 'J', 'L'}, {3, 'M', 'O'}, {3, 'P', 'V'}, {3, 'W', 'X'},
                               {4, 'J', 'L'}, {5, 'J', 'K'}, {4, 'P', 'R'}, {4, 'S', 'U'}};
// The rules above the header cells of the lower header rows.
const Span kTopEdges[] = {{6, 'C', 'X'}, {4, 'J', 'X'}, {5, 'J', 'L'}, {5, 'P', 'V'}};

// Null for a letter that has been removed. The callers use the result unchecked, so they may ask
// only for columns still present. The pointer goes stale once the vector is erased from or grows.
ListColumn* byLetter(std::vector<ListColumn>& columns, char letter)
{
    for (ListColumn& c : columns)
        if (c.letter == letter)
            return &c;
    return nullptr;
}

// A grid text that reads as a number becomes one, as the spreadsheet program reads a typed
// value: digit grouping and surrounding blanks allowed.
bool readNumber(const QString& text, double* value)
{
    QString t = text.trimmed();
    // Commas go wherever they stand: "12,345" gives 12345, but "1,5" gives 15.
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return false;
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// The formats of one workbook, made once for each combination used.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}

    // Everything that tells two formats apart. A new field must also go into both lists of the
    // comparison, or cells differing only in that field would share one cached format.
    struct Key {
        QString numberFormat;
        int align = 0; // 0 left, 1 centre, 2 right, 3 centred across
        bool top = false, bottom = false, left = false, right = false;
        bool operator<(const Key& o) const
        {
            return std::tie(numberFormat, align, top, bottom, left, right)
                   < std::tie(o.numberFormat, o.align, o.top, o.bottom, o.left, o.right);
        }
    };

    lxw_format* get(const Key& key)
    {
        auto it = cache_.find(key);
        if (it != cache_.end())
            return it->second;
        // The workbook owns the format and frees it when it closes, so the cache holds bare
        // pointers and must not be used after that.
        lxw_format* f = workbook_add_format(wb_);
        setFont(f);
        // "@" is the spreadsheet's text format; with it, entries typed later into such a cell also
        // stay text.
        const QByteArray nf = utf8(key.numberFormat.isEmpty() ? QStringLiteral("@") : key.numberFormat);
        format_set_num_format(f, nf.constData());
        // Indexed by Key::align, so the order here must match the codes 0 to 3 given there.
        static const uint8_t aligns[] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT, LXW_ALIGN_CENTER_ACROSS};
        format_set_align(f, aligns[key.align]);
        if (key.top)
            format_set_top(f, LXW_BORDER_HAIR);
        if (key.bottom)
            format_set_bottom(f, LXW_BORDER_HAIR);
        if (key.left)
            format_set_left(f, LXW_BORDER_HAIR);
        if (key.right)
            format_set_right(f, LXW_BORDER_HAIR);
        cache_[key] = f;
        return f;
    }

    // The workbook's standard style (the font of empty cells and the measure of the column
    // widths) in the sheet's font: the first format of a workbook is that style.
    void setStandardFont()
    {
        // The library puts its default format first in the list when it creates the workbook, so
        // that one is changed in place instead of adding another.
        lxw_format* normal = STAILQ_FIRST(wb_->formats);
        if (!normal)
            return;
        setFont(normal);
    }

private:
    static void setFont(lxw_format* f)
    {
        format_set_font_name(f, kFontName);
        format_set_font_size(f, kFontSize);
        format_set_font_family(f, 1);   // a serif face
        format_set_font_charset(f, 128); // Shift_JIS
    }
    static constexpr const char* kFontName = "ＭＳ 明朝";
    static constexpr double kFontSize = 9;

    lxw_workbook* wb_;
    std::map<Key, lxw_format*> cache_;
};

// Code 3, centred across, has no counterpart here; the title and the group headings set it
// directly.
int alignCode(Align a) { return a == Align::Left ? 0 : a == Align::Centre ? 1 : 2; }

} // namespace

// Rows count from 0, while the grid column number is used as the index itself, so entry 0 of a row
// stands before grid column 1. A row or column out of range gives an empty text, which becomes a
// blank cell.
QString ResultListTable::text(int row, int gridColumn) const
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return {};
    const QStringList& r = rows[static_cast<size_t>(row)];
    return gridColumn >= 0 && gridColumn < r.size() ? r[gridColumn] : QString();
}

QString quantityUnit(int hanType)
{
    if (hanType == 1 || hanType == 2)
        return QStringLiteral("(m)");
    if (hanType == 5)
        return QStringLiteral("(㎡)");
    // Every other type, including an unknown one, is counted in pieces.
    return QStringLiteral("(基)");
}

std::vector<ListColumn> listColumns(bool constructionDays, bool maintenance, int hanType)
{
    std::vector<ListColumn> columns;
    for (const Spec& s : kColumns) {
        ListColumn c;
        c.letter = s.letter;
        c.gridColumn = s.grid;
        for (int h = 0; h < 4; ++h)
            c.head[h].text = QString::fromUtf8(s.head[h]);
        c.numberFormat = QString::fromUtf8(s.format);
        c.align = s.align;
        c.width = s.width;
        c.ruleFrom = s.ruleFrom;
        columns.push_back(c);
    }
    // The quantity's unit is the one heading that depends on the reaction body. It is set while
    // the full set of columns exists, as are the spans below, whose letters must all be found.
    byLetter(columns, 'S')->head[3].text = quantityUnit(hanType);
    for (const Span& span : kCentredAcross)
        for (char l = span.first; l <= span.last; ++l)
            byLetter(columns, l)->head[span.row - 3].centreAcross = true;
    for (const Span& span : kTopEdges)
        for (char l = span.first; l <= span.last; ++l)
            byLetter(columns, l)->head[span.row - 3].top = true;

    // The columns the cost settings do not work out are left out; the edges of the groups
    // they closed are drawn on the cells that take their place.
    auto remove = [&](std::initializer_list<char> letters) {
        for (char l : letters)
            columns.erase(std::remove_if(columns.begin(), columns.end(),
                                         [l](const ListColumn& c) { return c.letter == l; }),
                          columns.end());
    };
    // V closes the cost group in header row 3, where U has no rule yet (its rule starts at row 4).
    // Without V, W therefore draws that edge on its left. With both settings on, no branch applies
    // and all 24 columns stay.
    if (constructionDays && !maintenance) {
        remove({'V'});
        byLetter(columns, 'W')->head[0].left = true;
    } else if (!constructionDays && maintenance) {
        // The three day columns go, leaving 21. U no longer closes its group in row 4, so V draws
        // that edge on its left. W becomes the last column and needs a right edge in row 3, since
        // its own rule starts at row 4.
        remove({'X', 'U', 'R'});
        byLetter(columns, 'V')->head[1].left = true;
        byLetter(columns, 'W')->head[0].right = true;
    } else if (!constructionDays && !maintenance) {
        // With 20 columns left, W stands alone after the cost group and is the last column, so its
        // row 3 cell needs both edges.
        remove({'X', 'V', 'U', 'R'});
        byLetter(columns, 'W')->head[0].right = true;
        byLetter(columns, 'W')->head[0].left = true;
    }
    return columns;
}

outputs::Outcome writeResultList(const ResultListTable& table, const QString& path, QString* error,
                                 const std::function<bool()>& cancelled)
{
    const std::vector<ListColumn> columns = listColumns(table.constructionDays, table.maintenance, table.hanType);
    const int n = static_cast<int>(table.rows.size());
    const int last = static_cast<int>(columns.size()) - 1;
    // With one result this is row 7, with ten it is row 16; that row alone gets the bottom line.
    const int lastRow = n + kFirstDataRow - 1; // 1-based sheet row of the last result

    return workbookfile::Write(path, [&](lxw_workbook* wb, QString*) {
        const QByteArray name = utf8(table.title);
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        // The library refuses a sheet name that is too long or holds forbidden characters. The
        // sheet then takes the default name, while the title cell still shows the full title.
        if (!ws)
            ws = workbook_add_worksheet(wb, nullptr);
        Formats formats(wb);
        formats.setStandardFont();
        worksheet_set_paper(ws, 8); // A3
        worksheet_set_landscape(ws);
        // Every column on the width of one page, as many pages down as the rows need.
        worksheet_fit_to_pages(ws, 1, 0);

        // Every cell is text unless a number format is given to it; the whole sheet leans left.
        Formats::Key sheetKey;
        lxw_format* sheetFormat = formats.get(sheetKey);
        // The column format covers cells never written to; a cell written with its own format
        // overrides it.
        for (int c = 0; c <= last; ++c)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), columns[c].width, sheetFormat);

        // The title, centred across the sheet's width.
        Formats::Key titleKey;
        titleKey.align = 3;
        lxw_format* titleFormat = formats.get(titleKey);
        worksheet_write_string(ws, 0, 0, name.constData(), titleFormat);
        // Centring across works only over empty cells that carry the same alignment, so the blanks
        // must be written with the title's format.
        for (int c = 1; c <= last; ++c)
            worksheet_write_blank(ws, 0, static_cast<lxw_col_t>(c), titleFormat);

        // The header rows with the outline, the column rules and the group edges (the outline and
        // the rules only when there are results).
        const bool ruled = n > 0;
        for (int h = 0; h < 4; ++h) {
            // Sheet rows count from 1 here, to match `ruleFrom` and the outline test; the library
            // counts from 0, hence row - 1 in the calls.
            const int row = 3 + h;
            for (int c = 0; c <= last; ++c) {
                const ListColumn& col = columns[static_cast<size_t>(c)];
                const HeaderCell& cell = col.head[h];
                Formats::Key key;
                key.align = cell.centreAcross ? 3 : 1;
                key.top = (ruled && (row == 3 || cell.top));
                key.left = cell.left || (ruled && c == 0);
                key.right = cell.right || (ruled && ((col.ruleFrom > 0 && col.ruleFrom <= row) || col.letter == 'X'));
                lxw_format* f = formats.get(key);
                if (cell.text.isEmpty())
                    worksheet_write_blank(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(c), f);
                else
                    worksheet_write_string(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(c),
                                           utf8(cell.text).constData(), f);
            }
        }

        // Cancelling takes effect between rows, so a row once begun is finished.
        bool stopped = false;
        for (int i = 0; i < n && !stopped; ++i) {
            const int row = kFirstDataRow + i;
            const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
            for (int c = 0; c <= last; ++c) {
                const ListColumn& col = columns[static_cast<size_t>(c)];
                Formats::Key key;
                key.numberFormat = col.numberFormat;
                key.align = alignCode(col.align);
                // Each row draws its top line, which also closes the row above; only the last
                // needs a bottom line.
                key.top = true;
                key.bottom = row == lastRow;
                key.left = c == 0;
                // Every `ruleFrom` lies within the header, so below it any value above 0 means a
                // rule in all rows.
                key.right = col.ruleFrom > 0 || col.letter == 'X';
                lxw_format* f = formats.get(key);
                const lxw_col_t cc = static_cast<lxw_col_t>(c);
                if (col.gridColumn == 0) {
                    // The running number follows the shown order; it is not the result index.
                    worksheet_write_number(ws, r, cc, i + 1, f);
                } else if (col.gridColumn < 0) {
                    // The ticked row counts from 1, so 0 marks no row.
                    if (i + 1 == table.checkedRow)
                        worksheet_write_string(ws, r, cc, "☆", f);
                    else
                        worksheet_write_blank(ws, r, cc, f);
                } else {
                    const QString text = table.text(i, col.gridColumn);
                    // Only a column with a number format tries to read a number: "1,234" under
                    // "#,#" is stored as 1234 and can be summed, while a specification made of
                    // digits stays text. Under "#,#" a stored 0 shows as an empty cell.
                    double value = 0;
                    if (text.isEmpty())
                        worksheet_write_blank(ws, r, cc, f);
                    else if (!col.numberFormat.isEmpty() && readNumber(text, &value))
                        worksheet_write_number(ws, r, cc, value, f);
                    else
                        worksheet_write_string(ws, r, cc, utf8(text).constData(), f);
                }
            }
            // The callback may be empty, so it is tested before the call.
            stopped = cancelled && cancelled();
        }
        // The last question, also reached with an empty list; it is skipped if a row has already
        // stopped the writing.
        if (!stopped)
            stopped = cancelled && cancelled();
        worksheet_activate(ws);
        return stopped ? outputs::Outcome::Cancelled : outputs::Outcome::Done;
    }, error);
}

outputs::Outcome writeResultList(const ResultListTable& table, const QString& path, QString* error,
                                 outputs::Feedback& feedback)
{
    // Asked after every row and once after the rules.
    const int steps = static_cast<int>(table.rows.size()) + 1;
    int done = 0;
    feedback.setProgress(0, steps);
    return writeResultList(table, path, error, [&feedback, &done, steps] {
        done = std::min(done + 1, steps);
        feedback.setProgress(done, steps);
        return feedback.cancelled();
    });
}

ExportResult exportResultList(const ResultListTable& table, outputs::Feedback& feedback)
{
    ExportResult result;
    outputs::FeedbackRun run(feedback, QStringLiteral("Excelファイルに出力しています。"));
    // A new folder of the user's own (mode 0700) below the system's temporary folder; named
    // so that an empty one left by a killed program is removed at the next start.
    scratch::WorkFolder dir(QStringLiteral("list"));
    if (!dir.isValid()) {
        const QString why = QStringLiteral("一時フォルダを作成できないため、Excelファイルへの出力ができませんでした。");
        static_cast<void>(feedback.end(feedback.fail(why)));
        msg::MsgBox(why, msg::vbInformation);
        return result;
    }
    // From here the folder outlives this function, because the caller receives a path inside it.
    // Every unsuccessful way out below must therefore delete it itself.
    dir.setAutoRemove(false);
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(table.title + QStringLiteral(".xlsx"));
    QString error;
    outputs::Outcome written = writeResultList(table, path, &error, feedback);
    if (written == outputs::Outcome::Failed)
        static_cast<void>(feedback.fail(error));
    // The wait window goes before any message.
    result.written = feedback.end(written);
    if (result.written != outputs::Outcome::Done) {
        // A half-written or unwanted file goes with its folder. A cancelled output ends without a
        // message; only a failure shows its reason.
        QDir(folder).removeRecursively();
        if (result.written == outputs::Outcome::Failed)
            msg::MsgBox(error, msg::vbInformation);
        return result;
    }
    // Set only on success, so an output that failed or was cancelled hands over no path to a
    // deleted file.
    result.path = path;
    outputs::AnnounceWritten(outputs::ExcelFile(), path);
    return result;
}

} // namespace kekkaxlsx
