// The buttons of the single anchor calculation window without the window: "キャンセル", "OK",
// "アンカー設定へ", and the run of "計算" against scripted run states (the requests served, the
// cost requests' parameters, the soil-class dialog and its flag rule), the copy of the
// interchange values, the failures that leave the window open, and one run through the real
// anchor and cost engines.
#include "design/singlerun.h"
#include "anchorcalcrecord.h"
#include "singlerunrig.h"

#include "../engines/anchor/anchor_support.h"
#include "design/bas_gaisan.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"
#include "records/hantype.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

using anchorcalc::AnchorCalcInputs;
using singlerun::AnchorCalcCommands;
using singlerun::DataAccessorForDLL;
using testsupport::u8;

namespace {

// A record that passes the window's checks: 3 rows, 2 registered specifications.
AncDesignRecord validRunRecord()
{
    AncDesignRecord r = validAnchorCalcRecord();
    r.setTendonCount(2);
    return r;
}

// One engine request: the state the calculation leaves and the record it names.
struct Request {
    int16_t state;
    int16_t indexA = 1;
};

struct RunRig {
    Design d;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    std::shared_ptr<Ostrel16::FakeAncDB> db = std::make_shared<Ostrel16::FakeAncDB>();
    AnchorCalcInputs inputs;
    QTemporaryDir dir;
    std::vector<int16_t> soilCounts;
    std::deque<int16_t> soilAnswers;
    std::vector<std::pair<int16_t, int16_t>> indexesAtCalculate; // RunIndexA, RunIndexB
    std::unique_ptr<AnchorCalcCommands> cmd;

    RunRig()
    {
        d.AncEngine = anc;
        d.HanEngine = han;
        han->setType(3); // cost type 4
        d.NewAncDB = [this] { return db; };
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
        ancrecords::ensureLists(d);
        d.AncInput = validRunRecord();
        d.CostSettings.setMaintenanceOn(-1);
        // The engine's last run: records 1 and 2 with 11 and 12 rows, so that each cost
        // request tells which record it priced.
        Ostrel16::FakeAncCalc::CaseScript run;
        run.results.resize(2);
        run.ancRecords.resize(2);
        run.ancRecords[0].setRows(11);
        run.ancRecords[1].setRows(12);
        anc->scriptCase(std::move(run));
        Ostrel16::CheckSet checks;
        int16_t a = 0, b = 0;
        anc->CalculateCase(d.AncInput, a, b, checks);
        anc->calls.clear();

        singlerun::RunContext context;
        context.owner = 4711;
        context.soilDialog = [this](int16_t& count) {
            soilCounts.push_back(count);
            if (soilAnswers.empty())
                return commands::SoilDialogAnswer::Cancelled;
            const int16_t answer = soilAnswers.front();
            soilAnswers.pop_front();
            return static_cast<commands::SoilDialogAnswer>(answer);
        };
        cmd = std::make_unique<AnchorCalcCommands>(d, inputs, context);
        cmd->setInterchangePath(path());
        cmd->Begin();
    }

    QString path() const { return dir.path() + QStringLiteral("/~AncMRes.tmp"); }
    void putInterchange(const char* fixture)
    {
        testsupport::writeFile(path(), testsupport::fixture(QStringLiteral("ancmres/") + QLatin1String(fixture)));
    }

    // Each calculation leaves the next request (the last one for ever once they are used up).
    void play(std::vector<Request> requests)
    {
        auto seq = std::make_shared<std::vector<Request>>(std::move(requests));
        auto next = std::make_shared<size_t>(0);
        anc->onRunCalculate = [this, seq, next](Ostrel16::FakeAncCalc& e, AncDesignRecord&, AncTendonResult&) {
            indexesAtCalculate.emplace_back(e.runIndexA, e.runIndexB);
            const Request& r = (*seq)[std::min(*next, seq->size() - 1)];
            ++*next;
            e.state = r.state;
            e.runIndexA = r.indexA;
            e.runIndexB = static_cast<int16_t>(100 + *next);
        };
    }

    // The cost calls as "name workKind anchorRows patternRun" (the object's settings left out).
    std::vector<std::string> costCalls() const
    {
        std::vector<std::string> out;
        for (const Ostrel16::CostCall& c : db->calls)
            if (c.name != "SetSettings")
                out.push_back(c.name + " " + std::to_string(c.workKind) + " " + std::to_string(c.anchorRows) + " "
                              + std::to_string(c.patternRun));
        return out;
    }
    std::vector<std::string> engineCalls() const
    {
        std::vector<std::string> out;
        for (const auto& c : anc->calls) {
            if (c.name == "Calculate" || c.name == "GetLimits")
                out.push_back(c.name);
            else if (c.name == "setState" || c.name == "setRunIndexA" || c.name == "setRunIndexB"
                     || c.name == "setMaintenanceFlag")
                out.push_back(c.name + " " + std::to_string(c.a));
        }
        return out;
    }
    int calculations() const { return anc->count("Calculate"); }
};

} // namespace

