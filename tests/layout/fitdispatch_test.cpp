// The fitting entry: groups from the slope ranges a case actually used, the group records it
// prepares, the fitter it chooses by type, and the case status a fit result gives.
#include "fitrig.h"

#include "layout/casework.h"
#include "layout/fitting.h"
#include "platform/drawsurface.h"

#include <gtest/gtest.h>

using namespace fittest;
using Pavek16::FakeHanCalc;

// Ranges 1 and 3 hold anchors, ranges 0 and 2 none (range 0 even keeps a tiny room from an
// earlier layout). Group 0 must be range 1 with its own count and room, group 1 range 3.
// Frames with 0.5 m overhangs everywhere: range 1 (2 anchors, room 0.6/0.6) and range 3 (3
// anchors, room 0.5/0.5) take them uncut, so the case fits; reading range 0 or 2 for a group
// would give "張出不可" (room 0.1) or no anchors.
TEST(FitDispatch, GroupsAreTheRangesActuallyUsedEachWithItsOwnRoomAndCount)
{
    Rig r(1, true);
    auto& f = r.d.FrameConditions;
    f.HaridashiTop = f.HaridashiBottom = f.HaridashiLeft = f.HaridashiRight = fixedRule(0.5);
    r.w.EndGaps[0] = {0.1, 0.1, 9.0}; // left from an earlier case, slot unused now
    r.range(1, 2, 0.6, 0.6, 4.0);
    r.range(3, 3, 0.5, 0.5, 8.0);

    EXPECT_EQ(layout::Count_HanGroups(r.w), 2);
    EXPECT_EQ(layout::UsedSlots(r.w.Counts), (std::vector<int>{1, 3}));
    EXPECT_EQ(r.fit(200), layout::FitResult::Fitted);
    EXPECT_EQ(r.fake->callsOf(QStringLiteral("FitFrame")), 2);
    EXPECT_EQ(r.group(0).GroupCount(), 2);
    EXPECT_EQ(r.group(0).TateSpan(), 1);
    EXPECT_EQ(r.group(1).TateSpan(), 2);
    // Uncovered strip (usable - (0.5 + 0.5 + spans × 2.0)) × 10: range 1: (4 - 3) × 10,
    // range 3: (8 - 5) × 10.
    EXPECT_DOUBLE_EQ(r.group(0).RemainLength(), 10.0);
    EXPECT_DOUBLE_EQ(r.group(1).RemainLength(), 30.0);
    // Rows 1 and 2 belong to group 0, rows 3 to 5 to group 1 (the scripted 300 × 300 beam).
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(r.w.RowPositions[static_cast<size_t>(row)].First, 300) << row;
    EXPECT_EQ(r.w.RowPositions[6].First, 0);
}

// Before each case every slot is unused and every room 0, so a slot that the new case
// leaves empty keeps nothing of the last one.
TEST(FitDispatch, ACaseStartsWithoutTheGapsOfTheLastOne)
{
    layout::FitWork w;
    w.Counts[4] = 3;
    w.EndGaps[4] = {1.0, 2.0, 9.0};
    w.RowPositions[2] = {300, 300};
    w.ResetCase();
    for (int s = 0; s < layout::kRangeSlots; ++s) {
        EXPECT_EQ(w.Counts[static_cast<size_t>(s)], -1);
        EXPECT_EQ(w.EndGaps[static_cast<size_t>(s)].TopGap, 0.0);
        EXPECT_EQ(w.EndGaps[static_cast<size_t>(s)].UsableLength, 0.0);
    }
    EXPECT_EQ(w.RowPositions[2].First, 0);
    EXPECT_EQ(layout::Count_HanGroups(w), 0);
}

// Every fit starts from cleared group records: a group of the last case that the new case
// does not have is empty afterwards.
TEST(FitDispatch, GroupsOfTheLastFitAreCleared)
{
    Rig r(1, true);
    r.range(0, 2, 5, 5, 9);
    r.range(1, 2, 5, 5, 9);
    ASSERT_EQ(r.fit(200), 0);
    ASSERT_EQ(r.group(1).Spec1Name(), QStringLiteral("D13"));
    r.w.ResetCase();
    r.range(0, 2, 5, 5, 9);
    ASSERT_EQ(r.fit(200), 0);
    EXPECT_TRUE(r.group(1).Spec1Name().isEmpty());
    EXPECT_EQ(r.group(1).TateSpan(), 0);
    EXPECT_FALSE(r.group(1).Refs.DanmenCommonRef);
    EXPECT_EQ(r.group(0).GroupCount(), 1);
}

