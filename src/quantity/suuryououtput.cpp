/*
 * Sends the results to a preview, the printer, an Excel workbook or the clipboard. For the sheets,
 * SetPrintTargets first writes the window's choice into the IsPrint flags of the report's tables,
 * and the workbook shows or hides its sheets by those flags; the list's commands set no flags and
 * pass on the heading kind instead. To write a workbook, SheetBlocks or IchiranPages and
 * IchiranBlocks split the tables into page-sized blocks, then SheetWriter fills the cells through
 * a format cache made for that one workbook. Rows and columns count from 1 until SheetWriter hands
 * them to the library.
 */
#include "quantity/suuryououtput.h"

#include "engines/cost/qtytables.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/workbookfile.h"
#include "platform/vbnum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace quantity {

namespace {

// Sheet rows of one block: the title row, the heading row and the data rows.
constexpr int kSheetBlockData = 31;
// One title row, one heading row and 31 data rows. writeSheetTable takes a block's last row from
// this number, so it has to stay kSheetBlockData + 2.
constexpr int kSheetBlockRows = 33;
constexpr int kListBlockData = 30;
constexpr int kListBlockRows = 32;
// Three label columns come first, so 14 types fill columns 4 to 17. A full page therefore has no
// room for the total, whose column is 17 too.
constexpr int kListTypesPerPage = 14;
constexpr int kSheetColumns = 5;
constexpr int kListColumns = 18;
constexpr int kListTotalColumn = 17;
constexpr int kListRemarksColumn = 18;
// Excel keeps at most this many manual page breaks a sheet.
constexpr size_t kMaxBreaks = 1023;

const char* const kFontName = "ＭＳ Ｐゴシック";
constexpr double kFontSize = 9;

// A twip is 1/1440 inch: 900 twips give 0.625 inch.
double twipsToInches(int twips) { return twips / 1440.0; }

std::shared_ptr<const QtyTables::Table> outputTableOf(const std::shared_ptr<const QtyTables::TableList>& list,
                                                      int index)
{
    if (!list || index < 1 || index > list->Count())
        return {};
    return list->Item(index);
}

std::shared_ptr<const QtyTables::Row> outputRowOf(const std::shared_ptr<const QtyTables::Table>& table, int j)
{
    if (!table || j < 1 || j > table->Count())
        return {};
    return table->Item(j);
}

// The flag is -1 for a table to be output and 0 for one left out; a missing table is passed over.
void markPrint(QtyTables::Table* t, int16_t flag)
{
    if (t)
        t->IsPrint = flag;
}

// Table `index` of a list of the report's, to be marked (null outside the list).
QtyTables::Table* printTableOf(QtyTables::TableList* list, int index)
{
    if (!list || index < 1 || index > list->Count())
        return nullptr;
    return list->Item(index).get();
}

// ---- cell formats ----

enum class Edge : uint8_t { None, Dotted, Solid };
enum class HAlign : uint8_t { Left, Centre, Right };

struct CellStyle {
    HAlign align = HAlign::Left;
    QString numberFormat; // empty: text
    bool bold = false;
    double size = kFontSize;
    bool wrap = false;
    Edge top = Edge::None, bottom = Edge::None, left = Edge::None, right = Edge::None;

    // Orders styles for the map in Formats. A field added to CellStyle has to be added to both
    // tuples, or styles that differ only in that field would count as equal and share one format.
    bool operator<(const CellStyle& o) const
    {
        return std::tie(align, numberFormat, bold, size, wrap, top, bottom, left, right)
               < std::tie(o.align, o.numberFormat, o.bold, o.size, o.wrap, o.top, o.bottom, o.left, o.right);
    }
};

uint8_t border(Edge e) { return e == Edge::Solid ? LXW_BORDER_THIN : e == Edge::Dotted ? LXW_BORDER_HAIR : LXW_BORDER_NONE; }

// Hands out one library format per distinct style, so that cells of the same look share it. The
// formats belong to the workbook, which frees them; the cache holds plain pointers and must not be
// used with another workbook.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}

