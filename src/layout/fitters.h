#pragma once
// The fitters of the reaction-body types, called by Fit_Hanryokutai (layout/fitting.h).
//
// Each takes the case's fit data, the design anchor force Td and a result code, fits every
// group of the case and returns -1 when every group fitted, else 0 (the code then says why).
#include "layout/fitting.h"

#include <cstdint>
#include <vector>

namespace layout {

// What every fitter reads of the case: the design, the case data, the groups' slots and the
// spacings (vp vertical, a horizontal, m).
struct FitContext {
    Design& d;
    FitWork& work;
    std::vector<int> ranges; // group k lies on slope-range slot ranges[k]
    double vp = 0;
    double a = 0;

    int16_t groupCount() const { return static_cast<int16_t>(ranges.size()); }
    // Anchors of group k.
    int16_t anchors(int k) const { return work.Counts[static_cast<size_t>(ranges[static_cast<size_t>(k)])]; }
    const RangeEndGap& gaps(int k) const { return work.EndGaps[static_cast<size_t>(ranges[static_cast<size_t>(k)])]; }
    Pavek16::HanGroupRecord& group(int k) { return work.HanGroups[static_cast<size_t>(k)]; }
};

// Frames (types 1 and 2).
int16_t Fit_NoriWaku(FitContext& c, double& td, int16_t& code);
// Flat block (type 3) and cross block (type 4).
int16_t Fit_HeibanBlock(FitContext& c, double& td, int16_t& code);
int16_t Fit_JyujiBlock(FitContext& c, double& td, int16_t& code);
// Continuous plate (type 5).
int16_t Fit_Renzokuban(FitContext& c, double& td, int16_t& code);
// RC pressure plate (type 6) and bought products (type 7 and above, and below 1).
int16_t Fit_NijiSeihin(FitContext& c, double& td, double& drillDiameter, int16_t& code);

} // namespace layout
