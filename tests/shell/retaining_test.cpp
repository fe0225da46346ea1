// The earth-retaining buttons: the run loop driven by the anchor engine's run state (ending
// for every sequence of states, also one that never ends by itself), its pricing and quantity
// hand-over, the take-over of ~AncMRes.tmp and the steel wale.
#include "mainmenu_rig.h"

#include "testsupport.h"

#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "model/ancmres.h"
#include "projectfile/projectitems.h"

#include <QFile>

#include <optional>

using namespace shellrig;

namespace {

const QByteArray kInterchange = "3,2.5,True,2.5,30,567.5,135,300,491.5,283.75\r\n1,2,3,4\r\n";

// The engine plays a sequence of run states: each settings screen and each calculation
// leaves the next one (the last one for ever once the sequence is used up).
void playStates(Rig& r, std::vector<int16_t> states)
{
    auto seq = std::make_shared<std::vector<int16_t>>(std::move(states));
    auto next = std::make_shared<size_t>(0);
    auto take = [seq, next, &r] {
        r.anc->state = (*seq)[std::min(*next, seq->size() - 1)];
        ++*next;
    };
    r.anc->onSettings = [&r, take](const AncDesignRecord&, AncDesignRecord&, int16_t&, int16_t&) {
        r.journal.push_back("AncSettings");
        take();
    };
    r.anc->onRunCalculate = [&r, take](Ostrel16::FakeAncCalc&, AncDesignRecord&, AncTendonResult&) {
        r.journal.push_back("Calculate");
        take();
    };
}

} // namespace

TEST(Retaining, TheRunEndsForEveryStateSequence)
{
    struct Case {
        const char* name;
        std::vector<int16_t> states;
        std::deque<int16_t> soil;
        Journal screens;   // settings screens, calculations and windows in order
        bool endless;      // the program has to end the run itself
    };
    const std::vector<Case> cases = {
        {"the screen leaves the engine idle: no round", {2}, {}, {"AncSettings"}, false},
        {"price then settings", {0, 2}, {}, {"AncSettings", "AncSettings"}, false},
        {"a cost list then done", {4, 2}, {}, {"AncSettings", "Calculate"}, false},
        {"a hand-over confirmed opens the quantities and ends", {3}, {-1}, {"AncSettings", "Soil 1", "Quantity"},
         false},
        {"a hand-over whose quantities are cancelled brings the settings screen back", {3, 2}, {-1},
         {"AncSettings", "Soil 1", "Quantity", "AncSettings"}, false},
        {"a hand-over cancelled brings the settings screen back", {3, 1, 2}, {0},
         {"AncSettings", "Soil 1", "AncSettings", "AncSettings"}, false},
        {"an engine that keeps asking for the settings", {0, 1}, {}, {}, true},
        {"an engine that keeps asking for cost lists", {4}, {}, {}, true},
        {"hand-overs cancelled for ever", {3}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        playStates(r, c.states);
        r.soil.answers = c.soil;
        // The quantity conditions are confirmed, but where the case says they are cancelled.
        if (std::string(c.name).find("cancelled brings") == std::string::npos)
            r.quantity.onShow = [](CDataSuuryouJyouken&) {};
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        EXPECT_EQ(r.anc->state, 2);
        if (c.endless) {
            ASSERT_EQ(r.messages.calls().size(), 1u);
            EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("土留めアンカー工の計算が終わらないため、中断しました。"));
            EXPECT_LE(r.only("AncSettings").size() + r.only("Calculate").size(),
                      static_cast<size_t>(shell::MainMenuLogic::kMaxRunRounds) + 1);
        } else {
            Journal seen;
            for (const auto& e : r.journal)
                if (e == "AncSettings" || e == "Calculate" || e.rfind("Soil", 0) == 0 || e == "Quantity")
                    seen.push_back(e);
            EXPECT_EQ(seen, c.screens);
            EXPECT_TRUE(r.messages.calls().empty());
        }
    }
}

