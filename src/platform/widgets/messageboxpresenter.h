#pragma once
// Shows the program's messages (msg::MsgBox) in real message boxes: the text, the title, the
// icon, the buttons in the order and with the Japanese captions of the system's message
// boxes, and the default button; the answer is the code of the button pressed (msg::vbYes …).
//
// Escape and the close box: a box with a Cancel button answers Cancel, an OK-only box OK, a
// Yes/No box No and an Abort/Retry/Ignore box Abort.
#include "platform/messages.h"

#include <QList>
#include <QMessageBox>

class QWidget;

namespace msgui {

struct BoxSetup {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons; // in the order shown, left to right
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

// The box for a style (buttons + icon + default button).
BoxSetup setupFor(int style);
// The caption of a button: "OK", "キャンセル", "はい", "いいえ", "中止", "再試行", "無視".
QString buttonText(QMessageBox::StandardButton button);
// The answer code of a pressed button (msg::vbOK …); 0 for a button that has none.
int answerFor(QMessageBox::StandardButton button);

// Shows the box modally over the active window and returns the answer.
int present(const msg::Request& request, QWidget* parent = nullptr);

// Makes every msg::MsgBox show a real box; returns the presenter that was installed before.
msg::Presenter install();

} // namespace msgui
