// The areas a recognition compares the layers' ground by, worked by hand.
#include "strata/groundarea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using strata::GroundShape;

namespace {

GroundShape groundBox(double x0, double y0, double x1, double y1)
{
    return GroundShape::FromRings({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

} // namespace

TEST(GroundArea, AreasOfPiecesTheirCommonGroundAndTheirDifferenceAreWorkedByHand)
{
    // A box 10 × 4 (40 m²) and one 6 × 6 over its right part: 4 × 4 = 16 m² in common.
    const GroundShape a = groundBox(0, 0, 10, 4);
    const GroundShape b = groundBox(6, -1, 12, 5);
    EXPECT_DOUBLE_EQ(a.Area(), 40);
    EXPECT_DOUBLE_EQ(b.Area(), 36);
    EXPECT_DOUBLE_EQ(a.Intersection(b).Area(), 16);
    EXPECT_DOUBLE_EQ(a.Difference(b).Area(), 24);
    EXPECT_DOUBLE_EQ(a.Union(b).Area(), 60);
    EXPECT_DOUBLE_EQ(a.SymmetricDifferenceArea(b), 24 + 20);
    EXPECT_DOUBLE_EQ(a.SymmetricDifferenceArea(a), 0);
    // Above 3: 10 × 1; above the top, nothing; above the bottom, all of it.
    EXPECT_DOUBLE_EQ(a.Above(3).Area(), 10);
    EXPECT_TRUE(a.Above(4).Empty());
    EXPECT_DOUBLE_EQ(a.Above(-5).Area(), 40);
    // No ground: nothing shared, and what it differs from is all of the other.
    const GroundShape none;
    EXPECT_TRUE(none.Empty());
    EXPECT_DOUBLE_EQ(none.Area(), 0);
    EXPECT_TRUE(a.Intersection(none).Empty());
    EXPECT_DOUBLE_EQ(a.Difference(none).Area(), 40);
    EXPECT_DOUBLE_EQ(none.SymmetricDifferenceArea(a), 40);
    // Pieces that only touch share no area.
    EXPECT_DOUBLE_EQ(a.Intersection(groundBox(10, 0, 12, 4)).Area(), 0);
}

TEST(GroundArea, ALayerAroundALensJoinedToItByACutIsTheLayerWithItsHole)
{
    // The box 0..10 × 0..4 round the lens 4..6 × 1..3, joined by a horizontal cut at y 1 from the
    // left side, as the bridge library gives a layer round a lens: 40 − 4 = 36 m².
    const std::vector<ZahyouPoint> ring = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 1}, {4, 1},
                                           {4, 3}, {6, 3}, {6, 1}, {4, 1}, {0, 1}};
    const GroundShape layer = GroundShape::FromRings({ring});
    EXPECT_NEAR(layer.Area(), 36, 1e-9);
    // The lens is no part of it; the layer's ground right of the lens is.
    EXPECT_NEAR(layer.Intersection(groundBox(4, 1, 6, 3)).Area(), 0, 1e-9);
    EXPECT_NEAR(layer.Intersection(groundBox(6, 0, 10, 4)).Area(), 16, 1e-9);
    // Rings given together are one piece: two boxes side by side, 8 + 8.
    EXPECT_NEAR(GroundShape::FromRings({{{0, 0}, {2, 0}, {2, 4}, {0, 4}}, {{2, 0}, {4, 0}, {4, 4}, {2, 4}}}).Area(), 16, 1e-9);
    // Rings of fewer than three points, or points that are no number, make no ground.
    EXPECT_TRUE(GroundShape::FromRings({{{0, 0}, {1, 1}}}).Empty());
    EXPECT_TRUE(GroundShape::FromRings({}).Empty());
}

// A piece the geometry library could not make is no ground to compare, never "no ground": its
// area is no number and every operation on it, either way round, fails too. The highest point
// and the test of a point are worked by hand on a box.
TEST(GroundArea, AFailedPieceStaysFailedAndIsNeverNoGround)
{
    const GroundShape a = groundBox(0, 0, 10, 4);
    const GroundShape failed = GroundShape::FailedShape();
    EXPECT_TRUE(failed.Failed());
    EXPECT_TRUE(std::isnan(failed.Area()));
    for (const GroundShape& g : {a.Intersection(failed), failed.Intersection(a), a.Difference(failed), a.Union(failed),
                                 failed.Above(1)})
        EXPECT_TRUE(g.Failed());
    EXPECT_TRUE(std::isnan(a.SymmetricDifferenceArea(failed)));
    EXPECT_FALSE(failed.Holds({1, 1}));
    EXPECT_FALSE(failed.Highest());
    EXPECT_FALSE(a.Failed());
    EXPECT_FALSE(GroundShape{}.Failed());

    const GroundShape roof = GroundShape::FromRings({{{0, 0}, {10, 0}, {10, 4}, {6, 6}, {0, 4}}});
    ASSERT_TRUE(roof.Highest());
    EXPECT_EQ(*roof.Highest(), (ZahyouPoint{6, 6}));
    EXPECT_TRUE(roof.Holds({6, 5.9}));
    EXPECT_TRUE(roof.Holds({0, 0}));
    EXPECT_FALSE(roof.Holds({6, 6.1}));
}
