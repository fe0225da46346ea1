#pragma once
// The checks of 計算開始 in the conditions window, in their fixed order: the first failing
// check shows its message (msg::MsgBox) and CheckInput returns 0; when all pass it returns -1.
// A failed check changes nothing in the design.
#include "conditions/conditionsdata.h"

namespace cond {

// Where a failed check puts the user: the tab to select and the box-out diameter box (index 0
// frames, 1 flat blocks, 2 cross blocks, 3 continuous plates) to focus; -1 for none.
struct CheckFocus {
    int tab = -1;
    int boxOutIndex = -1;
};

// Runs the checks on the working state. The section table of types 1 to 5 is read back into
// the working site frame of the type on the way. `focus` receives where the user must go.
int16_t CheckInput(const Design& d, AutoCalState& s, CheckFocus* focus = nullptr);

} // namespace cond
