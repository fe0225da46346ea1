// The grid's headers (several column-header rows, joined cells, automatic labels) and its
// column widths and row heights.
#include "platform/widgets/spreadgrid.h"

#include "platform/widgets/perfontcache.h"
#include "platform/widgets/spreadgrid_view.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>

#include <algorithm>

using namespace spread;
using spread::detail::columnLetters;

// --- headers ---

void SpreadGrid::setColHeaderRows(int rows)
{
    headerRows_ = std::max(1, rows);
    updateGeometries();
    hHeader_->viewport()->update();
}

void SpreadGrid::setHeaderText(int col, int headerRow, const QString& text)
{
    // An empty text is stored too and differs from no entry: colHeaderLabel() then returns the
    // empty text instead of the automatic letter or number.
    headerText_[{col, headerRow}] = text;
    hHeader_->viewport()->update();
}

QString SpreadGrid::headerText(int col, int headerRow) const { return colHeaderLabel(col, headerRow); }

void SpreadGrid::setHeaderSpan(int col, int headerRow, int colSpan, int rowSpan)
{
    // A span of one cell is stored as no entry, which headerSpan() reads back as 1 by 1. A size
    // below 1 beside a real one is raised, so (3, 0) becomes 3 columns by 1 row.
    if (colSpan <= 1 && rowSpan <= 1)
        spans_.erase({col, headerRow});
    else
        spans_[{col, headerRow}] = {std::max(1, colSpan), std::max(1, rowSpan)};
    hHeader_->viewport()->update();
}

void SpreadGrid::setCornerText(const QString& text)
{
    corner_ = text;
    cornerLabel_->setText(text);
}

void SpreadGrid::setColHeaderDisplay(int display)
{
    colHeaderDisplay_ = display;
    hHeader_->viewport()->update();
}

void SpreadGrid::setRowHeaderDisplay(int display)
{
    rowHeaderDisplay_ = display;
    model_->headersChanged();
}

void SpreadGrid::setColHeadersShown(bool shown)
{
    hHeader_->setVisible(shown);
    updateGeometries();
}

void SpreadGrid::setRowHeadersShown(bool shown)
{
    vHeader_->setVisible(shown);
    updateGeometries();
}

void SpreadGrid::setHeaderRowHeight(int headerRow, double points)
{
    headerRowHeight_[headerRow] = points;
    updateGeometries();
    hHeader_->viewport()->update();
}

void SpreadGrid::setRowHeight(int row, double points)
{
    // A point is 1/72 inch: 12 points at 96 dpi give 16 pixels. The height never falls below 1
    // pixel.
    const int px = std::max(1, qRound(points * logicalDpiY() / 72.0));
    if (row == -1) {
        // The default size serves rows added later; the loop sets those already there.
        vHeader_->setDefaultSectionSize(px);
        for (int r = 0; r < rows_; ++r)
            QTableView::setRowHeight(r, px);
    } else if (row == 0) {
        // Row 0 means the lowest header row, as it does for texts.
        setHeaderRowHeight(headerRows_, points);
    } else if (row >= 1 && row <= rows_) {
        QTableView::setRowHeight(row - 1, px);
    }
}

// Counts a character as the width of "0" in the grid's font and adds 6 pixels of margin. With a
// digit 7 pixels wide, 8 characters give 62 pixels; a negative width counts as 0 and leaves the
// margin.
int SpreadGrid::charsToPixels(double chars) const
{
    return std::max(0, qRound(chars * fontMetrics().horizontalAdvance(QLatin1Char('0')))) + 6;
}

void SpreadGrid::setColWidth(int col, double chars)
{
    if (col == -1) {
        // Covers the data columns from 1 on; the row header, column 0, keeps its width. The
        // default section size is for columns added later.
        for (int c = 1; c <= cols_; ++c)
            colWidthChars_[c] = chars;
        hHeader_->setDefaultSectionSize(charsToPixels(chars));
    } else {
        // A column beyond the present last one is remembered as well, and applyWidths() skips it
        // until the grid has grown that far.
        colWidthChars_[col] = chars;
    }
    applyWidths();
}

namespace {

// The widths of the texts measured so far, per font: a grid filled again and again (the pane
// of the search, case after case) measures the same numbers and headers each time.
using TextWidths = widgets::PerFontCache<int>;

TextWidths& textWidths()
{
    // One cache per thread, so it needs no lock.
    static thread_local TextWidths widths;
    return widths;
}

} // namespace

// Finds the widest text in pixels, turns it into characters and goes through setColWidth(), so
// that the result is remembered like a width set by hand. It visits each row, and the cache spares
// measuring a text again.
void SpreadGrid::widenToTexts(int col)
{
    if (col < 1 || col > cols_)
        return;
    const QFontMetrics cells = fontMetrics();
    const QFontMetrics heads = hHeader_->fontMetrics();
    // A font measures by its own settings and by the resolution of the screen it is shown on.
    const QString cellsKey = font().key() + QLatin1Char('@') + QString::number(logicalDpiY());
    const QString headsKey = hHeader_->font().key() + QLatin1Char('@') + QString::number(hHeader_->logicalDpiY());
    TextWidths& widths = textWidths();
    int need = 0;
    for (int h = 1; h <= headerRows_; ++h) {
        // A cell lying under a join shows no text of its own, and a text joined over several
        // columns has more room than this column. A cell joined only downwards still counts.
        if (headerCovered(col, h) || headerSpan(col, h).first > 1)
            continue;
        for (const QString& line : headerText(col, h).split(QChar(10)))
            need = std::max(need, widths.get(headsKey, line, [&] { return heads.horizontalAdvance(line); }));
    }
    for (int r = 1; r <= rows_; ++r) {
        const spread::Cell* c = cell(col, r);
        if (c && c->type == spread::TypeCheckBox)
            continue;
        const QString shown = text(col, r);
        need = std::max(need, widths.get(cellsKey, shown, [&] { return cells.horizontalAdvance(shown); }));
    }
    // The cell's margins beside the text: 6 pixels that the width in characters adds, 6 here.
    const double digit = std::max(1, cells.horizontalAdvance(QLatin1Char('0')));
    // The reverse of charsToPixels(). With need 80 and a digit of 7 pixels, 86 / 7 is about 12.29
    // characters, which turns back into 86 + 6 = 92 pixels: the text and 12 pixels of margin. The
    // division must stay in floating point, or the width would come out too small.
    const double chars = (need + 6) / digit;
    if (chars > colWidth(col))
        setColWidth(col, chars);
}

