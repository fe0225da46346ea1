#pragma once
// The window layer of the anchor engine: installs the engine's screens
// (enginescreens.h) and the result screens of the single calculation, so that the engines'
// screen operations open real windows. Called once at start-up, before the engines are used.
namespace Ostrel16::ui {

void InstallScreens();
// Takes the screens out again (the engines' screen operations then answer 0).
void RemoveScreens();

} // namespace Ostrel16::ui
