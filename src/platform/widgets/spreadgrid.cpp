#include "platform/widgets/spreadgrid.h"

#include "platform/vbnum.h"
#include "platform/widgets/numbertext.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

using namespace spread;

bool spread::isNumberType(int type)
{
    return type == TypeFloat || type == TypeInteger || type == TypeCurrency || type == TypeNumber;
}

void Cell::takeStyle(const Cell& other)
{
    const QString keep = value;
    *this = other;
    value = keep;
}

namespace {

QString columnLetters(int col)
{
    QString s;
    while (col > 0) {
        const int r = (col - 1) % 26;
        s.prepend(QChar('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

int lettersToColumn(const QString& letters)
{
    int col = 0;
    for (const QChar ch : letters)
        col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
    return col;
}

int cellDecimals(const Cell& c)
{
    if (!c.number.mask.isEmpty())
        return numbertext::maskDecimals(c.number.mask);
    return c.type == TypeInteger ? 0 : std::max(0, c.number.decimals);
}

QColor qcolor(int32_t color) { return vbcolor::toQColor(color); }

} // namespace

// ---------------------------------------------------------------------------------------
// Model: a view of the grid's cells.

class SpreadModel : public QAbstractTableModel {
public:
    explicit SpreadModel(SpreadGrid* grid) : QAbstractTableModel(grid), g_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g_->rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g_->cols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Cell& c = g_->at(index.column() + 1, index.row() + 1);
        switch (role) {
        case Qt::DisplayRole:
            if (c.type == TypeCheckBox || c.type == TypeButton)
                return {};
            return g_->displayText(c);
        case Qt::EditRole:
            return g_->editText(c);
        case Qt::TextAlignmentRole: {
            int h = c.hAlign;
            if (h < 0)
                h = isNumberType(c.type) ? HAlignRight : HAlignLeft;
            Qt::Alignment a = h == HAlignRight ? Qt::AlignRight : h == HAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
            a |= c.vAlign == VAlignTop ? Qt::AlignTop : c.vAlign == VAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter;
            return QVariant::fromValue(a);
        }
        case Qt::BackgroundRole:
            if (c.backColor)
                return QBrush(qcolor(*c.backColor));
            if (c.locked && g_->lockBack_)
                return QBrush(qcolor(*g_->lockBack_));
            return {};
        case Qt::ForegroundRole:
            if (c.foreColor)
                return QBrush(qcolor(*c.foreColor));
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        return g_->userInput(index.column() + 1, index.row() + 1, value.toString());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Cell& c = g_->at(index.column() + 1, index.row() + 1);
        if (g_->acceptsInput(c) && c.type != TypeCheckBox)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return g_->rowHeaderLabel(section + 1);
        return g_->colHeaderLabel(section + 1, g_->headerRows_);
    }

    void cellsChanged(int row1, int col1, int row2, int col2)
    {
        if (g_->rows_ == 0 || g_->cols_ == 0)
            return;
        emit dataChanged(index(row1, col1), index(row2, col2));
    }
    void beginRows(int first, int last, bool insert)
    {
        insert ? beginInsertRows({}, first, last) : beginRemoveRows({}, first, last);
    }
    void endRows(bool insert) { insert ? endInsertRows() : endRemoveRows(); }
    void beginCols(int first, int last, bool insert)
    {
        insert ? beginInsertColumns({}, first, last) : beginRemoveColumns({}, first, last);
    }
    void endCols(bool insert) { insert ? endInsertColumns() : endRemoveColumns(); }
    void headersChanged() { emit headerDataChanged(Qt::Vertical, 0, std::max(0, g_->rows_ - 1)); }

private:
    SpreadGrid* g_;
};

// ---------------------------------------------------------------------------------------
// Delegate: editors by cell type, check boxes and buttons drawn in the cell.

class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), g_(grid) {}

    QWidget* editor() const { return editor_; }
    QModelIndex editorIndex() const { return editorIndex_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const Cell& c = g_->at(index.column() + 1, index.row() + 1);
        QWidget* w = nullptr;
        if (c.type == TypeComboBox) {
            auto* cb = new QComboBox(parent);
            cb->addItems(c.comboItems);
            w = cb;
        } else {
            auto* le = new QLineEdit(parent);
            le->setFrame(false);
            if (isNumberType(c.type)) {
                le->setValidator(new numbertext::NumberValidator(cellDecimals(c), c.number.minValue < 0, le));
                le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (c.maxEditLen > 0) {
                le->setMaxLength(c.maxEditLen);
            }
            w = le;
        }
        w->setFont(g_->font());
        editor_ = w;
        editorIndex_ = index;
        return w;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor == editor_) {
            editor_ = nullptr;
            editorIndex_ = QModelIndex();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString t = index.data(Qt::EditRole).toString();
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            cb->setCurrentIndex(cb->findText(t));
        } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
            // Typing on a cell starts a fresh text; F2 and double clicks edit the old one.
            le->setText(g_->freshEdit_ ? QString() : t);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* cb = qobject_cast<QComboBox*>(editor))
            model->setData(index, cb->currentText(), Qt::EditRole);
        else if (auto* le = qobject_cast<QLineEdit*>(editor))
            model->setData(index, le->text(), Qt::EditRole);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Cell& c = g_->at(index.column() + 1, index.row() + 1);
        if (c.type != TypeCheckBox && c.type != TypeButton) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        o.text.clear();
        QStyle* style = g_->style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, g_);
        if (c.type == TypeCheckBox) {
            QStyleOptionButton cb;
            const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g_);
            const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, g_);
            cb.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
            cb.state = QStyle::State_Enabled;
            double v = 0;
            cb.state |= (numbertext::parse(c.value, &v) && v != 0) ? QStyle::State_On : QStyle::State_Off;
            if (c.locked)
                cb.state &= ~QStyle::State_Enabled;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cb, p, g_);
        } else {
            QStyleOptionButton b;
            b.rect = option.rect.adjusted(1, 1, -1, -1);
            b.text = c.buttonText;
            b.state = QStyle::State_Enabled | QStyle::State_Raised;
            b.palette = option.palette;
            style->drawControl(QStyle::CE_PushButton, &b, p, g_);
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && object == editor_) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const int code = vbkeys::keyCode(ke->key());
            emit g_->keyDown(code, vbkeys::shiftState(ke->modifiers()));
            if (code == vbkeys::vbKeyDelete && g_->deleteKeyClears_) {
                auto* le = qobject_cast<QLineEdit*>(editor_);
                if (!le || !le->hasSelectedText()) {
                    g_->deleteKey(code);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SpreadGrid* g_;
    mutable QWidget* editor_ = nullptr;
    mutable QPersistentModelIndex editorIndex_;
};

// ---------------------------------------------------------------------------------------
// Headers: several column-header rows with joined cells, drawn in the grid's header colours.

class SpreadHeaderView : public QHeaderView {
public:
    SpreadHeaderView(Qt::Orientation orientation, SpreadGrid* grid) : QHeaderView(orientation, grid), g_(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (orientation() == Qt::Horizontal)
            s.setHeight(g_->headerPixels());
        return s;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (orientation() == Qt::Vertical) {
            QHeaderView::paintEvent(e);
            return;
        }
        QPainter p(viewport());
        p.fillRect(e->rect(), qcolor(g_->headerBack_));
        const int n = g_->headerRows_;
        std::vector<int> ys(static_cast<size_t>(n) + 1, 0);
        for (int hr = 1; hr <= n; ++hr)
            ys[static_cast<size_t>(hr)] = ys[static_cast<size_t>(hr - 1)] + g_->headerRowPixels(hr);
        for (int hr = 1; hr <= n; ++hr) {
            for (int c = 1; c <= g_->cols_; ++c) {
                if (g_->headerCovered(c, hr))
                    continue;
                const auto [cs, rs] = g_->headerSpan(c, hr);
                int x0 = std::numeric_limits<int>::max();
                int x1 = std::numeric_limits<int>::min();
                for (int k = c; k < c + cs && k <= g_->cols_; ++k) {
                    if (isSectionHidden(k - 1))
                        continue;
                    const int x = sectionViewportPosition(k - 1);
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + sectionSize(k - 1));
                }
                if (x1 <= x0)
                    continue;
                const int last = std::min(n, hr + rs - 1);
                const QRect r(x0, ys[static_cast<size_t>(hr - 1)], x1 - x0,
                              ys[static_cast<size_t>(last)] - ys[static_cast<size_t>(hr - 1)]);
                if (r.intersects(e->rect()))
                    paintCell(&p, r, g_->colHeaderLabel(c, hr));
            }
        }
    }

    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        paintCell(p, rect, g_->rowHeaderLabel(logicalIndex + 1));
    }

