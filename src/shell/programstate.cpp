#include "shell/programstate.h"

#include "platform/appfolder.h"

namespace shell {

const QString& GetAppFolder(ProgramState& s)
{
    if (s.AppFolder.isEmpty()) {
        s.AppFolder = appfolder::appPath();
        if (!s.AppFolder.endsWith(QLatin1Char('/')))
            s.AppFolder += QLatin1Char('/');
    }
    return s.AppFolder;
}

} // namespace shell
