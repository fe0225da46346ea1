#pragma once
// The program's session for tests of its reports without the program's windows: windows that do
// nothing (a posted task runs at once) and write the section picture and put out the engines'
// reports through functions of the test.
#include "session/session.h"

#include <functional>

namespace testsupport {

class QuietWindows final : public session::Windows {
public:
    void closeResultList() override {}
    void unloadSectionScreen() override {}
    void openFromMainWindow(session::NextWindow) override {}
    void post(std::function<void()> task) override { task(); }
    bool saveSectionPicture(const QString& path, QString*) override { return savePicture && savePicture(path); }
    std::function<bool(const QString&)> savePicture;
    void engineReport(const reports::EngineSheet& sheet, int16_t output) override
    {
        if (engineReports)
            engineReports(sheet, output);
    }
    std::function<void(const reports::EngineSheet&, int16_t)> engineReports;
};

struct TestSession {
    explicit TestSession(Design& d) : session(d, windows) {}
    QuietWindows windows;
    session::Session session;
};

} // namespace testsupport
