// The question about unsaved work (終了, New, Open, a recent file) on the program's own project
// file: asked exactly when a save would write other design data than the file holds, the record
// of the moment of a save (program, machine, memory) aside. Each road of the main window is
// taken on a freshly opened project, its screens played by the scripted engines; what a save
// would write is found by saving a copy of the design to a file of its own.
#include "mainmenu_rig.h"

#include "testsupport.h"

#include "model/ancmres.h"
#include "projectfile/projectfile.h"
#include "section/sectionshell.h"

#include <QFile>

using namespace shellrig;

namespace {

const QByteArray kRetainingResults = "3,2.5,True,2.5,30,567.5,135,300,491.5,283.75\r\n1,2,3,4\r\n";

// A project file without its save-environment record: the 64 bytes of the signature, then
// (past the record's five counted texts) the rest.
QByteArray withoutEnvironment(const QByteArray& file)
{
    qsizetype at = 64;
    for (int text = 0; text < 5 && at + 2 <= file.size(); ++text) {
        const auto count = static_cast<int16_t>(static_cast<uint8_t>(file[at]) | (static_cast<uint8_t>(file[at + 1]) << 8));
        at += 2 + count;
    }
    return file.left(64) + file.mid(at);
}

// What a save of the open design would write, found by saving a copy of it to a file of its own
// (the copy: the save clears the design's flags), without the save-environment record.
QByteArray whatASaveWrites(Rig& r)
{
    msg::ScriptedMessages quiet;
    Design copy = r.d;
    const QString path = r.file(QStringLiteral("oracle.tw16"));
    if (projectfile::Save_AncFile(copy, path) != projectfile::kSaved)
        return "<not saved>";
    const QByteArray bytes = testsupport::readFile(path);
    QFile::remove(path);
    return withoutEnvironment(bytes);
}

// A project as the engineer makes one: its site texts and Pr typed, two tendons registered in
// アンカー設定, a quantity row; saved by the program's writer and opened again through ファイル →
// 開く.
QString openProject(Rig& r)
{
    r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("未保存確認の現場"));
    r.m().imTxtGenba_Change(commands::SiteText::SurveyLine, QStringLiteral("No.3"));
    r.m().imNumAnchor_Change(250.0);
    r.anc->onSettings = [](const AncDesignRecord&, AncDesignRecord& out, int16_t& modified, int16_t&) {
        out.setTendonCount(2);
        for (int i = 0; i < 2; ++i) {
            out.setTendonGroup(i, 1);
            out.setTendonMethod(i, static_cast<int16_t>(2 + i));
        }
        modified = -1;
    };
    r.m().cmdCommon_Click(commands::SettingsScreen::Anchor);
    r.anc->onSettings = nullptr;
    r.d.HanInput.setQa(200.0f);
    r.d.NijiConditions.HaichiType = 1;
    r.d.SuuryouJyouken->AnctyouList()->AddNew()->setAncName(QStringLiteral("A1"));
    const QString path = r.file(QStringLiteral("現場.tw16"));
    EXPECT_EQ(r.realFiles.SaveDesign(r.d, path), 0);
    r.messages.queue(msg::vbNo); // the rig's design before it: not saved
    r.host.openAnswers = {path};
    r.m().mnuFileX_Click(commands::FileCommand::Open);
    EXPECT_EQ(r.s.CurrentFilePath, path);
    r.messages.clear();
    r.journal.clear();
    return path;
}

// The automatic-design screen closed as the screen closes itself, having run `onScreen` first.
void closeScreen(Rig& r, const std::function<void()>& onScreen = {})
{
    r.m().cmdAnchor_Click(commands::DesignStep::AutoDesign);
    if (onScreen)
        onScreen();
    section::SectionShell shell;
    shell.SaiyouFlag = &r.s.Steps.SaiyouFlag;
    section::CloseSectionData(r.d, shell);
}

// アンカー工計算's "数量計算" as the window plays it: the soil classes answered "数量計算へ" with
// 軟岩 as 硬岩, the quantity conditions built afresh from the design (the project's typed row
// gone); then "数量計算の条件", confirmed with a count typed or cancelled.
void handOverQuantities(Rig& r, bool confirm)
{
    r.anchorCalc.answers = {static_cast<uint8_t>(commands::AnchorCalcNext::QuantityConditions)};
    r.anchorCalc.onShow = [&r] {
        r.d.SuuryouDoshitsu[8] = 5;
        r.d.SuuryouJyouken->InitData();
        r.d.SuuryouJyouken->setTd(412.5f);
        r.d.SuuryouJyouken->AnctyouList()->AddNew()->setAncName(QStringLiteral("12.3m タイプ"));
    };
    if (confirm)
        r.quantity.onShow = [](CDataSuuryouJyouken& c) { c.AnctyouList()->item(1)->setAncHonsuu(7); };
    r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
    EXPECT_EQ(r.only("Quantity").size(), 1u);
    // Cancelled, the project's conditions are those it had, their typed row included.
    EXPECT_EQ(r.d.SuuryouJyouken->AnctyouList()->item(1)->AncName(),
              confirm ? QStringLiteral("12.3m タイプ") : QStringLiteral("A1"));
    EXPECT_EQ(r.d.SuuryouDoshitsu[8], confirm ? 5 : 4);
}

