#pragma once
// What the program's logic asks of its windows. The session and the flows that cross windows
// reach the windows only through this interface: the windows it opens, the previews, the wait
// window, the pointer and the window brought to the front. The automatic design on the section
// screen (autodesign::LaterWindows) and the result list (results::KekkaHost) reach the same
// windows through the session, which fills their interfaces from this one. The program
// implements it once, over its real windows (shellui::ProgramWindows), and the tests over a
// journal. Every window opened through it belongs to the window on top, which the
// implementation knows; the operations after the first five do nothing unless implemented.
#include <QString>

#include <cstdint>
#include <functional>

namespace hanrept {
struct DetailSource;
}
namespace layout {
struct CaseWork;
}
namespace outputs {
class Cancel;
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

class Windows {
public:
    virtual ~Windows() = default;

    // Ends the modal loop of the open result list "自動計算結果" (nothing when none is open). Its
    // loop returns once the handler that asked has returned.
    virtual void closeResultList() = 0;
    // Unloads the section screen `coordinate_INPUT` (nothing when it is not loaded); the screen
    // takes the adopted pattern into the design as it closes.
    virtual void unloadSectionScreen() = 0;
    // Opens `next` from the main window (nothing without a main window).
    virtual void openFromMainWindow(NextWindow next) = 0;
    // Runs `task` from the event loop once the event being handled has returned.
    virtual void post(std::function<void()> task) = 0;
    // Writes the section screen's drawing as it is shown into a picture file (PNG); false with
    // `reason` when it could not.
    virtual bool saveSectionPicture(const QString& path, QString* reason) = 0;

    // ---- the windows of the automatic design on the section screen ----
    // frmKekka.ShowForm: the result list, modal over the section screen; isCalc -1 right after
    // a completed search.
    virtual void openResultList(int16_t isCalc);
    // frmKekkaOUT: the explanation of the status texts, modal.
    virtual void showStatusExplanation();
    // The result exchange file for result number `number` (from 1).
    virtual void writeResultExchange(int16_t number);
    // The brief design report of the result shown: 0 print preview, 1 printed at once.
    virtual void briefReport(int index);
    // The brief design report as a Word document with the section drawing.
    virtual void briefReportWord();
    // The coordinate tables: 0 print preview, 1 Word document.
    virtual void coordinateTables(int index);
    // The CAD export dialog on the section screen's drawing.
    virtual void exportCad();

    // ---- what the result list's hand-overs and outputs open ----
    // The section screen shows and draws result `index`; the working data of the case drawn
    // (null when nothing was drawn: no section screen).
    virtual const layout::CaseWork* drawResult(int16_t index);
    // The hourglass over the window on top (true) or the default pointer (false).
    virtual void setHourglass(bool on);
    // "土質の設定" on the pattern's row count: -1 after "数量計算へ", 0 after "キャンセル".
    virtual int16_t soilClasses(int16_t& rows);
    // frmHanRept: the reaction-body window by range on pattern `pattern` (result index + 1).
    virtual void showRangeDetail(int16_t pattern, hanrept::DetailSource& source);
    // "比較表作成": the comparison window on the proposals of `form`.
    virtual void showComparison(results::KekkaForm& form);
    // The print preview of the session's builders on `request` (frmPreview.ShowForm), modal,
    // over the window on top; tate -1 portrait, 0 landscape.
    virtual void showPreview(int16_t tate, const reports::ReportRequest& request);
    // frmPreview.NotShowForm on `request`: printed at once.
    virtual void printNow(const reports::ReportRequest& request);
    // The window on top enabled (true) or disabled (false).
    virtual void enableTopWindow(bool enabled);
    // The wait window of a long output over the window on top; its キャンセル requests `cancel`
    // (which outlives it). closeWait closes it (nothing when none is shown).
    virtual void showWait(outputs::Cancel& cancel);
    virtual void closeWait();
    // The window on top brought to the front.
    virtual void raiseTopWindow();

    // ---- what the other outputs ask of the windows ----
    // The text and the progress of the wait window shown (nothing when none is shown).
    virtual void setWaitMessage(const QString& message);
    virtual void setWaitProgress(int done, int total);
    // Lets the events waiting run (the wait window's キャンセル among them) during a long output.
    virtual void letEventsRun();
    // The save dialog "名前を付けて保存" over the window on top, starting at `start` with the file
    // types `filter`: the chosen path, empty when cancelled (default: cancelled).
    virtual QString askSavePath(const QString& title, const QString& start, const QString& filter);
    // An engine's own report (the anchor design calculation, the cost sheet of a work kind, the
    // reaction-body check), output 0 printed, 1 previewed, 2 in Word, over the window on top.
    virtual void engineReport(const reports::EngineSheet& sheet, int16_t output);
};

} // namespace session
