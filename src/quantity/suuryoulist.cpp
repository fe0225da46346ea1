/*
 * Turns the report's tables into the text grids of the results window and keeps the choices made
 * there. ShowForm stores the two values handed in, then FormLoad resets the tab and the sheet
 * number, fills all four grids and sets the output buttons; after that a click changes its own
 * piece of state and refreshes only what depends on it. The report is only read here. Table, row
 * and column numbers count from 1, and a missing table or row reads as empty, so a partly filled
 * report can still be shown.
 */
#include "quantity/suuryoulist.h"

#include "engines/cost/qtytables.h"
#include "platform/vbnum.h"

#include <QRegularExpression>

#include <algorithm>

namespace quantity {

namespace {

// Item counts from 1, so the range is tested here; a caller can pass AncTypeNo = 1 for an empty
// list and gets null back.
std::shared_ptr<const QtyTables::Table> tableOf(const std::shared_ptr<const QtyTables::TableList>& list, int index)
{
    if (!list || index < 1 || index > list->Count())
        return {};
    return list->Item(index);
}

int rowCount(const std::shared_ptr<const QtyTables::Table>& table) { return table ? table->Count() : 0; }

// Row j of a table, or null when the table is missing or shorter.
std::shared_ptr<const QtyTables::Row> rowOf(const std::shared_ptr<const QtyTables::Table>& table, int j)
{
    if (!table || j < 1 || j > table->Count())
        return {};
    return table->Item(j);
}

// A dash or an empty text is not a number and is centred; "1,234.5" goes to the right.
CellAlign quantityAlign(const QString& text) { return ReadsAsNumber(text) ? CellAlign::Right : CellAlign::Centre; }

// SetTableToGrid: one table into a five-column grid; the row count follows the table so that
// no row of a longer table shown before stays.
void setTableToGrid(ShownGrid& g, const std::shared_ptr<const QtyTables::Table>& table)
{
    // A null table gives 0 rows, so the loop that dereferences it is never entered.
    const int n = rowCount(table);
    g.resize(5, n);
    g.headings = SheetGridHeadings();
    for (int i = 1; i <= n; ++i) {
        const auto r = table->Item(i);
        g.set(1, i, r->Syubetu, CellAlign::Left);
        g.set(2, i, r->Saibetu, CellAlign::Left);
        g.set(3, i, r->Tani, CellAlign::Centre);
        g.set(4, i, r->SuuryouText, quantityAlign(r->SuuryouText));
        g.set(5, i, r->Bikou, CellAlign::Left);
    }
}

} // namespace

// Discards the former content, headings included, so callers set headings after it. Cells and
// alignments get the same length because one index serves both. Negative sizes become 0.
void ShownGrid::resize(int columns, int rowCount)
{
    cols = std::max(0, columns);
    rows = std::max(0, rowCount);
    headings = QStringList();
    for (int c = 0; c < cols; ++c)
        headings.push_back(QString());
    cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), QString());
    aligns.assign(cells.size(), CellAlign::Left);
}

QString ShownGrid::text(int col, int row) const
{
    if (col < 1 || col > cols || row < 0 || row > rows)
        return {};
    if (row == 0)
        return col <= headings.size() ? headings[col - 1] : QString();
    // Row-major from 0: in a grid of 5 columns, column 2 of row 3 is at (3 - 1) * 5 + 1 = 11.
    return cells[static_cast<size_t>(row - 1) * cols + (col - 1)];
}

CellAlign ShownGrid::align(int col, int row) const
{
    if (col < 1 || col > cols || row < 1 || row > rows)
        return CellAlign::Left;
    return aligns[static_cast<size_t>(row - 1) * cols + (col - 1)];
}

void ShownGrid::set(int col, int row, const QString& text, CellAlign align)
{
    if (col < 1 || col > cols || row < 1 || row > rows)
        return;
    const size_t at = static_cast<size_t>(row - 1) * cols + (col - 1);
    cells[at] = text;
    aligns[at] = align;
}

// Commas are not checked for groups of three: "1,234", "12." and ".5" all pass, while "," and "－"
// fail. SetPrintoutValue relies on this test before it converts a text.
bool ReadsAsNumber(const QString& text)
{
    // Blanks around, a sign, digits grouped by commas before the point, a point and digits.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(?=[0-9,]*\\.?[0-9])[0-9][0-9,]*(\\.[0-9]*)?\\s*$"
                                                      "|^\\s*[+-]?\\.[0-9]+\\s*$"));
    return re.match(text).hasMatch();
}

QStringList SheetGridHeadings()
{
    return {QStringLiteral("種別"), QStringLiteral("細別"), QStringLiteral("単位"), QStringLiteral("数量"),
            QStringLiteral("備考")};
}

SuuryouList::SuuryouList(SuuryouReportTables report) : report_(std::move(report))
{
    for (int i = 0; i < 3; ++i) {
        grid[i].resize(5, 0);
        grid[i].headings = SheetGridHeadings();
    }
    grid[3].resize(4, 0);
}

int SuuryouList::keisanCount() const { return report_.KeisanHyouList ? report_.KeisanHyouList->Count() : 0; }

int SuuryouList::ichiranCount() const { return report_.IchiranHyouList ? report_.IchiranHyouList->Count() : 0; }

void SuuryouList::ShowForm(int16_t printAll, int16_t headerType)
{
    IkkatuOutput = printAll;
    HeaderType = headerType == 1 ? int16_t(1) : int16_t(0);
    FormLoad();
}

