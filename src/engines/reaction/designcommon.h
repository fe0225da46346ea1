#pragma once
// Helpers shared by the design functions of the reaction bodies.
#include "engines/reaction/design.h"

#include <vector>

namespace Pavek16::detail {

// One arrangement of main bars to try: a count and a size, in the order of their steel area.
struct RebarTry {
    int bars = 0;
    const RebarSize* bar = nullptr;
    double area = 0;
};

// Arrangements of a frame or cross-block section: counts from the section's count up to
// its largest count, sizes over its rebar range, only those whose bars fit in one layer
// of the width (clear spacing at least the bar size and 25 mm).
std::vector<RebarTry> faceTries(const Candidate& c, const HanData& data, double width, double cover);
// Bar sizes of a plate section over its rebar range (the pitch is the section's).
std::vector<RebarTry> pitchTries(const Candidate& c, const HanData& data);

// The shear-reinforcement pitches to try: with stirrups from the largest pitch down to the
// smallest in 50 mm steps; without them one try with no reinforcement.
std::vector<double> stirrupPitches(const Candidate& c, const DesignBasis& b);

// The cover to the bar centres and the effective depth of a candidate (mm).
void coverAndDepth(const Candidate& c, const DesignBasis& b, double& cover, double& depth);

// A strip of width b (mm) of a plate of thickness h with bars of size `bar` at `pitch` (mm),
// both faces alike: the section the plate checks work on.
RcSection plateStrip(double b, double h, double depth, double cover, const RebarSize& bar, double pitch);

// Checks of a member under the moment M (kN·m) and shear S (kN) that the anchor force Td
// causes: allowable stresses, or the limit states when `limitState`.
void memberChecks(const DesignBasis& b, bool limitState, const RcSection& s, double M, double S, CheckList& out);

} // namespace Pavek16::detail
