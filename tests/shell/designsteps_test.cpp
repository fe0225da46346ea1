// The design steps of the main window and their chaining: calculation buttons ⇄ settings
// buttons through the next-step answers of the engines' screens, the cost checks before a
// step, the reaction-body input check, and the enabled state of the main window around the
// automatic-design screen.
#include "mainmenu_rig.h"

#include "testsupport.h"

#include "platform/vbnum.h"

using namespace shellrig;

namespace {

// The calls of the engines' screens and of the windows, in order (the automatic design shows
// its screen twice: once when it is loaded anew, once to bring it on view).
Journal steps(const Rig& r)
{
    Journal out;
    // Names are compared whole, so other screen entries such as Screen.Unload or
    // Screen.ShowKekkaList drop out and the expected lists stay short.
    for (const auto& e : r.journal)
        if (e == "AncSettings" || e == "HanSettings" || e == "CostSettings" || e == "HanCalculate"
            || e == "AnchorCalc" || e == "Quantity" || e == "Screen.Show")
            out.push_back(e);
    return out;
}

// The anchor settings screen answers the next steps of `next` in turn, then none.
void scriptAnchorNext(Rig& r, std::deque<uint8_t> next)
{
    // The callback outlives this function and std::function needs it copyable, so the queue is
    // held by a shared pointer. The rig is captured by reference and must outlive the callback.
    auto queue = std::make_shared<std::deque<uint8_t>>(std::move(next));
    // The first answer is in place before the screen is opened, and the callback sets it again on
    // the first call. With {3} the first visit answers 3 and empties the queue; a second visit
    // answers 0, which ends the chain.
    r.anc->settingsState = queue->empty() ? 0 : queue->front();
    r.anc->onSettings = [&r, queue](const AncDesignRecord&, AncDesignRecord&, int16_t&, int16_t&) {
        // Setting onSettings replaces the rig's own handling, so the script has to journal the
        // visit itself; the expected lists hold one AncSettings per visit.
        r.journal.push_back("AncSettings");
        r.anc->settingsState = queue->empty() ? 0 : queue->front();
        if (!queue->empty())
            queue->pop_front();
    };
}

// The reaction-body settings screen answers `state` the first time, then none.
void scriptHanNext(Rig& r, int16_t state)
{
    auto first = std::make_shared<bool>(true);
    r.hanScreens->onSettings = [&r, first, state](HanDesignRecord&, Pavek16::HanInputSet&) {
        // Answering the same state on every visit could send a chain round in a loop, so a later
        // visit answers 0. The flag is shared so that copies of the callback agree on whether the
        // first visit is over.
        r.hanScreens->settingsState = *first ? state : 0;
        *first = false;
    };
}

} // namespace

TEST(DesignSteps, SettingsScreensChainIntoTheStepTheUserChose)
{
    // script prepares the fakes, start presses one button, and expected is the journal as filtered
    // by steps().
    struct Case {
        const char* name;
        std::function<void(Rig&)> script;
        std::function<void(Rig&)> start;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"anchor settings → anchor calculation", [](Rig& r) { scriptAnchorNext(r, {2}); },
         [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::Anchor); }, {"AncSettings", "AnchorCalc"}},
        {"anchor settings → reaction-body settings → reaction-body calculation",
         [](Rig& r) {
             // Two links in one chain: the anchor settings answer 3, which opens the reaction-body
             // settings, and these answer 1, which starts the calculation.
             scriptAnchorNext(r, {3});
             scriptHanNext(r, 1);
         },
         [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::Anchor); }, {"AncSettings", "HanSettings", "HanCalculate"}},
        {"anchor settings → automatic design", [](Rig& r) { scriptAnchorNext(r, {4}); },
         [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::Anchor); }, {"AncSettings", "Screen.Show", "Screen.Show"}},
        {"reaction-body settings → automatic design", [](Rig& r) { scriptHanNext(r, 2); },
         [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::ReactionBody); }, {"HanSettings", "Screen.Show", "Screen.Show"}},
        {"cost settings answer 2 → automatic design", [](Rig& r) { r.cost->settingsAnswer = 2; },
         [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::Cost); }, {"CostSettings", "Screen.Show", "Screen.Show"}},
        {"anchor calculation → anchor settings", [](Rig& r) { r.anchorCalc.answers = {1}; },
         [](Rig& r) { r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation); }, {"AnchorCalc", "AncSettings"}},
        {"anchor calculation calculated → reaction-body calculation", [](Rig& r) { r.anchorCalc.answers = {2}; },
         [](Rig& r) { r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation); }, {"AnchorCalc", "HanCalculate"}},
        {"reaction-body calculation result → reaction-body settings", [](Rig& r) { r.hanScreens->resultState = 1; },
         [](Rig& r) { r.m().cmdAnchor_Click(commands::DesignStep::ReactionBodyCalculation); }, {"HanCalculate", "HanSettings"}},
        {"anchor calculation with quantities → quantity conditions", [](Rig& r) { r.anchorCalc.answers = {3}; },
         [](Rig& r) { r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation); }, {"AnchorCalc", "Quantity"}},
        {"settings with no next step end there", [](Rig&) {}, [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::Anchor); },
         {"AncSettings"}},
        {"an index that is no button does nothing", [](Rig&) {}, [](Rig& r) {
             // The casts make enum values that belong to no button. Both clicks must fall through
             // without a screen or a calculation, hence the empty expected list.
             r.m().cmdAnchor_Click(static_cast<commands::DesignStep>(1));
             r.m().cmdCommon_Click(static_cast<commands::SettingsScreen>(3));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own rig, since the journal, the scripted answers and the design data
        // would otherwise carry over. The script must run before the start because the first click
        // already uses the answers.
        Rig r;
        c.script(r);
        c.start(r);
        EXPECT_EQ(steps(r), c.expected);
    }
}

