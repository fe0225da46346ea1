/*
 * Works out how deep the stratum polygons are closed, from the section's points, the edge of the
 * recognition and the anchor limits. StrataBottomOf settles the layers' edge first, then boxes the
 * finite points of the lines, and last takes the longest anchor off the lowest point. The forms
 * without a recognition use the design's own, and StrataBottom hands on just the final elevation.
 * The design is only read and no result is kept, so a call always measures its present state.
 */
#include "strata/stratabottom.h"

#include "engines/anchor/anccalc.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "strata/bridgeclient.h"

#include <algorithm>
#include <cmath>

namespace strata {

double SegmentDistance(const ZahyouPoint& p, const ZahyouPoint& a, const ZahyouPoint& b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    // Held to 0..1 so that past an end the distance runs to that end: a (0,0), b (10,0), p (13,4)
    // gives t = 1.3, cut to 1, and a distance of 5.
    const double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

namespace {

// A finite value, else `fallback`.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

StrataBottomParts StrataBottomOf(const Design& d) { return StrataBottomOf(d, d.Recognised); }

StrataBottomParts StrataBottomOf(const Design& d, const RecognisedLayers& recognised)
{
    StrataBottomParts p;
    p.ViewBottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    // An edge recorded for other lines must not count, so the stored print has to equal one made
    // now.
    p.LayersHeld = recognised.Recorded && recognised.Lines == StrataLinesPrint(d) && std::isfinite(recognised.Bottom);
    p.LayersBottom = p.LayersHeld ? recognised.Bottom : p.ViewBottom;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int line = 0; line <= kLastSectionLine; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (line != 0 && n < 2)
            continue; // a line of one point takes no part in the polygons or the anchor line
        for (int i = 0; i < n; ++i) {
            const ZahyouPoint& pt = d.ZahyouXY.at(line, i);
            if (!std::isfinite(pt.X) || !std::isfinite(pt.Y))
                continue;
            if (!p.HasSection) {
                xmin = xmax = pt.X;
                ymin = ymax = pt.Y;
                p.HasSection = true;
                continue;
            }
            xmin = std::min(xmin, pt.X);
            xmax = std::max(xmax, pt.X);
            ymin = std::min(ymin, pt.Y);
            ymax = std::max(ymax, pt.Y);
        }
    }
    // Lowest, Extent and the lengths stay 0 here, and Bottom may itself be non-finite.
    if (!p.HasSection || !std::isfinite(p.LayersBottom)) {
        p.Bottom = p.LayersBottom;
        p.Reach = p.LayersBottom;
        return p;
    }
    p.Lowest = ymin;
    p.Extent = std::hypot(xmax - xmin, ymax - ymin);

    // The allowance as the search takes it; a point on the line offset by it lies in the box
    // widened by it on every side, whose diagonal is the extent and less than three times it.
    const int option = vb::CInt(d.AnchorageAllowanceOption);
    p.Allowance = std::abs(finiteOr(option == 0 ? 0.5 : option == 1 ? 1.0 : d.AnchorageAllowance, 0.0));

    AncLimits limits;
    if (d.AncEngine)
        d.AncEngine->GetLimits(limits);
    const double freeMin = finiteOr(static_cast<double>(limits.freeLengthMin()), 0.0);
    // Extent 50 and allowance 0.5 give 61.5; with a bond length of 10 and Lowest 100, Reach is
    // 28.5.
    p.FreeLength = std::max(p.Extent + 3 * p.Allowance + kFreeLengthSlack, freeMin);
    p.BondLength = std::max({finiteOr(static_cast<double>(limits.bondLengthMax()), 0.0),
                             finiteOr(static_cast<double>(limits.class6LaMax()), 0.0),
                             finiteOr(static_cast<double>(limits.bondLengthMin()), 0.0), 0.0});
    p.Reach = p.Lowest - (p.FreeLength + p.BondLength);
    p.Bottom = std::min(p.LayersBottom, p.Reach);
    return p;
}

double StrataBottom(const Design& d) { return StrataBottomOf(d).Bottom; }

double StrataBottom(const Design& d, const RecognisedLayers& recognised)
{
    return StrataBottomOf(d, recognised).Bottom;
}

} // namespace strata