TEST(Retaining, EachRoundPricesItsStepAndTheHandOverBuildsTheQuantities)
{
    Rig r;
    playStates(r, {0, 4, 3});
    r.soil.answers = {-1};
    // The engine's step 2 is on: the screen leaves its index.
    auto screen = r.anc->onSettings;
    std::vector<int> kinds; // the kind of design the engine's screens were handed
    r.anc->onSettings = [&r, screen, &kinds](const AncDesignRecord& a, AncDesignRecord& b, int16_t& c, int16_t& d) {
        kinds.push_back(a.designKind());
        screen(a, b, c, d);
        r.anc->runIndexA = 2;
    };
    r.d.DodomeAncInput.setEntryFlag(0, 0);
    r.d.DodomeAncInput.setStepValue(7.0f);
    r.d.CostSettings.setScaffoldOn(0);
    r.d.CostSettings.setRelocationOn(0);
    r.quantity.onShow = [](CDataSuuryouJyouken&) {}; // confirmed
    r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
    const Journal expected{"AncSettings",
                           // the run starts: cost type of the reaction body, rows cleared
                           "HanCostType 1", "ClearSakukouTyo",
                           // round 1 (state 1 after 0): priced, settings screen → 4
                           "AddAncRecords", "StepValue 2 7", "Price 2 1 0 2 0", "AncSettings",
                           // round 2 (state 4): the cost list, calculated again → 3, and in the
                           // same round the soil dialog and the quantities
                           "AddAncRecords", "StepValue 2 7", "Price 2 2 2 2 0", "Calculate", "Soil 1",
                           "SetSuuryouJyouken 1", "Quantity"};
    Journal seen;
    for (const auto& e : r.journal)
        if (e != "Refresh")
            seen.push_back(e);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(kinds, std::vector<int>(2, AncDesignRecord::kEarthRetainingAnchors));
}

// The quantities of the hand-over take effect once the engineer confirms them: cancelled in
// "数量計算の条件", the design keeps its own conditions (the very object, its typed row in it) and
// soil classes; confirmed, they are the hand-over's.
TEST(Retaining, AHandOverCancelledInTheQuantityConditionsLeavesThemAsTheyWere)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        Rig r;
        playStates(r, {3});
        r.soil.answers = {-1};
        r.d.SuuryouJyouken->AnctyouList()->AddNew()->setAncHonsuu(9);
        const std::shared_ptr<CDataSuuryouJyouken> own = r.d.SuuryouJyouken;
        const SoilClassTable classes = r.d.SuuryouDoshitsu;
        r.gaisan.onSetSuuryouJyouken = [&r] {
            r.d.SuuryouDoshitsu[7] = 5;
            r.d.SuuryouJyouken->InitData();
            r.d.SuuryouJyouken->AnctyouList()->AddNew();
        };
        if (confirm)
            r.quantity.onShow = [](CDataSuuryouJyouken& c) { c.AnctyouList()->item(1)->setAncHonsuu(4); };
        r.messages.queue(msg::vbYes); // the count typed is to be replaced
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        ASSERT_EQ(r.only("Quantity").size(), 1u);
        if (confirm) {
            EXPECT_NE(r.d.SuuryouJyouken, own);
            EXPECT_EQ(r.d.SuuryouJyouken->AnctyouList()->item(1)->AncHonsuu(), 4);
            EXPECT_EQ(r.d.SuuryouDoshitsu[7], 5);
        } else {
            EXPECT_EQ(r.d.SuuryouJyouken, own);
            ASSERT_EQ(own->AnctyouList()->count(), 1);
            EXPECT_EQ(own->AnctyouList()->item(1)->AncHonsuu(), 9);
            EXPECT_TRUE(r.d.SuuryouDoshitsu == classes);
        }
    }
}