    lxw_format* get(const CellStyle& s)
    {
        auto it = cache_.find(s);
        if (it != cache_.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_name(f, kFontName);
        format_set_font_size(f, s.size);
        if (s.bold)
            format_set_bold(f);
        // Without a number format a cell gets "@", Excel's text format, so a text that looks like
        // a number is not converted when someone edits it.
        const QByteArray nf = (s.numberFormat.isEmpty() ? QStringLiteral("@") : s.numberFormat).toUtf8();
        format_set_num_format(f, nf.constData());
        format_set_align(f, s.align == HAlign::Left     ? LXW_ALIGN_LEFT
                            : s.align == HAlign::Centre ? LXW_ALIGN_CENTER
                                                        : LXW_ALIGN_RIGHT);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (s.wrap)
            format_set_text_wrap(f);
        format_set_top(f, border(s.top));
        format_set_bottom(f, border(s.bottom));
        format_set_left(f, border(s.left));
        format_set_right(f, border(s.right));
        cache_[s] = f;
        return f;
    }

private:
    lxw_workbook* wb_;
    std::map<CellStyle, lxw_format*> cache_;
};

// One sheet being written: rows and columns 1-based, as the layout counts them.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* ws, Formats& formats, int columns) : ws_(ws), formats_(formats), columns_(columns) {}

    void text(int col, int row, const QString& text, const CellStyle& style)
    {
        // The library takes UTF-8 and counts rows and columns from 0. The named array keeps the
        // bytes alive during the call.
        const QByteArray t = text.toUtf8();
        worksheet_write_string(ws_, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1), t.constData(),
                               formats_.get(style));
    }
    void blank(int col, int row, const CellStyle& style)
    {
        worksheet_write_blank(ws_, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1), formats_.get(style));
    }
    // SetPrintoutValue: a number with the text's decimals (right), or the text centred.
    void value(int col, int row, const QString& quantity, CellStyle style)
    {
        const PrintoutValue v = SetPrintoutValue(quantity);
        if (v.isNumber) {
            style.align = HAlign::Right;
            // The format follows the way the text is written: "1,234.50" gives "#,##0.00", "12.5"
            // gives "0.0" and "7" gives "0". The cell holds a real number, and the trailing zeros
            // survive through the format.
            QString format = v.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
            if (v.decimals > 0)
                format += QLatin1Char('.') + QString(v.decimals, QLatin1Char('0'));
            style.numberFormat = format;
            worksheet_write_number(ws_, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(col - 1), v.value,
                                   formats_.get(style));
        } else {
            style.align = HAlign::Centre;
            if (v.text.isEmpty())
                blank(col, row, style);
            else
                text(col, row, v.text, style);
        }
    }
    void rowHeight(int row, double points)
    {
        worksheet_set_row(ws_, static_cast<lxw_row_t>(row - 1), points, nullptr);
    }
    // A break is given as the number of rows above it: a block starting at row 34 needs break 33.
    // Row 1 gets none, and breaks past the limit are dropped, which leaves those pages to Excel's
    // own paging.
    void breakBefore(int row)
    {
        if (row > 1 && breaks_.size() < kMaxBreaks)
            breaks_.push_back(static_cast<lxw_row_t>(row - 1));
    }
    // Call once, after the last block: until then the breaks are only collected. The library reads
    // the array up to a closing 0, which is why one is appended.
    void finish()
    {
        if (breaks_.empty())
            return;
        breaks_.push_back(0);
        worksheet_set_h_pagebreaks(ws_, breaks_.data());
    }
    // The edges of a cell of a bordered block (SetPrintoutBorders): dotted everywhere, a solid
    // outline around the heading row and around the whole block; `solidLeft` a column whose
    // left edge is solid too (0 none).
    CellStyle bordered(int col, int row, int first, int last, int solidLeft = 0) const
    {
        CellStyle s;
        // Neighbouring cells state their common edge alike: the heading's bottom and the top of
        // row first + 1 are both solid, and so are the left edge of solidLeft and the right edge
        // of the column before it. With solidLeft 17, column 16 gets a solid right edge.
        s.top = row == first || row == first + 1 ? Edge::Solid : Edge::Dotted;
        s.bottom = row == first || row == last ? Edge::Solid : Edge::Dotted;
        s.left = col == 1 || col == solidLeft ? Edge::Solid : Edge::Dotted;
        s.right = col == columns_ || col + 1 == solidLeft ? Edge::Solid : Edge::Dotted;
        return s;
    }
    int columns() const { return columns_; }
    lxw_worksheet* sheet() const { return ws_; }

