#pragma once
// The program's one open design and its program-wide shell values. Only the windows and the
// start-up reach them; logic is handed the design and state it works on.
#include "model/design.h"
#include "shell/programstate.h"

namespace shell {

Design& programDesign();
ProgramState& programState();

} // namespace shell