TEST(DesignSteps, TheAnchorCalculationRefreshesItsBackupAfterTheStepItStarted)
{
    Rig r;
    // Answer 2 means calculated and leads on to the reaction-body calculation within the same
    // click, so the backups are looked at after both steps have run.
    r.anchorCalc.answers = {2};
    r.anc->calcCount = 7;
    // The reaction-body calculation (started by the answer 2) changes the record's district.
    r.hanScreens->resultState = 0;
    // The record and its backup start with different site names, so the later check can only
    // succeed if the backup was really taken again during the click.
    r.d.AncInput.setSiteName(QStringLiteral("前"));
    r.d.AncDataBackup.setSiteName(QStringLiteral("古い"));
    r.han->setType(1);
    r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    // The count of 7 was set on the anchor engine only; finding it in the reaction-body record
    // shows that it is handed from one step to the next.
    EXPECT_EQ(r.d.HanInput.calcCount(), 7);
    EXPECT_EQ(r.d.AncDataBackup.siteName(), QStringLiteral("前"));
    EXPECT_EQ(r.d.HanDataBackup.calcCount(), 7); // the reaction-body calculation took its backup
}

// A button whose window is not built yet says so, once, instead of doing nothing: the anchor
// calculation, the quantities, and the quantity hand-over of the earth-retaining anchors.
TEST(DesignSteps, AWindowThatIsNotThereIsAnnouncedInsteadOfDoingNothing)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> remove;
        std::function<void(Rig&)> press;
    };
    const Case cases[] = {
        {"アンカー工計算", [](Rig& r) { r.later.frmAnchorCalc = nullptr; },
         [](Rig& r) { r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation); }},
        {"数量計算", [](Rig& r) { r.later.frmSuuryouJyouken = nullptr; },
         [](Rig& r) { r.m().cmdSuuryouList_Click(); }},
        {"土留めアンカー工計算 handing over the quantities",
         [](Rig& r) {
             r.later.DlgSuuryouDoshitsu = nullptr;
             // This path reaches the quantity window only through the engine's answer: the screen
             // has to be opened first, and the state 3 it leaves behind asks for the hand-over.
             r.anc->onSettings = [&r](const AncDesignRecord&, AncDesignRecord&, int16_t&, int16_t&) {
                 r.anc->state = 3; // the engine hands the quantities over
             };
         },
         [](Rig& r) { r.m().cmdDodome_Click(commands::RetainingWork::Anchors); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.remove(r);
        // The window is removed first and the menu logic is then built again from r.later, so it
        // starts out with the window already absent.
        r.logic = std::make_unique<shell::MainMenuLogic>(r.d, r.s, r.host, r.files, r.later);
        c.press(r);
        // Exactly one message is allowed. Its text is compared with the literal and with the
        // shared WindowMissingMessage, so that the two cannot drift apart.
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("この機能の画面が組み込まれていないため、実行できません。"));
        EXPECT_EQ(r.messages.calls()[0].text, autodesign::WindowMissingMessage());
        EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbInformation);
        EXPECT_EQ(r.messages.calls()[0].title, msg::appTitle());
        // A main window left disabled here could not be used again, as there is no screen whose
        // closing would enable it.
        EXPECT_TRUE(r.host.enabled);
        EXPECT_TRUE(r.only("Quantity").empty());
    }
}