private:
    lxw_worksheet* ws_;
    Formats& formats_;
    int columns_;
    std::vector<lxw_row_t> breaks_;
};

// Margins come in as twips in the order top, bottom, left, right, while the library wants left,
// right, top, bottom in inches.
void pageSetup(lxw_worksheet* ws, bool landscape, int top, int bottom, int left, int right)
{
    if (landscape) {
        worksheet_set_landscape(ws);
        worksheet_set_paper(ws, 8); // A3
    } else {
        worksheet_set_portrait(ws);
        worksheet_set_paper(ws, 9); // A4
    }
    worksheet_set_margins(ws, twipsToInches(left), twipsToInches(right), twipsToInches(top), twipsToInches(bottom));
    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
}

// SetPrintoutSheetStyle: the five columns of the three sheets.
void sheetStyle(lxw_worksheet* ws)
{
    pageSetup(ws, false, 900, 600, 600, 400);
    static const double widths[kSheetColumns] = {17.5, 43.0, 5.13, 7.63, 14.25};
    for (int c = 0; c < kSheetColumns; ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    worksheet_set_default_row(ws, 21, LXW_FALSE);
}

HAlign sheetColumnAlign(int col)
{
    return col == 3 ? HAlign::Centre : col == 4 ? HAlign::Right : HAlign::Left;
}

// One table on a sheet of the quantity sheets, block after block; returns the sheet's rows.
int writeSheetTable(SheetWriter& w, const std::shared_ptr<const QtyTables::Table>& table, const QString& title, const QString& subTitle,
                    int before)
{
    // A missing or empty table yields no blocks: nothing is written and `before` comes back
    // unchanged.
    const int rows = table ? table->Count() : 0;
    for (const SheetBlock& block : SheetBlocks(rows, before)) {
        // With b rows above the block, the title is row b + 1, the headings b + 2 and the data b +
        // 3 to b + 33. For the second block of a first table b is 33, so its title stands in row
        // 34.
        const int b = block.firstRow - 1;
        w.breakBefore(b + 1);
        // The title row, outlined.
        w.rowHeight(b + 1, 23);
        for (int c = 1; c <= kSheetColumns; ++c) {
            CellStyle s;
            s.top = s.bottom = Edge::Solid;
            s.left = c == 1 ? Edge::Solid : Edge::None;
            s.right = c == kSheetColumns ? Edge::Solid : Edge::None;
            if (c == 2) {
                s.align = HAlign::Centre;
                s.bold = true;
                s.size = 11;
                w.text(c, b + 1, title, s);
            } else if (c == 5) {
                s.align = HAlign::Right;
                w.text(c, b + 1, subTitle, s);
            } else {
                w.blank(c, b + 1, s);
            }
        }
        // The heading row.
        static const char* const headings[kSheetColumns] = {"種 別", "細 別", "単 位", "数 量", "備 考"};
        const int first = b + 2;
        const int last = b + kSheetBlockRows;
        for (int row = first; row <= last; ++row)
            w.rowHeight(row, 21);
        for (int c = 1; c <= kSheetColumns; ++c) {
            CellStyle s = w.bordered(c, first, first, last);
            s.align = HAlign::Centre;
            w.text(c, first, QString::fromUtf8(headings[c - 1]), s);
        }
        // The data rows; the rows after the table's end stay empty but bordered.
        for (int j = 1; j <= kSheetBlockData; ++j) {
            const int row = b + 2 + j;
            const auto r = j <= block.tableRows ? outputRowOf(table, block.firstTableRow + j - 1) : nullptr;
            for (int c = 1; c <= kSheetColumns; ++c) {
                CellStyle s = w.bordered(c, row, first, last);
                s.align = sheetColumnAlign(c);
                if (!r) {
                    w.blank(c, row, s);
                    continue;
                }
                switch (c) {
                case 1: w.text(c, row, r->Syubetu, s); break;
                case 2: w.text(c, row, r->Saibetu, s); break;
                case 3: w.text(c, row, r->Tani, s); break;
                case 4: w.value(c, row, r->SuuryouText, s); break;
                default: w.text(c, row, r->Bikou, s); break;
                }
            }
        }
        before = last;
    }
    return before;
}

// Writes a workbook through `fill` with the one workbook save.
bool writeWorkbook(const QString& path, QString* error, const std::function<void(lxw_workbook*, Formats&)>& fill)
{
    // The format cache is made inside the callback because its formats belong to this one
    // workbook. `fill` returns nothing, so success is judged by the outcome of Write alone.
    return workbookfile::Write(path,
                               [&](lxw_workbook* wb, QString*) {
                                   Formats formats(wb);
                                   fill(wb, formats);
                                   return outputs::Outcome::Done;
                               },
                               error)
           == outputs::Outcome::Done;
}

QString withSuffix(QString path)
{
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return path;
}

// Shared by both Excel buttons: asks for the path, runs `write` under a wait message and reports
// the result. Without a saveDialog hook, or with an empty answer, it returns Cancelled before
// `write` runs. The feedback object of the hooks is used when there is one, else a local one.
outputs::Outcome exportWorkbook(const QString& defaultName, const OutputHooks& hooks,
                            const std::function<bool(const QString&, QString*)>& write)
{
    const QString chosen = hooks.saveDialog ? hooks.saveDialog(defaultName) : QString();
    if (chosen.isEmpty())
        return outputs::Outcome::Cancelled;
    const QString path = withSuffix(chosen);
    outputs::Feedback own;
    outputs::Feedback& feedback = hooks.feedback ? *hooks.feedback : own;
    QString error;
    {
        outputs::FeedbackRun run(feedback, QStringLiteral("Excelファイルに出力しています。"));
        const bool ok = write(path, &error);
        if (!ok)
            static_cast<void>(feedback.fail(error));
        // The wait window goes before any message.
        static_cast<void>(feedback.end(outputs::Outcome::Done));
    }
    if (!feedback.done()) {
        msg::MsgBox(error, msg::vbInformation);
        return outputs::Outcome::Failed;
    }
    outputs::AnnounceWritten(outputs::ExcelFile(), path);
    return outputs::Outcome::Done;
}

} // namespace

