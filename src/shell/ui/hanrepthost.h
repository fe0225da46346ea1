#pragma once
// What the reaction-body detail window reaches of the program: the preview and direct print of
// the installation-range list (report type 1), its Word document, the Word builder's status,
// the windows brought to the front, and the hand-over to the detailed reaction-body design.
#include "design/hanrept.h"

#include <functional>

class Design;

namespace shell {
struct LaterWindows;
}

namespace shellui {

class frmMainMenu;

class ProgramHanReptHost final : public hanrept::HanReptHost {
public:
    // `mainWindow` is asked for when the hand-over runs (null: no main window, nothing opens).
    ProgramHanReptHost(const shell::LaterWindows& later, std::function<frmMainMenu*()> mainWindow)
        : later_(later), mainWindow_(std::move(mainWindow))
    {
    }

    // The results window's own unload, set by that window while it is open (null: none open).
    std::function<void()> unloadResultsWindow;

    void ShowPreview(QWidget* owner, int16_t layout) override;
    void PrintNow(QWidget* owner, int16_t layout) override;
    bool WordSettiHani(int16_t layout) override;
    void SetWordBuilderStatus(int16_t status) override;
    void ForceForegroundWindow(QWidget* window) override;
    void ForceForegroundWord() override;
    // Posted to the event loop: runs when the detail window's handler and its modal loop have
    // returned. The results window and the section window are unloaded, then the main window
    // opens the reaction-body settings.
    void HandOver() override;
    // The posted part of HandOver (for tests that do not spin the event loop).
    void CompleteHandOver();

private:
    const shell::LaterWindows& later_;
    std::function<frmMainMenu*()> mainWindow_;
};

} // namespace shellui
