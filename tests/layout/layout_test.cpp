// The layout of a case's rows on the slope ranges: counts and end gaps, both range kinds and
// their start rules, restriction and exclusion rules, rows that do not fit, priority order,
// the attachment-angle limit and mirrored sections. The anchor lines run to a level slip
// surface and anchorage ground far below, so every placed row is traced.
#include "layout_support.h"

#include "fakes/fakeanccalc.h"
#include "layout/norimenlayout.h"
#include "platform/drawsurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

using namespace layout;
using layouttest::Points;

struct LayoutRig {
    Design d;
    std::shared_ptr<Ostrel16::FakeAncCalc> engine = std::make_shared<Ostrel16::FakeAncCalc>();
    SectionLines lines;
    CaseWork w;
    double mirror = 1;

    LayoutRig(const Points& ground, double mirrorSign = 1) : mirror(mirrorSign)
    {
        d.AncEngine = engine;
        layouttest::setLine(d, 0, ground, mirror);
        lines.Suberi = layouttest::pieces({{-100, -3}, {100, -3}}, mirror);
        lines.Teityaku = layouttest::pieces({{-100, -13}, {100, -13}}, mirror);
        lines.SlopeDownRight = mirror > 0 ? 0 : 1;
        lines.YotyouType = 1;
        lines.Allowance = 0;
        lines.AnchoragePoints = {{-100 * mirror, -13}, {100 * mirror, -13}};
        lines.AnchorageCount = 2;
        d.VPitchMode = 1;
        d.VPitchFixed = 2.0;
        for (auto& r : d.NorimenRanges)
            r.MaxAnc = -32768;
    }
    NorimenRange& range(int slot, int16_t top, int16_t bottom, int16_t lineType)
    {
        NorimenRange& r = d.NorimenRanges[static_cast<size_t>(slot)];
        r.TopIndex = top;
        r.BottomIndex = bottom;
        r.LineType = lineType;
        r.SeigenType = 2;
        r.SeigenLength = 0;
        return r;
    }
    void run(int16_t rows, double alpha = 30)
    {
        engine->setErrorCode(0);
        w.ClearCase();
        w.CurA = 2.0;
        w.CurRows = rows;
        w.CurAlpha = alpha;
        Layout_Norimen(d, w, lines);
    }
    PointXY head(int i) const { return w.RowHeadPoints[static_cast<size_t>(i)]; }
};

// A 9.0 m chord from (0, 0) up to (5.4, 7.2): ground points 2 and 3.
const Points kChord = {{-10, 0}, {0, 0}, {5.4, 7.2}, {20, 7.2}, {25.4, 14.4}, {40, 14.4}};
// Two ground segments of 3.0 m and 4.0 m from (0, 0): ground points 2, 3 and 4.
const Points kTwoSegments = {{-10, 0}, {0, 0}, {1.8, 2.4}, {4.2, 5.6}, {20, 5.6}};

void expectHeads(const LayoutRig& rig, const std::vector<PointXY>& expected)
{
    ASSERT_EQ(rig.w.RowsPlaced, static_cast<int16_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(rig.head(static_cast<int>(i)).X, rig.mirror * expected[i].X, 1e-9) << "row " << i;
        EXPECT_NEAR(rig.head(static_cast<int>(i)).Y, expected[i].Y, 1e-9) << "row " << i;
    }
}

TEST(Layout, CentredRowsOnAStraightRange)
{
    for (double mirror : {1.0, -1.0}) {
        SCOPED_TRACE(mirror);
        LayoutRig rig(kChord, mirror);
        NorimenRange& r = rig.range(0, 3, 2, 0);
        r.HaitiType = 0;
        r.SeigenLength = 1.0;
        rig.run(3);
        EXPECT_EQ(rig.engine->ErrorCode(), 0);
        EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].TopGap, 2.5);
        EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].BottomGap, 2.5);
        EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].UsableLength, 9.0);
        expectHeads(rig, {{1.5, 2.0}, {2.7, 3.6}, {3.9, 5.2}});
        EXPECT_EQ(rig.w.GroupCounts[0], 3);
        EXPECT_DOUBLE_EQ(rig.w.FaceAngles[0], 53.1);
        EXPECT_DOUBLE_EQ(rig.w.HaichiWorkArrays[0].FaceAngle, mirror > 0 ? 53.1 : 126.9);
        // The same free length on both sides: the mirrored direction is exactly 180 − α.
        EXPECT_NEAR(rig.w.RowFreeLengths[0], 30.0, 1e-9); // 15 m down to the anchorage ground at 30°
    }
}

