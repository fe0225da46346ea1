#include "bridge/ring.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace trel {

Box boundingBox(const std::vector<Pt>& ring)
{
    Box b;
    if (ring.empty())
        return b;
    b = {ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (const Pt& p : ring) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

double signedArea(const std::vector<Pt>& ring)
{
    double s = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = ring[i];
        const Pt& b = ring[(i + 1) % n];
        s += (a.x - ring[0].x) * (b.y - ring[0].y) - (b.x - ring[0].x) * (a.y - ring[0].y);
    }
    return s / 2;
}

bool insideRing(const std::vector<Pt>& ring, Pt p)
{
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Pt& a = ring[i];
        const Pt& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

namespace {
// Crossings of the horizontal line at y with the ring's edges, sorted by x. y must be no
// vertex's Y, so every crossing is a proper one.
void scanline(const std::vector<Pt>& ring, double y, std::vector<double>& xs)
{
    xs.clear();
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Pt& a = ring[i];
        const Pt& b = ring[j];
        if ((a.y > y) != (b.y > y))
            xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
}
} // namespace

std::optional<Pt> innerPoint(const std::vector<Pt>& ring)
{
    if (ring.size() < 3 || std::abs(signedArea(ring)) <= 0)
        return std::nullopt;
    std::vector<double> ys;
    ys.reserve(ring.size());
    for (const Pt& p : ring)
        ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.size() < 2)
        return std::nullopt;
    // Candidate scanlines halfway between consecutive distinct vertex heights, spread over the
    // ring's height; the widest inside interval found wins, its middle is the point.
    const std::size_t gaps = ys.size() - 1;
    const std::size_t tries = std::min<std::size_t>(gaps, 24);
    std::optional<Pt> best;
    double bestWidth = 0;
    std::vector<double> xs;
    for (std::size_t t = 0; t < tries; ++t) {
        const std::size_t g = (gaps * (2 * t + 1)) / (2 * tries);
        const double y = (ys[g] + ys[g + 1]) / 2;
        if (!(y > ys[g] && y < ys[g + 1]))
            continue; // the gap is too narrow for a point between the two heights
        scanline(ring, y, xs);
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double w = xs[k + 1] - xs[k];
            const double mx = (xs[k] + xs[k + 1]) / 2;
            if (w > bestWidth && mx > xs[k] && mx < xs[k + 1]) {
                bestWidth = w;
                best = Pt{mx, y};
            }
        }
    }
    return best;
}

namespace {
// The crossing of a→b with edge p→q, appended as parameters along a→b.
inline void crossEdge(Pt a, Pt b, const Pt& p, const Pt& q, std::vector<double>& out)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::max(p.y, q.y) < std::min(a.y, b.y) || std::min(p.y, q.y) > std::max(a.y, b.y) ||
        std::max(p.x, q.x) < std::min(a.x, b.x) || std::min(p.x, q.x) > std::max(a.x, b.x))
        return;
    const double ex = q.x - p.x, ey = q.y - p.y;
    const double den = dx * ey - dy * ex;
    const double wx = p.x - a.x, wy = p.y - a.y;
    if (den != 0) {
        const double t = (wx * ey - wy * ex) / den;
        const double u = (wx * dy - wy * dx) / den;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
            out.push_back(t);
        return;
    }
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0 && wx * dy - wy * dx == 0) {
        // Collinear edge: the ends of the overlap.
        const double tp = (wx * dx + wy * dy) / len2;
        const double tq = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
        const double lo = std::max(0.0, std::min(tp, tq)), hi = std::min(1.0, std::max(tp, tq));
        if (lo <= hi) {
            out.push_back(lo);
            out.push_back(hi);
        }
    }
}

// The slot of v among `count` slots of `size` from `origin`, within them for any v (a NaN
// gives the first). Never smaller for a larger v.
int slotOf(double origin, double size, std::size_t count, double v)
{
    const double c = std::floor((v - origin) / size);
    const double last = static_cast<double>(count - 1);
    if (!(c > 0))
        return 0;
    return static_cast<int>(std::min(c, last));
}

