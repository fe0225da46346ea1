#pragma once
// Keys as the keyboard gives them: each one to the widget that has the focus at that moment
// (whatever opened, closed or moved since the key before), press and release, and the
// application's pending work done between two keys, as between the keys of an engineer who
// types. "\t" is Tab, "\n" Enter (Return); any other character is its key with its text.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace keyboard {

inline int keyOf(QChar ch)
{
    const char16_t u = ch.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return u;
    switch (u) {
    case '\t': return Qt::Key_Tab;
    case '\n': return Qt::Key_Return;
    case '.': return Qt::Key_Period;
    case '-': return Qt::Key_Minus;
    case ',': return Qt::Key_Comma;
    case ' ': return Qt::Key_Space;
    default: return Qt::Key_unknown;
    }
}

// One key to the focused widget; false when no widget has the focus.
inline bool press(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return false;
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(now, &up);
    }
    QApplication::processEvents();
    return true;
}

// Types `keys` ("12.5\t3\n"); false when a key found no focused widget.
inline bool type(const QString& keys)
{
    for (const QChar ch : keys) {
        const QString text = ch == QLatin1Char('\n') ? QStringLiteral("\r") : QString(ch);
        if (!press(keyOf(ch), text))
            return false;
    }
    return true;
}

} // namespace keyboard
