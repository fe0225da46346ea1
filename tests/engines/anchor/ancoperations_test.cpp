// The operations the program calls on the anchor engine besides the case design: the allowable
// values of the program folder, the screens (through screens a test installs), the single
// calculation's properties, the checks of the design steps, the cost rows and cost requests,
// the calculation options and the library's start.
#include "anchor_support.h"

#include "engines/anchor/calcrunner.h"
#include "engines/anchor/enginescreens.h"
#include "screenstandins.h"
#include "model/design.h"
#include "shell/engineobjects.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "masterdb/basdb.h"

#include <testsupport.h>

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <QTemporaryDir>

using namespace anchortest;
using namespace Ostrel16;

namespace {

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// ---------------------------------------------------------------------------------------------
// Allowable values: what the allowable-values screen saves changes the design. The worked
// example (Td = 567.4 kN, rank A normal, τ = 0.6, Fs = 2.5) with the program folder's file.
struct AllowableCase {
    const char* name;
    const char* file; // AncAllowable.ini; null: none
    const char* tendon;
    double ta, la, lsa, bondLength;
};

const AllowableCase kAllowableCases[] = {
    {"no file: the standard's values", nullptr, "4S15.2", 626.4, 6.544, 3.713, 7.0},
    // cu 0.50: 130.5 kN per strand, 5 strands and the 135 mm hole
    {"coefficient of Tus", "[TendonForce]\r\nr1c1=0.50\r\n", "5S15.2", 652.5, 5.575, 2.971, 6.0},
    // cy 0.60: min(156.6, 133.2) = 133.2 kN per strand
    {"coefficient of Tys", "[TendonForce]\r\nr1c2=0.60\r\n", "5S15.2", 666.0, 5.575, 2.971, 6.0},
    // τba 0.4 for strands: lsa doubles and governs
    {"bond stress of strands", "[BondStress]\r\nr1c1=0.40\r\n", "4S15.2", 626.4, 6.544, 7.426, 7.5},
    // the value of another rank does not touch this design
    {"other rank", "[BondStress]\r\nr0c1=0.40\r\n[TendonForce]\r\nr2c1=0.30\r\n", "4S15.2", 626.4, 6.544, 3.713,
     7.0},
    // outside the range of the table, not a number: the standard's value stays
    {"out of range", "[TendonForce]\r\nr1c1=1.50\r\n", "4S15.2", 626.4, 6.544, 3.713, 7.0},
    {"not a number", "[BondStress]\r\nr1c1=abc\r\n", "4S15.2", 626.4, 6.544, 3.713, 7.0},
};

TEST(AncAllowable, TheProgramFoldersValuesChangeTheDesign)
{
    for (const AllowableCase& c : kAllowableCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (c.file)
            writeText(dir.path() + QStringLiteral("/AncAllowable.ini"), c.file);
        auto engine = makeEngine();
        engine->SetAppPath(dir.path());
        AncDesignRecord r = exampleRecord();
        runCase(*engine, r);
        ASSERT_EQ(engine->ResultCount(), 1);
        const KekkaRecord k = results(*engine)[0];
        EXPECT_EQ(k.tendonName(), QString::fromUtf8(c.tendon));
        EXPECT_NEAR(k.allowableForce(), c.ta, 0.01);
        EXPECT_NEAR(k.la(), c.la, 0.005);
        EXPECT_NEAR(k.lsa(), c.lsa, 0.005);
        EXPECT_FLOAT_EQ(k.bondLength(), static_cast<float>(c.bondLength));
    }
}

TEST(AncAllowable, ReadAgainAfterTheFileChanged)
{
    QTemporaryDir dir;
    auto engine = makeEngine();
    engine->SetAppPath(dir.path());
    AncDesignRecord r = exampleRecord();
    runCase(*engine, r);
    EXPECT_EQ(results(*engine)[0].tendonName(), QStringLiteral("4S15.2"));
    writeText(dir.path() + QStringLiteral("/AncAllowable.ini"), "[TendonForce]\r\nr1c1=0.50\r\n");
    runCase(*engine, r); // the engine designs with what it read
    EXPECT_EQ(results(*engine)[0].tendonName(), QStringLiteral("4S15.2"));
    engine->LoadAllowable();
    runCase(*engine, r);
    EXPECT_EQ(results(*engine)[0].tendonName(), QStringLiteral("5S15.2"));
    EXPECT_DOUBLE_EQ(results(*engine)[0].tusCoefficient(), 0.5);
}

// ---------------------------------------------------------------------------------------------
// Screens installed by a test: each records what it was asked and answers as scripted.
class ScriptedScreens : public EngineScreens {
public:
    ScriptedScreens() { previous_ = setEngineScreens(this); }
    ~ScriptedScreens() override { setEngineScreens(previous_); }

