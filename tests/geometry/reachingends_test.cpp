// Where the strata lines' ends reach, worked by hand on lines whose directions are 3-4-5
// triangles: the ground line G (0,40)–(40,70) and 地層線② (0,0)–(40,30) both run along (0.8, 0.6),
// their unit normal n = (−0.6, 0.8); ④ (0,30)–(40,0) crosses ② at (20,15); ⑤ is a peak
// (50,0)–(60,10)–(70,0) and ⑦ a level line (50,20)–(70,20). An end at distance s from ② beside
// its point (8,6) lies at (8,6) + s·n.
#include "geometry/reachingends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using ReachTestLines = std::vector<std::vector<PointXY>>;

// The lines of the table, the line under test (③) last: entry 0 the ground line, an empty slot
// and a line of one point (lying 0.3 mm from ②) take no part.
ReachTestLines reachTable(const std::vector<PointXY>& tested)
{
    return {{{0, 40}, {40, 70}},
            {{0, 0}, {40, 30}},
            {},
            {{8, 6.0003}},
            {{0, 30}, {40, 0}},
            {{50, 0}, {60, 10}, {70, 0}},
            {{50, 20}, {70, 20}},
            tested};
}

void reachExpectNear(const PointXY& got, const PointXY& want, const std::string& what)
{
    EXPECT_NEAR(got.X, want.X, 1e-9) << what;
    EXPECT_NEAR(got.Y, want.Y, 1e-9) << what;
}

// True when `line` holds the point p.
bool reachTestHas(const std::vector<PointXY>& line, const PointXY& p) { return std::find(line.begin(), line.end(), p) != line.end(); }

// The distance of p from the polyline `line`.
double reachTestDistance(const PointXY& p, const std::vector<PointXY>& line)
{
    double best = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const PointXY a = line[i], b = line[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double t = std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
    }
    return best;
}

} // namespace

