/*
 * Polygon arithmetic on pieces of ground, done by a geometry library that is loaded at run time
 * through one table of function pointers. Rings of points are cleaned, repaired where invalid and
 * merged into one polygonal geometry, and the set operations combine such geometries, keeping only
 * the polygons of each result. A piece is either ground, no ground or failed; failure passes on
 * through the operations and comes out of the area functions as NAN. Results share their geometry
 * by reference count, and every call uses the single library context made at loading.
 */
#include "strata/groundarea.h"

// Only the declarations of the geometry library: it is loaded when a piece of ground is first
// made (most starts of the program never make one), not with the program.
#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <dlfcn.h>

#include <cmath>

namespace strata {

namespace {

// The functions of the geometry library the pieces of ground use.
#define TELVOR_GROUND_GEOS(X) \
    X(GEOS_init_r) \
    X(GEOSArea_r) \
    X(GEOSCoordSeq_create_r) \
    X(GEOSCoordSeq_getSize_r) \
    X(GEOSCoordSeq_getXY_r) \
    X(GEOSCoordSeq_setXY_r) \
    X(GEOSDifference_r) \
    X(GEOSGeomTypeId_r) \
    X(GEOSGeom_clone_r) \
    X(GEOSGeom_createCollection_r) \
    X(GEOSGeom_createLinearRing_r) \
    X(GEOSGeom_createPointFromXY_r) \
    X(GEOSGeom_createPolygon_r) \
    X(GEOSGeom_destroy_r) \
    X(GEOSGeom_getCoordSeq_r) \
    X(GEOSGeom_getXMax_r) \
    X(GEOSGeom_getXMin_r) \
    X(GEOSGeom_getYMax_r) \
    X(GEOSGetExteriorRing_r) \
    X(GEOSGetGeometryN_r) \
    X(GEOSGetNumGeometries_r) \
    X(GEOSIntersection_r) \
    X(GEOSIntersects_r) \
    X(GEOSMakeValid_r) \
    X(GEOSSymDifference_r) \
    X(GEOSUnaryUnion_r) \
    X(GEOSUnion_r) \
    X(GEOSisEmpty_r) \
    X(GEOSisValid_r)

// The geometry library, loaded on first use: its functions and the context of the program's one
// thread. `Loaded` is false when the library or one of its functions is missing: every piece is
// then one the library could not make (GroundShape::FailedShape), never no ground.
struct GroundGeos {
// decltype takes each pointer's type from the header without needing the symbol at link time. The
// same list declares and looks up the functions, so a new one needs only its line there.
#define TELVOR_GROUND_GEOS_MEMBER(name) decltype(&::name) name = nullptr;
    TELVOR_GROUND_GEOS(TELVOR_GROUND_GEOS_MEMBER)
#undef TELVOR_GROUND_GEOS_MEMBER
    GEOSContextHandle_t Context = nullptr;
    bool Loaded = false;
};

// The library's file as the system names it for programs (its run-time name).
constexpr const char* kGroundGeosFile = "libgeos_c.so.1";

// The loading runs once and its outcome is kept, failure included, so a missing library is not
// tried again. The handle is never closed, which keeps the pointers valid.
const GroundGeos& geos()
{
    static const GroundGeos g = [] {
        GroundGeos out;
        void* handle = dlopen(kGroundGeosFile, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return out;
        bool all = true;
#define TELVOR_GROUND_GEOS_FIND(name)                                                                             \
    out.name = reinterpret_cast<decltype(out.name)>(dlsym(handle, #name));                                        \
    all = all && out.name != nullptr;
        TELVOR_GROUND_GEOS(TELVOR_GROUND_GEOS_FIND)
#undef TELVOR_GROUND_GEOS_FIND
        if (!all)
            return GroundGeos{};
        // A null context leaves Loaded false even though every function was found.
        out.Context = out.GEOS_init_r();
        out.Loaded = out.Context != nullptr;
        return out;
    }();
    return g;
}

} // namespace

bool GroundGeometryLoaded() { return geos().Loaded; }

} // namespace strata

namespace strata {

namespace {

// The geometry library's context of the program's one thread.
GEOSContextHandle_t groundGeos() { return geos().Context; }

// Takes over `g` and destroys it with its last holder. Null gives an empty pointer, so the deleter
// never sees null.
std::shared_ptr<GEOSGeometry> groundOwned(GEOSGeometry* g)
{
    if (!g)
        return {};
    return std::shared_ptr<GEOSGeometry>(g, [](GEOSGeometry* p) { geos().GEOSGeom_destroy_r(groundGeos(), p); });
}

// The polygons of a geometry that a repair made (lines and points of a cut dropped), collected.
void groundPolygonsOf(const GEOSGeometry* g, std::vector<GEOSGeometry*>& out)
{
    GEOSContextHandle_t h = groundGeos();
    const int type = geos().GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON) {
        // Cloned because a member still belongs to its collection: the callers destroy the whole
        // afterwards and keep these copies.
        if (!geos().GEOSisEmpty_r(h, g))
            out.push_back(geos().GEOSGeom_clone_r(h, g));
        return;
    }
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = geos().GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < n; ++i)
            groundPolygonsOf(geos().GEOSGetGeometryN_r(h, g, i), out);
    }
}

// One polygonal geometry of the pieces (taken over), their union.
std::shared_ptr<GEOSGeometry> groundUnionOf(std::vector<GEOSGeometry*>& parts)
{
    GEOSContextHandle_t h = groundGeos();
    if (parts.empty())
        return {};
    // The collection takes over the pieces, which may overlap. The union counts shared ground
    // once: two squares of 10 m² with 4 m² in common give 16 m², not 20.
    GEOSGeometry* all = geos().GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
    // The pieces now belong to the collection; clearing the list keeps a caller from destroying
    // them a second time.
    parts.clear();
    if (!all)
        return {};
    GEOSGeometry* merged = geos().GEOSUnaryUnion_r(h, all);
    geos().GEOSGeom_destroy_r(h, all);
    return groundOwned(merged);
}

// A result of the library as a piece of ground: only its polygons. `failed` is set when there is
// no result, or when its polygons could not be joined (never taken as no ground).
std::shared_ptr<GEOSGeometry> groundPolygonal(GEOSGeometry* g, bool& failed)
{
    failed = !g;
    if (!g)
        return {};
    GEOSContextHandle_t h = groundGeos();
    const int type = geos().GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON)
        return groundOwned(g);
    std::vector<GEOSGeometry*> parts;
    groundPolygonsOf(g, parts);
    geos().GEOSGeom_destroy_r(h, g);
    // Read before groundUnionOf empties the list. A result of lines or points alone has no
    // polygons and is no ground, while polygons that could not be joined are a failure.
    const bool any = !parts.empty();
    std::shared_ptr<GEOSGeometry> joined = groundUnionOf(parts);
    failed = any && !joined;
    return joined;
}

} // namespace

