#pragma once
// The program's windows in the session tests: every operation of session::Windows written out,
// each noting its name in `asked` and answering as a window closed at once would (no path, the
// soil classes cancelled, a posted task run at once). A test derives from it and writes out the
// operations it watches more closely.
#include "session/windows.h"

#include <string>
#include <vector>

namespace testsupport {

class StandInWindows : public session::Windows {
public:
    std::vector<std::string> asked;

    void CloseResultList() override { asked.push_back("CloseResultList"); }
    void UnloadSectionScreen() override { asked.push_back("UnloadSectionScreen"); }
    void OpenFromMainWindow(session::NextWindow) override { asked.push_back("OpenFromMainWindow"); }
    void Post(std::function<void()> task) override
    {
        asked.push_back("Post");
        task();
    }
    void ShowResultList(bool, const std::function<void(results::KekkaForm&)>&) override
    {
        asked.push_back("ShowResultList");
    }
    void ShowStatusExplanation() override { asked.push_back("ShowStatusExplanation"); }
    void OpenCadExport() override { asked.push_back("OpenCadExport"); }
    void SetSectionBusy(bool busy) override { asked.push_back(busy ? "SetSectionBusy on" : "SetSectionBusy off"); }
    void SetHourglass(bool on) override { asked.push_back(on ? "SetHourglass on" : "SetHourglass off"); }
    commands::SoilDialogAnswer SoilDialog(int16_t&) override
    {
        asked.push_back("SoilDialog");
        return commands::SoilDialogAnswer::Cancelled;
    }
    void ShowHanRept(int16_t, hanrept::DetailSource&) override { asked.push_back("ShowHanRept"); }
    void ShowComparison(results::KekkaForm&) override { asked.push_back("ShowComparison"); }
    void ShowPreview(commands::PageOrientation, const reports::ReportRequest&) override
    {
        asked.push_back("ShowPreview");
    }
    void PrintNow(const reports::ReportRequest&) override { asked.push_back("PrintNow"); }
    void EnableWindow(bool on) override { asked.push_back(on ? "EnableWindow on" : "EnableWindow off"); }
    void ShowWait(outputs::Feedback&) override { asked.push_back("ShowWait"); }
    void CloseWait() override { asked.push_back("CloseWait"); }
    void ForceForegroundWindow() override { asked.push_back("ForceForegroundWindow"); }
    void SetWaitMessage(const QString&) override { asked.push_back("SetWaitMessage"); }
    void SetWaitProgress(int, int) override { asked.push_back("SetWaitProgress"); }
    void DoEvents() override {}
    QString AskSavePath(const QString&, const QString&, const QString&) override
    {
        asked.push_back("AskSavePath");
        return {};
    }
    void EngineReport(const reports::EngineSheet&, commands::EngineReportOutput) override
    {
        asked.push_back("EngineReport");
    }
};

} // namespace testsupport
