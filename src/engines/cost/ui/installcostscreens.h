#pragma once
// The cost engine's screens as windows: installed by the program at start-up.
#include "engines/cost/costscreenhost.h"

#include <functional>

class QWidget;

namespace Ostrel16::costui {

// `reports` is the program's output of the cost sheets (the session's), which the screens hand
// every sheet the cost database object makes; without one a sheet is refused in a message.
void InstallCostScreens(CostReportHandler reports = {});
void RemoveCostScreens();
// The window the screens belong to and open centred over, asked each time one opens (empty: none,
// each is placed over the rectangle its caller gives).
void SetScreenOwner(std::function<QWidget*()> owner);

} // namespace Ostrel16::costui