// The type number and count have to be set before ShowKeisanHyou, which reads both. A print choice
// other than -1 becomes 0.
void SuuryouList::FormLoad()
{
    tab = kTabSoukatu;
    AncTypeNo = 1;
    AncTypeCount = static_cast<int16_t>(keisanCount());
    IkkatuOutput = IkkatuOutput == -1 ? int16_t(-1) : int16_t(0);
    ShowSoukatuHyou();
    ShowKeisanHyou();
    ShowSyuukeiHyou();
    ShowIchiranHyou();
    SetOutputButtons(kTabSoukatu);
}

// No grid is redrawn, since the grids of the hidden tabs are kept filled; an index outside the
// four tabs changes nothing.
void SuuryouList::SelectTab(int index)
{
    if (index < kTabSoukatu || index > kTabIchiran)
        return;
    tab = index;
    SetOutputButtons(index);
}

void SuuryouList::ChkIkkatuClick(bool checked) { IkkatuOutput = checked ? int16_t(-1) : int16_t(0); }

// At either end the number stays put: on sheet 3 of 3, ">>" leaves 3.
void SuuryouList::CmdNext(int index)
{
    if (index == 1 && AncTypeNo < AncTypeCount)
        ++AncTypeNo;
    else if (index == 0 && AncTypeNo > 1)
        --AncTypeNo;
    ShowKeisanHyou();
}

void SuuryouList::OptHeaderTypeClick(int index)
{
    HeaderType = index == 1 ? int16_t(1) : int16_t(0);
    ShowIchiranHyou();
}

void SuuryouList::ShowSoukatuHyou() { setTableToGrid(grid[kTabSoukatu], report_.SoukatuHyou); }

void SuuryouList::ShowSyuukeiHyou() { setTableToGrid(grid[kTabSyuukei], report_.SyuukeiHyou); }

void SuuryouList::ShowKeisanHyou()
{
    // A report without anchor types shows an empty sheet, "0 / 0" and both buttons off.
    const auto table = tableOf(report_.KeisanHyouList, AncTypeNo);
    LblAncName = QStringLiteral("　アンカータイプ ： ") + (table ? table->Title : QString());
    setTableToGrid(grid[kTabKeisan], table);
    // AncTypeNo stays 1 in a report without anchor types, so the number shown is set to 0
    // separately.
    const int shown = AncTypeCount > 0 ? AncTypeNo : 0;
    imTAncNo = vb::Format(shown, QStringLiteral("0")) + QStringLiteral(" / ") + vb::Format(AncTypeCount, QStringLiteral("0"));
    prevEnabled = AncTypeNo > 1;
    nextEnabled = AncTypeNo < AncTypeCount;
}

QString SuuryouList::ichiranHeading(int i) const
{
    const auto t = tableOf(report_.IchiranHyouList, i);
    if (!t)
        return {};
    return QStringLiteral("No.") + vb::Format(i, QStringLiteral("0")) + QLatin1Char('\n')
           + (HeaderType == 0 ? t->AncTyouText : t->TendonTyouText) + QLatin1Char('\n') + t->HonsuuText;
}

// Lays out three label columns, one column per type, then total and remarks: with 2 types the
// types are columns 4 and 5, the total 6 and the remarks 7. The first type's table decides the
// rows and their labels, so the other tables and the aggregate are matched by row number alone;
// shorter ones leave empty cells and longer ones are cut.
void SuuryouList::ShowIchiranHyou()
{
    ShownGrid& g = grid[kTabIchiran];
    const int n = ichiranCount();
    const auto first = tableOf(report_.IchiranHyouList, 1);
    const int rows = rowCount(first);
    g.resize(n + 5, rows);
    g.headings[0] = QStringLiteral("種別");
    g.headings[1] = QStringLiteral("細別");
    g.headings[2] = QStringLiteral("単位");
    g.headings[3] = QStringLiteral("数量");
    g.headings[n + 3] = QStringLiteral("合計");
    g.headings[n + 4] = QStringLiteral("備考");
    for (int j = 1; j <= rows; ++j) {
        const auto r = first->Item(j);
        g.set(1, j, r->Syubetu, CellAlign::Left);
        g.set(2, j, r->Saibetu, CellAlign::Left);
        g.set(3, j, r->Tani, CellAlign::Centre);
    }
    for (int i = 1; i <= n; ++i) {
        const auto t = tableOf(report_.IchiranHyouList, i);
        // Type i stands in column i + 3, whose heading is at index i + 2 because the list counts
        // from 0.
        g.headings[i + 2] = ichiranHeading(i);
        for (int j = 1; j <= rows; ++j) {
            const auto r = rowOf(t, j);
            const QString text = r ? r->SuuryouText : QString();
            g.set(i + 3, j, text, quantityAlign(text));
        }
    }
    for (int j = 1; j <= rows; ++j) {
        const auto r = rowOf(report_.SyuukeiHyou, j);
        const QString text = r ? r->SuuryouText : QString();
        g.set(n + 4, j, text, quantityAlign(text));
        g.set(n + 5, j, r ? r->Bikou : QString(), CellAlign::Left);
    }
}

void SuuryouList::SetOutputButtons(int tabShown)
{
    sheetOutputsEnabled = tabShown != kTabIchiran;
    listOutputsEnabled = tabShown == kTabIchiran;
}

} // namespace quantity
