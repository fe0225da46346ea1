#include "bridge_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bridgetest;

namespace {

constexpr double kPi = 3.14159265358979;

struct Drawn {
    double x = 0, y = 0;
    int hasArc = -1;
    TrelArc arc{};
};

std::vector<Drawn> slide(const Points& pts, const std::vector<int>& codes)
{
    std::vector<double> x, y;
    for (auto [a, b] : pts) {
        x.push_back(a);
        y.push_back(b);
    }
    EXPECT_NE(TrelIn_SetSlideShape(static_cast<int>(pts.size()), x.data(), y.data(), codes.data()), 0);
    std::vector<Drawn> out(static_cast<std::size_t>(std::max(0, TrelIn_GetSlidePointsCount())));
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(TrelIn_GetSlidePoint(static_cast<int>(i), &out[i].x, &out[i].y, &out[i].hasArc, &out[i].arc), 1);
    return out;
}

// The on-arc test of the section geometry: angles raised by 2π once when negative; a
// start below the end passes start <= a <= end, else a >= start or a <= end.
bool onArc(const TrelArc& arc, double x, double y)
{
    double a = std::atan2(y - arc.centerY, x - arc.centerX);
    if (a < 0)
        a += 2 * kPi;
    double s = arc.startAngle, e = arc.endAngle;
    if (s < 0)
        s += 2 * kPi;
    if (e < 0)
        e += 2 * kPi;
    return s < e ? (s <= a + 1e-12 && a <= e + 1e-12) : (a >= s - 1e-12 || a <= e + 1e-12);
}

double angleOf(const TrelArc& arc, double x, double y)
{
    double a = std::atan2(y - arc.centerY, x - arc.centerX);
    return a < 0 ? a + 2 * kPi : a;
}

} // namespace

TEST(SlipFace, ThreePointsWithCodeOneGiveTheCircleThroughThem)
{
    // Points on the circle of centre (10, 20), radius 25: angles 233.13°, 270°, 306.87°.
    const Points pts{{-5, 0}, {10, -5}, {25, 0}};
    const auto d = slide(pts, {1, 1, 1});
    ASSERT_EQ(d.size(), 3u);
    for (int i : {0, 1}) {
        ASSERT_EQ(d[static_cast<std::size_t>(i)].hasArc, 1) << i;
        const TrelArc& a = d[static_cast<std::size_t>(i)].arc;
        EXPECT_NEAR(a.centerX, 10, 1e-9);
        EXPECT_NEAR(a.centerY, 20, 1e-9);
        EXPECT_NEAR(a.radius, 25, 1e-9);
    }
    EXPECT_EQ(d[2].hasArc, 0); // the last point starts nothing
    // The drawing points are the given points.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(d[i].x, pts[i].first);
        EXPECT_EQ(d[i].y, pts[i].second);
    }
    // Counter-clockwise from the start angle to the end angle: (-5,0) at 233.13°, (10,-5) at 270°.
    EXPECT_NEAR(d[0].arc.startAngle, std::atan2(-20.0, -15.0) + 2 * kPi, 1e-12);
    EXPECT_NEAR(d[0].arc.endAngle, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(d[1].arc.startAngle, 1.5 * kPi, 1e-12);
    EXPECT_NEAR(d[1].arc.endAngle, std::atan2(-20.0, 15.0) + 2 * kPi, 1e-12);
}

TEST(SlipFace, ArcAnglesAndTheOnArcTestAgreeInBothDirections)
{
    // The same circle walked left to right (counter-clockwise under the centre) and right to
    // left (clockwise), and a hump walked over the top; each arc holds its own end points and
    // the middle of its piece, and not the far side of the circle.
    struct Case {
        Points pts;
    };
    const std::vector<Case> cases{
        {{{-5, 0}, {10, -5}, {25, 0}}},
        {{{25, 0}, {10, -5}, {-5, 0}}},
        {{{0, 0}, {5, 3}, {10, 0}}},
        {{{10, 0}, {5, 3}, {0, 0}}},
        // an arc through angle 0 (right of the centre (0, 0), radius 5)
        {{{4, -3}, {5, 0}, {4, 3}}},
        {{{4, 3}, {5, 0}, {4, -3}}},
    };
    for (const auto& c : cases) {
        const auto d = slide(c.pts, {1, 1, 1});
        ASSERT_EQ(d.size(), 3u);
        for (std::size_t i = 0; i < 2; ++i) {
            ASSERT_EQ(d[i].hasArc, 1);
            const TrelArc& a = d[i].arc;
            EXPECT_TRUE(onArc(a, d[i].x, d[i].y));
            EXPECT_TRUE(onArc(a, d[i + 1].x, d[i + 1].y));
            // the start and end angles are those of the piece's two ends, in some order
            const double a0 = angleOf(a, d[i].x, d[i].y), a1 = angleOf(a, d[i + 1].x, d[i + 1].y);
            EXPECT_TRUE((std::abs(a.startAngle - a0) < 1e-12 && std::abs(a.endAngle - a1) < 1e-12) ||
                        (std::abs(a.startAngle - a1) < 1e-12 && std::abs(a.endAngle - a0) < 1e-12));
            // the other piece's far end is not on this piece
            const auto& far = d[i == 0 ? 2 : 0];
            EXPECT_FALSE(onArc(a, far.x, far.y));
            // the point of the circle opposite the piece's middle is not on it
            const double mid = std::atan2((d[i].y + d[i + 1].y) / 2 - a.centerY, (d[i].x + d[i + 1].x) / 2 - a.centerX);
            EXPECT_FALSE(onArc(a, a.centerX - a.radius * std::cos(mid), a.centerY - a.radius * std::sin(mid)));
        }
    }
}