// "キャンセル" closes without storing, "OK" stores and closes with 0, "アンカー設定へ" stores and
// closes with 1; none of them checks the inputs or calls the engine.
TEST(SingleRunButtons, CancelOkAndAnchorSettings)
{
    struct Case {
        int16_t index;
        uint8_t result;
        bool stored;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {3, 1, true}};
    for (const Case& c : cases) {
        RunRig r;
        msg::ScriptedMessages messages;
        r.inputs.BoxChanged(anchorcalc::Box::SuiheiKankaku, std::nullopt); // would fail the check
        r.inputs.BoxChanged(anchorcalc::Box::Dan, 7);
        EXPECT_TRUE(r.cmd->cmdButton_Click(c.index)) << c.index;
        EXPECT_EQ(r.cmd->result(), c.result) << c.index;
        EXPECT_EQ(r.d.AncInput.rows(), c.stored ? 7 : 3) << c.index;
        EXPECT_EQ(r.d.AncInput.horizontalSpacing(), c.stored ? 0.0f : 2.5f) << c.index;
        EXPECT_TRUE(messages.calls().empty());
        EXPECT_EQ(r.calculations(), 0);
    }
}

// A failed check shows its message and nothing else happens: no store, no engine call.
TEST(SingleRunButtons, AFailedCheckLeavesEverythingAlone)
{
    RunRig r;
    msg::ScriptedMessages messages;
    r.inputs.OptSakukou_Click(1); // no fixed diameter
    r.inputs.BoxChanged(anchorcalc::Box::AncKeikaku0, std::nullopt);
    EXPECT_FALSE(r.cmd->cmdButton_Click(2));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, u8("削孔径が入力されていません。"));
    EXPECT_EQ(r.d.AncInput.drillOption(), 0);
    EXPECT_EQ(r.engineCalls(), std::vector<std::string>{"GetLimits"});
    EXPECT_EQ(r.cmd->result(), 0);
}

// A design that the engine finishes in one call: the run is prepared in its order, no cost
// is asked for, and the interchange values close the window with result 2.
TEST(SingleRun, FinishedInOneCall)
{
    RunRig r;
    msg::ScriptedMessages messages;
    r.putInterchange("slope.tmp");
    r.d.GaisanMode.setAnchorRowCount(2);
    r.d.GaisanInput.anc(2).DrillLengths[3] = 4.5f;
    r.d.GaisanInput.anc(3).DrillLengths[3] = 4.5f;
    r.play({{5}});
    EXPECT_TRUE(r.cmd->cmdButton_Click(2));
    EXPECT_EQ(r.cmd->result(), 2);
    const std::vector<std::string> expected = {"GetLimits", "setState 2", "setRunIndexA 0", "setRunIndexB 0",
                                               "setMaintenanceFlag -1", "Calculate"};
    EXPECT_EQ(r.engineCalls(), expected);
    EXPECT_TRUE(r.db->calls.empty());
    EXPECT_EQ(r.anc->count("GetAncRecords"), 0);
    // Every anchor row of the design has the reaction body's cost type; the drilling lengths
    // of the rows in use are cleared.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(r.d.GaisanInput.anc(i).HanCostType, 4) << i;
    EXPECT_EQ(r.d.GaisanInput.anc(4).HanCostType, 0);
    EXPECT_EQ(r.d.GaisanInput.anc(2).DrillLengths[3], 0.0f);
    EXPECT_EQ(r.d.GaisanInput.anc(3).DrillLengths[3], 4.5f);
    // The run object had the callback object and this window; the options of mode 0.
    EXPECT_EQ(r.anc->Run().accessor(), &DataAccessorForDLL::instance());
    EXPECT_EQ(r.anc->Run().owner(), quintptr(4711));
    EXPECT_EQ(r.anc->calcOptions, (Ostrel16::CalcOptionValues{0, 1, 1}));
    EXPECT_FALSE(r.cmd->runObjectsAlive());
    EXPECT_EQ(r.d.HanInput.td(), 567.4f);
    EXPECT_FALSE(QFile::exists(r.path()));
    EXPECT_TRUE(messages.calls().empty());
}

