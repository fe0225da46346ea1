#pragma once
// The elevation the stratum polygons are closed at wherever soils and drilling lengths are
// measured on them: the strata recognition (whose numbering of the layers the strata table and
// every measurement share), the search, a stored case computed again for a drawing or a
// hand-over, the single design's lengths by soil and the common terrain file's layers.
//
// It lies below the section and below every anchor that can be laid out on it: the lower of
// the lower edge the layers were recognised at (Design::Recognised) and the section's lowest
// point less the longest anchor the conditions allow. The layers keep the numbers of their
// recognition whatever this bottom is: each polygon closed at it is numbered by the layer whose
// inner point it holds (NumberPolygons). So neither the display range nor a condition moves a
// soil; where the recognition's edge already reaches below every anchor, the polygons are the
// recognition's, as they always were.
#include "model/sectionstate.h"

class Design;

namespace strata {

// The lines of the section: ground (0), slip surface (1), anchorage ground (2) and the twenty
// strata lines (3 … 22).
inline constexpr int kFirstStrataLine = 3;
inline constexpr int kLastSectionLine = 22;

// The parts of the bottom, for the tests and the notes.
struct StrataBottomParts {
    double ViewBottom = 0;    // the lower edge of the display range
    bool LayersHeld = false;  // the layers recorded hold for the lines (RecognisedLayersHold)
    double LayersBottom = 0;  // the edge the layers were recognised at, else the display range's
    bool HasSection = false;  // a point of the section was found
    double Lowest = 0;        // the section's lowest typed point
    double Extent = 0;        // the diagonal of the box of the section's typed points
    double Allowance = 0;     // the insertion allowance in force
    double FreeLength = 0;    // the longest free length: extent + 3 × allowance + 10 m, at least the minimum
    double BondLength = 0;    // the longest bond length the limits accept
    double Reach = 0;         // Lowest − (FreeLength + BondLength)
    double Bottom = 0;        // the lower of LayersBottom and Reach
};

// What the rounding of a free length and the body's head-side extra can add at most beyond the
// traced length: the largest rounding unit accepted (9.9 m) and the rest of 10 m.
inline constexpr double kFreeLengthSlack = 10.0;

StrataBottomParts StrataBottomOf(const Design& d);
// The same with the layers of `recognised` in place of those the design records (a recognition
// made for a design that is only read).
StrataBottomParts StrataBottomOf(const Design& d, const RecognisedLayers& recognised);

// The measuring bottom of the stratum polygons (StrataBottomOf(d).Bottom).
double StrataBottom(const Design& d);
double StrataBottom(const Design& d, const RecognisedLayers& recognised);

// How far a line's end may lie from the drawing's lower edge and still end on it: the gap the
// recognition closes at the section's sides (a line typed to the millimetre at the edge).
inline constexpr double kStrataEdgeGap = 0.001 + 1e-9;

// How far above the highest point of a polygon that holds no layer's point the layer above it is
// looked for (a millimetre: no layer of a section typed to the millimetre is thinner).
inline constexpr double kLayerProbeStep = 0.001;

// The distance of p from the segment a–b (from a alone when a and b coincide).
double SegmentDistance(const ZahyouPoint& p, const ZahyouPoint& a, const ZahyouPoint& b);

} // namespace strata
