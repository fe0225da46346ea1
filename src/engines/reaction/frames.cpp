// Frames (types 1, 2) and the continuous plate (type 5): a grid of crossing beams on the
// elastic foundation (grid.cpp).
#include "engines/reaction/designcommon.h"

#include <algorithm>
#include <cmath>

namespace Pavek16 {

namespace {

// The grids solved for the sections of one fit: sections of the same size share theirs.
// The list is the scratch's (cleared here, its storage kept).
class GridCache {
public:
    GridCache(std::vector<detail::SolvedGrid>& grids, size_t sections) : grids_(grids)
    {
        // Entries left from an earlier fit must go: the lookup compares only B and H, so a grid
        // solved for another geometry or foundation would otherwise be returned as a match.
        grids_.clear();
        // One slot per candidate is enough, because each candidate adds at most one grid; the list
        // then never reallocates and the references handed out by `of` stay valid.
        grids_.reserve(sections);
    }
    // B and H are in metres and are compared exactly. The geometry and basis are not part of the
    // lookup, so all calls on one cache must pass the same ones.
    const GridSolution& of(const FrameGeometry& g, double B, double H, const DesignBasis& basis)
    {
        for (const detail::SolvedGrid& e : grids_)
            if (e.B == B && e.H == H)
                return e.grid;
        // Second moment of a rectangle, B·H³/12: B = 0.5 and H = 0.6 give 0.5 × 0.216 / 12 = 0.009
        // m⁴.
        const double EI = basis.E * B * H * H * H / 12;
        // Both beam directions get the same section. A grid that fails to solve is stored too, so
        // its size is not solved again.
        grids_.push_back({B, H, solveGrid(g, basis.k * B, EI, basis.k * B, EI)});
        return grids_.back().grid;
    }

private:
    // Borrowed, not owned: the scratch must outlive the cache, and a second cache on the same
    // scratch would clear this one's grids.
    std::vector<detail::SolvedGrid>& grids_;
};

// The first fault found is the one reported, in the order force, grid, bearing, limit state.
InputFault frameFault(const FrameGeometry& g, double td, const DesignBasis& basis)
{
    InputFault f = detail::forceFault(td);
    if (f == InputFault::None)
        f = detail::gridFault(g, basis);
    if (f == InputFault::None)
        f = detail::bearingFault(basis);
    // Without its values the limit-state check cannot be made at all: not a failed check.
    if (f == InputFault::None && basis.limitState && !basis.limit.valid)
        f = InputFault::LimitStateInvalid;
    return f;
}

} // namespace

// The result points at its candidate inside `candidates`, so that list must outlive the result.
SectionChoice designFrame(const FrameGeometry& g, double td, const DesignBasis& basis,
                          const std::vector<Candidate>& candidates, const HanData& data)
{
    DesignScratch scratch;
    return designFrame(g, td, basis, candidates, data, scratch);
}

SectionChoice designFrame(const FrameGeometry& g, double td, const DesignBasis& basis,
                          const std::vector<Candidate>& candidates, const HanData& data, DesignScratch& scratch)
{
    SectionChoice none;
    none.fault = frameFault(g, td, basis);
    if (none.fault != InputFault::None)
        return none;
    GridCache grids(scratch.grids, candidates.size());

    auto load = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry& closest) {
        // Written as negated comparisons so that a NaN size is skipped as well as zero or a
        // negative one.
        if (!(c.width > 0) || !(c.height > 0))
            return false;
        const double B = c.width / 1000;
        const double H = c.height / 1000;
        const GridSolution& grid = grids.of(g, B, H, basis);
        if (!grid.ok)
            return false;
        detail::coverAndDepth(c, basis, trial.cover, trial.depth);
        if (!(trial.depth > 0))
            return false;
        // One section serves both beams: the larger moment and shear of the two.
        trial.width = c.width;
        trial.height = c.height;
        // The grid is solved for a unit anchor force and is linear, so multiplying by td gives the
        // real moments, shears and settlements.
        trial.moment = td * std::max(grid.vertical.maxMoment(), grid.horizontal.maxMoment());
        trial.shear = td * std::max(grid.vertical.maxShear, grid.horizontal.maxShear);
        trial.deflection = td * grid.maxDeflection();
        trial.pressure = basis.k * trial.deflection;
        trial.beta = characteristicValue(basis.k * B, basis.E * B * H * H * H / 12);
        trial.share = grid.share;
        // The pressure depends on the concrete size alone, so the candidate ends here; it is still
        // offered, so that it can be reported if nothing passes.
        if (basis.bearingUsed && trial.pressure > basis.qa) { // no arrangement of bars helps
            trial.checks.add(CheckKind::Bearing, trial.pressure, basis.qa);
            closest.offer(trial);
            return false;
        }
        return true;
    };
    auto bars = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry& closest) {
        return detail::tryBeamBars(c, data, basis, basis.limitState, trial, closest, scratch);
    };
    return detail::searchSections(candidates, load, bars);
}

