#pragma once
// The DDE window `frmDDEForm`: the hidden window of the program as DDE server. It shows the
// logic of shell::DdeForm (menus, labels, the chosen tendon) and runs its end timer; the
// modal dialogs are the engines' and the tendon selection dialog, or, when the environment
// variable TELVOR_DDE_SCRIPT names a file, the scripted answers of that file
// (DdeScriptedDialogs), so that a second process can drive the server without a screen.
#include "platform/outputs.h"
#include "shell/ddeform.h"

#include <QString>
#include <QWidget>

#include <array>
#include <deque>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace reports {
class EngineReportOutput;
}

namespace shellui {

// The environment variable that names the scripted answers.
inline constexpr const char* kDdeScriptVariable = "TELVOR_DDE_SCRIPT";
// The environment variable of the grace after which a silent conversation gives way to a
// waiting client, in seconds (default 3).
inline constexpr const char* kDdeIdleVariable = "TELVOR_DDE_IDLE";

// Scripted answers of the three dialogs, one a line (lines starting with "#" and empty lines
// are skipped):
//   tendon=TEXT    the next tendon standard dialog leaves TEXT as the engine's reply
//                  ("tendon=" leaves none: nothing chosen)
//   settings=ok    the next cost settings dialog is confirmed ("settings=cancel": cancelled)
//   select=TEXT    the next tendon selection dialog returns TEXT ("select=" : Cancel)
//   wait=MS        each dialog keeps running MS milliseconds (events are served meanwhile)
// A dialog without a scripted answer is cancelled. Message boxes answer their default button
// and are written to standard error.
class DdeScriptedDialogs : public shell::DdeDialogs {
public:
    // False with the reason when the file cannot be read.
    bool Load(const QString& path, QString* reason = nullptr);
    void TendonStandard(Design& d, int16_t material) override;
    void CostSettings(Design& d, int32_t left, int32_t top, int32_t height, int32_t width) override;
    void TendonSelection(QString& text) override;

private:
    void wait() const;
    std::deque<QString> tendons_;
    std::deque<QString> settings_;
    std::deque<QString> selections_;
    int waitMs_ = 0;
};

class frmDDEForm : public QWidget, private shell::DdeDialogs {
public:
    // `engineReports`: the program's output of the engines' reports, which the print requests
    // use (it outlives the window); `dialogs`: the scripted answers, or null for the real dialogs.
    frmDDEForm(Design& d, reports::EngineReportOutput& engineReports, const QString& appFolder,
               std::unique_ptr<shell::DdeDialogs> dialogs = nullptr, const QString& socketFolder = {});
    ~frmDDEForm() override;

    // Form_Load: starts the service; false when the program must end (Finished()).
    bool Load();
    shell::DdeForm& logic() { return *logic_; }
    // The program ended: the exit code.
    bool Finished() const { return finished_; }
    int ExitCode() const { return exitCode_; }

    std::array<QPushButton*, 6> CmdSelect{};
    QPushButton* CommandClose = nullptr;
    QPushButton* CommandCancel = nullptr;
    QLabel* LabelNowTitle = nullptr;
    QLabel* LabelRemark = nullptr;
    QGroupBox* LabelInfoMain = nullptr;
    std::array<QLabel*, 9> LabelInfoSub{};
    std::array<QLabel*, 9> LabelInfoValue{};
    QTimer* TimerEndCall = nullptr;

private:
    void TendonStandard(Design& d, int16_t material) override;
    void CostSettings(Design& d, int32_t left, int32_t top, int32_t height, int32_t width) override;
    void TendonSelection(QString& text) override;
    void refresh();
    void quit(int code);

    std::unique_ptr<shell::DdeDialogs> scripted_;
    std::unique_ptr<shell::DdeForm> logic_;
    bool finished_ = false;
    // The outputs' notices before this window made them quiet while it is hidden.
    outputs::QuietWhen quietBefore_;
    int exitCode_ = 0;
};

} // namespace shellui
