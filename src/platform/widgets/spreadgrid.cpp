// The grid itself: its cells (size, text and value, cell settings), the active cell and the
// selection, scrolling and its look. The values, headers, keys and block operations have
// sources of their own (spreadgrid_*.cpp).
#include "platform/widgets/spreadgrid.h"

#include "platform/vbnum.h"
#include "platform/widgets/numbertext.h"
#include "platform/widgets/spreadgrid_view.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

using namespace spread;
using spread::detail::qcolor;

// Builds the model, delegate and both headers and installs them before the view settings. Cells
// are addressed as (col, row) from 1 throughout the class, with 0 for a header and, in many
// setters, -1 for a whole column or row; the model counts from 0. applyLook comes last because it
// uses the headers and the corner label.
SpreadGrid::SpreadGrid(QWidget* parent) : QTableView(parent)
{
    model_ = new SpreadModel(this);
    delegate_ = new SpreadDelegate(this);
    hHeader_ = new SpreadHeaderView(Qt::Horizontal, this);
    vHeader_ = new SpreadHeaderView(Qt::Vertical, this);
    setHorizontalHeader(hHeader_);
    setVerticalHeader(vHeader_);
    setModel(model_);
    setItemDelegate(delegate_);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    vHeader_->setSectionResizeMode(QHeaderView::Fixed);
    vHeader_->setDefaultSectionSize(fontMetrics().height() + 6);
    hHeader_->setDefaultSectionSize(charsToPixels(8.0));

    cornerLabel_ = new QLabel(this);
    cornerLabel_->setAlignment(Qt::AlignCenter);
    cornerLabel_->setAutoFillBackground(true);
    // Mouse events pass through the label to whatever lies under it in the corner.
    cornerLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Header sections count from 0, so clicking the third column header emits clicked(3, 0) and
    // clicking the third row header emits clicked(0, 3).
    connect(hHeader_, &QHeaderView::sectionClicked, this, [this](int l) { emit clicked(l + 1, 0); });
    connect(vHeader_, &QHeaderView::sectionClicked, this, [this](int l) { emit clicked(0, l + 1); });
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
    applyLook();
}

SpreadGrid::~SpreadGrid()
{
    // The widget's own destructor gives the focus away and the application reports the change:
    // by then this grid is no longer one, so it stops listening first.
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
}

// --- size ---

void SpreadGrid::setMaxRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == rows_)
        return;
    const bool insert = rows > rows_;
    if (insert) {
        model_->beginRows(rows_, rows - 1, true);
        cells_.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols_));
        // New rows copy the column templates, so they start with the settings made earlier for a
        // whole column or the whole sheet.
        for (int r = rows_; r < rows; ++r)
            for (int c = 0; c < cols_; ++c)
                cells_.push_back(colTemplate_[static_cast<size_t>(c)]);
    } else {
        model_->beginRows(rows, rows_ - 1, false);
        cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols_));
    }
    rows_ = rows;
    model_->endRows(insert);
    recalc();
}

// Unlike a change of rows, this moves nearly every cell, because the row length is the stride of
// cells_. The cells are therefore copied into a new vector.
void SpreadGrid::setMaxCols(int cols)
{
    cols = std::max(0, cols);
    if (cols == cols_)
        return;
    const bool insert = cols > cols_;
    if (insert)
        model_->beginCols(cols_, cols - 1, true);
    else
        model_->beginCols(cols, cols_ - 1, false);
    // Templates come first, since the loop below fills new cells from them. Added columns start
    // from the sheet template; a removed column loses its own template and does not get it back
    // when the column is added again.
    colTemplate_.resize(static_cast<size_t>(cols), sheetTemplate_);
    std::vector<Cell> next;
    next.reserve(static_cast<size_t>(rows_) * static_cast<size_t>(cols));
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= cols; ++c)
            next.push_back(c <= cols_ ? at(c, r) : colTemplate_[static_cast<size_t>(c - 1)]);
    cells_ = std::move(next);
    // cols_ must keep the old count until the copy is done: the loop uses it to tell existing
    // columns from new ones.
    cols_ = cols;
    model_->endCols(insert);
    applyWidths();
    recalc();
}

