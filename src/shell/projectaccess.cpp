#include "shell/projectaccess.h"

#include "platform/messages.h"

namespace shell {

namespace {

void notWired()
{
    msg::MsgBox(QStringLiteral("プロジェクトファイルの読み書きは、このプログラムにまだ組み込まれていません。"),
                msg::vbOKOnly + msg::vbExclamation);
}

} // namespace

uint8_t UnwiredProjectFiles::SaveDesign(Design&, const QString&)
{
    notWired();
    return 1;
}

int16_t UnwiredProjectFiles::LoadDesign(Design&, const QString&, int16_t&)
{
    notWired();
    return 0;
}

} // namespace shell
