// Frames (types 1, 2) and the continuous plate (type 5): beams on an elastic foundation.
#include "engines/reaction/designcommon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pavek16 {

using detail::RebarTry;

namespace {

double meanOf(const std::vector<double>& v)
{
    if (v.empty())
        return 0;
    double s = 0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

BeamModel beamOf(double upper, int spans, double pitch, double lower, double kB, double EI)
{
    BeamModel m;
    const int n = std::max(0, spans);
    m.length = upper + n * pitch + lower;
    m.EI = EI;
    m.kB = kB;
    m.loads.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        m.loads.push_back({upper + i * pitch, 1.0});
    return m;
}

// Keeps the try whose worst check comes closest to passing.
void keepBest(SectionChoice& best, double& bestRatio, const SectionChoice& trial)
{
    const double r = trial.checks.worstRatio();
    if (r < bestRatio) {
        bestRatio = r;
        best = trial;
        best.found = false;
    }
}

} // namespace

GridSolution solveGrid(const FrameGeometry& g, double kBv, double EIv, double kBh, double EIh)
{
    GridSolution s;
    s.vertical = solveBeam(beamOf(g.upper, g.tateSpans, g.vp, g.lower, kBv, EIv));
    const bool same = g.left == g.upper && g.right == g.lower && g.yokoSpans == g.tateSpans && g.a == g.vp
        && kBh == kBv && EIh == EIv;
    s.horizontal = same ? s.vertical : solveBeam(beamOf(g.left, g.yokoSpans, g.a, g.right, kBh, EIh));
    if (!s.vertical.ok || !s.horizontal.ok)
        return s;
    const double fv = meanOf(s.vertical.loadDeflections);
    const double fh = meanOf(s.horizontal.loadDeflections);
    if (!(fv + fh > 0))
        return s;
    s.share = fh / (fv + fh);
    s.ok = true;
    return s;
}

SectionChoice designFrame(const FrameGeometry& g, double td, const DesignBasis& basis,
                          const std::vector<Candidate>& candidates, const HanData& data)
{
    SectionChoice best;
    double bestRatio = std::numeric_limits<double>::infinity();
    struct Solved {
        double B, H;
        GridSolution grid;
    };
    std::vector<Solved> solved;

    for (const Candidate& c : candidates) {
        if (!(c.width > 0) || !(c.height > 0))
            continue;
        const double B = c.width / 1000;
        const double H = c.height / 1000;
        const GridSolution* grid = nullptr;
        for (const Solved& s : solved)
            if (s.B == B && s.H == H)
                grid = &s.grid;
        if (!grid) {
            const double EI = basis.E * B * H * H * H / 12;
            solved.push_back({B, H, solveGrid(g, basis.k * B, EI, basis.k * B, EI)});
            grid = &solved.back().grid;
        }
        if (!grid->ok)
            continue;
        const double sv = grid->share;
        const double sh = 1 - sv;
        const double M = td * std::max(sv * grid->vertical.maxMoment, sh * grid->horizontal.maxMoment);
        const double S = td * std::max(sv * grid->vertical.maxShear, sh * grid->horizontal.maxShear);
        const double y = td * std::max(sv * grid->vertical.maxDeflection, sh * grid->horizontal.maxDeflection);
        const double q = basis.k * y;

        double cover = 0, depth = 0;
        detail::coverAndDepth(c, basis, cover, depth);
        if (!(depth > 0))
            continue;

        SectionChoice trial;
        trial.candidate = &c;
        trial.width = c.width;
        trial.height = c.height;
        trial.cover = cover;
        trial.depth = depth;
        trial.moment = M;
        trial.shear = S;
        trial.pressure = q;
        trial.beta = characteristicValue(basis.k * B, basis.E * B * H * H * H / 12);
        trial.share = sv;
        trial.deflection = y;

        if (basis.bearingUsed && q > basis.qa) { // no arrangement of bars helps
            trial.checks.clear();
            trial.checks.add(CheckKind::Bearing, q, basis.qa);
            keepBest(best, bestRatio, trial);
            continue;
        }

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
            detail::memberChecks(basis, basis.limitState, s, M, S, trial.checks);
            trial.bars = t.bars;
            trial.bar = t.bar;
            trial.stirrup = s.Aw > 0 ? stirrupBar : nullptr;
            trial.legs = s.Aw > 0 ? c.legs : 0;
            trial.pitch = s.Aw > 0 ? pitch : 0;
            return trial.checks.ok();
        };
        for (const RebarTry& t : tries) {
            // With the closest stirrups first: when that fails, no pitch helps.
            if (!evaluate(t, pitches.back())) {
                keepBest(best, bestRatio, trial);
                continue;
            }
            for (double pitch : pitches) { // the widest pitch that passes
                if (evaluate(t, pitch)) {
                    trial.found = true;
                    return trial;
                }
            }
        }
    }
    return best;
}

