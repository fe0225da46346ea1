// Stratum polygons by noding and polygonizing the section's lines (GEOS).
//
// - Noding splits every line at every crossing and at every vertex of another line that lies
//   on it, so lines that touch or run along each other share their nodes and edges. When the
//   floating-point noder cannot node nearly coincident lines, the lines are noded again with
//   snap rounding to a grid of 1e-6 m (vertices and crossings within a micrometre merge;
//   coordinates typed to the millimetre come back unchanged).
// - A stratum line that ends no more than 1 mm short of a side of the section is carried on
//   horizontally to the side (closing at the ends).
// - A dangling piece (a stratum line that ends inside the section) splits nothing; every face
//   the lines enclose is kept, however small: only faces without area are dropped.
// - The section is the area between the terrain, the vertical lines from the terrain's first
//   and last points down to the bottom, and the bottom. A face belongs to it when an inner
//   point of the face lies inside that outline (even-odd rule).
// - Each face is one ring without a repeated closing point, counter-clockwise, starting at
//   its leftmost vertex (the highest of those). A face with holes (a lens inside a layer)
//   is joined to each hole by a horizontal cut, so one ring describes it for filling and for
//   the even-odd tests.
// - Order: from the top down by the face's centroid height, then from left to right by the
//   centroid's X. The order depends only on the input, so the same section gives the same
//   numbering in every call.
#include "bridge/polybuild.h"

#include "bridge/ring.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace trel {

namespace {

constexpr double kGrid = 1e-6;

// The geometry library's context: made on first use, finished when the library is unloaded.
GEOSContextHandle_t g_geos = nullptr;

GEOSContextHandle_t geos()
{
    if (!g_geos)
        g_geos = GEOS_init_r();
    return g_geos;
}

struct GeomDeleter {
    void operator()(GEOSGeometry* g) const
    {
        if (g)
            GEOSGeom_destroy_r(geos(), g);
    }
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

std::vector<Pt> withoutRepeats(const std::vector<Pt>& pts)
{
    std::vector<Pt> out;
    out.reserve(pts.size());
    for (const Pt& p : pts)
        if (out.empty() || out.back().x != p.x || out.back().y != p.y)
            out.push_back(p);
    return out;
}

GEOSGeometry* lineString(const std::vector<Pt>& pts)
{
    GEOSContextHandle_t h = geos();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size()), 2);
    for (std::size_t i = 0; i < pts.size(); ++i)
        GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), pts[i].x, pts[i].y);
    return GEOSGeom_createLineString_r(h, seq);
}

std::vector<Pt> ringPoints(const GEOSGeometry* ring)
{
    GEOSContextHandle_t h = geos();
    std::vector<Pt> out;
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned n = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &n) || n < 4)
        return out;
    out.resize(n - 1); // without the repeated closing point
    for (unsigned i = 0; i + 1 < n; ++i)
        GEOSCoordSeq_getXY_r(h, seq, i, &out[i].x, &out[i].y);
    return out;
}

void orient(std::vector<Pt>& ring, bool counterClockwise)
{
    if ((signedArea(ring) > 0) != counterClockwise)
        std::reverse(ring.begin(), ring.end());
}

