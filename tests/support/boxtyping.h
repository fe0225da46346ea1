#pragma once
// A number box edited as the engineer edits it: focused, given a text as typed or pasted, and
// left (the box tells a text it refuses as it is left).
#include "platform/widgets/numberbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QString>

namespace boxtyping {

// Focuses `box` and puts `text` into it as typed.
inline void TypeInto(NumberBox* box, const QString& text)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    box->QLineEdit::setText(text);
}

// Leaves `box` and lets the message of a refusal come.
inline void Leave(NumberBox* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    QApplication::processEvents();
}

// Focuses `box`, types `text` and leaves it.
inline void TypeAndLeave(NumberBox* box, const QString& text)
{
    TypeInto(box, text);
    Leave(box);
}

} // namespace boxtyping
