/*
 * Puts the grid's cells on the screen and brings edits back to them. The model keeps no data: it
 * turns Qt's indexes from 0 into the grid's columns and rows from 1 and reads the cells through
 * the grid. The delegate opens an editor, and on commit its text goes through the model's setData
 * to SpreadGrid::userInput, which alone decides whether the cell takes it. Enter in an editor is
 * queued and finished by SpreadGrid::commitAndMoveOn. The headers draw their labels from the grid
 * and share a cache of section sizes.
 */
#include "platform/widgets/spreadgrid_view.h"

#include <QApplication>
#include <QToolTip>

#include "platform/widgets/numbertext.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"

#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <map>

using namespace spread;
using spread::detail::cellDecimals;
using spread::detail::qcolor;

namespace {
// Property of a line editor: it was opened by typing, on an empty text.
constexpr const char* kFreshEdit = "spreadFreshEdit";
// Property of a number cell's editor: its text holds a character the cell does not take.
constexpr const char* kEditorRefusedText = "spreadRefusedText";
} // namespace

bool spread::isNumberType(int type)
{
    return type == TypeFloat || type == TypeInteger || type == TypeCurrency || type == TypeNumber;
}

// Takes over everything but the value, so type, lock and formula come along too. The kept value is
// not converted to the new type.
void Cell::takeStyle(const Cell& other)
{
    const QString keep = value;
    *this = other;
    value = keep;
}

namespace spread::detail {

// Letters have no zero, hence the col - 1 in both steps: 28 gives r = 1, "B", and col = 1, then
// "A" in front, so "AB". Zero or a negative number gives an empty text.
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

// The reverse of columnLetters, in either case of letters: "AB" is 1 * 26 + 2 = 28. The letters
// must be A to Z, which the pattern in evaluate ensures; an empty text gives 0, which is no
// column.
int lettersToColumn(const QString& letters)
{
    int col = 0;
    for (const QChar ch : letters)
        col = col * 26 + (ch.toUpper().unicode() - 'A' + 1);
    return col;
}

// A mask decides even for an integer cell. Without one an integer cell has no decimals, and a
// negative setting counts as 0.
int cellDecimals(const Cell& c)
{
    if (!c.number.mask.isEmpty())
        return numbertext::maskDecimals(c.number.mask);
    return c.type == TypeInteger ? 0 : std::max(0, c.number.decimals);
}

QColor qcolor(int32_t color) { return vbcolor::toQColor(color); }

} // namespace spread::detail

// ---------------------------------------------------------------------------------------
// Model

int SpreadModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : g_->rows_; }

int SpreadModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : g_->cols_; }

QVariant SpreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell& c = g_->at(index.column() + 1, index.row() + 1);
    switch (role) {
    case Qt::DisplayRole:
        // These two are drawn by SpreadDelegate::paint, and a text from here would only get in
        // their way.
        if (c.type == TypeCheckBox || c.type == TypeButton)
            return {};
        return g_->displayText(c);
    case Qt::ToolTipRole:
        // A text longer than its column stays readable.
        if (c.type == TypeCheckBox || c.type == TypeButton || isNumberType(c.type))
            return {};
        // An invalid QVariant means no tip at all.
        return c.value.isEmpty() ? QVariant() : QVariant(c.value);
    case Qt::EditRole:
        return g_->editText(c);
    case Qt::TextAlignmentRole: {
        int h = c.hAlign;
        // A negative hAlign means that none was set: numbers then go to the right and other cells
        // to the left.
        if (h < 0)
            h = isNumberType(c.type) ? HAlignRight : HAlignLeft;
        Qt::Alignment a = h == HAlignRight ? Qt::AlignRight : h == HAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        a |= c.vAlign == VAlignTop ? Qt::AlignTop : c.vAlign == VAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter;
        return QVariant::fromValue(a);
    }
    case Qt::BackgroundRole:
        // The cell's own colour comes first, then the grid's colour for locked cells if it has
        // one; an empty answer leaves the view's own background.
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

// Nothing is stored here. False also comes back when the text equals the old value, so it is no
// sign of a refusal; that is told by refusedInput_.
bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return g_->userInput(index.column() + 1, index.row() + 1, value.toString());
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Cell& c = g_->at(index.column() + 1, index.row() + 1);
    // A check box takes input but must not open an editor; a click or Space toggles it instead.
    if (g_->acceptsInput(c) && c.type != TypeCheckBox)
        f |= Qt::ItemIsEditable;
    return f;
}

// A column answers with the label of its lowest header row; the rows above it are drawn in
// SpreadHeaderView::paintEvent. Only the text role is answered, and the size cache of the header
// relies on that: a font or icon given here would have to become part of its Look.
QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return g_->rowHeaderLabel(section + 1);
    return g_->colHeaderLabel(section + 1, g_->headerRows_);
}