// The horizontal span count by type, the spacings, and the tendon value of the current
// specification (offset 60 of the engine's per-tendon record CurrentSpec + 1).
TEST(FitDispatch, InitHanGroupsWritesSpansSpacingsAndTheTendonValue)
{
    struct Case {
        int16_t type;
        double a;
        int16_t yokoSpan;
    };
    // Frames: CInt(SpanCount 4.5) = 4 (half to even); continuous plate: YokoSpanCount 3;
    // others: CInt(10 / a): a = 4 → 2.5 → 2, a = 2 → 5, a = 3 → 3.33 → 3.
    const Case cases[] = {{1, 2.0, 4}, {2, 2.0, 4}, {5, 2.0, 3}, {3, 4.0, 2}, {6, 2.0, 5}, {7, 3.0, 3}};
    for (const Case& c : cases) {
        Rig r(c.type, true);
        r.d.FrameConditions.SpanCount = 4.5;
        r.d.ContinuousConditions.YokoSpanCount = 3;
        r.w.CurA = c.a;
        r.w.VerticalPitch = 2.5;
        r.w.CurrentSpec = 1;
        Ostrel16::FakeAncCalc::CaseScript script;
        script.results.resize(2);
        script.ancRecords.resize(2);
        script.ancRecords[0].setPlateSide(150);
        script.ancRecords[1].setPlateSide(220);
        r.anc->scriptCase(script);
        int16_t a2 = 0, a1 = 0;
        Ostrel16::CheckSet checks;
        r.anc->CalculateCase(r.d.AncInput, a2, a1, checks);
        r.range(2, 3, 5, 5, 9);
        r.range(5, 2, 5, 5, 9);
        r.w.AncHanRecords.assign(layout::kAncRecordSlots, AncTendonResult());
        r.anc->GetAncRecords(r.w.AncHanRecords);

        layout::Init_HanGroups(r.d, r.w);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(r.group(k).GroupCount(), 2) << c.type;
            EXPECT_EQ(r.group(k).YokoSpan(), c.yokoSpan) << c.type;
            EXPECT_EQ(r.group(k).TatePitch(), 2.5);
            EXPECT_EQ(r.group(k).YokoPitch(), c.a);
            EXPECT_EQ(r.group(k).TendonValue(), 220.0) << "the second specification's record";
        }
        EXPECT_EQ(r.group(2).GroupCount(), 0);
    }
}

// The fit refills the per-tendon records from the anchor engine and hands the current
// specification's value to the engine with the design record (GroupValues 2).
TEST(FitDispatch, TheFitTakesTheTendonValueFromTheAnchorEngine)
{
    Rig r(1, true);
    Ostrel16::FakeAncCalc::CaseScript script;
    script.results.resize(1);
    script.ancRecords.resize(1);
    script.ancRecords[0].setPlateSide(180);
    r.anc->scriptCase(script);
    int16_t a2 = 0, a1 = 0;
    Ostrel16::CheckSet checks;
    r.anc->CalculateCase(r.d.AncInput, a2, a1, checks);
    r.range(0, 2, 5, 5, 9);
    ASSERT_EQ(r.fit(200), 0);
    EXPECT_EQ(r.group(0).TendonValue(), 180.0);
    EXPECT_EQ(r.w.AncHanRecords[1].plateSide(), 180);
    ASSERT_FALSE(r.fake->putRecords.empty());
    EXPECT_EQ(r.fake->putRecords.back().groupValue(1), 180.0f);
}

// The type the engine reports chooses the fitter; no type (0) goes to the product fitter.
TEST(FitDispatch, TheEngineTypeChoosesTheFitter)
{
    const std::pair<int16_t, const char*> cases[] = {
        {1, "FitFrame"}, {2, "FitFrame"}, {3, "FitFlatBlock"}, {4, "FitCrossBlock"}, {5, "FitContinuousPlate"},
        {6, "FitRcPlate"}, {7, "FitPlate"}, {12, "FitPlate"}, {0, "FitPlate"}};
    for (const auto& [type, op] : cases) {
        Rig r(type, true);
        r.d.PlateConditions.HaichiType = 0;
        r.d.PlateConditions.SizeTate = r.d.PlateConditions.SizeYoko = fixedRule(1.0);
        r.d.CrossConditions.HaichiType = 0;
        r.d.CrossConditions.SizeTate = r.d.CrossConditions.SizeYoko = fixedRule(1.0);
        r.d.NijiConditions.HaichiType = 0;
        r.range(0, 2, 5, 5, 9);
        r.fit(200);
        ASSERT_FALSE(r.fake->calls.empty()) << type;
        for (const auto& call : r.fake->calls)
            EXPECT_EQ(call.op, QString::fromLatin1(op)) << type;
    }
}

