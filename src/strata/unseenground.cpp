/*
 * Finds polygons that hold the inner points of no layer, or of more than one, and traces each to
 * the section line above it. UnseenGroundOf takes outlines and numbering from a ground map and
 * passes them to the outline form of UnseenPolygonsOf; the library form first reads its outlines,
 * then joins the same path. That step counts points per polygon and fills Top, Under and Over,
 * which LineUnder and the report's filter then read. Nothing here writes to the Design.
 */
#include "strata/unseenground.h"

#include "model/design.h"
#include "strata/bridgeclient.h"
#include "strata/groundmap.h"
#include "strata/layerpoints.h"
#include "strata/stratabottom.h"

#include <algorithm>
#include <cmath>

namespace strata {

namespace {

// The strata line (3 … 22) nearest to p, 0 when the ground line is nearer or there is none.
int lineAt(const Design& d, const ZahyouPoint& p)
{
    // Starting from 0 lets the ground line and "no line found" give the same answer.
    int best = 0;
    double bestDistance = INFINITY;
    for (int line = 0; line <= kLastSectionLine; ++line) {
        if (line == 1 || line == 2)
            continue;
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, kTrelLinePoints);
        if (n < 2)
            continue;
        for (int i = 0; i + 1 < n; ++i) {
            const double dist = SegmentDistance(p, d.ZahyouXY.at(line, i), d.ZahyouXY.at(line, i + 1));
            // Strict comparison: at equal distance the lower-numbered line stays, so the ground
            // line wins a tie with any other.
            if (dist < bestDistance) {
                bestDistance = dist;
                best = line;
            }
        }
    }
    return best;
}

// The middle of the edge of outline (x, y, m points) that bounds it from above at its highest
// point `top` into g.Under: the outline runs one way round, so an edge along its upper side runs
// against the way its lower edges run; of the two edges at `top`, the longer across such one.
void markUnder(const std::vector<double>& x, const std::vector<double>& y, int m, int top, UnseenPolygon& g)
{
    // Shoelace sum; its sign tells which way round the outline runs.
    double twiceArea = 0;
    for (int k = 0; k < m; ++k) {
        const auto a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % m);
        twiceArea += x[a] * y[b] - x[b] * y[a];
    }
    // Leaves UnderX and UnderY as NaN, which callers test with isfinite before falling back on the
    // highest point.
    if (m < 3 || twiceArea == 0)
        return;
    // Counter-clockwise, the inside lies left of every edge: below an edge that runs leftwards.
    const double above = twiceArea > 0 ? -1.0 : 1.0;
    double run = 0;
    // The edge arriving at `top`, then the one leaving it. For (0,0), (10,0), (4,6) the sum is 60,
    // so `above` is -1; the edges measure 6 and 4 across, and the first gives the midpoint (7, 3).
    for (int k : {(top + m - 1) % m, top}) {
        const auto a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % m);
        const double dx = (x[b] - x[a]) * above;
        // Only the horizontal run counts, so a vertical edge is never taken and a lower edge comes
        // out negative.
        if (dx > run) {
            run = dx;
            g.UnderX = (x[a] + x[b]) / 2;
            g.UnderY = (y[a] + y[b]) / 2;
        }
    }
}

} // namespace

std::vector<UnseenPolygon> UnseenPolygonsOf(TrelInLibrary& lib, const std::vector<int16_t>& layerOf,
                                            const std::vector<int>* primary, double edge)
{
    // Without `primary` this stays empty and the library is not asked for coordinates.
    std::vector<std::vector<ZahyouPoint>> outlines(primary ? layerOf.size() : 0);
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (size_t j = 0; j < outlines.size(); ++j) {
        int style = 0;
        const int m =
            std::min(lib.GetCoordinats(TrelShapeStratumPolygon, static_cast<int>(j), x.data(), y.data(), &style),
                     kTrelPolyPoints);
        for (int k = 0; k < m; ++k)
            outlines[j].push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
    }
    return UnseenPolygonsOf(outlines, layerOf, primary, edge);
}