    std::vector<std::string> calls;
    int16_t answer = -1;
    uint8_t nextStep = 0;
    int16_t unitSeen = -99;
    SingleRun* runSeen = nullptr;
    WindowRect rectSeen;
    std::function<void(AncDesignRecord& out)> edit;
    std::function<void()> onAllowable;
    QString reply;
    bool replyAsked = false;

    int16_t ancSettings(AncCalc& engine, SingleRun& run, const AncDesignRecord& record, int16_t&, int16_t&, CheckSet&,
                        rec::RecordImage&, const WindowRect& rect, int16_t& anchorageMethod, int16_t&, int16_t&,
                        int16_t& modified, AncDesignRecord& out, uint8_t& next) override
    {
        calls.push_back("ancSettings");
        unitSeen = engine.UnitFlag();
        runSeen = &run;
        rectSeen = rect;
        out = record;
        if (edit)
            edit(out);
        if (!(out == record))
            modified = -1;
        anchorageMethod = 1;
        next = nextStep;
        return answer;
    }
    int16_t limits(AncCalc&, int16_t) override { return note("limits"); }
    int16_t allowable(int16_t) override
    {
        if (onAllowable)
            onAllowable();
        return note("allowable");
    }
    int16_t drillDiameters(int16_t) override { return note("drillDiameters"); }
    int16_t tendonStandards(int16_t, QString* r) override
    {
        replyAsked = r != nullptr;
        if (r)
            *r = reply;
        return note("tendonStandards");
    }
    int16_t searchTable() override { return note("searchTable"); }
    // No output of the report: the engine refuses it.
    bool anchorReport(const AncCalc&, const AncDesignRecord&, int16_t, const std::vector<double>&, int16_t) override
    {
        calls.push_back("anchorReport");
        return false;
    }

private:
    int16_t note(const char* name)
    {
        calls.push_back(name);
        return answer;
    }
    EngineScreens* previous_ = nullptr;
};

TEST(AncScreens, WithoutInstalledScreensEveryScreenIsARunTimeErrorAndChangesNothing)
{
    EngineScreens* before = setEngineScreens(nullptr);
    auto engine = makeEngine();
    AncDesignRecord in = exampleRecord(), out;
    int16_t a2 = 1, a1 = 0, anchorage = 0, v48 = 0, v50 = 0, modified = 0;
    CheckSet checks;
    AncTendonResult work;
    const std::vector<std::function<void()>> screens = {
        [&] { engine->SettingsDialog(in, a2, a1, checks, work, 0, 0, 9000, 12000, anchorage, v48, v50, modified, out); },
        [&] { engine->TendonStandardDialog(0); },
        [&] { engine->DrillDiameterDialog(0); },
        [&] { engine->AllowableDialog(0); },
        [&] { engine->LimitDialog(0); },
        [&] { engine->SearchTableDialog(); },
    };
    for (size_t k = 0; k < screens.size(); ++k) {
        try {
            screens[k]();
            ADD_FAILURE() << "screen " << k << " answered without screens";
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("画面が組み込まれていない"))) << k;
        }
    }
    uint8_t state = 9;
    engine->SettingsState(state);
    EXPECT_EQ(state, 0);
    int16_t changed = 9;
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, 0);
    setEngineScreens(before);
}

