#pragma once
// What the program's logic asks of its windows. The session and the flows that cross windows
// reach the windows only through this interface; the program implements it once, over its real
// windows (shellui::ProgramWindows), and the tests over a journal.
#include <QString>

#include <cstdint>
#include <functional>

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
};

} // namespace session