std::vector<UnseenPolygon> UnseenPolygonsOf(const std::vector<std::vector<ZahyouPoint>>& outlines,
                                            const std::vector<int16_t>& layerOf, const std::vector<int>* primary,
                                            double edge)
{
    const size_t n = layerOf.size();
    std::vector<UnseenPolygon> out(n);
    if (!primary)
        return out;
    std::vector<int> holds(n, 0); // layers' points each polygon holds
    for (size_t i = 0; i < primary->size(); ++i) {
        const int j = (*primary)[i];
        if (j < 0 || static_cast<size_t>(j) >= n)
            continue;
        // Only the second layer is recorded; a third in the same polygon leaves it as is. With
        // primary {0, 1, 1}, polygon 1 gets OtherLayer 2 and polygon 0 counts as seen.
        if (++holds[static_cast<size_t>(j)] == 2)
            out[static_cast<size_t>(j)].OtherLayer = static_cast<int>(i);
    }
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (size_t j = 0; j < n; ++j) {
        // Exactly one layer's point: the entry keeps its defaults, Unseen false.
        if (holds[j] == 1)
            continue;
        UnseenPolygon& g = out[j];
        g.Layer = layerOf[j];
        g.Below = holds[j] == 0 ? INFINITY : edge;
        const int m = j < outlines.size() ? static_cast<int>(std::min<size_t>(outlines[j].size(), kTrelPolyPoints)) : 0;
        for (int k = 0; k < m; ++k) {
            x[static_cast<size_t>(k)] = outlines[j][static_cast<size_t>(k)].X;
            y[static_cast<size_t>(k)] = outlines[j][static_cast<size_t>(k)].Y;
        }
        int top = -1;
        for (int k = 0; k < m; ++k)
            if (top < 0 || y[static_cast<size_t>(k)] > y[static_cast<size_t>(top)])
                top = k;
        if (top < 0)
            continue; // no outline: no segment is ever found in it
        g.Unseen = true;
        g.TopX = x[static_cast<size_t>(top)];
        // Merged ground begins at the recognition's edge: with the outline's top at 12 and the
        // edge at 5, Top is 5.
        g.Top = holds[j] == 0 ? y[static_cast<size_t>(top)] : std::min(edge, y[static_cast<size_t>(top)]);
        markUnder(x, y, m, top, g);
        g.Over = g.Layer;
        if (std::isfinite(g.UnderX) && std::isfinite(g.UnderY)) {
            // The midpoint itself lies on the shared boundary, so the probe is lifted off it to
            // fall inside the polygon above.
            const ZahyouPoint above{g.UnderX, g.UnderY + kLayerProbeStep};
            for (size_t k = 0; k < outlines.size() && k < n; ++k)
                if (k != j && InsideOutline(outlines[k], above)) {
                    // A polygon without a layer still ends the search, leaving Over equal to
                    // Layer.
                    if (layerOf[k] >= 0)
                        g.Over = layerOf[k];
                    break;
                }
        }
    }
    return out;
}

int LineUnder(const Design& d, const UnseenPolygon& g)
{
    // Two lines may meet at the highest point and tie there; the edge's midpoint tells them apart.
    if (std::isfinite(g.UnderX) && std::isfinite(g.UnderY))
        return lineAt(d, {g.UnderX, g.UnderY});
    return lineAt(d, {g.TopX, g.Top});
}

UnseenGroundReport UnseenGroundOf(const Design& d)
{
    UnseenGroundReport report;
    const std::shared_ptr<const GroundMap> map = GroundMapOf(d);
    const std::optional<std::vector<ZahyouPoint>>& points = map->Layers;
    if (!points || points->empty() || d.ZahyouCount[0] < 2)
        return report;
    const StrataBottomParts& p = map->Parts;
    if (!std::isfinite(p.Bottom))
        return report;
    const GroundPolygons& built = map->Polygons();
    if (!built.Built)
        return report;
    const std::vector<int>& primary = built.Primary;
    const std::vector<UnseenPolygon> polygons = UnseenPolygonsOf(built.Outlines, built.LayerOf, &primary, p.LayersBottom);
    // Lists every pair, so three layers in one polygon give (0,1), (0,2) and (1,2). The sign test
    // keeps layers without a polygon from matching each other.
    for (size_t i = 0; i < primary.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (primary[i] >= 0 && primary[k] == primary[i])
                report.Merged.emplace_back(static_cast<int>(k), static_cast<int>(i));
    for (const UnseenPolygon& g : polygons) {
        // Merged polygons are already named in Merged. The negated comparison also drops a Top
        // that is not a number.
        if (!g.Unseen || g.OtherLayer >= 0 || !(g.Top > p.Reach))
            continue;
        report.Unseen.push_back({LineUnder(d, g), g.Top, g.Layer});
    }
    // Highest ground first; entries of equal Top come in no fixed order.
    std::sort(report.Unseen.begin(), report.Unseen.end(),
              [](const UnseenGround& a, const UnseenGround& b) { return a.Top > b.Top; });
    return report;
}

} // namespace strata
