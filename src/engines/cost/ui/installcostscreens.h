#pragma once
// The cost engine's screens as windows: installed by the program at start-up.
#include <functional>

class QWidget;

namespace Ostrel16::costui {

void InstallCostScreens();
void RemoveCostScreens();
// The window the screens belong to and open centred over, asked each time one opens (empty: none,
// each is placed over the rectangle its caller gives).
void SetScreenOwner(std::function<QWidget*()> owner);

} // namespace Ostrel16::costui