// Result codes 1 to 3 become statuses 8 to 10 only over status 0 or 7; other statuses stay.
TEST(FitDispatch, FitResultsBecomeCaseStatuses)
{
    struct Case {
        int16_t status, result, expected;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 8}, {0, 2, 9}, {0, 3, 10}, {7, 0, 7}, {7, 1, 8},
                          {7, 3, 10}, {3, 1, 3}, {4, 2, 4}, {5, 3, 5}, {2, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(layout::StatusOfFit(c.status, c.result), c.expected) << c.status << " " << c.result;
}

// The case run's form of the entry reads the search's working data of the case (spacing,
// anchors and room per slot) and writes the row sizes there; the groups go to the fit data.
// Frames with 0.5 m overhangs on slot 2 (3 anchors, usable 7.0): (7.0 − (1.0 + 2 × 2.5)) × 10
// = 10 with vp = 2.5.
TEST(FitDispatch, TheSearchsWorkingDataEntry)
{
    Rig r(1, true);
    auto& f = r.d.FrameConditions;
    f.HaridashiTop = f.HaridashiBottom = f.HaridashiLeft = f.HaridashiRight = fixedRule(0.5);
    layout::CaseWork work;
    work.CurA = 3.0;
    work.GroupCounts[2] = 3;
    work.RangeEndGaps[2] = {0.6, 0.6, 7.0};
    work.RangeEndGaps[0] = {0.1, 0.1, 7.0}; // unused slot
    layout::FitWork fit;
    fit.TakeDesignRecords(r.d); // as the run takes them
    r.caseRecord.setTd(150);
    ASSERT_EQ(layout::Fit_Hanryokutai(r.d, work, 2.5, fit, r.caseRecord), layout::FitResult::Fitted);
    EXPECT_EQ(fit.HanGroups[0].TateSpan(), 2);
    EXPECT_EQ(fit.HanGroups[0].YokoPitch(), 3.0);
    EXPECT_EQ(fit.HanGroups[0].TatePitch(), 2.5);
    EXPECT_DOUBLE_EQ(fit.HanGroups[0].RemainLength(), 10.0);
    EXPECT_EQ(work.RowPositions[3].First, 300);
    const auto calls = callsNamed(*r.fake, QStringLiteral("FitFrame"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(inValue<float>(calls[0], Pavek16::FitFrameRecord::kPitches.offset), 2.5f);
    EXPECT_FLOAT_EQ(inValue<float>(calls[0], Pavek16::FitFrameRecord::kPitches.offset + 4), 3.0f);
}

namespace {

// Has the scripted anchor engine design one case whose per-tendon records carry the given
// values at offset 60, one record per tendon specification.
void designCase(Rig& r, const std::vector<int16_t>& values)
{
    Ostrel16::FakeAncCalc::CaseScript script;
    script.results.resize(values.size());
    for (const int16_t v : values) {
        AncTendonResult rec;
        rec.setPlateSide(v);
        script.ancRecords.push_back(rec);
    }
    r.anc->scriptCase(script);
    int16_t a2 = 0, a1 = 0;
    Ostrel16::CheckSet checks;
    r.anc->CalculateCase(r.d.AncInput, a2, a1, checks);
}

} // namespace

// The per-tendon records are taken once per case: every tendon entry of the case reads the
// records of the engine's run for that case, also when the engine has since been asked
// again; the next case takes the records of its own run, and a tendon entry that run did
// not design reads a cleared record (0), not what an earlier case left there.
TEST(FitDispatch, PerTendonRecordsAreTakenOncePerCase)
{
    Rig r(1, true);
    r.range(0, 2, 5, 5, 9);
    designCase(r, {150, 180, 220});
    const int16_t expected[] = {150, 180, 220};
    for (int16_t spec = 0; spec < 3; ++spec) {
        r.w.CurrentSpec = spec;
        ASSERT_EQ(r.fit(200), 0);
        EXPECT_EQ(r.group(0).TendonValue(), expected[spec]) << spec;
        if (spec == 0)
            designCase(r, {999, 999, 999}); // the engine asked again within the case
    }
    EXPECT_EQ(r.anc->count("GetAncRecords"), 1);

    // The next case: one tendon entry only.
    r.w.ResetCase();
    r.range(0, 2, 5, 5, 9);
    designCase(r, {130});
    r.w.CurrentSpec = 0;
    ASSERT_EQ(r.fit(200), 0);
    EXPECT_EQ(r.group(0).TendonValue(), 130.0);
    EXPECT_EQ(r.anc->count("GetAncRecords"), 2);
    for (size_t i = 2; i < r.w.AncHanRecords.size(); ++i)
        ASSERT_EQ(r.w.AncHanRecords[i], AncTendonResult()) << "entry " << i;
    r.w.CurrentSpec = 2;
    ASSERT_EQ(r.fit(200), 0);
    EXPECT_EQ(r.group(0).TendonValue(), 0.0);
    EXPECT_EQ(r.w.AncHanRecords.size(), static_cast<size_t>(layout::kAncRecordSlots));
}
