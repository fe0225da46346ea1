#include "bridge_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace bridgetest;

TEST(Frame, InitAndExitInAnyOrderLeaveOneEmptyModel)
{
    TrelIn_Exit();
    TrelIn_Exit(); // harmless
    double x[4] = {0, 1, 2, 3}, y[4] = {0, 1, 2, 3};
    EXPECT_EQ(TrelIn_AddShape(0, 2, x, y), -1); // no model before TrelIn_Init
    TrelIn_Init();
    addShape(0, {{0, 1}, {2, 3}});
    TrelIn_Init(); // a second Init releases the first model and makes one empty model
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1); // no case yet
    EXPECT_EQ(TrelIn_GetCoordinats(0, 0, x, y, nullptr), -1);
    EXPECT_EQ(addShape(0, {{5, 5}, {6, 5}}), 0); // a model, holding nothing of the first
    EXPECT_EQ(TrelIn_GetShapeCount(0), 1);
    TrelIn_Exit(); // and Exit leaves no model: nothing of either comes back
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
    EXPECT_EQ(TrelIn_AddShape(0, 2, x, y), -1);
    TrelIn_Exit(); // harmless
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
    EXPECT_EQ(TrelIn_GetModelBottom(), 0.0);
}

// The program's inner session (a drawing that reads the slip surface's arcs in the middle of a
// search's bracket) works on a model of its own, and its close gives the outer session its model
// whole: the shapes and case, the stratum polygons with their inner points, the polygon found
// at a point and the crossings of a line, the slip face, the node and link caches.
TEST(Frame, ASessionInsideAnotherLeavesTheOuterModelWhole)
{
    struct Seen {
        int terrains = 0, strata = 0, polygons = 0, found = 0, crossings = 0, slidePoints = 0, nodes = 0, links = 0;
        std::vector<double> inner, cross, slidePts;
        bool operator==(const Seen&) const = default;
    };
    const auto look = [] {
        Seen s;
        s.terrains = TrelIn_GetShapeCount(0);
        s.strata = TrelIn_GetShapeCount(1);
        s.polygons = TrelIn_GetShapeCount(6);
        for (int i = 0; i < std::max(s.polygons, 0); ++i) {
            double x = 0, y = 0;
            TrelIn_GetPolyInner(i, &x, &y);
            s.inner.insert(s.inner.end(), {x, y});
        }
        s.found = TrelIn_FindPolygon(20, 2);
        std::vector<double> x(TRELIN_CROSS_POINTS), y(TRELIN_CROSS_POINTS);
        s.crossings = TrelIn_GetCrossPointsByPolygon(20, 12, 30, -1, x.data(), y.data());
        for (int i = 0; i < std::max(s.crossings, 0); ++i)
            s.cross.insert(s.cross.end(), {x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]});
        s.slidePoints = TrelIn_GetSlidePointsCount();
        for (int i = 0; i < std::max(s.slidePoints, 0); ++i) {
            double px = 0, py = 0;
            int arc = 0;
            TrelArc a{};
            TrelIn_GetSlidePoint(i, &px, &py, &arc, &a);
            s.slidePts.insert(s.slidePts.end(), {px, py, static_cast<double>(arc), a.radius});
        }
        s.nodes = TrelIn_GetNodeCount();
        s.links = TrelIn_GetLinkCount_Poly(0);
        return s;
    };
    const std::vector<double> sx{0, 10, 20, 30}, sy{9, 4, 3, 9};
    const std::vector<int> codes{0, 1, 1, 0};

    Bracket outer;
    addShape(0, {{0, 10}, {40, 10}});
    addShape(1, {{0, 5}, {20, 6}, {40, 5}});
    ASSERT_EQ(TrelIn_CreatePolygon(0, 0), 2);
    ASSERT_NE(TrelIn_SetSlideShape(4, sx.data(), sy.data(), codes.data()), 0);
    const Seen before = look();
    ASSERT_EQ(before.polygons, 2);
    ASSERT_GT(before.crossings, 0);
    ASSERT_GT(before.nodes, 0);
    ASSERT_GT(before.slidePoints, 0);
    for (int depth = 1; depth <= 2; ++depth) {
        InnerBracket inner;
        EXPECT_EQ(TrelIn_GetShapeCount(0), -1) << "the inner session found the outer model";
        EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1);
        addShape(0, {{0, 30}, {5, 30}});
        const std::vector<double> ix{0, 1}, iy{0, 1};
        const std::vector<int> icodes{0, 0};
        TrelIn_SetSlideShape(2, ix.data(), iy.data(), icodes.data());
        EXPECT_EQ(TrelIn_CreatePolygon(25, 0), 1);
        if (depth == 2) {
            InnerBracket innermost;
            addShape(0, {{0, 50}, {1, 50}});
        }
        EXPECT_EQ(TrelIn_GetShapeCount(6), 1) << "the innermost session's Exit left the inner model";
    }
    EXPECT_TRUE(look() == before) << "the outer session lost its model";
}