private:
    void paintCell(QPainter* p, const QRect& r, const QString& text) const
    {
        p->save();
        p->fillRect(r, qcolor(g_->headerBack_));
        p->setPen(qcolor(g_->headerShadow_));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->setPen(qcolor(g_->headerFore_));
        p->setFont(g_->font());
        p->drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, text);
        p->restore();
    }

    SpreadGrid* g_;
};

// ---------------------------------------------------------------------------------------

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
    cornerLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(hHeader_, &QHeaderView::sectionClicked, this, [this](int l) { emit clicked(l + 1, 0); });
    connect(vHeader_, &QHeaderView::sectionClicked, this, [this](int l) { emit clicked(0, l + 1); });
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::onFocusChanged);
    applyLook();
}

SpreadGrid::~SpreadGrid() = default;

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
    colTemplate_.resize(static_cast<size_t>(cols), sheetTemplate_);
    std::vector<Cell> next;
    next.reserve(static_cast<size_t>(rows_) * static_cast<size_t>(cols));
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= cols; ++c)
            next.push_back(c <= cols_ ? at(c, r) : colTemplate_[static_cast<size_t>(c - 1)]);
    cells_ = std::move(next);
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
    setText(col, row, isNumberType(at(col, row).type) ? QString::number(value, 'g', 15) : vb::CStr(value));
}

