/*
 * Holds a line edit to a byte limit along two paths: a validator turns away user input that goes
 * over it, and fitBytes shortens text set by the program before QLineEdit gets it. Both work from
 * maxBytes_, which setMaxLength changes. Focus and key events still reach QLineEdit and are also
 * reported as signals.
 */
#include "platform/widgets/textbox.h"

#include "platform/cp932.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {

class ByteLengthValidator : public QValidator {
public:
    ByteLengthValidator(const int* maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
    State validate(QString& input, int& /*pos*/) const override
    {
        if (*maxBytes_ > 0 && cp932::byteLength(input) > *maxBytes_)
            return Invalid;
        return Acceptable;
    }

private:
    const int* maxBytes_;
};

} // namespace

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent), validator_(new ByteLengthValidator(&maxBytes_, this))
{
    QLineEdit::setValidator(validator_);
    connect(this, &QLineEdit::textChanged, this, &TextBox::changed);
}

QString TextBox::fitBytes(const QString& text, int bytes)
{
    if (bytes <= 0 || cp932::byteLength(text) <= bytes)
        return text;
    QString out;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, so the cut cannot split it. With 4 bytes,
        // "aあい" gives "aあ": 1 + 2 = 3, and い would make 5.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, n);
        const qsizetype b = cp932::byteLength(ch);
        if (used + b > bytes)
            break;
        out += ch;
        used += b;
        i += n;
    }
    return out;
}

void TextBox::setMaxLength(int bytes)
{
    maxBytes_ = bytes < 0 ? 0 : bytes;
    const QString t = QLineEdit::text();
    const QString fitted = fitBytes(t, maxBytes_);
    // Only a cut text is set again, as QLineEdit::setText clears the undo history and moves the
    // cursor.
    if (fitted != t)
        QLineEdit::setText(fitted);
}

void TextBox::setText(const QString& text)
{
    QLineEdit::setText(fitBytes(text, maxBytes_));
}

void TextBox::setForeColor(int32_t color) { vbcolor::setForeColor(this, vbcolor::toQColor(color)); }
void TextBox::setBackColor(int32_t color) { vbcolor::setBackColor(this, vbcolor::toQColor(color)); }

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup, such as the context menu, only borrows the focus; that is not leaving.
    if (e->reason() != Qt::PopupFocusReason)
        emit leave();
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const int code = vbkeys::keyCode(e->key());
    // Sent before QLineEdit acts on the key, so a receiver still sees the old text.
    emit keyDown(code, vbkeys::shiftState(e->modifiers()));
    QLineEdit::keyPressEvent(e);
    // Enter stays in the box: it never presses a button of the window.
    if (code == vbkeys::vbKeyReturn)
        e->accept();
}