// Each ring is an outline of its own and the result is their union, so a ring inside another makes
// no hole. Rings with fewer than three points left are skipped, but one ring the library cannot
// build or repair fails the whole piece.
GroundShape GroundShape::FromRings(const std::vector<std::vector<ZahyouPoint>>& rings)
{
    if (!geos().Loaded)
        return FailedShape();
    GEOSContextHandle_t h = groundGeos();
    std::vector<GEOSGeometry*> parts;
    bool failed = false;
    for (const std::vector<ZahyouPoint>& ring : rings) {
        std::vector<ZahyouPoint> pts;
        for (const ZahyouPoint& p : ring)
            if (std::isfinite(p.X) && std::isfinite(p.Y) && (pts.empty() || !(pts.back() == p)))
                pts.push_back(p);
        while (pts.size() > 1 && pts.front() == pts.back())
            pts.pop_back();
        if (pts.size() < 3)
            continue;
        // The library wants a closed ring, so the first point is written again at the end: with
        // three points, i = 3 gives index 3 % 3 = 0.
        GEOSCoordSequence* seq = geos().GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size() + 1), 2);
        for (size_t i = 0; seq && i <= pts.size(); ++i)
            geos().GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), pts[i % pts.size()].X, pts[i % pts.size()].Y);
        // Each successful step takes over the one before, so only the polygon is left to destroy.
        GEOSGeometry* shell = seq ? geos().GEOSGeom_createLinearRing_r(h, seq) : nullptr;
        GEOSGeometry* polygon = shell ? geos().GEOSGeom_createPolygon_r(h, shell, nullptr, 0) : nullptr;
        if (!polygon) {
            failed = true;
            continue;
        }
        // Only 1 means valid; 0 and the error value 2 both go on to the repair. A ring crossing
        // itself like a bow tie comes back as two triangles.
        if (geos().GEOSisValid_r(h, polygon) == 1) {
            parts.push_back(polygon);
            continue;
        }
        GEOSGeometry* repaired = geos().GEOSMakeValid_r(h, polygon);
        geos().GEOSGeom_destroy_r(h, polygon);
        if (!repaired) {
            failed = true;
            continue;
        }
        groundPolygonsOf(repaired, parts);
        geos().GEOSGeom_destroy_r(h, repaired);
    }
    // The pieces gathered so far are still owned here, as no collection has taken them.
    if (failed) {
        for (GEOSGeometry* g : parts)
            geos().GEOSGeom_destroy_r(h, g);
        return FailedShape();
    }
    if (parts.empty())
        return {};
    std::shared_ptr<GEOSGeometry> all = groundUnionOf(parts);
    const bool none = !all;
    return made(std::move(all), none);
}

