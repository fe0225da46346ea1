#include "bridge_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace bridgetest;

namespace {

struct Cut {
    std::vector<double> x, y;
};

Cut cutAlong(double x1, double y1, double x2, double y2)
{
    Cut c;
    c.x.resize(TRELIN_CROSS_POINTS);
    c.y.resize(TRELIN_CROSS_POINTS);
    const int n = TrelIn_GetCrossPointsByPolygon(x1, y1, x2, y2, c.x.data(), c.y.data());
    c.x.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    c.y.resize(c.x.size());
    return c;
}

// Ground at 10, strata boundaries at 6 and 2, bottom at -10.
void layered()
{
    addShape(0, {{0, 10}, {40, 10}});
    addShape(1, {{0, 6}, {40, 6}});
    addShape(1, {{0, 2}, {40, 2}});
    ASSERT_EQ(TrelIn_CreatePolygon(-10, 0), 3);
}

} // namespace

TEST(Crossings, AnAnchorLineIsCutAtEveryBoundaryInOrderAlongIt)
{
    Bracket b;
    layered();
    // An anchor from the ground (5, 10) down at 1:2 to (25, 0): crosses y = 6 at x = 13 and
    // y = 2 at x = 21.
    struct Case {
        double x1, y1, x2, y2;
        std::vector<double> xs;
    };
    const std::vector<Case> cases{
        {5, 10, 25, 0, {5, 13, 21, 25}},
        {25, 0, 5, 10, {25, 21, 13, 5}},              // the other way round: the order follows it
        {20, 9, 20, 7, {20, 20}},                     // no boundary crossed: the two ends unchanged
        {10, 6.000004, 18, 2, {10, 18}},              // a crossing within 1e-5 of the start: one point there
        {13, 6, 21, 2, {13, 21}},                     // ends on boundaries
        {-5, 4, 45, 4, {-5, 0, 40, 45}},              // through the sides of the section
    };
    for (const auto& c : cases) {
        const Cut cut = cutAlong(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(cut.x.size(), c.xs.size()) << c.x1 << "," << c.y1;
        for (std::size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(cut.x[i], c.xs[i], 1e-9) << i;
        EXPECT_EQ(cut.x.front(), c.x1);
        EXPECT_EQ(cut.y.front(), c.y1);
        EXPECT_EQ(cut.x.back(), c.x2);
        EXPECT_EQ(cut.y.back(), c.y2);
    }
    // Each sub-segment lies in one layer: its middle is found in a polygon.
    const Cut cut = cutAlong(5, 10, 25, 0);
    std::vector<int> layers;
    for (std::size_t i = 0; i + 1 < cut.x.size(); ++i)
        layers.push_back(TrelIn_FindPolygon((cut.x[i] + cut.x[i + 1]) / 2, (cut.y[i] + cut.y[i + 1]) / 2));
    EXPECT_EQ(layers, (std::vector<int>{0, 1, 2}));
}

TEST(Crossings, ABoundaryMetAtASharedVertexGivesOnePoint)
{
    Bracket b;
    addShape(0, {{0, 10}, {40, 10}});
    addShape(1, {{0, 4}, {20, 6}, {40, 4}}); // a vertex at (20, 6)
    ASSERT_EQ(TrelIn_CreatePolygon(-10, 0), 2);
    // A vertical line through the vertex: both polygons have two edges there.
    const Cut cut = cutAlong(20, 10, 20, 0);
    ASSERT_EQ(cut.x.size(), 3u);
    EXPECT_NEAR(cut.y[1], 6, 1e-12);
}

namespace {

// The crossings of a→b with every edge of every outline, worked out edge by edge as the
// library's edge test does, sorted along the segment, points within 1e-5 of the last one kept
// dropped, the end points as given.
Cut cutByEveryEdge(const std::vector<Points>& rings, double x1, double y1, double x2, double y2)
{
    std::vector<double> ts;
    const double dx = x2 - x1, dy = y2 - y1;
    for (const Points& r : rings) {
        for (std::size_t k = 0; k < r.size(); ++k) {
            const auto [px, py] = r[k];
            const auto [qx, qy] = r[(k + 1) % r.size()];
            if (std::max(py, qy) < std::min(y1, y2) || std::min(py, qy) > std::max(y1, y2)
                || std::max(px, qx) < std::min(x1, x2) || std::min(px, qx) > std::max(x1, x2))
                continue;
            const double ex = qx - px, ey = qy - py;
            const double den = dx * ey - dy * ex;
            const double wx = px - x1, wy = py - y1;
            if (den != 0) {
                const double t = (wx * ey - wy * ex) / den;
                const double u = (wx * dy - wy * dx) / den;
                if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
                    ts.push_back(t);
                continue;
            }
            const double len2 = dx * dx + dy * dy;
            if (len2 > 0 && wx * dy - wy * dx == 0) {
                const double tp = (wx * dx + wy * dy) / len2;
                const double tq = ((qx - x1) * dx + (qy - y1) * dy) / len2;
                const double lo = std::max(0.0, std::min(tp, tq)), hi = std::min(1.0, std::max(tp, tq));
                if (lo <= hi) {
                    ts.push_back(lo);
                    ts.push_back(hi);
                }
            }
        }
    }
    std::sort(ts.begin(), ts.end());
    Cut c;
    c.x.push_back(x1);
    c.y.push_back(y1);
    auto close = [&](double px, double py) { return std::hypot(px - c.x.back(), py - c.y.back()) < 0.00001; };
    for (double t : ts) {
        const double px = x1 + dx * t, py = y1 + dy * t;
        if (!close(px, py)) {
            c.x.push_back(px);
            c.y.push_back(py);
        }
    }
    if (c.x.size() > 1 && close(x2, y2)) {
        c.x.back() = x2;
        c.y.back() = y2;
    } else {
        c.x.push_back(x2);
        c.y.push_back(y2);
    }
    if (c.x.size() > TRELIN_CROSS_POINTS)
        return {};
    return c;
}

} // namespace

// The crossings found through the polygons' edge index are, bit for bit, those of every edge
// of every outline, on wavy strata of 400 points with level stretches, a lens and a steep
// step: anchor-like lines at every angle, through vertices, along the level edges, nearly
// vertical and nearly parallel to an edge, from far outside the section and of no length.
TEST(Crossings, TheIndexFindsTheCrossingsOfEveryEdge)
{
    Bracket b;
    Points ground, upper, lower;
    for (int i = 0; i < 400; ++i) {
        const double x = i * 0.2;
        const double wave = (i / 40) % 2 == 0 ? std::sin(i * 0.31) : 0.0;
        ground.emplace_back(x, 40 + 2 * wave + 0.05 * i + (i == 200 ? 3.0 : 0.0));
        upper.emplace_back(x, 25 + 1.5 * std::sin(i * 0.17) + (i / 50 == 3 ? 0.0 : 0.01 * i));
        lower.emplace_back(x, 12 + 0.5 * wave + std::cos(i * 0.05));
    }
    addShape(0, ground);
    addShape(1, upper);
    addShape(1, lower);
    addShape(1, {{40, 18}, {55, 18}, {55, 20}, {47.5, 21}, {40, 20}, {40, 18}}); // the lens
    const int n = TrelIn_CreatePolygon(0, 0);
    ASSERT_GE(n, 4);
    std::vector<Points> rings;
    for (int i = 0; i < n; ++i)
        rings.push_back(polygon(i));

    struct Line {
        double x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    for (double x = 2; x < 80; x += 1.37)
        for (double deg = 5; deg < 90; deg += 7.3) {
            const double r = deg * 3.14159265358979 / 180;
            const double y = 45 + 0.05 * x;
            lines.push_back({x, y, x + 30 * std::cos(r), y - 30 * std::sin(r)});
            lines.push_back({x, y, x - 30 * std::cos(r), y - 30 * std::sin(r)});
        }
    for (const Points& r : rings)
        for (std::size_t k = 0; k < r.size(); k += 7) {
            const auto [px, py] = r[k];
            const auto [qx, qy] = r[(k + 1) % r.size()];
            lines.push_back({px, py + 10, px, py - 10});                             // vertical through a vertex
            lines.push_back({px + 1e-9, py + 10, px - 1e-9, py - 10});               // nearly vertical
            lines.push_back({px - 3 * (qx - px), py - 3 * (qy - py), qx + 3 * (qx - px), qy + 3 * (qy - py)}); // along the edge
            if (std::abs(qx - px) > 1e-3) {
                const double k = (qy - py) / (qx - px);
                lines.push_back({px - 5, py - 5 * k + 1e-7, qx + 5, qy + 5 * k}); // nearly along it
            }
            lines.push_back({px, py, px, py});                                       // no length
        }
    lines.push_back({-1e6, 30, 1e6, 20});  // from far outside, level
    lines.push_back({-50, 90, 130, -40});  // through the whole section
    int crossed = 0;
    for (const Line& l : lines) {
        const Cut expected = cutByEveryEdge(rings, l.x1, l.y1, l.x2, l.y2);
        const Cut cut = cutAlong(l.x1, l.y1, l.x2, l.y2);
        ASSERT_EQ(cut.x, expected.x) << l.x1 << ", " << l.y1 << " – " << l.x2 << ", " << l.y2;
        ASSERT_EQ(cut.y, expected.y) << l.x1 << ", " << l.y1 << " – " << l.x2 << ", " << l.y2;
        crossed += cut.x.size() > 2;
    }
    EXPECT_GT(crossed, static_cast<int>(lines.size()) / 2);
}