// --- text and value ---

QString SpreadGrid::text(int col, int row) const
{
    if (col == 0 && row == 0)
        return corner_;
    if (row == 0)
        return colHeaderLabel(col, headerRows_);
    if (col == 0)
        return rowHeaderLabel(row);
    if (!valid(col, row))
        return {};
    const Cell& c = at(col, row);
    return c.type == TypeCheckBox ? c.value : displayText(c);
}

void SpreadGrid::setText(int col, int row, const QString& text)
{
    if (col == 0 && row == 0) {
        setCornerText(text);
    } else if (row == 0) {
        setHeaderText(col, headerRows_, text);
    } else if (col == 0) {
        rowHeaderText_[row] = text;
        model_->headersChanged();
        vHeader_->viewport()->update();
    } else if (valid(col, row)) {
        storeProgram(col, row, text);
    }
}

// The stored value without display formatting. Headers have no separate value, so their text is
// returned.
QString SpreadGrid::value(int col, int row) const
{
    if (col == 0 || row == 0)
        return text(col, row);
    return valid(col, row) ? at(col, row).value : QString();
}

void SpreadGrid::setFloat(int col, int row, double value)
{
    if (!valid(col, row))
        return;
    // A number cell gets at most 15 significant digits, which hides binary rounding: 0.1 + 0.2 is
    // stored as "0.3". Other types get the text vb::CStr makes.
    setText(col, row, isNumberType(at(col, row).type) ? QString::number(value, 'g', 15) : vb::CStr(value));
}

void SpreadGrid::clearText(int col, int row) { clearText(col, row, col, row); }

void SpreadGrid::clearText(int col, int row, int col2, int row2)
{
    // A -1 in either corner widens that direction to the full range, and the rest is clamped to
    // the grid. With 4 columns and 10 rows, (-1, 2) to (3, 99) clears columns 1 to 4 of rows 2 to
    // 10. Headers are not touched.
    if (col == -1 || col2 == -1) { col = 1; col2 = cols_; }
    if (row == -1 || row2 == -1) { row = 1; row2 = rows_; }
    col = std::max(col, 1);
    row = std::max(row, 1);
    col2 = std::min(col2, cols_);
    row2 = std::min(row2, rows_);
    if (col > col2 || row > row2)
        return;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c)
            at(c, r).value.clear();
    cellsChanged(col, row, col2, row2);
    recalc();
}

// --- cell settings ---

template <typename F> void SpreadGrid::applyStyle(int col, int row, F&& f)
{
    if (col == -1 && row == -1) {
        // The templates change along with the cells, so that columns and rows added later get the
        // setting too.
        f(sheetTemplate_);
        for (Cell& t : colTemplate_)
            f(t);
        for (Cell& c : cells_)
            f(c);
        cellsChanged(1, 1, cols_, rows_);
    } else if (row == -1) {
        if (col < 1 || col > cols_)
            return;
        f(colTemplate_[static_cast<size_t>(col - 1)]);
        for (int r = 1; r <= rows_; ++r)
            f(at(col, r));
        cellsChanged(col, 1, col, rows_);
    } else if (col == -1) {
        if (row < 1 || row > rows_)
            return;
        // There is no row template: a row setting reaches only the cells that exist now, and
        // columns added later do not have it.
        for (int c = 1; c <= cols_; ++c)
            f(at(c, row));
        cellsChanged(1, row, cols_, row);
    } else if (valid(col, row)) {
        f(at(col, row));
        cellsChanged(col, row, col, row);
    }
}

void SpreadGrid::setCellType(int col, int row, int type)
{
    applyStyle(col, row, [type](Cell& c) {
        c.type = type;
        double d = 0;
        if (isNumberType(type) && !c.value.isEmpty()) {
            // Text already in the cell is brought into the stored form of numbers, and text that
            // does not parse is emptied. Changing from a number type to another type leaves the
            // value alone.
            c.value = numbertext::parse(c.value, &d) ? QString::number(d, 'g', 15) : QString();
        }
    });
    recalc();
}