TEST(AncScreens, SettingsScreenGivesTheRecordAndTheNextStep)
{
    ScriptedScreens screens;
    auto engine = makeEngine();
    engine->SetUnitFlag(0);
    AncDesignRecord in = exampleRecord(), out;
    int16_t a2 = 1, a1 = 0, anchorage = 0, v48 = 0, v50 = 0, modified = 0;
    CheckSet checks;
    AncTendonResult work;
    auto open = [&] {
        return engine->SettingsDialog(in, a2, a1, checks, work, 100, 200, 9000, 12000, anchorage, v48, v50, modified,
                                      out);
    };

    // Confirmed without a change: the next step is kept, nothing counts as changed.
    screens.nextStep = 4;
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(screens.unitSeen, 0);
    EXPECT_EQ(screens.runSeen, &engine->Run());
    EXPECT_EQ(screens.rectSeen.top, 200);
    EXPECT_EQ(screens.rectSeen.width, 12000);
    EXPECT_EQ(anchorage, 1);
    uint8_t state = 0;
    engine->SettingsState(state);
    EXPECT_EQ(state, 4);
    int16_t changed = 0;
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, 0);

    // Confirmed with a change: the record comes back, the automatic design is marked.
    screens.edit = [](AncDesignRecord& r) { r.setAnchorRank(AncDesignRecord::kRankB); };
    screens.nextStep = 2;
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(out.anchorRank(), AncDesignRecord::kRankB);
    EXPECT_EQ(modified, -1);
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, -1);
    engine->SettingsState(state);
    EXPECT_EQ(state, 2);
    engine->ResetAutoFlag(0);
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, 0);

    // The earth-retaining record changed: the design is changed, the automatic design's
    // conditions are not (it searches with the slope-anchor record).
    in.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
    modified = 0;
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(out.anchorRank(), AncDesignRecord::kRankB);
    EXPECT_EQ(modified, -1);
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, 0);

    // Cancelled: no next step.
    screens.answer = 0;
    EXPECT_EQ(open(), 0);
    engine->SettingsState(state);
    EXPECT_EQ(state, 0);
}

TEST(AncScreens, SavedTablesAreTakenIntoTheDesign)
{
    QTemporaryDir dir;
    appfolder::setAppPath(dir.path() + QStringLiteral("/"));
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    ASSERT_TRUE(basDB::EnsureDefaultDatabases());
    ScriptedScreens screens;
    auto engine = makeEngine();
    engine->SetAppPath(dir.path());
    engine->SetDataFolder(dir.path() + QStringLiteral("/TelvorData"));
    engine->SetDBFolder(QStringLiteral("AncDB00"));
    const TendonMaster* testMaster = engine->Master();

    // The allowable values screen saves the file: the engine designs with it at once.
    screens.onAllowable = [&] {
        writeText(dir.path() + QStringLiteral("/AncAllowable.ini"), "[TendonForce]\r\nr1c1=0.50\r\n");
    };
    EXPECT_EQ(engine->AllowableDialog(3), -1);
    AncDesignRecord r = exampleRecord();
    runCase(*engine, r);
    EXPECT_EQ(results(*engine)[0].tendonName(), QStringLiteral("5S15.2"));

    // A cancelled tendon screen leaves the master; a saved one has it read again.
    screens.answer = 0;
    EXPECT_EQ(engine->TendonStandardDialog(0), 0);
    EXPECT_EQ(engine->Master(), testMaster);
    screens.answer = -1;
    EXPECT_EQ(engine->DrillDiameterDialog(0), -1);
    EXPECT_NE(engine->Master(), testMaster);
    ASSERT_NE(engine->Master(), nullptr);
    EXPECT_NE(engine->Master()->series(1, 10, 1), nullptr);

    int16_t changed = 0;
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, -1);
    const std::vector<std::string> expected{"allowable", "tendonStandards", "drillDiameters"};
    EXPECT_EQ(screens.calls, expected);
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}

