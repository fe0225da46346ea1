// A line end typed onto a sloping line, which a project can only keep to the millimetre, bounds
// the layers it was typed to bound. The section: the ground (0,30)–(40,30), 地層線①
// (0,26)–(40,28), 地層線② (0,2)–(40,22) (y = 2 + x/2) and 地層線③ from (40,8) up to ② at (20,12).
// Four layers: 崩積土 under the ground, 砂質土 between ① and ②, 中硬岩 in the wedge between ② and
// ③, 軟岩 under both. ③'s end typed at (20.001, 12.000) lies 0.45 mm short of ② (② runs through
// (20.001, 12.0005)): the same four layers, in the recognition, the keys, the carry, the
// picture and the common terrain file's polygons.
#include "strata/groundarea.h"
#include "strata/layercarry.h"
#include "strata/tikeilayers.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "strata/layerpolygons.h"
#include "model/design.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using sectionlines::setLine;

namespace {

struct LayerReach : linkstest::WithLibrary {};

const ZahyouPoint kReachOnTwo{20, 12};
const ZahyouPoint kReachShortOfTwo{20.001, 12.000};

// A point of each layer and the soil the engineer gives it.
struct ReachProbe {
    ZahyouPoint At;
    int16_t Soil;
};
const ReachProbe kReachProbes[] = {{{20, 29}, 4}, {{20, 20}, 3}, {{30, 14}, 9}, {{30, 5}, 8}, {{5, 1}, 8}};

Design reachSection(const ZahyouPoint& end)
{
    Design d;
    setLine(d, 0, {{0, 30}, {40, 30}});
    setLine(d, 3, {{0, 26}, {40, 28}});
    setLine(d, 4, {{0, 2}, {40, 22}});
    setLine(d, 5, {{40, 8}, end});
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    return d;
}

// The layer (0-based) whose ground holds p, -1 for none.
int reachLayerAt(const Design& d, const ZahyouPoint& p)
{
    const std::vector<strata::GroundShape> ground = strata::LayerGroundsOf(d, d.Recognised);
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i].Holds(p))
            return static_cast<int>(i);
    return -1;
}

size_t reachLayerCount(const Design& d) { return d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size(); }

std::vector<LayerKey> reachKeys(const Design& d) { return d.Recognised.Keys ? *d.Recognised.Keys : std::vector<LayerKey>{}; }

// The soil each probe lies in as the design measures it, as the picture shows it and as the
// terrain file's polygons hold it.
struct ReachSeen {
    std::vector<int16_t> Measured, Pictured, Filed;
};
ReachSeen reachSeen(const Design& d)
{
    ReachSeen s;
    DrawViewRecord view;
    view.Xmin = 0;
    view.Xmax = 40;
    view.Ymin = 0;
    view.Ymax = 40;
    view.Scale = 1;
    auto buf = std::make_unique<links::TrelBuffers>();
    strata::ViewLayers shown;
    (void)strata::MakeTisouPolygon(d, view, *buf, &shown);
    std::vector<strata::TikeiHeldLayer> every;
    const std::vector<strata::TikeiReaderLayer> filed = strata::TikeiReaderLayers(d, 0, &every);
    for (const ReachProbe& p : kReachProbes) {
        const int i = reachLayerAt(d, p.At);
        s.Measured.push_back(i < 0 ? -1 : d.TisouTishitu[static_cast<size_t>(i)]);
        int16_t pictured = -1;
        for (const strata::LayerPiece& piece : shown.Pieces)
            if (piece.Layer >= 0 && strata::GroundShape::FromRings({piece.Outline}).Holds(p.At))
                pictured = shown.Soil[static_cast<size_t>(piece.Layer)];
        s.Pictured.push_back(pictured);
        int16_t held = -1;
        for (const strata::TikeiReaderLayer& polygon : filed)
            if (polygon.Layers.size() == 1 && strata::GroundShape::FromRings({polygon.Outline}).Holds(p.At))
                held = polygon.Layers.front().Soil;
        s.Filed.push_back(held);
    }
    return s;
}

} // namespace

