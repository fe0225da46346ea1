#include "bridge_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace bridgetest;

namespace {

// A slope: terrain from (0, 20) down to (40, 10); two stratum lines below it, crossing the
// whole section and reaching past both ends.
const Points kTerrain{{0, 20}, {10, 20}, {30, 10}, {40, 10}};
const Points kStratum1{{-5, 14}, {15, 14}, {45, 0}};
const Points kStratum2{{-5, 6}, {45, -6}};
constexpr double kBottom = -20;

void addTwoStrataSection()
{
    addShape(0, kTerrain);
    addShape(1, kStratum1);
    addShape(1, kStratum2);
}

double polyArea(int i)
{
    return std::abs(area(polygon(i)));
}

} // namespace

TEST(StratumPolygons, TwoStrataGiveThreeLayersFromTheTopDownInEveryCall)
{
    std::vector<Points> first;
    for (int call = 0; call < 3; ++call) {
        Bracket b;
        addTwoStrataSection();
        ASSERT_EQ(TrelIn_CreatePolygon(kBottom, 0), 3);
        ASSERT_EQ(TrelIn_GetShapeCount(6), 3);
        std::vector<Points> now{polygon(0), polygon(1), polygon(2)};
        if (call == 0) {
            first = now;
        } else {
            EXPECT_EQ(now, first) << "call " << call;
        }
    }
    Bracket b;
    addTwoStrataSection();
    ASSERT_EQ(TrelIn_CreatePolygon(kBottom, 0), 3);
    // Layer areas by hand: the section is 0..40 wide, bottom -20.
    // Terrain area above y = -20: 0..10 at 40 high, 10..30 trapezoid (40+30)/2*20, 30..40 at 30.
    const double total = 400 + 700 + 300;
    // Stratum 1 within 0..40: y = 14 on 0..15, then 14 - 0.46667(x - 15) to x = 40 -> 2.333...
    const double s1 = 15 * 34 + (34 + (2.0 + 1.0 / 3 + 20)) / 2 * 25;
    // Stratum 2: y = 6 - 0.24 (x + 5): at 0 -> 4.8, at 40 -> -4.8
    const double s2 = (24.8 + 15.2) / 2 * 40;
    // (crossings are snapped to the micrometre grid: 2.3333.. at the right side)
    EXPECT_NEAR(polyArea(0), total - s1, 1e-5);
    EXPECT_NEAR(polyArea(1), s1 - s2, 1e-5);
    EXPECT_NEAR(polyArea(2), s2, 1e-5);
    // The points of polygon i are found in polygon i: inner point, find, from the top down.
    for (int i = 0; i < 3; ++i) {
        double x = 0, y = 0;
        ASSERT_EQ(TrelIn_GetPolyInner(i, &x, &y), 1);
        EXPECT_EQ(TrelIn_FindPolygon(x, y), i);
    }
}

// A model made after another (the library keeps the released model's storage) builds its
// layers from its own lines only.
TEST(StratumPolygons, AModelMadeAgainBuildsFromItsOwnLines)
{
    {
        Bracket b;
        addTwoStrataSection();
        ASSERT_EQ(TrelIn_CreatePolygon(kBottom, 0), 3);
    }
    Bracket b;
    addShape(0, kTerrain);
    addShape(1, kStratum2);
    ASSERT_EQ(TrelIn_CreatePolygon(kBottom, 0), 2);
    // Stratum 2 alone: below it (24.8 + 15.2) / 2 × 40, above it the rest of the section.
    const double s2 = (24.8 + 15.2) / 2 * 40;
    EXPECT_NEAR(polyArea(0), 400 + 700 + 300 - s2, 1e-5);
    EXPECT_NEAR(polyArea(1), s2, 1e-5);
}

