#pragma once
// The section screen as the main window reaches it: the automatic-design screen of the main
// window's commands, backed by the window `coordinate_INPUT`, created on first use, with the
// main window's Save As, settings buttons, taskbar, the adoption flags and the settings files
// connected, and the automatic design of the screen given its later windows.
#include "autodesign/laterwindows.h"
#include "shell/laterwindows.h"
#include "shell/programstate.h"
#include "reports/wordout.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace results {
class KekkaHost;
}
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
namespace reports {
class frmPreview;
}

namespace shellui {

class frmMainMenu;

class SectionScreen : public shell::AutoDesignScreen {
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
    void ClearKekkaList() override;
    int16_t WindowState() const override;
    WindowRect Rect() const override;
    void Move(int32_t left, int32_t top) override;

    // The windows of the results, the reports and the exports that the screen's automatic
    // design opens; given to the screen when it is created.
    autodesign::LaterWindows AutoDesignWindows;
    // The program's host of the result list's hand-overs and outputs (null: those buttons do
    // nothing).
    results::KekkaHost* ResultHost = nullptr;
    // The program's session, told when the result list's modal loop starts and has returned
    // (null: not told).
    session::Session* Session = nullptr;

    // The CAD export dialog on the screen's drawing and its hidden CAD control ("データ互換"
    // and the automatic design's CAD export).
    void OpenCadExport();
    // The result list "自動計算結果", modal on the screen; isCalc -1 right after a search.
    void OpenResultList(autodesign::AutoDesignFlow& flow, int16_t isCalc);

    // ---- the reports of the screen ----
    // The coordinate tables: 0 print preview (report type 3), 1 Word document.
    void CoordinateTables(int index);
    // The brief design report of the result shown: 0 print preview (report type 0), 1 printed
    // at once without the preview window.
    void BriefReport(int index);
    // The brief design report as a Word document with a picture of the section drawing.
    void BriefReportWord();
    // Writes the section drawing as a PNG picture of 300 dpi; false with `reason` when not.
    bool SaveSectionPicture(const QString& path, QString* reason = nullptr);
    // Done to every print preview the screen opens before it builds (the tests choose the
    // printer here).
    std::function<void(reports::frmPreview&)> PreparePreview;

private:
    // The frame of the screen's Word outputs: busy mode, the wait window whose Cancel sets the
    // builder's Status to 2, the output, and the screen in front unless the document opened.
    word::WordOutResult RunWordOutput(const std::function<word::WordOutResult()>& output);

    void create();
    // The automatic design of the screen: the result pane, the flow, the search and the case
    // drawing, with the adoption flags and the later windows.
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
