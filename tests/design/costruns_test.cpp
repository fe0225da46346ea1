// The runs of the cost engine: which calls each request makes with which run parameters, what
// the results keep, and the drilling method of a pattern.
#include "costrig.h"

#include "data/suuryoujyouken.h"
#include "engines/cost/gaisantable.h"
#include "platform/vbraise.h"

#include <gtest/gtest.h>

using namespace costtest;
using Ostrel16::CostCall;

namespace {

std::vector<std::string> names(const std::vector<CostCall>& calls)
{
    std::vector<std::string> out;
    for (const CostCall& c : calls)
        out.push_back(c.name + " " + std::to_string(c.workKind) + " " + std::to_string(c.anchorRows) + " "
                      + std::to_string(c.hanRows) + " " + std::to_string(c.patternRun));
    return out;
}

} // namespace

// A pattern of the results window: the anchor and the reaction-body result, and the
// maintenance result only with maintenance cost included; the run byte ends at the last call.
TEST(CostRuns, PricingAPatternWithAndWithoutMaintenance)
{
    for (int16_t maintenance : {int16_t(0), int16_t(-1)}) {
        CostRig r;
        r.d.CostSettings.setMaintenanceOn(maintenance);
        r.calc->results[0].AnchorCost = 1000;
        r.calc->results[1].HanCost = 2000;
        r.calc->results[2].MaintCost = 3000;
        r.d.GaisanResultMaint.MaintCost = 77;
        bas_Gaisan::CreateGaisanCalc(r.d);
        ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 0, 1, 1));
        std::vector<std::string> expected = {"Calc 0 3 2 1", "Calc 1 3 2 1"};
        if (maintenance == -1)
            expected.push_back("CalcMaintenance 2 3 2 1");
        EXPECT_EQ(names(r.calc->calls), expected);
        EXPECT_EQ(r.d.GaisanResult0.AnchorCost, 1000);
        EXPECT_EQ(r.d.GaisanResult1.HanCost, 2000);
        EXPECT_EQ(r.d.GaisanResultMaint.MaintCost, maintenance == -1 ? 3000 : 77);
        EXPECT_EQ(r.d.GaisanMode.workKind(), maintenance == -1 ? 2 : 1);
        EXPECT_EQ(r.d.GaisanMode.version(), 1);
    }
}

// The cost buttons and the comparison table price a pattern through the cost database.
TEST(CostRuns, PatternThroughTheCostDatabase)
{
    CostRig r;
    bas_Gaisan::CreateGaisanDB(r.d);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 1, 2, 1));
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 2, 0, 1));
    EXPECT_EQ(names(r.db->calls), (std::vector<std::string>{"SetSettings -1 0 0 0", "Calc 2 3 2 1", "GetList 0 3 2 1"}));
    EXPECT_EQ(r.d.GaisanList, r.db->list);
}

// A record of the last run: priced (mode 1) and listed (mode 2) with the same rows, so that the
// list's lines add up to the price; the reaction-body rows and their count are left alone.
TEST(CostRuns, LastRunRecordPricedAndListed)
{
    CostRig r;
    AncTendonResult t = tendonFrom(testsupport::fixture(QStringLiteral("cost_rows/tendon_k2.bin")));
    r.d.AncHanRecords[1] = t;
    r.d.AncHanRecordCount = 1;
    r.d.GaisanInput.han(1).setCostType(21);
    r.d.GaisanMode.setHanRowCount(9);
    bas_Gaisan::CreateGaisanDB(r.d);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 1, 1, 0, 2));
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 1, 2, 2, 2));
    EXPECT_EQ(names(r.db->calls), (std::vector<std::string>{"SetSettings -1 0 0 0", "Calc 0 2 9 0", "GetList 2 2 9 0"}));
    EXPECT_EQ(r.d.GaisanInput.han(1).costType(), 21);
    EXPECT_EQ(r.d.GaisanList, r.db->list);
    // The run parameters of the record: its Td choice and the second Td.
    EXPECT_EQ(r.d.GaisanMode.tdChoice(), 1);
    EXPECT_EQ(r.d.GaisanMode.td(), 350.0);
}

