#pragma once
// Helpers shared by the design functions of the reaction bodies.
#include "engines/reaction/design.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Pavek16::detail {

// Arrangements of a frame or cross-block section into `tries` (cleared first): counts from
// the section's count up to its largest count, sizes over its rebar range, only those whose
// bars fit in one layer of the width (clear spacing at least the bar size and 25 mm); in the
// order of their steel area, arrangements of equal area in the order they were made.
void faceTries(const Candidate& c, const HanData& data, double width, double cover, std::vector<RebarTry>& tries);
// Bar sizes of a plate section over its rebar range (the pitch is the section's), into
// `tries` (cleared first).
void pitchTries(const Candidate& c, const HanData& data, std::vector<RebarTry>& tries);

// The shear-reinforcement pitches to try, into `pitches` (cleared first): with stirrups from
// the largest pitch down to the smallest in 50 mm steps; without them one try with no
// reinforcement.
void stirrupPitches(const Candidate& c, const DesignBasis& b, std::vector<double>& pitches);

// The cover to the bar centres and the effective depth of a candidate (mm).
void coverAndDepth(const Candidate& c, const DesignBasis& b, double& cover, double& depth);

// A strip of width b (mm) of a plate of thickness h with bars of size `bar` at `pitch` (mm),
// both faces alike: the section the plate checks work on.
RcSection plateStrip(double b, double h, double depth, double cover, const RebarSize& bar, double pitch);

// Checks of a member under the moment M (kN·m) and shear S (kN) that the anchor force Td
// causes: allowable stresses, or the limit states when `limitState`.
void memberChecks(const DesignBasis& b, bool limitState, const RcSection& s, double M, double S, CheckList& out);

// --- inputs that make a design impossible ----------------------------------------------------
// Td in kN: 0 is missing; negative, infinite or not a number is wrong.
InputFault forceFault(double td);
// The allowable ground bearing, when it is used, must be a positive number.
InputFault bearingFault(const DesignBasis& b);
// The grid of a frame or continuous plate: spacings, span counts, overhangs, k and E.
InputFault gridFault(const FrameGeometry& g, const DesignBasis& b);
// A size of a body (m) must be a positive number.
inline InputFault sizeFault(double x) { return x > 0 && std::isfinite(x) ? InputFault::None : InputFault::SizeInvalid; }

// --- the section-trial loop ----------------------------------------------------------------

// The closest try when no section passes: the one whose worst check comes closest.
class ClosestTry {
public:
    void offer(const SectionChoice& trial)
    {
        const double r = trial.checks.worstRatio();
        if (r < ratio_) {
            ratio_ = r;
            best_ = trial;
            best_.found = false;
        }
    }
    const SectionChoice& best() const { return best_; }

private:
    SectionChoice best_;
    double ratio_ = std::numeric_limits<double>::infinity();
};

// Bars of a beam section (frames, cross blocks) of `trial` (its moment, shear and ground
// pressure set): the arrangements in the order of their steel area, with stirrups the widest
// pitch that passes. True with `trial` holding the first arrangement that passes every check.
bool tryBeamBars(const Candidate& c, const HanData& data, const DesignBasis& basis, bool limitState,
                 SectionChoice& trial, ClosestTry& closest, DesignScratch& scratch);

// The loads of a plate section (flat blocks, continuous plates): the bending and shear of
// the strip of each direction and the force punching through around the bearing plate.
struct PlateLoads {
    double bv = 0, Mv = 0, Sv = 0; // strip carrying the vertical bending: width mm, kN·m, kN
    double bh = 0, Mh = 0, Sh = 0; // strip carrying the horizontal bending
    double punch = 0;              // kN
};
// Bar sizes of a plate section at its pitch: punching and the two strips. True with `trial`
// holding the first size that passes every check.
bool tryPlateBars(const Candidate& c, const HanData& data, const DesignBasis& basis, const PlateLoads& loads,
                  SectionChoice& trial, ClosestTry& closest, DesignScratch& scratch);

// The section-trial loop of frames, blocks and plates: the candidates in list order; for each
// `load`(candidate, trial, closest) sets the body's loads on the trial (false skips the
// candidate), then `bars`(candidate, trial, closest) tries its bar arrangements (true at
// the first that passes). The first passing try is the answer; else the closest try; when
// no candidate could be tried at all, "not computable" (NoSection).
template <class Load, class Bars>
SectionChoice searchSections(const std::vector<Candidate>& candidates, Load&& load, Bars&& bars)
{
    ClosestTry closest;
    SectionChoice trial;
    for (const Candidate& c : candidates) {
        trial = SectionChoice();
        trial.candidate = &c;
        if (!load(c, trial, closest))
            continue;
        if (bars(c, trial, closest)) {
            trial.found = true;
            return trial;
        }
    }
    SectionChoice best = closest.best();
    if (!best.candidate)
        best.fault = InputFault::NoSection;
    return best;
}

} // namespace Pavek16::detail