// ---- print targets ----

void SetPrintTargets(SuuryouList& list)
{
    SuuryouReportTables& r = list.report();
    // Sets all sheet tables to the common choice, then, when only the tab shown goes out, marks
    // that one again. Setting 0 first removes flags left by an earlier output. With the choice 0
    // on the calculation tab, the summary and aggregate end at 0 and the sheets of all anchor
    // types at -1; on the list tab everything stays at 0.
    const int16_t all = list.IkkatuOutput == -1 ? int16_t(-1) : int16_t(0);
    const int n = list.keisanCount();
    markPrint(r.SoukatuHyou.get(), all);
    for (int i = 1; i <= n; ++i)
        markPrint(printTableOf(r.KeisanHyouList.get(), i), all);
    markPrint(r.SyuukeiHyou.get(), all);
    if (all == -1)
        return;
    switch (list.tab) {
    case kTabSoukatu: markPrint(r.SoukatuHyou.get(), -1); break;
    // The sheets of all types are marked, not only the one in view; WriteSuuryouWorkbook tests the
    // first one's flag for them all.
    case kTabKeisan:
        for (int i = 1; i <= n; ++i)
            markPrint(printTableOf(r.KeisanHyouList.get(), i), -1);
        break;
    case kTabSyuukei: markPrint(r.SyuukeiHyou.get(), -1); break;
    default: break;
    }
}