// Rows and columns count from 0 here, unlike in the grid. An empty grid has no valid index to
// report.
void SpreadModel::cellsChanged(int row1, int col1, int row2, int col2)
{
    if (g_->rows_ == 0 || g_->cols_ == 0)
        return;
    emit dataChanged(index(row1, col1), index(row2, col2));
}

// The range counts from 0 and includes both ends. The grid's row count must change between this
// call and endRows, which needs the same insert flag, or the views lose track of the rows.
void SpreadModel::beginRows(int first, int last, bool insert)
{
    insert ? beginInsertRows({}, first, last) : beginRemoveRows({}, first, last);
}

void SpreadModel::endRows(bool insert) { insert ? endInsertRows() : endRemoveRows(); }

// The same bracket as beginRows, for the column count.
void SpreadModel::beginCols(int first, int last, bool insert)
{
    insert ? beginInsertColumns({}, first, last) : beginRemoveColumns({}, first, last);
}

void SpreadModel::endCols(bool insert) { insert ? endInsertColumns() : endRemoveColumns(); }

void SpreadModel::headersChanged() { emit headerDataChanged(Qt::Vertical, 0, std::max(0, g_->rows_ - 1)); }

// ---------------------------------------------------------------------------------------
// Delegate

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The view asks for an editor just where flags() says editable, so check boxes, buttons,
    // static texts and locked cells do not get here.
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
            // As in a number box: a decimal too many or a second point is refused as it is
            // typed; letters and a sign the cell does not take go in, are marked, and the cell
            // refuses the text when the editing ends, naming itself (SpreadGrid::userInput).
            auto* keys = new numbertext::TypedNumberValidator(cellDecimals(c), c.number.minValue < 0, le);
            // Acceptable lets the line editor commit such a text; otherwise it would be held back
            // before userInput could name the cell.
            keys->setRefusedTextState(QValidator::Acceptable); // handed on, to be refused
            le->setValidator(keys);
            le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // With decimals and a negative minimum the text reads "数値（半角の数字と小数点、負の符号）を入力して下さい。";
            // the parts that do not apply are left out.
            const QString reason = QStringLiteral("数値（半角の数字") + (cellDecimals(c) > 0 ? QStringLiteral("と小数点") : QString())
                                   + (c.number.minValue < 0 ? QStringLiteral("、負の符号") : QString())
                                   + QStringLiteral("）を入力して下さい。");
            const auto mark = [le, reason] {
                QApplication::beep();
                le->setToolTip(reason);
                if (le->isVisible())
                    QToolTip::showText(le->mapToGlobal(le->rect().bottomLeft()), reason, le);
            };
            QObject::connect(le, &QLineEdit::inputRejected, le, mark);
            // The text the cell would take as it is typed, to mark the rest.
            const auto* strict = new numbertext::NumberValidator(cellDecimals(c), c.number.minValue < 0, le);
            // textEdited comes from the user's typing and not from setText, so filling the editor
            // marks nothing. The palette is captured now, while still unmarked, to be put back
            // later.
            QObject::connect(le, &QLineEdit::textEdited, le, [le, mark, strict, plain = le->palette()](const QString& typed) {
                QString t = typed;
                int pos = 0;
                // Just Invalid counts as refused; a number merely begun is not marked.
                const bool refused = strict->validate(t, pos) == QValidator::Invalid;
                // Acts only when the state turns, so further typing in an already marked text does
                // not beep again.
                if (refused == le->property(kEditorRefusedText).toBool())
                    return;
                le->setProperty(kEditorRefusedText, refused);
                if (refused) {
                    vbcolor::setBackColor(le, QColor(255, 200, 200));
                    mark();
                } else {
                    le->setPalette(plain);
                    le->setToolTip(QString());
                }
            });
        } else if (c.maxEditLen > 0) {
            // userInput cuts to the same length, for texts that arrive without an editor.
            le->setMaxLength(c.maxEditLen);
        }
        w = le;
    }
    w->setFont(g_->font());
    // eventFilter and the queued Enter compare against this pointer to know the editor in use. The
    // index is persistent, so it follows its cell when rows or columns are inserted or removed.
    editor_ = w;
    editorIndex_ = index;
    return w;
}

void SpreadDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // An older editor may be destroyed after a new one has opened; the new one's record must then
    // stay.
    if (editor == editor_) {
        editor_ = nullptr;
        editorIndex_ = QModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString t = index.data(Qt::EditRole).toString();
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        // A value missing from the list gives -1, which shows no item as chosen.
        cb->setCurrentIndex(cb->findText(t));
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        // Typing on a cell starts a fresh text; F2 and double clicks edit the old one.
        le->setText(g_->freshEdit_ ? QString() : t);
        // The grid's flag falls as soon as SpreadGrid::edit returns, so the editor carries its own
        // copy for setModelData to read at the end.
        le->setProperty(kFreshEdit, g_->freshEdit_);
    }
}