void SpreadGrid::clearText(int col, int row) { clearText(col, row, col, row); }

void SpreadGrid::clearText(int col, int row, int col2, int row2)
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
            at(c, r).value.clear();
    cellsChanged(col, row, col2, row2);
    recalc();
}

void SpreadGrid::storeProgram(int col, int row, const QString& text)
{
    Cell& c = at(col, row);
    QString v = text;
    double d = 0;
    if (isNumberType(c.type)) {
        v = (!text.isEmpty() && numbertext::parse(text, &d)) ? QString::number(d, 'g', 15) : QString();
    } else if (c.type == TypeCheckBox && !text.isEmpty()) {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true"))
            v = QStringLiteral("1");
        else if (t == QLatin1String("false"))
            v = QStringLiteral("0");
        else
            v = (numbertext::parse(text, &d) && d != 0) ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (v == c.value)
        return;
    c.value = v;
    cellsChanged(col, row, col, row);
    recalc();
}

bool SpreadGrid::acceptsInput(const Cell& c) const
{
    return !c.locked && c.type != TypeStaticText && c.type != TypeButton && c.formula.isEmpty();
}

bool SpreadGrid::userInput(int col, int row, const QString& text)
{
    if (!valid(col, row))
        return false;
    Cell& c = at(col, row);
    if (!acceptsInput(c))
        return false;
    QString v;
    if (!text.isEmpty()) {
        double d = 0;
        if (isNumberType(c.type)) {
            if (!numbertext::parse(text, &d) || d < c.number.minValue || d > c.number.maxValue)
                return false;
            v = QString::number(d, 'g', 15);
        } else if (c.type == TypeCheckBox) {
            const QString t = text.trimmed().toLower();
            if (t == QLatin1String("true"))
                d = 1;
            else if (t != QLatin1String("false") && !numbertext::parse(text, &d))
                return false;
            v = d != 0 ? QStringLiteral("1") : QStringLiteral("0");
        } else if (c.type == TypeComboBox) {
            if (!c.comboItems.isEmpty() && !c.comboItems.contains(text))
                return false;
            v = text;
        } else {
            v = c.maxEditLen > 0 ? text.left(c.maxEditLen) : text;
        }
    }
    if (v == c.value)
        return false;
    c.value = v;
    cellsChanged(col, row, col, row);
    if (!batch_)
        recalc();
    emit changed(col, row);
    return true;
}

QString SpreadGrid::mask(const Cell& c) const
{
    if (!c.number.mask.isEmpty())
        return c.number.mask;
    const bool separator = c.number.separator;
    QString m = separator ? QStringLiteral("#,##0") : QStringLiteral("0");
    const int dec = cellDecimals(c);
    if (dec > 0)
        m += QLatin1Char('.') + QString(dec, QLatin1Char('0'));
    return m;
}

QString SpreadGrid::displayText(const Cell& c) const
{
    if (c.value.isEmpty())
        return {};
    if (isNumberType(c.type)) {
        double d = 0;
        if (numbertext::parse(c.value, &d))
            return vb::Format(d, mask(c));
    }
    return c.value;
}

QString SpreadGrid::editText(const Cell& c) const
{
    if (c.value.isEmpty())
        return {};
    if (isNumberType(c.type)) {
        double d = 0;
        if (numbertext::parse(c.value, &d))
            return vb::Format(d, numbertext::editMask(cellDecimals(c)));
    }
    return c.value;
}

// --- cell settings ---

template <typename F> void SpreadGrid::applyStyle(int col, int row, F&& f)
{
    if (col == -1 && row == -1) {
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
    recalc();
}

const Cell* SpreadGrid::cell(int col, int row) const { return valid(col, row) ? &at(col, row) : nullptr; }

void SpreadGrid::cellsChanged(int col, int row, int col2, int row2)
{
    if (col > col2 || row > row2)
        return;
    model_->cellsChanged(row - 1, col - 1, row2 - 1, col2 - 1);
}

// --- formulas: sums and differences of cells and numbers ("F#+G#", "A1-B1+2") ---

bool SpreadGrid::evaluate(const QString& formula, int row, double* result) const
{
    static const QRegularExpression term(QStringLiteral(R"(^\s*([+-]?)\s*(?:([A-Za-z]+)(#|\d+)|(\d+(?:\.\d*)?|\.\d+))\s*)"));
    QString rest = formula;
    if (rest.startsWith(QLatin1Char('=')))
        rest.remove(0, 1);
    double sum = 0;
    bool first = true;
    while (!rest.trimmed().isEmpty()) {
        const QRegularExpressionMatch m = term.match(rest);
        if (!m.hasMatch() || (!first && m.captured(1).isEmpty()))
            return false;
        double v = 0;
        if (!m.captured(2).isEmpty()) {
            const int c = lettersToColumn(m.captured(2));
            const int r = m.captured(3) == QLatin1String("#") ? row : m.captured(3).toInt();
            if (valid(c, r))
                numbertext::parse(at(c, r).value, &v);
        } else {
            v = m.captured(4).toDouble();
        }
        sum += m.captured(1) == QLatin1String("-") ? -v : v;
        rest = rest.mid(m.capturedLength(0));
        first = false;
    }
    *result = sum;
    return true;
}

void SpreadGrid::recalc()
{
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= cols_; ++c) {
                Cell& cell = at(c, r);
                if (cell.formula.isEmpty())
                    continue;
                double v = 0;
                const QString nv = evaluate(cell.formula, r, &v) ? QString::number(v, 'g', 15) : QString();
                if (nv != cell.value) {
                    cell.value = nv;
                    cellsChanged(c, r, c, r);
                    any = true;
                }
            }
        }
        if (!any)
            break;
    }
}

