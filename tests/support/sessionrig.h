#pragma once
// The program's session for tests of its reports without the program's windows: the stand-in
// windows (a posted task runs at once), with the engines' reports put out through a function of
// the test.
#include "screenstandins.h"
#include "session/session.h"
#include "standinwindows.h"

#include <functional>
#include <utility>

namespace testsupport {

class QuietWindows final : public StandInWindows {
public:
    void EngineReport(const reports::EngineSheet& sheet, commands::EngineReportOutput output) override
    {
        if (engineReports)
            engineReports(sheet, output);
    }
    std::function<void(const reports::EngineSheet&, commands::EngineReportOutput)> engineReports;
};

struct TestSession {
    explicit TestSession(Design& d) : session(d, windows) {}
    QuietWindows windows;
    session::Session session;
};

// The engines' stand-in screens installed for the scope with `session`'s outputs of the
// engines' reports, as the program installs its screens with them.
struct SessionEngineScreens : standins::AllInstalled {
    explicit SessionEngineScreens(session::Session& session)
    {
        session::EngineReportHandlers h = session.EngineReports();
        anchor.reports = std::move(h.anchor);
        cost.reports = std::move(h.cost);
        reaction.reports = std::move(h.reaction);
    }
};

} // namespace testsupport