TEST(ReachingEnds, AnEndWithinAMillimetreOfAnotherLineIsMovedOntoItAndNoOtherPointMoves)
{
    struct Case {
        const char* name;
        std::vector<PointXY> typed;
        std::vector<PointXY> reached;
    };
    const Case cases[] = {
        // (8,6) + 0.3 mm · n: short of ② by 0.3 mm, taken to its foot (8,6).
        {"0.3 mm short of sloping ②", {{5, 10}, {7.99982, 6.00024}}, {{5, 10}, {8, 6}}},
        {"0.3 mm past sloping ②", {{5, 10}, {8.00018, 5.99976}}, {{5, 10}, {8, 6}}},
        {"0.9 mm short", {{5, 10}, {7.99946, 6.00072}}, {{5, 10}, {8, 6}}},
        // Along the level y = 6, which meets ② at (8,6): 0.4 mm past it (0.24 mm from it) the
        // overshoot is cut there; 0.4 mm short of it, to the foot, 10.00032 along ② from (0,0).
        {"0.4 mm past ② along a level line", {{20, 6}, {7.9996, 6}}, {{20, 6}, {8, 6}}},
        {"0.4 mm short of ② along a level line", {{20, 6}, {8.0004, 6}}, {{20, 6}, {8.000256, 6.000192}}},
        {"a millimetre short", {{5, 10}, {7.9994, 6.0008}}, {{5, 10}, {8, 6}}},
        {"1.5 mm short: as typed", {{5, 10}, {7.9991, 6.0012}}, {{5, 10}, {7.9991, 6.0012}}},
        // (8,46) on G less 0.4 mm · n.
        {"0.4 mm short of the ground line", {{11, 42}, {8.00024, 45.99968}}, {{11, 42}, {8, 46}}},
        // 0.14 mm from ② and 0.5 mm from ④: at their crossing, not at ②'s foot (20.000384, 15.000288).
        {"near the crossing of ② and ④", {{20, 25}, {20.0003, 15.0004}}, {{20, 25}, {20, 15}}},
        // Straight above the peak: the nearest point of ⑤ is its vertex.
        {"0.6 mm above a vertex of ⑤", {{60, 15}, {60, 10.0006}}, {{60, 15}, {60, 10}}},
        // Beyond the end of G, 0.78 mm from it: at G's end.
        {"0.78 mm beyond the ground line's end", {{-5, 35}, {-0.0006, 39.9995}}, {{-5, 35}, {0, 40}}},
        {"a millimetre typed below level ⑦", {{60, 15}, {60, 19.999}}, {{60, 15}, {60, 20}}},
        {"2 mm below level ⑦: as typed", {{60, 15}, {60, 19.998}}, {{60, 15}, {60, 19.998}}},
        {"on ② already: as typed", {{4, 10}, {4, 3}}, {{4, 10}, {4, 3}}},
        {"both ends, onto ② and onto G", {{7.99982, 6.00024}, {8.00024, 45.99968}}, {{8, 6}, {8, 46}}},
        // An inner point 0.3 mm from ② stays; the ends are far from every line.
        {"an inner point near ②", {{5, 10}, {7.99982, 6.00024}, {12, 4}}, {{5, 10}, {7.99982, 6.00024}, {12, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReachTestLines typed = reachTable(c.typed);
        const ReachTestLines reached = geometry::ReachingEnds(typed);
        ASSERT_EQ(reached.size(), typed.size());
        ASSERT_EQ(reached.back().size(), c.reached.size());
        // The other lines keep every point; a line an end reaches holds that end as a vertex
        // (typed or added), so that the two meet exactly.
        int holding = 0;
        for (size_t k = 0; k + 1 < typed.size(); ++k) {
            std::vector<PointXY> kept;
            for (const PointXY& p : reached[k])
                if (!(p == reached.back().front() || p == reached.back().back()) || reachTestHas(typed[k], p))
                    kept.push_back(p);
            EXPECT_EQ(kept, typed[k]) << "line " << k << " moved";
            for (const PointXY& end : {reached.back().front(), reached.back().back()})
                holding += reachTestHas(reached[k], end) ? 1 : 0;
        }
        int moved = 0;
        for (const PointXY& end : {reached.back().front(), reached.back().back()})
            moved += reachTestHas(c.typed, end) ? 0 : 1;
        EXPECT_GE(holding, moved);
        for (size_t i = 0; i < c.reached.size(); ++i)
            reachExpectNear(reached.back()[i], c.reached[i], "point " + std::to_string(i));
        // An end left as typed is left bit for bit.
        for (size_t i = 0; i < c.reached.size(); ++i) {
            if (c.reached[i] == c.typed[i]) {
                EXPECT_EQ(reached.back()[i], c.typed[i]) << "point " << i;
            }
        }
    }
}

// The ground line never moves, even where its end lies within a millimetre of a strata line.
TEST(ReachingEnds, TheGroundLineStaysAsTyped)
{
    const ReachTestLines typed = {{{0, 0.0005}, {10, 0.0005}}, {{-5, 0}, {20, 0}}};
    EXPECT_EQ(geometry::ReachingEnds(typed), typed);
}

// Ends of different lines within a millimetre of each other meet at one point: on the line near
// them, else at the first end.
TEST(ReachingEnds, EndsTypedTogetherMeetAtOnePoint)
{
    {
        SCOPED_TRACE("two lines ending at one point 0.4 mm short of the ground line");
        const PointXY p{8.00024, 45.99968};
        const ReachTestLines reached = geometry::ReachingEnds({{{0, 40}, {40, 70}}, {{11, 42}, p}, {{5, 43}, p}});
        reachExpectNear(reached[1].back(), {8, 46}, "地層線①");
        EXPECT_EQ(reached[1].back(), reached[2].back());
    }
    {
        SCOPED_TRACE("two free ends 0.67 mm apart");
        const ReachTestLines reached =
            geometry::ReachingEnds({{{-10, 50}, {20, 50}}, {{0, 0}, {5, 5}}, {{10, 0}, {5.0006, 5.0003}}});
        EXPECT_EQ(reached[1].back(), (PointXY{5, 5}));
        EXPECT_EQ(reached[2].back(), (PointXY{5, 5}));
    }
}

// An end typed on another line's last segment follows that segment where the line's own end is
// taken onto the ground: ② (0,0)–(10,9.9995) ends 0.5 mm under the level ground at 10, so it runs
// (0,0)–(10,10); ③'s end, typed at ②'s middle (5,4.99975), goes to its foot on that,
// (4.999875, 4.999875).
TEST(ReachingEnds, AnEndOnALineWhoseEndMovesFollowsIt)
{
    const ReachTestLines reached =
        geometry::ReachingEnds({{{0, 10}, {20, 10}}, {{0, 0}, {10, 9.9995}}, {{8, 0}, {5, 4.99975}}});
    reachExpectNear(reached[1].back(), {10, 10}, "②");
    reachExpectNear(reached[2].back(), {4.999875, 4.999875}, "③");
    EXPECT_LT(reachTestDistance(reached[2].back(), reached[1]), geometry::kReachOn);
    // Each line reached holds the point as a vertex: G ②'s end, ② ③'s.
    EXPECT_EQ(reached[0], (std::vector<PointXY>{{0, 10}, reached[1].back(), {20, 10}}));
    EXPECT_EQ(reached[1], (std::vector<PointXY>{{0, 0}, reached[2].back(), reached[1].back()}));
    // A line already holding as many points as the library takes gets none.
    const ReachTestLines capped =
        geometry::ReachingEnds({{{0, 10}, {20, 10}}, {{0, 0}, {10, 9.9995}}, {{8, 0}, {5, 4.99975}}}, 2);
    EXPECT_EQ(capped[0], (std::vector<PointXY>{{0, 10}, {20, 10}}));
    reachExpectNear(capped[1].back(), {10, 10}, "② capped");
}