// True for a failed piece too, since it holds no geometry; test failed_ first wherever the two
// must differ.
bool GroundShape::Empty() const { return !g_ || geos().GEOSisEmpty_r(groundGeos(), g_.get()) != 0; }

// NAN makes every comparison false, so a caller has to test for it, as SettleEarlierVersionLayers
// does.
double GroundShape::Area() const
{
    if (failed_)
        return NAN;
    if (Empty())
        return 0;
    double a = 0;
    return geos().GEOSArea_r(groundGeos(), g_.get(), &a) == 1 ? a : NAN;
}

GroundShape GroundShape::FailedShape()
{
    GroundShape g;
    g.failed_ = true;
    return g;
}

GroundShape GroundShape::made(std::shared_ptr<GEOSGeom_t> g, bool failed)
{
    GroundShape out(std::move(g));
    out.failed_ = failed;
    return out;
}

// Pieces that only touch along an edge or at a point give an empty result, not a failed one.
GroundShape GroundShape::Intersection(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return FailedShape();
    if (Empty() || other.Empty())
        return {};
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(geos().GEOSIntersection_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed);
}

GroundShape GroundShape::Difference(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return FailedShape();
    if (Empty() || other.Empty())
        return *this;
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(geos().GEOSDifference_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed);
}

GroundShape GroundShape::Union(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return FailedShape();
    if (Empty())
        return other;
    if (other.Empty())
        return *this;
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(geos().GEOSUnion_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed);
}

// Outer rings suffice, since a hole never reaches above the ring around it. Of equally high points
// the leftmost wins: (1, 5) before (2, 5).
std::optional<ZahyouPoint> GroundShape::Highest() const
{
    if (failed_ || Empty())
        return std::nullopt;
    GEOSContextHandle_t h = groundGeos();
    std::optional<ZahyouPoint> top;
    const int parts = geos().GEOSGetNumGeometries_r(h, g_.get());
    for (int k = 0; k < parts; ++k) {
        const GEOSGeometry* part = geos().GEOSGetGeometryN_r(h, g_.get(), k);
        const GEOSGeometry* ring = part ? geos().GEOSGetExteriorRing_r(h, part) : nullptr;
        const GEOSCoordSequence* seq = ring ? geos().GEOSGeom_getCoordSeq_r(h, ring) : nullptr;
        unsigned n = 0;
        if (!seq || geos().GEOSCoordSeq_getSize_r(h, seq, &n) != 1)
            continue;
        for (unsigned i = 0; i < n; ++i) {
            ZahyouPoint p;
            if (geos().GEOSCoordSeq_getXY_r(h, seq, i, &p.X, &p.Y) != 1)
                continue;
            if (!top || p.Y > top->Y || (p.Y == top->Y && p.X < top->X))
                top = p;
        }
    }
    return top;
}

// A point on the outline counts as held, because the test is for intersection and not for
// containment.
bool GroundShape::Holds(const ZahyouPoint& p) const
{
    if (failed_ || Empty() || !std::isfinite(p.X) || !std::isfinite(p.Y))
        return false;
    GEOSContextHandle_t h = groundGeos();
    GEOSGeometry* point = geos().GEOSGeom_createPointFromXY_r(h, p.X, p.Y);
    if (!point)
        return false;
    const bool in = geos().GEOSIntersects_r(h, g_.get(), point) == 1;
    geos().GEOSGeom_destroy_r(h, point);
    return in;
}

// A level that is not finite cuts nothing off.
GroundShape GroundShape::Above(double y) const
{
    if (failed_ || Empty() || !std::isfinite(y))
        return *this;
    GEOSContextHandle_t h = groundGeos();
    double xmin = 0, xmax = 0, ymax = 0;
    if (geos().GEOSGeom_getXMin_r(h, g_.get(), &xmin) != 1 || geos().GEOSGeom_getXMax_r(h, g_.get(), &xmax) != 1
        || geos().GEOSGeom_getYMax_r(h, g_.get(), &ymax) != 1)
        return FailedShape();
    // Ground that just reaches `y` has no area above it; leaving here also keeps the box below
    // from turning upside down.
    if (ymax <= y)
        return {};
    // The margin of 1 keeps the box's sides and top clear of the ground, so only `y` cuts. Ground
    // from X 0 to 10 and up to Y 5, cut at 2, gets a box from -1 to 11 and from 2 to 6.
    const GroundShape box = FromRings({{{xmin - 1, y}, {xmax + 1, y}, {xmax + 1, ymax + 1}, {xmin - 1, ymax + 1}}});
    return Intersection(box);
}

// The area held by exactly one of the two, 0 for the same ground. Strips 1 high from X 0 to 2 and
// from 1 to 3 give 2.
double GroundShape::SymmetricDifferenceArea(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return NAN;
    if (Empty())
        return other.Area();
    if (other.Empty())
        return Area();
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(geos().GEOSSymDifference_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed).Area();
}

} // namespace strata
