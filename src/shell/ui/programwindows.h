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

namespace autodesignui {
class AutoDesignParts;
}
namespace Hourglass2 {
class WaitWindow;
}
namespace results {
class KekkaHost;
}

namespace shellui {

class frmSplash;
class frmDDEForm;
class SectionScreen;

class ProgramWindows : public shell::StartupHost, public session::Windows {
public:
    ProgramWindows(Design& d, shell::ProgramState& s, shell::ProjectFileAccess& files, shell::LaterWindows later = {});
    ~ProgramWindows() override;

    // The main window (null before it was shown).
    frmMainMenu* mainWindow() const { return main_.get(); }
    // The windows and routines as installed.
    const shell::LaterWindows& laterWindows() const { return later_; }
    // What the result window hands its hand-over and output buttons to: the session's host.
    results::KekkaHost* kekkaHost();
    session::ResultListHost& programKekkaHost() { return session_->ResultHost(); }
    // The program's session.
    session::Session& programSession() { return *session_; }

    // The window on top: the innermost modal window, else the active window of the program,
    // else the main window. Every dialog and preview the program opens belongs to it.
    QWidget* topWindow() const;

    // ---- session::Windows ----
    void closeResultList() override;
    void unloadSectionScreen() override;
    void openFromMainWindow(session::NextWindow next) override;
    void post(std::function<void()> task) override;
    bool saveSectionPicture(const QString& path, QString* reason) override;
    void openResultList(int16_t isCalc) override;
    void showStatusExplanation() override;
    void writeResultExchange(int16_t number) override;
    void briefReport(int index) override;
    void briefReportWord() override;
    void coordinateTables(int index) override;
    void exportCad() override;
    const layout::CaseWork* drawResult(int16_t index) override;
    void setHourglass(bool on) override;
    int16_t soilClasses(int16_t& rows) override;
    void showRangeDetail(int16_t pattern, hanrept::DetailSource& source) override;
    void showComparison(results::KekkaForm& form) override;
    void showPreview(int16_t tate, const reports::ReportRequest& request) override;
    void printNow(const reports::ReportRequest& request) override;
    void enableTopWindow(bool enabled) override;
    void showWait(outputs::Cancel& cancel) override;
    void closeWait() override;
    void raiseTopWindow() override;
    void setWaitMessage(const QString& message) override;
    void setWaitProgress(int done, int total) override;
    void letEventsRun() override;
    QString askSavePath(const QString& title, const QString& start, const QString& filter) override;
    void engineReport(const reports::EngineSheet& sheet, int16_t output) override;
    // How closeResultList ends the open result list's loop (default: frmKekka.Unload of the
    // open one); tests record it here.
    std::function<void()> unloadResultsWindow;

    QStringList printerFontNames() override;
    void showSplash() override;
    void closeSplash() override;
    void processEvents() override;
    void setBusyCursor(bool busy) override;
    // The program's outputs (InstallReports) and the three engines' screens, over the window on
    // top.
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
    // The program's own section screen (null when the caller gave a screen of its own).
    SectionScreen* sectionScreen() const;
    // The automatic design on the section screen (null when the screen is not open).
    autodesignui::AutoDesignParts* sectionParts() const;

    Design& d_;
    shell::ProgramState& s_;
    shell::ProjectFileAccess& files_;
    shell::LaterWindows later_;
    std::unique_ptr<session::Session> session_;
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
    QPointer<QWidget> hourglassOver_;
    QPointer<QWidget> disabled_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmMainMenu> main_;
    std::unique_ptr<frmDDEForm> dde_;
    bool busy_ = false;
};

} // namespace shellui
