#pragma once
// The slot counts and small row and range types shared by the case's working data and the
// reaction-body fitting.
#include "model/caseresults.h"

#include <array>
#include <cstdint>

namespace layout {

// Slope-range slots of a case (0 to 10; slot 10 is never laid out), row slots of a case
// (rows 0 to 100: a case has at most 101 rows), soil codes and the fixed result slots: the
// counts of the case results (model/caseresults.h).
using caseslots::kRangeSlots;
using caseslots::kRowSlots;
using caseslots::kSoilCodes;
using caseslots::kResultSlots;
using caseslots::kHeadExtraBase;
using caseslots::kStrataEntries;
using caseslots::RowArray;
using caseslots::RangeArray;

// The room a slope range leaves at its two ends after the layout of a case (m, along the
// slope face): TopGap is left free at the TopIndex end, BottomGap runs from the BottomIndex
// end of the usable length to the first row; UsableLength is the slope length less the
// exclusions.
struct RangeEndGap {
    double TopGap = 0;
    double BottomGap = 0;
    double UsableLength = 0;
};

// Section of the reaction body under a row (RowPositions): two 16-bit sizes in mm, the
// vertical then the horizontal size.
struct RowSectionPair {
    int16_t First = 0;
    int16_t Second = 0;
    friend bool operator==(const RowSectionPair&, const RowSectionPair&) = default;
};

} // namespace layout