TEST(StratumPolygons, InnerPointsLieStrictlyInsideEvenInThinAndHollowLayers)
{
    Bracket b;
    addShape(0, {{0, 10}, {50, 10}});
    addShape(1, {{0, 9.999}, {50, 9.998}});                     // a thin layer right under the ground
    addShape(1, {{20, 3}, {30, 3}, {30, 5}, {20, 5}, {20, 3}}); // a lens: a hole in the layer around it
    const int n = TrelIn_CreatePolygon(0, 0);
    ASSERT_EQ(n, 3);
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        ASSERT_EQ(TrelIn_GetPolyInner(i, &x, &y), 1) << i;
        EXPECT_EQ(TrelIn_FindPolygon(x, y), i) << i;
        // away from the outline: a small step in any direction stays in the polygon
        for (auto [dx, dy] : {std::pair{1e-5, 0.0}, {-1e-5, 0.0}, {0.0, 1e-5}, {0.0, -1e-5}})
            EXPECT_EQ(TrelIn_FindPolygon(x + dx, y + dy), i) << i;
    }
    // The point in the middle of the lens belongs to the lens, not to the layer around it.
    const int lens = TrelIn_FindPolygon(25, 4);
    ASSERT_GE(lens, 0);
    EXPECT_NEAR(polyArea(lens), 20, 1e-9);
    const int around = TrelIn_FindPolygon(10, 4);
    ASSERT_GE(around, 0);
    EXPECT_NE(around, lens);
    // below the thin layer down to 0, less the lens: the outline runs round the lens
    EXPECT_NEAR(polyArea(around), 50 * 9.9985 - 20, 1e-6);
    EXPECT_EQ(TrelIn_FindPolygon(25, 11), -1); // above the ground
}

TEST(StratumPolygons, AStratumLineTouchingTheTerrainSplitsNoExtraFaces)
{
    Bracket b;
    addShape(0, {{0, 10}, {20, 10}, {40, 0}});
    // The stratum line rises to touch the terrain at its vertex (20, 10) and goes down again:
    // it touches, it does not cross.
    addShape(1, {{0, 5}, {20, 10}, {40, -5}});
    const int n = TrelIn_CreatePolygon(-10, 0);
    ASSERT_EQ(n, 3); // left of the touch, right of the touch, below the line
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += polyArea(i);
        EXPECT_GT(polyArea(i), 1.0);
    }
    // The whole section: 0..20 at 20 high, 20..40 trapezoid (20 + 10) / 2 * 20.
    EXPECT_NEAR(sum, 400 + 300, 1e-6);
    // A stratum line that runs along a piece of the terrain shares it.
    Bracket again;
    addShape(0, {{0, 10}, {20, 10}, {40, 0}});
    addShape(1, {{0, 6}, {10, 10}, {20, 10}, {40, -4}});
    ASSERT_EQ(TrelIn_CreatePolygon(-10, 0), 3);
}

TEST(StratumPolygons, ALineEndingInsideTheSectionSplitsNothing)
{
    Bracket b;
    addShape(0, {{0, 10}, {40, 10}});
    addShape(1, {{-5, 5}, {45, 5}});
    addShape(1, {{-5, 0}, {25, 0}}); // ends in the middle of the lower layer
    const int n = TrelIn_CreatePolygon(-10, 0);
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(polyArea(0), 200, 1e-9);
    EXPECT_NEAR(polyArea(1), 600, 1e-9);
    // Closing at the ends: a line that reaches a side, or stops at most 1 mm short of it,
    // divides its layer; one that stops 2 mm short divides nothing.
    struct Case {
        double start, end;
        int polygons;
    };
    for (const Case c : {Case{0, 40, 2}, {0.001, 39.999, 2}, {0.001, 40, 2}, {0.002, 40, 1}, {0, 39.998, 1}}) {
        Bracket again;
        addShape(0, {{0, 10}, {40, 10}});
        addShape(1, {{c.start, 5}, {c.end, 5}});
        EXPECT_EQ(TrelIn_CreatePolygon(-10, 0), c.polygons) << c.start << " " << c.end;
    }
    // A terrain that dips below the bottom: the pocket under the bottom is no layer.
    Bracket dip;
    addShape(0, {{0, 10}, {10, -5}, {20, 10}});
    EXPECT_EQ(TrelIn_CreatePolygon(0, 0), 2);
    EXPECT_EQ(TrelIn_FindPolygon(10, -1), -1);
}

