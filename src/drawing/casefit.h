#pragma once
// The reaction-body fitting of a drawn case, on a fit buffer of the drawing's own (the search's
// fit data is never touched, the design only read), and the sizes the drawings read from the
// fitted group records.
#include "drawing/drawprims.h"
#include "records/ancrecords.h"
#include "records/kekkarecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;

namespace Pavek16 {
class HanGroupRecord;
}

namespace drawing {

// Row slots of a case (rows 0 to 100).
constexpr int kCaseRowSlots = 101;

// What the fitting of a drawn case needs of its layout.
struct CaseFitInput {
    double CurA = 0;          // horizontal spacing a, m
    double VerticalPitch = 0; // vertical spacing of the rows, m
    int16_t CurrentSpec = 0;  // position of the tendon specification among the case's results
    std::array<int16_t, 11> Counts{};  // rows per range slot, -1 unused
    std::array<double, 11> TopGaps{};  // room above the highest row of each range, m
    std::array<double, 11> BottomGaps{}; // room below the lowest row, m
    std::array<double, 11> UsableLengths{}; // usable slope length of each range, m
    // The anchor engine's per-tendon records of the case (entry CurrentSpec + 1 is the one fitted).
    std::vector<AncTendonResult> AncRecords;
};

// The fitted bodies as the drawing reads them.
struct CaseBodies {
    int16_t FitResult = -1;                            // 0 fitted; -1 not fitted
    std::array<HanGroupSizes, 11> Groups{};            // per range slot
    std::array<std::array<int16_t, 2>, kCaseRowSlots> RowSections{}; // per row from 1 (entry 0 the default): height, width mm
    QString ProductName;                               // product name of group 0
};

// The sizes of one group record: SizeA and SizeB the two lengths, Width and Thickness the
// horizontal and vertical section sizes, SpecText the first specification text, Pitch the
// vertical and horizontal spacing.
HanGroupSizes SizesOf(const Pavek16::HanGroupRecord& r);

// Fits the bodies of the case for the result `record`; returns the fit result (0 fitted).
int16_t FitCaseBodies(const Design& d, const CaseFitInput& in, const KekkaRecord& record, CaseBodies& out);

} // namespace drawing