int SpreadGrid::cellType(int col, int row) const { return valid(col, row) ? at(col, row).type : TypeEdit; }

void SpreadGrid::setLock(int col, int row, bool locked)
{
    applyStyle(col, row, [locked](Cell& c) { c.locked = locked; });
}

bool SpreadGrid::isLocked(int col, int row) const { return valid(col, row) && at(col, row).locked; }

void SpreadGrid::setHAlign(int col, int row, int align)
{
    applyStyle(col, row, [align](Cell& c) { c.hAlign = align; });
}

int SpreadGrid::hAlign(int col, int row) const
{
    if (!valid(col, row))
        return HAlignLeft;
    const Cell& c = at(col, row);
    // A negative alignment means none was set; the type then decides, numbers right and the rest
    // left.
    if (c.hAlign >= 0)
        return c.hAlign;
    return isNumberType(c.type) ? HAlignRight : HAlignLeft;
}

void SpreadGrid::setVAlign(int col, int row, int align)
{
    applyStyle(col, row, [align](Cell& c) { c.vAlign = align; });
}

void SpreadGrid::setBackColor(int col, int row, int32_t color)
{
    applyStyle(col, row, [color](Cell& c) { c.backColor = color; });
}

void SpreadGrid::setBackColor(int col, int row, int col2, int row2, int32_t color)
{
    if (col == -1 || col2 == -1) { col = 1; col2 = cols_; }
    if (row == -1 || row2 == -1) { row = 1; row2 = rows_; }
    col = std::max(col, 1);
    row = std::max(row, 1);
    col2 = std::min(col2, cols_);
    row2 = std::min(row2, rows_);
    if (col > col2 || row > row2)
        return;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c)
            at(c, r).backColor = color;
    cellsChanged(col, row, col2, row2);
}

void SpreadGrid::resetBackColor(int col, int row)
{
    applyStyle(col, row, [](Cell& c) { c.backColor.reset(); });
}

// Empty both for a cell without a colour of its own and for a place outside the grid.
std::optional<int32_t> SpreadGrid::backColor(int col, int row) const
{
    return valid(col, row) ? at(col, row).backColor : std::nullopt;
}

void SpreadGrid::setForeColor(int col, int row, int32_t color)
{
    applyStyle(col, row, [color](Cell& c) { c.foreColor = color; });
}

std::optional<int32_t> SpreadGrid::foreColor(int col, int row) const
{
    return valid(col, row) ? at(col, row).foreColor : std::nullopt;
}

void SpreadGrid::setNumberFormat(int col, int row, const NumberFormat& format)
{
    // Replaces the whole format, including decimals and range, so setDecimals and setNumberRange
    // have to come after it to last.
    applyStyle(col, row, [&format](Cell& c) { c.number = format; });
}

NumberFormat SpreadGrid::numberFormat(int col, int row) const
{
    return valid(col, row) ? at(col, row).number : NumberFormat{};
}

void SpreadGrid::setDecimals(int col, int row, int decimals)
{
    applyStyle(col, row, [decimals](Cell& c) { c.number.decimals = decimals; });
}

void SpreadGrid::setNumberRange(int col, int row, double minValue, double maxValue)
{
    applyStyle(col, row, [=](Cell& c) {
        c.number.minValue = minValue;
        c.number.maxValue = maxValue;
    });
}

void SpreadGrid::setTypeMaxEditLen(int col, int row, int chars)
{
    applyStyle(col, row, [chars](Cell& c) { c.maxEditLen = chars; });
}

void SpreadGrid::setComboItems(int col, int row, const QStringList& items)
{
    applyStyle(col, row, [&items](Cell& c) { c.comboItems = items; });
}

void SpreadGrid::setButtonText(int col, int row, const QString& text)
{
    applyStyle(col, row, [&text](Cell& c) { c.buttonText = text; });
}

void SpreadGrid::setFormula(int col, int row, const QString& formula)
{
    applyStyle(col, row, [&formula](Cell& c) { c.formula = formula; });
    // Clearing one formula does not lower the flag, since other cells may still have theirs.
    if (!formula.isEmpty())
        hasFormulas_ = true;
    recalc();
}

