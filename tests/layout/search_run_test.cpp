// The case run over the search ranges with a scripted anchor engine: the cases run are the
// ones the pattern count announces, the case fields handed to the engine, the drilling
// diameter of the conditions, the values in force kept apart from the user's, and the side
// tables cleared for every search.
#include "layout_support.h"

#include "conditions/patterncount.h"
#include "fakes/fakeanccalc.h"
#include "layout/search.h"
#include "layout/searchgeometry.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace layout;

class SearchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layouttest::bridge());
        layouttest::buildRealistic(d);
        d.AncEngine = engine;
    }
    msg::ScriptedMessages messages;
    Design d;
    std::shared_ptr<Ostrel16::FakeAncCalc> engine = std::make_shared<Ostrel16::FakeAncCalc>();
};

// Ranges whose pitch is not exact in binary, a single value, and the last pass at the end
// value: the engine sees exactly the values of the stepping, as many as the count says.
TEST_F(SearchRun, CasesRunAreTheCountedPatterns)
{
    struct Case {
        AutoRange a, rows, alpha;
        std::vector<double> alphas;
    } cases[] = {
        {{2.0, 2.0, 1}, {4, 4, 1}, {1.0, 2.0, 0.3}, {1.0, 1.3, 1.6, 1.9, 2.0}},
        {{2.0, 2.0, 1}, {4, 4, 1}, {0.5, 0.8, 0.3}, {0.5, 0.8}},
        {{2.0, 2.0, 1}, {4, 4, 1}, {20, 20.3, 0.1}, {20, 20.1, 20.2, 20.3}},
        {{2.0, 2.0, 1}, {4, 4, 1}, {25, 25, 5}, {25}},
        {{2.0, 2.3, 0.1}, {2, 5, 2}, {30, 31, 1}, {30, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha.Pitch);
        d.AutoRangeA = c.a;
        d.AutoRangeRows = c.rows;
        d.AutoRangeAlpha = c.alpha;
        engine->calls.clear();
        std::vector<double> seen;
        std::set<std::pair<float, int16_t>> aRows;
        engine->onCalculate = [&](AncDesignRecord& r) {
            seen.push_back(r.inclination());
            aRows.insert({r.horizontalSpacing(), r.rows()});
            EXPECT_FLOAT_EQ(r.inclinationEnd(), r.inclination());
            EXPECT_FLOAT_EQ(r.inclinationPitch(), 1.0f);
            EXPECT_DOUBLE_EQ(r.verticalSpacing(), 3.5);
        };
        const SearchOutcome out = Calc_AllCases(d);
        const int64_t count = cond::GetCaseCount(c.a, c.rows, c.alpha, d.AncInput.tendonCount());
        EXPECT_EQ(out.CasesRun, count);
        EXPECT_EQ(d.Results.KekkaCount, count); // one result per tendon specification of each failed case
        EXPECT_EQ(static_cast<int64_t>(aRows.size()) * static_cast<int64_t>(c.alphas.size()), count);
        ASSERT_GE(seen.size(), c.alphas.size());
        for (size_t i = 0; i < c.alphas.size(); ++i)
            EXPECT_FLOAT_EQ(static_cast<float>(seen[i]), static_cast<float>(c.alphas[i]));
    }
    // Rows 2 to 5 by 2 visit 2, 4 and 5.
    std::set<int16_t> rows;
    d.AutoRangeA = {2.0, 2.0, 1};
    d.AutoRangeRows = {2, 5, 2};
    d.AutoRangeAlpha = {30, 30, 1};
    engine->onCalculate = [&](AncDesignRecord& r) { rows.insert(r.rows()); };
    Calc_AllCases(d);
    EXPECT_EQ(rows, (std::set<int16_t>{2, 4, 5}));
}

// The engine designs with the drilling diameter of the conditions; the search keeps the
// user's rounding unit and allowance as entered, and the results of a failed case are
// "計算不能" with the case values.
TEST_F(SearchRun, ConditionsReachTheEngineAndTheUsersValuesStay)
{
    d.AutoRangeA = {2.5, 2.5, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {30, 30, 1};
    d.AncInput.setSakukoukeiType(1);
    d.AncInput.setSakukoukeiValue(135);
    d.AncInput.setDrillOption(0);
    d.FreeLenRoundMode = 0;
    d.FreeLenRoundUnit = 0.3;
    d.AnchorageAllowanceOption = 1;
    d.AnchorageAllowance = 0.7;
    int16_t option = -1, diameter = -1;
    engine->onCalculate = [&](AncDesignRecord& r) {
        option = r.drillOption();
        diameter = r.fixedDrillDiameter();
    };
    SearchObserver quiet;
    SearchData sd;
    Calc_AllCases(d, quiet, sd);
    EXPECT_EQ(option, 1);
    EXPECT_EQ(diameter, 135);
    EXPECT_DOUBLE_EQ(d.FreeLenRoundUnit, 0.3);
    EXPECT_DOUBLE_EQ(d.AnchorageAllowance, 0.7);
    EXPECT_DOUBLE_EQ(sd.Work.FreeLenRoundUnitInForce, 0.5);
    EXPECT_DOUBLE_EQ(sd.Lines.Allowance, 1.0);
    ASSERT_EQ(d.Results.KekkaCount, 1);
    EXPECT_EQ(d.Results.KekkaList[0].status(), KekkaStatus::NotComputable);
    EXPECT_EQ(d.Results.KekkaList[0].tendonName(), QStringLiteral("計算不能"));
    EXPECT_FLOAT_EQ(d.Results.KekkaList[0].horizontalSpacing(), 2.5f);
}

// A status the layout wrote survives a case without engine records.
TEST_F(SearchRun, LayoutStatusOfACaseWithoutRecords)
{
    d.AutoRangeA = {2.5, 2.5, 1};
    d.AutoRangeRows = {14, 14, 1}; // more rows than the two ranges take
    d.AutoRangeAlpha = {30, 30, 1};
    d.GaisanFlags[1] = 0; // the result window priced the last results
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 1);
    EXPECT_EQ(d.GaisanFlags[1], 1); // the new ones are to be priced afresh
    EXPECT_EQ(d.Results.KekkaList[0].status(), KekkaStatus::NotPlaceable2);
    EXPECT_EQ(d.Results.KekkaList[0].tendonName(), QStringLiteral("配置不可2"));
}

// Every search starts from cleared side tables: what an earlier, longer search left beyond
// the new results is gone.
TEST_F(SearchRun, SideTablesAreClearedForEverySearch)
{
    CaseResults& sd = d.Results;
    d.AutoRangeA = {2.5, 2.5, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {30, 33, 1};
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 4);
    sd.PatternSpecs[3].Text = QStringLiteral("前回");
    sd.PatternSpecs[3].PlacementFlag = -1;
    sd.GroupRowTable[3][0] = 5;
    d.AutoRangeAlpha = {30, 30, 1};
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 1);
    EXPECT_EQ(d.Results.KekkaList.size(), 1u);
    EXPECT_EQ(sd.CaseRowFreeLengths.size(), 1u);
    EXPECT_TRUE(sd.PatternSpecs[3].Text.isEmpty());
    EXPECT_EQ(sd.PatternSpecs[3].PlacementFlag, 0);
    EXPECT_EQ(sd.GroupRowTable[3][0], -1);
}