// Requests that name nothing do nothing: no engine call, no row or parameter written.
TEST(CostRuns, RequestsOutsideTheListsDoNothing)
{
    struct Case {
        int p;
        uint8_t runMode;
        uint8_t kind;
    };
    const Case cases[] = {
        {2, 0, 2},   // a last-run record is never priced as a pattern
        {0, 0, 1},   {3, 0, 1}, {501, 0, 1}, // no such pattern
        {-1, 1, 2},  {501, 1, 2},            // no such last-run record
        {0, 1, 2},   {0, 2, 2},              // entry 0: the engine never fills it
        {3, 1, 2},   {3, 2, 2},              // past the two records the last run filled
        {2, 1, 3},   {2, 1, 0},              // no such kind
    };
    for (const Case& c : cases) {
        CostRig r;
        // The last run filled records 1 and 2; entries 0 and 3 hold a record all the same.
        for (int k = 0; k <= 3; ++k)
            r.d.AncHanRecords[static_cast<size_t>(k)].setRows(4);
        r.d.AncHanRecordCount = 2;
        r.d.GaisanMode.setAnchorRowCount(5);
        bas_Gaisan::CreateGaisanCalc(r.d);
        bas_Gaisan::CreateGaisanDB(r.d);
        r.db->calls.clear();
        EXPECT_FALSE(bas_Gaisan::SetGaisanData(r.d, c.p, c.runMode, 0, c.kind)) << c.p;
        EXPECT_TRUE(r.calc->calls.empty()) << c.p;
        EXPECT_TRUE(r.db->calls.empty()) << c.p;
        EXPECT_EQ(r.d.GaisanMode.anchorRowCount(), 5) << c.p;
        EXPECT_EQ(r.d.GaisanInput.anc(1).PitchFilled, 0) << c.p;
    }
}

TEST(CostRuns, ARunWithoutItsObjectRaisesError91)
{
    for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        CostRig r;
        bas_Gaisan::ReleaseGaisanCalc(r.d);
        testsupport::expectError([&] { bas_Gaisan::RunGaisan(r.d, mode); }, 91);
    }
    CostRig r;
    bas_Gaisan::RunGaisan(r.d, 3); // no such mode: nothing
}

// The option code of the tendon kind as the run parameters carry it.
TEST(CostRuns, OptionCodeOfTheRunParameters)
{
    struct Case {
        int16_t anchorage, option, expected;
    };
    const Case cases[] = {{0, 2, 0}, {1, 2, 2}, {0, 3, 2}, {1, 3, 2}, {0, 1, 1}, {1, 5, 5}};
    for (const Case& c : cases) {
        Design d;
        d.CostSettings.setAnchorageMethod(c.anchorage);
        d.CostSettings.setRunSetting(4);
        d.CostSettings.setEngineText(QStringLiteral("T"));
        d.CostSettings.setEngineLong(123456);
        d.CostSettings.setRunCode(2, 9);
        AncTendonResult t;
        t.setOptionCode(c.option);
        t.setInspectionInterval(10);
        t.setLiftOffShare(5);
        bas_Gaisan::SetGaisanMode(d, t);
        EXPECT_EQ(d.GaisanMode.optionCode(), c.expected) << c.anchorage << " " << c.option;
        EXPECT_EQ(d.GaisanMode.inspectionInterval(), 10);
        EXPECT_EQ(d.GaisanMode.liftOffShare(), 5);
        EXPECT_EQ(d.GaisanMode.runSetting(), 4);
        EXPECT_EQ(d.GaisanMode.engineText(), QStringLiteral("T"));
        EXPECT_EQ(d.GaisanMode.engineLong(), 123456);
        EXPECT_EQ(d.GaisanMode.runCode(2), 9);
    }
}

namespace {

// A cost object that keeps the run parameters and rows its drilling information was asked with.
class DrillInfoProbe : public Ostrel16::FakeGaisanCalc {
public:
    Ostrel16::GaisanMode seenMode;
    float seenBondLength = 0;
    QtyTables::TableListPtr GetDrillInfo(const GaisanSettings& s, const Ostrel16::GaisanMode& mode,
                                         const Ostrel16::GaisanInput& input, int16_t rsi, uint8_t flag) override
    {
        seenMode = mode;
        seenBondLength = input.anc(1).BondLength;
        return FakeGaisanCalc::GetDrillInfo(s, mode, input, rsi, flag);
    }
};

} // namespace

