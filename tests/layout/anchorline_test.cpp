// The anchor line of a row: the slip crossing (straight pieces, arcs, a vertical piece, a
// folded surface), the anchorage crossing by the offset line and along the anchor, several
// crossings, and the rows that miss one of the two lines.
#include "layout_support.h"

#include "layout/anchorline.h"
#include "layout/searchgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace layout;
using layouttest::pieces;

SectionLines lines(const layouttest::Points& slip, const layouttest::Points& anchorage, int16_t downRight,
                   int16_t yotyou, double allowance)
{
    SectionLines l;
    l.Suberi = pieces(slip);
    l.Teityaku = pieces(anchorage);
    l.SlopeDownRight = downRight;
    l.YotyouType = yotyou;
    l.Allowance = allowance;
    PrepareAnchoragePoints(l);
    return l;
}

double angleFor(const SectionLines& l, double alpha) { return l.SlopeDownRight == 1 ? Supplement180(alpha) : alpha; }

// Level anchorage ground 10 m below the head, α = 30°: the allowance of 0.5 m at right
// angles puts the anchorage point at 10.5 m depth (21.0 m along the anchor); along the
// anchor it adds 0.5 m to 20.0 m.
TEST(AnchorLine, AllowanceAtRightAnglesOrAlongTheAnchor)
{
    struct Case {
        int16_t downRight, yotyou;
        double expected;
    } cases[] = {{0, 0, 21.0}, {0, 1, 20.5}, {1, 0, 21.0}, {1, 1, 20.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "downRight " << c.downRight << " yotyou " << c.yotyou);
        const double s = c.downRight == 1 ? -1 : 1;
        // Lines stored from left to right on either side.
        const auto l = lines({{-100, -5}, {100, -5}}, {{-100, -10}, {100, -10}}, c.downRight, c.yotyou, 0.5);
        CaseWork w;
        ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, angleFor(l, 30)), TraceResult::Traced);
        EXPECT_NEAR(w.RowFreeLengths[0], c.expected, 1e-9);
        EXPECT_EQ(w.RowsPlaced, 1);
        EXPECT_NEAR(w.SlipCrossPoints[0].X, s * 5 / std::tan(30 * 3.14159265358979 / 180), 1e-6);
        EXPECT_DOUBLE_EQ(w.RowSlipAngles[0], 0);
    }
}

TEST(AnchorLine, SlipPieces)
{
    struct Case {
        const char* name;
        layouttest::Points slip;
        double crossX, angle;
    } cases[] = {
        {"vertical piece", {{8, 5}, {8, -30}}, 8, 90},
        {"folded surface: the piece stored first", {{8, 5}, {8, -30}, {4, 5}}, 8, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = lines(c.slip, {{-100, -40}, {100, -40}}, 0, 1, 0);
        CaseWork w;
        ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, 30), TraceResult::Traced);
        EXPECT_NEAR(w.SlipCrossPoints[0].X, c.crossX, 1e-9);
        EXPECT_DOUBLE_EQ(w.RowSlipAngles[0], c.angle);
    }
    // A piece rising by 10 m over 30 m gives atan(1/3).
    const auto l = lines({{0, -10}, {30, 0}}, {{-100, -40}, {100, -40}}, 0, 1, 0);
    CaseWork w;
    Trace_AnchorLine(w, l, 30, {0, 0}, 30);
    EXPECT_NEAR(w.RowSlipAngles[0], std::atan(1.0 / 3) * 180 / 3.14159265358979, 1e-9);
}

