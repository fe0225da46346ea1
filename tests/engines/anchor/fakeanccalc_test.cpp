// The scripted engine that program tests use in place of the real one.
#include "anchor_support.h"

#include "fakes/fakeanccalc.h"

#include <gtest/gtest.h>

using namespace anchortest;
using Ostrel16::FakeAncCalc;

namespace {

TEST(FakeAncCalc, ReturnsTheScriptedCasesInOrder)
{
    FakeAncCalc fake;
    FakeAncCalc::CaseScript first;
    first.results.resize(2);
    first.results[0].setTendonName(QStringLiteral("A"));
    first.results[1].setTendonName(QStringLiteral("B"));
    first.ancRecords.resize(1);
    first.ancRecords[0].setRows(5);
    fake.scriptCase(first);
    FakeAncCalc::CaseScript second;
    second.errorCode = KekkaStatus::TdOutOfRange;
    fake.scriptCase(second);

    Ostrel16::IAncCalc& engine = fake;
    AncDesignRecord r = exampleRecord();
    runCase(engine, r);
    ASSERT_EQ(engine.ResultCount(), 2);
    EXPECT_EQ(results(engine)[1].tendonName(), QStringLiteral("B"));
    std::vector<AncTendonResult> recs(3);
    recs[2].setRows(9);
    engine.GetAncRecords(recs);
    EXPECT_EQ(recs[1].rows(), 5);
    EXPECT_EQ(recs[2].rows(), 0); // not scripted: cleared

    runCase(engine, r);
    EXPECT_EQ(engine.ResultCount(), 0);
    EXPECT_EQ(engine.ErrorCode(), KekkaStatus::TdOutOfRange);

    runCase(engine, r); // queue empty
    EXPECT_EQ(engine.ResultCount(), 0);
}

TEST(FakeAncCalc, KeepsAStatusThatWasAlreadySet)
{
    FakeAncCalc fake;
    FakeAncCalc::CaseScript s;
    s.errorCode = KekkaStatus::NotComputable;
    fake.scriptCase(s);
    fake.setErrorCode(KekkaStatus::NotPlaceable2);
    AncDesignRecord r = exampleRecord();
    runCase(fake, r);
    EXPECT_EQ(fake.ErrorCode(), KekkaStatus::NotPlaceable2);
}

TEST(FakeAncCalc, RecordsTheCallsWithTheRecordAsHandedOver)
{
    FakeAncCalc fake;
    int hooked = 0;
    fake.onCalculate = [&hooked](AncDesignRecord&) { ++hooked; };
    AncDesignRecord r = exampleRecord();
    fake.setErrorCode(0);
    runCase(fake, r);
    r.setInclination(40.0f);
    runCase(fake, r);
    fake.EndCaseRun();
    AncLimits l;
    fake.GetLimits(l);

    ASSERT_EQ(fake.count("CalculateCase"), 2);
    EXPECT_EQ(hooked, 2);
    const auto& first = fake.calls[1];
    EXPECT_EQ(first.name, "CalculateCase");
    EXPECT_FLOAT_EQ(first.record->inclination(), 30.0f);
    EXPECT_EQ(first.checkArg2, 1);
    EXPECT_EQ(first.checkArg1, 0);
    EXPECT_FLOAT_EQ(fake.calls[2].record->inclination(), 40.0f);
    EXPECT_EQ(fake.calls[3].name, "EndCaseRun");
    EXPECT_EQ(fake.calls.back().name, "GetLimits");
}

TEST(FakeAncCalc, ScriptedTendonInfo)
{
    FakeAncCalc fake;
    fake.scriptTendon(1, 10, 1, QStringLiteral("18N/mm2"), QStringLiteral("工法"), QStringLiteral("φ15.2"));
    QString plate, method, standardName;
    int16_t flag = 0;
    EXPECT_TRUE(fake.GetTendonInfo(1, 10, 1, plate, method, standardName, flag));
    EXPECT_EQ(method, QStringLiteral("工法"));
    EXPECT_EQ(flag, -1);
    EXPECT_FALSE(fake.GetTendonInfo(1, 10, 2, plate, method, standardName, flag));
    EXPECT_EQ(fake.calls.back().c, 2);
}

TEST(FakeAncCalc, ResetGivesTheEngineDefaults)
{
    FakeAncCalc fake;
    AncDesignRecord a, b;
    fake.ResetRecord(a);
    Ostrel16::AncCalc().ResetRecord(b);
    EXPECT_TRUE(a == b);
    fake.SetUnitFlag(0);
    EXPECT_EQ(fake.UnitFlag(), 0);
}

// A program's single calculation played against the fake: the run properties, the scripted
// requests of Calculate and the settings screen's answers are what the test says.
TEST(FakeAncCalc, RunAndScreensAnswerAsScripted)
{
    FakeAncCalc fake;
    Ostrel16::IAncCalc& engine = fake;
    int rounds = 0;
    fake.onRunCalculate = [&rounds](FakeAncCalc& f, AncDesignRecord&, AncTendonResult& work) {
        f.state = ++rounds < 3 ? int16_t(0) : int16_t(2); // two price requests, then done
        work.setSteelCode(1);
    };
    engine.setState(2);
    engine.setMaintenanceFlag(-1);
    AncDesignRecord r = exampleRecord();
    int16_t a2 = 1, a1 = 0;
    Ostrel16::CheckSet checks;
    AncTendonResult work;
    do
        engine.Calculate(r, a2, a1, checks, nullptr, work);
    while (engine.State() == 0);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(work.steelCode(), 1);
    EXPECT_EQ(fake.count("Calculate"), 3);
    EXPECT_EQ(engine.MaintenanceFlag(), -1);

    fake.settingsAnswer = -1;
    fake.settingsState = 3;
    fake.onSettings = [](const AncDesignRecord&, AncDesignRecord& out, int16_t& modified, int16_t&) {
        out.setAnchorRank(0);
        modified = -1;
    };
    AncDesignRecord out;
    int16_t anchorage = 1, v48 = 2, v50 = 3, modified = 0;
    EXPECT_EQ(engine.SettingsDialog(r, a2, a1, checks, work, 10, 20, 30, 40, anchorage, v48, v50, modified, out), -1);
    EXPECT_EQ(out.anchorRank(), 0);
    EXPECT_EQ(modified, -1);
    uint8_t state = 0;
    engine.SettingsState(state);
    EXPECT_EQ(state, 3);
    const auto& call = fake.calls[static_cast<size_t>(fake.calls.size()) - 2];
    EXPECT_EQ(call.name, "SettingsDialog");
    EXPECT_EQ(call.b, 20);
    EXPECT_EQ(call.text, QStringLiteral("1,2,3"));
}

TEST(FakeAncCalc, OtherOperationsAnswerTheirScripts)
{
    FakeAncCalc fake;
    Ostrel16::IAncCalc& engine = fake;
    fake.preCheck = 1;
    fake.autoChanged = -1;
    fake.calcCount = 4;
    fake.dbVersion = QStringLiteral("10.00");
    fake.screenAnswer = -1;
    fake.tendonReply = QStringLiteral("reply");
    fake.costRowTexts[0] = QStringLiteral("工法");
    fake.costRowValue = 7;

    AncDesignRecord r = exampleRecord();
    int16_t v = 0;
    engine.PreCheck(r, v);
    EXPECT_EQ(v, 1);
    engine.GetAutoChanged(v);
    EXPECT_EQ(v, -1);
    engine.ResetAutoFlag(0);
    engine.GetAutoChanged(v);
    EXPECT_EQ(v, 0);
    engine.GetCalcCount(v);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(engine.GetDBVersion(QStringLiteral("x")), QStringLiteral("10.00"));
    EXPECT_EQ(engine.TendonStandardDialog(1), -1);
    EXPECT_EQ(engine.GetDdeReply(), QStringLiteral("reply"));
    EXPECT_EQ(engine.LimitDialog(3), -1);
    QString t1, t2, t3;
    int16_t flag = 0;
    engine.GetTendonCostRow(1, 10, 1, t1, t2, 5, t3, v, flag);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(t1, QStringLiteral("工法"));
    EXPECT_EQ(v, 7);
    fake.costRowFlag = 0;
    t1.clear();
    engine.GetTendonCostRow(1, 10, 1, t1, t2, 5, t3, v, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(t1.isEmpty());

    const std::vector<std::string> names{"PreCheck",         "GetAutoChanged", "ResetAutoFlag",
                                         "GetAutoChanged",   "GetCalcCount",   "GetDBVersion",
                                         "TendonStandardDialog", "GetDdeReply", "LimitDialog",
                                         "GetTendonCostRow", "GetTendonCostRow"};
    ASSERT_EQ(fake.calls.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(fake.calls[i].name, names[i]);
    EXPECT_EQ(fake.calls[8].a, 3);
    EXPECT_FLOAT_EQ(fake.calls[9].factor, 5.0f);
}

} // namespace
