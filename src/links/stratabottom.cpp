#include "links/stratabottom.h"

#include "engines/anchor/anccalc.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace links {

namespace {

// The lines of the section: ground, slip surface, anchorage ground and the twenty strata lines.
constexpr int kLastSectionLine = 22;
// The first of the strata lines.
constexpr int kFirstStrataLine = 3;

// A finite value, else `fallback`.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

StrataBottomParts StrataBottomOf(const Design& d)
{
    StrataBottomParts p;
    p.ViewBottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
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
    if (!p.HasSection || !std::isfinite(p.ViewBottom)) {
        p.Bottom = p.ViewBottom;
        p.Reach = p.ViewBottom;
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
    p.FreeLength = std::max(p.Extent + 3 * p.Allowance + kFreeLengthSlack, freeMin);
    p.BondLength = std::max({finiteOr(static_cast<double>(limits.bondLengthMax()), 0.0),
                             finiteOr(static_cast<double>(limits.class6LaMax()), 0.0),
                             finiteOr(static_cast<double>(limits.bondLengthMin()), 0.0), 0.0});
    p.Reach = p.Lowest - (p.FreeLength + p.BondLength);
    p.Bottom = std::min(p.ViewBottom, p.Reach);
    return p;
}

double StrataBottom(const Design& d) { return StrataBottomOf(d).Bottom; }

std::vector<StrataContinuation> StrataContinuations(const Design& d)
{
    std::vector<StrataContinuation> out;
    const int ground = std::clamp<int>(d.ZahyouCount[0], 0, kTrelLinePoints);
    if (ground < 2)
        return out;
    const StrataBottomParts p = StrataBottomOf(d);
    if (!p.HasSection || !std::isfinite(p.Bottom))
        return out;
    // The section's sides: the verticals below the ground line's first and last points.
    const double first = d.ZahyouXY.at(0, 0).X;
    const double last = d.ZahyouXY.at(0, ground - 1).X;
    const double left = std::min(first, last);
    const double right = std::max(first, last);
    auto onEdge = [&](double y) {
        return std::abs(y - p.ViewBottom) <= kStrataEdgeGap || std::abs(y - p.Lowest) <= kStrataEdgeGap;
    };
    auto take = [&](const ZahyouPoint& end) {
        if (!std::isfinite(end.X) || !std::isfinite(end.Y) || !onEdge(end.Y) || !(end.Y > p.Bottom))
            return;
        if (!(end.X - left > kStrataEdgeGap && right - end.X > kStrataEdgeGap))
            return;
        for (StrataContinuation& c : out)
            if (c.X == end.X) {
                c.Top = std::max(c.Top, end.Y);
                return;
            }
        out.push_back({end.X, end.Y, p.Bottom});
    };
    for (int line = kFirstStrataLine; line <= kLastSectionLine; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (n < 2)
            continue;
        take(d.ZahyouXY.at(line, 0));
        take(d.ZahyouXY.at(line, n - 1));
    }
    std::sort(out.begin(), out.end(), [](const StrataContinuation& a, const StrataContinuation& b) { return a.X < b.X; });
    return out;
}

} // namespace links