// ---- clipboard ----

QString ClipboardText(const SuuryouList& list)
{
    const QChar tab(9);
    const QChar cr(13);
    // Only the grid of the tab shown is copied, whatever IkkatuOutput says.
    const ShownGrid& g = list.grid[static_cast<size_t>(list.tab)];
    QString out;
    // A type heading in the list's grid holds line breaks, which would split the row when pasted,
    // so its parts are rebuilt as three separate lines: number, length and count.
    if (list.tab == kTabIchiran) {
        const SuuryouReportTables& r = list.report();
        const int n = list.ichiranCount();
        QStringList line1 = {g.text(1, 0), g.text(2, 0), g.text(3, 0)};
        for (int i = 1; i <= n; ++i)
            line1.push_back(QStringLiteral("No.") + vb::Format(i, QStringLiteral("0")));
        line1.push_back(QStringLiteral("合計"));
        line1.push_back(QStringLiteral("備考"));
        out += line1.join(tab) + cr;
        QString line2 = QString(3, tab);
        QString line3 = QString(3, tab);
        for (int i = 1; i <= n; ++i) {
            const auto t = outputTableOf(r.IchiranHyouList, i);
            line2 += (list.HeaderType == 0 ? t->AncTyouText : t->TendonTyouText) + tab;
            line3 += t->HonsuuText + tab;
        }
        out += line2 + cr + line3 + cr;
    } else {
        QStringList heads;
        for (int c = 1; c <= g.cols; ++c)
            heads.push_back(g.text(c, 0));
        out += heads.join(tab) + cr;
    }
    for (int row = 1; row <= g.rows; ++row) {
        for (int c = 1; c <= g.cols; ++c)
            out += g.text(c, row) + tab;
        out += cr;
    }
    return out;
}

// ---- layout ----

PrintoutValue SetPrintoutValue(const QString& text)
{
    PrintoutValue v;
    v.text = text;
    if (!ReadsAsNumber(text))
        return v;
    const QString t = text.trimmed();
    QString digits = t;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return v;
    v.isNumber = true;
    v.value = value;
    const int dot = t.indexOf(QLatin1Char('.'));
    // "1,234.50" has its point at index 5 of 8 characters, so 8 - 5 - 1 = 2 decimals; "12." gives
    // 0.
    v.decimals = dot < 0 ? 0 : static_cast<int>(t.size() - dot - 1);
    v.thousands = t.contains(QLatin1Char(','));
    return v;
}

// 70 rows with `before` 0 give three blocks: table rows 1 to 31, 32 to 62 and 63 to 70, starting
// at sheet rows 1, 34 and 67. A block takes its full 33 sheet rows even when the table ends inside
// it, so the blocks have one height.
std::vector<SheetBlock> SheetBlocks(int rows, int before)
{
    std::vector<SheetBlock> blocks;
    for (int first = 1; first <= rows; first += kSheetBlockData) {
        SheetBlock b;
        b.firstRow = before + 1;
        b.firstTableRow = first;
        b.tableRows = std::min(kSheetBlockData, rows - first + 1);
        blocks.push_back(b);
        before += kSheetBlockRows;
    }
    return blocks;
}

std::vector<ListPage> IchiranPages(int types)
{
    std::vector<ListPage> pages;
    // The + 1 leaves a last page for the total. The remainder is at most 13, so that page's types
    // end by column 16 and column 17 is free. 30 types give pages of 14, 14 and 2; exactly 14 give
    // a full page and one with the total but no types.
    const int count = std::max(0, types) / kListTypesPerPage + 1;
    for (int p = 1; p <= count; ++p) {
        ListPage page;
        page.firstType = kListTypesPerPage * (p - 1) + 1;
        page.last = p == count;
        page.count = page.last ? types % kListTypesPerPage : kListTypesPerPage;
        pages.push_back(page);
    }
    return pages;
}