TEST(StratumPolygons, SmallFacesAreKept)
{
    Bracket b;
    addShape(0, {{0, 10}, {40, 10}});
    // Two lines that cross twice, enclosing a sliver of 1 mm height.
    addShape(1, {{0, 5}, {40, 5}});
    addShape(1, {{0, 5.0005}, {10, 4.999}, {20, 4.999}, {30, 5.0005}, {40, 5.0005}});
    const int n = TrelIn_CreatePolygon(0, 0);
    ASSERT_GE(n, 4);
    double smallest = 1e9;
    for (int i = 0; i < n; ++i)
        smallest = std::min(smallest, polyArea(i));
    EXPECT_LT(smallest, 0.05);
    EXPECT_GT(smallest, 0);
}

TEST(StratumPolygons, FailuresAndReplacement)
{
    {
        Bracket b;
        EXPECT_EQ(TrelIn_CreatePolygon(0, 1), -1); // no terrain: no message, -1
        EXPECT_EQ(TrelIn_GetShapeCount(6), -1);
        std::vector<double> x(TRELIN_POLY_POINTS), y(TRELIN_POLY_POINTS);
        EXPECT_EQ(TrelIn_GetCoordinats(6, 0, x.data(), y.data(), nullptr), -1);
    }
    {
        Bracket b;
        addShape(0, {{0, 10}, {40, 10}});
        addShape(1, {{0, 5}, {40, 5}});
        ASSERT_EQ(TrelIn_CreatePolygon(0, 0), 2);
        // A second building replaces the set: the bottom now lies above the stratum line.
        ASSERT_EQ(TrelIn_CreatePolygon(7, 0), 1);
        EXPECT_NEAR(polyArea(0), 120, 1e-9);
        EXPECT_EQ(TrelIn_FindPolygon(20, 2), -1);
    }
    {
        Bracket b;
        addShape(0, {{0, 10}, {0, 10}}); // a terrain of one point: no face
        EXPECT_EQ(TrelIn_CreatePolygon(0, 0), -1);
        EXPECT_EQ(TrelIn_GetPolyInner(0, nullptr, nullptr), 0);
    }
    // Before any TrelIn_Init, and after TrelIn_Exit, the queries answer "no model".
    EXPECT_EQ(TrelIn_CreatePolygon(0, 0), -1);
    EXPECT_EQ(TrelIn_FindPolygon(0, 0), -1);
    double x[4], y[4];
    EXPECT_EQ(TrelIn_GetCrossPointsByPolygon(0, 0, 1, 1, x, y), -1);
}

TEST(StratumPolygons, PropertiesComeFromThePrePolygonThatHoldsTheLayer)
{
    Bracket b;
    addShape(0, {{0, 10}, {40, 10}});
    addShape(1, {{0, 5}, {40, 5}});
    TrelTisoProperty prop{};
    std::snprintf(prop.name, sizeof prop.name, "%s", "upper");
    std::snprintf(prop.soilName, sizeof prop.soilName, "%s", "clay");
    prop.color = 0x0000FF;
    prop.values[3] = 18.5;
    const std::vector<double> px{1, 39, 39, 1}, py{6, 6, 9, 9};
    ASSERT_EQ(TrelIn_AddPrePolygon(4, px.data(), py.data(), &prop), 0);
    ASSERT_EQ(TrelIn_CreatePolygon(0, 0), 2);
    const int upper = TrelIn_FindPolygon(20, 8);
    const int lower = TrelIn_FindPolygon(20, 2);
    TrelTisoProperty out{};
    ASSERT_EQ(TrelIn_GetTisoProperty(&out, upper), 0);
    EXPECT_STREQ(out.name, "upper");
    EXPECT_STREQ(out.soilName, "clay");
    EXPECT_EQ(out.color, 0x0000FF);
    EXPECT_EQ(out.values[3], 18.5);
    char name[TRELIN_NAME_BYTES];
    ASSERT_EQ(TrelIn_GetShapeName(6, upper, name), 1);
    EXPECT_STREQ(name, "clay");
    std::memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(TrelIn_GetTisoProperty(&out, lower), -1);
    EXPECT_EQ(static_cast<unsigned char>(out.name[0]), 0x5A); // nothing written
}