// A circular slip piece is tested with the ray of the exact inclination; a ray that meets the
// circle twice finds no crossing.
TEST(AnchorLine, ArcSlipPiece)
{
    SectionLines l = lines({}, {{-100, -40}, {100, -40}}, 0, 1, 0);
    l.Suberi.Count = 2;
    l.Suberi.Records[0] = {-25, 20, 1, TrelArc{0, 20, 25, 3.1, 6.2}};
    l.Suberi.Records[1] = {25, 20, 0, TrelArc{}};
    CaseWork w;
    ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, 30), TraceResult::Traced);
    // t² + 20t − 225 = 0 along (cos 30°, −sin 30°).
    const double t = (-20 + std::sqrt(1300.0)) / 2;
    EXPECT_NEAR(w.SlipCrossPoints[0].X, t * std::cos(30 * 3.14159265358979 / 180), 1e-6);
    EXPECT_NEAR(w.SlipCrossPoints[0].Y, -t / 2, 1e-6);
    const double gamma = std::atan2(-t / 2 - 20, t * std::cos(30 * 3.14159265358979 / 180)) * 180 / 3.14159265358979;
    EXPECT_NEAR(w.RowSlipAngles[0], 90 - (360 - (gamma + 360)), 1e-6);

    // The whole circle seen from outside: two crossings, none counted.
    l.Suberi.Records[0].Arc = TrelArc{0, 20, 25, 0, 0};
    CaseWork w2;
    EXPECT_EQ(Trace_AnchorLine(w2, l, 30, {-30, 30}, 30), TraceResult::NoSlipCrossing);
    EXPECT_EQ(w2.SlipCrossCount, 0);
}

// An anchorage line crossed three times: the crossing farthest along the anchor (the
// smallest X on a slope falling towards +x, the largest on one falling towards −x).
TEST(AnchorLine, FarthestAnchorageCrossing)
{
    for (double s : {-1.0, 1.0}) {
        SCOPED_TRACE(s);
        const auto l = lines({{s * 5, 5}, {s * 5, -30}},
                             {{s * 10, 5}, {s * 10, -30}, {s * 15, 5}, {s * 15, -30}}, s < 0 ? 1 : 0, 1, 0);
        CaseWork w;
        ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, angleFor(l, 30)), TraceResult::Traced);
        EXPECT_NEAR(w.RowFreeLengths[0], 15 / std::cos(30 * 3.14159265358979 / 180), 1e-3);
    }
}

// The slip angle of a straight piece is negated on a slope falling towards +x, so that the
// same surface mirrored gives the same angle.
TEST(AnchorLine, SlipAngleSignFollowsTheSlopeDirection)
{
    struct Case {
        int16_t downRight;
        layouttest::Points slip;
    } cases[] = {
        {0, {{0, -10}, {30, 0}}},   // rising towards +x under a slope falling towards −x
        {0, {{30, 0}, {0, -10}}},   // the same piece stored the other way round
        {1, {{0, -10}, {-30, 0}}},  // the mirror
        {1, {{-30, 0}, {0, -10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "downRight " << c.downRight << " first X " << c.slip[0].first);
        const auto l = lines(c.slip, {{-100, -40}, {100, -40}}, c.downRight, 1, 0);
        CaseWork w;
        ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, angleFor(l, 30)), TraceResult::Traced);
        EXPECT_NEAR(w.RowSlipAngles[0], std::atan(1.0 / 3) * 180 / 3.14159265358979, 1e-9);
        EXPECT_NEAR(w.SlipAngleSum, w.RowSlipAngles[0], 1e-12);
    }
}

// The allowance on an anchorage line stored from right to left (a mirrored section) is still
// taken below the line.
TEST(AnchorLine, AllowanceBelowALineStoredRightToLeft)
{
    for (int16_t downRight : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(downRight);
        SectionLines l;
        l.Suberi = pieces({{100, -5}, {-100, -5}});
        l.Teityaku = pieces({{100, -10}, {-100, -10}});
        l.SlopeDownRight = downRight;
        l.TeityakuReversed = 1;
        l.YotyouType = 0;
        l.Allowance = 0.5;
        PrepareAnchoragePoints(l);
        CaseWork w;
        ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, angleFor(l, 30)), TraceResult::Traced);
        EXPECT_NEAR(w.RowFreeLengths[0], 21.0, 1e-9);
    }
}