// The answer of setData is not used: a refusal has already been reported by userInput, and
// commitAndMoveOn learns of it from the grid's flag.
void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* cb = qobject_cast<QComboBox*>(editor))
        model->setData(index, cb->currentText(), Qt::EditRole);
    else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        // A fresh text on a number cell that holds no character the cell took (a letter that
        // was refused, or typing erased again) leaves the old value: only Delete or an erased
        // old text (F2) empties a cell.
        const Cell& c = g_->at(index.column() + 1, index.row() + 1);
        if (isNumberType(c.type) && le->property(kFreshEdit).toBool() && le->text().trimmed().isEmpty())
            return;
        model->setData(index, le->text(), Qt::EditRole);
    }
}

void SpreadDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Cell& c = g_->at(index.column() + 1, index.row() + 1);
    if (c.type != TypeCheckBox && c.type != TypeButton) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // With the text cleared, the style draws the background and the selection, and the box or
    // button goes on top.
    o.text.clear();
    QStyle* style = g_->style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, g_);
    if (c.type == TypeCheckBox) {
        QStyleOptionButton cb;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g_);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, g_);
        // Centred in the cell: at left 0 and width 41 the centre is 20, so an indicator 13 wide
        // starts at 20 - 6 = 14 and ends at 26.
        cb.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
        cb.state = QStyle::State_Enabled;
        double v = 0;
        // An empty or unreadable value is drawn as off.
        cb.state |= (numbertext::parse(c.value, &v) && v != 0) ? QStyle::State_On : QStyle::State_Off;
        if (c.locked)
            cb.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &cb, p, g_);
    } else {
        QStyleOptionButton b;
        // One pixel less on each side leaves the cell's background visible round the button.
        b.rect = option.rect.adjusted(1, 1, -1, -1);
        b.text = c.buttonText;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        b.palette = option.palette;
        style->drawControl(QStyle::CE_PushButton, &b, p, g_);
    }
}

bool SpreadDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && object == editor_) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = vbkeys::keyCode(ke->key());
        // While an editor is open the keys go to it first, so keyDown is raised here as it is in
        // SpreadGrid::keyPressEvent.
        emit g_->keyDown(code, vbkeys::shiftState(ke->modifiers()));
        if (code == vbkeys::vbKeyDelete && g_->deleteKeyClears_) {
            auto* le = qobject_cast<QLineEdit*>(editor_);
            // With text selected, Delete belongs to the line editor and removes the selection.
            // Without one, or in a combo box, it goes to the grid's deleteKey and the editor does
            // not see it.
            if (!le || !le->hasSelectedText()) {
                g_->deleteKey(code);
                return true;
            }
        }
        if (g_->isEnterKey(ke)) {
            auto* le = qobject_cast<QLineEdit*>(editor_);
            if (le && !le->hasAcceptableInput())
                return QStyledItemDelegate::eventFilter(object, event); // a number only begun stays
            // The text goes to the cell once the key has been handled (a message of the cell or
            // of its window never opens inside the key), then the active cell moves on.
            QPointer<QWidget> editor(editor_);
            const bool back = ke->modifiers() & Qt::ShiftModifier;
            // By the time this runs the editor may be gone or replaced: QPointer turns null in the
            // first case, and the comparison with editor_ catches the second. The grid as context
            // drops the call if the grid itself is destroyed.
            QMetaObject::invokeMethod(
                g_, [this, editor, back] {
                    if (editor && editor == editor_)
                        g_->commitAndMoveOn(editor, back);
                },
                Qt::QueuedConnection);
            // Taking the key keeps the base class from committing and closing on its own, which
            // would store the text a first time before the queued call.
            return true;
        }
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            // The base class commits, closes and asks the view for the next cell within this call,
            // so currentChanged sees the flag, as it does for Tab outside an editor.
            g_->tabbing_ = true;
            const bool handled = QStyledItemDelegate::eventFilter(object, event);
            g_->tabbing_ = false;
            return handled;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------------------------------
// Headers