TEST(AncScreens, TendonScreenLeavesItsReplyOnlyForADrivingProgram)
{
    ScriptedScreens screens;
    screens.answer = 0;
    screens.reply = QStringLiteral("4S15.2,PC鋼より線,φ15.2,191.0,115,1044,888");
    auto engine = makeEngine();
    engine->TendonStandardDialog(1);
    EXPECT_FALSE(screens.replyAsked);
    EXPECT_TRUE(engine->GetDdeReply().isEmpty());
    engine->SetDdeServerFlag(-1);
    engine->TendonStandardDialog(1);
    EXPECT_TRUE(screens.replyAsked);
    EXPECT_EQ(engine->GetDdeReply(), screens.reply);
    engine->SetDdeReply(QString());
    EXPECT_TRUE(engine->GetDdeReply().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// A single calculation of the example record with a second tendon specification (group 1,
// method 10): two designs for the run to price. Returns the chosen per-tendon record.
AncTendonResult calculateTwoTendons(AncCalc& engine)
{
    AncDesignRecord r = exampleRecord();
    r.setTendonCount(2);
    r.setTendonGroup(1, 1);
    r.setTendonMethod(1, 10);
    r.setTendonType(1, 0);
    int16_t a2 = 1, a1 = 0;
    CheckSet checks;
    AncTendonResult work;
    engine.Calculate(r, a2, a1, checks, nullptr, work);
    return work;
}

// The single calculation: the engine's properties are those of its run, and Calculate designs
// with the engine.
TEST(AncSingleRun, PropertiesAndCalculationReachTheRun)
{
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    SingleRun run;
    run.setInterchangePath(dir.path() + QStringLiteral("/~AncMRes.tmp"));
    {
        auto engine = makeEngine();
        engine->SetRun(&run);
        engine->setState(2);
        engine->setRunIndexA(5);
        engine->setRunIndexB(6);
        engine->setMaintenanceFlag(-1);
        EXPECT_EQ(run.RunIndexA(), 5);
        EXPECT_EQ(engine->RunIndexB(), 6);
        EXPECT_EQ(run.MaintenanceFlag(), -1);
        EXPECT_EQ(engine->DodomeResultReady(), 0);
        int16_t count = 9;
        engine->GetCalcCount(count);
        EXPECT_EQ(count, 0);

        AncTendonResult work = calculateTwoTendons(*engine);
        ASSERT_NE(run.designer(), nullptr);
        EXPECT_EQ(engine->State(), SingleRun::kStatePrice); // two designs to price
        EXPECT_EQ(run.count(), 2);
        EXPECT_EQ(run.row(1).tendonName, QStringLiteral("4S15.2"));
        EXPECT_EQ(work.steelCode(), 1); // the first usable design is the chosen one
        EXPECT_EQ(work.tendonNumber(), 3);
        engine->GetCalcCount(count);
        EXPECT_EQ(count, 2);
        engine->setState(2);
    }
    // An engine that is gone is no longer the run's designer.
    EXPECT_EQ(run.designer(), nullptr);
}

// Each engine drives a run of its own, and a new design empties it and returns the
// calculation options to their defaults: nothing of the design before stays behind.
TEST(AncSingleRun, ANewDesignEmptiesTheRunAndResetsTheOptions)
{
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    std::shared_ptr<AncCalc> engine = makeEngine();
    AncCalc other;
    EXPECT_NE(&engine->Run(), &other.Run());
    engine->Run().setInterchangePath(dir.path() + QStringLiteral("/~AncMRes.tmp"));

    AncTendonResult work = calculateTwoTendons(*engine);
    engine->setRunIndexA(5);
    engine->setRunIndexB(6);
    engine->setMaintenanceFlag(-1);
    CalcOption option(*engine);
    option.SetMode(1);
    option.SetRsiHoleType(3);
    option.SetRsiPourCount(4);
    option.Apply();
    int16_t count = 0;
    engine->GetCalcCount(count);
    ASSERT_EQ(count, 2);
    ASSERT_NE(engine->State(), SingleRun::kStateIdle);
    EXPECT_EQ(other.CalcOptions(), CalcOptionValues());
    other.GetCalcCount(count);
    EXPECT_EQ(count, 0);

    Design d;
    d.AncEngine = engine;
    d.AncCheckSet = std::make_shared<CheckSet>();
    ResetNewDesign(d);
    EXPECT_EQ(engine->CalcOptions(), CalcOptionValues());
    EXPECT_EQ(engine->CalcOptions().rsiHoleType, 1);
    EXPECT_EQ(engine->State(), SingleRun::kStateIdle);
    EXPECT_EQ(engine->RunIndexA(), 0);
    EXPECT_EQ(engine->RunIndexB(), 0);
    EXPECT_EQ(engine->MaintenanceFlag(), 0);
    engine->GetCalcCount(count);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(engine->Run().running());
    EXPECT_NE(engine->Run().designer(), nullptr); // still designs with its engine
}

// ---------------------------------------------------------------------------------------------
// The check before a design step: the first missing value, with its message.
struct PreCheckCase {
    const char* name;
    std::function<void(AncDesignRecord&)> change;
    const char* message; // first line; null: the record can be designed
};

TEST(AncPreCheck, FirstMissingValueIsReported)
{
    const PreCheckCase cases[] = {
        {"complete", [](AncDesignRecord&) {}, nullptr},
        {"no specification", [](AncDesignRecord& r) { r.setTendonCount(0); }, "テンドン規格が登録されていません。"},
        {"unknown specification", [](AncDesignRecord& r) { r.setTendonMethod(0, 19); },
         "テンドン規格が登録されていません。"},
        {"rank", [](AncDesignRecord& r) { r.setAnchorRank(7); }, "アンカーランクが正しくありません。"},
        {"tau", [](AncDesignRecord& r) { r.setSkinFriction(1, vb::kUnsetSingle); },
         "アンカー体の周面摩擦抵抗が入力されていません。"},
        {"Fs", [](AncDesignRecord& r) { r.setSafetyFactor(0.0f); }, "設計安全率が入力されていません。"},
        {"tau a", [](AncDesignRecord& r) { r.setDesignStandard(AncDesignRecord::kStandardBuilding); },
         "定着地盤の許容摩擦応力度が入力されていません。"},
        {"no effect",
         [](AncDesignRecord& r) {
             r.setPullEffect(0);
             r.setTighteningEffect(0);
         },
         "引き止め効果または締め付け効果を選択して下さい。"},
        {"PFs",
         [](AncDesignRecord& r) {
             r.setFormulaKind(0);
             r.setPlannedSafetyFactor(vb::kUnsetSingle);
         },
         "計画安全率が入力されていません。"},
        {"tan phi", [](AncDesignRecord& r) { r.setTanPhi(vb::kUnsetSingle); }, "tanφが入力されていません。"},
        {"fixed drilling diameter", [](AncDesignRecord& r) { r.setDrillOption(1); }, "削孔径が入力されていません。"},
        {"earth-retaining anchors need no effect",
         [](AncDesignRecord& r) {
             r.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
             r.setPullEffect(0);
             r.setTighteningEffect(0);
             r.setTanPhi(vb::kUnsetSingle);
         },
         nullptr},
    };
    for (const PreCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        msg::ScriptedMessages messages;
        auto engine = makeEngine();
        AncDesignRecord r = exampleRecord();
        c.change(r);
        int16_t result = 9;
        engine->PreCheck(r, result);
        if (!c.message) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(messages.calls().empty());
            continue;
        }
        EXPECT_NE(result, 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QString::fromUtf8(c.message)))
            << messages.calls()[0].text.toStdString();
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
    }
}