double SpreadGrid::colWidth(int col) const
{
    const auto it = colWidthChars_.find(col);
    if (it != colWidthChars_.end())
        return it->second;
    // The width reported for a column that was never given one.
    return 8.0;
}

// Widths are kept in characters and turned into pixels here with the grid's current font, so after
// a change of font this has to run again. Column 0 sets the fixed width of the row header.
void SpreadGrid::applyWidths()
{
    for (const auto& [col, chars] : colWidthChars_) {
        if (col == 0) {
            vHeader_->setFixedWidth(charsToPixels(chars));
        } else if (col <= cols_) {
            setColumnWidth(col - 1, charsToPixels(chars));
        }
    }
}

void SpreadGrid::setColHidden(int col, bool hidden)
{
    if (col == 0)
        setRowHeadersShown(!hidden);
    else if (col >= 1 && col <= cols_)
        setColumnHidden(col - 1, hidden);
}

bool SpreadGrid::isColHidden(int col) const
{
    // isHidden() tells whether the header was itself hidden; isVisible() would also be false while
    // the window is not yet shown.
    if (col == 0)
        return vHeader_->isHidden();
    return col >= 1 && col <= cols_ && isColumnHidden(col - 1);
}

QString SpreadGrid::rowHeaderLabel(int row) const
{
    const auto it = rowHeaderText_.find(row);
    if (it != rowHeaderText_.end())
        return it->second;
    // Any setting but blank gives the row number, letters included.
    return rowHeaderDisplay_ == DisplayBlank ? QString() : QString::number(row);
}

QString SpreadGrid::colHeaderLabel(int col, int headerRow) const
{
    const auto it = headerText_.find({col, headerRow});
    if (it != headerText_.end())
        return it->second;
    // Automatic labels belong to the lowest header row; rows above it without a text stay empty.
    if (headerRow != headerRows_)
        return {};
    switch (colHeaderDisplay_) {
    case DisplayLetters: return columnLetters(col);
    case DisplayNumbers: return QString::number(col);
    default: return {};
    }
}

// Searches from the lowest header row upwards and takes the first text that is not empty, so the
// most specific heading wins. simplified() turns line breaks into single spaces, which keeps the
// name on one line of a message.
QString SpreadGrid::cellName(int col) const
{
    // The lowest header text that stands over the column, its own or that of a joined cell.
    for (int h = headerRows_; h >= 1; --h) {
        if (const auto it = headerText_.find({col, h}); it != headerText_.end() && !it->second.isEmpty())
            return it->second.simplified();
        for (const auto& [origin, span] : spans_) {
            const auto [c0, h0] = origin;
            // A join covers its origin up to, but not including, origin plus size. A text at
            // column 2 joined over 3 columns names columns 2, 3 and 4, unless a lower row or the
            // column's own cell has a text.
            if (col >= c0 && col < c0 + span.first && h >= h0 && h < h0 + span.second) {
                const auto it = headerText_.find(origin);
                if (it != headerText_.end() && !it->second.isEmpty())
                    return it->second.simplified();
            }
        }
    }
    return colHeaderLabel(col, headerRows_).simplified();
}

std::pair<int, int> SpreadGrid::headerSpan(int col, int headerRow) const
{
    const auto it = spans_.find({col, headerRow});
    return it == spans_.end() ? std::pair<int, int>{1, 1} : it->second;
}

bool SpreadGrid::headerCovered(int col, int headerRow) const
{
    for (const auto& [origin, span] : spans_) {
        const auto [c0, h0] = origin;
        // The origin of a join is the cell that shows its text, so it does not count as covered by
        // itself. With an origin at (2, 1) and 3 columns by 2 rows, (3, 1) and (2, 2) are covered
        // and (2, 1) is not.
        if (c0 == col && h0 == headerRow)
            continue;
        if (col >= c0 && col < c0 + span.first && headerRow >= h0 && headerRow < h0 + span.second)
            return true;
    }
    return false;
}

int SpreadGrid::headerRowPixels(int headerRow) const
{
    const auto it = headerRowHeight_.find(headerRow);
    if (it != headerRowHeight_.end())
        return std::max(1, qRound(it->second * logicalDpiY() / 72.0));
    // Without a set height, a row is one line of the grid's font and 6 pixels high; a heading of
    // several lines needs setHeaderRowHeight().
    return fontMetrics().height() + 6;
}

// Adds up the rows as headerRowPixels() gives them; joins do not change the total.
int SpreadGrid::headerPixels() const
{
    int h = 0;
    for (int hr = 1; hr <= headerRows_; ++hr)
        h += headerRowPixels(hr);
    return h;
}
