#pragma once
// The slip surface and the anchorage ground drawn with the arcs that the bridge library fits
// to them: the line's points and shape codes go to the library in a bracket of their own, its
// draw points come back into the line's segment list (which the layout search reads later),
// and the line is drawn from that list on the section view's surface.
//
// Drawing: a straight piece is a thick line (solid, width 12); an arc is a thick arc between
// its two radii, which are drawn thin (dotted, width 1). The pen colour is the caller's.
#include "geometry/viewtransform.h"
#include "links/trelinlink.h"
#include "platform/cadsink.h"

namespace draw {
class DrawSurface;
}

namespace links {

// Builds and draws the slip surface from the buffers TrelSuberiX/Y/Style/Count: the segment
// list SuberimenSegment is cleared and refilled. Returns the library's draw-point count (-1
// when it had no draw object; nothing is drawn then).
int16_t DrawSuberiLine(TrelInLibrary& lib, draw::DrawSurface& s, const DrawViewRecord& view, TrelBuffers& buf);
// The same for the anchorage ground from TrelTeityakuX/Y/Style/Count into TeityakuSegment,
// whose records behind the new count keep their values.
int16_t DrawTeityakuLine(TrelInLibrary& lib, draw::DrawSurface& s, const DrawViewRecord& view, TrelBuffers& buf);

// The drawing alone, from the first `count` records of a segment list (at most 501).
// The slip surface: every piece between two draw points, nothing for a single point.
void DrawSuberiSegments(draw::DrawSurface& s, const DrawViewRecord& view, const TrelSegmentList& list);
// The anchorage ground: one pen path through the draw points; a single point is a dot.
void DrawTeityakuSegments(draw::DrawSurface& s, const DrawViewRecord& view, const TrelSegmentList& list);

// The slip surface into the CAD control's current layer, in a bracket of its own: every
// straight run one polyline of line type 3, every arc one arc entity of line type 3 with its
// two radii as two-point lines of `radiusLineType`. Sets SuberimenSegment's count and keeps
// its records. A straight run of a single point (the end of a line that finishes with an arc)
// writes no entity. Returns the library's draw-point count (-1: nothing written).
int16_t CadSuberiLine(TrelInLibrary& lib, cad::CadControl& cad, int16_t radiusLineType, TrelBuffers& buf);
// The same for the anchorage ground and TeityakuSegment's count.
int16_t CadTeityakuLine(TrelInLibrary& lib, cad::CadControl& cad, int16_t radiusLineType, TrelBuffers& buf);

} // namespace links
