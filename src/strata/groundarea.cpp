#include "strata/groundarea.h"

#include <geos_c.h>

#include <cmath>

namespace strata {

namespace {

// The geometry library's context of the program's one thread: made on first use.
GEOSContextHandle_t groundGeos()
{
    static const GEOSContextHandle_t h = GEOS_init_r();
    return h;
}

std::shared_ptr<GEOSGeometry> groundOwned(GEOSGeometry* g)
{
    if (!g)
        return {};
    return std::shared_ptr<GEOSGeometry>(g, [](GEOSGeometry* p) { GEOSGeom_destroy_r(groundGeos(), p); });
}

// The polygons of a geometry that a repair made (lines and points of a cut dropped), collected.
void groundPolygonsOf(const GEOSGeometry* g, std::vector<GEOSGeometry*>& out)
{
    GEOSContextHandle_t h = groundGeos();
    const int type = GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON) {
        if (!GEOSisEmpty_r(h, g))
            out.push_back(GEOSGeom_clone_r(h, g));
        return;
    }
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < n; ++i)
            groundPolygonsOf(GEOSGetGeometryN_r(h, g, i), out);
    }
}

// One polygonal geometry of the pieces (taken over), their union.
std::shared_ptr<GEOSGeometry> groundUnionOf(std::vector<GEOSGeometry*>& parts)
{
    GEOSContextHandle_t h = groundGeos();
    if (parts.empty())
        return {};
    GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size()));
    parts.clear();
    if (!all)
        return {};
    GEOSGeometry* merged = GEOSUnaryUnion_r(h, all);
    GEOSGeom_destroy_r(h, all);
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
    const int type = GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON)
        return groundOwned(g);
    std::vector<GEOSGeometry*> parts;
    groundPolygonsOf(g, parts);
    GEOSGeom_destroy_r(h, g);
    const bool any = !parts.empty();
    std::shared_ptr<GEOSGeometry> joined = groundUnionOf(parts);
    failed = any && !joined;
    return joined;
}

} // namespace

GroundShape GroundShape::FromRings(const std::vector<std::vector<ZahyouPoint>>& rings)
{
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
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size() + 1), 2);
        for (size_t i = 0; seq && i <= pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), pts[i % pts.size()].X, pts[i % pts.size()].Y);
        GEOSGeometry* shell = seq ? GEOSGeom_createLinearRing_r(h, seq) : nullptr;
        GEOSGeometry* polygon = shell ? GEOSGeom_createPolygon_r(h, shell, nullptr, 0) : nullptr;
        if (!polygon) {
            failed = true;
            continue;
        }
        if (GEOSisValid_r(h, polygon) == 1) {
            parts.push_back(polygon);
            continue;
        }
        GEOSGeometry* repaired = GEOSMakeValid_r(h, polygon);
        GEOSGeom_destroy_r(h, polygon);
        if (!repaired) {
            failed = true;
            continue;
        }
        groundPolygonsOf(repaired, parts);
        GEOSGeom_destroy_r(h, repaired);
    }
    if (failed) {
        for (GEOSGeometry* g : parts)
            GEOSGeom_destroy_r(h, g);
        return FailedShape();
    }
    if (parts.empty())
        return {};
    std::shared_ptr<GEOSGeometry> all = groundUnionOf(parts);
    const bool none = !all;
    return made(std::move(all), none);
}

bool GroundShape::Empty() const { return !g_ || GEOSisEmpty_r(groundGeos(), g_.get()) != 0; }

double GroundShape::Area() const
{
    if (failed_)
        return NAN;
    if (Empty())
        return 0;
    double a = 0;
    return GEOSArea_r(groundGeos(), g_.get(), &a) == 1 ? a : NAN;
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

GroundShape GroundShape::Intersection(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return FailedShape();
    if (Empty() || other.Empty())
        return {};
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(GEOSIntersection_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed);
}

GroundShape GroundShape::Difference(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return FailedShape();
    if (Empty() || other.Empty())
        return *this;
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(GEOSDifference_r(groundGeos(), g_.get(), other.g_.get()), failed);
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
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(GEOSUnion_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed);
}

std::optional<ZahyouPoint> GroundShape::Highest() const
{
    if (failed_ || Empty())
        return std::nullopt;
    GEOSContextHandle_t h = groundGeos();
    std::optional<ZahyouPoint> top;
    const int parts = GEOSGetNumGeometries_r(h, g_.get());
    for (int k = 0; k < parts; ++k) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(h, g_.get(), k);
        const GEOSGeometry* ring = part ? GEOSGetExteriorRing_r(h, part) : nullptr;
        const GEOSCoordSequence* seq = ring ? GEOSGeom_getCoordSeq_r(h, ring) : nullptr;
        unsigned n = 0;
        if (!seq || GEOSCoordSeq_getSize_r(h, seq, &n) != 1)
            continue;
        for (unsigned i = 0; i < n; ++i) {
            ZahyouPoint p;
            if (GEOSCoordSeq_getXY_r(h, seq, i, &p.X, &p.Y) != 1)
                continue;
            if (!top || p.Y > top->Y || (p.Y == top->Y && p.X < top->X))
                top = p;
        }
    }
    return top;
}

bool GroundShape::Holds(const ZahyouPoint& p) const
{
    if (failed_ || Empty() || !std::isfinite(p.X) || !std::isfinite(p.Y))
        return false;
    GEOSContextHandle_t h = groundGeos();
    GEOSGeometry* point = GEOSGeom_createPointFromXY_r(h, p.X, p.Y);
    if (!point)
        return false;
    const bool in = GEOSIntersects_r(h, g_.get(), point) == 1;
    GEOSGeom_destroy_r(h, point);
    return in;
}

GroundShape GroundShape::Above(double y) const
{
    if (failed_ || Empty() || !std::isfinite(y))
        return *this;
    GEOSContextHandle_t h = groundGeos();
    double xmin = 0, xmax = 0, ymax = 0;
    if (GEOSGeom_getXMin_r(h, g_.get(), &xmin) != 1 || GEOSGeom_getXMax_r(h, g_.get(), &xmax) != 1
        || GEOSGeom_getYMax_r(h, g_.get(), &ymax) != 1)
        return FailedShape();
    if (ymax <= y)
        return {};
    const GroundShape box = FromRings({{{xmin - 1, y}, {xmax + 1, y}, {xmax + 1, ymax + 1}, {xmin - 1, ymax + 1}}});
    return Intersection(box);
}

double GroundShape::SymmetricDifferenceArea(const GroundShape& other) const
{
    if (failed_ || other.failed_)
        return NAN;
    if (Empty())
        return other.Area();
    if (other.Empty())
        return Area();
    bool failed = false;
    std::shared_ptr<GEOSGeometry> r = groundPolygonal(GEOSSymDifference_r(groundGeos(), g_.get(), other.g_.get()), failed);
    return made(std::move(r), failed).Area();
}

} // namespace strata
