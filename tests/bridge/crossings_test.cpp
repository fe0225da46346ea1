#include "bridge_support.h"

#include <gtest/gtest.h>

#include <cmath>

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