TEST(AncDesignSteps, RecordValidityAndTheAutomaticDesignScreen)
{
    struct Case {
        uint8_t standard;
        int16_t group, method;
        bool valid;
    };
    const Case cases[] = {
        {AncDesignRecord::kStandardGeotechnical, 1, 17, true}, {AncDesignRecord::kStandardBuilding, 1, 10, true},
        {AncDesignRecord::kStandardBuilding, 1, 15, false},    {AncDesignRecord::kStandardBuilding, 1, 16, false},
        {AncDesignRecord::kStandardBuilding, 1, 17, false},    {AncDesignRecord::kStandardBuilding, 1, 19, false},
        {AncDesignRecord::kStandardBuilding, 3, 17, true},
    };
    AncCalc engine;
    for (const Case& c : cases) {
        AncDesignRecord r = exampleRecord();
        r.setDesignStandard(c.standard);
        r.setTendonCount(2);
        r.setTendonGroup(1, c.group);
        r.setTendonMethod(1, c.method);
        EXPECT_EQ(engine.IsRecordValid(r), c.valid) << c.group << "-" << c.method;
    }
    // A specification beyond the count is not looked at.
    AncDesignRecord r = exampleRecord();
    r.setDesignStandard(AncDesignRecord::kStandardBuilding);
    r.setTendonMethod(1, 17);
    EXPECT_TRUE(engine.IsRecordValid(r));

    int16_t result = 9;
    engine.CheckAuto(r, result);
    EXPECT_EQ(result, 0);
}