TEST(StratumPolygons, APropertyRecordAtAnAddressThatIsNoMultipleOfEightPassesItsValuesThrough)
{
    // The record is packed to 4 bytes, so a caller's record (inside another packed record, or
    // on a 4-byte stack) may put its doubles at an address that is no multiple of 8; the
    // library reads and writes them as bytes (the undefined-behaviour sanitizer reports a
    // double read through a misaligned pointer).
    Bracket b;
    addShape(0, {{0, 10}, {40, 10}});
    alignas(8) unsigned char in[sizeof(TrelTisoProperty) + 4] = {};
    alignas(8) unsigned char out[sizeof(TrelTisoProperty) + 4] = {};
    auto* prop = reinterpret_cast<TrelTisoProperty*>(in + 4);
    auto* back = reinterpret_cast<TrelTisoProperty*>(out + 4);
    ASSERT_NE(reinterpret_cast<std::uintptr_t>(in + 4 + offsetof(TrelTisoProperty, values)) % 8, 0u);
    const double values[7] = {1.5, -2.25, 18.5, 0, 1e-9, 30, 7};
    std::memcpy(in + 4 + offsetof(TrelTisoProperty, values), values, sizeof values);
    const std::vector<double> px{1, 39, 39, 1}, py{1, 1, 9, 9};
    ASSERT_EQ(TrelIn_AddPrePolygon(4, px.data(), py.data(), prop), 0);
    ASSERT_EQ(TrelIn_CreatePolygon(0, 0), 1);
    ASSERT_EQ(TrelIn_GetTisoProperty(back, 0), 0);
    EXPECT_EQ(std::memcmp(out + 4 + offsetof(TrelTisoProperty, values), values, sizeof values), 0);
}

namespace {

// The even-odd rule over the whole outline, written out plainly: the polygon the search of
// the library must find for a point (the last one that holds it).
bool holdsByEvenOdd(const Points& ring, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& a = ring[i];
        const auto& b = ring[j];
        if ((a.second > y) != (b.second > y)) {
            const double cx = a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second);
            if (x < cx)
                inside = !inside;
        }
    }
    return inside;
}

int polygonByEvenOdd(const std::vector<Points>& rings, double x, double y)
{
    for (int i = static_cast<int>(rings.size()) - 1; i >= 0; --i) {
        const Points& r = rings[static_cast<std::size_t>(i)];
        if (r.size() < 3)
            continue;
        double x0 = r[0].first, x1 = x0, y0 = r[0].second, y1 = y0;
        for (const auto& [px, py] : r) {
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py);
        }
        if (x < x0 || x > x1 || y < y0 || y > y1)
            continue;
        if (holdsByEvenOdd(r, x, y))
            return i;
    }
    return -1;
}

} // namespace

