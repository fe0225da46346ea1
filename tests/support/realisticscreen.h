#pragma once
// The realistic bench section on the section screen, shown as the program shows it, with the
// automatic design's windows above it scripted: the conditions stand confirmed (as their window
// confirms them, when asked to) and the result list's openings are only recorded.
#include "../layout/layout_support.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "model/design.h"
#include "section/ui/coordinate_input.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <memory>
#include <vector>

namespace testsupport {

struct RealisticScreen {
    Design d;
    shell::ProgramState state;
    std::unique_ptr<shellui::SectionScreen> screen;
    autodesignui::AutoDesignParts* parts = nullptr;
    std::vector<int16_t> listOpened;

    // The section, falling to -x (mirror 1) or to +x (mirror -1); set the design's ranges, then show().
    explicit RealisticScreen(double mirror = 1.0)
    {
        layouttest::buildRealistic(d, mirror);
        state.WindowSizes = {0, 8895, 12630, 0};
    }
    // Shows the screen; false when it has no automatic design. `confirmAsWindow`: the conditions
    // are confirmed as their window confirms them (the design's flag set), otherwise they only
    // answer "confirmed".
    bool show(bool confirmAsWindow = false)
    {
        screen = std::make_unique<shellui::SectionScreen>(d, state);
        screen->ShowModeless();
        if (!screen->window())
            return false;
        parts = autodesignui::FindAutoDesign(*screen->window());
        if (!parts)
            return false;
        autodesign::AutoDesignFlow& f = parts->flow();
        f.Hooks.openConditions = [this, confirmAsWindow](int32_t, int32_t) {
            if (confirmAsWindow)
                d.JyoukenKakuteiFlag = -1;
            return int16_t(-1);
        };
        f.Later.openResultList = [this](int16_t isCalc) { listOpened.push_back(isCalc); };
        return true;
    }
    autodesign::AutoDesignFlow& flow() { return parts->flow(); }
    sectionui::coordinate_INPUT* window() { return screen->window(); }
};

} // namespace testsupport