// The column of x, within the index's columns for any x (a NaN gives the first column).
int columnOf(const EdgeIndex& ix, double x) { return slotOf(ix.x0, ix.width, ix.columns.size(), x); }

int bandOf(const EdgeIndex& ix, double y) { return slotOf(ix.y0, ix.height, ix.bands.size(), y); }
} // namespace

void crossParams(const std::vector<Pt>& ring, Pt a, Pt b, std::vector<double>& out)
{
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        crossEdge(a, b, ring[i], ring[(i + 1) % n], out);
}

std::shared_ptr<const EdgeIndex> EdgeIndex::build(const std::vector<Pt>& ring)
{
    auto ix = std::make_shared<EdgeIndex>();
    ix->box = boundingBox(ring);
    const std::size_t n = ring.size();
    const std::size_t cols = std::clamp<std::size_t>(n / 8, 1, 256);
    ix->x0 = ix->box.x0;
    ix->width = (ix->box.x1 - ix->box.x0) / static_cast<double>(cols);
    if (!(ix->width > 0))
        ix->width = 1;
    ix->columns.resize(cols);
    // The bands share the heights where the ring's points lie, its few lowest and highest
    // points left out: a stratum polygon closed far below the section has two corners there
    // and its other points within the section, whose bands would otherwise be a few tall
    // ones. Heights below and above fall into the first and the last band.
    double ylo = ix->box.y0, yhi = ix->box.y1;
    if (const std::size_t outliers = n / 32; outliers > 0) {
        std::vector<double> ys;
        ys.reserve(n);
        for (const Pt& p : ring)
            ys.push_back(p.y);
        std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(outliers), ys.end());
        ylo = ys[outliers];
        std::nth_element(ys.begin(), ys.end() - 1 - static_cast<std::ptrdiff_t>(outliers), ys.end());
        yhi = ys[n - 1 - outliers];
    }
    if (!(yhi > ylo)) {
        ylo = ix->box.y0;
        yhi = ix->box.y1;
    }
    ix->y0 = ylo;
    ix->height = (yhi - ylo) / static_cast<double>(cols);
    if (!(ix->height > 0))
        ix->height = 1;
    ix->bands.resize(cols);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& p = ring[i];
        const Pt& q = ring[(i + 1) % n];
        const int c0 = columnOf(*ix, std::min(p.x, q.x)), c1 = columnOf(*ix, std::max(p.x, q.x));
        const EdgeIndex::Edge e{p, q, std::min(p.y, q.y), std::max(p.y, q.y), c0};
        for (int c = c0; c <= c1; ++c)
            ix->columns[static_cast<std::size_t>(c)].push_back(e);
        const int b1 = bandOf(*ix, e.yhi);
        for (int b = bandOf(*ix, e.ylo); b <= b1; ++b)
            ix->bands[static_cast<std::size_t>(b)].push_back(e);
    }
    ix->margin = 1e-9 * (1 + std::max({std::abs(ix->box.x0), std::abs(ix->box.x1), std::abs(ix->box.y0),
                                       std::abs(ix->box.y1)}));
    ix->columnHeights.assign(cols, 0.0);
    ix->columnLow.assign(cols, std::numeric_limits<double>::infinity());
    ix->columnHigh.assign(cols, -std::numeric_limits<double>::infinity());
    for (std::size_t c = 0; c < cols; ++c) {
        std::vector<EdgeIndex::Edge>& column = ix->columns[c];
        std::stable_sort(column.begin(), column.end(),
                         [](const EdgeIndex::Edge& l, const EdgeIndex::Edge& r) { return l.ylo < r.ylo; });
        for (const EdgeIndex::Edge& e : column) {
            ix->columnHeights[c] = std::max(ix->columnHeights[c], e.yhi - e.ylo);
            ix->columnLow[c] = std::min(ix->columnLow[c], e.ylo);
            ix->columnHigh[c] = std::max(ix->columnHigh[c], e.yhi);
        }
    }
    return ix;
}

const EdgeIndex& edgeIndex(const Shape& polygon)
{
    if (!polygon.edges)
        polygon.edges = EdgeIndex::build(polygon.pts);
    return *polygon.edges;
}

