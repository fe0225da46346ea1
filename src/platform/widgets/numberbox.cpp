#include "platform/widgets/numberbox.h"

#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/boxcaption.h"
#include "platform/widgets/numbertext.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolTip>

#include <limits>

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent),
      min_(std::numeric_limits<double>::lowest()),
      max_(std::numeric_limits<double>::max()),
      validator_(new numbertext::TypedNumberValidator(0, true, this))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit::setValidator(validator_);
    connect(this, &QLineEdit::textChanged, this, &NumberBox::onTextChanged);
}

void NumberBox::setValue(double v)
{
    store(v);
    showValue();
}

void NumberBox::clear()
{
    store(std::nullopt);
    showValue();
}

QString NumberBox::text() const
{
    return value_ ? numbertext::formatted(*value_, mask_) : QString();
}

void NumberBox::setText(const QString& text)
{
    if (text.isEmpty()) {
        clear();
        return;
    }
    double v = 0;
    if (numbertext::parse(text, &v))
        setValue(v);
}

void NumberBox::setDisplayFormat(const QString& mask)
{
    mask_ = mask;
    updateValidator();
    showValue();
}

void NumberBox::setMinValue(double v)
{
    min_ = v;
    updateValidator();
}

void NumberBox::setMaxValue(double v) { max_ = v; }

void NumberBox::setRange(double minValue, double maxValue)
{
    max_ = maxValue;
    setMinValue(minValue);
}

void NumberBox::setForeColor(int32_t color)
{
    foreColor_ = color;
    vbcolor::setForeColor(this, vbcolor::toQColor(color));
}

void NumberBox::setBackColor(int32_t color)
{
    backColor_ = color;
    vbcolor::setBackColor(this, vbcolor::toQColor(color));
}

void NumberBox::updateValidator()
{
    validator_->setDecimals(numbertext::maskDecimals(mask_));
    validator_->setAllowNegative(min_ < 0);
}

QString NumberBox::editText() const
{
    return value_ ? numbertext::formatted(*value_, numbertext::editMask(numbertext::maskDecimals(mask_),
                                                                        numbertext::optionalDecimals(mask_)))
                  : QString();
}

void NumberBox::showValue()
{
    const QString t = editing_ ? editText() : text();
    if (QLineEdit::text() == t)
        return;
    updating_ = true;
    QLineEdit::setText(t);
    updating_ = false;
}

void NumberBox::store(std::optional<double> v)
{
    if (v == value_)
        return;
    value_ = v;
    emit changed();
}

// Text that did not come from the box itself: typing, or a caller that set the line edit's
// text directly. It is read as input and checked against the range.
void NumberBox::onTextChanged(const QString& t)
{
    if (updating_)
        return;
    double v = 0;
    unfinished_ = false;
    if (t.trimmed().isEmpty()) {
        setRefusal({});
        store(std::nullopt);
    } else if (numbertext::parse(t, &v) && inRange(v)) {
        setRefusal({});
        store(v);
    } else {
        // Out of range, or no number: the value of the start of the editing stays. A number
        // only begun ("-", ".") is not marked while it is typed, only told if the editing
        // ends there.
        QString typed = t;
        int pos = 0;
        const bool begun = numbertext::NumberValidator(numbertext::maskDecimals(mask_), min_ < 0).validate(typed, pos)
                           == QValidator::Intermediate;
        setRefusal(editing_ && !begun ? rangeText() : QString());
        unfinished_ = editing_ && begun;
        store(editing_ ? editStart_ : value_);
    }
    if (!editing_)
        showValue();
}

QString NumberBox::rangeText() const
{
    if (min_ <= std::numeric_limits<double>::lowest() && max_ >= std::numeric_limits<double>::max())
        return QStringLiteral("数値を入力して下さい。");
    return numbertext::rangeText(min_, max_, numbertext::maskDecimals(mask_), numbertext::optionalDecimals(mask_));
}

namespace {

// A caption as a name: without the "＝", the colon and the blanks that end it
// ("周面摩擦抵抗  τ ＝" → "周面摩擦抵抗  τ").
QString captionAsName(QString t)
{
    t.remove(QLatin1Char('&'));
    while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar(0xFF1D) || t.back() == QLatin1Char('=')
                            || t.back() == QLatin1Char(':') || t.back() == QChar(0xFF1A)))
        t.chop(1);
    return t.trimmed();
}

// The layout, `layout` or one nested in it, that holds `w` itself.
QLayout* layoutHolding(QLayout* layout, QWidget* w)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

} // namespace

namespace boxcaption {

QString captionOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return {};
}