// The project has one set of quantity conditions: the hand-over asks before it replaces what the
// engineer typed in them, naming it; いいえ (the default button) leaves the very conditions and the
// soil classes as they were, writes none of the hand-over's and opens no window; conditions without
// anything typed are replaced without a question.
TEST(Retaining, TheHandOverAsksBeforeReplacingTypedConditions)
{
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        Rig r;
        playStates(r, {3});
        r.soil.answers = {-1};
        r.d.SuuryouJyouken->AnctyouList()->AddNew();
        if (typed) {
            r.d.SuuryouJyouken->setPlateHaba(210.0);
            r.d.SuuryouJyouken->AnctyouList()->item(1)->setAncHonsuu(11);
        }
        const std::shared_ptr<CDataSuuryouJyouken> own = r.d.SuuryouJyouken;
        const SoilClassTable classes = r.d.SuuryouDoshitsu;
        r.gaisan.onSetSuuryouJyouken = [&r] {
            r.d.SuuryouDoshitsu[7] = 5;
            r.d.SuuryouJyouken->InitData();
        };
        r.d.QuantitiesCase = QuantityCase::Of(r.d.AncInput);
        const QuantityCase slopeCase = r.d.QuantitiesCase;
        r.quantity.onShow = [](CDataSuuryouJyouken&) {}; // confirmed, when shown
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        int asked = 0;
        for (const msg::Request& m : r.messages.calls())
            if (m.text.startsWith(QStringLiteral("数量計算の条件には、入力した"))) {
                ++asked;
                EXPECT_TRUE(m.text.startsWith(QStringLiteral("数量計算の条件には、入力したプレート・本数があります。")));
                EXPECT_EQ(m.buttons(), msg::vbYesNo);
                EXPECT_EQ(m.defaultButton(), msg::vbDefaultButton2);
            }
        EXPECT_EQ(asked, typed ? 1 : 0);
        if (typed) {
            EXPECT_TRUE(r.only("Quantity").empty()) << "the conditions were shown replaced";
            EXPECT_TRUE(r.only("SetSuuryouJyouken 1").empty());
            EXPECT_EQ(r.d.SuuryouJyouken, own);
            EXPECT_EQ(own->PlateHaba(), 210.0);
            EXPECT_EQ(own->AnctyouList()->item(1)->AncHonsuu(), 11);
            EXPECT_TRUE(r.d.SuuryouDoshitsu == classes);
            EXPECT_EQ(r.d.QuantitiesCase, slopeCase);
            continue;
        }
        ASSERT_EQ(r.only("Quantity").size(), 1u);
        EXPECT_NE(r.d.SuuryouJyouken, own);
        // The earth-retaining anchor's conditions are of no slope case.
        EXPECT_FALSE(r.d.QuantitiesCase.recorded());
    }
}

TEST(Retaining, TheTakeOverFillsTheReactionBodyRecordAndTheWaleIsDesigned)
{
    for (uint8_t flag : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(flag);
        Rig r;
        playStates(r, {2});
        r.d.DodomeAncInput.setEntryFlag(0, flag);
        r.d.HanInput.setWaleSpacing(-5.0f);
        r.d.HanInput.setWaleResult(99);
        testsupport::writeFile(r.prog() + mdlMain::kAncMResFileName, kInterchange);
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        const HanDesignRecord& h = r.d.HanInput;
        EXPECT_EQ(h.waleSpacing(), flag == 0 ? 2.5f : -5.0f);
        EXPECT_EQ(h.waleInclination(), 30.0f);
        EXPECT_EQ(h.waleTd(), 567.5f);
        EXPECT_EQ(h.takenSpans(), 135.0f);
        EXPECT_EQ(h.waleDrillDiameter(), 135.0f);
        EXPECT_EQ(h.groupValue(1), 300.0f);
        EXPECT_EQ(h.walePlateSide(), 300.0f);
        EXPECT_EQ(h.waleTdHorizontal(), 491.5f);
        EXPECT_EQ(h.waleTdVertical(), 283.75f);
        EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kEarthRetainingGroup, 1), 1);
        EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kEarthRetainingCopyGroup, 4), 4);
        EXPECT_FALSE(QFile::exists(r.prog() + mdlMain::kAncMResFileName));
        // The wale was designed: its result code is written.
        EXPECT_NE(h.waleResult(), 99);
    }
}