// A case without engine records carries α and θ as the engine was given them (Singles):
// θ 23.46 is the Single nearest to it, not the Double.
TEST_F(SearchRun, FailedCaseTakesTheAnglesTheEngineWasGiven)
{
    d.AutoRangeA = {2.5, 2.5, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {30.1, 30.1, 1};
    d.ThetaMode = 0;
    d.ThetaValue = 23.456;
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 1);
    const KekkaRecord& r = d.Results.KekkaList[0];
    EXPECT_EQ(r.slipAngle(), static_cast<double>(23.46f));
    EXPECT_NE(r.slipAngle(), 23.46);
    EXPECT_EQ(r.inclination(), 30.1f);
    EXPECT_EQ(r.rows(), 4);
}

// The rows of a case are there while the case is shown (the yield), and the end of each case
// clears the row count, the slip crossings, the second copy of the heads, the slip angles,
// the layout records and the groups; the rows of the last case are kept for the reports.
TEST_F(SearchRun, CaseDataIsClearedAtTheEndOfEveryCase)
{
    struct Watch : SearchObserver {
        SearchData data;
        std::vector<int> placed;
        void yield() override { placed.push_back(data.Work.RowsPlaced); }
    } watch;
    d.AutoRangeA = {2.5, 2.5, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {30, 31, 1};
    Calc_AllCases(d, watch, watch.data);
    EXPECT_EQ(watch.placed, (std::vector<int>{4, 4}));
    const CaseWork& w = watch.data.Work;
    EXPECT_EQ(w.HaichiDanCount, 4);
    EXPECT_EQ(w.RowsPlaced, 0);
    EXPECT_EQ(w.SlipCrossCount, 0);
    EXPECT_EQ(w.SlipAngleSum, 0);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const auto R = static_cast<size_t>(r);
        EXPECT_EQ(w.RowHeadPointsSorted[R].X, 0);
        EXPECT_EQ(w.RowHeadPointsSorted[R].Y, 0);
        EXPECT_EQ(w.RowSlipAngles[R], 0);
        EXPECT_EQ(w.HaichiWorkArrays[R].X, 0);
        EXPECT_EQ(w.MinFreeFlags[R], 0);
        // What the case left besides stays: the head points and the free lengths.
        EXPECT_NE(w.RowHeadPoints[R].Y, 0);
        EXPECT_GT(w.RowFreeLengths[R], 0);
    }
    for (int16_t g : w.GroupCounts)
        EXPECT_EQ(g, -1);
}