// Joins a hole to the outer ring by a horizontal cut from the hole's leftmost vertex to the
// nearest edge of the ring on its left.
void joinHole(std::vector<Pt>& outer, std::vector<Pt> hole)
{
    std::size_t hi = 0;
    for (std::size_t i = 1; i < hole.size(); ++i)
        if (hole[i].x < hole[hi].x || (hole[i].x == hole[hi].x && hole[i].y > hole[hi].y))
            hi = i;
    std::rotate(hole.begin(), hole.begin() + static_cast<std::ptrdiff_t>(hi), hole.end());
    const Pt h = hole[0];
    std::size_t bestEdge = outer.size();
    double bestX = -INFINITY;
    Pt bestPt{};
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const Pt& a = outer[i];
        const Pt& b = outer[(i + 1) % outer.size()];
        if ((a.y > h.y) == (b.y > h.y) && !(a.y == h.y && b.y == h.y)) {
            if (a.y == h.y && a.x <= h.x && a.x > bestX) { // the edge starts on the line
                bestX = a.x;
                bestEdge = i;
                bestPt = a;
            }
            continue;
        }
        double x;
        if (a.y == b.y)
            x = std::max(a.x, b.x) <= h.x ? std::max(a.x, b.x) : -INFINITY;
        else
            x = a.x + (h.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x <= h.x && x > bestX) {
            bestX = x;
            bestEdge = i;
            bestPt = {x, h.y};
        }
    }
    if (bestEdge == outer.size())
        return; // no edge on the left: leave the hole out rather than cross the ring
    std::vector<Pt> joined;
    joined.reserve(outer.size() + hole.size() + 3);
    joined.insert(joined.end(), outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(bestEdge) + 1);
    const bool atVertex = bestPt.x == outer[bestEdge].x && bestPt.y == outer[bestEdge].y;
    if (!atVertex)
        joined.push_back(bestPt);
    joined.insert(joined.end(), hole.begin(), hole.end());
    joined.push_back(hole[0]);
    joined.push_back(bestPt);
    joined.insert(joined.end(), outer.begin() + static_cast<std::ptrdiff_t>(bestEdge) + 1, outer.end());
    outer = std::move(joined);
}

std::vector<Pt> faceRing(const GEOSGeometry* poly)
{
    GEOSContextHandle_t h = geos();
    std::vector<Pt> outer = ringPoints(GEOSGetExteriorRing_r(h, poly));
    if (outer.size() < 3)
        return {};
    orient(outer, true);
    std::vector<std::vector<Pt>> holes;
    const int nh = GEOSGetNumInteriorRings_r(h, poly);
    for (int k = 0; k < nh; ++k) {
        auto hole = ringPoints(GEOSGetInteriorRingN_r(h, poly, k));
        if (hole.size() >= 3) {
            orient(hole, false);
            holes.push_back(std::move(hole));
        }
    }
    // Left to right, so that each cut meets only the ring and the holes joined before it.
    std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) {
        return boundingBox(a).x0 < boundingBox(b).x0;
    });
    for (auto& hole : holes)
        joinHole(outer, std::move(hole));
    outer = withoutRepeats(outer);
    while (outer.size() > 1 && outer.front().x == outer.back().x && outer.front().y == outer.back().y)
        outer.pop_back();
    // Start at the leftmost vertex, the highest of those.
    std::size_t s = 0;
    for (std::size_t i = 1; i < outer.size(); ++i)
        if (outer[i].x < outer[s].x || (outer[i].x == outer[s].x && outer[i].y > outer[s].y))
            s = i;
    std::rotate(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(s), outer.end());
    return outer;
}

// Closing at the ends: a stratum line whose end stops short of a side of the section by no
// more than kSideGap is carried on horizontally to that side, so that a line typed to the
// millimetre at the section's edge still divides its layer.
constexpr double kSideGap = 0.001 + 1e-9;

void closeAtSides(std::vector<Pt>& pts, double left, double right)
{
    auto extend = [&](const Pt& end) -> std::optional<Pt> {
        if (end.x > left && end.x - left <= kSideGap)
            return Pt{left, end.y};
        if (end.x < right && right - end.x <= kSideGap)
            return Pt{right, end.y};
        return std::nullopt;
    };
    if (auto p = extend(pts.front()))
        pts.insert(pts.begin(), *p);
    if (auto p = extend(pts.back()))
        pts.push_back(*p);
}

Pt centroid(const std::vector<Pt>& ring)
{
    double a = 0, cx = 0, cy = 0;
    const Pt o = ring[0];
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Pt p{ring[i].x - o.x, ring[i].y - o.y};
        const Pt q{ring[(i + 1) % ring.size()].x - o.x, ring[(i + 1) % ring.size()].y - o.y};
        const double c = p.x * q.y - q.x * p.y;
        a += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    if (a == 0)
        return o;
    return {o.x + cx / (3 * a), o.y + cy / (3 * a)};
}

} // namespace

