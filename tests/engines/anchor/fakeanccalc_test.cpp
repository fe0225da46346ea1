// The scripted engine that program tests use in place of the real one.
#include "anchor_support.h"

#include "engines/anchor/fakeanccalc.h"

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

} // namespace