TEST(SearchGeometry, SlopeAngleModes)
{
    Design d;
    d.ThetaValue = 23.456;
    CaseWork w;
    w.RowSlipAngles[0] = 31.0;
    w.SlipAngleSum = 31.0 + 35.0;
    w.RowsPlaced = 2;
    w.SlipCrossCount = 3; // a third row crossed the slip surface but missed the anchorage ground
    w.SlipCrossPoints[0] = {10, 5};
    w.SlipCrossPoints[1] = {0, 0};
    w.SlipCrossPoints[2] = {20, 10};
    QString text;
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 0, text), 23.46);
    EXPECT_EQ(text, QStringLiteral("角度固定"));
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 2, text), 33.0); // traced rows only
    EXPECT_EQ(text, QStringLiteral("単純平均"));
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 1, text), 26.57); // chord (0,0)–(20,10)
    EXPECT_EQ(text, QStringLiteral("作図平均"));
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 1, 1, text), -26.57);
    w.SlipAngleSum = 0; // rows whose angles cancel: the first row's angle
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 2, text), 31.0);
    w.SlipAngleSum = 31.0;
    w.RowsPlaced = 1;
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 2, text), 31.0);
    w.SlipCrossCount = 1;
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 1, text), 31.0);
    text = QStringLiteral("そのまま");
    EXPECT_DOUBLE_EQ(GetSlopeAngle(d, w, 0, 5, text), 0);
    EXPECT_EQ(text, QStringLiteral("そのまま"));
    EXPECT_DOUBLE_EQ(ChordSlopeAngle({5, 10}, {5, 0}, true), 90.0);
}

TEST(SearchGeometry, SmallRoutines)
{
    Design d;
    d.FreeLenRoundUnit = 0.3;
    EXPECT_FLOAT_EQ(GetRoundUnit(d, 0), 0.5f);
    EXPECT_FLOAT_EQ(GetRoundUnit(d, 1), 1.0f);
    EXPECT_FLOAT_EQ(GetRoundUnit(d, 2), 0.3f);
    d.VPitchMode = 0;
    d.VPitchFactor = 1.5;
    EXPECT_DOUBLE_EQ(GetVerticalPitch(d, 2.0), 3.0);
    d.VPitchMode = 1;
    d.VPitchFixed = 2.5;
    EXPECT_DOUBLE_EQ(GetVerticalPitch(d, 2.0), 2.5);
    CaseWork w;
    EXPECT_DOUBLE_EQ(GetMaxMinAnchorLength(w, 0), 9999);
    w.RowTotalLengths[0] = 12;
    w.RowTotalLengths[1] = 15;
    EXPECT_DOUBLE_EQ(GetMaxMinAnchorLength(w, 1), 15);
    EXPECT_DOUBLE_EQ(GetMaxMinAnchorLength(w, 0), 12);
    for (int16_t s = 1; s <= 6; ++s)
        EXPECT_EQ(StatusText(s, QStringLiteral("4S15.2")), KekkaStatus::text(s));
    EXPECT_EQ(StatusText(0, QStringLiteral("4S15.2")), QStringLiteral("4S15.2"));
    EXPECT_EQ(StatusText(7, QStringLiteral("4S15.2")), QStringLiteral("4S15.2"));
    w.RowsPlaced = 3;
    w.RowPositions[1] = w.RowPositions[2] = w.RowPositions[3] = {300, 300};
    EXPECT_EQ(AllRowSectionsEqual(w), -1);
    w.RowPositions[3] = {400, 300};
    EXPECT_EQ(AllRowSectionsEqual(w), 0);
}

} // namespace