// The pointer leads into cells_, so it is valid only until setMaxRows or setMaxCols changes the
// size. Null outside the grid.
const Cell* SpreadGrid::cell(int col, int row) const { return valid(col, row) ? &at(col, row) : nullptr; }

void SpreadGrid::cellsChanged(int col, int row, int col2, int row2)
{
    // An empty grid gives a block such as (1, 1) to (0, 0); it must not reach the model as a
    // range.
    if (col > col2 || row > row2)
        return;
    model_->cellsChanged(row - 1, col - 1, row2 - 1, col2 - 1);
}

// --- active cell, selection, scrolling ---

void SpreadGrid::setActiveCell(int col, int row)
{
    if (!valid(col, row))
        return;
    // ClearAndSelect also reduces a selected block to this one cell.
    selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::ClearAndSelect);
}

int SpreadGrid::activeCol() const
{
    const QModelIndex i = currentIndex();
    // Without a current cell the first column counts as active; 0 is returned only when the grid
    // has no columns.
    return i.isValid() ? i.column() + 1 : (cols_ > 0 ? 1 : 0);
}

int SpreadGrid::activeRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : (rows_ > 0 ? 1 : 0);
}

// The smallest block around all selected cells, or the active cell when nothing is selected. On an
// empty grid that is 0 throughout.
Block SpreadGrid::selection() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    if (sel.isEmpty()) {
        const int c = activeCol();
        const int r = activeRow();
        return Block{c, r, c, r};
    }
    // The start values are beyond any cell, so the first index replaces all four. Model rows 1 to
    // 3 and columns 2 to 4 give columns 3 to 5 and rows 2 to 4.
    Block b{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
    for (const QModelIndex& i : sel) {
        b.col = std::min(b.col, i.column() + 1);
        b.row = std::min(b.row, i.row() + 1);
        b.col2 = std::max(b.col2, i.column() + 1);
        b.row2 = std::max(b.row2, i.row() + 1);
    }
    return b;
}