// A partner that uses TrelIn_Init as a reset (jobs of Init, a section and queries, one Exit at
// the end) finds each job on a model of its own and, after its one Exit, no model at all: no
// shape, polygon, slip face or node of an earlier job answers, and nothing can be added.
TEST(Frame, InitAsAResetAndOneExitLeaveNoModel)
{
    for (int job = 0; job < 12; ++job) {
        TrelIn_Init();
        EXPECT_EQ(TrelIn_GetShapeCount(0), -1) << job; // an empty model: no case yet
        EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1) << job;
        const double h = 10 + job;
        addShape(0, {{0, h}, {40, h}});
        for (int k = 0; k < job % 3 + 1; ++k)
            addShape(1, {{0, h - 2 - k}, {40, h - 3 - k}});
        EXPECT_EQ(TrelIn_CreatePolygon(0, 0), job % 3 + 2) << job;
        const std::vector<double> sx{0, 20, 40}, sy{h - 1, 1, h - 1};
        const std::vector<int> codes{0, 0, 0};
        ASSERT_NE(TrelIn_SetSlideShape(3, sx.data(), sy.data(), codes.data()), 0);
        EXPECT_EQ(TrelIn_GetSlidePointsCount(), 3) << job;
        EXPECT_EQ(TrelIn_GetShapeCount(1), job % 3 + 1) << job;
        EXPECT_GT(TrelIn_GetNodeCount(), 0) << job;
    }
    TrelIn_Exit();
    for (int kind : {0, 1, 3, 6})
        EXPECT_EQ(TrelIn_GetShapeCount(kind), -1) << kind;
    EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1);
    EXPECT_EQ(TrelIn_GetNodeCount(), -1);
    EXPECT_EQ(TrelIn_FindPolygon(20, 5), -1);
    double x[2] = {0, 1}, y[2] = {0, 0};
    EXPECT_EQ(TrelIn_AddShape(0, 2, x, y), -1);
    TrelIn_Exit(); // a second Exit finds nothing more
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
}

// A partner's TrelIn_Init and TrelIn_Exit inside the program's inner session release every model,
// the one set aside included; the inner close that follows brings nothing back.
TEST(Frame, APartnersInitAndExitReleaseTheModelsSetAside)
{
    TrelIn_Init();
    addShape(0, {{0, 1}, {2, 1}});
    Telvor_TrelInOpenInner();
    addShape(0, {{0, 5}, {2, 5}});
    TrelIn_Init();
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
    TrelIn_Exit();
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
    Telvor_TrelInCloseInner();
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1) << "a model set aside outlived TrelIn_Exit";

    // Opened without a model, the inner session gives back no model; opened beyond the models
    // kept, each close still leads back to the right level.
    Telvor_TrelInOpenInner();
    addShape(0, {{0, 2}, {2, 2}});
    Telvor_TrelInCloseInner();
    EXPECT_EQ(TrelIn_GetShapeCount(0), -1);
    TrelIn_Init();
    addShape(0, {{0, 3}, {2, 3}});
    for (int i = 0; i < 20; ++i)
        Telvor_TrelInOpenInner();
    for (int i = 0; i < 20; ++i)
        Telvor_TrelInCloseInner();
    // Eight models are kept (the first one first); the twelve sessions opened beyond them have
    // nothing to give back, so the first model is the one the last close brings back.
    EXPECT_EQ(TrelIn_GetShapeCount(0), 1);
    TrelIn_Exit();
}

// The library keeps the storage of a released model for the next one (the search makes a
// model per case): a model made after TrelIn_Init holds only its own shapes, points, names
// and active shapes, whether it has fewer or more shapes than the one before.
TEST(Frame, AModelMadeAgainHoldsOnlyItsOwnShapes)
{
    std::vector<double> x(TRELIN_LINE_POINTS), y(TRELIN_LINE_POINTS);
    auto points = [&](int kind, int index) {
        Points out;
        const int n = TrelIn_GetCoordinats(kind, index, x.data(), y.data(), nullptr);
        for (int k = 0; k < n; ++k)
            out.emplace_back(x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]);
        return out;
    };
    struct Model {
        Points terrain;
        std::vector<Points> strata;
        Points water; // empty: none
    };
    const Model models[] = {
        {{{0, 10}, {5, 9}, {10, 8}, {15, 7}, {20, 6}}, {{{0, 5}, {20, 4}}, {{0, 3}, {10, 2}, {20, 1}}, {{0, 0}, {20, 0}}},
         {{0, 6}, {20, 6}}},
        {{{1, 2}, {3, 4}}, {{{1, 1}, {3, 1}}}, {}},
        {{{0, 1}, {2, 1}, {4, 0}}, {}, {}},
        {{{0, 9}, {9, 9}}, {{{0, 8}, {9, 8}}, {{0, 7}, {9, 7}}, {{0, 6}, {9, 6}}, {{0, 5}, {9, 5}}}, {{0, 8.5}, {9, 8.5}}},
    };
    for (int round = 0; round < 2; ++round) {
        for (size_t m = 0; m < std::size(models); ++m) {
            const Model& model = models[m];
            Bracket b;
            ASSERT_EQ(addShape(0, model.terrain), 0);
            for (size_t k = 0; k < model.strata.size(); ++k)
                ASSERT_EQ(addShape(1, model.strata[k]), static_cast<int>(k));
            if (!model.water.empty()) {
                ASSERT_EQ(addShape(2, model.water), 0);
            }
            EXPECT_EQ(TrelIn_GetShapeCount(0), 1) << m;
            EXPECT_EQ(TrelIn_GetShapeCount(1), static_cast<int>(model.strata.size())) << m;
            EXPECT_EQ(TrelIn_GetShapeCount(2), model.water.empty() ? 0 : 1) << m;
            EXPECT_EQ(TrelIn_GetShapeCount(3), 0) << m;
            EXPECT_EQ(points(0, 0), model.terrain) << m;
            for (size_t k = 0; k < model.strata.size(); ++k) {
                EXPECT_EQ(points(1, static_cast<int>(k)), model.strata[k]) << m << " " << k;
                char name[TRELIN_NAME_BYTES];
                ASSERT_EQ(TrelIn_GetShapeName(1, static_cast<int>(k), name), 1);
                EXPECT_STREQ(name, "\x92\x6e\x91\x77\x8b\xab\x8a\x45"); // 地層境界
            }
            if (!model.water.empty()) {
                EXPECT_EQ(points(2, 0), model.water) << m;
            }
        }
    }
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