SpreadHeaderView::SpreadHeaderView(Qt::Orientation orientation, SpreadGrid* grid)
    : QHeaderView(orientation, grid), g_(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize SpreadHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    // The model gives a section its text only (no font, icon or alignment of its own), so the
    // measure depends on the text, the header's font, orientation, alignment, sort mark and
    // direction, and the style.
    const Look look{font(), int(orientation()), int(defaultAlignment()), int(layoutDirection()),
                    isSortIndicatorShown(), style()};
    // Comparing the look with the last one spares building the key for each section; the key is
    // needed just at the first measure and after a change of look.
    if (!measured_ || !(look == measuredLook_)) {
        // A std::map keeps its values in place when others are added. The headers hold pointers to
        // them in measured_, which a QHash of tables could leave dangling as it grows.
        static std::map<QString, QHash<QString, QSize>> byLook; // the windows' thread only
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(look.font.key())
                                .arg(look.orientation)
                                .arg(look.alignment)
                                .arg(look.direction)
                                .arg(int(look.sortMark))
                                .arg(reinterpret_cast<quintptr>(look.style), 0, 16);
        measured_ = &byLook[key];
        measuredLook_ = look;
    }
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    // Sections with the same text share one entry, so row 12 of one grid serves row 12 of another
    // that looks the same.
    if (const auto it = measured_->constFind(text); it != measured_->constEnd())
        return it.value();
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (measured_->size() > 20000) // never the case on the program's screens; bounded all the same
        measured_->clear();
    // Emptying the table above leaves it at the same address, so the pointers held by other
    // headers stay valid and this insert just starts it anew.
    measured_->insert(text, size);
    return size;
}

QSize SpreadHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The base class measures a single row of labels, so the height of all the column-header rows
    // comes from the grid.
    if (orientation() == Qt::Horizontal)
        s.setHeight(g_->headerPixels());
    return s;
}

void SpreadHeaderView::paintEvent(QPaintEvent* e)
{
    // The base class goes through the visible rows and calls paintSection for each. The column
    // header is drawn here as a whole, since a joined cell can cross sections.
    if (orientation() == Qt::Vertical) {
        QHeaderView::paintEvent(e);
        return;
    }
    QPainter p(viewport());
    p.fillRect(e->rect(), qcolor(g_->headerBack_));
    const int n = g_->headerRows_;
    // Top edges of the header rows, with the bottom of the last as an extra entry: heights of 20
    // and 18 give 0, 20, 38, and row hr lies between ys[hr - 1] and ys[hr].
    std::vector<int> ys(static_cast<size_t>(n) + 1, 0);
    for (int hr = 1; hr <= n; ++hr)
        ys[static_cast<size_t>(hr)] = ys[static_cast<size_t>(hr - 1)] + g_->headerRowPixels(hr);
    for (int hr = 1; hr <= n; ++hr) {
        for (int c = 1; c <= g_->cols_; ++c) {
            // A covered place belongs to a joined cell that begins elsewhere and is drawn from
            // there.
            if (g_->headerCovered(c, hr))
                continue;
            const auto [cs, rs] = g_->headerSpan(c, hr);
            int x0 = std::numeric_limits<int>::max();
            int x1 = std::numeric_limits<int>::min();
            // The joined cell spans its visible columns: with columns 2 to 4 joined, 3 hidden, 2
            // at 100 and 50 wide and 4 at 150 and 40 wide, it runs from 100 to 190. A span
            // reaching past the last column is cut there.
            for (int k = c; k < c + cs && k <= g_->cols_; ++k) {
                if (isSectionHidden(k - 1))
                    continue;
                const int x = sectionViewportPosition(k - 1);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + sectionSize(k - 1));
            }
            // With every column of the span hidden, x0 and x1 keep their starting extremes, and
            // there is nothing to draw.
            if (x1 <= x0)
                continue;
            // A span reaching below the last header row ends with it; without the limit the index
            // into ys would run past its end.
            const int last = std::min(n, hr + rs - 1);
            const QRect r(x0, ys[static_cast<size_t>(hr - 1)], x1 - x0,
                          ys[static_cast<size_t>(last)] - ys[static_cast<size_t>(hr - 1)]);
            if (r.intersects(e->rect()))
                paintCell(&p, r, g_->colHeaderLabel(c, hr));
        }
    }
}

// Reached through the base class for the row header; sections count from 0 and the grid's rows
// from 1.
void SpreadHeaderView::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const
{
    paintCell(p, rect, g_->rowHeaderLabel(logicalIndex + 1));
}

void SpreadHeaderView::paintCell(QPainter* p, const QRect& r, const QString& text) const
{
    p->save();
    p->fillRect(r, qcolor(g_->headerBack_));
    p->setPen(qcolor(g_->headerShadow_));
    // Just the right and bottom edges are drawn, so neighbouring cells share one line instead of
    // doubling it.
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->setPen(qcolor(g_->headerFore_));
    p->setFont(g_->font());
    // The inset keeps the text off the lines, and long labels wrap between words. Text that needs
    // more height than the cell has does not enlarge it.
    p->drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, text);
    p->restore();
}