struct Road {
    const char* name;
    std::function<void(Rig&)> take;
    bool changes;       // whether a save then writes other design data (checked against the writer)
    bool screenClosed;  // the automatic-design screen closed: its own mark stands, the flags aside
};

std::vector<Road> roads()
{
    using commands::DesignStep;
    using commands::SettingsScreen;
    return {
        {"nothing", [](Rig&) {}, false, false},
        {"アンカー設定 closed unchanged", [](Rig& r) { r.m().cmdCommon_Click(SettingsScreen::Anchor); }, false, false},
        {"アンカー設定 changed",
         [](Rig& r) {
             r.anc->onSettings = [](const AncDesignRecord&, AncDesignRecord& out, int16_t& modified, int16_t&) {
                 out.setHorizontalSpacing(2.5f);
                 modified = -1;
             };
             r.anc->settingsAnswer = -1;
             r.m().cmdCommon_Click(SettingsScreen::Anchor);
         },
         true, false},
        {"反力体設定 cancelled", [](Rig& r) { r.m().cmdCommon_Click(SettingsScreen::ReactionBody); }, false, false},
        {"反力体設定 confirmed as it was",
         [](Rig& r) {
             r.hanScreens->settingsAnswer = -1;
             r.m().cmdCommon_Click(SettingsScreen::ReactionBody);
         },
         false, false},
        {"反力体設定 changed",
         [](Rig& r) {
             r.hanScreens->settingsAnswer = -1;
             r.hanScreens->onSettings = [](HanDesignRecord& h, Pavek16::HanInputSet&) { h.setQa(h.qa() + 50); };
             r.m().cmdCommon_Click(SettingsScreen::ReactionBody);
         },
         true, false},
        {"概算工事費設定 cancelled", [](Rig& r) { r.m().cmdCommon_Click(SettingsScreen::Cost); }, false, false},
        {"概算工事費設定 confirmed as it was",
         [](Rig& r) {
             r.cost->settingsAnswer = 1;
             r.m().cmdCommon_Click(SettingsScreen::Cost);
         },
         false, false},
        {"概算工事費設定 changed",
         [](Rig& r) {
             r.cost->settingsAnswer = 1;
             r.cost->onSettings = [](Ostrel16::FakeGaisanEngine& e) { e.settings.setScaffoldOn(-1); };
             r.m().cmdCommon_Click(SettingsScreen::Cost);
         },
         true, false},
        {"アンカー工計算 → 計算 → OK (the single design and its reaction body)",
         [](Rig& r) {
             r.anc->calcCount = 3;
             r.anchorCalc.answers = {2};
             // The window keeps the design it made in the slope-anchor record.
             r.anchorCalc.onShow = [&r] {
                 r.d.AncInput.setHorizontalSpacing(2.0f);
                 r.d.AncInput.setRows(3);
                 r.d.AncInput.setInclination(30.0f);
             };
             r.m().cmdAnchor_Click(DesignStep::AnchorCalculation);
         },
         true, false},
        {"アンカー工計算 closed", [](Rig& r) { r.m().cmdAnchor_Click(DesignStep::AnchorCalculation); }, false, false},
        // The project holds no Td: the engine refuses (計算できません) and designs nothing.
        {"反力体計算 that refuses", [](Rig& r) { r.m().cmdAnchor_Click(DesignStep::ReactionBodyCalculation); }, false, false},
        {"土留めアンカー工 → 計算 → OK (the anchors and the wale)",
         [](Rig& r) {
             r.anc->limits.setRetainingAlphaMin(0.0f);
             r.anc->limits.setRetainingAlphaMax(45.0f);
             r.anc->onSettings = [](const AncDesignRecord&, AncDesignRecord& out, int16_t& modified, int16_t&) {
                 out.setHorizontalSpacing(2.0f);
                 modified = -1;
             };
             testsupport::writeFile(r.prog() + mdlMain::kAncMResFileName, kRetainingResults);
             r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
         },
         true, false},
        // The engine's 数量計算 writes its interchange file and asks for the hand-over; 数量計算の
        // 条件 left without confirming brings its screen back, whose キャンセル removes the file.
        {"土留めアンカー工 → 数量計算 → 数量計算へ → 数量計算の条件 キャンセル → キャンセル",
         [](Rig& r) {
             r.anc->limits.setRetainingAlphaMin(0.0f);
             r.anc->limits.setRetainingAlphaMax(45.0f);
             testsupport::writeFile(r.prog() + mdlMain::kAncMResFileName, kRetainingResults);
             auto screens = std::make_shared<int>(0);
             r.anc->onSettings = [&r, screens](const AncDesignRecord&, AncDesignRecord&, int16_t&, int16_t&) {
                 if (++*screens == 1) {
                     r.anc->state = 3;
                     return;
                 }
                 QFile::remove(r.prog() + mdlMain::kAncMResFileName);
                 r.anc->state = 2;
             };
             r.soil.answers = {-1};
             r.gaisan.onSetSuuryouJyouken = [&r] { r.d.SuuryouJyouken->setTd(319.25f); };
             r.m().cmdDodome_Click(commands::RetainingWork::Anchors);
             EXPECT_EQ(*screens, 2) << "the conditions were not shown again";
         },
         false, false},
        // No spacing or load handed over: the engine cannot calculate the wale (計算できません).
        {"鋼製腹起こし工計算 that refuses", [](Rig& r) { r.m().cmdDodome_Click(commands::RetainingWork::SteelWales); },
         false, false},
        {"アンカー工計算 → 数量計算 → 土質の設定 数量計算へ → 数量計算の条件 キャンセル",
         [](Rig& r) { handOverQuantities(r, false); }, false, false},
        {"アンカー工計算 → 数量計算 → 土質の設定 数量計算へ → 数量計算の条件 OK",
         [](Rig& r) { handOverQuantities(r, true); }, true, false},
        {"数量計算（アンカー工） closed", [](Rig& r) { r.m().cmdSuuryouList_Click(); }, false, false},
        {"数量計算（アンカー工） changed",
         [](Rig& r) {
             r.quantity.onShow = [](CDataSuuryouJyouken& c) { c.setTd(321.0f); };
             r.m().cmdSuuryouList_Click();
         },
         true, false},
        {"反力体情報 → 異形鉄筋 looked at", [](Rig& r) { r.m().mnuRebar_Click(); }, false, false},
        {"アンカー情報 → テンドン規格 looked at",
         [](Rig& r) { r.m().mnuAKikakuX_Click(commands::TendonMaterial::Strand); }, false, false},
        {"鋼材 looked at", [](Rig& r) { r.m().mnuSteel_Click(commands::RetainingSteel::HShape); }, false, false},
        {"歩掛 looked at",
         [](Rig& r) { r.m().OpenBugakariScreen(commands::Productivity::NationalStandard); }, false, false},
        {"自動計算 looked at", [](Rig& r) { closeScreen(r); }, false, true},
        {"自動計算 with a stratum named",
         [](Rig& r) { closeScreen(r, [&r] { r.d.TisouName[1] = QStringLiteral("粘性土"); }); }, true, true},
        {"自動計算 with a pattern adopted",
         [](Rig& r) {
             closeScreen(r, [&r] {
                 r.d.AncDataBackup = r.d.AncInput;
                 r.d.AncInput.setRows(4);
                 r.s.Steps.SaiyouFlag[0] = -1;
             });
         },
         true, true},
        {"自動計算 with a pattern browsed, not adopted",
         [](Rig& r) {
             closeScreen(r, [&r] {
                 r.d.AncInput.setRows(5);
                 r.s.Steps.SaiyouFlag = {0, 0};
             });
         },
         false, true},
    };
}

} // namespace