// The single design offers first the tendon of a pattern the result list handed over while the
// design record holds that pattern (its spacing, rows and one inclination): the run is given the
// pattern's tendon before the engine calculates. A record without an adoption, and one the
// engineer typed another case into, give none, and a stored case of another pattern forgets the
// adoption (OK, 計算 and アンカー設定へ store; キャンセル stores nothing and forgets nothing).
TEST(SingleRun, AnAdoptedPatternsTendonIsOfferedFirstWhileTheRecordHoldsIt)
{
    using Codes = std::array<int16_t, 4>;
    const Codes tendon{1, 10, 1, 2};
    using anchorcalc::Box;
    const struct {
        const char* what;
        bool adopted;
        std::vector<std::pair<Box, double>> typed;
        int16_t button; // 2 計算, 1 OK, 3 アンカー設定へ, 0 キャンセル
        bool offered;   // the run was given the tendon
        bool kept;      // the adoption is still recorded afterwards
    } cases[] = {
        {"no adoption", false, {}, 2, false, false},
        {"the adopted case as it opened", true, {}, 2, true, true},
        {"the adopted case typed again as it was", true, {{Box::SuiheiKankaku, 2.5}, {Box::Dan, 3}}, 2, true, true},
        {"the slip-surface gradient typed, the case kept", true, {{Box::Koubai, 28}}, 2, true, true},
        {"another spacing", true, {{Box::SuiheiKankaku, 3.0}}, 2, false, false},
        {"other rows", true, {{Box::Dan, 4}}, 2, false, false},
        {"another inclination", true, {{Box::AncKeikaku0, 25}, {Box::AncKeikaku1, 25}}, 2, false, false},
        {"a range of inclinations", true, {{Box::AncKeikaku1, 30}, {Box::AncKeikaku2, 5}}, 2, false, false},
        {"another spacing, OK", true, {{Box::SuiheiKankaku, 3.0}}, 1, false, false},
        {"another spacing, アンカー設定へ", true, {{Box::SuiheiKankaku, 3.0}}, 3, false, false},
        {"another spacing, キャンセル", true, {{Box::SuiheiKankaku, 3.0}}, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunRig r;
        msg::ScriptedMessages messages;
        r.d.AncInput.setInclinationEnd(20.0f);
        r.d.AncInput.setInclinationPitch(1.0f);
        if (c.adopted) {
            r.d.Adopted.Recorded = true;
            r.d.Adopted.Spacing = 2.5f;
            r.d.Adopted.Rows = 3;
            r.d.Adopted.Inclination = 20.0f;
            r.d.Adopted.Tendon = tendon;
        }
        r.cmd->Begin();
        for (const auto& [box, value] : c.typed)
            r.inputs.BoxChanged(box, value);
        r.putInterchange("slope.tmp");
        r.play({{5}});
        std::vector<std::optional<Codes>> given;
        const auto played = r.anc->onRunCalculate;
        r.anc->onRunCalculate = [&](Ostrel16::FakeAncCalc& e, AncDesignRecord& in, AncTendonResult& w) {
            given.push_back(e.Run().preferredTendon());
            played(e, in, w);
        };
        r.cmd->cmdButton_Click(c.button);
        if (c.button == 2) {
            ASSERT_EQ(given.size(), 1u) << "計算 did not calculate";
            EXPECT_EQ(given[0], c.offered ? std::optional<Codes>(tendon) : std::nullopt);
        } else {
            EXPECT_TRUE(given.empty());
        }
        EXPECT_EQ(r.d.Adopted.recorded(), c.kept);
        EXPECT_EQ(AdoptedTendonOf(r.d).has_value(), c.kept);
    }
}

// 0 → 4 → 3 (declined) → 0 → 3 (confirmed): each request is served with its own parameters
// for the record it names, the indexes are written back unchanged, the soil-class dialog gets
// the row count the last cost request left, and the confirmed hand-over closes the window
// with result 3 without reading the interchange file.
TEST(SingleRun, RequestsAreServedUntilTheHandOverIsConfirmed)
{
    RunRig r;
    msg::ScriptedMessages messages;
    r.putInterchange("slope.tmp");
    r.play({{0, 1}, {4, 2}, {3, 2}, {0, 2}, {3, 1}});
    r.soilAnswers = {0, -1};
    // The cost engine moves the run indexes; the program puts them back.
    r.db->onCalc = [&r](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput&) {
        r.anc->runIndexA = 77;
        r.anc->runIndexB = 88;
    };
    EXPECT_TRUE(r.cmd->cmdButton_Click(2));
    EXPECT_EQ(r.cmd->result(), 3);
    // Price of record 1 (runMode 1, option 0: the anchor work of its 11 rows), cost list of
    // record 2 (runMode 2, option 2: its 12 rows, as its price), price of record 2; all of the
    // last run (kind 2).
    const std::vector<std::string> costs = {"Calc 0 11 0", "GetList 2 12 0", "Calc 0 12 0"};
    EXPECT_EQ(r.costCalls(), costs);
    EXPECT_EQ(r.calculations(), 5);
    EXPECT_EQ(r.soilCounts, (std::vector<int16_t>{12, 12}));
    ASSERT_EQ(r.indexesAtCalculate.size(), 5u);
    EXPECT_EQ(r.indexesAtCalculate[1], (std::pair<int16_t, int16_t>{1, 101}));
    EXPECT_EQ(r.indexesAtCalculate[4], (std::pair<int16_t, int16_t>{2, 104}));
    EXPECT_EQ(r.anc->state, 2);
    EXPECT_TRUE(r.cmd->handOverRequested());
    EXPECT_TRUE(QFile::exists(r.path())); // not read
    EXPECT_EQ(r.d.HanInput.td(), 0.0f);
    // The run's records are those of the last pass, in the last run's list; the search's
    // collected records are not the run's to write.
    EXPECT_EQ(r.d.AncHanRecordCount, 2);
    EXPECT_EQ(r.d.AncHanRecords[2].rows(), 12);
    EXPECT_EQ(r.d.AncRecordCount, 0);
    EXPECT_EQ(r.d.AncRecordPos, 0);
    EXPECT_FALSE(r.d.AncDBObject);
    EXPECT_TRUE(messages.calls().empty());
}

// Once a hand-over was declined every later pass calculates again, whatever the state; the
// loop ends when the engine leaves a state other than 0, 3 and 4.
TEST(SingleRun, ADeclinedHandOverMakesEveryPassCalculate)
{
    struct Case {
        std::vector<Request> requests;
        int calculations;
        size_t dialogs;
    };
    const Case cases[] = {
        {{{3}, {3}, {5}}, 3, 2},
        {{{3}, {0}, {4}, {2}}, 4, 1},
        {{{0}, {4}, {6}}, 3, 0},
    };
    for (const Case& c : cases) {
        RunRig r;
        msg::ScriptedMessages messages;
        r.putInterchange("slope.tmp");
        r.play(c.requests);
        EXPECT_TRUE(r.cmd->cmdButton_Click(2));
        EXPECT_EQ(r.calculations(), c.calculations);
        EXPECT_EQ(r.soilCounts.size(), c.dialogs);
        EXPECT_EQ(r.cmd->result(), 2);
        EXPECT_EQ(r.anc->state, 2);
    }
}

// The interchange values into the reaction-body record: Td, drilling diameter, plate side
// twice, three values cleared, the tendon into the second record; and the body under the
// design's anchors, as the range window's hand-over fills it: rows − 1 spans, the spacing, the
// vertical spacing (the given one, else the conditions' 縦間隔), the conditions' spans of a beam
// and overhangs (half the spacings under the half-spacing option), the halves of a block. A
// product keeps its own sizes. Figures by hand:
//   slope.tmp: 3 rows, a 2.5, given b 2.5; slope_novertical.tmp: 2 rows, a 3.0, b = 1.2 × 3.0 = 3.6.
//   Frames: 4 spans; overhangs up 0.75 (fixed), down 0.5·b, left 1.00 (fixed), right 0.5·a.
//   Continuous plate: 3 spans, every overhang 0.50. Flat block: clearances 0.50 (fixed) and 0.2·a:
//   V = 2.5 − 0.5 = 2.0, H = 2.5 − 0.5 = 2.0, halves 1.0.
TEST(SingleRun, SetHanResultCopiesTheInterchangeValuesAndTheBodysGeometry)
{
    struct Case {
        const char* fixture;
        int16_t type;
        int16_t halfPitch;
        // spans (1,1) (1,2); spacings (2,1) (2,2); overhangs (3,1) up, (4,1) down, (3,2) left, (4,2) right
        float g[8];
    };
    const Case cases[] = {
        {"slope.tmp", 0, 0, {2, 4, 2.5f, 2.5f, 0.75f, 1.25f, 1.0f, 1.25f}},
        {"slope_novertical.tmp", 0, 0, {1, 4, 3.6f, 3.0f, 0.75f, 1.8f, 1.0f, 1.5f}},
        {"slope.tmp", 1, 1, {2, 4, 2.5f, 2.5f, 1.25f, 1.25f, 1.25f, 1.25f}},
        {"slope.tmp", 4, 0, {2, 3, 2.5f, 2.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"slope.tmp", 2, 0, {2, 0, 2.5f, 2.5f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {"slope.tmp", 6, 0, {2, 9, 2.5f, 2.5f, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture << " type " << c.type);
        RunRig r;
        r.putInterchange(c.fixture);
        r.d.VPitchMode = 0;
        r.d.VPitchFactor = 1.2;
        r.d.FrameConditions.SpanCount = 4;
        r.d.FrameConditions.HaridashiTop = {0, 0.75, 0};
        r.d.FrameConditions.HaridashiBottom = {1, 0, 0.5};
        r.d.FrameConditions.HaridashiLeft = {0, 1.0, 0};
        r.d.FrameConditions.HaridashiRight = {1, 0, 0.5};
        r.d.ContinuousConditions.YokoSpanCount = 3;
        for (LengthRule* rule : {&r.d.ContinuousConditions.HaridashiTop, &r.d.ContinuousConditions.HaridashiBottom,
                                 &r.d.ContinuousConditions.HaridashiLeft, &r.d.ContinuousConditions.HaridashiRight})
            *rule = {0, 0.5, 0};
        r.d.PlateConditions.HaichiType = 1;
        r.d.PlateConditions.AkiTate = {0, 0.5, 0};
        r.d.PlateConditions.AkiYoko = {1, 0, 0.2};
        HanDesignRecord& h = r.d.HanInput;
        h.setHanTypeIndex(c.type);
        h.setHalfPitchOverhang(c.halfPitch);
        for (int row = 1; row <= 5; ++row)
            for (int col = 1; col <= 2; ++col)
                h.setGeometry(row, col, 9.0f);
        h.setRebarTable(2, 1, 300.0f); // a section handed over from a range earlier
        h.setClearedValueA(9.0f);
        h.setClearedValueB(9.0f);
        h.setClearedValueC(9.0f);
        ASSERT_EQ(r.cmd->SetHanResult(), 0);
        const bool slope = std::string(c.fixture) == "slope.tmp";
        const float got[8] = {h.geometry(1, 1), h.geometry(1, 2), h.geometry(2, 1), h.geometry(2, 2),
                              h.geometry(3, 1), h.geometry(4, 1), h.geometry(3, 2), h.geometry(4, 2)};
        for (int k = 0; k < 8; ++k)
            EXPECT_FLOAT_EQ(got[k], c.g[k]) << "value " << k;
        EXPECT_EQ(h.rebarTable(2, 1), c.type == 6 ? 300.0f : 0.0f) << "the section is designed anew";
        EXPECT_EQ(h.td(), slope ? 567.4f : 784.6f);
        EXPECT_EQ(h.takenSpans(), slope ? 135.0f : 115.0f);
        EXPECT_EQ(h.groupValue(1), slope ? 300.0f : 250.0f);
        EXPECT_EQ(h.takenTendonValue(), slope ? 300.0f : 250.0f);
        EXPECT_EQ(h.clearedValueA(), 0.0f);
        EXPECT_EQ(h.clearedValueB(), 0.0f);
        EXPECT_EQ(h.clearedValueC(), 0.0f);
        EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorGroup, 4), slope ? 3 : 5);
        EXPECT_EQ(r.cmd->AncMResult().Rows, slope ? 3 : 2);
        EXPECT_FALSE(QFile::exists(r.path()));
        // The report's heading names the designed anchor: its inclination and drilling diameter.
        ASSERT_TRUE(r.d.HanReportData);
        EXPECT_EQ(r.d.HanReportData->Angle, slope ? QStringLiteral("30") : QStringLiteral("25"));
        EXPECT_EQ(r.d.HanReportData->DrillDiameter, slope ? QStringLiteral("135") : QStringLiteral("115"));
        EXPECT_EQ(r.d.HanReportData->AncInfo, QStringLiteral("グラウンドアンカー工"));
    }
}

// A run whose interchange file is missing or damaged says so; the window stays open with its
// result unchanged and the reaction-body record untouched.
TEST(SingleRun, AMissingOrDamagedInterchangeFileIsReported)
{
    struct Case {
        bool present;
        int icon;
        QString first;
    };
    const Case cases[] = {{false, msg::vbInformation, u8("アンカー工計算の結果が受け渡されませんでした。")},
                          {true, msg::vbExclamation, u8("計算結果の受け渡しファイル（~AncMRes.tmp）が読み込めませんでした。")}};
    for (const Case& c : cases) {
        RunRig r;
        msg::ScriptedMessages messages;
        if (c.present)
            testsupport::writeFile(r.path(), testsupport::fixture(QStringLiteral("ancmres/slope.tmp")).left(12));
        r.play({{0, 1}, {2}});
        const HanDesignRecord before = r.d.HanInput;
        EXPECT_FALSE(r.cmd->cmdButton_Click(2));
        EXPECT_EQ(r.cmd->result(), 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].icon(), c.icon);
        EXPECT_EQ(messages.calls()[0].text, c.first + QChar(13) + u8("反力体の設計条件は変更していません。"));
        EXPECT_TRUE(r.d.HanInput == before);
        // A damaged file is removed, so that a later run never takes it for its own.
        EXPECT_FALSE(QFile::exists(r.path()));
    }
}

// A run-time error of an engine ends the run with a message: the engine is left idle, the
// run and option objects and the cost object are released, the callback object works on no
// design, the result is unchanged, and the next "計算" runs normally.
TEST(SingleRun, EngineErrorsEndTheRunAndTheWindowStaysUsable)
{
    enum class Where { FirstCalculation, LaterCalculation, CostRequest, SoilDialog, StdException };
    const Where places[] = {Where::FirstCalculation, Where::LaterCalculation, Where::CostRequest, Where::SoilDialog,
                            Where::StdException};
    for (Where where : places) {
        RunRig r;
        msg::ScriptedMessages messages;
        r.play({{0, 1}, {3, 1}, {2}});
        auto inner = r.anc->onRunCalculate;
        int calls = 0;
        bool armed = true;
        r.anc->onRunCalculate = [&](Ostrel16::FakeAncCalc& e, AncDesignRecord& in, AncTendonResult& w) {
            ++calls;
            if (armed && ((where == Where::FirstCalculation && calls == 1) || (where == Where::LaterCalculation && calls == 2)))
                vb::raise(vb::ErrOverflow, QStringLiteral("AncCalc"));
            if (armed && where == Where::StdException && calls == 1)
                throw std::out_of_range("records");
            inner(e, in, w);
        };
        r.db->onCalc = [&](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput&) {
            if (armed && where == Where::CostRequest)
                vb::raise(9, QStringLiteral("AncDB"), QStringLiteral("インデックスが有効範囲にありません。"));
        };
        auto soil = [&](int16_t&) {
            if (armed && where == Where::SoilDialog)
                vb::raise(vb::ErrTypeMismatch);
            return commands::SoilDialogAnswer::Cancelled;
        };
        singlerun::RunContext context;
        context.soilDialog = soil;
        AnchorCalcCommands cmd(r.d, r.inputs, context);
        cmd.setInterchangePath(r.path());
        cmd.Begin();

        EXPECT_FALSE(cmd.cmdButton_Click(2));
        EXPECT_EQ(cmd.result(), 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(u8("アンカー工計算中にエラーが発生したため、計算を中止しました。")));
        EXPECT_EQ(r.anc->state, 2);
        EXPECT_FALSE(cmd.runObjectsAlive());
        EXPECT_FALSE(r.d.AncDBObject);
        EXPECT_EQ(DataAccessorForDLL::instance().design(), nullptr);

        // The window is usable: the next run goes through.
        armed = false;
        calls = 0;
        messages.clear();
        r.play({{5}});
        r.putInterchange("slope.tmp");
        EXPECT_TRUE(cmd.cmdButton_Click(2));
        EXPECT_EQ(cmd.result(), 2);
        EXPECT_TRUE(messages.calls().empty());
    }
}

// A cost request for a record that the run did not fill (outside 1 to the registered
// specifications) is not served: no record is read and the cost engine is not asked.
TEST(SingleRun, ACostRequestOutsideTheFilledRecordsIsRefused)
{
    struct Case {
        int16_t state;
        int16_t index;
        size_t costCalls;
    };
    const Case cases[] = {{0, 1, 1}, {4, 2, 1}, {0, 0, 0}, {0, 3, 0}, {4, -1, 0}, {0, 501, 0}, {4, 32767, 0}};
    for (const Case& c : cases) {
        RunRig r;
        msg::ScriptedMessages messages;
        r.putInterchange("slope.tmp");
        r.play({{c.state, c.index}, {2}});
        EXPECT_TRUE(r.cmd->cmdButton_Click(2)) << c.index;
        EXPECT_EQ(r.costCalls().size(), c.costCalls) << c.index;
        EXPECT_EQ(r.cmd->result(), 2);
    }
}

// The callback object clears the drilling lengths of the rows in use of the design whose run
// goes on, and the free lengths of that design's run; outside a run it does nothing.
TEST(SingleRun, TheCallbackObjectWorksOnTheRunningDesign)
{
    RunRig r;
    msg::ScriptedMessages messages;
    r.putInterchange("slope.tmp");
    r.d.GaisanMode.setAnchorRowCount(2);
    float during[2] = {-1, -1};
    r.anc->onRunCalculate = [&](Ostrel16::FakeAncCalc& e, AncDesignRecord&, AncTendonResult&) {
        r.d.GaisanInput.anc(2).DrillLengths[5] = 3.0f;
        r.d.GaisanInput.anc(3).DrillLengths[5] = 3.0f;
        e.Run().accessor()->ClearSakkouTyo();
        e.Run().accessor()->ClearFreeLength();
        during[0] = r.d.GaisanInput.anc(2).DrillLengths[5];
        during[1] = r.d.GaisanInput.anc(3).DrillLengths[5];
        e.state = 5;
    };
    EXPECT_TRUE(r.cmd->cmdButton_Click(2));
    EXPECT_EQ(during[0], 0.0f);
    EXPECT_EQ(during[1], 3.0f);
    // After the run: nothing.
    r.d.GaisanInput.anc(1).DrillLengths[5] = 2.0f;
    DataAccessorForDLL::instance().ClearSakkouTyo();
    DataAccessorForDLL::instance().ClearFreeLength();
    EXPECT_EQ(r.d.GaisanInput.anc(1).DrillLengths[5], 2.0f);
}

namespace {

// The result screen of a user who asks for the cost list of the first design for ever.
class EndlessCostLists : public Ostrel16::IRunPresenter {
public:
    int shown = 0;
    Ostrel16::RunChoice choose(const Ostrel16::SingleRun&) override
    {
        ++shown;
        return {Ostrel16::RunChoice::CostList, 1};
    }
    void showCostList(const Ostrel16::SingleRun&, int16_t) override {}
};

// Reports the cost engine's prices to the run that asks for them, as the program connects it.
class RunListener : public Ostrel16::CostRunListener {
public:
    explicit RunListener(Ostrel16::SingleRun& run) : run_(&run) {}
    void postCurrentCost(int32_t cost, float days) override
    {
        served.push_back(run_->servedRequest(false));
        run_->postCurrentCost(cost, days);
    }
    void postCurrentCostList(std::vector<QStringList> rows) override { run_->postCurrentCostList(std::move(rows)); }
    void postCurrentCostReason(const QString& reason) override { run_->postCurrentCostReason(reason); }

    std::vector<int16_t> served; // the design each price was posted for

private:
    Ostrel16::SingleRun* run_;
};

using RealRig = designtest::SingleRunRig;

} // namespace

// One run through the real anchor and cost engines: the design is priced through the cost
// engine, accepted, and its values reach the reaction-body record.
TEST(SingleRunEndToEnd, TheWorkedExampleIsDesignedPricedAndTakenOver)
{
    RealRig r;
    msg::ScriptedMessages messages;
    RunListener listener(r.d.AncEngine->Run());
    Ostrel16::CostRunListener* previous = Ostrel16::setCostRunListener(&listener);
    const bool closes = r.cmd->cmdButton_Click(2);
    Ostrel16::setCostRunListener(previous);
    for (const msg::Request& m : messages.calls())
        ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(closes);
    EXPECT_EQ(r.cmd->result(), 2);

    const Ostrel16::SingleRun& run = r.d.AncEngine->Run();
    ASSERT_EQ(run.count(), 1);
    const Ostrel16::RunDesignRow& row = run.row(1);
    ASSERT_TRUE(row.usable());
    // The cost engine priced the design the run asked for, from the record the run filled.
    EXPECT_EQ(listener.served, std::vector<int16_t>{1});
    EXPECT_EQ(r.d.GaisanMode.anchorRowCount(), 2);
    EXPECT_EQ(r.d.GaisanInput.anc(2).DrillDiameter, row.drillDiameter);
    EXPECT_EQ(r.d.GaisanInput.anc(2).BondLength, row.la);
    EXPECT_EQ(r.d.GaisanInput.anc(1).HanCostType, bas_Gaisan::ToGaisanHanType(r.d.HanEngine->HanType()));
    // The design's values in the reaction-body record.
    const HanDesignRecord& h = r.d.HanInput;
    EXPECT_EQ(h.geometry(1, 1), 1.0f);
    EXPECT_EQ(h.geometry(2, 2), 3.0f);
    EXPECT_EQ(h.td(), row.td);
    EXPECT_GT(h.td(), 0.0f);
    EXPECT_EQ(h.takenSpans(), static_cast<float>(row.drillDiameter));
    EXPECT_EQ(h.groupValue(1), static_cast<float>(row.plateSide));
    // The reaction-body report names the chosen design's tendon.
    ASSERT_TRUE(r.d.HanReportData);
    EXPECT_EQ(r.d.HanReportData->TendonSpec, row.tendonName);
    EXPECT_FALSE(row.tendonName.isEmpty());
    EXPECT_EQ(r.d.HanReportData->DrillDiameter, vb::CStr(row.drillDiameter));
    EXPECT_EQ(r.d.AncEngine->State(), 2);
    EXPECT_FALSE(QFile::exists(appfolder::appPath() + mdlMain::kAncMResFileName));
}

// A run that never ends by itself (the user keeps asking for the cost list) is ended by the
// engine's call limit; the window stays open and says that nothing was taken over.
TEST(SingleRunEndToEnd, AnEndlessRunEndsAtTheEnginesCallLimit)
{
    RealRig r;
    msg::ScriptedMessages messages;
    auto presenter = std::make_shared<EndlessCostLists>();
    Ostrel16::SingleRun& run = r.d.AncEngine->Run();
    run.setPresenter(presenter);
    run.setMaxCalls(40);
    EXPECT_FALSE(r.cmd->cmdButton_Click(2));
    EXPECT_GT(presenter->shown, 5);
    EXPECT_EQ(r.d.AncEngine->State(), 2);
    EXPECT_EQ(r.cmd->result(), 0);
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_TRUE(messages.calls()[0].text.contains(u8("計算の手順が規定の回数を超えました。")));
    EXPECT_TRUE(messages.calls()[1].text.startsWith(u8("アンカー工計算の結果が受け渡されませんでした。")));
    run.setPresenter(nullptr);
}

// The reaction body follows a design handed to the quantities when it was designed under another
// slope anchor: another tendon, or (where the road recorded the body's anchor) another inclination
// or drilling diameter, or from other values the design hands the body: another spacing, number of
// rows, design force or plate. A body designed under no slope anchor, or under this very design,
// does not.
TEST(SingleRun, TheBodyHoldsAnotherAnchorWhenAnythingItIsDesignedFromDiffers)
{
    using Codes = std::array<int16_t, 4>;
    const Codes tendon{1, 10, 2, 3};
    mdlMain::AncMResultValues design;
    design.Rows = 3;
    design.Spacing = 3.0f;
    design.VerticalSpacing = 3.0f;
    design.VerticalGiven = -1;
    design.Alpha = 30.0f;
    design.Td = 187.69f;
    design.DrillDiameter = 135;
    design.PlateSide = 210;
    const auto with = [&design](const std::function<void(mdlMain::AncMResultValues&)>& change) {
        mdlMain::AncMResultValues v = design;
        change(v);
        return v;
    };
    const auto same = [](mdlMain::AncMResultValues&) {};
    const struct {
        const char* what;
        Codes body;          // the tendon of the body's records ({0, 0, 0, 0}: none)
        bool recorded;       // the road recorded the body's anchor
        float inclination;   // of the recorded anchor
        int16_t drill;       // of the recorded anchor
        mdlMain::AncMResultValues bodyMadeFrom;
        bool another;
    } cases[] = {
        {"no body under a slope anchor", {0, 0, 0, 0}, false, 30.0f, 135, with([](auto& v) { v.Td = 100; }), false},
        {"the same tendon, anchor not recorded", tendon, false, 0.0f, 0, with(same), false},
        {"the same design", tendon, true, 30.0f, 135, with(same), false},
        {"another tendon", {1, 10, 1, 1}, true, 30.0f, 135, with(same), true},
        {"another inclination", tendon, true, 25.0f, 135, with(same), true},
        {"another drilling diameter", tendon, true, 30.0f, 115, with(same), true},
        {"another spacing", tendon, true, 30.0f, 135, with([](auto& v) { v.Spacing = 2.5f; }), true},
        {"another vertical spacing", tendon, true, 30.0f, 135, with([](auto& v) { v.VerticalSpacing = 2.5f; }), true},
        {"another number of rows", tendon, true, 30.0f, 135, with([](auto& v) { v.Rows = 4; }), true},
        {"another design force", tendon, true, 30.0f, 135, with([](auto& v) { v.Td = 156.4f; }), true},
        {"another plate", tendon, true, 30.0f, 135, with([](auto& v) { v.PlateSide = 180; }), true},
        {"another design force, anchor not recorded", tendon, false, 0.0f, 0,
         with([](auto& v) { v.Td = 156.4f; }), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Design d;
        d.HanInput.setHanTypeIndex(HanTypeCode::FrameCastInPlace);
        const int32_t g = HanAuxRecord::kSlopeAnchorGroup;
        for (int32_t k = 1; k <= 4; ++k)
            d.HanAuxInput.setGroupValue(g, k, c.body[static_cast<size_t>(k - 1)]);
        if (c.recorded) {
            d.SlopeBodyAnchor.From = BodyAnchor::Road::SingleDesign;
            d.SlopeBodyAnchor.Tendon = c.body;
            d.SlopeBodyAnchor.Inclination = c.inclination;
            d.SlopeBodyAnchor.DrillDiameter = c.drill;
        }
        d.HanInput = singlerun::BodyRecordOf(d, c.bodyMadeFrom);
        singlerun::ChosenDesign chosen;
        chosen.tendon = tendon;
        chosen.values = design;
        EXPECT_EQ(singlerun::BodyHoldsAnotherAnchor(d, chosen), c.another);
    }
}
