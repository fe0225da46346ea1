#pragma once
// The text input box of every window. Its maximum length counts the bytes that the text
// takes in the files (CP932: a double-byte character counts 2). Typing or pasting that would
// go beyond it is refused as a whole; a longer text set by the program is cut at the last
// whole character that fits.
//
// Notifications: changed() on every change of the text, leave() when the focus leaves,
// keyDown(keyCode, shift) for every key, with the key codes of vbkeys.h. Enter (either key)
// stays in the box: it never reaches a button of the window, default or not.
#include <QLineEdit>

#include <cstdint>

class QValidator;

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Maximum length in CP932 bytes; 0 for no limit.
    void setMaxLength(int bytes);
    int maxLength() const { return maxBytes_; }

    void setText(const QString& text);

    void setForeColor(int32_t color);
    void setBackColor(int32_t color);

    // The longest start of the text that fits into the given number of CP932 bytes.
    static QString fitBytes(const QString& text, int bytes);

signals:
    void changed();
    void leave();
    void keyDown(int keyCode, int shift);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int maxBytes_ = 0;
    QValidator* validator_;
};
