#include "strata/layerpoints.h"

#include "model/design.h"
#include "strata/bridgeclient.h"
#include "strata/layerlines.h"

#include <algorithm>
#include <cmath>

namespace strata {

void AddSectionLines(TrelInLibrary& lib, const Design& d) { AddLayerLines(lib, LayerLines(d)); }

std::vector<ZahyouPoint> LayerPointsAt(const Design& d, double bottom, const std::vector<StrataContinuation>& carried)
{
    std::vector<ZahyouPoint> out;
    if (d.ZahyouCount[0] < 2 || !std::isfinite(bottom))
        return out;
    const auto lib = TrelInLibrary::sharedQuietly();
    if (!lib)
        return out;
    TrelInSession session(*lib);
    AddSectionLines(*lib, d);
    AddContinued(*lib, carried, bottom);
    return PolygonInnerPoints(*lib, std::min(lib->CreatePolygon(bottom, 0), kTrelPolygons));
}

std::optional<std::vector<ZahyouPoint>> LayerPoints(const Design& d)
{
    if (!RecognisedLayersHold(d) || !std::isfinite(d.Recognised.Bottom))
        return std::nullopt;
    if (d.Recognised.Inner)
        return d.Recognised.Inner;
    // After an open, until the writable road keeps them with the design (FindLayerPoints): found
    // once and kept here, outside the design, by the lines and the edge they follow from.
    struct Found {
        uint64_t Lines = 0;
        double Bottom = 0;
        std::vector<double> Earlier;
        std::vector<ZahyouPoint> Inner;
    };
    static std::vector<Found> found;
    for (const Found& f : found)
        if (f.Lines == d.Recognised.Lines && f.Bottom == d.Recognised.Bottom && f.Earlier == d.Recognised.Earlier)
            return f.Inner;
    std::vector<ZahyouPoint> inner = LayerPointsAt(d, d.Recognised.Bottom, StrataContinuations(d, d.Recognised));
    if (inner.empty())
        return inner; // (no library, or no layer: nothing to keep)
    if (found.size() >= 8)
        found.erase(found.begin());
    found.push_back({d.Recognised.Lines, d.Recognised.Bottom, d.Recognised.Earlier, std::move(inner)});
    return found.back().Inner;
}

std::vector<ZahyouPoint> PolygonInnerPoints(TrelInLibrary& lib, int count)
{
    std::vector<ZahyouPoint> out;
    for (int i = 0; i < count; ++i) {
        ZahyouPoint p;
        if (lib.GetPolyInner(i, &p.X, &p.Y) == 0)
            p = {std::nan(""), std::nan("")};
        out.push_back(p);
    }
    return out;
}

namespace {

// The polygon of the library's last building just above the highest point of polygon j, -1 for
// none.
int polygonAbove(TrelInLibrary& lib, int j)
{
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    int style = 0;
    const int m = lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style);
    int top = -1;
    for (int k = 0; k < std::min(m, kTrelPolyPoints); ++k)
        if (top < 0 || y[static_cast<size_t>(k)] > y[static_cast<size_t>(top)])
            top = k;
    if (top < 0)
        return -1;
    int above = lib.FindPolygon(x[static_cast<size_t>(top)], y[static_cast<size_t>(top)] + kLayerProbeStep);
    // A highest point on the section's side finds nothing beside it: looked for above the middle
    // of each edge at that point instead.
    for (int side : {-1, 1}) {
        if (above >= 0)
            break;
        const int count = std::min(m, kTrelPolyPoints);
        const auto k = static_cast<size_t>((top + side + count) % count);
        const auto t = static_cast<size_t>(top);
        above = lib.FindPolygon((x[t] + x[k]) / 2, (y[t] + y[k]) / 2 + kLayerProbeStep);
    }
    return above;
}

} // namespace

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
        if (layer[static_cast<size_t>(j)] < 0)
            layer[static_cast<size_t>(j)] = static_cast<int16_t>(std::min<size_t>(i, 32767));
    }
    // A polygon that holds no layer's point takes the layer just above its highest point (a lens
    // or a line below the recognition's edge lies inside, or under, a layer the engineer saw).
    std::vector<int> above(static_cast<size_t>(n), -1);
    for (int j = 0; j < n; ++j)
        if (layer[static_cast<size_t>(j)] < 0)
            above[static_cast<size_t>(j)] = polygonAbove(lib, j);
    // Followed upwards through polygons that hold none themselves, at most once through each.
    for (int j = 0; j < n; ++j) {
        int k = j;
        for (int steps = 0; steps <= n && k >= 0 && k < n && layer[static_cast<size_t>(k)] < 0; ++steps)
            k = above[static_cast<size_t>(k)];
        if (layer[static_cast<size_t>(j)] < 0 && k >= 0 && k < n)
            layer[static_cast<size_t>(j)] = layer[static_cast<size_t>(k)];
    }
    return layer;
}

} // namespace strata