// --- headers ---

void SpreadGrid::setColHeaderRows(int rows)
{
    headerRows_ = std::max(1, rows);
    updateGeometries();
    hHeader_->viewport()->update();
}

void SpreadGrid::setHeaderText(int col, int headerRow, const QString& text)
{
    headerText_[{col, headerRow}] = text;
    hHeader_->viewport()->update();
}

QString SpreadGrid::headerText(int col, int headerRow) const { return colHeaderLabel(col, headerRow); }

void SpreadGrid::setHeaderSpan(int col, int headerRow, int colSpan, int rowSpan)
{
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
    const int px = std::max(1, qRound(points * logicalDpiY() / 72.0));
    if (row == -1) {
        vHeader_->setDefaultSectionSize(px);
        for (int r = 0; r < rows_; ++r)
            QTableView::setRowHeight(r, px);
    } else if (row == 0) {
        setHeaderRowHeight(headerRows_, points);
    } else if (row >= 1 && row <= rows_) {
        QTableView::setRowHeight(row - 1, px);
    }
}

int SpreadGrid::charsToPixels(double chars) const
{
    return std::max(0, qRound(chars * fontMetrics().horizontalAdvance(QLatin1Char('0')))) + 6;
}

void SpreadGrid::setColWidth(int col, double chars)
{
    if (col == -1) {
        for (int c = 1; c <= cols_; ++c)
            colWidthChars_[c] = chars;
        hHeader_->setDefaultSectionSize(charsToPixels(chars));
    } else {
        colWidthChars_[col] = chars;
    }
    applyWidths();
}