// Each road on a freshly opened project: 終了 asks whether to save exactly when a save would write
// other design data than the file holds; いいえ leaves the file byte-equal and ends the program.
// The marks of the design agree: a road that changed what a save writes marked the design, a
// screen only looked at did not.
TEST(UnsavedWork, TheEndAsksExactlyWhenASaveWouldWriteOtherDesignData)
{
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        Rig r(true);
        const QString path = openProject(r);
        const QByteArray file = testsupport::readFile(path);
        road.take(r);
        r.messages.clear();

        const bool differs = whatASaveWrites(r) != withoutEnvironment(file);

        EXPECT_EQ(differs, road.changes);
        EXPECT_EQ(r.m().UnsavedChanges(), differs);
        if (road.screenClosed) {
            EXPECT_EQ(r.d.AutoCalcModified, -1);
        } else {
            EXPECT_EQ(r.d.DesignModified == -1 || r.d.AutoCalcModified == -1, differs)
                << "DesignModified " << r.d.DesignModified << ", AutoCalcModified " << r.d.AutoCalcModified;
        }

        r.messages.queue(msg::vbYes); // 終了します。よろしいですか？
        r.messages.queue(msg::vbNo);  // 終了する前に保存しますか？
        EXPECT_TRUE(r.m().Form_Unload());
        const std::vector<std::string> said = texts(r.messages);
        ASSERT_GE(said.size(), 1u);
        EXPECT_EQ(said[0], "終了します。よろしいですか？");
        const bool asked = std::count(said.begin(), said.end(), shell::kSaveBeforeEndPrompt.toStdString()) == 1;
        EXPECT_EQ(asked, differs);
        EXPECT_EQ(said.size(), differs ? 2u : 1u);
        EXPECT_TRUE(testsupport::readFile(path) == file) << "いいえ changed the project file";
        EXPECT_TRUE(r.host.saveRequests.empty());
    }
}

