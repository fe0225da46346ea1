#pragma once
// Small tools for widget tests on the offscreen platform: key events as the keyboard sends
// them, focus as a click of the user gives it, and a counter of signals.
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <ostream>

#include <functional>
#include <utility>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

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
