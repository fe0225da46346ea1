#include "bridge_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace bridgetest;

TEST(Frame, InitAndExitInAnyOrderLeaveOneEmptyModel)
{
    TrelIn_Exit();
    TrelIn_Exit(); // harmless
    double x[4], y[4];
    EXPECT_EQ(TrelIn_AddShape(0, 2, x, y), -1); // no model before TrelIn_Init
    TrelIn_Init();
    addShape(0, {{0, 1}, {2, 3}});
    TrelIn_Init(); // a second Init drops the shapes and the case
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
    EXPECT_EQ(TrelIn_GetCoordinats(0, 0, x, y, nullptr), -1);
    TrelIn_Exit();
    EXPECT_EQ(TrelIn_GetModelBottom(), 0.0);
}

TEST(Shapes, KindsQueriesAndStyles)
{
    Bracket b;
    std::vector<double> x(TRELIN_LINE_POINTS), y(TRELIN_LINE_POINTS);
    std::vector<int> style(TRELIN_LINE_POINTS, -9);
    EXPECT_EQ(TrelIn_GetCoordinats(0, 0, x.data(), y.data(), nullptr), -1); // no case yet
    EXPECT_EQ(TrelIn_GetShapeCount(1), -1);
    ASSERT_EQ(addShape(0, {{0, 10}, {5, 9}, {10, 8}}), 0); // creates case 0 and activates
    ASSERT_EQ(addShape(1, {{0, 5}, {10, 5}}), 0);
    ASSERT_EQ(addShape(1, {{0, 2}, {10, 2}}), 1);
    struct Case {
        int kind;
        int expected;
    };
    for (const Case c : {Case{0, 1}, {1, 2}, {2, 0}, {3, 0}, {4, -1}, {5, -1}, {7, -1}, {-1, -1}})
        EXPECT_EQ(TrelIn_GetShapeCount(c.kind), c.expected) << c.kind;
    EXPECT_EQ(TrelIn_GetShapeCount(6), -1); // no polygon set yet
    for (int kind : {4, 5})
        EXPECT_EQ(TrelIn_GetCoordinats(kind, 0, x.data(), y.data(), style.data()), -1);
    // A terrain leaves the style array untouched.
    ASSERT_EQ(TrelIn_GetCoordinats(0, 0, x.data(), y.data(), style.data()), 3);
    EXPECT_EQ(y[2], 8);
    EXPECT_EQ(style[0], -9);
    EXPECT_EQ(TrelIn_GetCoordinats(1, 2, x.data(), y.data(), nullptr), -1); // index beyond
    char name[TRELIN_NAME_BYTES];
    ASSERT_EQ(TrelIn_GetShapeName(1, 1, name), 1);
    EXPECT_STREQ(name, "\x92\x6e\x91\x77\x8b\xab\x8a\x45"); // 地層境界
    EXPECT_EQ(TrelIn_GetShapeName(4, 0, name), 0);
    // A slip face cannot be added; a second terrain becomes the active one.
    EXPECT_EQ(addShape(3, {{0, 0}, {1, 1}}), -1);
    EXPECT_EQ(TrelIn_GetShapeCount(3), 0);
    ASSERT_EQ(addShape(0, {{0, 20}, {10, 20}}), 1);
    EXPECT_EQ(TrelIn_GetShapeCount(0), 1);
    ASSERT_EQ(TrelIn_GetCoordinats(0, 0, x.data(), y.data(), nullptr), 2);
    EXPECT_EQ(y[0], 20);
}

TEST(Shapes, PolygonsAddedDirectlyGoToTerrainZero)
{
    Bracket b;
    ASSERT_EQ(addShape(6, {{0, 0}, {4, 0}, {4, 3}}), 0); // creates an empty terrain
    ASSERT_EQ(addShape(6, {{0, 0}, {4, 3}}), 1);
    EXPECT_EQ(TrelIn_GetShapeCount(0), 1);
    EXPECT_EQ(TrelIn_GetShapeCount(6), 2);
    double x = 0, y = 0;
    EXPECT_EQ(TrelIn_GetPolyInner(0, &x, &y), 1);
    EXPECT_EQ(TrelIn_FindPolygon(x, y), 0);
    EXPECT_EQ(TrelIn_GetPolyInner(1, &x, &y), 0); // two points
}

TEST(Topology, SharedVerticesAreOneNodeAndTheCachesKeepTheirFirstValues)
{
    Bracket b;
    addShape(0, {{0, 10}, {40, 10}});
    addShape(1, {{0, 5}, {20, 6}, {40, 5}});
    addShape(2, {{0, 8}, {40, 8}});
    EXPECT_EQ(TrelIn_GetNodeCount(), 0); // no polygons yet
    std::vector<int> nodes(TRELIN_LINE_POINTS, -7);
    // The terrain's links build the polygons at the model bottom (0.0 without a CAD import).
    ASSERT_EQ(TrelIn_GetTikeiLink(nodes.data()), 2);
    ASSERT_EQ(TrelIn_GetPolygonCount(), 2);
    // Nodes: the upper polygon's 5 vertices, then the lower one's 2 bottom corners.
    EXPECT_EQ(TrelIn_GetNodeCount(), 7);
    std::vector<double> nx(TRELIN_NODE_POINTS), ny(TRELIN_NODE_POINTS);
    ASSERT_EQ(TrelIn_GetPolygonNodes(nx.data(), ny.data()), 7);
    std::vector<int> upper(TRELIN_POLY_POINTS), lower(TRELIN_POLY_POINTS);
    ASSERT_EQ(TrelIn_GetPolygonLink(0, upper.data()), 5);
    ASSERT_EQ(TrelIn_GetPolygonLink(1, lower.data()), 5);
    // The three points of the shared stratum line carry the same node indexes in both.
    int shared = 0;
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 5; ++k)
            if (upper[static_cast<std::size_t>(i)] == lower[static_cast<std::size_t>(k)])
                ++shared;
    EXPECT_EQ(shared, 3);
    for (int i = 0; i < 2; ++i) {
        const int n = nodes[static_cast<std::size_t>(i)];
        ASSERT_GE(n, 0);
        EXPECT_EQ(ny[static_cast<std::size_t>(n)], 10);
    }
    // Single values through the caches.
    EXPECT_EQ(TrelIn_GetLinkCount_Poly(0), 5);
    EXPECT_EQ(TrelIn_GetLink_Poly(0, 0), upper[0]);
    EXPECT_EQ(TrelIn_GetLink_Poly(0, 5), -1); // col = vertex count
    EXPECT_EQ(TrelIn_GetLink_Poly(2, 0), -1); // row = polygon count
    double x = 0, y = 0;
    ASSERT_EQ(TrelIn_GetNode(6, &x, &y), 1);
    EXPECT_EQ(TrelIn_GetNode(7, &x, &y), 0);
    // The water level: its points and its own indexes.
    EXPECT_EQ(TrelIn_GetLinkCount_Waterline(), 2);
    EXPECT_EQ(TrelIn_GetLink_Waterline(1, &x, &y), 1);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(TrelIn_GetPolygonLink_Waterline(nodes.data()), 2);
    EXPECT_EQ(nodes[0], -1); // (0, 8) is no polygon vertex: no node
    // A new building does not rebuild the node cache.
    ASSERT_EQ(TrelIn_CreatePolygon(-5, 0), 2);
    ASSERT_EQ(TrelIn_GetNode(6, &x, &y), 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(TrelIn_GetBlankCount(), 0);
    EXPECT_EQ(TrelIn_GetLink_Blank(0, 0), -1);
}
