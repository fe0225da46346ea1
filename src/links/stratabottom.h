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

} // namespace links