std::optional<PolygonSet> buildPolygons(const std::vector<Pt>& terrainIn, const std::vector<const std::vector<Pt>*>& strata,
                                        double bottom, bool closed)
{
    // Coordinates that no section can have are refused before the geometry library sees
    // them: a NaN or a far point makes its noding run for seconds and take gigabytes.
    if (!validCoordinate(bottom) || !validPoints(terrainIn))
        return std::nullopt;
    for (const auto* line : strata)
        if (!validPoints(*line))
            return std::nullopt;
    GEOSContextHandle_t h = geos();
    const std::vector<Pt> terrain = withoutRepeats(terrainIn);
    if (terrain.size() < 2)
        return std::nullopt;

    // The outline of the section: terrain, right side, bottom, left side.
    std::vector<Pt> section = terrain;
    double lowest = terrain[0].y;
    for (const Pt& p : terrain)
        lowest = std::min(lowest, p.y);
    if (!closed) {
        for (const auto* line : strata)
            for (const Pt& p : *line)
                lowest = std::min(lowest, p.y);
        bottom = lowest - 1.0;
    }
    section.push_back({terrain.back().x, bottom});
    section.push_back({terrain.front().x, bottom});

    std::vector<GEOSGeometry*> parts;
    if (closed) {
        std::vector<Pt> outline = section;
        outline.push_back(section.front());
        parts.push_back(lineString(withoutRepeats(outline)));
    } else {
        parts.push_back(lineString(terrain));
    }
    const double left = std::min(terrain.front().x, terrain.back().x);
    const double right = std::max(terrain.front().x, terrain.back().x);
    for (const auto* line : strata) {
        auto pts = withoutRepeats(*line);
        if (pts.size() < 2)
            continue;
        if (closed)
            closeAtSides(pts, left, right);
        parts.push_back(lineString(pts));
    }
    Geom lines(GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size())));
    if (!lines)
        return std::nullopt;
    Geom noded(GEOSNode_r(h, lines.get()));
    if (!noded) // the fast noder gave up on nearly coincident lines: snap-round them
        noded.reset(GEOSUnaryUnionPrec_r(h, lines.get(), kGrid));
    if (!noded)
        return std::nullopt;
    const GEOSGeometry* input[] = {noded.get()};
    Geom faces(GEOSPolygonize_r(h, input, 1));
    if (!faces)
        return std::nullopt;

    struct Face {
        Shape shape;
        Pt c;
    };
    std::vector<Face> kept;
    const int n = GEOSGetNumGeometries_r(h, faces.get());
    for (int i = 0; i < n; ++i) {
        std::vector<Pt> ring = faceRing(GEOSGetGeometryN_r(h, faces.get(), i));
        if (ring.size() < 3 || signedArea(ring) <= 0)
            continue;
        const auto inner = innerPoint(ring);
        // Inside the outline and above the bottom (a terrain that dips below the bottom makes
        // the outline cross itself; the pocket under the bottom is no part of the section).
        if (!inner || !insideRing(section, *inner) || (closed && inner->y <= bottom))
            continue;
        Face f;
        f.c = centroid(ring);
        f.shape.kind = kStratumPolygon;
        f.shape.pts = std::move(ring);
        kept.push_back(std::move(f));
    }
    if (kept.empty())
        return std::nullopt;
    std::stable_sort(kept.begin(), kept.end(), [](const Face& a, const Face& b) {
        if (a.c.y != b.c.y)
            return a.c.y > b.c.y;
        return a.c.x < b.c.x;
    });
    PolygonSet set;
    set.reserve(kept.size());
    for (auto& f : kept)
        set.push_back(std::move(f.shape));
    return set;
}

void finishGeometry()
{
    if (g_geos)
        GEOS_finish_r(g_geos);
    g_geos = nullptr;
}

} // namespace trel
