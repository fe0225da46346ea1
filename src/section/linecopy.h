#pragma once
// Operations on whole lines of the section point store: copying one line onto another,
// copying the slip surface onto the anchorage ground, a point's shape code, and the erase of
// the section that the clear-all and the imports use.
#include <cstdint>

class Design;

namespace section {

// Points 0 to count(source) - 1 of `source` onto `destination`, whose count becomes the
// source's. Copied points on the slip surface or the anchorage ground get shape code 0: an
// arc code left from the destination's old points would bend the copied line. A copy of a
// line onto itself changes nothing.
void CopyZahyouLine(Design& d, int16_t source, int16_t destination);

// The anchorage ground becomes the slip surface, points and shape codes.
void CopySuberiToTeityaku(Design& d);

// The shape code of point `point` of line 1 or 2 (other lines carry none: nothing happens).
void SetShapeCode(Design& d, int16_t line, int point, int16_t code);
int16_t ShapeCode(const Design& d, int16_t line, int point);

// The line a copy on the tab `tab` writes to: tab 0 ground, tab 1 the strata line of the
// combo's list index `stratumIndex`, tab 2 slip surface, tab 3 anchorage ground.
int16_t CopyDestinationLine(int16_t tab, int16_t stratumIndex);

// The erase: every coordinate, count, shape code and soil code to 0, and the end indexes of
// both copies of the slope ranges in all 11 slots to 0.
void ClearZahyouData(Design& d);

// The terrain alone: the committed ranges 1 to 10 to their defaults (they name ground points),
// the single circular slip surface unset, the erase, and the strata table reset (soil 0, no
// name, white; no layer drawn). The layout conditions (search ranges, pitches, box-out
// diameters, the reaction-body conditions …) keep what the engineer typed.
void ClearTerrainData(Design& d);

// The data half of the clear-all: the terrain (ClearTerrainData) and the layout conditions
// back to their defaults.
void ClearAllSectionData(Design& d);

} // namespace section
