#pragma once
// The windows the program's logic asks for. The session and the flows that cross windows reach
// the windows only through this interface: the windows it opens, the previews, the wait window,
// the pointer and the window brought to the front; nothing here writes a file or draws. The
// automatic design on the section screen (autodesign::LaterWindows), the result list
// (results::KekkaHost) and the range window (hanrept::HanReptHost) reach the same windows
// through the session's hosts, which run their flows and ask these windows for what is shown;
// an operation has the same name along that chain. The program implements it once, over its
// real windows (shellui::ProgramWindows), and the tests over a journal
// (testsupport::JournalWindows). Every window opened through it belongs to the window on top,
// which the implementation knows. Every member is implemented by both: none has a body here.
#include "model/commands.h"
#include "platform/outputs.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace hanrept {
struct DetailSource;
}
namespace reports {
struct EngineSheet;
struct ReportRequest;
}
namespace results {
class KekkaForm;
}

namespace session {

// Where a closing hand-over of the result list continues, in the main window.
enum class NextWindow : int16_t {
    // The quantity conditions window on the conditions just made of the adopted pattern.
    QuantityConditions,
    // frmMainMenu.cmdCommon_Click(0): the anchor settings of the single design.
    AnchorSettings,
    // frmMainMenu.cmdCommon_Click(1): the reaction-body settings of the detailed design.
    ReactionBodySettings,
};

// The wait window of a long output is the windows' outputs::WaitView (ShowWait, SetWaitMessage,
// SetWaitProgress, DoEvents, CloseWait): over the window on top, its キャンセル requesting the
// cancel of the feedback it shows.
class Windows : public outputs::WaitView {
public:
    virtual ~Windows() = default;

    // ---- the closing hand-overs ----
    // Ends the modal loop of the open result list "自動計算結果" (nothing when none is open). Its
    // loop returns once the handler that asked has returned.
    virtual void CloseResultList() = 0;
    // Unloads the section screen `coordinate_INPUT` (nothing when it is not loaded); the screen
    // takes the adopted pattern into the design as it closes.
    virtual void UnloadSectionScreen() = 0;
    // Opens `next` from the main window (nothing without a main window).
    virtual void OpenFromMainWindow(NextWindow next) = 0;
    // Runs `task` from the event loop once the event being handled has returned.
    virtual void Post(std::function<void()> task) = 0;

    // ---- the windows of the automatic design on the section screen ----
    // frmKekka.ShowForm: the result list, modal over the section screen, its form handed to
    // `connect` before it loads (afterSearch: right after a completed search). Returns when
    // its loop has.
    virtual void ShowResultList(bool afterSearch, const std::function<void(results::KekkaForm&)>& connect) = 0;
    // frmKekkaOUT: the explanation of the status texts, modal.
    virtual void ShowStatusExplanation() = 0;
    // DlgExportCAD: the CAD export dialog on the section screen's drawing and its hidden CAD
    // control (nothing when the screen is not loaded).
    virtual void OpenCadExport() = 0;
    // The section screen busy (true: its panes disabled, its closing refused, the hourglass
    // over it) or itself again (nothing when it is not loaded).
    virtual void SetSectionBusy(bool busy) = 0;

    // ---- what the hosts' hand-overs and outputs open ----
    // The hourglass over the window on top (true) or the default pointer (false).
    virtual void SetHourglass(bool hourglass) = 0;
    // "土質の設定" on the pattern's row count.
    virtual commands::SoilDialogAnswer SoilDialog(int16_t& rows) = 0;
    // frmHanRept: the reaction-body window by range on pattern `pattern` (result index + 1).
    virtual void ShowHanRept(int16_t pattern, hanrept::DetailSource& source) = 0;
    // "比較表作成": the comparison window on the proposals of `form`.
    virtual void ShowComparison(results::KekkaForm& form) = 0;
    // The print preview of the session's builders on `request` (frmPreview.ShowForm), modal,
    // over the window on top.
    virtual void ShowPreview(commands::PageOrientation orientation, const reports::ReportRequest& request) = 0;
    // frmPreview.NotShowForm on `request`: printed at once.
    virtual void PrintNow(const reports::ReportRequest& request) = 0;
    // The window on top enabled (true) or disabled (false).
    virtual void EnableWindow(bool enabled) = 0;
    // The window on top brought to the front.
    virtual void ForceForegroundWindow() = 0;

    // ---- what the other outputs ask of the windows ----
    // The save dialog "名前を付けて保存" over the window on top, starting at `start` with the file
    // types `filter`: the chosen path, empty when cancelled.
    virtual QString AskSavePath(const QString& title, const QString& start, const QString& filter) = 0;
    // An engine's own report (the anchor design calculation, the cost sheet of a work kind, the
    // reaction-body check) printed, previewed or in Word, over the window on top.
    virtual void EngineReport(const reports::EngineSheet& sheet, commands::EngineReportOutput output) = 0;
};

} // namespace session
