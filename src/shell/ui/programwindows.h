#pragma once
// The windows of the program's start: the splash window, the main window (created on the
// first show), the project file of the command line read through the main window, and the
// recent-file menu, the CAD program's quantity data read into the design's quantity conditions.
// A start in CAD hand-over mode opens the quantity conditions window; a DDE start loads the
// hidden DDE window (frmDDEForm), which starts the service. It is the one implementation of
// the windows the session asks for, and it owns the program's session.
#include "session/session.h"
#include "session/windows.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace Hourglass2 {
class WaitWindow;
}
namespace reports {
class EngineReportOutput;
class frmPreview;
}
namespace results {
class KekkaHost;
}
namespace resultsui {
class frmKekka;
}

namespace shellui {

class frmSplash;
class frmDDEForm;
class SectionScreen;

// What the section screen's opening, the first preview and the first of the engines' screens of
// a process would otherwise load at their click, step `step` of them (from 0): the pictures of
// the section screen's buttons, the texts it shows (a line of them a step) and a coordinate sheet
// of it painted off the screen (sectionui::LoadScreenPictures, LoadScreenTexts, LoadScreenSheet),
// the printer support,
// and the font engines of the application's Japanese families, regular and bold. False, loading
// nothing, past the last step. The program runs the steps once, from its main window's first
// paint, one between events each, none while a window opens (platform/widgets/openinghold.h).
bool LoadFirstWindowResources(const QWidget& main, int step);

class ProgramWindows : public shell::StartupHost, public session::Windows {
public:
    ProgramWindows(Design& d, shell::ProgramState& s, shell::ProjectFileAccess& files, shell::InstalledWindows later = {});
    ~ProgramWindows() override;

    // The main window (null before it was shown).
    frmMainMenu* mainWindow() const { return main_.get(); }
    // The windows and routines as installed.
    const shell::InstalledWindows& laterWindows() const { return later_; }
    // What the result window hands its hand-over and output buttons to: the session's host.
    results::KekkaHost* kekkaHost();
    session::ResultListHost& programKekkaHost() { return session_->ResultHost(); }
    // The program's session.
    session::Session& programSession() { return *session_; }
    // The program's output of the engines' reports (print, preview, Word on the session's
    // frame), over the window on top.
    reports::EngineReportOutput& engineReportOutput() { return *engineReports_; }
    // The result list while it is open (its modal loop runs), else null.
    resultsui::frmKekka* openResultList() const;
    // The result list's ticked row kept between its openings.
    int16_t& keptCheckedRow() { return keptCheckedRow_; }

    // The window on top: the innermost modal window, else the active window of the program,
    // else the section screen when it is shown, else the main window. Every dialog and preview the program opens belongs to it.
    QWidget* topWindow() const;

    // ---- session::Windows ----
    void CloseResultList() override;
    void UnloadSectionScreen() override;
    void OpenFromMainWindow(session::NextWindow next) override;
    void Post(std::function<void()> task) override;
    void ShowResultList(bool afterSearch, const std::function<void(results::KekkaForm&)>& connect) override;
    void ShowStatusExplanation() override;
    void OpenCadExport() override;
    void SetSectionBusy(bool busy) override;
    void SetHourglass(bool hourglass) override;
    commands::SoilDialogAnswer SoilDialog(int16_t& rows) override;
    void ShowHanRept(int16_t pattern, hanrept::DetailSource& source) override;
    void ShowComparison(results::KekkaForm& form) override;
    void ShowPreview(commands::PageOrientation orientation, const reports::ReportRequest& request) override;
    void PrintNow(const reports::ReportRequest& request) override;
    void EnableWindow(bool enabled) override;
    void ShowWait(outputs::Feedback& feedback) override;
    void CloseWait() override;
    void ForceForegroundWindow() override;
    void SetWaitMessage(const QString& message) override;
    void SetWaitProgress(int done, int total) override;
    void DoEvents() override;
    QString AskSavePath(const QString& title, const QString& start, const QString& filter) override;
    void EngineReport(const reports::EngineSheet& sheet, commands::EngineReportOutput output) override;
    // How CloseResultList ends the open result list's loop (default: frmKekka.Unload of the
    // one openResultList names); tests record it here.
    std::function<void()> unloadResultsWindow;
    // Done to every print preview these windows open before it builds (the tests choose the
    // printer here).
    std::function<void(reports::frmPreview&)> preparePreview;

    QStringList printerFontNames() override;
    void showSplash() override;
    void closeSplash() override;
    void processEvents() override;
    void setBusyCursor(bool busy) override;
    // The program's outputs (InstallReports) and the three engines' screens, over the window on
    // top, each given the session's output of its engine's reports (Session::EngineReports).
    void installOutputs() override;
    void showMainWindow() override;
    void startDdeService() override;
    // The DDE window of a DDE start (null otherwise).
    frmDDEForm* ddeWindow() const { return dde_.get(); }
    int16_t loadProjectFile(const QString& path) override;
    void readCadQuantityData(const QString& path) override;
    void openQuantityWindow() override;
    void recentFileMenuChanged() override;

private:
    // Runs the steps of LoadFirstWindowResources from `step` on, one between events each.
    static void loadAheadFrom(QWidget* main, int step);
    // The program's own section screen (null when the caller gave a screen of its own).
    SectionScreen* sectionScreen() const;
    // The section screen's window when it is loaded, else null.
    QWidget* loadedSectionWindow() const;

    Design& d_;
    shell::ProgramState& s_;
    shell::ProjectFileAccess& files_;
    shell::InstalledWindows later_;
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<reports::EngineReportOutput> engineReports_;
    // The section screen, installed as the automatic-design screen unless the caller gave one.
    std::unique_ptr<SectionScreen> section_;
    // The explanation "必要抑止力について" and the program overview of the conditions' windows.
    std::unique_ptr<shell::RequiredForceNote> forceNote_;
    std::unique_ptr<shell::ProgramOverview> overview_;
    // The cost preparation of the approximate cost, installed unless the caller gave one.
    std::unique_ptr<shell::CostPreparation> gaisan_;
    // The soil-class dialog and the single anchor calculation, installed unless given.
    std::unique_ptr<shell::SoilClassDialog> soilClasses_;
    std::unique_ptr<shell::AnchorCalcWindow> anchorCalc_;
    // The quantity conditions window, installed unless given.
    std::unique_ptr<shell::QuantityConditionsWindow> quantity_;
    // The wait window of the output that runs, the window the hourglass is over and the window
    // disabled around a print.
    std::unique_ptr<Hourglass2::WaitWindow> wait_;
    // The result list whose modal loop runs, and its ticked row kept between openings.
    QPointer<resultsui::frmKekka> resultList_;
    int16_t keptCheckedRow_ = 0;
    QPointer<QWidget> hourglassOver_;
    QPointer<QWidget> disabled_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmMainMenu> main_;
    std::unique_ptr<frmDDEForm> dde_;
    bool busy_ = false;
};

} // namespace shellui
