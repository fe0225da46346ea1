#include "strata/groundmap.h"

#include "model/design.h"
#include "strata/bridgeclient.h"
#include "strata/layerlines.h"
#include "strata/layerpoints.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <mutex>

namespace strata {

namespace {

// The maps kept: the design's own, one a display recognises for itself, and those of a few
// designs a window holds beside it.
constexpr std::size_t kKeptGroundMaps = 4;
// The maps made so far (GroundMapsMade).
std::atomic<std::size_t> groundMapsMade{0};
// The buildings of their measuring polygons so far (GroundPolygonBuildings).
std::atomic<std::size_t> groundPolygonBuildings{0};

// Two values alike to the bit (a value that is no number is the same as itself).
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool samePoints(const std::vector<ZahyouPoint>& a, const std::vector<ZahyouPoint>& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](const ZahyouPoint& p, const ZahyouPoint& q) { return sameBits(p.X, q.X) && sameBits(p.Y, q.Y); });
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameBits);
}

bool sameParts(const StrataBottomParts& a, const StrataBottomParts& b)
{
    return sameBits(a.ViewBottom, b.ViewBottom) && a.LayersHeld == b.LayersHeld && sameBits(a.LayersBottom, b.LayersBottom)
           && a.HasSection == b.HasSection && sameBits(a.Lowest, b.Lowest) && sameBits(a.Extent, b.Extent)
           && sameBits(a.Allowance, b.Allowance) && sameBits(a.FreeLength, b.FreeLength)
           && sameBits(a.BondLength, b.BondLength) && sameBits(a.Reach, b.Reach) && sameBits(a.Bottom, b.Bottom);
}

// The ground line and the strata lines of two points or more, as every building of the layers
// takes them (LayerLines: each strata line's ends reaching the line they were typed onto).
void typedLinesOf(const Design& d, GroundMap& m)
{
    const std::vector<std::vector<ZahyouPoint>> lines = LayerLines(d);
    for (const ZahyouPoint& p : lines[0]) {
        m.GroundX.push_back(p.X);
        m.GroundY.push_back(p.Y);
    }
    for (std::size_t line = 1; line < lines.size(); ++line) {
        if (lines[line].empty())
            continue;
        m.LineX.emplace_back();
        m.LineY.emplace_back();
        for (const ZahyouPoint& p : lines[line]) {
            m.LineX.back().push_back(p.X);
            m.LineY.back().push_back(p.Y);
        }
    }
}

// Whether two maps hold the same lines.
bool sameLines(const GroundMap& a, const GroundMap& b)
{
    if (!sameValues(a.GroundX, b.GroundX) || !sameValues(a.GroundY, b.GroundY) || a.LineX.size() != b.LineX.size())
        return false;
    for (std::size_t k = 0; k < a.LineX.size(); ++k)
        if (!sameValues(a.LineX[k], b.LineX[k]) || !sameValues(a.LineY[k], b.LineY[k]))
            return false;
    return true;
}

// A map with what it was made of beyond its lines, parts and layers.
struct KeptGroundMap {
    bool Recorded = false;
    double Bottom = 0;
    uint64_t Lines = 0;
    std::vector<double> Earlier;
    std::shared_ptr<const GroundMap> Map;

    // Whether it is the map of `now` (the lines, parts and layers) with the recognition `r`.
    bool madeOf(const GroundMap& now, const RecognisedLayers& r) const
    {
        if (Recorded != r.Recorded || !sameBits(Bottom, r.Bottom) || Lines != r.Lines || !sameValues(Earlier, r.Earlier))
            return false;
        if (!sameParts(Map->Parts, now.Parts) || Map->Layers.has_value() != now.Layers.has_value())
            return false;
        return (!now.Layers || samePoints(*Map->Layers, *now.Layers)) && sameLines(*Map, now);
    }
};

// The map of the design's lines, its recognition `r` and the layers, kept: the one made for the
// same lines, recognition, bottom and layers when there is one, else one made now.
std::shared_ptr<const GroundMap> keptOrMade(const Design& d, const RecognisedLayers& r,
                                            std::optional<std::vector<ZahyouPoint>> layers)
{
    static std::mutex guard;
    static std::vector<KeptGroundMap> kept; // the latest last
    auto now = std::make_shared<GroundMap>();
    typedLinesOf(d, *now);
    now->Parts = StrataBottomOf(d, r);
    now->Layers = std::move(layers);
    const std::lock_guard<std::mutex> lock(guard);
    for (auto k = kept.begin(); k != kept.end(); ++k)
        if (k->madeOf(*now, r)) {
            std::rotate(k, k + 1, kept.end());
            return kept.back().Map;
        }
    now->Continued = StrataContinuations(d, r);
    ++groundMapsMade;
    if (kept.size() >= kKeptGroundMaps)
        kept.erase(kept.begin());
    kept.push_back({r.Recorded, r.Bottom, r.Lines, r.Earlier, std::move(now)});
    return kept.back().Map;
}

} // namespace

void GroundMap::AddTypedLines(TrelInLibrary& lib) const
{
    lib.AddShape(TrelShapeTerrain, static_cast<int>(GroundX.size()), GroundX.data(), GroundY.data());
    for (std::size_t k = 0; k < LineX.size(); ++k)
        lib.AddShape(TrelShapeStratumLine, static_cast<int>(LineX[k].size()), LineX[k].data(), LineY[k].data());
}

void GroundMap::AddLines(TrelInLibrary& lib, double bottom) const
{
    AddTypedLines(lib);
    AddContinued(lib, Continued, bottom);
}

const GroundPolygons& GroundMap::Polygons() const
{
    std::call_once(polygonsOnce_, [this] {
        GroundPolygons& g = polygons_;
        const double bottom = Parts.Bottom;
        if (!HasGround() || !std::isfinite(bottom))
            return;
        const auto lib = TrelInLibrary::sharedQuietly();
        if (!lib)
            return;
        ++groundPolygonBuildings;
        TrelInSession session(*lib);
        AddLines(*lib, bottom);
        g.Count = lib->CreatePolygon(bottom, 0);
        const int count = std::min(g.Count, kTrelPolygons);
        if (count <= 0)
            return;
        std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
        for (int j = 0; j < count; ++j) {
            int style = 0;
            const int m = std::min(lib->GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style), kTrelPolyPoints);
            std::vector<ZahyouPoint>& ring = g.Outlines.emplace_back();
            for (int k = 0; k < m; ++k)
                ring.push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
        }
        g.LayerOf = NumberPolygons(*lib, count, Layers ? &*Layers : nullptr, &g.Primary);
        g.Built = true;
    });
    return polygons_;
}

std::shared_ptr<const GroundMap> GroundMapOf(const Design& d)
{
    // Outside every bracket: after an open the layers' points are found by a building of their own.
    return keptOrMade(d, d.Recognised, LayerPoints(d));
}

std::shared_ptr<const GroundMap> GroundMapOf(const Design& d, const RecognisedLayers& recognised)
{
    return keptOrMade(d, recognised, recognised.Inner);
}

std::size_t GroundMapsMade() { return groundMapsMade; }

std::size_t GroundPolygonBuildings() { return groundPolygonBuildings; }

bool InsideOutline(const std::vector<ZahyouPoint>& ring, const ZahyouPoint& p)
{
    bool in = false;
    for (size_t i = 0, k = ring.size() - 1; i < ring.size(); k = i++) {
        const ZahyouPoint& a = ring[i];
        const ZahyouPoint& b = ring[k];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

} // namespace strata
