#pragma once
// Drawing the slope ranges of the working copy on a section picture: a blue circle at every
// end that is set and the range itself, blue, or cyan for the range selected in the range
// dialog — the chord between the ends for "単線", every ground segment between them for
// "連続線". Drawing a range also measures it and refreshes the slope-direction flag.
#include "geometry/viewtransform.h"
#include "model/design.h"

#include <cstdint>

namespace draw {
class DrawSurface;
}

namespace ranges {

// Colours (0x00BBGGRR), widths and the end marker of the range drawing.
constexpr int32_t kRangeColor = 0xFF0000;         // blue
constexpr int32_t kSelectedRangeColor = 0xFFFF00; // cyan
constexpr double kRangePenWidth = 15;
constexpr double kEndMarkerPenWidth = 12;
constexpr double kEndMarkerRadius = 12; // logical units, not scaled

// Draws range `slot` (0 to 10) of the working copy, selected when isSelect is -1, and
// returns its slope length in m (0 when an end is not set, nothing drawn then). slopeFlag
// takes the slope direction of the section.
float Norimen_Line(draw::DrawSurface& s, const Design& d, const DrawViewRecord& v, int slot, int16_t isSelect,
                   int16_t& slopeFlag);
// Draws ranges 1 to 10 (slots 0 to 9) with their end markers; slot 10 is never drawn.
void Draw_NorimenRanges(draw::DrawSurface& s, const Design& d, const DrawViewRecord& v, int16_t& slopeFlag);

} // namespace ranges
