// Stratum polygons, inner points and crossings.
#include "bridge/model.h"
#include "bridge/polybuild.h"
#include "bridge/ring.h"
#include "bridge/trelin.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

namespace trel {

namespace {

constexpr double kMergeTolerance = 0.00001;

// The message of a failed building, shown only when the caller asks for it.
void showBuildFailure()
{
    showMessage("CADデータからの地形取り込みができません");
}

// Gives each polygon of the new set the property of the first pre-polygon that holds the
// polygon's inner point.
void copyStratumProps(PolygonSet& set, const PolygonSet& pre)
{
    for (Shape& poly : set) {
        const auto inner = innerPoint(poly.pts);
        if (!inner)
            continue;
        for (const Shape& p : pre)
            if (p.prop && p.pts.size() >= 3 && insideRing(p.pts, *inner)) {
                poly.prop = p.prop;
                break;
            }
    }
}

// The last building and its exact input. The layout search brackets every case and builds the
// same polygons again each time; a building from the same terrain, stratum lines, bottom and
// closing is handed back from here instead of being noded and polygonized anew. The edge
// index of every polygon is built once with it. The set itself is shared with the terrain
// that takes it; whoever changes a set copies the kept one first (keptPolygons).
struct LastBuilding {
    bool valid = false;
    std::vector<Pt> terrain;
    std::vector<std::vector<Pt>> strata;
    double bottom = 0;
    bool closed = true;
    std::shared_ptr<PolygonSet> result;
};

LastBuilding& lastBuilding()
{
    static LastBuilding last;
    return last;
}

unsigned long& buildingCount()
{
    static unsigned long count = 0;
    return count;
}

// Equal bit for bit (so -0 differs from 0 and a NaN equals itself).
bool samePoints(const std::vector<Pt>& a, const std::vector<Pt>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Pt)) == 0);
}

bool sameInput(const LastBuilding& last, const std::vector<Pt>& terrain,
               const std::vector<const std::vector<Pt>*>& strata, double bottom, bool closed)
{
    if (!last.valid || last.closed != closed || std::memcmp(&last.bottom, &bottom, sizeof bottom) != 0 ||
        last.strata.size() != strata.size() || !samePoints(last.terrain, terrain))
        return false;
    for (std::size_t i = 0; i < strata.size(); ++i)
        if (!samePoints(last.strata[i], *strata[i]))
            return false;
    return true;
}

std::shared_ptr<PolygonSet> polygonsOf(const std::vector<Pt>& terrain,
                                       const std::vector<const std::vector<Pt>*>& strata, double bottom, bool closed)
{
    LastBuilding& last = lastBuilding();
    if (sameInput(last, terrain, strata, bottom, closed))
        return last.result;
    ++buildingCount();
    last.valid = false;
    last.result.reset();
    if (auto built = buildPolygons(terrain, strata, bottom, closed)) {
        last.result = std::make_shared<PolygonSet>(std::move(*built));
        for (const Shape& poly : *last.result)
            edgeIndex(poly);
    }
    last.terrain = terrain;
    last.strata.clear();
    for (const std::vector<Pt>* line : strata)
        last.strata.push_back(*line);
    last.bottom = bottom;
    last.closed = closed;
    last.valid = true;
    return last.result;
}

int build(double bottom, bool closed, bool showMessage)
{
    State& st = state();
    if (!currentCase())
        return -1;
    Shape* terrain = activeShape(kTerrain);
    if (!terrain)
        return -1;
    std::vector<const std::vector<Pt>*>& strata = st.strataScratch;
    strata.clear();
    for (const Shape& s : st.cond->shapes[kStratumLine])
        strata.push_back(&s.pts);
    auto set = polygonsOf(terrain->pts, strata, bottom, closed);
    if (!set) {
        terrain->polygons.reset();
        if (showMessage)
            showBuildFailure();
        return -1;
    }
    if (st.prePolygons && !st.prePolygons->empty()) {
        set = std::make_shared<PolygonSet>(*set);
        copyStratumProps(*set, *st.prePolygons);
    }
    terrain->polygons = std::move(set);
    return static_cast<int>(terrain->polygons->size());
}

const Shape* polygonAt(int index)
{
    const PolygonSet* set = polygonSet();
    if (!set || index < 0 || index >= static_cast<int>(set->size()))
        return nullptr;
    return &(*set)[static_cast<std::size_t>(index)];
}

} // namespace

unsigned long polygonBuildings() { return buildingCount(); }

bool keptPolygons(const PolygonSet* set) { return set && set == lastBuilding().result.get(); }

} // namespace trel

using namespace trel;

