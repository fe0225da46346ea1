#pragma once
// The program's session for tests of its reports without the program's windows: the stand-in
// windows (a posted task runs at once), with the engines' reports put out through a function of
// the test.
#include "session/session.h"
#include "standinwindows.h"

#include <functional>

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

} // namespace testsupport