// Each page of types repeats all the table rows, so the blocks run page by page. With 15 types and
// 40 rows, page 1 has blocks at sheet rows 1 and 33 and page 2 at 65 and 97, each pair holding 30
// and 10 table rows. No rows give no blocks.
std::vector<SheetBlock> IchiranBlocks(int types, int rows)
{
    std::vector<SheetBlock> blocks;
    int before = 0;
    const std::vector<ListPage> pages = IchiranPages(types);
    for (size_t p = 0; p < pages.size(); ++p)
        for (int first = 1; first <= rows; first += kListBlockData) {
            SheetBlock b;
            b.firstRow = before + 1;
            b.firstTableRow = first;
            b.tableRows = std::min(kListBlockData, rows - first + 1);
            b.page = static_cast<int>(p) + 1;
            blocks.push_back(b);
            before += kListBlockRows;
        }
    return blocks;
}

// Writes all three sheets with their full content and only then hides those not marked, so the
// flags have to be set before the call.
bool WriteSuuryouWorkbook(const SuuryouReportTables& report, const QString& path, QString* error)
{
    return writeWorkbook(path, error, [&](lxw_workbook* wb, Formats& formats) {
        const int n = report.KeisanHyouList ? report.KeisanHyouList->Count() : 0;
        const auto firstKeisan = outputTableOf(report.KeisanHyouList, 1);
        const bool shown[3] = {report.SoukatuHyou && report.SoukatuHyou->IsPrint == -1,
                               firstKeisan && firstKeisan->IsPrint == -1,
                               report.SyuukeiHyou && report.SyuukeiHyou->IsPrint == -1};
        static const char* const names[3] = {"総括表", "計算書", "集計表(参考)"};
        lxw_worksheet* sheets[3] = {};
        for (int s = 0; s < 3; ++s) {
            sheets[s] = workbook_add_worksheet(wb, names[s]);
            sheetStyle(sheets[s]);
            SheetWriter w(sheets[s], formats, kSheetColumns);
            if (s == 0) {
                writeSheetTable(w, report.SoukatuHyou, report.SoukatuHyou ? report.SoukatuHyou->Title : QString(), {}, 0);
            } else if (s == 1) {
                // Carries the end row from one anchor type to the next, so that the types stand
                // below each other, each starting on a new page.
                int before = 0;
                for (int i = 1; i <= n; ++i) {
                    const auto t = outputTableOf(report.KeisanHyouList, i);
                    before = writeSheetTable(w, t, QStringLiteral("アンカー設置 (") + t->Title + QStringLiteral(") 計算書"),
                                             QStringLiteral("(アンカー1本当たり)"), before);
                }
            } else {
                writeSheetTable(w, report.SyuukeiHyou, report.SyuukeiHyou ? report.SyuukeiHyou->Title : QString(), {}, 0);
            }
            w.finish();
        }
        // The first sheet shown is the active one; a workbook keeps at least one sheet shown.
        int active = -1;
        for (int s = 0; s < 3; ++s)
            if (shown[s] && active < 0)
                active = s;
        // Reached when nothing is marked, as SetPrintTargets leaves it on the list tab with the
        // choice 0.
        if (active < 0)
            active = 0;
        for (int s = 0; s < 3; ++s)
            if (!shown[s] && s != active)
                worksheet_hide(sheets[s]);
        worksheet_set_first_sheet(sheets[active]);
        worksheet_activate(sheets[active]);
    });
}