extern "C" {

int TrelIn_AddPrePolygon(int count, const double* x, const double* y, const TrelTisoProperty* property)
{
    State& st = state();
    if (!st.cond || !st.prePolygons || count < 0 || (count > 0 && (!x || !y)) || !validCoordinates(count, x, y))
        return -1;
    Shape poly;
    poly.kind = kStratumPolygon;
    poly.pts.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        poly.pts[static_cast<std::size_t>(i)] = {x[i], y[i]};
    auto prop = std::make_shared<StratumProp>();
    if (property) {
        prop->name = readText(property->name, sizeof property->name);
        prop->soilName = readText(property->soilName, sizeof property->soilName);
        prop->color = property->color;
        // The record is packed to 4 bytes: its doubles may lie at an address that is no
        // multiple of 8, so they are copied as bytes.
        std::memcpy(prop->values.data(), reinterpret_cast<const char*>(property) + offsetof(TrelTisoProperty, values),
                    sizeof prop->values);
        prop->lastValue = property->lastValue;
    }
    poly.prop = prop;
    st.prePolygons->push_back(std::move(poly));
    st.cond->props.push_back(prop);
    return static_cast<int>(st.prePolygons->size()) - 1;
}

int TrelIn_CreatePolygon(double bottom, int showMessage)
{
    return build(bottom, true, showMessage != 0);
}

int TrelIn_CreatePolygon_RoundEdge(void)
{
    if (Shape* terrain = activeShape(kTerrain))
        terrain->polygons.reset();
    return build(0.0, false, false);
}

int TrelIn_GetPolyInner(int index, double* x, double* y)
{
    const Shape* poly = polygonAt(index);
    if (!poly || poly->pts.size() < 3)
        return 0;
    const auto p = innerPoint(poly->pts);
    if (!p)
        return 0;
    if (x)
        *x = p->x;
    if (y)
        *y = p->y;
    return 1;
}

int TrelIn_FindPolygon(double x, double y)
{
    const PolygonSet* set = polygonSet();
    if (!set || !validPoint({x, y}))
        return -1;
    for (int i = static_cast<int>(set->size()) - 1; i >= 0; --i) {
        const auto& ring = (*set)[static_cast<std::size_t>(i)].pts;
        if (ring.size() < 3)
            continue;
        const Box& b = edgeIndex((*set)[static_cast<std::size_t>(i)]).box;
        if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1)
            continue;
        if (insideRing((*set)[static_cast<std::size_t>(i)], {x, y}))
            return i;
    }
    return -1;
}

int TrelIn_GetCrossPointsByPolygon(double x1, double y1, double x2, double y2, double* xs, double* ys)
{
    const PolygonSet* set = polygonSet();
    const Pt a{x1, y1}, b{x2, y2};
    if (!set || !xs || !ys || !validPoint(a) || !validPoint(b))
        return -1;
    // The working lists of the calls of this thread, kept between them.
    struct Lists {
        std::vector<double> ts;
        std::vector<Pt> out;
    };
    thread_local Lists lists;
    std::vector<double>& ts = lists.ts;
    ts.clear();
    for (const Shape& poly : *set)
        if (poly.pts.size() >= 2)
            crossParams(poly, a, b, ts);
    std::sort(ts.begin(), ts.end());
    // The segment's points in order along it; of points closer together than the tolerance
    // one remains, and the end points stay exactly where they were given.
    std::vector<Pt>& out = lists.out;
    out.clear();
    out.push_back(a);
    // Points apart by the tolerance along X or Y are apart (their distance is no less), and
    // are told without the distance itself.
    auto close = [](Pt p, Pt q) {
        const double dx = p.x - q.x, dy = p.y - q.y;
        if (std::abs(dx) >= kMergeTolerance || std::abs(dy) >= kMergeTolerance)
            return false;
        return std::hypot(dx, dy) < kMergeTolerance;
    };
    for (double t : ts) {
        const Pt p{x1 + (x2 - x1) * t, y1 + (y2 - y1) * t};
        if (!close(p, out.back()))
            out.push_back(p);
    }
    if (out.size() > 1 && close(b, out.back()))
        out.back() = b;
    else
        out.push_back(b);
    if (out.size() > TRELIN_CROSS_POINTS)
        return -1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        xs[i] = out[i].x;
        ys[i] = out[i].y;
    }
    return static_cast<int>(out.size());
}

int TrelIn_GetTisoProperty(TrelTisoProperty* property, int index)
{
    const Shape* poly = polygonAt(index);
    if (!poly || !poly->prop || !property)
        return -1;
    const StratumProp& p = *poly->prop;
    copyText(property->name, sizeof property->name, p.name);
    copyText(property->soilName, sizeof property->soilName, p.soilName);
    property->color = p.color;
    std::memcpy(reinterpret_cast<char*>(property) + offsetof(TrelTisoProperty, values), p.values.data(), sizeof p.values);
    property->lastValue = p.lastValue;
    return 0;
}

} // extern "C"