void SpreadGrid::setSelection(int col, int row, int col2, int row2)
{
    if (col == -1 || col2 == -1) { col = 1; col2 = cols_; }
    if (row == -1 || row2 == -1) { row = 1; row2 = rows_; }
    // A corner outside the grid cancels the call; nothing is clamped here, unlike in clearText.
    if (!valid(col, row) || !valid(col2, row2))
        return;
    const QModelIndex tl = model_->index(row - 1, col - 1);
    // Moving the current cell with NoUpdate leaves the selection alone; the select call then
    // replaces it with the whole block in one step.
    selectionModel()->setCurrentIndex(tl, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(tl, model_->index(row2 - 1, col2 - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void SpreadGrid::setAllowBlockSelection(bool allow)
{
    setSelectionMode(allow ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

int SpreadGrid::topRow() const
{
    // rowAt gives -1 when no row lies at the top edge of the viewport; the first row then stands
    // in, or 0 without rows.
    const int r = rowAt(0);
    return r >= 0 ? r + 1 : (rows_ > 0 ? 1 : 0);
}

void SpreadGrid::setTopRow(int row)
{
    if (row < 1 || row > rows_)
        return;
    // With ScrollPerItem the scroll bar counts rows, not pixels. It stops at its maximum, so a row
    // near the end may not reach the top.
    verticalScrollBar()->setValue(row - 1);
}

int SpreadGrid::leftCol() const
{
    const int c = columnAt(0);
    return c >= 0 ? c + 1 : (cols_ > 0 ? 1 : 0);
}

void SpreadGrid::scrollContentsBy(int dx, int dy)
{
    // The base class has to scroll first, because emitTopLeft reads the new position from the
    // view.
    QTableView::scrollContentsBy(dx, dy);
    emitTopLeft();
}

void SpreadGrid::emitTopLeft()
{
    const int left = leftCol();
    const int top = topRow();
    if (left == lastLeft_ && top == lastTop_)
        return;
    // The new position is stored before the signal goes out, so a receiver that scrolls the grid
    // again finds current values and does not get the same change twice.
    const int oldLeft = lastLeft_;
    const int oldTop = lastTop_;
    lastLeft_ = left;
    lastTop_ = top;
    emit topLeftChanged(oldLeft, oldTop, left, top);
}

// --- painting and look ---

void SpreadGrid::setRedraw(bool on)
{
    redraw_ = on;
    // The headers paint in viewports of their own, so they are switched together with the cells.
    // Calls do not nest: a single true turns painting on again.
    viewport()->setUpdatesEnabled(on);
    hHeader_->viewport()->setUpdatesEnabled(on);
    vHeader_->viewport()->setUpdatesEnabled(on);
    if (on) {
        viewport()->update();
        hHeader_->viewport()->update();
        vHeader_->viewport()->update();
    }
}

void SpreadGrid::setHeaderForeColor(int32_t color) { headerFore_ = color; applyLook(); }
void SpreadGrid::setHeaderBackColor(int32_t color) { headerBack_ = color; applyLook(); }
void SpreadGrid::setHeaderShadowColor(int32_t color) { headerShadow_ = color; applyLook(); }
void SpreadGrid::setSelBackColor(int32_t color) { selBack_ = color; applyLook(); }
void SpreadGrid::setSelForeColor(int32_t color) { selFore_ = color; applyLook(); }

void SpreadGrid::setLockBackColor(std::optional<int32_t> color)
{
    lockBack_ = color;
    // This colour is not part of the palette that applyLook sets, so the cells are reported as
    // changed instead.
    cellsChanged(1, 1, cols_, rows_);
}

void SpreadGrid::setFontName(const QString& family)
{
    fontName_ = family;
    QFont f = font();
    f.setFamilies({family, QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                   QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    setFont(f);
    // Row height and column widths were worked out from the old font, so both are set again before
    // the geometry is updated.
    vHeader_->setDefaultSectionSize(fontMetrics().height() + 6);
    applyWidths();
    updateGeometries();
}

void SpreadGrid::setFlat(bool flat)
{
    flat_ = flat;
    applyLook();
}

// Carries the stored colours and frame style over to the widgets; the setters above only store a
// value and call it.
void SpreadGrid::applyLook()
{
    QPalette pal = palette();
    // The inactive group gets the same colours, so the selection looks the same when the window
    // loses the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, qcolor(selBack_));
        pal.setColor(group, QPalette::HighlightedText, qcolor(selFore_));
    }
    setPalette(pal);
    QPalette cp = cornerLabel_->palette();
    cp.setColor(QPalette::Window, qcolor(headerBack_));
    cp.setColor(QPalette::WindowText, qcolor(headerFore_));
    cornerLabel_->setPalette(cp);
    if (flat_) {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
    } else {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
    }
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
    viewport()->update();
}

void SpreadGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class can call this while the constructor is still setting up, before the label
    // exists.
    if (!cornerLabel_)
        return;
    // The label covers the corner between the two headers, so it is shown only when both are.
    const bool shown = !hHeader_->isHidden() && !vHeader_->isHidden();
    cornerLabel_->setVisible(shown);
    if (shown) {
        cornerLabel_->setGeometry(frameWidth(), frameWidth(), vHeader_->width(), hHeader_->height());
        cornerLabel_->raise();
    }
}

// The size that shows all visible columns and up to visibleRows rows without scrolling. The count
// is at least 1 and at most the rows there are: 30 rows with visibleRows 10 gives ten row heights
// plus the width of a vertical scroll bar.
QSize SpreadGrid::contentSize(int visibleRows) const
{
    int width = 2 * frameWidth();
    if (!verticalHeader()->isHidden())
        width += std::max(verticalHeader()->width(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < cols_; ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    int height = 2 * frameWidth();
    if (!horizontalHeader()->isHidden())
        height += headerPixels();
    const int shown = std::min(rows_, std::max(1, visibleRows));
    for (int r = 0; r < shown; ++r)
        height += rowHeight(r);
    // A grid without rows still gets the height of one.
    if (rows_ == 0)
        height += verticalHeader()->defaultSectionSize();
    if (rows_ > shown)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {width, height};
}
