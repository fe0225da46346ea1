// The scripted cost engines return what the test scripted and record the calls.
#include "fakes/fakecost.h"
#include "platform/vberror.h"

#include <gtest/gtest.h>

using namespace Ostrel16;

// Slots 0 and 1 of the script answer Calc by the mode's work kind, while slot 2 answers
// CalcMaintenance, here called with the kind still at 1.
TEST(FakeGaisanCalc, ReturnsTheScriptedResultOfTheWorkKind)
{
    FakeGaisanCalc fake;
    fake.results[0].AnchorCost = 123;
    fake.results[1].HanCost = 456;
    fake.results[2].MaintCost = 789;
    IGaisanCalc& calc = fake;
    GaisanSettings s;
    GaisanMode m;
    GaisanInput in;
    in.anc(1).BondLength = 4.5f;
    float seenBond = 0;
    // Captures by reference, so the bond length the engine was handed can still be checked after
    // Calc returns.
    fake.onCalc = [&](const GaisanMode&, const GaisanInput& i) { seenBond = i.anc(1).BondLength; };
    GaisanResult r;
    m.setAnchorRowCount(3);
    m.setWorkKind(0);
    calc.Calc(s, m, in, 1, r);
    EXPECT_EQ(r.AnchorCost, 123);
    EXPECT_EQ(seenBond, 4.5f);
    m.setWorkKind(1);
    calc.Calc(s, m, in, 0, r);
    EXPECT_EQ(r.HanCost, 456);
    calc.CalcMaintenance(s, m, in, 0, r);
    EXPECT_EQ(r.MaintCost, 789);
    // Kind 7 has no scripted slot, so the amount must come back as kNoAmount.
    m.setWorkKind(7);
    calc.Calc(s, m, in, 0, r);
    EXPECT_EQ(r.AnchorCost, kNoAmount);
    EXPECT_EQ(calc.GetDrillInfo(s, m, in, 1, 0), fake.drillInfo);
    EXPECT_EQ(calc.GetList(), fake.list);
    // Kinds 0, 1 and 7; CalcMaintenance is counted under its own name.
    EXPECT_EQ(fake.count("Calc"), 3);
    // Three Calc, then one each of CalcMaintenance, GetDrillInfo and GetList. ASSERT, because the
    // indexing below needs these entries to exist.
    ASSERT_EQ(fake.calls.size(), 6u);
    EXPECT_EQ(fake.calls[0].workKind, 0);
    EXPECT_EQ(fake.calls[0].anchorRows, 3);
    EXPECT_EQ(fake.calls[0].flag, 1);
    EXPECT_EQ(fake.calls[4].value, 1); // the injection-pipe type of GetDrillInfo
}

TEST(FakeAncDB, RecordsSettingsCalculationsAndLists)
{
    FakeAncDB fake;
    fake.results[1].HanCost = 42;
    IAncDB& db = fake;
    GaisanSettings s;
    s.setMaintenanceOn(-1);
    db.SetAppPath(QStringLiteral("/prog/"));
    db.SetSettings(s);
    // Starts at 0, so the -1 (true as a VB Boolean) can only come from Init.
    int16_t ready = 0;
    db.Init(ready);
    EXPECT_EQ(ready, -1);
    GaisanMode m;
    m.setWorkKind(1);
    GaisanInput in;
    GaisanResult r;
    db.Calc(s, m, in, r);
    EXPECT_EQ(r.HanCost, 42);
    EXPECT_EQ(db.GetList(s, m, in), fake.list);
    EXPECT_EQ(fake.settings.maintenanceOn(), -1);
    // Calls are kept in order, and SetAppPath came first.
    EXPECT_EQ(fake.calls[0].text, QStringLiteral("/prog/"));
    EXPECT_EQ(fake.count("GetList"), 1);
}

TEST(FakeGaisanEngine, ScriptedChecksDefaultsAndExchange)
{
    FakeGaisanEngine fake;
    fake.tankaValid = 0;
    IGaisanEngine& e = fake;
    // Neither 0 nor 1, so an answer that was never written would show.
    uint8_t v = 9;
    e.IsTankaFileValid(v);
    EXPECT_EQ(v, 0);
    e.IsBugakariFileValid(v);
    EXPECT_EQ(v, 1);
    GaisanSettings s;
    int16_t option = -1;
    e.Reset(s, option);
    EXPECT_EQ(s.unitPriceFile(), QStringLiteral("Tanka.t160")); // the real engine's defaults
    // Must be read before the next call, which would become the last entry.
    EXPECT_EQ(fake.calls.back().value, -1);
    e.SettingExchange({GaisanCostRow{QStringLiteral("a"), {}, {}, 1, 2, 3, 4}}, {});
    GaisanCostRow row;
    e.SettingExchange(0, 0, row);
    EXPECT_EQ(row.Value4, 4);
    // The exchange holds one row, read above at (0, 0); a first argument of 1 finds none and
    // throws.
    EXPECT_THROW(e.SettingExchange(1, 0, row), vb::VbError);
    e.SetDdeReply(QStringLiteral("DIALOGOK"));
    EXPECT_EQ(e.GetDdeReply(), QStringLiteral("DIALOGOK"));
    EXPECT_EQ(fake.count("IsTankaFileValid"), 1);
}