TEST(AncDesignSteps, CostRowsAndReportValue)
{
    auto engine = makeEngine();
    QString t1, t2, t3;
    int16_t value = 9, flag = 0;
    engine->GetTendonCostRow(1, 10, 1, t1, t2, 0, t3, value, flag);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(t1, QStringLiteral("永久アンカー（標準型）"));
    EXPECT_EQ(t2, QStringLiteral("φ15.2"));
    EXPECT_EQ(t3, QStringLiteral("18N/mm2"));
    EXPECT_EQ(value, 0);
    engine->GetTendonCostRow(3, 1, 0, t1, t2, 0, t3, value, flag);
    EXPECT_EQ(value, 1); // bars
    engine->GetTendonCostRow(1, 99, 0, t1, t2, 0, t3, value, flag);
    EXPECT_EQ(flag, -1); // a specification the master no longer has keeps its row
    EXPECT_EQ(t1, QStringLiteral("(未登録 1-99-0)"));
    EXPECT_EQ(value, -1);
    AncCalc noMaster;
    noMaster.GetTendonCostRow(1, 10, 1, t1, t2, 0, t3, value, flag);
    EXPECT_EQ(flag, 0);

    int16_t index = 0;
    EXPECT_TRUE(engine->GetReportValue(index).isEmpty()); // no case yet
    AncDesignRecord r = exampleRecord();
    runCase(*engine, r);
    EXPECT_EQ(engine->GetReportValue(index), QStringLiteral("PC鋼より線"));
    index = 1;
    EXPECT_TRUE(engine->GetReportValue(index).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Cost requests of a driving program.
TEST(AncCostRequest, CheckedAndCompletedIntoAPerTendonRecord)
{
    auto engine = makeEngine();
    CostRequestRecord q;
    q.Text1 = QStringLiteral(" 4S15.2 ");
    q.Text2 = QStringLiteral("PC鋼より線");
    q.Text3 = QStringLiteral("φ15.2");
    q.Double1 = 14.0;
    q.Double2 = 7.0;
    q.Double3 = 7.0;
    q.Double4 = 2.5;
    q.Double5 = 567.4;
    q.Int3 = 1;
    q.Int4 = 2;
    int16_t a = 9, value = 9, b = 9;
    engine->CheckCostRequest(q, a, value, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(q.Int1, 115);        // the tendon's drilling diameter
    EXPECT_DOUBLE_EQ(q.Double6, 1000.0); // its extra length
    EXPECT_EQ(q.Int2, 1);

    AncTendonResult t;
    engine->MakeCostTendonRecord(a, value, b, q, t);
    EXPECT_EQ(t.steelCode(), 1);
    EXPECT_EQ(t.methodCode(), 10);
    EXPECT_EQ(t.standardCode(), 1);
    EXPECT_EQ(t.standardPosition(), 2);
    EXPECT_EQ(t.namePosition(), 4);
    EXPECT_EQ(t.rows(), 1);
    EXPECT_FLOAT_EQ(t.spacing(), 2.5f);
    EXPECT_FLOAT_EQ(t.bondLength(), 7.0f);
    EXPECT_FLOAT_EQ(t.td(1), 567.4f);
    EXPECT_EQ(t.tdChoice(), 1);
    EXPECT_EQ(t.drillDiameter(), 115);
    EXPECT_EQ(t.restraintSetting(), 1);
    EXPECT_FLOAT_EQ(t.surplusLength(), 1000.0f);
    EXPECT_EQ(t.plateSide(), 240);

    struct Refusal {
        const char* name;
        std::function<void(CostRequestRecord&)> change;
        int16_t a, b;
    };
    const Refusal refusals[] = {
        {"unknown tendon", [](CostRequestRecord& r) { r.Text1 = QStringLiteral("13S15.2"); }, -1, 0},
        {"unknown standard", [](CostRequestRecord& r) { r.Text3 = QStringLiteral("φ17.8"); }, -1, 0},
        {"no bond length", [](CostRequestRecord& r) { r.Double3 = 0; }, 0, -1},
        {"negative free length", [](CostRequestRecord& r) { r.Double2 = -1; }, 0, -1},
        {"no spacing", [](CostRequestRecord& r) { r.Double4 = 0; }, 0, -1},
        {"no design force", [](CostRequestRecord& r) { r.Double5 = 0; }, 0, -1},
    };
    for (const Refusal& f : refusals) {
        SCOPED_TRACE(f.name);
        CostRequestRecord r = q;
        f.change(r);
        engine->CheckCostRequest(r, a, value, b);
        EXPECT_EQ(a, f.a);
        EXPECT_EQ(b, f.b);
        t.setSteelCode(5);
        engine->MakeCostTendonRecord(a, value, b, r, t);
        EXPECT_EQ(t.steelCode(), 0); // nothing for a refused request
    }
}

// ---------------------------------------------------------------------------------------------
TEST(AncOptions, CalculationOptionsAndCheckSettings)
{
    // The options belong to the engine of the option object: another engine keeps its own.
    AncCalc engine, elsewhere;
    CalcOption o(engine);
    o.SetMode(2);
    EXPECT_EQ(engine.CalcOptions().mode, 0); // not yet applied
    o.SetRsiHoleType(3);                      // kept at once
    EXPECT_EQ(engine.CalcOptions().rsiHoleType, 3);
    o.Apply();
    EXPECT_EQ(engine.CalcOptions(), (CalcOptionValues{2, 3, 1}));
    EXPECT_EQ(elsewhere.CalcOptions(), CalcOptionValues());
    CalcOption other(engine);
    other.SetRsiPourCount(4);
    other.Reset();
    other.Apply();
    EXPECT_EQ(engine.CalcOptions(), CalcOptionValues());

    CheckSet set;
    EXPECT_EQ(set.CheckSetting3(), -32768);
    set.CheckFlags2()->Add(-1);
    const FlagListPtr old = set.CheckFlags2();
    set.Reset();
    for (int g = 1; g <= CheckSet::kGroupCount; ++g)
        EXPECT_EQ(set.GroupFlags(g)->Count(), 0);
    EXPECT_EQ(set.CheckSetting3(), 0);
    EXPECT_EQ(old->Count(), 1); // a list handed out before keeps its flags
    EXPECT_NE(set.CheckFlags2(), old);
}

// The anchor design report goes up through the engine's screens to the output they were given;
// screens without one, and no screens at all, refuse it in a message.
TEST(AncOptions, AnchorReportGoesUpThroughTheScreens)
{
    auto engine = makeEngine();
    AncDesignRecord r = exampleRecord();
    const QString refusal = QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。");
    {
        msg::ScriptedMessages messages;
        engine->PrintAnchorReport(r, 1, {8.0, 9.5}, 0); // no screens installed
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, refusal);
    }
    standins::CancellingEngineScreens screens;
    standins::Installed<EngineScreens> installed(screens, setEngineScreens);
    {
        msg::ScriptedMessages messages;
        engine->PrintAnchorReport(r, 1, {8.0, 9.5}, 0); // screens without an output
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, refusal);
        EXPECT_EQ(screens.asked, std::vector<std::string>{"anchorReport"});
    }
    int16_t specSeen = -1, outputSeen = -1;
    size_t lengthsSeen = 0;
    const AncCalc* engineSeen = nullptr;
    screens.reports = [&](const AncCalc& e, const AncDesignRecord&, int16_t spec, const std::vector<double>& lengths,
                          int16_t output) {
        engineSeen = &e;
        specSeen = spec;
        lengthsSeen = lengths.size();
        outputSeen = output;
    };
    msg::ScriptedMessages messages;
    engine->PrintAnchorReport(r, 2, {8.0, 9.5, 10.0}, 1);
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(engineSeen, engine.get());
    EXPECT_EQ(specSeen, 2);
    EXPECT_EQ(lengthsSeen, 3u);
    EXPECT_EQ(outputSeen, 1);
}

TEST(AncOptions, FontsPagesAndVersions)
{
    AncCalc engine;
    engine.SetFontFlags(1, 0, 7);
    EXPECT_EQ(engine.FontFlag(0), 1);
    EXPECT_EQ(engine.FontFlag(2), 7);
    engine.SetPageNo(-1);
    EXPECT_EQ(engine.PageNo(), -1);
    engine.SetRunFlag(1);
    EXPECT_EQ(engine.RunFlag(), -1);
    EXPECT_TRUE(engine.GetDBVersion(QStringLiteral("/nonexistent/dbTMST.sqlite")).isEmpty());
}

} // namespace