TEST(DesignSteps, AnAnchorCalculationWithMissingReactionBodyValuesOpensTheReactionBodySettings)
{
    Rig r;
    r.anchorCalc.answers = {2};
    // The flag -1 makes the bearing value required and the 0 makes it count as missing. That is
    // the case CheckHanInputs reports as code 2, so HanCalculate must not appear in the journal
    // and the settings open in its place.
    r.d.HanInput.setQaFlag(-1);
    r.d.HanInput.setQa(0);
    r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    EXPECT_EQ(steps(r), (Journal{"AnchorCalc", "HanSettings"}));
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].title, QStringLiteral("入力条件エラー"));
}

TEST(DesignSteps, QuantityHandOverCarriesTheScaffoldAndRelocationFlags)
{
    Rig r;
    r.anchorCalc.answers = {3};
    r.d.CostSettings.setScaffoldOn(-1);
    // Width and height are filled in because a scaffold that is switched on with a missing measure
    // stops the step at the cost checks, and the quantity window would not be reached.
    r.d.CostSettings.setScaffoldWidth(1.5);
    r.d.CostSettings.setScaffoldHeight(2.0);
    r.d.CostSettings.setRelocationOn(0);
    r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    // The flags arrive as the 16-bit truth values of the record, -1 for on and 0 for off, and are
    // not turned into 1 and 0.
    EXPECT_EQ(r.quantity.seenAshiba, -1);
    EXPECT_EQ(r.quantity.seenIsetu, 0);
}