bool insideRing(const Shape& polygon, Pt p)
{
    if (polygon.pts.empty())
        return false;
    // An edge that the even-odd rule counts has one end above p.y and the other not, so its
    // band range holds p.y's band. Each edge is worked out exactly as the whole-ring scan
    // does: from its later point (the scan's a) towards its earlier one (b).
    const EdgeIndex& ix = edgeIndex(polygon);
    bool inside = false;
    for (const EdgeIndex::Edge& e : ix.bands[static_cast<std::size_t>(bandOf(ix, p.y))]) {
        const Pt& a = e.q;
        const Pt& b = e.p;
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

void crossParams(const Shape& polygon, Pt a, Pt b, std::vector<double>& out)
{
    const EdgeIndex& ix = edgeIndex(polygon);
    const Box seg{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!ix.box.overlaps(seg))
        return;
    const int c0 = columnOf(ix, seg.x0), c1 = columnOf(ix, seg.x1);
    const int lastColumn = static_cast<int>(ix.columns.size()) - 1;
    // Within a column the segment passes only the heights between its points at the column's
    // sides. Those heights, widened by a margin a million times the rounding of any crossing
    // (and kept within the segment's own heights), find the column's edges that can meet it.
    // Every edge that meets the segment is then tested in the column of the crossing, or in an
    // earlier one: it is tested in the first column of a run of columns whose heights reach it
    // (the heights move one way along the segment, so the columns that reach an edge follow
    // each other), and a column whose neighbour before it reached the edge leaves it alone.
    const bool sloped = c0 != c1 && b.x != a.x;
    double margin = ix.margin, slope = 0, yMargin = 0;
    if (sloped) {
        margin += 1e-9 * (std::abs(a.x) + std::abs(a.y) + std::abs(b.x) + std::abs(b.y));
        slope = (b.y - a.y) / (b.x - a.x);
        // The heights at a column's sides, widened by what the margin of X moves them and by
        // the rounding of X times the slope that a steep segment's heights carry.
        yMargin = margin * (1 + 2 * std::abs(slope));
    }
    // The segment's height at a column's side (within the segment).
    auto heightAt = [&](double x) { return a.y + (std::clamp(x, seg.x0, seg.x1) - a.x) * slope; };
    double leftHeight = sloped ? heightAt(c0 == 0 ? seg.x0 : ix.x0 + c0 * ix.width) : 0.0;
    double prevLo = 0, prevHi = -1;
    for (int c = c0; c <= c1; ++c) {
        double lo = seg.y0, hi = seg.y1;
        if (sloped) {
            const double rightHeight = heightAt(c == lastColumn ? seg.x1 : ix.x0 + (c + 1) * ix.width);
            lo = std::max(seg.y0, std::min(leftHeight, rightHeight) - yMargin);
            hi = std::min(seg.y1, std::max(leftHeight, rightHeight) + yMargin);
            leftHeight = rightHeight;
        }
        const auto cc = static_cast<std::size_t>(c);
        if (hi < ix.columnLow[cc] || lo > ix.columnHigh[cc]) {
            // The segment passes the column above or below all of its edges.
            prevLo = lo;
            prevHi = hi;
            continue;
        }
        const auto& column = ix.columns[cc];
        auto it = column.begin();
        if (column.size() > 8) {
            const double from = lo - ix.columnHeights[static_cast<std::size_t>(c)] - margin;
            it = std::lower_bound(column.begin(), column.end(), from,
                                  [](const EdgeIndex::Edge& e, double y) { return e.ylo < y; });
        }
        for (; it != column.end() && it->ylo <= hi; ++it) {
            const EdgeIndex::Edge& e = *it;
            if (e.yhi < lo)
                continue;
            if (c != std::max(c0, e.firstColumn) && e.yhi >= prevLo && e.ylo <= prevHi)
                continue; // the column before reached the edge
            crossEdge(a, b, e.p, e.q, out);
        }
        prevLo = lo;
        prevHi = hi;
    }
}

} // namespace trel