// The same question comes before New, Open and a recent file: after the single design each asks,
// and いいえ goes on; after a screen only looked at none asks.
TEST(UnsavedWork, NewOpenAndARecentFileAskAsTheEndDoes)
{
    const std::vector<std::pair<const char*, std::function<void(Rig&)>>> commands = {
        {"新規作成", [](Rig& r) { r.m().mnuFileX_Click(commands::FileCommand::New); }},
        {"開く", [](Rig& r) {
             r.host.openAnswers = {r.s.CurrentFilePath};
             r.m().mnuFileX_Click(commands::FileCommand::Open);
         }},
        {"最近使ったファイル", [](Rig& r) { r.m().mnuRecentFile_Click(1); }},
    };
    for (const auto& [name, command] : commands) {
        for (const bool designed : {true, false}) {
            SCOPED_TRACE(std::string(name) + (designed ? ", after the single design" : ", after a look"));
            Rig r(true);
            const QString path = openProject(r);
            const QByteArray file = testsupport::readFile(path);
            if (designed) {
                r.anchorCalc.answers = {2};
                r.anchorCalc.onShow = [&r] { r.d.AncInput.setRows(3); };
                r.m().cmdAnchor_Click(commands::DesignStep::AnchorCalculation);
            } else {
                r.m().mnuRebar_Click();
                r.m().cmdCommon_Click(commands::SettingsScreen::ReactionBody);
            }
            r.messages.clear();
            r.messages.queue(msg::vbNo);
            command(r);
            const std::vector<std::string> said = texts(r.messages);
            EXPECT_EQ(said.size(), designed ? 1u : 0u);
            if (!said.empty()) {
                EXPECT_TRUE(said[0].find("保存しますか？") != std::string::npos) << said[0];
            }
            EXPECT_TRUE(testsupport::readFile(path) == file);
            // The command went on: nothing unsaved is left to ask about.
            EXPECT_FALSE(r.m().UnsavedChanges());
        }
    }
}

// A change taken back leaves nothing to save, whatever the marks say; a saved change asks no
// more; a new design asks once anything was entered.
TEST(UnsavedWork, AChangeTakenBackOrSavedAsksNothing)
{
    Rig r(true);
    const QString path = openProject(r);
    r.m().imTxtGenba_Change(commands::SiteText::Remarks, QStringLiteral("一時的な備考"));
    EXPECT_TRUE(r.m().UnsavedChanges());
    r.m().imTxtGenba_Change(commands::SiteText::Remarks, QString());
    EXPECT_EQ(r.d.DesignModified, -1);
    EXPECT_FALSE(r.m().UnsavedChanges());

    r.m().imNumAnchor_Change(300.0);
    EXPECT_TRUE(r.m().UnsavedChanges());
    r.m().mnuFileX_Click(commands::FileCommand::Save);
    EXPECT_FALSE(r.m().UnsavedChanges());
    EXPECT_EQ(r.d.DesignModified, 0);

    r.m().mnuFileX_Click(commands::FileCommand::New);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_FALSE(r.m().UnsavedChanges());
    r.m().imTxtGenba_Change(commands::SiteText::District, QStringLiteral("新しい現場"));
    EXPECT_TRUE(r.m().UnsavedChanges());
    r.m().imTxtGenba_Change(commands::SiteText::District, QString());
    EXPECT_FALSE(r.m().UnsavedChanges());
    (void)path;
}

// A design that cannot be written (a text longer than a file can hold) counts as unsaved: the end
// asks, and a Yes that cannot save keeps the program.
TEST(UnsavedWork, ADesignThatCannotBeWrittenCountsAsUnsaved)
{
    Rig r(true);
    openProject(r);
    r.d.ReportTitles[0] = QString(40000, QLatin1Char('x'));
    EXPECT_TRUE(r.m().UnsavedChanges());
    r.messages.queue(msg::vbYes);
    r.messages.queue(msg::vbCancel);
    EXPECT_FALSE(r.m().Form_Unload());
    EXPECT_EQ(texts(r.messages).size(), 2u);
}