// After the anchors the wale carries the anchors' horizontal force: a support reaction of
// 150 kN/m with anchors a = 2.00 m apart at α = 30° gives Td = 150 · 2.00 / cos 30° = 346.41 kN
// and Th = Td · cos 30° = 300 kN; w = Th / a = 150 kN/m on three equal spans of 2.00 m:
// M = 0.1 · 150 · 2.00² = 60 kN·m, S = 0.6 · 150 · 2.00 = 180 kN. The drilling diameter and
// the plate side taken over with it change nothing. Without the horizontal force in the file
// (0) the wale falls back to Td · cos α / a, the same figures.
TEST(Retaining, TheWaleAfterTheTakeOverCarriesTheHorizontalAnchorForce)
{
    struct Case {
        const char* what;
        QByteArray file;
        float th;          // +1212 after the take-over
        double w, M, S;    // kN/m, kN·m, kN
    };
    const Case cases[] = {
        {"with the file's Th", "1,2,False,0,30,346.41,135,300,300,173.205\r\n1,2,3,4\r\n", 300.0f, 150, 60, 180},
        {"without it", "1,2,False,0,30,346.41,135,300,0,0\r\n1,2,3,4\r\n", 0.0f, 150, 60, 180},
        // Th alone decides: a file whose Th is half of Td·cos α halves the load.
        {"a Th of its own", "1,2,False,0,30,346.41,90,250,150,86.6\r\n1,2,3,4\r\n", 150.0f, 75, 30, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        playStates(r, {2});
        r.d.DodomeAncInput.setEntryFlag(0, 0);
        testsupport::writeFile(r.prog() + mdlMain::kAncMResFileName, c.file);
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        const HanDesignRecord& h = r.d.HanInput;
        EXPECT_EQ(h.waleTdHorizontal(), c.th);
        EXPECT_EQ(h.waleSpacing(), 2.0f);
        EXPECT_NEAR(h.waleLoadUsed(), c.w, 0.01);
        EXPECT_NEAR(h.waleMoment(), c.M, 0.01);
        EXPECT_NEAR(h.waleShear(), c.S, 0.01);
    }
}

TEST(Retaining, WithoutTheInterchangeFileTheWaleIsNotDesigned)
{
    Rig r;
    playStates(r, {2});
    r.d.HanInput.setWaleResult(99);
    const HanDesignRecord before = r.d.HanInput;
    r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
    EXPECT_EQ(r.m().TakeOverAncMResult(), 1);
    EXPECT_EQ(r.d.HanInput.waleResult(), 99);
    EXPECT_EQ(r.d.HanInput.waleTd(), before.waleTd());
}

// The settings screen that leaves wale values (the engine has them) fills the tendon groups of
// the auxiliary record for the run; a run that then designs no wale (no design taken, no
// interchange file) takes them back with the limits it copied, and the reaction-body records are
// as they were. A run that designs the wale keeps what its interchange file gives.
TEST(Retaining, TheSettingsScreenFillsTheWaleValuesWhenTheEngineHasThem)
{
    for (const bool designed : {false, true}) {
        SCOPED_TRACE(designed ? "the wale designed" : "no wale designed");
        Rig r;
        playStates(r, {0, 2});
        r.anc->dodomeReady = 1;
        r.anc->limits.setRetainingAlphaMin(5.0f);
        r.anc->limits.setRetainingAlphaMax(45.0f);
        r.d.HanAuxInput.setGroupValue(HanAuxRecord::kEarthRetainingCopyGroup, 1, 9);
        r.d.HanAuxInput.setGroupValue(HanAuxRecord::kEarthRetainingCopyGroup, 5, 8);
        const QByteArray aux = r.d.HanAuxInput.bytes();
        const QByteArray han = r.d.HanInput.bytes();
        // What the run's second screen sees: the groups the first one filled.
        std::optional<HanAuxRecord> during;
        const auto screen = r.anc->onSettings;
        r.anc->onSettings = [&](const AncDesignRecord& a, AncDesignRecord& b, int16_t& c, int16_t& e) {
            if (r.only("AncSettings").size() == 1)
                during = r.d.HanAuxInput;
            screen(a, b, c, e);
        };
        if (designed)
            testsupport::writeFile(r.prog() + mdlMain::kAncMResFileName, kInterchange);
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        ASSERT_TRUE(during.has_value());
        // The work record the screen left (empty here) gives the first four values of group 4,
        // the fifth keeps its value, and group 4 is copied over group 3.
        EXPECT_EQ(during->groupValue(HanAuxRecord::kEarthRetainingCopyGroup, 1), 0);
        EXPECT_EQ(during->groupValue(HanAuxRecord::kEarthRetainingCopyGroup, 5), 8);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(during->groupValue(HanAuxRecord::kEarthRetainingGroup, k),
                      during->groupValue(HanAuxRecord::kEarthRetainingCopyGroup, k));
        if (designed) {
            // The interchange file's tendon (1, 2, 3, 4) for the wale, with its limits.
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(r.d.HanAuxInput.groupValue(HanAuxRecord::kEarthRetainingGroup, k), k);
            EXPECT_EQ(r.d.HanInput.anchorLimit(1), 45.0f);
        } else {
            EXPECT_TRUE(r.d.HanAuxInput.bytes() == aux) << "a run without a wale left its tendon";
            EXPECT_TRUE(r.d.HanInput.bytes() == han) << "a run without a wale left its limits";
        }
    }
}

// 数量計算 on the designs, "数量計算へ" in the soil classes, then "数量計算の条件" left without
// confirming: the hand-over is taken back and the run goes on as after a cancelled soil dialog,
// with the conditions screen shown again on its designs, and no wale is designed from the design
// handed over; the design is as before 数量計算. Taken there with OK, the run ends in the wale.
TEST(Retaining, AQuantityHandOverLeftUnconfirmedShowsTheConditionsAgain)
{
    for (const bool thenAccepted : {false, true}) {
        SCOPED_TRACE(thenAccepted ? "then OK" : "then キャンセル");
        Rig r;
        // The first screen's 計算 starts the run (0), its designs are shown (1) and handed over
        // (3); the screen shown again is answered OK (2, the file kept) or キャンセル (2, removed).
        playStates(r, {0, 3, 2});
        r.soil.answers = {-1};
        r.anc->limits.setRetainingAlphaMin(5.0f);
        r.anc->limits.setRetainingAlphaMax(45.0f);
        r.d.HanInput.setWaleResult(99);
        testsupport::writeFile(r.prog() + mdlMain::kAncMResFileName, kInterchange); // the hand-over's
        std::optional<QByteArray> atHandOver;
        r.gaisan.onSetSuuryouJyouken = [&r] { r.d.SuuryouJyouken->setTd(319.25f); };
        r.quantity.onShow = nullptr; // left without confirming
        const auto screen = r.anc->onSettings;
        r.anc->onSettings = [&](const AncDesignRecord& a, AncDesignRecord& b, int16_t& c, int16_t& e) {
            if (r.only("AncSettings").size() == 1)
                atHandOver = projectfile::DesignImage(r.d); // the designs shown, before 数量計算
            screen(a, b, c, e);
            if (r.only("AncSettings").size() == 3) {
                // Shown again: what the design holds is what it held before 数量計算.
                EXPECT_TRUE(atHandOver && projectfile::DesignImage(r.d) == *atHandOver) << "the hand-over was not taken back";
                if (!thenAccepted)
                    QFile::remove(r.prog() + mdlMain::kAncMResFileName);
            }
        };
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        Journal seen;
        for (const auto& e : r.journal)
            if (e == "AncSettings" || e.rfind("Soil", 0) == 0 || e == "Quantity")
                seen.push_back(e);
        EXPECT_EQ(seen, (Journal{"AncSettings", "AncSettings", "Soil 1", "Quantity", "AncSettings"}));
        EXPECT_EQ(r.anc->state, 2);
        EXPECT_EQ(r.d.HanInput.waleResult() != 99, thenAccepted) << "the wale after the cancelled hand-over";
        EXPECT_FALSE(r.d.SuuryouJyouken->Td() == 319.25f) << "the cancelled conditions were kept";
    }
}

TEST(Retaining, RelocationAndScaffoldAreSwitchedOffOnYes)
{
    struct Case {
        int answer;
        bool stops;
    };
    for (const Case c : {Case{msg::vbYes, false}, Case{msg::vbNo, true}}) {
        SCOPED_TRACE(c.answer);
        Rig r;
        playStates(r, {2});
        r.d.CostSettings.setRelocationOn(-1);
        r.d.CostSettings.setRelocationLength(vb::kUnsetDouble);
        r.messages.queue(c.answer);
        r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
        ASSERT_GE(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text,
                  QStringLiteral("土留めアンカー工では、ボーリングマシン移設および足場工の計上はしないため、\n"
                                 "概算工事費設定のチェックを外しますが、よろしいですか？"));
        if (c.stops) {
            EXPECT_EQ(r.messages.calls().back().text, QStringLiteral("移設工の施工延長が未入力です。\r設定しなおしてください。"));
            EXPECT_TRUE(r.saw("CostSettings"));
            EXPECT_FALSE(r.saw("AncSettings"));
        } else {
            EXPECT_EQ(r.d.CostSettings.relocationOn(), 0);
            EXPECT_EQ(r.d.CostSettings.scaffoldOn(), 0);
            EXPECT_TRUE(r.saw("AncSettings"));
        }
    }
}

// The wale button checks nothing; a wale designed takes the second limit pair into the record, a
// wale the engine cannot calculate (no spacing or load handed over: 計算できません) designs
// nothing and leaves the record as it was.
TEST(Retaining, TheWaleButtonChecksNothingAndTakesTheSecondLimitPair)
{
    for (const bool handedOver : {true, false}) {
        SCOPED_TRACE(handedOver ? "spacing and load handed over" : "nothing handed over");
        Rig r;
        r.cost->tankaValid = 0; // never asked about
        r.anc->limits.setSingleAlphaMin(1.0f);
        r.anc->limits.setSingleAlphaMax(2.0f);
        r.anc->limits.setRetainingAlphaMin(5.0f);
        r.anc->limits.setRetainingAlphaMax(45.0f);
        if (handedOver) {
            r.han->SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/")); // the wale sections
            r.d.HanInput.setWaleTd(300.0f);
            r.d.HanInput.setWaleSpacing(2.0f);
            r.d.HanInput.setWaleInclination(30.0f);
        }
        const QByteArray given = r.d.HanInput.bytes();
        r.d.DesignModified = handedOver ? 0 : -1;
        r.m().cmdDodome_Click(commands::RetainingWork::SteelWales);
        EXPECT_TRUE(r.messages.calls().empty());
        EXPECT_FALSE(r.saw("AncSettings"));
        if (handedOver) {
            EXPECT_NE(r.d.HanInput.waleResult(), 1);
            EXPECT_EQ(r.d.HanInput.anchorLimit(0), 5.0f);
            EXPECT_EQ(r.d.HanInput.anchorLimit(1), 45.0f);
            EXPECT_EQ(r.d.DesignModified, -1);
        } else {
            EXPECT_TRUE(r.d.HanInput.bytes() == given);
            EXPECT_EQ(r.d.DesignModified, -1); // kept, never cleared
        }
    }
}

// 鋼製腹起こし工計算 heads its report with the anchor the project's records took over (as in a
// project just opened, whose run was of another process), and with no anchor at all once the
// records hold none (a project opened after one that had), never with the anchor of before.
TEST(Retaining, TheWaleReportNamesTheAnchorOfTheProjectsRecords)
{
    Rig r;
    const int32_t g = HanAuxRecord::kEarthRetainingGroup;
    const int16_t codes[] = {1, 10, 1, 3};
    for (int k = 1; k <= 4; ++k)
        r.d.HanAuxInput.setGroupValue(g, k, codes[k - 1]);
    r.d.HanInput.setWaleInclination(25.0f);
    r.d.HanInput.setWaleDrillDiameter(135.0f);
    r.anc->tendonNames[QStringLiteral("1,10,1,3")] = QStringLiteral("4S15.2");
    r.m().cmdDodome_Click(commands::RetainingWork::SteelWales);
    const Pavek16::HanReportInfo& taken = r.d.HanEngine->WaleReport();
    EXPECT_EQ(taken.AncInfo, QStringLiteral("土留めアンカー工"));
    EXPECT_EQ(taken.TendonSpec, QStringLiteral("4S15.2"));
    EXPECT_EQ(taken.Angle, QStringLiteral("25"));
    EXPECT_EQ(taken.DrillDiameter, QStringLiteral("135"));

    for (int k = 1; k <= 4; ++k)
        r.d.HanAuxInput.setGroupValue(g, k, 0);
    r.m().cmdDodome_Click(commands::RetainingWork::SteelWales);
    const Pavek16::HanReportInfo& none = r.d.HanEngine->WaleReport();
    EXPECT_TRUE(none.AncInfo.isEmpty());
    EXPECT_TRUE(none.TendonSpec.isEmpty());
    EXPECT_TRUE(none.Angle.isEmpty());
    EXPECT_TRUE(none.DrillDiameter.isEmpty());
}
