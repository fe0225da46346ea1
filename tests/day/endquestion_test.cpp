// 終了 after each road of the engineer, through the program's own start, windows and buttons on a
// fresh copy of the sample project: the program asks whether to save exactly when a save would
// write other design data than the project file holds (the record of the moment of a save
// aside), and いいえ ends the program with the file byte-equal. What a save would write is found
// by the program's writer on a file of its own before 終了.
#include "adoptionroads.h"
#include "dayroads.h"
#include "singledesignwalk.h"

#include "design/ui/dlgsuuryoudoshitsu.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "links/ui/dlgxml.h"
#include "design/ui/frmhanrept.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "reports/ui/frmpreview.h"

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

// What the walk leaves on top of `over` next, closed as the engineer closes it (a preview by its
// 閉じる, a dialog rejected, any other window closed).
std::shared_ptr<bool> closeNextModal(QWidget* over)
{
    auto done = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [done, poll, over] {
        if (*done)
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != over && w->isVisible()) {
            *done = true;
            if (auto* preview = qobject_cast<reports::frmPreview*>(w))
                preview->cmdClose->click();
            else if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
    return done;
}

// The section screen closed by its 閉じる when it is still there (a closing hand-over unloads
// and deletes it).
void closeScreenIfOpen(const QPointer<sectionui::coordinate_INPUT>& screen)
{
    if (screen && screen->isVisible())
        screen->CmdClose->click();
}

// The window `button` of `over` opens, looked at and closed; a click that opened none is a
// failure (and nothing is left waiting for a window).
void lookAt(QWidget* over, QPushButton* button)
{
    const std::shared_ptr<bool> closed = closeNextModal(over);
    button->click();
    EXPECT_TRUE(*closed) << button->text().toStdString() << " opened no window";
    *closed = true;
}

// A reaction-body calculation of the main window (反力体計算, 鋼製腹起こし工計算) run by `button`,
// its result window read, whether it says 計算できません, and closed.
void reactionCalculation(day::Program& p, QAbstractButton* button, bool refused)
{
    day::onTop<Pavek16::ui::ResultDialog>(p.main(), [refused](Pavek16::ui::ResultDialog* r) {
        EXPECT_EQ(r->findChild<QLabel*>(QStringLiteral("lblOverall"))->text() == QStringLiteral("計算できません"), refused);
        r->cmdClose->click();
    });
    button->click();
    day::settle(p, 30);
}

// The search of the sample from the section screen, its list and the screen closed.
void searchOnly(day::Program& p)
{
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    day::Search search = day::searchThenList(s, {}, [](resultsui::frmKekka* list) { list->CmdClose->click(); });
    day::waitFor([&] { return search.list->closed(); }, 10);
    EXPECT_TRUE(search.list->shown) << "計算開始 showed no result list";
    closeScreenIfOpen(screen);
    day::settle(p, 30);
}


// The displayed rows of the list whose patterns were designed without a status text, in the
// order goodRow takes them.
std::vector<int> goodRows(resultsui::frmKekka* list, const Design& d)
{
    std::vector<int> rows;
    const int count = list->SpreadBaseList->maxRows();
    for (int k = 0; k < count; ++k) {
        const int row = (k + 2) % count + 1;
        const int index = list->SpreadBaseList->text(results::col::ResultIndex, row).toInt();
        if (index >= 0 && index < d.Results.KekkaMasterCount
            && d.Results.KekkaMasterList[static_cast<size_t>(index)].status() == 0)
            rows.push_back(row);
    }
    return rows;
}


// 数量計算 of the list on `row`: "数量計算へ" in the soil classes, and the quantity conditions it
// opens either confirmed with the plate and counts typed or cancelled.
void listQuantities(resultsui::frmKekka* list, int row, bool confirm, std::shared_ptr<day::Seen>& quantity)
{
    day::tickRow(list, row);
    day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
    if (confirm)
        quantity = day::confirmQuantities(nullptr);
    else
        quantity = day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [](quantityui::frmSuuryouJyouken* q) {
            q->CmdCancel->click();
        }, 60);
    list->CmdAncSuuryouList->click();
}

