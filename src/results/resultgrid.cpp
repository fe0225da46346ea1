/*
 * Keeps a grid in memory without any window: cells with text, type, colours and lock, plus
 * headers, widths and hidden flags for the columns. Rows and columns count from 1, and index 0 of
 * each store is only a placeholder. Column types serve as templates that setMaxRows copies into
 * new rows; after that, setNumber and setText format values by the type of the cell they reach.
 * Positions outside the grid are tolerated by the cell, column and header access, but not by
 * reorderRows.
 */
#include "results/resultgrid.h"

#include "platform/vbnum.h"

#include <algorithm>

namespace results {

QString displayNumber(CellType type, int16_t decimals, double value)
{
    switch (type) {
    // The pattern gets one zero per decimal: 2 decimals give "0.00", so 2.5 shows as "2.50".
    case CellType::Number:
        return vb::Format(value, decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0'))
                                              : QStringLiteral("0"));
    case CellType::Integer:
        return vb::Format(value, QStringLiteral("0"));
    case CellType::Currency:
        return vb::Format(value, QStringLiteral("#,##0"));
    case CellType::CheckBox:
        return value != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case CellType::Text:
        break;
    }
    return vb::CStr(value);
}

// Each store has one extra element for the unused index 0, so 16 columns need vectors of 17. Only
// placeholder row 0 exists until setMaxRows adds data rows.
ResultGrid::ResultGrid(int cols)
    : rows_(1, std::vector<GridCell>(static_cast<size_t>(cols) + 1)), columnDefault_(static_cast<size_t>(cols) + 1),
      colHidden_(static_cast<size_t>(cols) + 1, false), colWidth_(static_cast<size_t>(cols) + 1, 8.0),
      headers_(kHeaderRows + 1, std::vector<QString>(static_cast<size_t>(cols) + 1))
{
}

void ResultGrid::setMaxRows(int rows)
{
    // The old rows are discarded, not resized, so texts, ticks and colours are lost even when the
    // number stays the same. Headers, widths and hidden flags remain. A negative number gives no
    // rows.
    rows_.assign(1, std::vector<GridCell>(columnDefault_.size()));
    for (int r = 1; r <= std::max(rows, 0); ++r)
        rows_.push_back(columnDefault_);
    activeCol_ = activeRow_ = 0;
    topRow_ = 1;
}

void ResultGrid::setColumnType(int col, CellType type, HAlign align, int16_t decimals)
{
    if (col < 1 || col > maxCols())
        return;
    GridCell& c = columnDefault_[static_cast<size_t>(col)];
    c.type = type;
    c.align = align;
    c.decimals = decimals;
    // A check box starts with "0", so new rows are unticked and not blank.
    if (type == CellType::CheckBox)
        c.text = QStringLiteral("0");
    // Replaces the whole cell in existing rows, text and colours included, so types belong before
    // the data.
    for (size_t r = 1; r < rows_.size(); ++r)
        rows_[r][static_cast<size_t>(col)] = c;
}

void ResultGrid::setColumnWidth(int col, double width)
{
    if (col >= 1 && col <= maxCols())
        colWidth_[static_cast<size_t>(col)] = width;
}

double ResultGrid::columnWidth(int col) const
{
    return col >= 1 && col <= maxCols() ? colWidth_[static_cast<size_t>(col)] : 0.0;
}

void ResultGrid::setColumnHidden(int col, bool hidden)
{
    if (col >= 1 && col <= maxCols())
        colHidden_[static_cast<size_t>(col)] = hidden;
}

bool ResultGrid::columnHidden(int col) const
{
    return col >= 1 && col <= maxCols() && colHidden_[static_cast<size_t>(col)];
}

void ResultGrid::setHeader(int headerRow, int col, const QString& text)
{
    if (headerRow >= 1 && headerRow <= kHeaderRows && col >= 1 && col <= maxCols())
        headers_[static_cast<size_t>(headerRow)][static_cast<size_t>(col)] = text;
}

QString ResultGrid::header(int headerRow, int col) const
{
    if (headerRow >= 1 && headerRow <= kHeaderRows && col >= 1 && col <= maxCols())
        return headers_[static_cast<size_t>(headerRow)][static_cast<size_t>(col)];
    return {};
}

bool ResultGrid::contains(int col, int row) const
{
    return col >= 1 && col <= maxCols() && row >= 1 && row <= maxRows();
}

GridCell& ResultGrid::cell(int col, int row)
{
    if (!contains(col, row)) {
        // Writes outside the grid land in a scratch cell that is reset at each such call, so they
        // are lost and never read back later. References to real cells end with setMaxRows or
        // reorderRows, which replace the rows.
        outside_ = GridCell{};
        return outside_;
    }
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

const GridCell& ResultGrid::cell(int col, int row) const
{
    static const GridCell empty;
    if (!contains(col, row))
        return empty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void ResultGrid::setNumber(int col, int row, double value)
{
    GridCell& c = cell(col, row);
    c.text = displayNumber(c.type, c.decimals, value);
}

void ResultGrid::setText(int col, int row, const QString& text)
{
    GridCell& c = cell(col, row);
    // Numeric text in a number cell is formatted like setNumber: "1234" in a currency cell becomes
    // "1,234". Other text, such as a notice in place of a price, is stored as given, and check
    // boxes keep their plain "0" or "1".
    if (c.type != CellType::Text && c.type != CellType::CheckBox && !text.isEmpty() && vb::IsNumeric(text)) {
        c.text = displayNumber(c.type, c.decimals, vb::CDbl(text));
        return;
    }
    c.text = text;
}

void ResultGrid::makeTextCell(int col, int row, HAlign align, uint32_t color)
{
    // Changes this one cell, not the column's template, and leaves its text for a following
    // setText.
    GridCell& c = cell(col, row);
    c.type = CellType::Text;
    c.align = align;
    c.foreColor = color;
}

bool ResultGrid::checked(int row) const
{
    // Works on column 1 only. The comparison grid has its ticks in column 2 and reads them through
    // HikakuForm::Ticked.
    return contains(1, row) && cell(1, row).text == QStringLiteral("1");
}

void ResultGrid::setChecked(int row, bool on)
{
    if (contains(1, row))
        cell(1, row).text = on ? QStringLiteral("1") : QStringLiteral("0");
}

void ResultGrid::paintRows(int fromCol, int fromRow, int toRow, uint32_t color)
{
    // The range is clipped to the grid, so a start of 0 or an end past the last row is allowed.
    for (int r = std::max(fromRow, 1); r <= std::min(toRow, maxRows()); ++r)
        for (int c = std::max(fromCol, 1); c <= maxCols(); ++c)
            cell(c, r).backColor = color;
}

void ResultGrid::clearBackColors()
{
    paintRows(1, 1, maxRows(), kWhite);
}

void ResultGrid::lockColumns(int fromCol, int toCol)
{
    for (int r = 1; r <= maxRows(); ++r)
        for (int c = std::max(fromCol, 1); c <= std::min(toCol, maxCols()); ++c)
            cell(c, r).locked = true;
}

void ResultGrid::reorderRows(const std::vector<int>& order)
{
    // The order lists old row numbers from 1 in their new sequence: {3, 1, 2} brings old row 3 to
    // the top. Every number must name an existing row, as none is checked, and each should occur
    // once, since a row left out disappears. Whole cells move, so ticks and colours stay with
    // their row.
    std::vector<std::vector<GridCell>> sorted(1, rows_[0]);
    sorted.reserve(rows_.size());
    for (int old : order)
        sorted.push_back(rows_[static_cast<size_t>(old)]);
    rows_ = std::move(sorted);
}

std::vector<int> ResultGrid::visibleColumns() const
{
    // Column numbers in ascending order, without placeholder 0.
    std::vector<int> cols;
    for (int c = 1; c <= maxCols(); ++c)
        if (!colHidden_[static_cast<size_t>(c)])
            cols.push_back(c);
    return cols;
}

} // namespace results