// The drilling method of a pattern is asked with that pattern's complete run parameters and
// rows, whatever was priced before.
TEST(CostRuns, DrillingMethodOfAPatternUsesItsOwnRunParameters)
{
    CostRig r;
    auto probe = std::make_shared<DrillInfoProbe>();
    probe->drillInfo->SakukouType = 1;
    r.d.NewGaisanCalc = [probe] { return probe; };
    r.d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
    r.d.RsiHoleType = 2;
    // Pattern 1 (another record) was priced last.
    AncTendonResult other = r.d.AncRecords[2];
    other.setTd(0, 120.0f);
    other.setInspectionInterval(3);
    other.setRows(4);
    r.d.AncRecords[1] = other;
    bas_Gaisan::CreateGaisanCalc(r.d);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 1, 0, 1, 1));
    ASSERT_EQ(r.d.GaisanMode.td(), 120.0);

    int16_t kind = -1;
    ASSERT_TRUE(bas_Gaisan::SetSakukouType(r.d, 2, false, &kind));
    EXPECT_EQ(probe->seenMode.td(), 412.5);
    EXPECT_EQ(probe->seenMode.inspectionInterval(), 10);
    EXPECT_EQ(probe->seenMode.anchorRowCount(), 3);
    EXPECT_EQ(probe->seenMode.hanRowCount(), 2);
    EXPECT_EQ(probe->seenMode.patternRun(), 1);
    EXPECT_EQ(probe->seenMode.optionCode(), 2);
    EXPECT_FLOAT_EQ(probe->seenBondLength, 7.25f);
    EXPECT_EQ(probe->calls.back().value, 2);
    EXPECT_EQ(kind, 1);
    // The conditions keep their method: only the hand-over's "数量計算へ" sets it.
    EXPECT_EQ(r.d.SuuryouJyouken->Sakukoutype(), -1);

    EXPECT_FALSE(bas_Gaisan::SetSakukouType(r.d, 3));
}

// The cost objects of a request: a new database object gets the design's cost settings.
TEST(CostRuns, CreateAndReleaseTheCostObjects)
{
    CostRig r;
    r.d.CostSettings.setRunSetting(7);
    bas_Gaisan::CreateGaisanDB(r.d);
    ASSERT_EQ(r.d.AncDBObject, r.db);
    EXPECT_EQ(r.db->settings.runSetting(), 7);
    bas_Gaisan::ReleaseGaisanDB(r.d);
    EXPECT_FALSE(r.d.AncDBObject);
    bas_Gaisan::CreateGaisanCalc(r.d);
    EXPECT_EQ(r.d.GaisanCalcObject, r.calc);
    bas_Gaisan::ReleaseGaisanCalc(r.d);
    EXPECT_FALSE(r.d.GaisanCalcObject);

    // Without makers: the engine's own objects.
    Design d;
    bas_Gaisan::CreateGaisanCalc(d);
    bas_Gaisan::CreateGaisanDB(d);
    EXPECT_TRUE(d.GaisanCalcObject);
    EXPECT_TRUE(d.AncDBObject);
}

// The engine decides the drilling method from the pattern's rows: double tube where a row
// drills soil code 8 or above, 7 or above for the tendons of steel kind 4; otherwise the
// method of the cost settings.
TEST(CostRuns, DrillingMethodFromTheRowsOfThePattern)
{
    struct Case {
        int16_t steel;    // tendon master steel kind (4: its cost code 17)
        int soil;         // the one soil drilled by row 2
        uint8_t settings; // drilling method of the cost settings
        int16_t expected;
    };
    const Case cases[] = {
        {1, 6, 0, 0}, {1, 7, 0, 0}, {4, 7, 0, 1}, {4, 6, 0, 0}, {1, 8, 0, 1}, {1, 10, 0, 1}, {1, 3, 1, 1},
    };
    for (const Case& c : cases) {
        CostRig r;
        r.d.NewGaisanCalc = nullptr; // the engine's own object
        r.d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
        r.d.CostSettings.setDrillingKind(c.settings);
        StrataLengthTable& strata = r.d.Results.CaseStrataLengths;
        for (size_t i = 0; i < StrataLengthTable::View::size(); ++i)
            if (strata[1][i] != 0)
                strata.set(1, i, 0);
        strata.set(1, static_cast<size_t>(c.soil * caseslots::kRowSlots + 1), 2.5);
        r.d.AncRecords[2].setSteelCode(c.steel);
        r.d.AncRecords[2].setMethodCode(1);
        bas_Gaisan::CreateGaisanCalc(r.d);
        int16_t kind = -1;
        ASSERT_TRUE(bas_Gaisan::SetSakukouType(r.d, 2, false, &kind));
        EXPECT_EQ(kind, c.expected)
            << "steel " << c.steel << " soil " << c.soil << " settings " << int(c.settings);
    }
}