// The first type's table gives the row labels and the row count, the aggregate table the total and
// the remarks; all are joined by row number. headerType is expected to be 0 or 1, the values
// SuuryouList keeps: the title tests for 1 and the column headings for 0, and only for these two
// do they agree.
bool WriteIchiranWorkbook(const SuuryouReportTables& report, int16_t headerType, const QString& path, QString* error)
{
    return writeWorkbook(path, error, [&](lxw_workbook* wb, Formats& formats) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "一覧表");
        // SetPrintoutListStyle.
        pageSetup(ws, true, 600, 300, 600, 400);
        for (int c = 1; c <= kListColumns; ++c) {
            const double width = c == 1 ? 17.5 : c == 2 ? 43.0 : c == 3 ? 5.13 : c == kListRemarksColumn ? 10.0 : 7.63;
            worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), width, nullptr);
        }
        worksheet_set_default_row(ws, 23, LXW_FALSE);
        SheetWriter w(ws, formats, kListColumns);

        const int n = report.IchiranHyouList ? report.IchiranHyouList->Count() : 0;
        const auto first = outputTableOf(report.IchiranHyouList, 1);
        const int rows = first ? first->Count() : 0;
        const std::vector<ListPage> pages = IchiranPages(n);
        const QString kind = headerType == 1 ? QStringLiteral("(全長[テンドン長]別一覧)") : QStringLiteral("(アンカー長別一覧)");
        for (const SheetBlock& block : IchiranBlocks(n, rows)) {
            const ListPage& page = pages[static_cast<size_t>(block.page - 1)];
            const int b = block.firstRow - 1;
            const int head = b + 2;
            const int last = b + kListBlockRows;
            // Only the last page sets the total apart with a solid line; elsewhere column 17 is an
            // ordinary type column.
            const int solidLeft = page.last ? kListTotalColumn : 0;
            w.breakBefore(b + 1);
            // SetIchiranBlockHeader: the title row.
            w.rowHeight(b + 1, 23);
            for (int c = 1; c <= kListColumns; ++c) {
                CellStyle s;
                if (c == 1) {
                    s.bold = true;
                    s.size = 11;
                    w.text(c, b + 1, QStringLiteral("アンカー設置 数量計算一覧表"), s);
                } else if (c == 5) {
                    s.align = HAlign::Right;
                    w.blank(c, b + 1, s);
                } else if (c == kListTotalColumn) {
                    w.text(c, b + 1, kind, s);
                } else {
                    w.blank(c, b + 1, s);
                }
            }
            // The heading row, three lines high.
            w.rowHeight(head, 33);
            for (int row = head + 1; row <= last; ++row)
                w.rowHeight(row, 23);
            for (int c = 1; c <= kListColumns; ++c) {
                CellStyle s = w.bordered(c, head, head, last, solidLeft);
                s.align = HAlign::Centre;
                // Wrapping is needed for Excel to show the line feeds in the text as three lines.
                s.wrap = true;
                QString text;
                if (c == 1)
                    text = QStringLiteral("種 別");
                else if (c == 2)
                    text = QStringLiteral("細 別");
                else if (c == 3)
                    text = QStringLiteral("単 位");
                else if (c == kListRemarksColumn)
                    text = QStringLiteral("備 考");
                else if (c - 3 <= page.count) {
                    // Column 4 holds the page's first type: on page 2, where firstType is 15,
                    // column 6 shows type 17.
                    const int type = page.firstType + c - 4;
                    const auto t = outputTableOf(report.IchiranHyouList, type);
                    text = QStringLiteral("No.") + vb::Format(type, QStringLiteral("0")) + QChar(10)
                           + (headerType == 0 ? t->AncTyouText : t->TendonTyouText) + QChar(10) + t->HonsuuText;
                } else if (c == kListTotalColumn && page.last)
                    text = QStringLiteral("合計");
                if (text.isEmpty())
                    w.blank(c, head, s);
                else
                    w.text(c, head, text, s);
            }
            // The data rows.
            for (int j = 1; j <= kListBlockData; ++j) {
                const int row = head + j;
                // The row within the whole table, not the block: in a page's second block
                // firstTableRow is 31, so j = 1 reads row 31.
                const int g = block.firstTableRow + j - 1;
                const bool used = j <= block.tableRows;
                const auto r = used ? outputRowOf(first, g) : nullptr;
                const auto total = used ? outputRowOf(report.SyuukeiHyou, g) : nullptr;
                for (int c = 1; c <= kListColumns; ++c) {
                    CellStyle s = w.bordered(c, row, head, last, solidLeft);
                    s.align = c == 3 ? HAlign::Centre : c <= 2 || c == kListRemarksColumn ? HAlign::Left : HAlign::Right;
                    // Cells after the table's end and the columns without a type stay blank but
                    // keep their borders, so each block shows the complete frame.
                    if (!used) {
                        w.blank(c, row, s);
                    } else if (c <= 3) {
                        w.text(c, row, !r ? QString() : c == 1 ? r->Syubetu : c == 2 ? r->Saibetu : r->Tani, s);
                    } else if (c == kListRemarksColumn) {
                        w.text(c, row, total ? total->Bikou : QString(), s);
                    } else if (c - 3 <= page.count) {
                        const auto tr = outputRowOf(outputTableOf(report.IchiranHyouList, page.firstType + c - 4), g);
                        w.value(c, row, tr ? tr->SuuryouText : QString(), s);
                    } else if (c == kListTotalColumn && page.last) {
                        w.value(c, row, total ? total->SuuryouText : QString(), s);
                    } else {
                        w.blank(c, row, s);
                    }
                }
            }
        }
        w.finish();
        worksheet_activate(ws);
    });
}

