#pragma once
// Placing an engine screen over its owner: the owner hands its left, top, height and width
// in twips (15 twips a pixel), and the screen is centred on that rectangle, kept on the
// screen. Without a rectangle (width or height not above 0) the screen is centred on the
// parent widget, or left where the window system puts it.
#include <cstdint>

class QWidget;

namespace Pavek16::ui {

constexpr int32_t kTwipsPerPixel = 15;

void placeOnOwner(QWidget& dialog, int32_t left, int32_t top, int32_t height, int32_t width);

} // namespace Pavek16::ui
