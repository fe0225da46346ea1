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
// The buildings a map keeps besides its measuring polygons: the keys', the picture's at the
// view's edge and the terrain file's, with room for a few views more.
constexpr std::size_t kKeptBuildings = 6;
// The maps made so far (GroundMapsMade).
std::atomic<std::size_t> groundMapsMade{0};
// The buildings of their measuring polygons so far (GroundPolygonBuildings).
std::atomic<std::size_t> groundPolygonBuildings{0};
// The maps' polygons handed to the library inside a caller's bracket (GroundPolygonHolds).
std::atomic<std::size_t> groundPolygonHolds{0};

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

GroundPolygons ReadPolygons(TrelInLibrary& lib, int count, double bottom, const std::vector<ZahyouPoint>* layers)
{
    GroundPolygons g;
    g.Count = count;
    g.Bottom = bottom;
    const int read = std::min(count, kTrelPolygons);
    if (read <= 0)
        return g;
    g.Whole = count <= kTrelPolygons;
    std::vector<double> x(kTrelPolyPoints), y(kTrelPolyPoints);
    for (int j = 0; j < read; ++j) {
        int style = 0;
        const int m = std::min(lib.GetCoordinats(TrelShapeStratumPolygon, j, x.data(), y.data(), &style), kTrelPolyPoints);
        if (m <= 0)
            g.Whole = false;
        std::vector<ZahyouPoint>& ring = g.Outlines.emplace_back();
        for (int k = 0; k < m; ++k)
            ring.push_back({x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]});
    }
    g.Inner = PolygonInnerPoints(lib, read);
    g.LayerOf = NumberPolygons(lib, read, layers, &g.Primary);
    g.Built = true;
    return g;
}

int GroundPolygons::Find(double x, double y) const
{
    // The library's answer of its building: a point it refuses lies in none; the polygons from
    // the last, each looked at within its box first.
    auto valid = [](double v) { return v >= -TRELIN_MAX_COORDINATE && v <= TRELIN_MAX_COORDINATE; };
    if (!valid(x) || !valid(y))
        return -1;
    for (int j = static_cast<int>(Outlines.size()) - 1; j >= 0; --j) {
        const std::vector<ZahyouPoint>& ring = Outlines[static_cast<size_t>(j)];
        if (ring.size() < 3)
            continue;
        double x0 = ring[0].X, x1 = ring[0].X, y0 = ring[0].Y, y1 = ring[0].Y;
        for (const ZahyouPoint& p : ring) {
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
        }
        if (x < x0 || x > x1 || y < y0 || y > y1)
            continue;
        if (InsideOutline(ring, {x, y}))
            return j;
    }
    return -1;
}

const GroundPolygons& GroundMap::Polygons() const
{
    // Kept for the map's life (PolygonsAt): the reference holds while the map does.
    return *PolygonsAt(Parts.Bottom);
}

std::shared_ptr<const GroundPolygons> GroundMap::PolygonsAt(double bottom, std::optional<double> carriedTo) const
{
    auto bits = [](double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const BuildingKey key{bits(bottom), carriedTo ? std::optional<uint64_t>(bits(*carriedTo)) : std::nullopt};
    const BuildingKey measuring{bits(Parts.Bottom), bits(Parts.Bottom)};
    std::shared_ptr<Building> building;
    {
        const std::lock_guard<std::mutex> lock(buildingsGuard_);
        std::shared_ptr<Building>& slot = buildings_[key];
        if (!slot)
            slot = std::make_shared<Building>();
        building = slot;
        if (key != measuring) {
            latest_.erase(std::remove(latest_.begin(), latest_.end(), key), latest_.end());
            latest_.push_back(key);
            if (latest_.size() > kKeptBuildings) {
                buildings_.erase(latest_.front());
                latest_.erase(latest_.begin());
            }
        }
    }
    std::call_once(building->Once, [&] {
        GroundPolygons& g = building->Polygons;
        g.Count = -1;
        g.Bottom = bottom;
        if (!HasGround() || !std::isfinite(bottom))
            return;
        const auto lib = TrelInLibrary::sharedQuietly();
        if (!lib)
            return;
        ++groundPolygonBuildings;
        TrelInSession session(*lib);
        AddTypedLines(*lib);
        if (carriedTo)
            AddContinued(*lib, Continued, *carriedTo);
        g = ReadPolygons(*lib, lib->CreatePolygon(bottom, 0), bottom, Layers ? &*Layers : nullptr);
    });
    return {building, &building->Polygons};
}

int GroundMap::HoldIn(TrelInLibrary& lib, double bottom) const
{
    if (!HasGround())
        return -1;
    ++groundPolygonHolds;
    AddLines(lib, bottom);
    return lib.CreatePolygon(bottom, 0);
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

std::size_t GroundPolygonHolds() { return groundPolygonHolds; }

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