// A screen confirmed with a change marks the design; one only looked at (cancelled, or confirmed
// as it was) marks nothing and keeps a change pending from before.
TEST(DesignSteps, ASettingsScreenMaySetTheUnsavedFlagButNeverClearIt)
{
    // before and after are the values of DesignModified around the click, with -1 for changed.
    // Index picks the screen: 0 anchor, 1 reaction body, 2 cost.
    struct Case {
        const char* name;
        int16_t before;
        std::function<void(Rig&)> answer; // how the screen answers
        int Index;
        int16_t after;
    };
    auto ancModified = [](int16_t value) {
        return [value](Rig& r) {
            // The anchor screen reports a change through its third parameter. With before at -1
            // and an answer of 0 the flag must still be -1, so the answer may only be merged into
            // the flag, not assigned to it.
            r.anc->onSettings = [value](const AncDesignRecord&, AncDesignRecord&, int16_t& modified, int16_t&) {
                modified = value;
            };
        };
    };
    const std::vector<Case> cases = {
        {"anchor screen unchanged keeps a pending change", -1, ancModified(0), 0, -1},
        {"anchor screen changed marks", 0, ancModified(-1), 0, -1},
        {"anchor screen unchanged on a saved design", 0, ancModified(0), 0, 0},
        {"reaction screen cancelled keeps a pending change", -1, [](Rig& r) { r.hanScreens->settingsAnswer = 0; }, 1,
         -1},
        {"reaction screen confirmed with a change marks", 0, [](Rig& r) {
             r.hanScreens->settingsAnswer = -1;
             // The reaction-body screen has no such parameter: the same confirming answer -1 marks
             // the design here, where the bearing value grows by 50, but not in the next case,
             // where the record comes back equal. The contents decide, not the answer.
             r.hanScreens->onSettings = [](HanDesignRecord& h, Pavek16::HanInputSet&) { h.setQa(h.qa() + 50); };
         }, 1, -1},
        {"reaction screen confirmed as it was marks nothing", 0, [](Rig& r) { r.hanScreens->settingsAnswer = -1; }, 1,
         0},
        {"cost screen cancelled keeps a pending change", -1, [](Rig& r) { r.cost->settingsAnswer = 0; }, 2, -1},
        {"cost screen cancelled on a saved design", 0, [](Rig& r) { r.cost->settingsAnswer = 0; }, 2, 0},
        {"cost screen confirmed with a change marks", 0, [](Rig& r) {
             r.cost->settingsAnswer = 1;
             // As with the reaction body, confirming with 1 is not enough; the settings that come
             // back must differ from those handed in.
             r.cost->onSettings = [](Ostrel16::FakeGaisanEngine& e) { e.settings.setScaffoldOn(-1); };
         }, 2, -1},
        {"cost screen confirmed as it was marks nothing", 0, [](Rig& r) { r.cost->settingsAnswer = 1; }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.answer(r);
        r.d.DesignModified = c.before;
        r.m().cmdCommon_Click(static_cast<commands::SettingsScreen>(c.Index));
        EXPECT_EQ(r.d.DesignModified, c.after);
    }
}

TEST(DesignSteps, TheCostCommandEndsSilentlyWhenTheEngineCannotDescribeASpecification)
{
    Rig r;
    // One specification is needed so that the engine is asked to describe a row at all; its flag
    // of 0 then refuses it.
    r.d.AncInput.setTendonCount(1);
    r.anc->costRowFlag = 0;
    r.d.DesignModified = -1;
    r.m().cmdCommon_Click(commands::SettingsScreen::Cost);
    EXPECT_EQ(r.cost->count("SettingsDialog"), 0);
    EXPECT_TRUE(r.messages.calls().empty());
    // Leaving early must not touch a change that was pending before, so the flag set above has to
    // survive.
    EXPECT_EQ(r.d.DesignModified, -1);
}

TEST(DesignSteps, TheCostScreenGivesBackTheMaintenanceValuesOfEachSpecification)
{
    Rig r;
    // The anchor record has two specifications and the earth-retaining record one, so that a
    // mix-up of the two groups or of the rows within them would show.
    r.d.AncInput.setTendonCount(2);
    r.d.AncInput.setTendonCostValue(1, 4);
    r.d.DodomeAncInput.setTendonCount(1);
    r.anc->costRowValue = 9;
    r.cost->onSettings = [](Ostrel16::FakeGaisanEngine& e) {
        // The first index picks the record, 0 for AncInput and 1 for DodomeAncInput; the second is
        // the specification counted from 0. Value3 and Value4 come back as maintenance values 0
        // and 1, so rows[0][1].Value4 = 30 ends in tendonMaintenance(1, 1).
        e.rows[0][1].Value3 = 10;
        e.rows[0][1].Value4 = 30;
        e.rows[1][0].Value3 = 5;
        e.settings.setMaintenanceSetting(3);
    };
    // The values are taken back after a confirming answer, here 1.
    r.cost->settingsAnswer = 1;
    r.m().cmdCommon_Click(commands::SettingsScreen::Cost);
    ASSERT_EQ(r.cost->rows[0].size(), 2u);
    EXPECT_EQ(r.cost->rows[0][1].Value1, 9); // handed in: the engine's value, then the record's
    EXPECT_EQ(r.cost->rows[0][1].Value2, 4);
    EXPECT_EQ(r.d.AncInput.tendonMaintenance(1, 0), 10);
    EXPECT_EQ(r.d.AncInput.tendonMaintenance(1, 1), 30);
    EXPECT_EQ(r.d.DodomeAncInput.tendonMaintenance(0, 0), 5);
    EXPECT_EQ(r.d.CostSettings.maintenanceSetting(), 3);
}

// The thickness belongs to the combination of group, method and type, not to a position in the
// list. Rebuilding the list after the anchor settings must therefore look up each new
// specification among the old items.
TEST(DesignSteps, TheAnchorSettingsKeepTheThicknessOfSpecificationsThatStay)
{
    Rig r;
    auto item = r.d.ThicknessList->AddNew();
    item->setAncGroup(1);
    item->setAncMethod(2);
    item->setAncType(3);
    item->setThickness(45);
    r.anc->onSettings = [](const AncDesignRecord&, AncDesignRecord& out, int16_t&, int16_t&) {
        // The first specification (1, 2, 3) matches the item above and keeps its 45. The second
        // (1, 5, 0) shares only the group, so it gets a new item whose thickness is unset.
        out.setTendonCount(2);
        out.setTendonGroup(0, 1);
        out.setTendonMethod(0, 2);
        out.setTendonType(0, 3);
        out.setTendonGroup(1, 1);
        out.setTendonMethod(1, 5);
        out.setTendonType(1, 0);
    };
    r.m().cmdCommon_Click(commands::SettingsScreen::Anchor);
    ASSERT_EQ(r.d.ThicknessList->count(), 2);
    // The list counts from 1 while the record's specifications count from 0, so item(1) belongs to
    // specification 0.
    EXPECT_EQ(r.d.ThicknessList->item(1)->Thickness(), 45);
    EXPECT_EQ(r.d.ThicknessList->item(2)->Thickness(), vb::kUnsetInt);
}

TEST(DesignSteps, CostFileChecksAskOnlyAboutTheFirstFileAndNoGoesOn)
{
    Rig r;
    r.cost->tankaValid = 0;
    r.cost->bugakariValid = 0;
    // One answer is queued for the one question expected, although both files are reported as
    // invalid. After No the step goes on without asking about the second file.
    r.messages.queue(msg::vbNo);
    r.anchorCalc.answers = {0};
    r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    const QString text = r.messages.calls()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("単価ファイルが見つからないか、H30年度版対応でないため\r")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("AncEsty/") + r.d.CostSettings.unitPriceFile()
                              + QStringLiteral("\r\r設定しなおしますか？")));
    EXPECT_EQ(r.messages.calls()[0].style, msg::vbYesNo + msg::vbInformation);
    EXPECT_EQ(steps(r), (Journal{"AnchorCalc"}));

    // Yes opens the cost settings instead of the step.
    Rig y;
    // Only the second file is invalid here, so its question comes up; the first file did not hide
    // it as it did above.
    y.cost->bugakariValid = 0;
    y.messages.queue(msg::vbYes);
    y.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    EXPECT_TRUE(y.messages.calls()[0].text.startsWith(QStringLiteral("歩掛ファイルが見つからないか、")));
    EXPECT_EQ(steps(y), (Journal{"CostSettings"}));
}

