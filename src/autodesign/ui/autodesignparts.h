#pragma once
// The automatic design on the section screen: the result pane in the screen's result area,
// the flow behind the flow buttons, the pane switch, the busy state and "中断", the pane's
// report buttons and the coordinate-table buttons, the conditions window, and the search and
// the case drawing on the screen's view with its hidden CAD control. The program gives the
// flow its later windows (autodesign::LaterWindows) after attaching it.
#include "autodesign/flow.h"
#include "autodesign/screensearch.h"
#include "platform/cadsink.h"

#include <QObject>

#include <optional>
#include <utility>

class Design;
class SectionViewWidget;

namespace draw {
class DrawSurface;
}
namespace sectionui {
class coordinate_INPUT;
}

namespace autodesignui {

class KekkaPaneWidget;

class AutoDesignParts final : public QObject, public autodesign::AutoDesignScreen, public autodesign::CaseView {
    Q_OBJECT
public:
    AutoDesignParts(sectionui::coordinate_INPUT& screen, Design& d);
    ~AutoDesignParts() override;

    autodesign::AutoDesignFlow& flow() { return flow_; }
    // The result pane, made at the first call (or between events after the screen's first
    // paint).
    KekkaPaneWidget& pane();
    // The hidden CAD control `VD5` of the screen.
    cad::CadDocument& VD5() { return search_.VD5(); }
    drawing::CadExportState& CadState() { return search_.CadState(); }
    const drawing::DrawnCase& Drawn() const { return search_.Drawn(); }
    // The section view of the screen and its drawing surface (null without a view).
    SectionViewWidget* view() const;
    draw::DrawSurface* surface() const;

    // autodesign::AutoDesignScreen
    void SelectZahyouTab(int16_t tab) override;
    void SetZahyouPaneVisible(int16_t bVisible) override;
    void UncheckMouseInput() override;
    void Form_EnabledCtrl(int16_t flag) override;
    void SetProgressBarVisible(int16_t bVisible) override;
    void SetProgress(int32_t maximum, int32_t value) override;
    int16_t RecogniseStrata(int16_t checkSoil) override;
    void RedrawSection() override;
    void OpenRangeDialog() override;
    void SetBusyPointer(bool busy) override;
    void DoEvents() override;
    void PaneChanged(const autodesign::KekkaPane& pane) override;
    int16_t DrawAshibaFlag() const override;
    int32_t LeftTwips() const override;
    int32_t TopTwips() const override;

    // autodesign::CaseView
    sectionview::SectionView* sectionView() override;
    void RefreshView() override;
    bool SaveMovieFrame(QByteArray& jpeg, QString& reason) override;
    int16_t SlopeFlag() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The pane is made this long after the screen's first paint, unless needed before.
    static constexpr int kPaneAfterPaintMs = 50;
    // Writes the pane last changed into its widgets and the bar's last value into the bar, if
    // they have not been shown yet.
    void showPending();
    void showProgress(int32_t maximum, int32_t value);

    sectionui::coordinate_INPUT& screen_;
    Design& d_;
    autodesign::AutoDesignFlow flow_;
    autodesign::ScreenSearch search_;
    KekkaPaneWidget* pane_ = nullptr;
    bool paneQueued_ = false;
    // The busy state last given (the pane shows it once made).
    bool busy_ = false;
    bool busyPointer_ = false;
    // While a search runs (its bar shown) the pane and the bar are shown at the next pass of
    // the message loop; the flow's pane it waits to show (it outlives the parts' use of it)
    // and the bar's range and value.
    bool searching_ = false;
    const autodesign::KekkaPane* pendingPane_ = nullptr;
    std::optional<std::pair<int32_t, int32_t>> pendingProgress_;
};

// Builds the result pane and the flow on `screen` (after AttachSectionParts, whose view it
// uses), connects the screen's hooks, the conditions window, the search and the case drawing.
// The screen owns them.
AutoDesignParts& AttachAutoDesign(sectionui::coordinate_INPUT& screen, Design& d);
// The parts attached to `screen`, or null.
AutoDesignParts* FindAutoDesign(const sectionui::coordinate_INPUT& screen);

} // namespace autodesignui
