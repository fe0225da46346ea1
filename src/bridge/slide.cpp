// The slip face and its drawing object: the points of the face, each either a plain point or
// the start of a circular arc that runs to the next point.
//
// Arc rule (shape codes 1 to 5): a run of three or more consecutive points with the same arc
// code forms a chain of arcs. The piece from point i to point i + 1 of the run is an arc of
// the circle through three consecutive points of the run: i, i + 1, i + 2, or, for the last
// piece of the run, i - 1, i, i + 1. The piece from the last point of the run to the next
// point is straight. A single point with an arc code (the CAD import's mark of a drawing's
// arc: codes 1, 0, 0) starts one arc through itself and the next two points, running to the
// second of them; the point between lies on the arc and is no draw point. Every piece of a
// run of two points is straight, and so is every piece whose three points lie on one
// straight line. Code 0 is straight.
//
// Arc record: angles in radians in [0, 2π), measured counter-clockwise from +X; the arc runs
// counter-clockwise from the start angle to the end angle, so an arc walked clockwise from
// point i to point i + 1 has the angle of point i + 1 as its start.
#include "bridge/model.h"
#include "bridge/slidearc.h"
#include "bridge/trelin.h"

#include <algorithm>
#include <cmath>

namespace trel {

namespace {
constexpr double kTwoPi = 6.283185307179586;

double angleOf(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += kTwoPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}
} // namespace

std::optional<Circle> circleThrough(Pt a, Pt b, Pt c)
{
    // Centre from the perpendicular bisectors, computed relative to a for accuracy.
    const double bx = b.x - a.x, by = b.y - a.y;
    const double cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * (bx * cy - by * cx);
    const double scale = std::max({std::abs(bx), std::abs(by), std::abs(cx), std::abs(cy)});
    if (scale == 0 || std::abs(d) <= 1e-12 * scale * scale)
        return std::nullopt; // collinear or coincident points: no circle
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    return Circle{a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

std::optional<SlideArc> arcPiece(Pt from, Pt to, Pt a, Pt b, Pt c)
{
    const auto circle = circleThrough(a, b, c);
    if (!circle)
        return std::nullopt;
    // The three points turn counter-clockwise when the cross product is positive; both
    // pieces of the chain then run counter-clockwise around the centre.
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    const double af = angleOf(from.x - circle->cx, from.y - circle->cy);
    const double at = angleOf(to.x - circle->cx, to.y - circle->cy);
    SlideArc arc{circle->cx, circle->cy, circle->r, af, at};
    if (cross < 0)
        std::swap(arc.a0, arc.a1);
    return arc;
}

std::vector<SlidePoint> buildDrawObject(const std::vector<Pt>& pts, const std::vector<uint32_t>& style)
{
    const std::size_t n = pts.size();
    auto codeAt = [&](std::size_t k) { return k < style.size() ? style[k] : 0u; };
    std::vector<SlidePoint> out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const uint32_t code = codeAt(i);
        std::size_t end = i;
        while (end + 1 < n && codeAt(end + 1) == code)
            ++end;
        const bool arcCode = code >= 1 && code <= 5;
        if (arcCode && end - i + 1 >= 3) {
            // A chain of arcs through the run's points.
            for (std::size_t k = i; k <= end; ++k) {
                SlidePoint p{pts[k], std::nullopt};
                if (k < end) {
                    const std::size_t first = (k + 2 <= end) ? k : k - 1;
                    p.arc = arcPiece(pts[k], pts[k + 1], pts[first], pts[first + 1], pts[first + 2]);
                }
                out.push_back(p);
            }
            i = end + 1;
            continue;
        }
        if (arcCode && end == i && i + 2 < n) {
            // One arc through this point and the next two, as the CAD import marks an arc:
            // it runs to the second of them, and the point between is no draw point.
            if (auto arc = arcPiece(pts[i], pts[i + 2], pts[i], pts[i + 1], pts[i + 2])) {
                out.push_back({pts[i], arc});
                i += 2;
                continue;
            }
        }
        for (std::size_t k = i; k <= end; ++k)
            out.push_back({pts[k], std::nullopt});
        i = end + 1;
    }
    return out;
}

} // namespace trel

using namespace trel;

namespace {

// A handle that is never 0, not even in its low 32 bits.
intptr_t nextSlideHandle(State& st)
{
    st.slideHandle = (st.slideHandle % 0x7FFFFFFF) + 1;
    return st.slideHandle;
}

// A slip face with a coordinate that no section can have: none remains.
intptr_t refuseSlideShape(State& st)
{
    st.slideFace.reset();
    st.slideDraw.reset();
    return nextSlideHandle(st);
}

} // namespace

extern "C" {

intptr_t TrelIn_SetSlideShape(int count, const double* x, const double* y, const int* style)
{
    State& st = state();
    st.slideFace.reset();
    st.slideDraw.reset();
    Shape face;
    face.kind = kSlideFace;
    if (count > 0 && x && y && !validCoordinates(count, x, y))
        return refuseSlideShape(st);
    if (count > 0 && x && y) {
        face.pts.resize(static_cast<std::size_t>(count));
        face.style.assign(static_cast<std::size_t>(count), 0u);
        face.strength.assign(static_cast<std::size_t>(count), 0u);
        for (int i = 0; i < count; ++i) {
            face.pts[static_cast<std::size_t>(i)] = {x[i], y[i]};
            if (style)
                face.style[static_cast<std::size_t>(i)] = static_cast<uint32_t>(style[i]);
        }
    }
    st.slideDraw = buildDrawObject(face.pts, face.style);
    st.slideFace = std::move(face);
    return nextSlideHandle(st);
}

int TrelIn_GetSlidePointsCount(void)
{
    const State& st = state();
    return st.slideDraw ? static_cast<int>(st.slideDraw->size()) : -1;
}

int TrelIn_GetSlidePoint(int index, double* x, double* y, int* hasArc, TrelArc* arc)
{
    const State& st = state();
    if (!st.slideDraw || index < 0 || index >= static_cast<int>(st.slideDraw->size()))
        return 0;
    const SlidePoint& p = (*st.slideDraw)[static_cast<std::size_t>(index)];
    if (x)
        *x = p.p.x;
    if (y)
        *y = p.p.y;
    if (p.arc) {
        if (hasArc)
            *hasArc = 1;
        if (arc)
            *arc = TrelArc{p.arc->cx, p.arc->cy, p.arc->r, p.arc->a0, p.arc->a1};
    } else if (hasArc) {
        *hasArc = 0;
    }
    return 1;
}

} // extern "C"
