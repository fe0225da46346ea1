#include "platform/widgets/numberbox.h"

#include "platform/vbnum.h"
#include "platform/widgets/numbertext.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent),
      min_(std::numeric_limits<double>::lowest()),
      max_(std::numeric_limits<double>::max()),
      validator_(new numbertext::NumberValidator(0, true, this))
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
    return value_ ? vb::Format(*value_, mask_) : QString();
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
    return value_ ? vb::Format(*value_, numbertext::editMask(numbertext::maskDecimals(mask_))) : QString();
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
    if (t.trimmed().isEmpty())
        store(std::nullopt);
    else if (numbertext::parse(t, &v) && inRange(v))
        store(v);
    if (!editing_)
        showValue();
}

void NumberBox::focusInEvent(QFocusEvent* e)
{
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
    showValue();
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
    QLineEdit::keyPressEvent(e);
}
