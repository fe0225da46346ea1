#pragma once
// The checks of 計算開始 in the conditions window, in their fixed order: the first failing
// check shows its message (msg::MsgBox) and CheckInput returns 0; when all pass it returns -1.
// A failed check changes nothing in the design.
#include "conditions/conditionsdata.h"

namespace cond {

// The box whose missing input a failed check names, so that the window shows its tab and puts
// the focus in it. `index`: a range's start 0, end 1 or pitch 2; the box-out diameter's shapes
// 0 frames, 1 flat blocks, 2 cross blocks, 3 continuous plates; the thickness list's row from 0.
enum class MissingBox {
    None,
    Pr,
    RangeA,
    RangeRows,
    RangeAlpha,
    Theta,
    Drilling,
    ForceLimit,
    ProtectionName,
    ProtectionPrice,
    ProtectionOutput,
    SectionTable,
    MinSize,
    BoxOut,
    MoviePath,
    SslSoil,
    RsiHole,
    RsiPour,
    AttachAngle,
    Thickness,
};
struct CheckFocus {
    MissingBox box = MissingBox::None;
    int index = -1;
};

// Runs the checks on the working state. The section table of types 1 to 5 is read back into
// the working site frame of the type on the way. `focus` receives where the user must go.
int16_t CheckInput(const Design& d, AutoCalState& s, CheckFocus* focus = nullptr);

} // namespace cond