// Each start rule on both range kinds: where the first row sits and which gap takes the
// offset.
TEST(Layout, StartRules)
{
    struct Case {
        int16_t lineType, rule;
        double value;
        double firstAlong; // distance of the first row from the bottom end
        double topGap, bottomGap;
    } cases[] = {
        {0, 1, 1.0, 4.0, 1.0, 4.0},  // from the upper end, m: 3 rows end 1.0 below the top
        {0, 2, 1.0, 1.0, 4.0, 1.0},  // from the lower end, m
        {0, 3, 0.5, 4.0, 1.0, 4.0},  // upper end, × pitch
        {0, 4, 0.5, 1.0, 4.0, 1.0},  // lower end, × pitch
        {1, 1, 1.0, 4.0, 1.0, 4.0},
        {1, 4, 0.5, 1.0, 4.0, 1.0},
    };
    // A section mirrored about x = 0 (slope falling towards +x) gives the mirrored layout.
    for (double mirror : {1.0, -1.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "line " << c.lineType << " rule " << c.rule << " mirror " << mirror);
            LayoutRig rig(kChord, mirror);
            NorimenRange& r = rig.range(0, 3, 2, c.lineType);
            r.HaitiType = c.rule;
            r.HaitiValue[static_cast<size_t>(c.rule)] = c.value;
            rig.run(3);
            EXPECT_EQ(rig.engine->ErrorCode(), 0);
            EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].TopGap, c.topGap);
            EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].BottomGap, c.bottomGap);
            ASSERT_EQ(rig.w.RowsPlaced, 3);
            EXPECT_NEAR(rig.head(0).X, mirror * 0.6 * c.firstAlong, 1e-9);
            EXPECT_NEAR(rig.head(0).Y, 0.8 * c.firstAlong, 1e-9);
            EXPECT_EQ(rig.w.RowsBoxColor, 0);
            ASSERT_TRUE(rig.w.TrelNoriList);
            ASSERT_EQ(rig.w.TrelNoriList->count(), 1);
            const auto item = rig.w.TrelNoriList->item(1);
            EXPECT_EQ(item->haitiType(), c.rule == 1 || c.rule == 3 ? 1 : 0);
            EXPECT_DOUBLE_EQ(item->AncHanare(), c.rule <= 2 ? c.value : 2.0 * c.value);
            EXPECT_EQ(item->AncNum(), 3);
            EXPECT_EQ(item->lineType(), c.lineType);
        }
}

// A range whose upper end (TopIndex) lies lower than its other end: on a straight range the
// offset of an "upper end" rule goes to the end that is really higher, on a continuous range
// to the TopIndex end.
TEST(Layout, StartRuleOnARangeEnteredUpsideDown)
{
    struct Case {
        int16_t lineType, rule;
        double topGap, bottomGap;
    } cases[] = {
        {0, 1, 4.0, 1.0}, // the offset goes to the bottom end, which is the higher one
        {0, 2, 1.0, 4.0},
        {1, 1, 1.0, 4.0}, // the continuous range does not compare the heights
        {1, 2, 4.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.lineType << " rule " << c.rule);
        LayoutRig rig(kChord);
        NorimenRange& r = rig.range(0, 2, 3, c.lineType); // TopIndex on the lower point
        r.HaitiType = c.rule;
        r.HaitiValue[static_cast<size_t>(c.rule)] = 1.0;
        rig.run(3);
        EXPECT_EQ(rig.engine->ErrorCode(), 0);
        EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].TopGap, c.topGap);
        EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].BottomGap, c.bottomGap);
        // Rows run from the BottomIndex end (the upper point (5.4, 7.2)) downwards.
        ASSERT_EQ(rig.w.RowsPlaced, 3);
        EXPECT_NEAR(rig.head(0).X, 5.4 - 0.6 * c.bottomGap, 1e-9);
        EXPECT_NEAR(rig.head(0).Y, 7.2 - 0.8 * c.bottomGap, 1e-9);
    }
}

