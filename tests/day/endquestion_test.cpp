// 終了 after each road of the engineer, through the program's own start, windows and buttons on a
// fresh copy of the sample project: the program asks whether to save exactly when a save would
// write other design data than the project file holds (the record of the moment of a save
// aside), and いいえ ends the program with the file byte-equal. What a save would write is found
// by the program's writer on a file of its own before 終了.
#include "dayroads.h"
#include "singledesignwalk.h"

#include "design/ui/dlgsuuryoudoshitsu.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "links/ui/dlgxml.h"
#include "quantity/ui/frmsuuryoujyouken.h"

#include <QAction>
#include <QMenu>

#include <iostream>

namespace endquestion {

const bool kEndFolders = (day::Folders::instance(), true);

// The menu item of the main window whose text begins with `caption`.
QAction* menuItem(shellui::frmMainMenu* main, const QString& caption)
{
    for (QMenu* m : main->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (!a->menu() && a->text().startsWith(caption))
                return a;
    return nullptr;
}

// Changes the first box of the anchor settings that takes a change; false if none.
bool changeAnchorBox(Ostrel16::screens::AncSettingsDialog* s)
{
    return day::changeOneShownBox(s, {s->spacingBox(), s->rowsBox(), s->alphaBox(), s->tauBox(), s->safetyFactorBox()});
}

struct Road {
    const char* name;
    std::function<void(day::Program&)> take;
    // 1 a save then writes other design data, 0 it does not; -1 as the sample's data make it
    int changes;
};

std::vector<Road> roads()
{
    using Pavek16::ui::SettingsDialog;
    return {
        {"nothing", [](day::Program&) {}, 0},
        {"反力体設定 cancelled",
         [](day::Program& p) {
             day::onTop<SettingsDialog>(p.main(), [](SettingsDialog* s) {
                 day::changeOneBox(s, {QStringLiteral("imnSubgrade"), QStringLiteral("imnBeamE"), QStringLiteral("imnQa")});
                 s->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
             });
             p.main()->cmdCommon[1]->click();
         },
         0},
        {"反力体設定 changed",
         [](day::Program& p) {
             day::onTop<SettingsDialog>(p.main(), [](SettingsDialog* s) {
                 EXPECT_TRUE(day::changeOneBox(s, {QStringLiteral("imnSubgrade"), QStringLiteral("imnBeamE"),
                                              QStringLiteral("imnQa")}));
                 s->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
             });
             p.main()->cmdCommon[1]->click();
         },
         1},
        {"概算工事費の設定 confirmed as it was",
         [](day::Program& p) {
             day::onTop<Ostrel16::costui::CostSettingsWindow>(p.main(), [](Ostrel16::costui::CostSettingsWindow* w) {
                 w->button(QStringLiteral("OK"))->click();
             });
             p.main()->cmdCommon[2]->click();
         },
         0},
        {"概算工事費の設定 changed",
         [](day::Program& p) {
             day::onTop<Ostrel16::costui::CostSettingsWindow>(p.main(), [](Ostrel16::costui::CostSettingsWindow* w) {
                 w->pedestalBox()->setChecked(!w->pedestalBox()->isChecked());
                 w->button(QStringLiteral("OK"))->click();
             });
             p.main()->cmdCommon[2]->click();
         },
         1},
        {"アンカー設定 changed and cancelled",
         [](day::Program& p) {
             day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [](Ostrel16::screens::AncSettingsDialog* s) {
                 changeAnchorBox(s);
                 s->button(QStringLiteral("キャンセル"))->click();
             });
             p.main()->cmdCommon[0]->click();
         },
         0},
        {"アンカー設定 changed",
         [](day::Program& p) {
             day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [](Ostrel16::screens::AncSettingsDialog* s) {
                 EXPECT_TRUE(changeAnchorBox(s));
                 s->button(QStringLiteral("OK"))->click();
             });
             p.main()->cmdCommon[0]->click();
         },
         1},
        {"反力体情報 → 異形鉄筋 looked at",
         [](day::Program& p) {
             QAction* rebar = menuItem(p.main(), QStringLiteral("異形鉄筋"));
             ASSERT_NE(rebar, nullptr);
             QTimer::singleShot(0, [&p] { day::settle(p, 30); });
             rebar->trigger();
             day::settle(p, 30);
         },
         0},
        {"アンカー工計算 → 計算 → OK (the single design and its reaction body)",
         [](day::Program& p) {
             singledesign::Run(*p.main());
             day::settle(p, 30);
         },
         1},
        {"反力体計算",
         [](day::Program& p) {
             day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* r) { r->cmdClose->click(); });
             p.main()->cmdAnchor[3]->click();
             day::settle(p, 30);
         },
         1},
        {"土留めアンカー工 → 計算 → OK",
         [](day::Program& p) {
             day::designRetaining(p);
             day::settle(p, 30);
         },
         1},
        {"自動計算 looked at",
         [](day::Program& p) {
             day::Screen s = day::openSectionScreen(p);
             ASSERT_NE(s.window, nullptr);
             s.window->CmdClose->click();
             day::settle(p, 30);
         },
         0},
        {"自動計算 → 計算開始 (a search), the list closed",
         [](day::Program& p) {
             day::Screen s = day::openSectionScreen(p);
             ASSERT_NE(s.window, nullptr);
             day::Search search = day::searchThenList(s, {}, [](resultsui::frmKekka* list) { list->CmdClose->click(); });
             day::waitFor([&] { return search.list->closed(); }, 10);
             EXPECT_TRUE(search.list->shown) << "計算開始 showed no result list";
             s.window->CmdClose->click();
             day::settle(p, 30);
         },
         -1}, // the conditions' 計算開始 stores what they show (the sample's allowance follows its option)
        {"自動計算 → 計算開始 → 数量計算 (a hand-over of a result)",
         [](day::Program& p) {
             day::Screen s = day::openSectionScreen(p);
             ASSERT_NE(s.window, nullptr);
             std::shared_ptr<day::Seen> quantity;
             day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
                 day::tickRow(list, day::goodRow(list, p.d));
                 day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
                 quantity = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [](quantityui::frmSuuryouJyouken* q) {
                     q->CmdCancel->click();
                 }, 60);
                 list->CmdAncSuuryouList->click();
             });
             day::waitFor([&] { return quantity && quantity->closed(); }, 60);
             EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
             if (s.window && s.window->isVisible())
                 s.window->CmdClose->click();
             day::settle(p, 30);
         },
         1}, // the pattern handed over is adopted as the design
        {"データ互換: the terrain saved and read back",
         [](day::Program& p) {
             day::Screen s = day::openSectionScreen(p);
             ASSERT_NE(s.window, nullptr);
             const QString terrain = day::emptyOutputFolder(QStringLiteral("終了の確認/地形")) + QStringLiteral("/地形.xml");
             day::exchangeData(s.window, &linksui::DlgXML::CmdXML_1, terrain);
             msg::ScriptedMessages ok; // the read's question: 「OK」
             ok.queue(msg::vbOK);
             day::exchangeData(s.window, &linksui::DlgXML::CmdXML_0, terrain);
             s.window->CmdClose->click();
             day::settle(p, 30);
         },
         -1}, // what the read replaces as the file gives it (the strata's names among it)
    };
}

