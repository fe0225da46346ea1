// Flat blocks (type 3) and cross blocks (type 4): cantilevers from the bearing plate under a
// uniform ground reaction.
#include "engines/reaction/designcommon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Pavek16 {

using detail::RebarTry;

namespace {

double holeArea(const DesignBasis& b)
{
    const double r = std::max(0.0, b.boxOut) / 2000;
    return std::numbers::pi * r * r;
}

} // namespace

SectionChoice designFlatBlock(double V, double H, double td, const DesignBasis& basis,
                              const std::vector<Candidate>& candidates, const HanData& data)
{
    SectionChoice best;
    double bestRatio = std::numeric_limits<double>::infinity();
    if (!(V > 0) || !(H > 0))
        return best;
    const double area = V * H - holeArea(basis);
    if (!(area > 0))
        return best;
    const double q = td / area;
    const double u = std::max(0.0, basis.plateWidth);
    // Cantilevers from the edge of the bearing plate; the whole width of the block loads them.
    const double lv = std::max(0.0, (V - u / 1000) / 2);
    const double lh = std::max(0.0, (H - u / 1000) / 2);
    const double Mv = q * H * lv * lv / 2;
    const double Mh = q * V * lh * lh / 2;

    for (const Candidate& c : candidates) {
        if (!(c.height > 0) || !(c.bars > 0))
            continue;
        double cover = 0, depth = 0;
        detail::coverAndDepth(c, basis, cover, depth);
        if (!(depth > 0))
            continue;
        const double h = c.height;
        double bv = 0, bh = 0;
        blockVirtualWidths(V, H, u, depth, h, basis.kasouhariType, basis.kasouhariLimit, bv, bh);
        if (!(bv > 0) || !(bh > 0))
            continue;

        // Shear at half the thickness from the plate edge.
        const double Sv = q * H * std::max(0.0, lv - h / 2000);
        const double Sh = q * V * std::max(0.0, lh - h / 2000);

        SectionChoice trial;
        trial.candidate = &c;
        trial.width = std::min(bv, bh);
        trial.height = h;
        trial.cover = cover;
        trial.depth = depth;
        trial.moment = std::max(Mv, Mh);
        trial.shear = std::max(Sv, Sh);
        trial.pressure = q;
        const double punch = td - q * std::pow((u + depth) / 1000, 2);

        for (const RebarTry& t : detail::pitchTries(c, data)) {
            trial.checks.clear();
            if (basis.bearingUsed)
                trial.checks.add(CheckKind::Bearing, q, basis.qa);
            checkPunching(punch * 1e3, u, depth, basis.allowable.punching, trial.checks);
            auto cantilever = [&](double b, double M, double S) {
                detail::memberChecks(basis, false, detail::plateStrip(b, h, depth, cover, *t.bar, c.bars), M, S,
                                     trial.checks);
            };
            cantilever(bv, Mv, Sv);
            cantilever(bh, Mh, Sh);
            trial.bar = t.bar;
            // Bars across the block: vertical bars over the width H, horizontal bars over V.
            trial.bars = static_cast<int>(std::floor(H * 1000 / c.bars)) + 1;
            if (trial.checks.ok()) {
                trial.found = true;
                return trial;
            }
            const double r = trial.checks.worstRatio();
            if (r < bestRatio) {
                bestRatio = r;
                best = trial;
            }
        }
    }
    best.found = false;
    return best;
}

SectionChoice designCrossBlock(double V, double H, double td, const DesignBasis& basis,
                               const std::vector<Candidate>& candidates, const HanData& data)
{
    SectionChoice best;
    double bestRatio = std::numeric_limits<double>::infinity();
    if (!(V > 0) || !(H > 0))
        return best;
    const double u = std::max(0.0, basis.plateWidth);

    for (const Candidate& c : candidates) {
        if (!(c.width > 0) || !(c.height > 0))
            continue;
        double cover = 0, depth = 0;
        detail::coverAndDepth(c, basis, cover, depth);
        if (!(depth > 0))
            continue;
        const double bw = c.width / 1000;
        if (bw > std::min(V, H))
            continue;
        const double area = (V + H) * bw - bw * bw - holeArea(basis);
        if (!(area > 0))
            continue;
        const double q = td / area;
        const double l = std::max(0.0, (std::max(V, H) - u / 1000) / 2);
        const double M = q * bw * l * l / 2;
        const double S = q * bw * std::max(0.0, l - c.height / 2000); // at h/2 from the plate edge

        SectionChoice trial;
        trial.candidate = &c;
        trial.width = c.width;
        trial.height = c.height;
        trial.cover = cover;
        trial.depth = depth;
        trial.moment = M;
        trial.shear = S;
        trial.pressure = q;

        const std::vector<RebarTry> tries = detail::faceTries(c, data, c.width, cover);
        const std::vector<double> pitches = detail::stirrupPitches(c, basis);
        const RebarSize* stirrupBar = c.stirrups ? data.rebar(c.stirrupBar) : nullptr;
        auto evaluate = [&](const RebarTry& t, double pitch) {
            trial.checks.clear();
            if (basis.bearingUsed)
                trial.checks.add(CheckKind::Bearing, q, basis.qa);
            RcSection s;
            s.b = c.width;
            s.h = c.height;
            s.d = depth;
            s.cover = cover;
            s.As = t.area;
            s.AsC = t.area;
            s.bars = t.bars;
            s.barDia = t.bar->diameter;
            s.perimeter = t.bars * t.bar->perimeter;
            if (pitch > 0 && stirrupBar) {
                s.Aw = c.legs * stirrupBar->area;
                s.s = pitch;
            }
            detail::memberChecks(basis, false, s, M, S, trial.checks);
            trial.bars = t.bars;
            trial.bar = t.bar;
            trial.stirrup = s.Aw > 0 ? stirrupBar : nullptr;
            trial.legs = s.Aw > 0 ? c.legs : 0;
            trial.pitch = s.Aw > 0 ? pitch : 0;
            return trial.checks.ok();
        };
        for (const RebarTry& t : tries) {
            if (!evaluate(t, pitches.back())) {
                const double r = trial.checks.worstRatio();
                if (r < bestRatio) {
                    bestRatio = r;
                    best = trial;
                }
                continue;
            }
            for (double pitch : pitches) {
                if (evaluate(t, pitch)) {
                    trial.found = true;
                    return trial;
                }
            }
        }
    }
    best.found = false;
    return best;
}

} // namespace Pavek16