// The sample searched, one pattern handed over to the quantities with the plate and counts typed
// and confirmed, and saved: the project as the engineer has it before the road.
void searchedAndQuantitiesTyped(day::Program& p)
{
    searchOnly(p);
    std::shared_ptr<day::Seen> quantity;
    adoption::inStoredListOf(p, [&](resultsui::frmKekka* list) {
        const std::vector<int> rows = goodRows(list, p.d);
        ASSERT_FALSE(rows.empty());
        listQuantities(list, rows.front(), true, quantity);
    });
    day::waitFor([&] { return quantity && quantity->closed(); }, 60);
    EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
    day::settle(p, 30);
}

// アンカー工計算 → 計算 (the values the sample leaves empty given) → 数量計算 on the design the
// result screen offers → "数量計算へ" in the soil classes → the quantity conditions, confirmed
// with the plate and counts typed or cancelled.
void designQuantities(day::Program& p, bool confirm)
{
    std::shared_ptr<day::Seen> quantity;
    auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        singledesign::GiveValues(*a);
        day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
            day::onTop<designui::DlgSuuryouDoshitsu>(nullptr, [&](designui::DlgSuuryouDoshitsu* d) {
                if (confirm)
                    quantity = day::confirmQuantities(nullptr);
                else
                    quantity = day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [](quantityui::frmSuuryouJyouken* q) {
                        q->CmdCancel->click();
                    }, 60);
                d->OKButton->click();
            });
            r->button(QStringLiteral("数量計算"))->click();
        }, 60);
        a->cmdButton(2)->click();
        if (a->isVisible()) {
            ADD_FAILURE() << "計算 did not hand the design over";
            a->reject();
        }
    });
    p.main()->cmdAnchor[2]->click();
    day::waitFor([&] { return quantity && quantity->closed(); }, 60);
    EXPECT_TRUE(window->shown) << "アンカー工計算 did not open";
    EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
    day::settle(p, 30);
}

// 土留めアンカー工 (the wall's conditions given when the project holds none) → 計算 → on the designs
// キャンセル, at once or after 数量計算 → "数量計算へ" → 数量計算の条件 キャンセル, which brings the
// designs back. A wale result or any other window the cancelled run shows is a failure.
void retainingCancelled(day::Program& p, bool handOverFirst)
{
    std::shared_ptr<bool> other; // whatever the run shows after its last キャンセル
    const day::RetainingCancelled seen = day::cancelRetaining(p, handOverFirst, [&] { other = closeNextModal(p.main()); });
    day::settle(p, 30);
    EXPECT_TRUE(seen.conditions->shown) << "土留めアンカー工 did not open";
    EXPECT_TRUE(seen.results && seen.results->shown) << "計算 showed no designs";
    if (handOverFirst) {
        EXPECT_TRUE(seen.quantity && seen.quantity->shown) << "数量計算 did not reach the quantity conditions";
        EXPECT_TRUE(seen.shownAgain && seen.shownAgain->shown) << "the cancelled quantities did not bring the designs back";
    }
    ASSERT_TRUE(other) << "the run did not reach its last キャンセル";
    EXPECT_FALSE(*other) << "the cancelled run showed another window";
    *other = true;
}

struct Road {
    const char* name;
    std::function<void(day::Program&)> take;
    // 1 a save then writes other design data, 0 it does not; -1 as the sample's data make it
    int changes;
    // What is done and saved before the road (none: the road starts on the sample as opened).
    std::function<void(day::Program&)> before = {};
};