const QWidget* widgetBefore(const QWidget* w)
{
    QWidget* widget = const_cast<QWidget*>(w);
    const QWidget* parent = w ? w->parentWidget() : nullptr;
    QLayout* layout = parent ? layoutHolding(parent->layout(), widget) : nullptr;
    if (!layout)
        return nullptr;
    const int index = layout->indexOf(widget);
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        return form->labelForField(widget);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(index, &row, &col, &rows, &cols);
        for (int c = col - 1; c >= 0; --c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (item && item->widget())
                return item->widget();
        }
        return nullptr;
    }
    for (int i = index - 1; i >= 0; --i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item && item->widget())
            return item->widget();
    }
    return nullptr;
}

const QWidget* captionWidget(const NumberBox& box)
{
    const QWidget* before = widgetBefore(&box);
    return before && !captionOf(before).isEmpty() ? before : nullptr;
}

} // namespace boxcaption

QString NumberBox::boxName() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    const QWidget* caption = boxcaption::captionWidget(*this);
    return caption ? captionAsName(boxcaption::captionOf(caption)) : QString();
}

// The text that was refused is told once, now that the editing has ended: the box shows the
// value it kept and holds no refusal any more. The message waits until the focus has settled
// (a message box opened inside a focus change would pull the focus back and forth) and is
// dropped with the box.
void NumberBox::endRefusal()
{
    const QString reason = unfinished_ ? rangeText() : refusal_;
    unfinished_ = false;
    setRefusal({});
    showValue();
    if (reason.isEmpty())
        return;
    const QString name = boxName();
    const QString text = name.isEmpty() ? reason : name + QStringLiteral("は") + reason;
    QTimer::singleShot(0, this, [text] { tablekit::showInputError(text); });
}

// Marks the box as refusing its text (a non-empty reason) or clears the mark.
void NumberBox::setRefusal(const QString& reason)
{
    if (reason == refusal_)
        return;
    refusal_ = reason;
    setToolTip(reason);
    if (reason.isEmpty()) {
        vbcolor::setBackColor(this, vbcolor::toQColor(backColor_));
        QToolTip::hideText();
        return;
    }
    vbcolor::setBackColor(this, QColor(255, 200, 200));
    QApplication::beep();
    if (isVisible())
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), reason, this);
    emit refused(reason);
}

// Why a typed character that the box left out was refused.
QString NumberBox::keyRefusal(const QString& typed) const
{
    const int decimals = numbertext::maskDecimals(mask_);
    const QChar c = typed.at(0);
    if (c == QLatin1Char('-') && !(min_ < 0))
        return QStringLiteral("負の値は入力できません。");
    if (c == QLatin1Char('.') && decimals == 0)
        return QStringLiteral("整数で入力して下さい。");
    if (c.isDigit() && QLineEdit::text().contains(QLatin1Char('.')))
        return QStringLiteral("小数点以下は") + QString::number(decimals) + QStringLiteral("桁まで入力できます。");
    return QStringLiteral("数値を入力して下さい。");
}

void NumberBox::focusInEvent(QFocusEvent* e)
{
    if (!editing_)
        editStart_ = value_;
    editing_ = true;
    showValue();
    QLineEdit::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        selectAll();
}

void NumberBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup (the context menu) takes the focus only for a moment.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    editing_ = false;
    endRefusal();
    emit leave();
}

void NumberBox::keyPressEvent(QKeyEvent* e)
{
    const int code = vbkeys::keyCode(e->key());
    const int shift = vbkeys::shiftState(e->modifiers());
    if (code == vbkeys::vbKeyDelete && deleteClears_) {
        clear();
        emit keyDown(code, shift);
        e->accept();
        return;
    }
    emit keyDown(code, shift);
    if (code == vbkeys::vbKeyReturn) {
        // Enter ends the typing and stays in the box: it never presses a button of the window
        // (no run starts and no other window opens from a box). A refused text is told and the
        // kept value shown, ready to be typed over.
        QLineEdit::keyPressEvent(e);
        if (!refusal_.isEmpty() || unfinished_) {
            endRefusal();
            selectAll();
        }
        e->accept();
        return;
    }
    const QString before = QLineEdit::text();
    const int cursor = cursorPosition();
    const QString typed = e->text();
    QLineEdit::keyPressEvent(e);
    // A printable character that left the text as it was (and replaced no selection) was refused.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier) &&
        QLineEdit::text() == before && cursorPosition() == cursor) {
        const QString reason = keyRefusal(typed);
        QApplication::beep();
        setToolTip(reason);
        if (isVisible())
            QToolTip::showText(mapToGlobal(rect().bottomLeft()), reason, this);
        emit refused(reason);
    }
}
