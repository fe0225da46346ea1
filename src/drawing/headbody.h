#pragma once
// The reaction body under one anchor head: the body itself (plate, block or frame piece), the
// back-fill course under it, and for blocks an inner rectangle, each a rectangle across the
// slope face drawn by Draw_Quad on CAD layer 5; and the search that finds where the body sits
// on the face below a head.
#include "drawing/drawprims.h"

namespace drawing {

// Draws the body of kind `kind` at head point P (world m, on the face or on top of the
// back-fill course) for a face angle a (degrees): depth T off the face (m), frame width W0 (m,
// frames only), back-fill depth H (m). The widths of the other groups come from `slot0`:
// blocks SizeA with an inner rectangle of Width / 1000, the plate Width taken as metres,
// products SizeA. CAD layer 5 is made current first, in every mode.
void Draw_Hanryokutai(CaseCanvas& c, int16_t kind, const HanGroupSizes& slot0, const PointXY& P, double a, double T,
                      double W0, double H);

// Finds where the body under `head` rests and draws it: the centre line of the body (the face
// line through the head moved off the face by bodyHeight / 2 + headOffset on the side of the
// section screen's slope flag) crosses the anchor line (from 5 m behind the head to
// `freeEnd`); from there back toward the face, square to it, onto the base line (the face
// moved by headOffset). Draws nothing when either crossing is missing. Returns true when the
// body was drawn.
bool Draw_AnchorHead(CaseCanvas& c, int16_t kind, const HanGroupSizes& slot0, const PointXY& head,
                     const PointXY& freeEnd, double faceAngle, double headOffset, double bodyHeight,
                     double bodyWidth);

} // namespace drawing