TEST(Layout, ContinuousRangeWalksAlongTheGround)
{
    LayoutRig rig(kTwoSegments);
    rig.d.VPitchFixed = 2.5;
    NorimenRange& r = rig.range(0, 4, 2, 1);
    r.HaitiType = 2;
    r.HaitiValue[2] = 1.0;
    r.SeigenType = 0;
    rig.run(3);
    EXPECT_EQ(rig.engine->ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].TopGap, 1.0);
    EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].BottomGap, 1.0);
    expectHeads(rig, {{0.6, 0.8}, {2.1, 2.8}, {3.6, 4.8}});
    EXPECT_DOUBLE_EQ(rig.w.HaichiWorkArrays[1].FaceAngle, 53.1);
}

TEST(Layout, BottomExclusionOfAWholeSegmentStartsAtTheNextPoint)
{
    LayoutRig rig(kTwoSegments);
    NorimenRange& r = rig.range(0, 4, 2, 1);
    r.JyogaiFlag = 1;
    r.JyogaiBottom = 3.0;
    r.HaitiType = 2;
    r.HaitiValue[2] = 0.5;
    rig.run(1);
    EXPECT_EQ(rig.engine->ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].UsableLength, 4.0);
    expectHeads(rig, {{2.1, 2.8}});
}

// Rows never go into an excluded zone or past the end of their range: they are not placed and
// the case gets "配置不可2".
TEST(Layout, RowsThatDoNotFitAreNotPlaced)
{
    struct Case {
        const char* name;
        int16_t lineType, rule;
        double value, top, bottom;
        int16_t rows, placed;
    } cases[] = {
        {"offset beyond a short chord", 0, 2, 10.0, 0, 0, 1, 0},
        {"negative gap into the bottom exclusion", 0, 1, 4.0, 3.0, 3.0, 1, 0},
        {"top exclusion of a continuous range", 1, 2, 5.5, 2.0, 0, 1, 0},
        {"more rows than the usable length holds", 0, 2, 0.5, 3.0, 3.0, 3, 2},
        {"rows left when a continuous range ends", 1, 2, 6.5, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRig rig(c.lineType == 0 ? kChord : kTwoSegments);
        NorimenRange& r = rig.range(0, c.lineType == 0 ? 3 : 4, 2, c.lineType);
        r.HaitiType = c.rule;
        r.HaitiValue[static_cast<size_t>(c.rule)] = c.value;
        r.JyogaiFlag = 1;
        r.JyogaiTop = c.top;
        r.JyogaiBottom = c.bottom;
        rig.run(c.rows);
        EXPECT_EQ(rig.engine->ErrorCode(), KekkaStatus::NotPlaceable2);
        EXPECT_EQ(rig.w.RowsPlaced, c.placed);
        EXPECT_EQ(rig.w.RowsBoxColor, kRowsBoxRed);
        EXPECT_EQ(rig.w.GroupCounts[0], c.placed > 0 ? c.placed : -1);
        const double usable = rig.w.RangeEndGaps[0].UsableLength;
        for (int i = 0; i < rig.w.RowsPlaced; ++i) {
            const double along = std::hypot(rig.head(i).X, rig.head(i).Y);
            EXPECT_GE(along, c.bottom - 1e-9);
            EXPECT_LE(along, c.bottom + usable + 1e-9);
        }
    }
}

// Excluded lengths held beside an unset exclusion flag (a project file can hold them) do not
// shift the rows: the range is used whole, and no row passes its upper end.
TEST(Layout, ExcludedLengthsWithTheFlagOffAreNotApplied)
{
    for (int16_t lineType : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(lineType);
        LayoutRig rig(lineType == 0 ? kChord : kTwoSegments);
        NorimenRange& r = rig.range(0, lineType == 0 ? 3 : 4, 2, lineType);
        r.JyogaiFlag = 0;
        r.JyogaiTop = 1.0;
        r.JyogaiBottom = 3.0;
        r.HaitiType = 2;
        r.HaitiValue[2] = 0;
        rig.run(4);
        EXPECT_DOUBLE_EQ(rig.w.RangeEndGaps[0].UsableLength, lineType == 0 ? 9.0 : 7.0);
        EXPECT_EQ(rig.engine->ErrorCode(), 0);
        ASSERT_EQ(rig.w.RowsPlaced, 4);
        EXPECT_NEAR(rig.head(0).X, 0, 1e-9); // the first row at the lower end itself
        EXPECT_NEAR(rig.head(0).Y, 0, 1e-9);
        const PointXY& last = rig.head(3); // 6.0 m along the range
        EXPECT_NEAR(std::hypot(last.X, last.Y), 6.0, 1e-9);
        const auto item = rig.w.TrelNoriList->item(1);
        EXPECT_DOUBLE_EQ(item->JyogaiTop(), 0);
        EXPECT_DOUBLE_EQ(item->JyogaiBottom(), 0);
    }
}

TEST(Layout, RangesTakeRowsInSlotOrder)
{
    LayoutRig rig(kChord);
    rig.range(0, 3, 2, 0).MaxAnc = 3;
    rig.range(1, 5, 4, 0);
    rig.run(5);
    EXPECT_EQ(rig.engine->ErrorCode(), 0);
    EXPECT_EQ(rig.w.GroupCounts[0], 3);
    EXPECT_EQ(rig.w.GroupCounts[1], 2);
    EXPECT_EQ(rig.w.GroupCounts[2], -1);
    const int16_t slotOf[] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rig.w.HaichiWorkArrays[static_cast<size_t>(i)].Slot, slotOf[i]);
    ASSERT_TRUE(rig.w.TrelNoriList);
    EXPECT_EQ(rig.w.TrelNoriList->count(), 2);

    // A range that may take no row passes them all on; rows left after the last range: 3.
    LayoutRig none(kChord);
    none.range(0, 3, 2, 0).MaxAnc = 0;
    none.range(1, 5, 4, 0).MaxAnc = 2;
    none.run(3);
    EXPECT_EQ(none.w.GroupCounts[0], -1);
    EXPECT_EQ(none.w.GroupCounts[1], 2);
    EXPECT_EQ(none.engine->ErrorCode(), KekkaStatus::NotPlaceable2);
}