// A file that is there but holds a bad value: the question names the file, the line and the
// value the engine found, under the file's path.
TEST(DesignSteps, CostFileQuestionShowsWhatIsWrongWithTheFile)
{
    Rig r;
    r.cost->tankaValid = 0;
    const QString problem = QStringLiteral("/p/AncEsty/Tanka.t160 12行目: 値 \"-3600\" は0以上の数値ではありません。");
    r.cost->tankaProblems = {problem};
    r.messages.queue(msg::vbNo);
    r.anchorCalc.answers = {0};
    r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    // The engine's finding stands on its own line between the path and the closing question.
    // Without findings, as in the test before, the question follows the path directly.
    EXPECT_TRUE(r.messages.calls()[0].text.endsWith(QStringLiteral("AncEsty/") + r.d.CostSettings.unitPriceFile()
                                                    + QLatin1Char('\r') + problem
                                                    + QStringLiteral("\r\r設定しなおしますか？")))
        << r.messages.calls()[0].text.toStdString();
}

TEST(DesignSteps, MissingCostValuesStopTheStepAndOpenTheCostSettings)
{
    // Index is cast to a design step, so that the steps can be checked for different needs: the
    // last case uses 3, the reaction-body calculation.
    struct Case {
        const char* name;
        std::function<void(GaisanSettings&, AncDesignRecord&)> set;
        int Index;
        const char* message; // nullptr: the step runs
    };
    const std::vector<Case> cases = {
        {"maintenance setting missing without specifications",
         [](GaisanSettings& c, AncDesignRecord&) {
             c.setMaintenanceOn(-1);
             c.setMaintenanceSetting(-1);
         },
         2, "維持管理工の積算に関する値が未入力です。"},
        {"maintenance value of a specification missing",
         [](GaisanSettings& c, AncDesignRecord& a) {
             c.setMaintenanceOn(-1);
             c.setMaintenanceSetting(5);
             a.setTendonCount(1);
             a.setTendonMaintenance(0, 0, 10);
             // One of the two maintenance values is enough to stop the step: 10 is accepted and
             // the -1 next to it counts as missing.
             a.setTendonMaintenance(0, 1, -1);
         },
         2, "維持管理工の積算に関する値が未入力です。"},
        {"maintenance values of specifications beyond the count are not looked at",
         [](GaisanSettings& c, AncDesignRecord& a) {
             c.setMaintenanceOn(-1);
             c.setMaintenanceSetting(5);
             a.setTendonCount(0);
             // Slot 0 holds a missing value, but with a count of 0 it is a leftover and must not
             // block the step.
             a.setTendonMaintenance(0, 0, -1);
         },
         2, nullptr},
        {"relocation length missing",
         [](GaisanSettings& c, AncDesignRecord&) {
             c.setRelocationOn(-1);
             c.setRelocationLength(vb::kUnsetDouble);
         },
         0, "移設工の施工延長が未入力です。"},
        {"scaffold width missing",
         [](GaisanSettings& c, AncDesignRecord&) {
             c.setScaffoldOn(-1);
             c.setScaffoldWidth(vb::kUnsetDouble);
         },
         2, "足場工の足場の幅が未入力です。"},
        {"scaffold height missing",
         [](GaisanSettings& c, AncDesignRecord&) {
             c.setScaffoldOn(-1);
             // The width is given so that the height is the only scaffold measure missing and is
             // the one the message names.
             c.setScaffoldWidth(1.0);
             c.setScaffoldHeight(vb::kUnsetDouble);
         },
         0, "足場工のアンカーとの比高が未入力です。"},
        {"the reaction-body calculation does not need relocation or scaffold values",
         [](GaisanSettings& c, AncDesignRecord&) {
             c.setRelocationOn(-1);
             c.setRelocationLength(vb::kUnsetDouble);
             c.setScaffoldOn(-1);
             c.setScaffoldWidth(vb::kUnsetDouble);
         },
         3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.set(r.d.CostSettings, r.d.AncInput);
        r.m().cmdAnchor_Click(static_cast<commands::DesignStep>(c.Index));
        if (c.message) {
            ASSERT_EQ(r.messages.calls().size(), 1u);
            // The texts in the table hold only the first line; the request to set the values again
            // is common to them all and is added here.
            EXPECT_EQ(r.messages.calls()[0].text,
                      QString::fromUtf8(c.message) + QStringLiteral("\r設定しなおしてください。"));
            EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbInformation);
            EXPECT_EQ(steps(r), (Journal{"CostSettings"}));
        } else {
            EXPECT_TRUE(r.messages.calls().empty());
            EXPECT_FALSE(steps(r).empty());
            // Which step runs depends on the case, so it is only checked that something ran and
            // that it did not begin with the cost settings.
            EXPECT_NE(steps(r).front(), "CostSettings");
        }
    }
}

