#pragma once
// Small tools for widget tests on the offscreen platform: key events as the keyboard sends
// them, focus as a click of the user gives it, and a counter of signals.
#include "platform/widgets/spreadgrid.h"
#include "testsupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

inline int keyOfChar(QChar ch)
{
    const char16_t u = ch.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return u;
    switch (u) {
    case '.': return Qt::Key_Period;
    case '-': return Qt::Key_Minus;
    case ',': return Qt::Key_Comma;
    case ' ': return Qt::Key_Space;
    default: return Qt::Key_unknown;
    }
}

inline void keyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void keyClicks(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        keyClick(w, keyOfChar(ch), Qt::NoModifier, QString(ch));
}

inline bool waitUntil(const std::function<bool()>& done, int ms = 2000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline bool giveFocus(QWidget& w)
{
    QWidget* top = w.window();
    top->show();
    top->activateWindow();
    if (!waitUntil([top] { return top->isActiveWindow(); }))
        return false;
    w.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    return w.hasFocus();
}

// Types `text` into cell (col, row) of a grid as the keyboard does (its first key opens the
// editor), presses Enter and lets the grid take the text back and tell what it refused.
// False when the grid takes no focus or opens no editor.
inline bool typeIntoCell(SpreadGrid& g, int col, int row, const QString& text)
{
    if (text.isEmpty() || !giveFocus(g))
        return false;
    g.setActiveCell(col, row);
    keyClick(&g, keyOfChar(text[0]), Qt::NoModifier, text.left(1));
    QLineEdit* editor = g.viewport()->findChild<QLineEdit*>();
    if (!editor)
        return false;
    keyClicks(editor, text.mid(1));
    keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the cell takes its editor's text back
    QApplication::processEvents(); // and tells what it refused
    return true;
}

// Records every emission of a signal with its arguments.
template <typename... Args> class Recorder {
public:
    template <typename Obj, typename Sig> Recorder(Obj* sender, Sig signal)
    {
        QObject::connect(sender, signal, &context_, [this](Args... a) { calls.emplace_back(a...); });
    }
    int count() const { return static_cast<int>(calls.size()); }
    std::vector<std::tuple<Args...>> calls;

private:
    QObject context_;
};