// ---- the buttons ----

void CmdPreview(SuuryouList& list, const OutputHooks& hooks)
{
    SetPrintTargets(list);
    if (hooks.showPreview)
        hooks.showPreview(commands::PageOrientation::Portrait, commands::ReportType::QuantitySheets, 0, 0);
}

namespace {
// Runs `before` and then the print with the window disabled, so that no click in it changes the
// list meanwhile. The window is enabled again on both ways out: without the catch, an exception
// from the print would leave it disabled. The exception is then passed on. Missing hooks and an
// empty `before` are skipped.
void printDisabled(const OutputHooks& hooks, commands::ReportType type, int16_t header, const std::function<void()>& before)
{
    if (hooks.enableWindow)
        hooks.enableWindow(false);
    try {
        if (before)
            before();
        if (hooks.printNow)
            hooks.printNow(type, 0, header);
    } catch (...) {
        if (hooks.enableWindow)
            hooks.enableWindow(true);
        throw;
    }
    if (hooks.enableWindow)
        hooks.enableWindow(true);
}
} // namespace

void CmdPrinter(SuuryouList& list, const OutputHooks& hooks)
{
    printDisabled(hooks, commands::ReportType::QuantitySheets, 0, [&] { SetPrintTargets(list); });
}

void CmdPreviewIchiran(SuuryouList& list, const OutputHooks& hooks)
{
    if (hooks.showPreview)
        hooks.showPreview(commands::PageOrientation::Portrait, commands::ReportType::QuantityList, 0, list.HeaderType);
}

// The empty function means there is nothing to prepare: no flags are set for the list, only its
// heading kind is passed on.
void CmdPrinterIchiran(SuuryouList& list, const OutputHooks& hooks)
{
    printDisabled(hooks, commands::ReportType::QuantityList, list.HeaderType, {});
}

// Sets the flags inside the callback, so a cancelled dialog leaves them as they were.
outputs::Outcome CmdExcel(SuuryouList& list, const OutputHooks& hooks)
{
    return exportWorkbook(QStringLiteral("数量計算書"), hooks, [&](const QString& path, QString* error) {
        SetPrintTargets(list);
        return WriteSuuryouWorkbook(list.report(), path, error);
    });
}

outputs::Outcome CmdExcelIchiran(SuuryouList& list, const OutputHooks& hooks)
{
    return exportWorkbook(QStringLiteral("数量計算一覧表"), hooks, [&](const QString& path, QString* error) {
        return WriteIchiranWorkbook(list.report(), list.HeaderType, path, error);
    });
}

void CmdCopy(const SuuryouList& list, const OutputHooks& hooks)
{
    const QString text = ClipboardText(list);
    if (hooks.setClipboard)
        hooks.setClipboard(text);
    msg::MsgBox(QStringLiteral("クリップボードにコピーしました。"), msg::vbInformation);
}

} // namespace quantity
