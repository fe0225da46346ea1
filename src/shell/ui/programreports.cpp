#include "shell/ui/programreports.h"

#include "session/session.h"

namespace shellui {

void InstallReports(Design&, session::Session& session)
{
    // The reports of the program's own forms read the requests the session gathers; the engines'
    // own reports reach the windows through the session.
    session.InstallReports();
}

} // namespace shellui
