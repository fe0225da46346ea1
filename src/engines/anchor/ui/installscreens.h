#pragma once
// The window layer of the anchor engine: installs the engine's screens
// (enginescreens.h) and the result screens of the single calculation, so that the engines'
// screen operations open real windows. Called once at start-up, before the engines are used.
#include "engines/anchor/enginescreens.h"

#include <functional>

class QWidget;

namespace Ostrel16::ui {

// `reports` is the program's output of the anchor design report (the session's), which the
// screens hand every report the engine asks for; without one a report is refused in a message.
void InstallScreens(AnchorReportHandler reports = {});
// The window the screens belong to when they open (the window on top); each screen stands over
// it and is placed over the rectangle the engine hands, else centred over it. Without one (an
// empty function, or one that answers null) a screen is a window of its own.
void SetScreenOwner(std::function<QWidget*()> owner);
// The window a screen opened now would stand over; null without an owner.
QWidget* ScreenOwner();
// Takes the screens out again (the engines' screen operations then answer 0).
void RemoveScreens();

} // namespace Ostrel16::ui