// An anchorage-ground arc: its radius is widened by the allowance for the allowance at right
// angles, and kept for the allowance along the anchor (which then adds it along the line).
TEST(AnchorLine, AnchorageArc)
{
    struct Case {
        int16_t yotyou;
        double expected;
    } cases[] = {
        {0, -10 + std::sqrt(30.5 * 30.5 - 300)}, // t² + 20t + 400 − R² = 0, R = 30.5
        {1, -10 + std::sqrt(600.0) + 0.5},       // R = 30, then 0.5 m along the anchor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yotyou);
        SectionLines l = lines({{-100, -5}, {100, -5}}, {}, 0, c.yotyou, 0.5);
        l.Teityaku.Count = 2;
        l.Teityaku.Records[0] = {-30, 20, 1, TrelArc{0, 20, 30, 3.1, 6.2}};
        l.Teityaku.Records[1] = {30, 20, 0, TrelArc{}};
        PrepareAnchoragePoints(l);
        CaseWork w;
        ASSERT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, 30), TraceResult::Traced);
        EXPECT_NEAR(w.RowFreeLengths[0], c.expected, 1e-3);
    }
}

TEST(AnchorLine, MissedLinesAreNotRecorded)
{
    CaseWork w;
    const auto noSlip = lines({{-100, 5}, {100, 5}}, {{-100, -40}, {100, -40}}, 0, 1, 0);
    EXPECT_EQ(Trace_AnchorLine(w, noSlip, 30, {0, 0}, 30), TraceResult::NoSlipCrossing);
    EXPECT_EQ(w.SlipCrossCount, 0);
    const auto noAnchorage = lines({{-100, -5}, {100, -5}}, {{-100, 5}, {100, 5}}, 0, 1, 0);
    EXPECT_EQ(Trace_AnchorLine(w, noAnchorage, 30, {0, 0}, 30), TraceResult::NoAnchorageCrossing);
    EXPECT_EQ(w.SlipCrossCount, 1); // the slip crossing is kept for θ
    EXPECT_EQ(w.RowsPlaced, 0);
    EXPECT_DOUBLE_EQ(w.SlipAngleSum, 0);
    const auto noPieces = lines({{-100, -5}}, {}, 0, 1, 0);
    EXPECT_EQ(Trace_AnchorLine(w, noPieces, 30, {0, 0}, 30), TraceResult::NoSlipCrossing);
}

} // namespace