double SpreadGrid::colWidth(int col) const
{
    const auto it = colWidthChars_.find(col);
    if (it != colWidthChars_.end())
        return it->second;
    return 8.0;
}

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
    if (col == 0)
        return vHeader_->isHidden();
    return col >= 1 && col <= cols_ && isColumnHidden(col - 1);
}

QString SpreadGrid::rowHeaderLabel(int row) const
{
    const auto it = rowHeaderText_.find(row);
    if (it != rowHeaderText_.end())
        return it->second;
    return rowHeaderDisplay_ == DisplayBlank ? QString() : QString::number(row);
}

QString SpreadGrid::colHeaderLabel(int col, int headerRow) const
{
    const auto it = headerText_.find({col, headerRow});
    if (it != headerText_.end())
        return it->second;
    if (headerRow != headerRows_)
        return {};
    switch (colHeaderDisplay_) {
    case DisplayLetters: return columnLetters(col);
    case DisplayNumbers: return QString::number(col);
    default: return {};
    }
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
    return fontMetrics().height() + 6;
}

int SpreadGrid::headerPixels() const
{
    int h = 0;
    for (int hr = 1; hr <= headerRows_; ++hr)
        h += headerRowPixels(hr);
    return h;
}

// --- active cell, selection, scrolling ---

void SpreadGrid::setActiveCell(int col, int row)
{
    if (!valid(col, row))
        return;
    selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::ClearAndSelect);
}

int SpreadGrid::activeCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : (cols_ > 0 ? 1 : 0);
}

int SpreadGrid::activeRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : (rows_ > 0 ? 1 : 0);
}

Block SpreadGrid::selection() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    if (sel.isEmpty()) {
        const int c = activeCol();
        const int r = activeRow();
        return Block{c, r, c, r};
    }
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
    if (!valid(col, row) || !valid(col2, row2))
        return;
    const QModelIndex tl = model_->index(row - 1, col - 1);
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
    const int r = rowAt(0);
    return r >= 0 ? r + 1 : (rows_ > 0 ? 1 : 0);
}

void SpreadGrid::setTopRow(int row)
{
    if (row < 1 || row > rows_)
        return;
    verticalScrollBar()->setValue(row - 1);
}

int SpreadGrid::leftCol() const
{
    const int c = columnAt(0);
    return c >= 0 ? c + 1 : (cols_ > 0 ? 1 : 0);
}

void SpreadGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    emitTopLeft();
}

void SpreadGrid::emitTopLeft()
{
    const int left = leftCol();
    const int top = topRow();
    if (left == lastLeft_ && top == lastTop_)
        return;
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
    cellsChanged(1, 1, cols_, rows_);
}

