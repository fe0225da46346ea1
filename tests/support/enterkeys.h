#pragma once
// Enter in the input controls of a window, as the keyboard sends it: each enabled, visible
// control that takes the focus from the keyboard (number and text boxes, lists, check boxes,
// option buttons, spreadsheets …; push buttons excepted) gets the focus and then Return and
// Enter, delivered as the application delivers keys (a key the control leaves goes on to the
// window). The result names the push buttons that this pressed, with the control that pressed
// each; a modal window that a pressed button opened is closed again.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace enterkeys {

inline QString nameOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return b->text();
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// Return and Enter on one control.
inline void pressEnter(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(control, &release);
    }
}

// "button ← control" for every push button that Enter pressed.
inline QStringList buttonsPressedByEnter(QWidget* window)
{
    QStringList pressed;
    QWidget* current = nullptr;
    std::vector<QMetaObject::Connection> links;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        links.push_back(QObject::connect(b, &QPushButton::pressed, b, [&pressed, &current, b] {
            pressed << nameOf(b) + QStringLiteral(" ← ") + (current ? nameOf(current) : QString());
        }));
    // A window opened by a pressed button is closed again, so that the test goes on.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [window] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m != window)
            m->close();
    });
    closer.start();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(w) || w->isWindow() || !w->isVisible() || !w->isEnabled()
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!window->isVisible())
            break;
        current = w;
        pressEnter(w);
        QApplication::processEvents();
    }
    for (const auto& link : links)
        QObject::disconnect(link);
    return pressed;
}

} // namespace enterkeys