std::vector<Road> roads()
{
    using Pavek16::ui::SettingsDialog;
    // The two tendons of the case the adoption rows take, found by their road's search.
    const auto pair = std::make_shared<adoption::TendonPair>();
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
        {"反力体計算 (計算できません: the sample's body has no Td)",
         [](day::Program& p) { reactionCalculation(p, p.main()->cmdAnchor[3], true); },
         0},
        {"土留めアンカー工 → 計算 → OK",
         [](day::Program& p) {
             day::designRetaining(p);
             day::settle(p, 30);
         },
         1},
        {"土留めアンカー工 → 計算 → キャンセル (the conditions typed are kept)",
         [](day::Program& p) { retainingCancelled(p, false); },
         1},
        {"土留めアンカー工 → 計算 → 数量計算 → 数量計算へ → 数量計算の条件 キャンセル → キャンセル (after a run cancelled)",
         [](day::Program& p) { retainingCancelled(p, true); }, 0,
         [](day::Program& p) { retainingCancelled(p, false); }},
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
        // ---- the result list's roads that end without an adoption, after a search saved ----
        {"結果一覧: 概算工事費 (アンカー工, 反力体工), アンカー報告書, 反力体範囲別計算, 工事費一覧表, 選定条件, 比較表 looked at; アンカー設定へ いいえ",
         [](day::Program& p) {
             adoption::inStoredListOf(p, [&p](resultsui::frmKekka* list) {
                 const std::vector<int> rows = goodRows(list, p.d);
                 ASSERT_FALSE(rows.empty());
                 day::tickRow(list, rows.front());
                 lookAt(list, list->CmdGaisan[0]);
                 lookAt(list, list->CmdGaisan[1]);
                 lookAt(list, list->CmdAnchorReport[1]);
                 day::onTop<designui::frmHanRept>(list, [](designui::frmHanRept* h) { h->CmdClose->click(); });
                 list->CmdHanryokutai->click();
                 lookAt(list, list->CmdIchiranPreview);
                 lookAt(list, list->CmdAncJyouken[1]);
                 lookAt(list, list->CmdHikakuTable);
                 {
                     msg::ScriptedMessages no; // アンカー設定へ's question: いいえ
                     no.queue(msg::vbNo);
                     list->CmdSettingAnchor->click();
                     EXPECT_EQ(no.calls().size(), 1u);
                 }
                 list->CmdClose->click();
             });
         },
         0, searchOnly},
        {"結果一覧: 反力体範囲別計算 → 反力体報告書出力 (previewed and printed)",
         [](day::Program& p) {
             adoption::inStoredListOf(p, [&p](resultsui::frmKekka* list) {
                 const std::vector<int> rows = goodRows(list, p.d);
                 ASSERT_FALSE(rows.empty());
                 day::tickRow(list, rows.front());
                 auto range = day::onTop<designui::frmHanRept>(list, [](designui::frmHanRept* h) {
                     const QString pdf = day::emptyOutputFolder(QStringLiteral("終了の確認/反力体報告書"))
                                         + QStringLiteral("/反力体報告書.pdf");
                     day::preview(h, pdf, [h] { h->CmdHanReportOut->click(); });
                     h->CmdClose->click();
                 });
                 list->CmdHanryokutai->click();
                 EXPECT_TRUE(range->shown) << "反力体範囲別計算 showed no range window";
                 list->CmdClose->click();
             });
         },
         0, searchOnly},
        {"結果一覧: 数量計算 of several patterns, each cancelled in 土質の設定 (quantities typed before)",
         [](day::Program& p) {
             adoption::inStoredListOf(p, [&p](resultsui::frmKekka* list) {
                 const std::vector<int> rows = goodRows(list, p.d);
                 ASSERT_GE(rows.size(), 2u);
                 for (size_t k = 1; k < rows.size() && k <= 6; ++k) {
                     day::tickRow(list, rows[k]);
                     auto soil = day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) {
                         d->CancelButton->click();
                     });
                     list->CmdAncSuuryouList->click();
                     EXPECT_TRUE(soil->shown && soil->closed()) << "数量計算 showed no soil classes";
                 }
                 list->CmdClose->click();
             });
         },
         0, searchedAndQuantitiesTyped},
        {"結果一覧: 数量計算 → 数量計算へ → 数量計算の条件 キャンセル (quantities typed before)",
         [](day::Program& p) {
             std::shared_ptr<day::Seen> quantity;
             adoption::inStoredListOf(p, [&](resultsui::frmKekka* list) {
                 const std::vector<int> rows = goodRows(list, p.d);
                 ASSERT_GE(rows.size(), 2u);
                 listQuantities(list, rows[1], false, quantity);
             });
             day::waitFor([&] { return quantity && quantity->closed(); }, 60);
             EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
             day::settle(p, 30);
         },
         0, searchedAndQuantitiesTyped},
        {"アンカー工計算 → 計算 → 数量計算 → 数量計算へ → 数量計算の条件 キャンセル (quantities typed before)",
         [](day::Program& p) { designQuantities(p, false); }, 0,
         [](day::Program& p) {
             singledesign::Run(*p.main());
             day::settle(p, 30);
             designQuantities(p, true);
         }},
        // ---- a pattern adopted from the list (a second tendon registered, each case designed with
        // both), saved; the rows' only change is the adoption ----
        {"結果一覧: アンカー設定へ（詳細計算） → OK on the adopted case's other tendon (the adoption alone changes)",
         [pair](day::Program& p) {
             ASSERT_GE(pair->earlier, 0);
             adoption::handToAnchorSettings(p, pair->earlier);
             EXPECT_EQ(p.d.Adopted.Tendon, pair->earlierTendon);
         },
         1,
         [pair](day::Program& p) {
             ASSERT_NO_FATAL_FAILURE(adoption::registerSecondTendon(p));
             ASSERT_NO_FATAL_FAILURE(adoption::searchForTwoTendons(p, *pair, false));
             adoption::handToAnchorSettings(p, pair->later);
             EXPECT_EQ(p.d.Adopted.Tendon, pair->laterTendon);
         }},
        {"結果一覧: アンカー設定へ（詳細計算） → OK on the adopted pattern again",
         [pair](day::Program& p) {
             ASSERT_GE(pair->later, 0);
             adoption::handToAnchorSettings(p, pair->later);
         },
         0,
         [pair](day::Program& p) {
             ASSERT_NO_FATAL_FAILURE(adoption::registerSecondTendon(p));
             ASSERT_NO_FATAL_FAILURE(adoption::searchForTwoTendons(p, *pair, false));
             adoption::handToAnchorSettings(p, pair->later);
         }},
        {"アンカー工計算 on the adopted pattern: another case computed, the case typed back, all cancelled",
         [pair](day::Program& p) {
             adoption::cancelOnAnotherCaseAndBack(p);
             EXPECT_TRUE(p.d.Adopted.recorded()) << "the cancelled single design dropped the adoption";
         },
         0,
         [pair](day::Program& p) {
             ASSERT_NO_FATAL_FAILURE(adoption::registerSecondTendon(p));
             ASSERT_NO_FATAL_FAILURE(adoption::searchForTwoTendons(p, *pair, false));
             adoption::handToAnchorSettings(p, pair->later);
             singledesign::Run(*p.main());
             day::settle(p, 30);
             EXPECT_EQ(p.d.Adopted.Tendon, pair->laterTendon);
         }},
        // ---- calculations that refuse ----
        {"反力体計算 after the single design, saved: the same body again",
         [](day::Program& p) { reactionCalculation(p, p.main()->cmdAnchor[3], false); },
         -1,
         [](day::Program& p) {
             singledesign::Run(*p.main());
             day::settle(p, 30);
         }},
        {"鋼製腹起こし工計算 (計算できません: the sample hands no wale over)",
         [](day::Program& p) { reactionCalculation(p, p.main()->cmdDodome[1], true); },
         0},
        {"自動計算 → 計算開始 → 数量計算 (a hand-over of a result)",
         [](day::Program& p) {
             day::Screen s = day::openSectionScreen(p);
             ASSERT_NE(s.window, nullptr);
             const QPointer<sectionui::coordinate_INPUT> screen(s.window);
             std::shared_ptr<day::Seen> quantity;
             day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
                 day::tickRow(list, day::goodRow(list, p.d));
                 day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
                 quantity = day::confirmQuantities(p.main());
                 list->CmdAncSuuryouList->click();
             });
             day::waitFor([&] { return quantity && quantity->closed(); }, 60);
             EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
             closeScreenIfOpen(screen);
             day::settle(p, 30);
         },
         1}, // the pattern handed over and confirmed is adopted as the design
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
        QByteArray file = testsupport::readFile(project);
        bool differs = false;
        {
            day::Program p;
            ASSERT_TRUE(p.start(project));
            if (road.before) {
                road.before(p);
                QApplication::processEvents();
                p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
                day::settle(p, 30);
                file = testsupport::readFile(project);
            }
            // The design as opened (or saved before the road): the main window shows the site
            // texts of the file in every record that carries them, which a save of the sample
            // writes as well.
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
