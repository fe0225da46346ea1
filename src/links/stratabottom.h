#pragma once
// The elevation the stratum polygons are closed at wherever soils and drilling lengths are
// measured on them: the strata recognition (whose numbering of the layers the strata table and
// every measurement share), the search, a stored case computed again for a drawing or a
// hand-over, the single design's lengths by soil and the common terrain file's layers.
//
// It lies below the section and below every anchor that can be laid out on it: the lower of
// the display range's lower edge and the section's lowest point less the longest anchor the
// conditions allow. So the display range changes the picture only; where the range already
// reaches below every anchor, the polygons are those of the range, as they always were.
#include <vector>

class Design;

namespace links {

// The parts of the bottom, for the tests and the notes.
struct StrataBottomParts {
    double ViewBottom = 0;    // the lower edge of the display range
    bool HasSection = false;  // a point of the section was found
    double Lowest = 0;        // the section's lowest typed point
    double Extent = 0;        // the diagonal of the box of the section's typed points
    double Allowance = 0;     // the insertion allowance in force
    double FreeLength = 0;    // the longest free length: extent + allowance + 10 m, at least the minimum
    double BondLength = 0;    // the longest bond length the limits accept
    double Reach = 0;         // Lowest − (FreeLength + BondLength)
    double Bottom = 0;        // the lower of ViewBottom and Reach
};

// What the rounding of a free length and the body's head-side extra can add at most beyond the
// traced length: the largest rounding unit accepted (9.9 m) and the rest of 10 m.
inline constexpr double kFreeLengthSlack = 10.0;

StrataBottomParts StrataBottomOf(const Design& d);

// The measuring bottom of the stratum polygons (StrataBottomOf(d).Bottom).
double StrataBottom(const Design& d);

// How far a line's end may lie from the drawing's lower edge and still end on it: the gap the
// recognition closes at the section's sides (a line typed to the millimetre at the edge).
inline constexpr double kStrataEdgeGap = 0.001 + 1e-9;

// A stratum line's end carried on straight down, from (X, Top) to (X, Bottom).
struct StrataContinuation {
    double X = 0, Top = 0, Bottom = 0;
};

// A stratum line that ends on the drawing's lower edge divided its layers where the polygons
// were closed at that edge. Closed deeper, it would end inside the section and divide nothing:
// the two layers would merge and the layers after them be numbered anew. So every end of a
// stratum line (two points or more) that lies within kStrataEdgeGap of the display range's
// lower edge or of the section's lowest point (StrataBottomParts::Lowest: the drawing's bottom
// whatever the range, so lowering the range changes nothing) and above the measuring bottom,
// more than the gap inside the section's sides (an end at a side closes there already), is
// continued straight down to the measuring bottom: one piece a position, from the highest of
// its ends, left to right. Only the measuring polygons take these pieces; the picture keeps the
// lines as typed (links::CreateTisouPolygon).
std::vector<StrataContinuation> StrataContinuations(const Design& d);

} // namespace links
