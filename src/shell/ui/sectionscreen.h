#pragma once
// The section screen as the main window reaches it: the automatic-design screen of the main
// window's commands, backed by the window `coordinate_INPUT`, created on first use, with the
// main window's Save As, settings buttons, taskbar, the adoption flags and the settings files
// connected, and the automatic design of the screen attached to the session, which runs its
// later windows. The screen holds only its own widgets.
#include "shell/installedwindows.h"
#include "shell/programstate.h"

#include <QPointer>

#include <cstdint>
#include <memory>

namespace session {
class Session;
}

class Design;

namespace autodesign {
class AutoDesignFlow;
}
namespace cad {
class CadControl;
}
namespace links {
class TrelInLibrary;
struct TrelBuffers;
}
namespace section {
class BridgeStrataPolygons;
}
namespace sectionui {
class coordinate_INPUT;
}

namespace shellui {

class frmMainMenu;

class SectionScreen : public shell::SectionScreenWindow {
public:
    SectionScreen(Design& d, shell::ProgramState& s);
    ~SectionScreen() override;

    // The main window that owns the screen and answers its calls.
    void attach(frmMainMenu* main) { main_ = main; }
    // The window, null before its first opening.
    sectionui::coordinate_INPUT* window() const;

    bool IsLoaded() const override;
    bool IsVisible() const override;
    void ShowModeless() override;
    void Form_Load() override;
    void Unload() override;
    void ShowKekkaList() override;
    void ShowAdoptedResult() override;
    int16_t WindowState() const override;
    WindowRect Rect() const override;
    void Move(int32_t left, int32_t top) override;
    bool GoOnWithoutUntakenRows(commands::TypedRowsRoad road) override;
    void DropUntakenRows() override;

    // The program's session: the screen's automatic design is attached to its section host,
    // which runs the screen's later windows (null: the flow has none, its buttons say so).
    session::Session* Session = nullptr;

    // The CAD export dialog on the screen's drawing and its hidden CAD control ("データ互換"
    // and the automatic design's CAD export).
    void OpenCadExport();
    // The screen busy (its panes disabled, its closing refused, the hourglass over it) or not.
    void SetBusy(bool busy);

private:
    void create();
    // The automatic design of the screen: the result pane, the flow, the search and the case
    // drawing, with the adoption flags, attached to the session's section host.
    void connectAutoDesign();

    Design& d_;
    shell::ProgramState& s_;
    frmMainMenu* main_ = nullptr;
    // The strata polygons of the bridge library for the screen's recognition.
    std::unique_ptr<section::BridgeStrataPolygons> strata_;
    // Deleted here (Unload, end of the program).
    QPointer<sectionui::coordinate_INPUT> window_;
};

} // namespace shellui