TEST(SlipFace, StraightPiecesRunsAndReplacement)
{
    TrelIn_Init();
    EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1);
    double x, y;
    int hasArc = 9;
    TrelArc arc{};
    EXPECT_EQ(TrelIn_GetSlidePoint(0, &x, &y, &hasArc, &arc), 0);
    // codes all 0: plain points only
    auto d = slide({{0, 0}, {5, -2}, {10, -3}, {15, 0}}, {0, 0, 0, 0});
    ASSERT_EQ(d.size(), 4u);
    for (const auto& p : d)
        EXPECT_EQ(p.hasArc, 0);
    // a run of four code-1 points between straight ones: three arcs, the piece after the
    // run straight; a run of two code-1 points stays straight; collinear points stay straight
    d = slide({{-10, 5}, {-5, 0}, {10, -5}, {25, 0}, {30, 15.0 - 40.0}, {40, 0}, {45, 0}, {50, 1}, {60, 0}, {70, 0}, {80, 0}},
              {0, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1});
    ASSERT_EQ(d.size(), 11u);
    const std::vector<int> expected{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < d.size(); ++i)
        EXPECT_EQ(d[i].hasArc, expected[i]) << i;
    d = slide({{0, 0}, {1, 0}, {2, 0}}, {1, 1, 1});
    for (const auto& p : d)
        EXPECT_EQ(p.hasArc, 0); // three points on a line: no circle
    // A second face replaces the first.
    d = slide({{0, 0}, {1, 1}}, {0, 0});
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(TrelIn_GetSlidePoint(2, &x, &y, &hasArc, &arc), 0);
    TrelIn_Exit();
    EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1);
}

TEST(SlipFace, AnArcMarkedAtItsStartIsOneArcThroughTheNextTwoPoints)
{
    // The CAD import marks a drawing's arc by code 1 on its first point and 0 on its middle and
    // end points. Points on the circle of centre (10, 20), radius 25.
    struct Case {
        Points pts;
        std::vector<int> codes;
        std::vector<int> hasArc;              // per draw point
        std::vector<std::size_t> drawnPoints; // the given points that are draw points
    };
    const std::vector<Case> cases{
        {{{-5, 0}, {10, -5}, {25, 0}}, {1, 0, 0}, {1, 0}, {0, 2}},
        {{{25, 0}, {10, -5}, {-5, 0}}, {1, 0, 0}, {1, 0}, {0, 2}}, // walked clockwise
        // after a straight piece, and two arcs in a row sharing (25, 0)
        {{{-20, 5}, {-5, 0}, {10, -5}, {25, 0}, {32, 4.494897}, {35, 20}, {50, 20}},
         {0, 1, 0, 1, 0, 0, 0},
         {0, 1, 1, 0, 0},
         {0, 1, 3, 5, 6}},
        // three points on a line: no circle, all three stay plain points
        {{{0, 0}, {1, 0}, {2, 0}}, {1, 0, 0}, {0, 0, 0}, {0, 1, 2}},
        // a marked point too near the end for an arc stays straight
        {{{0, 0}, {5, -2}, {10, 0}}, {0, 1, 0}, {0, 0, 0}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pts.front().first);
        const auto d = slide(c.pts, c.codes);
        ASSERT_EQ(d.size(), c.hasArc.size());
        for (std::size_t k = 0; k < d.size(); ++k) {
            EXPECT_EQ(d[k].hasArc, c.hasArc[k]) << k;
            EXPECT_EQ(d[k].x, c.pts[c.drawnPoints[k]].first) << k;
            EXPECT_EQ(d[k].y, c.pts[c.drawnPoints[k]].second) << k;
            if (d[k].hasArc != 1)
                continue;
            // The arc holds its two ends and the given point between them.
            const TrelArc& a = d[k].arc;
            const auto& mid = c.pts[c.drawnPoints[k] + 1];
            EXPECT_NEAR(std::hypot(mid.first - a.centerX, mid.second - a.centerY), a.radius, 1e-6);
            EXPECT_TRUE(onArc(a, d[k].x, d[k].y));
            EXPECT_TRUE(onArc(a, d[k + 1].x, d[k + 1].y));
            EXPECT_TRUE(onArc(a, mid.first, mid.second));
        }
    }
    // The first case: the circle of the three points.
    const auto d = slide(cases[0].pts, cases[0].codes);
    EXPECT_NEAR(d[0].arc.centerX, 10, 1e-9);
    EXPECT_NEAR(d[0].arc.centerY, 20, 1e-9);
    EXPECT_NEAR(d[0].arc.radius, 25, 1e-9);
}
