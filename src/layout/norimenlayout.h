#pragma once
// The layout of one case's anchor rows on the slope ranges (Layout_Norimen): the rows are
// given to the ranges in slot order, each range takes the rows that fit at the vertical pitch
// between its start offset and its restriction length, every row's head is located on the
// ground line and its anchor line traced through the slip surface into the anchorage ground.
// Rows left over and too steep faces are reported through the anchor engine's ErrorCode
// (3 and 7; the anchor line writes 4). The search runs it once per case; the drawing of a
// stored case runs it again for that pattern.
#include "geometry/viewtransform.h"
#include "layout/casework.h"

#include <cstdint>

class Design;

namespace links {
class TrelInLibrary;
}

namespace layout {

// Builds the slip-surface and anchorage-ground pieces of the section through the bridge
// library (in a bracket of its own) with the slope directions; the polygon bottom is the
// lower edge of the design's drawing range.
void PrepareSectionLines(const Design& d, links::TrelInLibrary& lib, SectionLines& lines);

// Layout_Norimen: lays the rows of the case (CurA, CurRows, CurAlpha of `work`) out on the
// design's committed slope ranges. The caller resets the case (CaseWork::ClearCase) and the
// engine's ErrorCode before.
void Layout_Norimen(const Design& d, CaseWork& work, const SectionLines& lines);

// The head points of the placed rows in label order: highest first, rows at equal height in
// the reverse of their placement order. The row label of entry k is " " + (k + 1).
std::vector<PointXY> RowLabelOrder(const CaseWork& work);

// Labels the placed rows on the section drawing in label order: each label beside its head,
// on the side away from the hill (towards +x when the slope falls towards +x), one text line
// above it. The label box is sized from the surface's text size (a digit half a line wide).
void DrawRowLabels(draw::DrawSurface& s, const DrawViewRecord& view, const CaseWork& work, int16_t slopeDownRight);

} // namespace layout