// Each road on a fresh start with a fresh copy of the sample: 終了 asks whether to save exactly
// when a save would write other design data than the file holds, and いいえ ends the program
// and leaves the file byte-equal.
TEST(EndQuestion, TheEndAsksExactlyWhenASaveWouldWriteOtherDesignData)
{
    const std::vector<Road> all = roads();
    for (size_t k = 0; k < all.size(); ++k) {
        const Road& road = all[k];
        SCOPED_TRACE(road.name);
        std::cout << "  road: " << road.name << std::endl;
        msg::ScriptedMessages messages;
        day::DesktopCatcher desktop;
        const QString project = day::copySample(QStringLiteral("終了の確認"), QString::number(k));
        const QByteArray file = testsupport::readFile(project);
        bool differs = false;
        {
            day::Program p;
            ASSERT_TRUE(p.start(project));
            // The design as opened: the main window shows the site texts of the file in every
            // record that carries them, which a save of the sample writes as well.
            const QByteArray opened = day::designBytes(p, QStringLiteral("開いた直後.tw16"));
            road.take(p);
            EXPECT_TRUE(p.main()->isEnabled()) << "the road left the main window disabled";
            const QByteArray saved = day::designBytes(p, QStringLiteral("終了前.tw16"));
            differs = saved != opened;
            if (differs)
                std::cout << "    " << day::firstDifference(opened, saved) << std::endl;
            if (road.changes >= 0) {
                EXPECT_EQ(differs, road.changes == 1) << "what a save writes";
            }
            messages.clear();
            messages.queue(msg::vbYes); // 終了します。よろしいですか？
            messages.queue(msg::vbNo);  // 終了する前に保存しますか？
            p.main()->close();
            QApplication::processEvents();
            EXPECT_FALSE(p.main()->isVisible()) << "いいえ did not end the program";
        }
        QStringList said;
        for (const msg::Request& r : messages.calls())
            said << r.text;
        std::cout << "    a save would write other design data: " << (differs ? "yes" : "no") << "; said: "
                  << said.join(QStringLiteral(" / ")).toStdString() << std::endl;
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said[0], QStringLiteral("終了します。よろしいですか？"));
        EXPECT_EQ(said.contains(shell::kSaveBeforeEndPrompt), differs);
        EXPECT_EQ(said.size(), differs ? 2 : 1);
        EXPECT_TRUE(testsupport::readFile(project) == file) << "the project file changed";
    }
}

} // namespace endquestion
