#pragma once
// The program's one open design. Only the windows and the start-up reach it; logic is
// handed the design it works on.
#include "model/design.h"

namespace shell {

Design& programDesign();

} // namespace shell