SectionChoice designContinuousPlate(const FrameGeometry& g, double td, const DesignBasis& basis,
                                    const std::vector<Candidate>& candidates, const HanData& data)
{
    SectionChoice best;
    double bestRatio = std::numeric_limits<double>::infinity();
    const double u = std::max(0.0, basis.plateWidth);

    for (const Candidate& c : candidates) {
        if (!(c.height > 0) || !(c.bars > 0))
            continue;
        double cover = 0, depth = 0;
        detail::coverAndDepth(c, basis, cover, depth);
        if (!(depth > 0))
            continue;
        const double h = c.height;
        double bv = 0, bh = 0; // vertical and horizontal strip
        plateVirtualWidths(g, u, depth, h, basis.kasouhariType, basis.kasouhariLimit, bv, bh);
        if (!(bv > 0) || !(bh > 0))
            continue;
        const double H = h / 1000;
        const double EIv = basis.E * (bv / 1000) * H * H * H / 12;
        const double EIh = basis.E * (bh / 1000) * H * H * H / 12;
        const GridSolution grid = solveGrid(g, basis.k * bv / 1000, EIv, basis.k * bh / 1000, EIh);
        if (!grid.ok)
            continue;
        const double sv = grid.share;
        const double sh = 1 - sv;
        const double Mv = td * sv * grid.vertical.maxMoment;
        const double Sv = td * sv * grid.vertical.maxShear;
        const double Mh = td * sh * grid.horizontal.maxMoment;
        const double Sh = td * sh * grid.horizontal.maxShear;
        const double y = td * std::max(sv * grid.vertical.maxDeflection, sh * grid.horizontal.maxDeflection);
        const double q = basis.k * y;
        const double yAnchor = td * sv * meanOf(grid.vertical.loadDeflections);
        const double qAnchor = basis.k * yAnchor;
        const double punch = td - qAnchor * std::pow((u + depth) / 1000, 2);

        SectionChoice trial;
        trial.candidate = &c;
        trial.width = std::min(bv, bh);
        trial.height = h;
        trial.cover = cover;
        trial.depth = depth;
        trial.moment = std::max(Mv, Mh);
        trial.shear = std::max(Sv, Sh);
        trial.pressure = q;
        trial.beta = characteristicValue(basis.k * bv / 1000, EIv);
        trial.share = sv;
        trial.deflection = y;

        for (const RebarTry& t : detail::pitchTries(c, data)) {
            trial.checks.clear();
            if (basis.bearingUsed)
                trial.checks.add(CheckKind::Bearing, q, basis.qa);
            checkPunching(punch * 1e3, u, depth, basis.allowable.punching, trial.checks);
            auto strip = [&](double b, double M, double S) {
                detail::memberChecks(basis, false, detail::plateStrip(b, h, depth, cover, *t.bar, c.bars), M, S,
                                     trial.checks);
            };
            strip(bv, Mv, Sv);
            strip(bh, Mh, Sh);
            trial.bar = t.bar;
            trial.bars = std::max(1, static_cast<int>(std::floor(trial.width / c.bars)));
            if (trial.checks.ok()) {
                trial.found = true;
                return trial;
            }
            keepBest(best, bestRatio, trial);
        }
    }
    return best;
}

} // namespace Pavek16
