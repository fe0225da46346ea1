#include "autodesign/laterwindows.h"

#include "platform/messages.h"

namespace autodesign {

QString NotReadyMessage() { return QStringLiteral("この機能は現在準備中です。"); }

void ShowNotReady() { msg::MsgBox(NotReadyMessage(), msg::vbOKOnly + msg::vbInformation); }

} // namespace autodesign