TEST(DesignSteps, ReactionBodyInputCheckFindsTheFirstMissingValue)
{
    struct Case {
        const char* name;
        // Each case spoils the rig's ready-made input in one place or a few; code is the number
        // CheckHanInputs must return, with 0 for nothing missing.
        std::function<void(HanDesignRecord&, Pavek16::SeinouKeisuu&)> set;
        int16_t code;
    };
    // Fills all six allowable stresses so that a case can then clear a single one. Call it before
    // clearing, or the cleared value is overwritten.
    auto allowables = [](HanDesignRecord& h) {
        for (int k = 0; k < 6; ++k)
            h.setAllowableStress(k, 1.0f);
    };
    const std::vector<Case> cases = {
        {"bearing required and zero", [](HanDesignRecord& h, auto&) {
             h.setQaFlag(-1);
             h.setQa(0);
         }, 2},
        {"beam values required: subgrade", [](HanDesignRecord& h, auto&) {
             // The overhang setting of 1 makes the beam values required. A zero subgrade reaction
             // gives 22, and in the next case a negative elasticity gives 23, so negative values
             // count as missing as well.
             h.setHalfPitchOverhang(1);
             h.setSubgradeReaction(0);
         }, 22},
        {"beam values required: elasticity", [](HanDesignRecord& h, auto&) {
             h.setHalfPitchOverhang(1);
             h.setBeamElasticity(-1);
         }, 23},
        {"allowable compression of a flat block", [allowables](HanDesignRecord& h, auto&) {
             allowables(h);
             h.setHanTypeIndex(HanTypeCode::FlatBlock);
             h.setAllowableCompression(0);
         }, 4},
        {"punching shear only for flat blocks and continuous plates", [allowables](HanDesignRecord& h, auto&) {
             allowables(h);
             h.setHanTypeIndex(HanTypeCode::CrossBlock);
             // The same zero that gives code 6 for a continuous plate in the next case is ignored
             // for a cross block.
             h.setAllowablePunchingShear(0);
         }, 0},
        {"punching shear of a continuous plate", [allowables](HanDesignRecord& h, auto&) {
             allowables(h);
             h.setHanTypeIndex(HanTypeCode::ContinuousPlate);
             h.setAllowablePunchingShear(0);
         }, 6},
        {"limit state of a frame: a safety factor unset", [](HanDesignRecord& h, Pavek16::SeinouKeisuu& s) {
             h.setHanTypeIndex(HanTypeCode::FrameSprayed);
             h.setDesignMethod(0);
             // Reset leaves a complete set of factors, as the case "limit state complete" shows.
             // It has to come first, since calling it after the single value is unset would fill
             // that value again.
             s.Reset();
             s.GammaKeisuu()->setGamma5(2, vb::kUnsetSingle);
         }, 21},
        {"limit state: Young's modulus unset", [](HanDesignRecord& h, Pavek16::SeinouKeisuu& s) {
             h.setDesignMethod(0);
             s.Reset();
             s.setYoungModulus(vb::kUnsetSingle);
         }, 11},
        {"limit state: crack factor type 3 without its value", [](HanDesignRecord& h, Pavek16::SeinouKeisuu& s) {
             h.setDesignMethod(0);
             s.Reset();
             s.setCrackWidthFactorType(3);
             s.setCrackWidthFactorValue(vb::kUnsetSingle);
         }, 19},
        {"limit state complete", [](HanDesignRecord& h, Pavek16::SeinouKeisuu& s) {
             h.setDesignMethod(0);
             s.Reset();
         }, 0},
        {"type 5 needs the ultimate bearing capacity", [allowables](HanDesignRecord& h, auto&) {
             allowables(h);
             h.setHanTypeIndex(5);
             h.setUltimateBearing(0);
         }, 9},
        {"type 5 then the allowable stresses, punching shear left out", [allowables](HanDesignRecord& h, auto&) {
             allowables(h);
             h.setHanTypeIndex(5);
             h.setUltimateBearing(100);
             // Two values are missing on purpose. The punching shear is passed over for type 5, so
             // the result is the tension's code 8 and not 6.
             h.setAllowablePunchingShear(0);
             h.setAllowableTension(0);
         }, 8},
        {"types above 5 only need the bearing capacity", [](HanDesignRecord& h, auto&) {
             h.setHanTypeIndex(9);
             for (int k = 0; k < 6; ++k)
                 h.setAllowableStress(k, 0);
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // The factors are a separate object beside the record, so a case can change either one;
        // both belong to the same rig the check reads from.
        c.set(r.d.HanInput, *r.d.HanSectionObjects.SeinouKeisuu);
        EXPECT_EQ(r.m().CheckHanInputs(), c.code);
    }
}

TEST(DesignSteps, ReactionBodyMessagesNameTheMaterialWhereTheyMust)
{
    Rig r;
    // The material's name is built into message 10, twice, but not into 23 or 2. An unusual place
    // to change it by accident is the shared wording, so the three full texts are compared.
    r.d.HanInput.setMaterial(QStringLiteral("モルタル"));
    r.m().ShowHanInputError(10);
    r.m().ShowHanInputError(23);
    r.m().ShowHanInputError(2);
    ASSERT_EQ(r.messages.calls().size(), 3u);
    EXPECT_EQ(r.messages.calls()[0].text,
              QStringLiteral("モルタルの設計基準強度（圧縮強度の特性値）が入力されていません。\r"
                             "[反力体設定]より、モルタルの設計基準強度（圧縮強度の特性値）の入力を行って下さい。"));
    // This text has no comma after the name of the settings command, unlike the other two; the
    // difference is part of the expected wording.
    EXPECT_EQ(r.messages.calls()[1].text,
              QStringLiteral("梁の弾力係数が入力されていません。\r[反力体設定]より梁の弾力係数の入力を行って下さい。"));
    EXPECT_EQ(r.messages.calls()[2].text, QStringLiteral("地盤の許容支持力が入力されていません。\r"
                                                         "[反力体設定]より、地盤の許容支持力の入力を行って下さい。"));
    EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbExclamation);
    EXPECT_EQ(r.messages.calls()[0].title, QStringLiteral("入力条件エラー"));
}

TEST(DesignSteps, ClampCleansRowsOneToFourAndTheBearingCapacity)
{
    Rig r;
    HanDesignRecord& h = r.d.HanInput;
    // Rows 5 and 6 get the same bad values as the first four, so that the test also shows where
    // the clamping stops.
    for (int row = 1; row <= 6; ++row) {
        h.setRebarTable(row, 1, vb::kUnsetSingle);
        h.setRebarTable(row, 2, -2.0f);
    }
    // A valid value among the cleared ones: the clamp may replace only unset or negative entries
    // and must leave 3.5 as it is.
    h.setRebarTable(2, 1, 3.5f);
    h.setQa(vb::kUnsetSingle);
    r.m().ClampHanRecord();
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(h.rebarTable(row, 2), 0.0f) << row;
    EXPECT_EQ(h.rebarTable(2, 1), 3.5f);
    EXPECT_EQ(h.rebarTable(5, 1), vb::kUnsetSingle);
    EXPECT_EQ(h.rebarTable(6, 2), -2.0f);
    // The unset marker of the bearing capacity becomes 0, which the input check treats as missing
    // when the value is required.
    EXPECT_EQ(h.qa(), 0.0f);
}

TEST(DesignSteps, TheAutomaticDesignDisablesTheMainWindowOnlyWhileItsScreenIsOnView)
{
    // enabled is the expected state of the main window after the click, and screen the full run of
    // screen calls, including the loading calls that steps() leaves out.
    struct Case {
        const char* name;
        std::function<void(Rig&)> set;
        bool enabled;
        Journal screen;
    };
    const std::vector<Case> cases = {
        {"a new design reloads the screen and shows it", [](Rig&) {}, false,
         {"Screen.Unload", "Screen.Show", "Screen.ShowKekkaList", "Screen.Show"}},
        {"a screen closed before is shown as it is", [](Rig& r) {
             r.screen.loaded = true;
             r.d.AutoCalcModified = -1;
         }, false, {"Screen.Show"}},
        // Built afresh, the screen shows the search's results again: only a search, a read or
        // 全削除 changes them.
        {"a changed design reloads the loaded screen", [](Rig& r) {
             // With all three conditions set, the loaded screen is run through Form_Load again
             // instead of being unloaded first, as happens for a new design.
             r.screen.loaded = true;
             r.d.AutoCalcModified = -1;
             r.d.DesignModified = -1;
         }, false, {"Screen.Show", "Screen.Form_Load", "Screen.ShowKekkaList", "Screen.Show"}},
        {"the engine keeps the screen of a new design: it is shown all the same",
         [](Rig& r) { r.anc->checkAuto = 1; }, false, {"Screen.Show"}},
        {"a screen that does not come up leaves the main window enabled",
         [](Rig& r) { r.screen.canShow = false; }, true,
         {"Screen.Unload", "Screen.Show", "Screen.ShowKekkaList", "Screen.Show"}},
        {"without the screen nothing more happens", [](Rig& r) { r.m().later().coordinate_INPUT = nullptr; }, true,
         {}},
        {"a refused pre-check starts nothing", [](Rig& r) { r.anc->preCheck = 1; }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.set(r);
        r.m().cmdAnchor_Click(commands::DesignStep::AutoDesign);
        EXPECT_EQ(r.host.enabled, c.enabled);
        // The host window and the logic's own Enabled property must agree, so both are checked.
        EXPECT_EQ(r.m().window().Enabled, c.enabled);
        EXPECT_EQ(r.only("Screen."), c.screen);
    }
}

TEST(DesignSteps, TheScreenComesUpCentredOverTheMainWindowAndGivesItsInputBack)
{
    Rig r;
    // The values are left, top, height and width. Once the top is moved from -300 to 0, the
    // screen's left is 1000 + (10500 - 9000) / 2 = 1750 and its top is 0 + (8000 - 6001) / 2 =
    // 999.5.
    r.host.rect = {1000, -300, 8000, 10500};
    r.screen.rect = {0, 0, 6001, 9000};
    r.d.HanInput.setHanOption(0);
    // The option kept beside the record differs from the one in it, 3 against 0, so the check
    // below shows that it was written back into the record.
    r.d.HanInputOption = 3;
    r.m().cmdAnchor_Click(commands::DesignStep::AutoDesign);
    EXPECT_EQ(r.host.rect.top, 0); // the main window moved down to the screen's top first
    EXPECT_EQ(r.screen.rect.left, 1750);
    EXPECT_EQ(r.screen.rect.top, 1000); // 999.5 rounded to even
    EXPECT_EQ(r.d.HanInput.hanOption(), 3);
    EXPECT_EQ(r.s.Steps.SaiyouFlag[0], -1);
    EXPECT_EQ(r.s.Steps.SaiyouFlag[1], -1);
    EXPECT_EQ(r.d.AncDataBackup.siteName(), r.d.AncInput.siteName());
    EXPECT_FALSE(r.host.enabled);
    // Closing is what ends the disabled state, and it has to undo it on the host and on the
    // Enabled property alike.
    r.m().ShowTaskbar(); // the screen closes
    EXPECT_TRUE(r.host.enabled);
    EXPECT_TRUE(r.m().window().Enabled);
}
