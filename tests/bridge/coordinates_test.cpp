// Coordinates that no section can have (no finite number, or beyond ±1E+9 m): every export
// that takes coordinates refuses them with its failure result and changes nothing.
#include "bridge_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace bridgetest;

namespace {

const double kBad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 1e308, -1e308, 1.0000001e9};

std::string text(double v) { return std::to_string(v); }

int findPolygon(double x, double y) { return TrelIn_FindPolygon(x, y); }

int cross(double x1, double y1, double x2, double y2)
{
    std::vector<double> xs(TRELIN_CROSS_POINTS), ys(TRELIN_CROSS_POINTS);
    return TrelIn_GetCrossPointsByPolygon(x1, y1, x2, y2, xs.data(), ys.data());
}

} // namespace

TEST(Coordinates, AShapeWithAPointNoSectionCanHaveIsRefusedAndNothingIsAdded)
{
    for (const double bad : kBad) {
        SCOPED_TRACE(text(bad));
        for (const int kind : {0, 1, 2, 6}) {
            SCOPED_TRACE(kind);
            Bracket b;
            addShape(0, {{0, 10}, {40, 10}});
            const int terrains = TrelIn_GetShapeCount(0);
            EXPECT_EQ(addShape(kind, {{0, 0}, {bad, 5}, {10, 10}}), -1);
            EXPECT_EQ(addShape(kind, {{0, 0}, {5, bad}, {10, 10}}), -1);
            EXPECT_EQ(TrelIn_GetShapeCount(0), terrains);
            EXPECT_EQ(TrelIn_GetShapeCount(1), 0);
            EXPECT_EQ(TrelIn_GetShapeCount(2), 0);
            EXPECT_EQ(TrelIn_GetShapeCount(6), -1); // no polygon set was made
        }
        Bracket b;
        const double x[] = {0, bad, 10}, y[] = {0, 0, 10};
        EXPECT_EQ(TrelIn_AddPrePolygon(3, x, y, nullptr), -1);
        EXPECT_EQ(TrelIn_AddPrePolygon(3, y, x, nullptr), -1);
    }
    // The bound itself is a coordinate a section can have.
    Bracket b;
    EXPECT_EQ(addShape(0, {{-1e9, 10}, {1e9, -1e9}}), 0);
}

TEST(Coordinates, AStratumPolygonWithABadPointNeverReachesTheQueries)
{
    // Such a polygon once made the point and crossing queries index outside their edge columns.
    for (const double bad : kBad) {
        SCOPED_TRACE(text(bad));
        Bracket b;
        EXPECT_EQ(addShape(6, {{0, 0}, {bad, 0}, {10, 10}, {0, 10}}), -1);
        ASSERT_EQ(addShape(6, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0);
        EXPECT_EQ(findPolygon(5, 5), 0);
        EXPECT_EQ(cross(-5, 5, 15, 5), 4);
    }
}

TEST(Coordinates, QueriesAndTheBottomRefuseCoordinatesNoSectionCanHave)
{
    for (const double bad : kBad) {
        SCOPED_TRACE(text(bad));
        Bracket b;
        addShape(0, {{0, 10}, {40, 10}});
        addShape(1, {{0, 6}, {40, 6}});
        EXPECT_EQ(TrelIn_CreatePolygon(bad, 0), -1);
        ASSERT_EQ(TrelIn_CreatePolygon(-10, 0), 2);
        EXPECT_EQ(findPolygon(bad, 8), -1);
        EXPECT_EQ(findPolygon(20, bad), -1);
        for (int k = 0; k < 4; ++k) {
            double c[] = {5, 10, 25, 0};
            c[k] = bad;
            EXPECT_EQ(cross(c[0], c[1], c[2], c[3]), -1) << k;
        }
        EXPECT_EQ(findPolygon(20, 8), 0); // the polygons stay
        EXPECT_EQ(cross(20, 12, 20, 0), 4);
    }
}

TEST(Coordinates, ATerrainWithANaNIsRefusedAtOnceAndItsLinksAreNotBuilt)
{
    // A terrain of 20 points, one of them NaN, once kept the geometry library busy for seconds:
    // it is refused before it is stored, so no shape and no polygon is ever made of it.
    Bracket b;
    std::vector<double> x, y;
    for (int i = 0; i < 20; ++i) {
        x.push_back(i * 5.0);
        y.push_back(20 - i * 0.5);
    }
    x[7] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TrelIn_AddShape(0, 20, x.data(), y.data()), -1);
    std::vector<int> nodes(TRELIN_LINE_POINTS, -7);
    EXPECT_EQ(TrelIn_GetTikeiLink(nodes.data()), -1);
    EXPECT_EQ(nodes[0], -7);
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1); // no terrain was stored
    EXPECT_EQ(TrelIn_GetShapeCount(6), -1); // no polygon set was made
}

TEST(Coordinates, ASlipFaceWithABadPointLeavesNoSlipFace)
{
    for (const double bad : kBad) {
        SCOPED_TRACE(text(bad));
        Bracket b;
        const double x[] = {0, 5, 10}, y[] = {0, -2, 0};
        const int style[] = {1, 1, 1};
        ASSERT_NE(TrelIn_SetSlideShape(3, x, y, style), 0);
        ASSERT_EQ(TrelIn_GetSlidePointsCount(), 3);
        const double badX[] = {0, bad, 10};
        EXPECT_NE(TrelIn_SetSlideShape(3, badX, y, style), 0); // a handle still
        EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1);
        double px = 0, py = 0;
        int hasArc = 0;
        EXPECT_EQ(TrelIn_GetSlidePoint(0, &px, &py, &hasArc, nullptr), 0);
    }
}