void SpreadGrid::setFontName(const QString& family)
{
    fontName_ = family;
    QFont f = font();
    f.setFamilies({family, QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                   QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    setFont(f);
    vHeader_->setDefaultSectionSize(fontMetrics().height() + 6);
    applyWidths();
    updateGeometries();
}

void SpreadGrid::setFlat(bool flat)
{
    flat_ = flat;
    applyLook();
}

void SpreadGrid::applyLook()
{
    QPalette pal = palette();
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
    if (!cornerLabel_)
        return;
    const bool shown = !hHeader_->isHidden() && !vHeader_->isHidden();
    cornerLabel_->setVisible(shown);
    if (shown) {
        cornerLabel_->setGeometry(frameWidth(), frameWidth(), vHeader_->width(), hHeader_->height());
        cornerLabel_->raise();
    }
}

// --- keys and mouse ---

bool SpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    freshEdit_ = trigger == QAbstractItemView::AnyKeyPressed;
    const bool opened = QTableView::edit(index, trigger, event);
    freshEdit_ = false;
    return opened;
}

int16_t SpreadGrid::deleteKey(int keyCode)
{
    if (keyCode != vbkeys::vbKeyDelete)
        return 0;
    const Block b = selection();
    if (b.isSingle()) {
        const int c = activeCol();
        const int r = activeRow();
        if (!valid(c, r))
            return -1;
        const Cell& cell = at(c, r);
        if (cell.locked || cell.type == TypeStaticText)
            return -1;
        auto* le = qobject_cast<QLineEdit*>(delegate_->editor());
        const bool editing = le && delegate_->editorIndex() == model_->index(r - 1, c - 1);
        if (editing && le->hasSelectedText())
            return -1;
        if (editing)
            le->clear();
        userInput(c, r, QString());
    } else {
        const bool was = redraw_;
        setRedraw(false);
        batch_ = true;
        for (int r = b.row; r <= b.row2; ++r)
            for (int c = b.col; c <= b.col2; ++c)
                if (valid(c, r) && !at(c, r).locked && at(c, r).type != TypeStaticText)
                    userInput(c, r, QString());
        batch_ = false;
        recalc();
        setRedraw(was);
    }
    return -1;
}

QString SpreadGrid::selectionText() const
{
    const Block b = selection();
    QString out;
    for (int r = b.row; r <= b.row2; ++r) {
        QStringList line;
        for (int c = b.col; c <= b.col2; ++c)
            line << text(c, r);
        out += line.join(QLatin1Char('\t'));
        out += QLatin1String("\r\n");
    }
    return out;
}

void SpreadGrid::copySelection()
{
    if (rows_ == 0 || cols_ == 0)
        return;
    QApplication::clipboard()->setText(selectionText());
}

void SpreadGrid::cutSelection()
{
    copySelection();
    const Block b = selection();
    const bool was = redraw_;
    setRedraw(false);
    batch_ = true;
    for (int r = b.row; r <= b.row2; ++r)
        for (int c = b.col; c <= b.col2; ++c)
            userInput(c, r, QString());
    batch_ = false;
    recalc();
    setRedraw(was);
}

int SpreadGrid::pasteText(const QString& text)
{
    if (rows_ == 0 || cols_ == 0 || text.isEmpty())
        return 0;
    QString t = text;
    if (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = t.split(lineBreak);
    const Block b = selection();
    int changedCells = 0;
    const bool was = redraw_;
    setRedraw(false);
    batch_ = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int r = b.row + static_cast<int>(i);
        if (r > rows_)
            break;
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const int c = b.col + static_cast<int>(j);
            if (c > cols_)
                break;
            if (userInput(c, r, cells.at(j)))
                ++changedCells;
        }
    }
    batch_ = false;
    recalc();
    setRedraw(was);
    return changedCells;
}

int SpreadGrid::pasteFromClipboard() { return pasteText(QApplication::clipboard()->text()); }

