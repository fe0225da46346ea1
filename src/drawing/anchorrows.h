#pragma once
// The anchors of a drawn case, row by row: the rounding of the free length, the free-length
// line, the bond body and its dimensions, and the texts of the CAD drawing (row numbers, the
// inclination mark and the leader that names the anchor).
//
// u is the anchor direction (cos AnchorAngle, sin AnchorAngle), from the head into the
// ground; "d beyond a point" means the point plus d·u.
#include "drawing/drawprims.h"
#include "records/kekkarecord.h"

#include <QString>

#include <cstdint>
#include <span>

namespace drawing {

// Free length of a row: J + raw rounded up to a whole number of units (a value already on a
// unit stays). Unit and length are compared in whole micrometres, so the binary noise of
// units such as 0.1 m and of sums such as 0.3 + 7.2 never adds a unit, while 7.0001 m still
// rounds up to 8.0 m on a 1.0 m unit. A unit of 0 keeps the raw free length as the layout
// gave it.
double RoundFreeLength(double headOffset, double rawFreeLength, double unit);

// The three points of one anchor: S0 the anchor head (J before the head point on the face),
// F the end of the free length (lf beyond S0), Z the end of the bond body (La beyond F).
struct AnchorPoints {
    PointXY S0, F, Z;
};
AnchorPoints AnchorGeometry(const PointXY& head, double anchorAngle, double J, double lf, double La);

// Draws one anchor: the free length S0–F and the bond body (a rectangle 0.2 m wide from F to Z)
// on the surface and, in CAD mode with layer 5 exported, as polylines; in CAD mode with layer
// 6 exported also queues the dimensions S0–F and F–Z at 0.8 m and S0–Z at 1.4 m, each with
// the pattern's inclination. Selects layer 5 first in CAD mode. Returns the points.
AnchorPoints DrawAnchorRow(CaseCanvas& c, const PointXY& head, double anchorAngle, double J, double lf, double La,
                           float inclination);

// One row of the height order for the texts.
struct RowNote {
    PointXY head;  // head point on the face
    double J = 0;  // head offset
    double lf = 0; // free length
};

// In CAD mode with layer 6 exported: the row number of every row 0.3 m beyond its bond body,
// the inclination mark on the first row, and the leader that names the anchor (on the only
// row, or on the last row of the height order). The record gives La, the inclination, Td,
// the spacing and the texts.
void QueueRowNotes(CaseCanvas& c, std::span<const RowNote> rows, double anchorAngle, const KekkaRecord& record);

} // namespace drawing
