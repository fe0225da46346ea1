/*
 * Tells the user that a window has no callback set.
 */
#include "autodesign/laterwindows.h"

#include "platform/messages.h"

namespace autodesign {

QString WindowMissingMessage() { return QStringLiteral("この機能の画面が組み込まれていないため、実行できません。"); }

// With OK alone, the answer needs no check.
void ShowWindowMissing() { msg::MsgBox(WindowMissingMessage(), msg::vbOKOnly + msg::vbInformation); }

} // namespace autodesign