SectionChoice designContinuousPlate(const FrameGeometry& g, double td, const DesignBasis& basis,
                                    const std::vector<Candidate>& candidates, const HanData& data)
{
    DesignScratch scratch;
    return designContinuousPlate(g, td, basis, candidates, data, scratch);
}

SectionChoice designContinuousPlate(const FrameGeometry& g, double td, const DesignBasis& basis,
                                    const std::vector<Candidate>& candidates, const HanData& data,
                                    DesignScratch& scratch)
{
    SectionChoice none;
    none.fault = frameFault(g, td, basis);
    if (none.fault != InputFault::None)
        return none;
    // A negative plate width counts as zero.
    const double u = std::max(0.0, basis.plateWidth);
    // Shared by the two lambdas: `load` fills it for a candidate and `bars` reads it straight
    // afterwards, so it always belongs to the candidate being tried.
    detail::PlateLoads loads;

    auto load = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry&) {
        if (!(c.height > 0) || !(c.bars > 0))
            return false;
        detail::coverAndDepth(c, basis, trial.cover, trial.depth);
        if (!(trial.depth > 0))
            return false;
        const double h = c.height;
        // The strip widths (mm) depend on the candidate's depth and thickness, so the grid is
        // solved for each candidate rather than looked up by size.
        plateVirtualWidths(g, u, trial.depth, h, basis.kasouhariType, basis.kasouhariLimit, loads.bv, loads.bh);
        if (!(loads.bv > 0) || !(loads.bh > 0))
            return false;
        const double H = h / 1000;
        const double EIv = basis.E * (loads.bv / 1000) * H * H * H / 12;
        const double EIh = basis.E * (loads.bh / 1000) * H * H * H / 12;
        const GridSolution grid = solveGrid(g, basis.k * loads.bv / 1000, EIv, basis.k * loads.bh / 1000, EIh);
        if (!grid.ok)
            return false;
        loads.Mv = td * grid.vertical.maxMoment();
        loads.Sv = td * grid.vertical.maxShear;
        loads.Mh = td * grid.horizontal.maxMoment();
        loads.Sh = td * grid.horizontal.maxShear;
        // Punching: the ground under the bearing plate takes part of the force; the anchor
        // that settles least (the least ground reaction) governs.
        const double qAnchor = basis.k * td * grid.minAnchorDeflection;
        // The relieving area is a square of side u + depth: u = 300 and depth = 200 give 0.5² =
        // 0.25 m², so at 200 kN/m² a force of 400 kN punches with 350 kN.
        loads.punch = td - qAnchor * std::pow((u + trial.depth) / 1000, 2);
        // The trial records the narrower strip with the larger moment and shear of the two
        // directions; the bar checks receive each strip's own values through `loads`.
        trial.width = std::min(loads.bv, loads.bh);
        trial.height = h;
        trial.moment = std::max(loads.Mv, loads.Mh);
        trial.shear = std::max(loads.Sv, loads.Sh);
        trial.deflection = td * grid.maxDeflection();
        trial.pressure = basis.k * trial.deflection;
        trial.beta = characteristicValue(basis.k * loads.bv / 1000, EIv);
        trial.share = grid.share;
        // Here `c.bars` is a pitch in mm: a 1250 mm strip at 200 mm gives 6.25, rounded down to 6
        // bars, and a strip narrower than the pitch still counts one.
        trial.bars = std::max(1, static_cast<int>(std::floor(trial.width / c.bars)));
        return true;
    };
    auto bars = [&](const Candidate& c, SectionChoice& trial, detail::ClosestTry& closest) {
        return detail::tryPlateBars(c, data, basis, loads, trial, closest, scratch);
    };
    return detail::searchSections(candidates, load, bars);
}

} // namespace Pavek16
