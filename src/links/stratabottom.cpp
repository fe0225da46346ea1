/*
 * Works out how deep the stratum polygons must be closed, and gives each polygon its layer number.
 * StrataBottomOf boxes the section's points and sets the longest anchor below the lowest of them;
 * StrataContinuations then carries line ends down to that depth. RecordLayers stores a recognition
 * in the design together with one inner point per polygon, and LayerPoints hands those points back
 * while the recognition holds. NumberPolygons looks the points up in the polygons currently in the
 * library, so a layer keeps its number when the polygons are closed at another depth.
 */
#include "links/stratabottom.h"

#include "engines/anchor/anccalc.h"
#include "links/trelinlibrary.h"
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

// Without a finite section point or a finite LayersBottom, the remaining fields stay 0 and Bottom
// is just LayersBottom, so check HasSection before using Lowest or Extent.
StrataBottomParts StrataBottomOf(const Design& d)
{
    StrataBottomParts p;
    p.ViewBottom = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    p.LayersHeld = RecognisedLayersHold(d) && std::isfinite(d.Recognised.Bottom);
    p.LayersBottom = p.LayersHeld ? d.Recognised.Bottom : p.ViewBottom;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int line = 0; line <= kLastSectionLine; ++line) {
        // The stored count is clamped to the line's capacity, so the point index stays in range
        // whatever the design holds.
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (line != 0 && n < 2)
            continue; // a line of one point takes no part in the polygons or the anchor line
        for (int i = 0; i < n; ++i) {
            const ZahyouPoint& pt = d.ZahyouXY.at(line, i);
            if (!std::isfinite(pt.X) || !std::isfinite(pt.Y))
                continue;
            // The first finite point sets all four bounds; starting from the zeros would pull the
            // origin into the box and falsify Lowest and Extent.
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
    // Options 0 and 1 stand for 0.5 and 1.0; any other takes the typed allowance, with its sign
    // dropped and a non-finite value counted as 0.
    p.Allowance = std::abs(finiteOr(option == 0 ? 0.5 : option == 1 ? 1.0 : d.AnchorageAllowance, 0.0));

    AncLimits limits;
    if (d.AncEngine)
        d.AncEngine->GetLimits(limits);
    const double freeMin = finiteOr(static_cast<double>(limits.freeLengthMin()), 0.0);
    // Widening the box by the allowance lengthens its diagonal by at most 2√2, about 2.83,
    // allowances, hence the factor 3. A box of 30 by 40 with allowance 0.5 gives 50 + 1.5 + 10 =
    // 61.5, unless the minimum free length is greater.
    p.FreeLength = std::max(p.Extent + 3 * p.Allowance + kFreeLengthSlack, freeMin);
    // The minimum takes part too, so a maximum that is missing or below it cannot shorten the
    // reach, and the closing 0.0 keeps the length from going negative.
    p.BondLength = std::max({finiteOr(static_cast<double>(limits.bondLengthMax()), 0.0),
                             finiteOr(static_cast<double>(limits.class6LaMax()), 0.0),
                             finiteOr(static_cast<double>(limits.bondLengthMin()), 0.0), 0.0});
    p.Reach = p.Lowest - (p.FreeLength + p.BondLength);
    // With Lowest 100, free length 61.5 and bond length 10, Reach is 28.5: a LayersBottom of 60
    // gives 28.5, one of 20 stays 20.
    p.Bottom = std::min(p.LayersBottom, p.Reach);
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
    // The ground line may run in either direction, so its end points are ordered here.
    const double left = std::min(first, last);
    const double right = std::max(first, last);
    // While a recognition holds, its own bottom is the one edge that counts, because its layers
    // were divided there; the display range may have been moved since.
    auto onEdge = [&](double y) {
        if (p.LayersHeld)
            return std::abs(y - p.LayersBottom) <= kStrataEdgeGap;
        return std::abs(y - p.ViewBottom) <= kStrataEdgeGap || std::abs(y - p.Lowest) <= kStrataEdgeGap;
    };
    auto take = [&](const ZahyouPoint& end) {
        if (!std::isfinite(end.X) || !std::isfinite(end.Y) || !onEdge(end.Y) || !(end.Y > p.Bottom))
            return;
        // Written as a negated condition so that a NaN side, for which both comparisons are false,
        // rejects the end.
        if (!(end.X - left > kStrataEdgeGap && right - end.X > kStrataEdgeGap))
            return;
        // Positions are merged on exactly equal X. Ends at (12, 5.000) and (12, 5.001) become one
        // piece with Top 5.001; an end at X 12.001 gets a piece of its own.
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

namespace {

// The section's ground line and strata lines (two points or more) as the library takes them.
void addSectionLines(TrelInLibrary& lib, const Design& d)
{
    std::vector<double> x, y;
    auto add = [&](int kind, int line, int n) {
        x.resize(static_cast<size_t>(n));
        y.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).X;
            y[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).Y;
        }
        lib.AddShape(kind, n, x.data(), y.data());
    };
    // The ground goes in whatever its count, so the caller must have checked that it has two
    // points. The slip surface and the anchorage ground bound no layer and are left out.
    add(TrelShapeTerrain, 0, std::clamp<int>(d.ZahyouCount[0], 0, kTrelLinePoints));
    for (int line = kFirstStrataLine; line <= kLastSectionLine; ++line) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (n >= 2)
            add(TrelShapeStratumLine, line, n);
    }
}

} // namespace