// The polygon found for a point is the one the even-odd rule over its whole outline gives, on
// wavy strata of 400 points with a lens and flat stretches: at every vertex, on every edge,
// on the level edges, at a vertex's height beside it and on a grid over the section; with the
// polygons closed just below the section and far below it (where the lowest polygon's two
// corners lie far from its other points, below the heights its bands share).
TEST(StratumPolygons, TheFoundPolygonIsTheOneTheWholeOutlineGives)
{
    for (const double bottom : {0.0, -500.0}) {
        SCOPED_TRACE(bottom);
        Bracket b;
        Points ground, upper, lower;
        for (int i = 0; i < 400; ++i) {
            const double x = i * 0.25;
            // level stretches every 40 points, a sharp step and waves between them
            const double wave = (i / 40) % 2 == 0 ? std::sin(i * 0.31) : 0.0;
            ground.emplace_back(x, 30 + 2 * wave + 0.01 * i);
            upper.emplace_back(x, 20 + 1.5 * std::sin(i * 0.17) + (i % 97 == 0 ? 0.8 : 0.0));
            lower.emplace_back(x, 10 + 0.5 * wave + std::cos(i * 0.05));
        }
        addShape(0, ground);
        addShape(1, upper);
        addShape(1, lower);
        addShape(1, {{40, 14}, {55, 14}, {55, 16}, {47.5, 17}, {40, 16}, {40, 14}}); // the lens
        const int n = TrelIn_CreatePolygon(bottom, 0);
        ASSERT_GE(n, 4);
        std::vector<Points> rings;
        for (int i = 0; i < n; ++i)
            rings.push_back(polygon(i));

        std::vector<std::pair<double, double>> probes;
        for (const Points& r : rings) {
            for (std::size_t k = 0; k < r.size(); ++k) {
                const auto& p = r[k];
                const auto& q = r[(k + 1) % r.size()];
                probes.push_back(p);                                                  // a vertex
                probes.emplace_back((p.first + q.first) / 2, (p.second + q.second) / 2); // an edge
                probes.emplace_back(p.first + 0.1, p.second);                           // at its height
                probes.emplace_back(p.first - 0.1, p.second);
            }
        }
        for (double x = -1; x <= 101; x += 0.37)
            for (double y = -1; y <= 33; y += 0.29)
                probes.emplace_back(x, y);
        for (double x = -1; x <= 101; x += 3.7)
            for (double y = bottom - 1; y < -1; y += 2.9)
                probes.emplace_back(x, y);
        int inside = 0;
        for (const auto& [x, y] : probes) {
            const int expected = polygonByEvenOdd(rings, x, y);
            ASSERT_EQ(TrelIn_FindPolygon(x, y), expected) << x << ", " << y;
            inside += expected >= 0;
        }
        EXPECT_GT(inside, static_cast<int>(probes.size()) / 2);
        EXPECT_EQ(TrelIn_FindPolygon(47.5, 15), polygonByEvenOdd(rings, 47.5, 15));
        EXPECT_NEAR(polyArea(TrelIn_FindPolygon(47.5, 15)), 15 * 2 + 15 * 0.5, 1e-9); // the lens itself
    }
}

// The same section built again hands back the same polygons; a polygon added to one building
// stays in that building and never reaches the next one from the same lines.
TEST(StratumPolygons, APolygonAddedToOneBuildingStaysThere)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Bracket b;
        addShape(0, {{0, 10}, {40, 10}});
        addShape(1, {{0, 5}, {40, 5}});
        ASSERT_EQ(TrelIn_CreatePolygon(0, 0), 2);
        EXPECT_EQ(TrelIn_GetShapeCount(6), 2);
        EXPECT_EQ(addShape(6, {{50, 0}, {60, 0}, {60, 10}}), 2);
        EXPECT_EQ(TrelIn_GetShapeCount(6), 3);
        EXPECT_EQ(TrelIn_FindPolygon(58, 2), 2);
        ASSERT_EQ(TrelIn_CreatePolygon(0, 0), 2);
        EXPECT_EQ(TrelIn_GetShapeCount(6), 2);
        EXPECT_EQ(TrelIn_FindPolygon(58, 2), -1);
        EXPECT_NEAR(polyArea(0) + polyArea(1), 400, 1e-9);
    }
}
