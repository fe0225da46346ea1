// Flat blocks (type 3) and cross blocks (type 4): cantilevers from the bearing plate under a
// uniform ground reaction.
#include "engines/reaction/designcommon.h"
#include "platform/angles.h"

#include <algorithm>
#include <cmath>

namespace Pavek16 {

namespace {

double holeArea(const DesignBasis& b)
{
    const double r = std::max(0.0, b.boxOut) / 2000;
    return angles::kPi * r * r;
}

InputFault blockFault(double V, double H, double td, const DesignBasis& basis)
{
    InputFault f = detail::forceFault(td);
    if (f == InputFault::None)
        f = detail::sizeFault(V);
    if (f == InputFault::None)
        f = detail::sizeFault(H);
    if (f == InputFault::None)
        f = detail::bearingFault(basis);
    return f;
}

} // namespace

SectionChoice designFlatBlock(double V, double H, double td, const DesignBasis& basis,
                              const std::vector<Candidate>& candidates, const HanData& data)
{
    DesignScratch scratch;
    return designFlatBlock(V, H, td, basis, candidates, data, scratch);
}

SectionChoice designFlatBlock(double V, double H, double td, const DesignBasis& basis,
                              const std::vector<Candidate>& candidates, const HanData& data, DesignScratch& scratch)
{
    SectionChoice none;
    none.fault = blockFault(V, H, td, basis);
    if (none.fault != InputFault::None)
        return none;
    const double area = V * H - holeArea(basis);
    if (!(area > 0)) {
        none.fault = InputFault::SizeInvalid;
        return none;
    }
    const double q = td / area;
    const double u = std::max(0.0, basis.plateWidth);
    // Cantilevers from the edge of the bearing plate; the whole width of the block loads them.
    const double lv = std::max(0.0, (V - u / 1000) / 2);
    const double lh = std::max(0.0, (H - u / 1000) / 2);
    detail::PlateLoads loads;
    loads.Mv = q * H * lv * lv / 2;
    loads.Mh = q * V * lh * lh / 2;

    auto load = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry&) {
        if (!(c.height > 0) || !(c.bars > 0))
            return false;
        detail::coverAndDepth(c, basis, trial.cover, trial.depth);
        if (!(trial.depth > 0))
            return false;
        const double h = c.height;
        blockVirtualWidths(V, H, u, trial.depth, h, basis.kasouhariType, basis.kasouhariLimit, loads.bv, loads.bh);
        if (!(loads.bv > 0) || !(loads.bh > 0))
            return false;
        // Shear at half the thickness from the plate edge.
        loads.Sv = q * H * std::max(0.0, lv - h / 2000);
        loads.Sh = q * V * std::max(0.0, lh - h / 2000);
        loads.punch = td - q * std::pow((u + trial.depth) / 1000, 2);
        trial.width = std::min(loads.bv, loads.bh);
        trial.height = h;
        trial.moment = std::max(loads.Mv, loads.Mh);
        trial.shear = std::max(loads.Sv, loads.Sh);
        trial.pressure = q;
        // Bars across the block: vertical bars over the width H, horizontal bars over V.
        trial.bars = static_cast<int>(std::floor(H * 1000 / c.bars)) + 1;
        return true;
    };
    auto bars = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry& closest) {
        return detail::tryPlateBars(c, data, basis, loads, trial, closest, scratch);
    };
    return detail::searchSections(candidates, load, bars);
}

SectionChoice designCrossBlock(double V, double H, double td, const DesignBasis& basis,
                               const std::vector<Candidate>& candidates, const HanData& data)
{
    DesignScratch scratch;
    return designCrossBlock(V, H, td, basis, candidates, data, scratch);
}

SectionChoice designCrossBlock(double V, double H, double td, const DesignBasis& basis,
                               const std::vector<Candidate>& candidates, const HanData& data, DesignScratch& scratch)
{
    SectionChoice none;
    none.fault = blockFault(V, H, td, basis);
    if (none.fault != InputFault::None)
        return none;
    const double u = std::max(0.0, basis.plateWidth);

    auto load = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry&) {
        if (!(c.width > 0) || !(c.height > 0))
            return false;
        detail::coverAndDepth(c, basis, trial.cover, trial.depth);
        if (!(trial.depth > 0))
            return false;
        const double bw = c.width / 1000;
        if (bw > std::min(V, H))
            return false;
        const double area = (V + H) * bw - bw * bw - holeArea(basis);
        if (!(area > 0))
            return false;
        const double q = td / area;
        const double l = std::max(0.0, (std::max(V, H) - u / 1000) / 2);
        trial.width = c.width;
        trial.height = c.height;
        trial.moment = q * bw * l * l / 2;
        trial.shear = q * bw * std::max(0.0, l - c.height / 2000); // at h/2 from the plate edge
        trial.pressure = q;
        return true;
    };
    auto bars = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry& closest) {
        return detail::tryBeamBars(c, data, basis, false, trial, closest, scratch);
    };
    return detail::searchSections(candidates, load, bars);
}

} // namespace Pavek16
