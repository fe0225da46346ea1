#pragma once
// The automatic design on the section screen: the result pane in the screen's result area,
// the flow behind the flow buttons, the pane switch, the busy state and "中断", and the
// hidden CAD control of the search. The program fills the flow's hooks (the conditions
// window, the search, the drawing of a case, the result list) after attaching it.
#include "platform/cadsink.h"
#include "section/autodesign.h"

#include <QObject>

class Design;
class SectionViewWidget;

namespace draw {
class DrawSurface;
}

namespace sectionui {

class coordinate_INPUT;
class KekkaPaneWidget;

class AutoDesignParts final : public QObject, public section::AutoDesignScreen {
    Q_OBJECT
public:
    AutoDesignParts(coordinate_INPUT& screen, Design& d);
    ~AutoDesignParts() override;

    section::AutoDesignFlow& flow() { return flow_; }
    KekkaPaneWidget& pane() { return *pane_; }
    // The hidden CAD control `VD5` of the screen.
    cad::CadDocument& VD5() { return cad_; }
    // The section view of the screen and its drawing surface (null without a view).
    SectionViewWidget* view() const;
    draw::DrawSurface* surface() const;

    // section::AutoDesignScreen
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
    void PaneChanged(const section::KekkaPane& pane) override;
    int16_t DrawAshibaFlag() const override;
    int32_t LeftTwips() const override;
    int32_t TopTwips() const override;

private:
    coordinate_INPUT& screen_;
    Design& d_;
    section::AutoDesignFlow flow_;
    KekkaPaneWidget* pane_ = nullptr;
    cad::CadDocument cad_;
    bool busyPointer_ = false;
};

// Builds the result pane and the flow on `screen` (after AttachSectionParts, whose view it
// uses) and connects the screen's hooks. The screen owns them.
AutoDesignParts& AttachAutoDesign(coordinate_INPUT& screen, Design& d);
// The parts attached to `screen`, or null.
AutoDesignParts* FindAutoDesign(const coordinate_INPUT& screen);

} // namespace sectionui