namespace {

// The outcome of one trace, to compare bit for bit.
struct Traced {
    TraceResult result;
    CaseWork w;
};

Traced traceOn(const SectionLines& l, const PointXY& head, double alpha)
{
    Traced t{TraceResult::Traced, CaseWork()};
    t.result = Trace_AnchorLine(t.w, l, alpha, head, angleFor(l, alpha));
    return t;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// Lines of 400 points (a wavy slip surface folded back on itself, an anchorage ground with
// arcs among its pieces, one piece of no number) give the same trace, bit for bit, when the
// anchor line passes over the blocks and pieces out of its reach as when it crosses every
// piece exactly: heads along the slope, at the ends of blocks, on the lines' own points,
// inclinations 0° to 60°, both slope directions and both ways of the allowance.
TEST(AnchorLine, PassingOverPiecesOutOfReachChangesNoTrace)
{
    for (int16_t downRight : {int16_t(0), int16_t(1)}) {
        for (int16_t yotyou : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(testing::Message() << "downRight " << downRight << " yotyou " << yotyou);
            const double s = downRight == 1 ? -1 : 1;
            layouttest::Points slip, anchorage;
            for (int i = 0; i < 400; ++i) {
                const double x = -20 + i * 0.2;
                slip.emplace_back(x, -8 - 0.3 * x + 0.4 * std::sin(i * 0.7) + (i % 57 == 0 ? 3 : 0));
                anchorage.emplace_back(x, -18 - 0.2 * x + 0.3 * std::cos(i * 0.45));
            }
            slip[200] = {slip[199].first - 1.5, slip[199].second - 0.5}; // a fold
            SectionLines l;
            l.Suberi = pieces(slip, s);
            l.Teityaku = pieces(anchorage, s);
            for (int k : {37, 38, 150, 151, 152, 390}) {
                auto& r = l.Teityaku.Records[static_cast<size_t>(k)];
                r.ArcFlag = 1;
                r.Arc = TrelArc{r.X + s * 0.1, r.Y + 3, 3, k % 2 == 0 ? 3.5 : -0.5, k % 2 == 0 ? 5.5 : 7.5};
            }
            l.Suberi.Records[300].ArcFlag = 1;
            l.Suberi.Records[300].Arc = TrelArc{l.Suberi.Records[300].X, -5, 5, 3.3, 6.0};
            l.Suberi.Records[333].Y = std::nan("");
            l.SlopeDownRight = downRight;
            l.TeityakuReversed = downRight;
            l.YotyouType = yotyou;
            l.Allowance = 0.5;
            PrepareAnchoragePoints(l);
            SectionLines exact = l;
            exact.EveryPieceExactly = true;

            std::vector<PointXY> heads;
            for (int i = 0; i < 400; i += 3)
                heads.push_back({s * (-20 + i * 0.2), 2 - 0.3 * (-20 + i * 0.2)});
            for (int k = 0; k < 400; k += 16) // the lines' own points, at the ends of blocks
                heads.push_back({l.Suberi.Records[static_cast<size_t>(k)].X, l.Suberi.Records[static_cast<size_t>(k)].Y});
            int traced = 0;
            for (const PointXY& head : heads) {
                for (double alpha = 0; alpha <= 60; alpha += 7.5) {
                    const Traced fast = traceOn(l, head, alpha);
                    const Traced all = traceOn(exact, head, alpha);
                    SCOPED_TRACE(testing::Message() << "head " << head.X << ", " << head.Y << " α " << alpha);
                    ASSERT_EQ(fast.result, all.result);
                    ASSERT_EQ(fast.w.SlipCrossCount, all.w.SlipCrossCount);
                    if (fast.w.SlipCrossCount > 0) {
                        EXPECT_TRUE(sameBits(fast.w.SlipCrossPoints[0].X, all.w.SlipCrossPoints[0].X));
                        EXPECT_TRUE(sameBits(fast.w.SlipCrossPoints[0].Y, all.w.SlipCrossPoints[0].Y));
                    }
                    if (fast.result == TraceResult::Traced) {
                        ++traced;
                        EXPECT_TRUE(sameBits(fast.w.RowFreeLengths[0], all.w.RowFreeLengths[0]));
                        EXPECT_TRUE(sameBits(fast.w.RowSlipAngles[0], all.w.RowSlipAngles[0]));
                    }
                }
            }
            EXPECT_GT(traced, 200);
        }
    }
}

// Boxes built for other points (the pieces changed after they were prepared) are not used:
// every piece is tested by its own box, and the trace finds the piece that is there now.
TEST(AnchorLine, BoxesOfOtherPointsAreNotUsed)
{
    SectionLines l = lines({{-100, 5}, {100, 5}}, {{-100, -40}, {100, -40}}, 0, 1, 0);
    CaseWork w;
    EXPECT_EQ(Trace_AnchorLine(w, l, 30, {0, 0}, 30), TraceResult::NoSlipCrossing);
    l.Suberi = pieces({{-100, 5}, {0, 5}, {100, -100}});
    CaseWork w2;
    ASSERT_EQ(Trace_AnchorLine(w2, l, 30, {0, 0}, 30), TraceResult::Traced);
    EXPECT_GT(w2.SlipCrossPoints[0].X, 0);
}
