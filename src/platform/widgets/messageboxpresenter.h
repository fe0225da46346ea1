#pragma once
// Shows the program's messages (msg::MsgBox) in real message boxes: the text, the title, the
// icon, the buttons in the order and with the Japanese captions of the system's message
// boxes, and the default button; the answer is the code of the button pressed (msg::vbYes …).
//
// Escape and the close box: a box with a Cancel button answers Cancel, an OK-only box OK, a
// Yes/No box No and an Abort/Retry/Ignore box Abort.
#include "platform/messages.h"
#include "platform/outputs.h"

#include <QList>
#include <QMessageBox>

#include <map>

class QFontMetrics;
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

// Breaks every line of a message that is wider than `maxWidth` pixels where Japanese text may
// break: after a blank or between two characters, but never inside a word of katakana, Latin
// letters or digits (a number stays with its unit, "800kN", "(m)"), never before closing
// punctuation (、。）」 …) or the long vowel mark and never after an opening bracket. A line
// that holds no such place is left whole.
QString breakLines(const QString& text, const QFontMetrics& metrics, int maxWidth);

// Fills a box for the request: title, text (with its line breaks and broken as breakLines
// does, wide enough that the box itself never breaks a line), icon and buttons. A text higher
// than the smallest screen holds (1366 × 768) scrolls inside the box, its buttons in sight. `kinds`
// receives the standard button behind each button added.
void prepare(QMessageBox& box, const msg::Request& request,
             std::map<QAbstractButton*, QMessageBox::StandardButton>* kinds = nullptr);

// Shows the box modally over the active window and returns the answer.
int present(const msg::Request& request, QWidget* parent = nullptr);

// Makes every msg::MsgBox show a real box; returns the presenter that was installed before.
msg::Presenter install();

// Makes the written files of the outputs open in the desktop's application for their kind
// (outputs::openFile); returns the opener that was installed before.
outputs::Opener installDesktopOpener();

} // namespace msgui