TEST_F(LayerReach, AnEndTypedShortOfASlopingLineBoundsTheLayersItWasTypedToBound)
{
    // Taken as typed, ③ would stop short of ②: the wedge and the ground under it one polygon.
    {
        const Design typed = reachSection(kReachShortOfTwo);
        links::TrelInSession session(*lib);
        for (int line : {0, 3, 4, 5}) {
            const std::vector<ZahyouPoint> pts = sectionlines::line(typed, line);
            std::vector<double> x, y;
            for (const ZahyouPoint& p : pts) {
                x.push_back(p.X);
                y.push_back(p.Y);
            }
            lib->AddShape(line == 0 ? TrelShapeTerrain : TrelShapeStratumLine, static_cast<int>(x.size()), x.data(),
                          y.data());
        }
        ASSERT_EQ(lib->CreatePolygon(0, 0), 3);
    }

    Design exact = reachSection(kReachOnTwo);
    (void)strata::RecogniseLayers(exact, 0);
    ASSERT_EQ(reachLayerCount(exact), 4u);
    for (const ReachProbe& p : kReachProbes) {
        const int i = reachLayerAt(exact, p.At);
        ASSERT_GE(i, 0);
        exact.TisouTishitu[static_cast<size_t>(i)] = p.Soil;
    }
    const ReachSeen want = reachSeen(exact);
    std::vector<int16_t> soils;
    for (const ReachProbe& p : kReachProbes)
        soils.push_back(p.Soil);
    ASSERT_EQ(want.Measured, soils);
    ASSERT_EQ(want.Pictured, soils);
    ASSERT_EQ(want.Filed, soils);

    {
        SCOPED_TRACE("the end typed 0.45 mm short after the recognition");
        Design d = exact;
        setLine(d, 5, {{40, 8}, kReachShortOfTwo});
        const strata::LayerCarry c = strata::RecogniseLayers(d, 0);
        EXPECT_TRUE(c.Message.isEmpty()) << c.Message.toStdString();
        EXPECT_EQ(reachLayerCount(d), 4u);
        EXPECT_EQ(reachKeys(d), reachKeys(exact));
        const ReachSeen seen = reachSeen(d);
        EXPECT_EQ(seen.Measured, soils);
        EXPECT_EQ(seen.Pictured, soils);
        EXPECT_EQ(seen.Filed, soils);
        // The design keeps the end as typed.
        EXPECT_EQ(d.ZahyouXY.at(5, 1), kReachShortOfTwo);
    }
    {
        SCOPED_TRACE("recognised afresh with the end typed short");
        Design fresh = reachSection(kReachShortOfTwo);
        Design fromExact = reachSection(kReachOnTwo);
        (void)strata::RecogniseLayers(fresh, 0);
        (void)strata::RecogniseLayers(fromExact, 0);
        ASSERT_EQ(reachLayerCount(fresh), 4u);
        EXPECT_EQ(reachKeys(fresh), reachKeys(fromExact));
        for (const ReachProbe& p : kReachProbes)
            EXPECT_EQ(reachLayerAt(fresh, p.At), reachLayerAt(fromExact, p.At)) << p.At.X << "," << p.At.Y;
    }
}

// The same on a slope no computed point lies on to the last bit: 地層線② (0,2)–(35,13)–(40,15),
// 地層線③ from (40,5) to ② at x 20, where ② runs through 8.2857142…: typed 8.286 (0.27 mm past
// ②) and 8.285 (0.68 mm short of it), each bounds the wedge.
TEST_F(LayerReach, OnARaggedSlopeAnEndTypedPastOrShortBoundsTheWedge)
{
    for (const double y : {8.286, 8.285}) {
        SCOPED_TRACE(y);
        Design d;
        setLine(d, 0, {{0, 30}, {40, 30}});
        setLine(d, 3, {{0, 26}, {40, 28}});
        setLine(d, 4, {{0, 2}, {35, 13}, {40, 15}});
        setLine(d, 5, {{40, 5}, {20, y}});
        d.DrawRange.Ystart = 0;
        d.DrawRange.Yend = 40;
        (void)strata::RecogniseLayers(d, 0);
        ASSERT_EQ(reachLayerCount(d), 4u);
        const int wedge = reachLayerAt(d, {30, 9}), under = reachLayerAt(d, {30, 3});
        EXPECT_GE(wedge, 0);
        EXPECT_GE(under, 0);
        EXPECT_NE(wedge, under);
        EXPECT_EQ(reachLayerAt(d, {5, 1}), under);
    }
}
