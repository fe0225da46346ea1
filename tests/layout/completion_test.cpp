// Completion of one result: the bond-length checks and the precedence of the statuses, the
// reaction-body fit, the free-length rounding and minimum, the row sort, the strata lengths
// of each anchor line and the totals of the section.
#include "layout_support.h"

#include "data/thickness.h"
#include "data/trelkekka.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "layout/casepipeline.h"
#include "layout/completion.h"

#include <gtest/gtest.h>

namespace {

using namespace layout;

struct CompletionRig {
    Design d;
    SearchData sd;
    ResultRows rows;

    CompletionRig()
    {
        d.AncEngine = std::make_shared<Ostrel16::FakeAncCalc>();
        d.AncInput.setHorizontalSpacing(2.0f);
        CaseWork& w = sd.Work;
        w.CurA = 2.0;
        w.CurRows = 2;
        w.CurAlpha = 30;
        w.RowsPlaced = 2;
        w.AnchorAngle = -3.14159265358979 / 2; // straight down
        w.RowHeadPoints[0] = w.RowHeadPointsSorted[0] = {0, 0};
        w.RowHeadPoints[1] = w.RowHeadPointsSorted[1] = {10, 1};
        w.BaseFreeLengths[0] = 8.02;
        w.BaseFreeLengths[1] = 1.0;
        w.GroupCounts[0] = 2;
        w.CurAncLimits.setFreeLengthMin(4.0f);
        w.CurAncLimits.setBondLengthMax(10.0f);
        w.CurAncLimits.setClass6LaMax(6.0f);
        d.ThicknessOther = -1;
        d.ThicknessList = std::make_shared<CDataThicknessList>();
        d.ThicknessList->AddNew()->setThickness(350); // head extra 0.35 m
    }
    KekkaRecord record(float La, int16_t cls = 0) const
    {
        KekkaRecord r;
        r.setRows(2);
        r.setHorizontalSpacing(2.0f);
        r.setTendonName(QStringLiteral("4S15.2"));
        r.setBondLength(La);
        r.setLa(La);
        r.setLsa(La);
        r.setAnchorClass(cls);
        return r;
    }
    int16_t complete(const KekkaRecord& r, int16_t caseStatus, links::TrelInLibrary* lib = nullptr,
                     float roundUnit = 0.5f)
    {
        CaseContext ctx;
        ctx.CaseStatus = caseStatus;
        ctx.RoundUnit = roundUnit;
        ctx.VerticalPitch = 2.5;
        // The design's records taken into the case's own, as a run takes them.
        TakeDesignRecords(d, sd, false);
        return CompleteResult(d, sd, lib, r, 0, ctx, rows);
    }
};

TEST(Completion, StatusesAndTheirPrecedence)
{
    struct Case {
        const char* name;
        float La;
        int16_t cls, flag;
        float la;
        int16_t caseStatus, status;
        bool valid;
        bool red; // La shown in red on the section form
    } cases[] = {
        {"designed and placed", 5, 0, 0, 5, 0, 0, true, false},
        {"no tendon", 0, 0, 0, 0, 0, KekkaStatus::NoTendon, false, true},
        {"La over its limit", 11, 0, 0, 11, 0, KekkaStatus::LaOutOfRange, false, true},
        {"class 6: la over its own limit", 5, 6, 0, 7, 0, KekkaStatus::LaOutOfRange, false, true},
        {"class 6: La over 10 does not count", 12, 6, 0, 5, 0, 0, true, false},
        {"class 6: La 0 is no tendon, shown black", 0, 6, 0, 0, 0, KekkaStatus::NoTendon, false, false},
        {"class 7: the engine's flag", 5, 7, 1, 5, 0, KekkaStatus::LaOutOfRange, false, true},
        {"class 7: La over 10 without the flag", 12, 7, 0, 5, 0, 0, true, false},
        {"layout status 3 survives La = 0", 0, 0, 0, 0, KekkaStatus::NotPlaceable2, KekkaStatus::NotPlaceable2, false,
         true},
        {"anchor line status 4 survives", 11, 0, 0, 11, KekkaStatus::NotPlaceable1, KekkaStatus::NotPlaceable1, false,
         true},
        {"angle status 7 gives way to 5", 0, 0, 0, 0, KekkaStatus::AngleOut, KekkaStatus::NoTendon, false, true},
        {"angle status 7 keeps the tendon name", 5, 0, 0, 5, KekkaStatus::AngleOut, KekkaStatus::AngleOut, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompletionRig rig;
        KekkaRecord r = rig.record(c.La, c.cls);
        r.setOverLimitFlag(c.flag);
        r.setLa(c.la);
        EXPECT_EQ(rig.complete(r, c.caseStatus), c.status);
        const KekkaRecord& out = rig.d.Results.KekkaList.back();
        EXPECT_EQ(out.status(), c.status);
        if (KekkaStatus::replacesTendonName(c.status)) {
            EXPECT_EQ(out.tendonName(), KekkaStatus::text(c.status));
        } else {
            EXPECT_EQ(out.tendonName(), c.valid ? QStringLiteral("4S15.2") : QString());
        }
        EXPECT_FLOAT_EQ(out.lsa(), c.valid ? c.La : 0);
        EXPECT_DOUBLE_EQ(rig.d.Results.KekkaCostList.back().bondLength(), c.valid ? c.La * 2.0 : 0);
        EXPECT_FLOAT_EQ(out.verticalSpacing(), 2.5f);
        EXPECT_EQ(rig.d.Results.GroupRowTable[0][0], 2);
        EXPECT_EQ(rig.d.Results.KekkaCount, 1);
        EXPECT_EQ(rig.d.Results.TrelKekkaList->count(), 1);
        EXPECT_EQ(rig.rows.BondLengthRed, c.red);
    }
}

// A fit that finds no admissible specification turns a placed result into 9 and leaves the
// bodies unplaced; a result already failed by its anchor line keeps its status.
TEST(Completion, FitResultAfterTheAnchorStatuses)
{
    for (int16_t caseStatus : {int16_t(0), int16_t(KekkaStatus::NotPlaceable1)}) {
        SCOPED_TRACE(caseStatus);
        CompletionRig rig;
        auto han = std::make_shared<Pavek16::FakeHanCalc>();
        han->setType(7);
        Pavek16::FakeHanCalc::Answer none;
        none.found = 0;
        none.resultCode = 2;
        han->setDefaultAnswer(QStringLiteral("FitPlate"), none);
        rig.d.HanEngine = han;
        const int16_t st = rig.complete(rig.record(5), caseStatus);
        if (caseStatus == 0) {
            EXPECT_GT(han->callsOf(QStringLiteral("FitPlate")), 0);
        }
        EXPECT_EQ(st, caseStatus == 0 ? int16_t(KekkaStatus::NoAllowableSpec) : caseStatus);
        EXPECT_EQ(rig.d.Results.PatternSpecs[0].PlacementFlag, 0);
    }
}

// Head extra 0.35 m: 8.02 becomes 8.37, rounded up to 8.5; 1.0 becomes 1.35 → 1.5, below the
// minimum of 4.0 m, so 4.0 and flagged. The higher head (row 1) comes first after the sort and
// its flag follows it.
TEST(Completion, FreeLengthsRoundingMinimumAndSort)
{
    CompletionRig rig;
    rig.complete(rig.record(5), 0);
    const auto& free = rig.d.Results.CaseRowFreeLengths[0];
    EXPECT_DOUBLE_EQ(free[0], 4.0);
    EXPECT_DOUBLE_EQ(free[1], 8.5);
    EXPECT_EQ(rig.sd.Work.MinFreeFlags[0], 1);
    EXPECT_EQ(rig.sd.Work.MinFreeFlags[1], 0);
    EXPECT_DOUBLE_EQ(rig.sd.Work.RowTotalLengths[0], 9.0);
    EXPECT_DOUBLE_EQ(rig.sd.Work.RowTotalLengths[1], 13.5);
    const KekkaCostRecord& c = rig.d.Results.KekkaCostList[0];
    EXPECT_DOUBLE_EQ(c.freeLength(), 12.5);
    EXPECT_DOUBLE_EQ(c.bondLength(), 10.0);
    EXPECT_DOUBLE_EQ(c.sectionLength(), 22.5);
    EXPECT_DOUBLE_EQ(c.lengthPer10m(), 112.5);
    // Rows of the drawing in layout order: the outer end e above the head, the tip below.
    EXPECT_DOUBLE_EQ(rig.rows.Rows[0].HeadExtra, 0.35);
    EXPECT_NEAR(rig.rows.Rows[0].Outer.Y, 0.35, 1e-12);
    EXPECT_NEAR(rig.rows.Rows[0].Tip.Y, -(5 + 8.5 - 0.35), 1e-12);
    // The exchange item lists one row each with its free length and head extra; without
    // stratum polygons (no bridge here) the head extra of the strata table stays 0.
    const auto item = rig.d.Results.TrelKekkaList->item(1);
    ASSERT_EQ(item->AncTyoList()->count(), 2);
    EXPECT_DOUBLE_EQ(item->AncTyoList()->item(1)->Jiyutyo(), 4.0);
    EXPECT_DOUBLE_EQ(item->AncTyoList()->item(2)->Jiyutyo(), 8.5);
    EXPECT_DOUBLE_EQ(item->AncTyoList()->item(2)->HanAtusa(), 0);
}

// Without a rounding unit a row keeps the free length the layout gave it: the head extra is
// not added (8.02 stays 8.02, not 8.37), as the drawing of the result shows it. A minimum
// that is not a whole binary fraction is taken as the Single it is, widened.
TEST(Completion, UnitZeroKeepsTheLayoutsFreeLength)
{
    CompletionRig rig;
    rig.sd.Work.CurAncLimits.setFreeLengthMin(1.7f);
    rig.complete(rig.record(5), 0, nullptr, 0.0f);
    const auto& free = rig.d.Results.CaseRowFreeLengths[0];
    EXPECT_DOUBLE_EQ(free[0], static_cast<double>(1.7f)); // row 1 (1.0 m), raised and sorted first
    EXPECT_DOUBLE_EQ(free[1], 8.02);
    EXPECT_EQ(rig.sd.Work.MinFreeFlags[0], 1);
    EXPECT_DOUBLE_EQ(rig.rows.Rows[0].FreeLength, 8.02);
    EXPECT_DOUBLE_EQ(rig.rows.Rows[0].HeadExtra, 0.35);
}

TEST(Completion, RoundingInWholeMillimetres)
{
    struct Case {
        double x, unit, expected;
    } cases[] = {{8.37, 0.5, 8.5}, {8.5, 0.5, 8.5}, {7.58, 0.5, 8.0}, {7.5, 0.5, 7.5}, {7.0001, 1.0, 8.0},
                 {0.9, 0.3, 0.9}, {0.9001, 0.3, 1.2}, {2.1, 0.3f, 2.1}, {6.3, 0, 6.3}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundUpFreeLength(c.x, c.unit), c.expected) << c.x << " by " << c.unit;
}

// Two strata of soil codes 4 (0 to −5 m) and 7 (−5 to −20 m): each anchor line is measured
// through them; the part of the line below the polygons counts in the soil above it. Heads at
// equal height are exchanged by the sort.
TEST(Completion, StrataLengthsPerRow)
{
    auto lib = layouttest::bridge();
    ASSERT_TRUE(lib);
    CompletionRig rig;
    rig.d.ThicknessOther = 0;
    rig.sd.Work.RowHeadPoints[1] = rig.sd.Work.RowHeadPointsSorted[1] = {10, 0};
    rig.sd.Work.BaseFreeLengths[0] = 12.0; // tip at −17
    rig.sd.Work.BaseFreeLengths[1] = 18.0; // tip at −23, below the polygons
    links::TrelInSession session(*lib);
    const double gx[] = {-50, 50}, gy[] = {0, 0}, lx[] = {-50, 50}, ly[] = {-5, -5};
    lib->AddShape(TrelShapeTerrain, 2, gx, gy);
    lib->AddShape(TrelShapeStratumLine, 2, lx, ly);
    ASSERT_GE(lib->CreatePolygon(-20, 0), 2);
    const int upper = lib->FindPolygon(0, -2), lower = lib->FindPolygon(0, -10);
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    rig.d.TisouTishitu[static_cast<size_t>(upper)] = 4;
    rig.d.TisouTishitu[static_cast<size_t>(lower)] = 7;
    rig.complete(rig.record(5), 0, lib.get());
    const auto& s = rig.d.Results.CaseStrataLengths[0];
    // Sorted: the second row (equal height) first.
    EXPECT_DOUBLE_EQ(rig.d.Results.CaseRowFreeLengths[0][0], 18.0);
    EXPECT_NEAR(s[4 * kRowSlots + 0], 5.0, 1e-9);
    EXPECT_NEAR(s[7 * kRowSlots + 0], 18.0, 1e-9);
    EXPECT_NEAR(s[1 * kRowSlots + 0], 0.0, 1e-9);
    EXPECT_NEAR(s[4 * kRowSlots + 1], 5.0, 1e-9);
    EXPECT_NEAR(s[7 * kRowSlots + 1], 12.0, 1e-9);
    EXPECT_EQ(rig.rows.StrataRefused, 0);
}

// The head extra length e = 0.35 m of a row and the soil lengths of its line: a line that
// runs above the ground (inside no stratum polygon) counts whole in soil code 1 and its row
// gets e; when the bridge holds no stratum polygon nothing is written, e included.
TEST(Completion, HeadExtraAndSoilOneWithAndWithoutPolygons)
{
    auto lib = layouttest::bridge();
    ASSERT_TRUE(lib);
    for (const bool polygons : {true, false}) {
        SCOPED_TRACE(polygons);
        CompletionRig rig;
        CaseWork& w = rig.sd.Work;
        w.RowsPlaced = 1;
        w.AnchorAngle = 0; // towards +x, 10 m above the ground
        w.RowHeadPoints[0] = w.RowHeadPointsSorted[0] = {0, 10};
        links::TrelInSession session(*lib);
        const double gx[] = {-50, 50}, gy[] = {0, 0};
        lib->AddShape(TrelShapeTerrain, 2, gx, gy);
        ASSERT_GE(lib->CreatePolygon(-20, 0), 1);
        rig.complete(rig.record(5), 0, polygons ? lib.get() : nullptr);
        const auto& s = rig.d.Results.CaseStrataLengths[0];
        // lf = 8.02 + 0.35 rounded up to 8.5; the tip lies 5 + 8.5 − 0.35 = 13.15 m along.
        EXPECT_DOUBLE_EQ(rig.d.Results.CaseRowFreeLengths[0][0], 8.5);
        EXPECT_NEAR(s[1 * kRowSlots + 0], polygons ? 13.15 : 0, 1e-9);
        EXPECT_DOUBLE_EQ(s[kHeadExtraBase + 0], polygons ? 0.35 : 0);
        double others = 0;
        for (int soil = 0; soil < kSoilCodes; ++soil)
            if (soil != 1)
                others += s[static_cast<size_t>(soil * kRowSlots)];
        EXPECT_EQ(others, 0);
        EXPECT_DOUBLE_EQ(rig.d.Results.TrelKekkaList->item(1)->AncTyoList()->item(1)->HanAtusa(), polygons ? 0.35 : 0);
    }
}

// The exchange item for the stability program: Td, La, τ and Fs are Singles and are rounded
// to two decimals from their own seven digits (123.445 → 123.45 where the Double nearest the
// Single, 123.444999…, would give 123.44); α and a are Doubles.
TEST(Completion, ExchangeItemRoundsSinglesAsSingles)
{
    CompletionRig rig;
    rig.d.UnitSystem = 1;
    rig.d.AncInput.setSkinFriction(1, 0.145f);
    rig.d.AncInput.setSafetyFactor(2.675f);
    rig.sd.Work.CurAlpha = 30.125;
    KekkaRecord r = rig.record(4.015f);
    r.setTd(123.445f);
    rig.complete(r, 0);
    const auto item = rig.d.Results.TrelKekkaList->item(1);
    EXPECT_DOUBLE_EQ(item->Td(), 123.45);
    EXPECT_DOUBLE_EQ(item->La(), 4.02);
    EXPECT_DOUBLE_EQ(item->Tau(), 0.15);
    EXPECT_DOUBLE_EQ(item->Fs(), 2.68);
    EXPECT_DOUBLE_EQ(item->kakudo(), 30.13);
    EXPECT_DOUBLE_EQ(item->Suihei(), 2.0);
    EXPECT_EQ(item->AncYobina(), QStringLiteral("4S15.2"));
}

} // namespace
