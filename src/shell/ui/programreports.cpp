#include "shell/ui/programreports.h"

#include "reports/ui/enginereportsui.h"
#include "session/session.h"

namespace shellui {

void InstallReports(Design&, session::Session& session)
{
    // The reports of the program's own forms read the requests the session gathers; the engines'
    // own reports reach the windows through the session.
    session.InstallReports();
    // The engines' reports in Word go through the program's Word frame.
    reports::EngineReports().setWordOut(&session.WordOut());
}

} // namespace shellui