void SpreadGrid::keyPressEvent(QKeyEvent* e)
{
    const int code = vbkeys::keyCode(e->key());
    emit keyDown(code, vbkeys::shiftState(e->modifiers()));
    if (code == vbkeys::vbKeyDelete && e->modifiers() == Qt::NoModifier && deleteKeyClears_) {
        deleteKey(code);
        e->accept();
        return;
    }
    if (clipboardKeys_) {
        if (e->matches(QKeySequence::Copy)) {
            copySelection();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Cut)) {
            cutSelection();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            pasteFromClipboard();
            e->accept();
            return;
        }
    }
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        const int c = activeCol();
        const int r = activeRow();
        if (valid(c, r) && at(c, r).type == TypeCheckBox) {
            if (acceptsInput(at(c, r))) {
                const bool on = at(c, r).value == QLatin1String("1");
                userInput(c, r, on ? QStringLiteral("0") : QStringLiteral("1"));
                emit buttonClicked(c, r, on ? 0 : 1);
            }
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void SpreadGrid::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    QTableView::mousePressEvent(e);
    if (!i.isValid())
        return;
    const int c = i.column() + 1;
    const int r = i.row() + 1;
    if (e->button() == Qt::RightButton) {
        emit rightClicked(c, r);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    emit clicked(c, r);
    Cell& cell = at(c, r);
    if (cell.type == TypeCheckBox && acceptsInput(cell)) {
        const bool on = cell.value == QLatin1String("1");
        userInput(c, r, on ? QStringLiteral("0") : QStringLiteral("1"));
        emit buttonClicked(c, r, on ? 0 : 1);
    } else if (cell.type == TypeButton && !cell.locked) {
        emit buttonClicked(c, r, 0);
    }
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* e) { QTableView::mouseReleaseEvent(e); }

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit dblClicked(i.column() + 1, i.row() + 1);
    const Cell* c = i.isValid() ? &at(i.column() + 1, i.row() + 1) : nullptr;
    if (c && (c->type == TypeCheckBox || c->type == TypeButton)) {
        // A second click on a check box toggles it again, as a single click does.
        mousePressEvent(e);
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid() && current != previous) {
        emit leaveCell(previous.column() + 1, previous.row() + 1,
                       current.isValid() ? current.column() + 1 : -1, current.isValid() ? current.row() + 1 : -1);
    }
}

void SpreadGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    if (inside(old) && !inside(now) && currentIndex().isValid())
        emit leaveCell(activeCol(), activeRow(), -1, -1);
}

// --- sorting ---

void SpreadGrid::sortRows(int col, int row, int col2, int row2, const std::vector<SortKey>& keys)
{
    if (col == -1 || col2 == -1) { col = 1; col2 = cols_; }
    if (row == -1 || row2 == -1) { row = 1; row2 = rows_; }
    col = std::max(col, 1);
    row = std::max(row, 1);
    col2 = std::min(col2, cols_);
    row2 = std::min(row2, rows_);
    if (col > col2 || row >= row2 || keys.empty())
        return;

    struct Key {
        int kind; // 0 number, 1 text, 2 empty
        double number;
        QString text;
    };
    const auto keyOf = [this](int c, int r) {
        const Cell& cell = at(c, r);
        if (cell.value.isEmpty())
            return Key{2, 0, {}};
        double d = 0;
        if ((isNumberType(cell.type) || cell.type == TypeCheckBox) && numbertext::parse(cell.value, &d))
            return Key{0, d, {}};
        return Key{1, 0, displayText(cell)};
    };

    std::vector<int> order(static_cast<size_t>(row2 - row + 1));
    std::iota(order.begin(), order.end(), row);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey& k : keys) {
            if (k.col < 1 || k.col > cols_)
                continue;
            const Key ka = keyOf(k.col, a);
            const Key kb = keyOf(k.col, b);
            if (ka.kind == 2 || kb.kind == 2) {
                if (ka.kind == kb.kind)
                    continue;
                return kb.kind == 2; // empty cells last in either direction
            }
            int cmp = 0;
            if (ka.kind != kb.kind)
                cmp = ka.kind < kb.kind ? -1 : 1;
            else if (ka.kind == 0)
                cmp = ka.number < kb.number ? -1 : (ka.number > kb.number ? 1 : 0);
            else
                cmp = QString::compare(ka.text, kb.text);
            if (cmp != 0)
                return k.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });

    std::vector<Cell> moved;
    moved.reserve(order.size() * static_cast<size_t>(col2 - col + 1));
    for (int r : order)
        for (int c = col; c <= col2; ++c)
            moved.push_back(at(c, r));
    size_t k = 0;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c)
            at(c, r) = moved[k++];
    cellsChanged(col, row, col2, row2);
    recalc();
}
