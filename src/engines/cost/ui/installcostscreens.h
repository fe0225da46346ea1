#pragma once
// The cost engine's screens as windows: installed by the program at start-up.

namespace Ostrel16::costui {

void InstallCostScreens();
void RemoveCostScreens();

} // namespace Ostrel16::costui