// Entry i belongs to polygon i as the library numbers them at this bottom. The list is empty when
// the ground has fewer than two points, the bottom is not finite or the library is unavailable.
std::vector<ZahyouPoint> LayerPointsAt(const Design& d, double bottom)
{
    std::vector<ZahyouPoint> out;
    if (d.ZahyouCount[0] < 2 || !std::isfinite(bottom))
        return out;
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return out;
    TrelInSession session(*lib);
    addSectionLines(*lib, d);
    const int count = std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons);
    for (int i = 0; i < count; ++i) {
        // A polygon without an inner point still takes its place in the list; dropping it would
        // shift the number of every later layer. NumberPolygons skips such entries.
        ZahyouPoint p;
        if (lib->GetPolyInner(i, &p.X, &p.Y) == 0)
            p = {std::nan(""), std::nan("")}; // a polygon without an inner point holds no layer's point
        out.push_back(p);
    }
    return out;
}

// No value means that no recognition applies, which differs from an empty list: NumberPolygons
// numbers by polygon order for a null list, but leaves every polygon at -1 for an empty one.
std::optional<std::vector<ZahyouPoint>> LayerPoints(const Design& d)
{
    if (!RecognisedLayersHold(d) || !std::isfinite(d.Recognised.Bottom))
        return std::nullopt;
    if (d.Recognised.Inner)
        return d.Recognised.Inner;
    return LayerPointsAt(d, d.Recognised.Bottom);
}

void RecordLayers(Design& d, double bottom, const std::vector<ZahyouPoint>* inner)
{
    d.Recognised.Recorded = true;
    d.Recognised.Bottom = bottom;
    d.Recognised.Lines = StrataLinesPrint(d);
    d.Recognised.Section = RecognisedLinesOf(d);
    // A null inner has the points computed from the lines as they are now, so call this before the
    // lines change. Even an empty result counts as known, and FindLayerPoints will not compute it
    // again.
    d.Recognised.Inner = inner ? *inner : LayerPointsAt(d, bottom);
}

// Fills in the points of a recognition stored without them; points already present are kept.
void FindLayerPoints(Design& d)
{
    if (RecognisedLayersHold(d) && !d.Recognised.Inner)
        d.Recognised.Inner = LayerPoints(d);
}

// The library must still hold the count polygons being numbered, since they are queried here. The
// result gives each polygon's layer, or -1; primary gives, for each point, the polygon it lies in,
// or -1.
std::vector<int16_t> NumberPolygons(TrelInLibrary& lib, int count, const std::vector<ZahyouPoint>* points,
                                    std::vector<int>* primary)
{
    const int n = std::max(0, count);
    std::vector<int16_t> layer(static_cast<size_t>(n), -1);
    if (!points) {
        for (int j = 0; j < n; ++j)
            layer[static_cast<size_t>(j)] = static_cast<int16_t>(std::min(j, 32767));
        if (primary) {
            primary->resize(static_cast<size_t>(n));
            for (int j = 0; j < n; ++j)
                (*primary)[static_cast<size_t>(j)] = j;
        }
        return layer;
    }
    if (primary)
        primary->assign(points->size(), -1);
    for (size_t i = 0; i < points->size(); ++i) {
        const ZahyouPoint& p = (*points)[i];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            continue;
        const int j = lib.FindPolygon(p.X, p.Y);
        if (j < 0 || j >= n)
            continue;
        if (primary)
            (*primary)[i] = j;
        // The lowest point index wins. If points 0 and 1 both fall in polygon 0, its layer is 0,
        // while primary records polygon 0 for both.
        if (layer[static_cast<size_t>(j)] < 0)
            layer[static_cast<size_t>(j)] = static_cast<int16_t>(std::min<size_t>(i, 32767));
    }
    // A polygon that holds no layer's point takes the layer just above its highest point (a lens
    // or a line below the recognition's edge lies inside, or under, a layer the engineer saw).
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    std::vector<int> above(static_cast<size_t>(n), -1);
    for (int j = 0; j < n; ++j) {
        if (layer[static_cast<size_t>(j)] >= 0)
            continue;
        int style = 0;
        const int m = lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style);
        int top = -1;
        for (int k = 0; k < std::min(m, kTrelPolyPoints); ++k)
            if (top < 0 || y[static_cast<size_t>(k)] > y[static_cast<size_t>(top)])
                top = k;
        // The probe starts just above the highest vertex, as a point on the boundary itself would
        // not clearly belong to the neighbour above.
        if (top >= 0)
            above[static_cast<size_t>(j)] =
                lib.FindPolygon(x[static_cast<size_t>(top)], y[static_cast<size_t>(top)] + kLayerProbeStep);
    }
    // Followed upwards through polygons that hold none themselves, at most once through each.
    for (int j = 0; j < n; ++j) {
        int k = j;
        // The step limit ends a chain that loops back on itself. With above[4] = 3, above[3] = 1
        // and layer[1] = 1, polygons 3 and 4 both get layer 1; a chain that leaves the polygons
        // keeps -1.
        for (int steps = 0; steps <= n && k >= 0 && k < n && layer[static_cast<size_t>(k)] < 0; ++steps)
            k = above[static_cast<size_t>(k)];
        if (layer[static_cast<size_t>(j)] < 0 && k >= 0 && k < n)
            layer[static_cast<size_t>(j)] = layer[static_cast<size_t>(k)];
    }
    return layer;
}

} // namespace links