// A range whose end numbers do not name a point of the ground line is skipped.
TEST(Layout, EndNumbersOutsideTheGroundLineSkipTheRange)
{
    LayoutRig rig(kChord);
    rig.range(0, 40, 2, 0);
    rig.range(1, 3, 2, 0);
    rig.run(1);
    EXPECT_EQ(rig.w.GroupCounts[0], -1);
    EXPECT_EQ(rig.w.GroupCounts[1], 1);
    EXPECT_EQ(rig.w.TrelNoriList->count(), 1);
}

TEST(Layout, AttachmentAngleLimit)
{
    // Face 53.1°, α 30°: attachment angle 6.9°.
    struct Case {
        int16_t on;
        double limit;
        int16_t code;
    } cases[] = {{-1, 6.9, 0}, {-1, 6.8, KekkaStatus::AngleOut}, {0, 1.0, 0}, {-1, vb::kUnsetDouble, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        LayoutRig rig(kChord);
        rig.range(0, 3, 2, 0);
        rig.d.AttachAngleLimitOn = c.on;
        rig.d.AttachAngleLimit = c.limit;
        rig.run(2);
        EXPECT_NEAR(rig.w.AttachAngles[0], 6.9, 1e-9);
        EXPECT_EQ(rig.engine->ErrorCode(), c.code);
        EXPECT_EQ(rig.w.RowsPlaced, 2); // the layout goes on
    }
}

TEST(Layout, LabelOrderIsHighestFirst)
{
    LayoutRig rig(kChord);
    rig.range(0, 3, 2, 0);
    rig.run(3);
    const auto order = RowLabelOrder(rig.w);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_GT(order[0].Y, order[1].Y);
    EXPECT_GT(order[1].Y, order[2].Y);

    // Rows at equal height end in the reverse of their placement order.
    CaseWork w;
    const PointXY placed[] = {{1, 5}, {2, 7}, {3, 5}, {4, 5}, {5, 7}};
    for (size_t i = 0; i < std::size(placed); ++i)
        w.RowHeadPointsSorted[i] = placed[i];
    w.RowsPlaced = static_cast<int16_t>(std::size(placed));
    const auto equal = RowLabelOrder(w);
    const double expectedX[] = {5, 2, 4, 3, 1};
    ASSERT_EQ(equal.size(), std::size(expectedX));
    for (size_t k = 0; k < equal.size(); ++k)
        EXPECT_DOUBLE_EQ(equal[k].X, expectedX[k]) << "label " << k + 1;
}

// The labels " 1", " 2", … go to the rows highest first, beside each head on the side away from
// the hill, one line above it.
TEST(Layout, RowLabelsOnTheDrawing)
{
    for (double mirror : {1.0, -1.0}) {
        SCOPED_TRACE(mirror);
        LayoutRig rig(kChord, mirror);
        rig.range(0, 3, 2, 0).SeigenLength = 1.0; // heads at heights 2.0, 3.6, 5.2
        rig.run(3);
        draw::DrawSurface s;
        s.setTextSize(40);
        DrawViewRecord view;
        view.Xmin = -20;
        view.Ymin = -10;
        view.Scale = 10;
        DrawRowLabels(s, view, rig.w, rig.lines.SlopeDownRight);
        const QString texts[] = {QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")};
        const double heights[] = {5.2, 3.6, 2.0};
        ASSERT_EQ(s.items().size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const draw::DrawItem& it = s.items()[k];
            EXPECT_EQ(s.textOf(it), texts[k]);
            EXPECT_EQ(s.styleOf(it).textAlign, draw::TextAlign::RightTop);
            const double headX = (mirror * heights[k] * 0.75 + 20) * 10;
            EXPECT_NEAR(it.p1.x(), headX - mirror * 20, 1e-9) << "label " << k + 1; // away from the hill
            EXPECT_NEAR(it.p1.y(), (heights[k] + 10) * 10 + 40, 1e-9) << "label " << k + 1;
        }
    }
}

// A row whose anchor line misses the slip surface is not counted: ErrorCode 4 (over the 7 of
// the range), the next row takes its records, its head stays in the structure points, and the
// number-of-rows box turns red.
TEST(Layout, RowWhoseLineMissesIsOverwrittenByTheNext)
{
    LayoutRig rig(kChord);
    rig.range(0, 3, 2, 0).SeigenLength = 1.0; // rows at (1.5, 2.0), (2.7, 3.6), (3.9, 5.2)
    // A slip piece only under the second row's line (it reaches y = −3 at x ≈ 14.1).
    rig.lines.Suberi = layouttest::pieces({{12, -3}, {16, -3}});
    rig.d.AttachAngleLimitOn = -1;
    rig.d.AttachAngleLimit = 5.0; // 6.9° is over the limit: 7 first
    rig.run(3);
    EXPECT_EQ(rig.engine->ErrorCode(), KekkaStatus::NotPlaceable1);
    EXPECT_EQ(rig.w.RowsPlaced, 1);
    expectHeads(rig, {{2.7, 3.6}});
    EXPECT_NEAR(rig.w.HaichiWorkArrays[0].X, 2.7, 1e-9); // the second row's record
    EXPECT_NEAR(rig.w.HaichiWorkArrays[1].X, 3.9, 1e-9); // the third row written after it
    EXPECT_EQ(rig.w.SlipCrossCount, 1);
    EXPECT_EQ(rig.w.KouzoubutsuList[0].size(), 3u);
    EXPECT_EQ(rig.w.GroupCounts[0], 3);
    EXPECT_EQ(rig.w.RowsBoxColor, kRowsBoxRed);
}

} // namespace
