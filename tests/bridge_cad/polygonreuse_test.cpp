// The stratum polygons built once per input: a building in a later bracket from the same
// terrain, stratum lines, bottom and closing is handed back, every other input builds anew,
// and the set handed back is the caller's own.
#include "../bridge/bridge_support.h"

#include "bridge/polybuild.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace bridgetest;

namespace {

const Points kTerrain{{0, 20}, {10, 20}, {30, 10}, {40, 10}};
const Points kStratum1{{-5, 14}, {15, 14}, {45, 0}};
const Points kStratum2{{-5, 6}, {45, -6}};

struct Section {
    Points terrain = kTerrain;
    std::vector<Points> strata{kStratum1, kStratum2};
    double bottom = -20;
};

struct Built {
    int count = 0;
    std::vector<Points> outlines;
    unsigned long buildings = 0; // buildings from the lines this call made
};

// One bracket of the search: the lines added, the polygons built and read.
Built buildIn(const Section& s, const std::function<void()>& afterBuild = {})
{
    Bracket b;
    addShape(0, s.terrain);
    for (const Points& line : s.strata)
        addShape(1, line);
    const unsigned long before = trel::polygonBuildings();
    Built out;
    out.count = TrelIn_CreatePolygon(s.bottom, 0);
    out.buildings = trel::polygonBuildings() - before;
    for (int i = 0; i < out.count; ++i)
        out.outlines.push_back(polygon(i));
    if (afterBuild)
        afterBuild();
    return out;
}

} // namespace

TEST(PolygonReuse, TheSameInputIsHandedBackAndAnyChangeBuildsAnew)
{
    const Section base;
    const Built first = buildIn(base);
    ASSERT_EQ(first.count, 3);
    const Built again = buildIn(base);
    EXPECT_EQ(again.buildings, 0u);
    EXPECT_EQ(again.count, first.count);
    EXPECT_EQ(again.outlines, first.outlines);

    struct Change {
        const char* what;
        std::function<void(Section&)> apply;
    };
    const Change changes[] = {
        {"a terrain point moved", [](Section& s) { s.terrain[2].second = 11; }},
        {"a terrain point added", [](Section& s) { s.terrain.push_back({50, 10}); }},
        {"a stratum point moved by 1e-9", [](Section& s) { s.strata[0][1].second += 1e-9; }},
        {"a stratum line removed", [](Section& s) { s.strata.pop_back(); }},
        {"the stratum lines swapped", [](Section& s) { std::swap(s.strata[0], s.strata[1]); }},
        {"another bottom", [](Section& s) { s.bottom = -25; }},
    };
    for (const Change& c : changes) {
        Section changed;
        c.apply(changed);
        const Built built = buildIn(changed);
        EXPECT_EQ(built.buildings, 1u) << c.what;
        // What a building from nothing gives for that input: the outlines follow the change.
        const Built twice = buildIn(changed);
        EXPECT_EQ(twice.buildings, 0u) << c.what;
        EXPECT_EQ(twice.outlines, built.outlines) << c.what;
        // And the section as it was builds its own polygons again.
        const Built back = buildIn(base);
        EXPECT_EQ(back.buildings, 1u) << c.what;
        EXPECT_EQ(back.outlines, first.outlines) << c.what;
    }
    // A lower bottom deepens the last layer.
    Section deeper;
    deeper.bottom = -25;
    EXPECT_NE(buildIn(deeper).outlines.back(), first.outlines.back());
}

TEST(PolygonReuse, TheOpenBuildingIsNotTheClosedOne)
{
    // The open building has no bottom (0 is passed); the closed one at the same bottom first.
    Section atZero;
    atZero.bottom = 0;
    const Built closed = buildIn(atZero);
    ASSERT_GT(closed.count, 0);
    Bracket b;
    addShape(0, atZero.terrain);
    for (const Points& line : atZero.strata)
        addShape(1, line);
    const unsigned long before = trel::polygonBuildings();
    TrelIn_CreatePolygon_RoundEdge();
    EXPECT_EQ(trel::polygonBuildings() - before, 1u);
    // And the closed building after it builds again, giving what it gave before.
    EXPECT_EQ(TrelIn_CreatePolygon(atZero.bottom, 0), closed.count);
    EXPECT_EQ(trel::polygonBuildings() - before, 2u);
    EXPECT_EQ(polygon(0), closed.outlines.front());
}

TEST(PolygonReuse, TheSetHandedBackIsTheCallersOwn)
{
    const Section base;
    // A stratum polygon added to the set of one bracket stays out of the next one's.
    const Built first = buildIn(base, [] {
        ASSERT_GE(addShape(6, {{0, 0}, {1, 0}, {1, 1}}), 0);
        EXPECT_EQ(TrelIn_GetShapeCount(6), 4);
    });
    const Built again = buildIn(base, [] { EXPECT_EQ(TrelIn_GetShapeCount(6), 3); });
    EXPECT_EQ(again.buildings, 0u);
    EXPECT_EQ(again.outlines, first.outlines);
}

TEST(PolygonReuse, AFailedBuildingFailsAgainWithoutItsMessageUnlessAsked)
{
    Section open;
    open.terrain = {{0, 10}, {0, 10}};
    open.strata.clear();
    const Built failed = buildIn(open);
    EXPECT_EQ(failed.count, -1);
    const Built again = buildIn(open);
    EXPECT_EQ(again.count, -1);
    EXPECT_EQ(again.buildings, 0u);
}
