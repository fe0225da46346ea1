// Every road that confirms a tendon for the adopted pattern gives the same quantity conditions
// from the confirmed design, through the program's own start, windows and buttons on the sample
// project (a second tendon registered, the search, the later tendon of a case handed over from the
// list and confirmed with the engineer's own plate, loss ratio, moves, counts and remark): the single
// design's OK, its 数量計算 → 数量計算へ, and the list's アンカー設定へ on the case's other tendon keep
// what was typed and give one drilling method; a deleted anchor type is told truly; the body follows
// a spacing changed on the 数量計算へ road; and a mere look at conditions made again changes nothing
// that 開く would ask about.
#include "adoptionroads.h"
#include "dayroads.h"
#include "singledesignwalk.h"

#include "data/checkcontrol.h"
#include "design/msubanchor.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/anccalc.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/reaction/hanreportinfo.h"
#include "engines/reaction/ui/resultdialog.h"
#include "platform/vbnum.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "quantity/ui/frmsuuryoulist.h"
#include "quantity/suuryouform.h"
#include "records/designrecords.h"
#include "shell/mainmenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QTableWidget>

#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace confirmroads {

const bool kConfirmFolders = (day::Folders::instance(), true);

using adoption::TendonPair;

// What the engineer types in 数量計算の条件 of the pattern handed over: the plate 210 × 28, ロス率 7.5,
// ボーリングマシン移設 ticked with 2.5 moves, the anchor types' counts (in order) and the remark "AA" of
// the first type; with `deleteType` (from 1), that anchor type deleted first.
struct Typing {
    std::vector<int> counts{11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
    int deleteType = 0;
};

void typeConditions(quantityui::frmSuuryouJyouken* q, const Typing& t)
{
    if (t.deleteType > 0) {
        q->SprdAnchorInf->setActiveCell(1, t.deleteType);
        q->CmdDelete->click();
    }
    for (auto [box, value] : {std::pair{quantity::Box::PlateH, 210.0}, std::pair{quantity::Box::PlateThick, 28.0},
                              std::pair{quantity::Box::Loss, 7.5}}) {
        NumberBox* b = q->boxes[static_cast<size_t>(box)];
        b->setValue(value);
        emit b->leave();
    }
    if (!q->ChkIsetu->isChecked())
        q->ChkIsetu->click();
    NumberBox* moves = q->boxes[static_cast<size_t>(quantity::Box::Isetu)];
    moves->setValue(2.5);
    emit moves->leave();
    for (int row = 1; row <= q->SprdAnchorInf->maxRows() && row <= static_cast<int>(t.counts.size()); ++row) {
        q->SprdAnchorInf->setText(quantity::ColHonsuu, row, QString::number(t.counts[static_cast<size_t>(row - 1)]));
        emit q->SprdAnchorInf->changed(quantity::ColHonsuu, row);
    }
    q->SprdAnchorInf->setText(quantity::ColBikou, 1, QStringLiteral("AA"));
    emit q->SprdAnchorInf->changed(quantity::ColBikou, 1);
}

// The search of the sample with two tendons registered; the later tendon of one of its cases handed
// over from the list to the quantities, typed as `t` and confirmed: that pattern is adopted. The
// list and the section screen are closed afterwards.
void searchAndAdoptTyped(day::Program& p, TendonPair& pair, const Typing& t)
{
    ASSERT_NO_FATAL_FAILURE(adoption::registerSecondTendon(p));
    ASSERT_NO_FATAL_FAILURE(adoption::searchForTwoTendons(p, pair, true, [t] {
        return day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [t](quantityui::frmSuuryouJyouken* q) {
            typeConditions(q, t);
            q->CmdOK->click();
            if (q->isVisible()) {
                ADD_FAILURE() << "数量計算の条件 refused OK";
                q->CmdCancel->click();
            }
        }, 60);
    }));
    ASSERT_EQ(p.d.SuuryouJyouken->KikakuIndex(), pair.laterTendon[2]);
}

// アンカー工計算 (`typed` first, then the values the sample leaves empty) → 計算; the row of tendon
// `pick` chosen when given; OK, or 数量計算 → 数量計算へ → the conditions confirmed as they are shown;
// the reaction body's result window that follows closed (OK designs the body; 数量計算へ designs it
// again only when a body designed under a slope anchor is to follow: `bodyAfterQuantities`).
void confirmInSingleDesign(day::Program& p, const QString& pick, bool quantities,
                           const std::function<void(designui::frmAnchorCalc&)>& typed = {},
                           bool bodyAfterQuantities = false,
                           const std::function<void(quantityui::frmSuuryouJyouken*)>& inWindow = {})
{
    const bool bodyExpected = !quantities || bodyAfterQuantities;
    std::shared_ptr<day::Seen> body;
    std::shared_ptr<day::Seen> quantity;
    std::shared_ptr<day::Seen> results;
    auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        if (typed)
            typed(*a);
        singledesign::GiveValues(*a);
        results = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
            QTableWidget* t = r->table();
            bool found = pick.isEmpty();
            for (int row = 0; row < t->rowCount() && !found; ++row)
                if (t->item(row, 1) && t->item(row, 1)->text() == pick) {
                    t->setCurrentCell(row, 1);
                    found = true;
                }
            if (!found) {
                QStringList rows;
                for (int row = 0; row < t->rowCount(); ++row)
                    rows << (t->item(row, 1) ? t->item(row, 1)->text() : QString());
                ADD_FAILURE() << "no row of " << pick.toStdString() << " among " << rows.join(QStringLiteral(", ")).toStdString();
            }
            if (!quantities) {
                r->button(QStringLiteral("OK"))->click();
                return;
            }
            day::onTop<designui::DlgSuuryouDoshitsu>(nullptr, [&](designui::DlgSuuryouDoshitsu* d) {
                quantity = day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [inWindow](quantityui::frmSuuryouJyouken* q) {
                    if (inWindow)
                        inWindow(q);
                    q->CmdOK->click();
                    if (q->isVisible()) {
                        ADD_FAILURE() << "数量計算の条件 refused OK";
                        q->CmdCancel->click();
                    }
                }, 60);
                d->OKButton->click();
            });
            r->button(QStringLiteral("数量計算"))->click();
        }, 60);
        if (bodyExpected)
            body = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* b) { b->cmdClose->click(); }, 60);
        a->cmdButton(2)->click();
        if (a->isVisible())
            a->cmdButton(0)->click();
    });
    p.main()->cmdAnchor[2]->click();
    day::waitFor([&] {
        return (!bodyExpected || (body && body->closed())) && (!quantities || (quantity && quantity->closed()));
    }, 60);
    EXPECT_TRUE(window->shown) << "アンカー工計算 did not open";
    EXPECT_TRUE(results && results->shown) << "計算 showed no results";
    if (quantities) {
        EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
    }
    if (bodyExpected) {
        EXPECT_TRUE(body && body->shown) << "no reaction body designed";
    }
    day::settle(p, 30);
}

// The quantity conditions as lines, every figure with all its digits, for a comparison that shows
// where two differ.
QStringList linesOf(const CDataSuuryouJyouken& q)
{
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    QStringList l;
    l << QStringLiteral("tendon %1 %2 %3 %4").arg(q.KouzaiIndex()).arg(q.KouhouIndex()).arg(q.KikakuIndex()).arg(q.YobinaIndex());
    l << QStringLiteral("Td ") + n(q.Td()) << QStringLiteral("yotyou ") + n(q.yotyou()) << QStringLiteral("La ") + n(q.La())
      << QStringLiteral("fai ") + n(q.fai()) << QStringLiteral("plate ") + n(q.PlateHaba()) + QLatin1Char(' ') + n(q.PlateAtusa());
    l << QStringLiteral("削孔方式 %1 「%2」").arg(q.Sakukoutype()).arg(q.SakukoutypeNote());
    l << QStringLiteral("bousyoku %1 %2 kumitate %3 teityaku %4 daiza %5")
             .arg(q.IsBousyoku()).arg(q.BousyokuType()).arg(q.KumitateType()).arg(q.TeityakuMethodType()).arg(q.IsDaiza());
    l << QStringLiteral("loss ") + n(q.LossRitu()) + QStringLiteral(" isetu %1 ").arg(q.IsIsetu()) + n(q.Isetu())
             + QStringLiteral(" ashiba %1 ").arg(q.IsAshiba()) + n(q.Ashiba());
    l << QStringLiteral("SEEE %1 SSL %2 ").arg(q.SEEEKousoku()).arg(q.SSLExtention()) + n(q.SSLHeisoutyou())
             + QStringLiteral(" kusabi ") + n(q.KusabiKousokugutyou())
             + QStringLiteral(" han %1 rsi %2").arg(q.HanryokuType()).arg(q.RSITyuunyuuType());
    l << QStringLiteral("print %1 input %2 「%3」 header %4")
             .arg(q.PrintSoukatu()).arg(q.InputType()).arg(q.InputAddString()).arg(q.IchiranHeaderType());
    const CDataAncTyouList& types = *q.AnctyouList();
    for (int i = 1; i <= types.count(); ++i) {
        const CDataAncTyouItem& t = *types.item(i);
        QString row = QStringLiteral("type %1 「%2」 %3 本 plate ").arg(i).arg(t.AncName()).arg(t.AncHonsuu()) + n(t.HanPlateAtusa());
        for (int k = 1; k <= SakukouLengths::kCount; ++k)
            row += QLatin1Char(' ') + n(t.SakukouList()->item(k));
        l << row + QStringLiteral(" 備考「%1」").arg(t.Bikou());
    }
    return l;
}

std::shared_ptr<CDataSuuryouJyouken> copyOf(const CDataSuuryouJyouken& q)
{
    auto c = std::make_shared<CDataSuuryouJyouken>();
    c->Copy(q);
    c->setSakukoutypeNote(q.SakukoutypeNote());
    return c;
}

// What "数量計算の条件" shows as it opens on conditions a hand-over made.
struct Shown {
    double plate = 0, thickness = 0, loss = 0, moves = 0;
    bool movesTicked = false;
    QStringList counts; // the anchor types' 本数 as shown
    QString remark;     // the first type's 備考
    QString method, note;
};

Shown shownIn(quantityui::frmSuuryouJyouken* q)
{
    Shown s;
    s.plate = q->boxes[static_cast<size_t>(quantity::Box::PlateH)]->value();
    s.thickness = q->boxes[static_cast<size_t>(quantity::Box::PlateThick)]->value();
    s.loss = q->boxes[static_cast<size_t>(quantity::Box::Loss)]->value();
    s.moves = q->boxes[static_cast<size_t>(quantity::Box::Isetu)]->value();
    s.movesTicked = q->ChkIsetu->isChecked();
    for (int row = 1; row <= q->SprdAnchorInf->maxRows(); ++row)
        s.counts << q->SprdAnchorInf->text(quantity::ColHonsuu, row).trimmed();
    s.remark = q->SprdAnchorInf->text(quantity::ColBikou, 1);
    s.method = q->CmbSakukouType->currentText();
    s.note = q->LblSakukouNote->isVisible() ? q->LblSakukouNote->text() : QString();
    return s;
}

// The window shows the site's values the engineer typed (Typing): the plate 210 × 28, ロス率 7.5,
// 移設 ticked with 2.5.
void expectSiteShown(const Shown& s)
{
    EXPECT_EQ(s.plate, 210.0);
    EXPECT_EQ(s.thickness, 28.0);
    EXPECT_EQ(s.loss, 7.5);
    EXPECT_TRUE(s.movesTicked);
    EXPECT_EQ(s.moves, 2.5);
}

// A search of the section screen in a program on the saved project, then the list's
// 数量計算（アンカー工） of result `idx`: its row ticked, "数量計算へ", what the quantity conditions show
// as they open kept in `shown`, and the window confirmed as it shows them (OK).
void listQuantityRoad(day::Program& p, int idx, const QString& tendonName, Shown& shown)
{
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    std::shared_ptr<day::Seen> quantity;
    day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        const int row = adoption::rowOf(list, idx);
        if (row == 0 || p.d.Results.KekkaMasterList[static_cast<size_t>(idx)].tendonName() != tendonName) {
            ADD_FAILURE() << "the new search does not show result " << idx << " of " << tendonName.toStdString();
            list->CmdClose->click();
            return;
        }
        day::tickRow(list, row);
        day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
        quantity = day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [&shown](quantityui::frmSuuryouJyouken* q) {
            shown = shownIn(q);
            q->CmdOK->click();
            if (q->isVisible()) {
                ADD_FAILURE() << "数量計算の条件 refused OK";
                q->CmdCancel->click();
            }
        }, 60);
        list->CmdAncSuuryouList->click();
    });
    ASSERT_TRUE(day::waitFor([&] { return quantity && quantity->closed(); }, 600)) << "数量計算 did not end";
    if (screen && screen->isVisible())
        screen->CmdClose->click();
    day::settle(p, 30);
}

bool said(const msg::ScriptedMessages& messages, const QString& text)
{
    for (const msg::Request& m : messages.calls())
        if (m.text == text)
            return true;
    return false;
}

QString retakeMessage(const msg::ScriptedMessages& messages)
{
    for (const msg::Request& m : messages.calls())
        if (m.text.startsWith(QStringLiteral("数量計算の条件を、選んだテンドン")))
            return m.text;
    return {};
}

// What the engineer typed, kept in conditions made again for another tendon of the pattern: the
// plate, the loss ratio, the moves; each type's count and remark by its place.
void expectTypedKept(const CDataSuuryouJyouken& typed, const CDataSuuryouJyouken& now)
{
    EXPECT_EQ(now.PlateHaba(), typed.PlateHaba());
    EXPECT_EQ(now.PlateAtusa(), typed.PlateAtusa());
    EXPECT_EQ(now.LossRitu(), typed.LossRitu());
    EXPECT_EQ(now.IsIsetu(), typed.IsIsetu());
    EXPECT_EQ(now.Isetu(), typed.Isetu());
    ASSERT_EQ(now.AnctyouList()->count(), typed.AnctyouList()->count());
    for (int i = 1; i <= now.AnctyouList()->count(); ++i) {
        EXPECT_EQ(now.AnctyouList()->item(i)->AncHonsuu(), typed.AnctyouList()->item(i)->AncHonsuu()) << "type " << i;
        EXPECT_EQ(now.AnctyouList()->item(i)->Bikou(), typed.AnctyouList()->item(i)->Bikou()) << "type " << i;
    }
}

// The anchor types of conditions made again after the engineer deleted one: each type of the
// design has the count and remark of the engineer's type of its anchor length, or none; the message
// names every type left without them and every typed count that found no type, and does not say
// that the counts stayed as typed.
void expectToldTruly(const QString& message, const CDataSuuryouJyouken& typed, const CDataSuuryouJyouken& now)
{
    std::cout << "  message: " << message.toStdString() << "\n";
    ASSERT_FALSE(message.isEmpty()) << "the engineer was not told the conditions were made again";
    EXPECT_FALSE(message.contains(QStringLiteral("本数・備考は入力したままです")));
    const auto key = [](const CDataAncTyouItem& t) { return vb::Format(t.AnchorTyou(), QStringLiteral("0.0")); };
    std::vector<bool> used(static_cast<size_t>(typed.AnctyouList()->count()), false);
    for (int i = 1; i <= now.AnctyouList()->count(); ++i) {
        const CDataAncTyouItem& t = *now.AnctyouList()->item(i);
        int match = 0;
        for (int j = 1; j <= typed.AnctyouList()->count() && match == 0; ++j)
            if (!used[static_cast<size_t>(j - 1)] && key(*typed.AnctyouList()->item(j)) == key(t))
                match = j;
        if (match == 0) {
            EXPECT_EQ(t.AncHonsuu(), vb::kUnsetInt) << t.AncName().toStdString();
            EXPECT_TRUE(message.contains(t.AncName())) << t.AncName().toStdString() << " is not named";
            continue;
        }
        used[static_cast<size_t>(match - 1)] = true;
        EXPECT_EQ(t.AncHonsuu(), typed.AnctyouList()->item(match)->AncHonsuu()) << t.AncName().toStdString();
        EXPECT_EQ(t.Bikou(), typed.AnctyouList()->item(match)->Bikou()) << t.AncName().toStdString();
    }
    for (int j = 1; j <= typed.AnctyouList()->count(); ++j)
        if (!used[static_cast<size_t>(j - 1)]) {
            const CDataAncTyouItem& t = *typed.AnctyouList()->item(j);
            EXPECT_TRUE(message.contains(t.AncName() + QStringLiteral("（本数 ") + QString::number(t.AncHonsuu())))
                << t.AncName().toStdString() << " is not named";
        }
}

// The four roads that confirm the adopted case's other tendon, each from the same project (the
// later tendon adopted, its conditions typed): the list's アンカー設定へ in the process that searched,
// the single design's OK and its 数量計算へ, and the list's 数量計算（アンカー工） after a search, in
// fresh programs on the saved project. Each gives the same conditions, figure for figure, with what
// was typed kept and one drilling method; the list's 数量計算 of the pattern's own tendon gives the
// conditions as they were confirmed; saved and opened again, the conditions keep the reason beside
// their drilling method and the window shows it. After the OK road, a look at the conditions
// (数量計算 → 計算書作成 → 閉じる → キャンセル) leaves nothing for 開く to ask about.
TEST(ConfirmRoads, EveryRoadThatConfirmsATendonGivesTheSameConditions)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("三つの道"));
    // The project as the adoption left it, opened by each road of the single design.
    const QString adopted = QFileInfo(project).absolutePath() + QStringLiteral("/採用後.tw16");
    TendonPair pair;
    std::shared_ptr<CDataSuuryouJyouken> typed;
    struct RoadResult {
        const char* road;
        std::shared_ptr<CDataSuuryouJyouken> conditions;
        QString message;
    };
    std::vector<RoadResult> roads;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(searchAndAdoptTyped(p, pair, {}));
        typed = copyOf(*p.d.SuuryouJyouken);
        ASSERT_EQ(typed->PlateHaba(), 210.0) << "the plate typed was not taken";
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
        ASSERT_TRUE(QFile::copy(project, adopted));
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(adoption::handToAnchorSettings(p, pair.earlier, &messages));
        roads.push_back({"一覧のアンカー設定へ", copyOf(*p.d.SuuryouJyouken), retakeMessage(messages)});
    }
    for (const bool quantities : {false, true}) {
        const QString copy = QFileInfo(project).absolutePath() + (quantities ? QStringLiteral("/数量計算へ.tw16")
                                                                              : QStringLiteral("/OK.tw16"));
        ASSERT_TRUE(QFile::copy(adopted, copy));
        day::Program p;
        ASSERT_TRUE(p.start(copy));
        ASSERT_EQ(p.d.Adopted.Tendon, pair.laterTendon);
        messages.clear();
        confirmInSingleDesign(p, pair.earlierName, quantities);
        roads.push_back({quantities ? "数量計算へ" : "OK", copyOf(*p.d.SuuryouJyouken), retakeMessage(messages)});
        EXPECT_EQ(p.d.Adopted.Tendon, pair.earlierTendon);
        if (quantities)
            continue;

        // The look after the OK road's retake: saved, the conditions looked at, 開く asks nothing.
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
        std::shared_ptr<day::Seen> list;
        auto look = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [&](quantityui::frmSuuryouJyouken* q) {
            list = day::onTop<quantityui::frmSuuryouList>(q, [](quantityui::frmSuuryouList* l) { l->CancelButton->click(); }, 60);
            q->CmdMakeSuuryouList->click();
            q->CmdCancel->click();
        });
        p.main()->cmdSuuryouList->click();
        day::waitFor([&] { return look->closed(); }, 60);
        EXPECT_TRUE(look->shown) << "数量計算 did not open";
        EXPECT_TRUE(list && list->shown) << "計算書作成 showed no quantity list";
        messages.clear();
        auto open = day::onTop<QFileDialog>(p.main(), [](QFileDialog* f) { static_cast<QDialog*>(f)->reject(); });
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Open)]->trigger();
        day::waitFor([&] { return open->closed(); }, 30);
        EXPECT_FALSE(said(messages, QStringLiteral("ファイルを開く前に保存しますか？")))
            << "a look at the conditions made again made 開く ask";
        EXPECT_TRUE(open->shown) << "開く showed no file dialog";
        day::settle(p, 10);
    }

    // The list's 数量計算（アンカー工） in a program on the project as the adoption left it, after a
    // search: of the case's other tendon (a fourth road that confirms it), and of the pattern's own
    // tendon (the conditions as confirmed). The window opens on what was typed.
    std::shared_ptr<CDataSuuryouJyouken> ownTendon;
    const QString listRoad = QFileInfo(project).absolutePath() + QStringLiteral("/一覧の数量計算.tw16");
    for (const bool other : {true, false}) {
        SCOPED_TRACE(other ? "一覧の数量計算、他のテンドン" : "一覧の数量計算、同じテンドン");
        const QString copy = other ? listRoad : QFileInfo(project).absolutePath() + QStringLiteral("/同じテンドン.tw16");
        ASSERT_TRUE(QFile::copy(adopted, copy));
        day::Program p;
        ASSERT_TRUE(p.start(copy));
        messages.clear();
        Shown shown;
        ASSERT_NO_FATAL_FAILURE(listQuantityRoad(p, other ? pair.earlier : pair.later,
                                                 other ? pair.earlierName : pair.laterName, shown));
        std::cout << "  shown: plate " << shown.plate << " × " << shown.thickness << ", loss " << shown.loss
                  << ", moves " << shown.movesTicked << " " << shown.moves << ", counts "
                  << shown.counts.join(QLatin1Char(' ')).toStdString() << ", " << shown.method.toStdString() << " "
                  << shown.note.toStdString() << "\n";
        expectSiteShown(shown);
        ASSERT_GE(shown.counts.size(), 3);
        EXPECT_EQ(shown.counts.mid(0, 3), (QStringList{QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("17")}));
        EXPECT_EQ(shown.remark, QStringLiteral("AA"));
        EXPECT_EQ(shown.note, quantity::SakukouNoteText(p.d.SuuryouJyouken->SakukoutypeNote()));
        EXPECT_FALSE(shown.note.isEmpty()) << "the window does not say where the drilling method comes from";
        EXPECT_EQ(p.d.Adopted.Tendon, other ? pair.earlierTendon : pair.laterTendon);
        // The window followed: what could not be kept would have been said before it; all was kept.
        EXPECT_TRUE(retakeMessage(messages).isEmpty()) << retakeMessage(messages).toStdString();
        if (!other) {
            ownTendon = copyOf(*p.d.SuuryouJyouken);
            continue;
        }
        roads.push_back({"一覧の数量計算", copyOf(*p.d.SuuryouJyouken), {}});
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    EXPECT_EQ(linesOf(*ownTendon), linesOf(*typed)) << "the list's road on the pattern's own tendon changed the conditions";

    // Saved and opened by a fresh program: the conditions with the reason beside the method, shown
    // by the window.
    {
        day::Program p;
        ASSERT_TRUE(p.start(listRoad));
        ASSERT_TRUE(p.d.SuuryouJyouken);
        EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*roads.back().conditions));
        EXPECT_FALSE(p.d.SuuryouJyouken->SakukoutypeNote().isEmpty());
        Shown shown;
        auto look = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [&shown](quantityui::frmSuuryouJyouken* q) {
            shown = shownIn(q);
            q->CmdCancel->click();
        });
        p.main()->cmdSuuryouList->click();
        day::waitFor([&] { return look->closed(); }, 60);
        EXPECT_TRUE(look->shown) << "数量計算 did not open";
        EXPECT_EQ(shown.note, quantity::SakukouNoteText(roads.back().conditions->SakukoutypeNote()));
        EXPECT_EQ(shown.method, roads.back().conditions->Sakukoutype() == 1 ? QStringLiteral("二重管") : QStringLiteral("単管"));
        expectSiteShown(shown);
    }

    ASSERT_EQ(roads.size(), 4u);
    const QStringList ok = linesOf(*roads[1].conditions);
    for (const RoadResult& r : roads) {
        SCOPED_TRACE(r.road);
        std::cout << "  " << r.road << ": " << linesOf(*r.conditions).join(QStringLiteral(" | ")).toStdString() << "\n";
        EXPECT_EQ(r.conditions->KikakuIndex(), pair.earlierTendon[2]);
        expectTypedKept(*typed, *r.conditions);
        EXPECT_EQ(linesOf(*r.conditions), ok);
    }
    // The roads that made the conditions again without the window told the engineer what they kept.
    EXPECT_EQ(roads[0].message, msubAnchor::QuantitiesRetakenMessage(pair.earlierName));
    EXPECT_EQ(roads[1].message, msubAnchor::QuantitiesRetakenMessage(pair.earlierName));
}

// The engineer deleted one anchor type of the pattern's conditions and typed the counts of the
// others: the list's アンカー設定へ and 数量計算（アンカー工） and the single design's OK on the case's
// other tendon make the conditions again with the design's types, each with the count of the
// engineer's type of its length, and the message names truly what could not be kept.
TEST(ConfirmRoads, ADeletedAnchorTypeIsToldTrulyOnTheListAndTheOkRoad)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("削除したタイプ"));
    const QString adopted = QFileInfo(project).absolutePath() + QStringLiteral("/採用後.tw16");
    TendonPair pair;
    std::shared_ptr<CDataSuuryouJyouken> typed;
    Typing typing;
    typing.counts = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    typing.deleteType = 2;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(searchAndAdoptTyped(p, pair, typing));
        typed = copyOf(*p.d.SuuryouJyouken);
        const int types = typed->AnctyouList()->count();
        std::cout << "  typed: " << linesOf(*typed).join(QStringLiteral(" | ")).toStdString() << "\n";
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
        ASSERT_TRUE(QFile::copy(project, adopted));
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(adoption::handToAnchorSettings(p, pair.earlier, &messages));
        ASSERT_NE(p.d.SuuryouJyouken->AnctyouList()->count(), types) << "the deleted type was not made again";
        SCOPED_TRACE("一覧のアンカー設定へ");
        expectToldTruly(retakeMessage(messages), *typed, *p.d.SuuryouJyouken);
    }
    {
        // The list's 数量計算（アンカー工） after a search in a program on the saved project: told
        // before the window opens on the conditions.
        const QString copy = QFileInfo(project).absolutePath() + QStringLiteral("/一覧の数量計算.tw16");
        ASSERT_TRUE(QFile::copy(adopted, copy));
        day::Program p;
        ASSERT_TRUE(p.start(copy));
        messages.clear();
        Shown shown;
        ASSERT_NO_FATAL_FAILURE(listQuantityRoad(p, pair.earlier, pair.earlierName, shown));
        SCOPED_TRACE("一覧の数量計算");
        expectSiteShown(shown);
        expectToldTruly(retakeMessage(messages), *typed, *p.d.SuuryouJyouken);
    }
    day::Program p;
    ASSERT_TRUE(p.start(adopted));
    ASSERT_EQ(p.d.Adopted.Tendon, pair.laterTendon);
    messages.clear();
    confirmInSingleDesign(p, pair.earlierName, false);
    SCOPED_TRACE("OK");
    expectToldTruly(retakeMessage(messages), *typed, *p.d.SuuryouJyouken);
}

// The body follows the design confirmed on the 数量計算へ road whatever it was designed from: the
// sample's single design confirmed by OK (its body designed), then another spacing computed, the same
// tendon picked and handed to the quantities, confirmed: the body is designed again (the engineer is
// told), and the quantities, the body and its 計算書 hold one design force (earlier versions kept
// the body of the former spacing, whose tendon, inclination and drilling diameter were the same).
TEST(ConfirmRoads, TheBodyIsDesignedAgainAfterASpacingChangedOnTheQuantityRoad)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("水平間隔"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    confirmInSingleDesign(p, {}, false);
    const float first = p.d.HanInput.td();
    ASSERT_GT(first, 0.0f) << "OK designed no body";
    // The tendon the body was designed under, picked again at the other spacing.
    ASSERT_TRUE(p.d.HanReportData);
    const QString tendon = p.d.HanReportData->TendonSpec;
    const std::array<int16_t, 4> codes = p.d.SlopeBodyAnchor.Tendon;
    ASSERT_FALSE(tendon.isEmpty());
    messages.clear();
    confirmInSingleDesign(p, tendon, true, [](designui::frmAnchorCalc& a) {
        NumberBox* spacing = a.box(anchorcalc::Box::SuiheiKankaku);
        spacing->setValue(spacing->value() + 0.5);
        emit spacing->leave();
    }, true);
    for (const msg::Request& m : messages.calls())
        std::cout << "  message: " << m.text.toStdString() << "\n";
    EXPECT_EQ(p.d.SlopeBodyAnchor.Tendon, codes) << "the other spacing was designed with another tendon: the walk proves less";
    const float body = p.d.HanInput.td();
    ASSERT_TRUE(p.d.SuuryouJyouken);
    const float quantities = p.d.SuuryouJyouken->Td();
    std::cout << "  Td: the first body " << first << ", the body " << body << ", the quantities " << quantities
              << ", the report " << p.d.HanReportData->AncValue.toStdString() << "\n";
    EXPECT_NE(vb::Format(first, QStringLiteral("0.0")), vb::Format(quantities, QStringLiteral("0.0")))
        << "the other spacing gave the same design force: the walk proves nothing";
    EXPECT_EQ(vb::Format(body, QStringLiteral("0.0")), vb::Format(quantities, QStringLiteral("0.0")))
        << "the body holds another design force than the quantities";
    ASSERT_TRUE(p.d.HanReportData);
    EXPECT_EQ(vb::Format(CheckControl::StrToDbl(p.d.HanReportData->AncValue), QStringLiteral("0.0")),
              vb::Format(quantities, QStringLiteral("0.0")))
        << "the body's 計算書 holds another design force than the quantities";
    bool told = false;
    for (const msg::Request& m : messages.calls())
        told = told || m.text.startsWith(QStringLiteral("反力体を、数量計算へ渡したテンドン"));
    EXPECT_TRUE(told) << "the engineer was not told the body is designed again";
}

// 数量計算へ on another spacing of the adopted tendon (the adopted pattern's conditions typed): the
// window opens on the site's values the engineer typed (plate, loss ratio, moves), which the
// conditions keep; each anchor type takes the count and remark of the engineer's type of its
// anchor length, and what could not be kept is said truly before the window.
TEST(ConfirmRoads, TheSpacingRoadKeepsTheSitesValues)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("別の間隔"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    TendonPair pair;
    ASSERT_NO_FATAL_FAILURE(searchAndAdoptTyped(p, pair, {}));
    const std::shared_ptr<CDataSuuryouJyouken> typed = copyOf(*p.d.SuuryouJyouken);
    // A body designed under a slope anchor follows the design handed over.
    const bool body = p.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) != 0;
    messages.clear();
    Shown shown;
    confirmInSingleDesign(p, pair.laterName, true, [](designui::frmAnchorCalc& a) {
        NumberBox* spacing = a.box(anchorcalc::Box::SuiheiKankaku);
        spacing->setValue(spacing->value() + 0.5);
        emit spacing->leave();
    }, body, [&shown](quantityui::frmSuuryouJyouken* q) { shown = shownIn(q); });
    EXPECT_FALSE(p.d.Adopted.heldBy(p.d.AncInput)) << "the spacing was not changed";
    expectSiteShown(shown);
    const CDataSuuryouJyouken& now = *p.d.SuuryouJyouken;
    EXPECT_EQ(now.PlateHaba(), 210.0);
    EXPECT_EQ(now.PlateAtusa(), 28.0);
    EXPECT_EQ(now.LossRitu(), 7.5f);
    EXPECT_EQ(now.IsIsetu(), typed->IsIsetu());
    EXPECT_EQ(now.Isetu(), 2.5f);
    EXPECT_EQ(now.IsAshiba(), typed->IsAshiba());
    const QString message = retakeMessage(messages);
    std::cout << "  typed: " << linesOf(*typed).join(QStringLiteral(" | ")).toStdString() << "\n";
    std::cout << "  now: " << linesOf(now).join(QStringLiteral(" | ")).toStdString() << "\n";
    // Counts typed for another spacing are never carried without a word: every type of the design
    // has the count of the engineer's type of its length, or none, named, and the spacing the
    // counts were typed for is said.
    ASSERT_FALSE(message.isEmpty()) << "the counts went to another spacing without a word";
    expectToldTruly(message, *typed, now);
    EXPECT_TRUE(message.contains(QStringLiteral("配置パターンが変わったため"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("配置パターンの変更：水平間隔 "))) << message.toStdString();
}

// The answers of one walk's messages by their text: はい to a question that begins with `yesTo`
// (or, given `answers`, those in turn, the last one again after them), the default button to every
// other; every request recorded. Installed for its lifetime.
class AnswerByText {
public:
    explicit AnswerByText(QString yesTo, std::vector<int> answers = {msg::vbYes})
        : yesTo_(std::move(yesTo)), answers_(std::move(answers))
    {
        previous_ = msg::setPresenter([this](const msg::Request& r) {
            calls.push_back(r);
            if (yesTo_.isEmpty() || !r.text.startsWith(yesTo_) || answers_.empty())
                return msg::defaultAnswer(r);
            const int answer = answers_.front();
            if (answers_.size() > 1)
                answers_.erase(answers_.begin());
            return answer;
        });
    }
    // The requests whose text begins with `prefix`.
    QStringList asked(const QString& prefix) const
    {
        QStringList l;
        for (const msg::Request& r : calls)
            if (r.text.startsWith(prefix))
                l << r.text;
        return l;
    }
    ~AnswerByText() { msg::setPresenter(std::move(previous_)); }
    AnswerByText(const AnswerByText&) = delete;
    AnswerByText& operator=(const AnswerByText&) = delete;
    std::vector<msg::Request> calls;

private:
    QString yesTo_;
    std::vector<int> answers_;
    msg::Presenter previous_;
};

// The counts and remarks of the conditions' anchor types, in order, as the window shows them.
QStringList countsOf(const CDataSuuryouJyouken& q)
{
    QStringList l;
    for (int i = 1; i <= q.AnctyouList()->count(); ++i) {
        const CDataAncTyouItem& t = *q.AnctyouList()->item(i);
        l << (vb::isUnset(t.AncHonsuu()) ? QString() : QString::number(t.AncHonsuu())) + QLatin1Char('/') + t.Bikou();
    }
    return l;
}

// The main window's 数量計算: the conditions typed as `t` (Typing) and confirmed.
void typeThroughTheMainWindow(day::Program& p, const Typing& t)
{
    auto window = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [t](quantityui::frmSuuryouJyouken* q) {
        typeConditions(q, t);
        q->CmdOK->click();
        if (q->isVisible()) {
            ADD_FAILURE() << "数量計算の条件 refused OK";
            q->CmdCancel->click();
        }
    });
    p.main()->cmdSuuryouList->click();
    day::waitFor([&] { return window->closed(); }, 60);
    EXPECT_TRUE(window->shown) << "数量計算 did not open";
    day::settle(p, 10);
}

// Off the list-adopted case, one design has one set of conditions on every road. The later tendon
// of a case adopted from the list with its conditions typed (plate, loss ratio, moves, counts 11 /
// 13 / 17 …, remark AA); in アンカー工計算 the spacing 0.5 m wider and the case's other tendon OK'd:
// the body and the quantity conditions are of that one design (tendon, Td), the conditions made
// for the new case, what was typed for the site kept, and the engineer told truly where the counts
// went and from which spacing. Counts typed again for the new case; 数量計算へ on the adopted
// tendon at the same spacing keeps them by their place without a word (only the tendon changed);
// saved, a fresh program does the same on the other tendon.
TEST(ConfirmRoads, OffTheAdoptedCaseOneDesignHasOneSetOfConditions)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("採用外の間隔"));
    TendonPair pair;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(searchAndAdoptTyped(p, pair, {}));
        const std::shared_ptr<CDataSuuryouJyouken> typed = copyOf(*p.d.SuuryouJyouken);
        const float adopted = p.d.AncInput.horizontalSpacing();
        ASSERT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput)) << "the conditions are not of the adopted case";

        // OK on the other tendon, 0.5 m wider apart (both tendons are designed there).
        messages.clear();
        confirmInSingleDesign(p, pair.earlierName, false, [](designui::frmAnchorCalc& a) {
            NumberBox* spacing = a.box(anchorcalc::Box::SuiheiKankaku);
            spacing->setValue(spacing->value() + 0.5);
            emit spacing->leave();
        });
        EXPECT_NEAR(p.d.AncInput.horizontalSpacing(), adopted + 0.5, 1e-4) << "the spacing was not changed";
        EXPECT_EQ(p.d.SlopeBodyAnchor.Tendon, pair.earlierTendon) << "the body is not of the tendon OK'd";
        const CDataSuuryouJyouken& now = *p.d.SuuryouJyouken;
        std::cout << "  typed: " << linesOf(*typed).join(QStringLiteral(" | ")).toStdString() << "\n";
        std::cout << "  now: " << linesOf(now).join(QStringLiteral(" | ")).toStdString() << "\n";
        // One design: the conditions' tendon and design force are the body's.
        EXPECT_EQ(now.KouzaiIndex(), pair.earlierTendon[0]);
        EXPECT_EQ(now.KouhouIndex(), pair.earlierTendon[1]);
        EXPECT_EQ(now.KikakuIndex(), pair.earlierTendon[2]);
        EXPECT_EQ(vb::Format(now.Td(), QStringLiteral("0.0")), vb::Format(p.d.HanInput.td(), QStringLiteral("0.0")))
            << "the quantities hold another design force than the body";
        EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput)) << "the conditions are not of the case OK'd";
        EXPECT_EQ(now.PlateHaba(), 210.0);
        EXPECT_EQ(now.PlateAtusa(), 28.0);
        EXPECT_EQ(now.LossRitu(), 7.5f);
        EXPECT_EQ(now.Isetu(), 2.5f);
        // Told, every sentence true: by length from the spacing typed for.
        const QString message = retakeMessage(messages);
        ASSERT_NO_FATAL_FAILURE(expectToldTruly(message, *typed, now));
        const QString change = QStringLiteral("配置パターンの変更：水平間隔 ") + vb::Format(adopted, QStringLiteral("0.00"))
            + QStringLiteral(" m → ") + vb::Format(adopted + 0.5f, QStringLiteral("0.00")) + QStringLiteral(" m");
        EXPECT_TRUE(message.contains(change)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("配置パターンが変わったため"))) << message.toStdString();
        bool anyCarried = false;
        for (int i = 1; i <= now.AnctyouList()->count(); ++i)
            anyCarried = anyCarried || !vb::isUnset(now.AnctyouList()->item(i)->AncHonsuu());
        EXPECT_EQ(message.contains(QStringLiteral("移しました")), anyCarried) << message.toStdString();

        // Counts typed for the new case, then 数量計算へ on the adopted tendon at that spacing.
        Typing again;
        again.counts = {11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
        ASSERT_NO_FATAL_FAILURE(typeThroughTheMainWindow(p, again));
        const QStringList countsBefore = countsOf(*p.d.SuuryouJyouken);
        ASSERT_FALSE(countsBefore.isEmpty());
        EXPECT_EQ(countsBefore.first(), QStringLiteral("11/AA"));
        messages.clear();
        Shown shown;
        confirmInSingleDesign(p, pair.laterName, true, {}, true,
                              [&shown](quantityui::frmSuuryouJyouken* q) { shown = shownIn(q); });
        EXPECT_TRUE(retakeMessage(messages).isEmpty()) << "told though only the tendon changed: "
                                                       << retakeMessage(messages).toStdString();
        EXPECT_EQ(p.d.SuuryouJyouken->KikakuIndex(), pair.laterTendon[2]);
        EXPECT_EQ(countsOf(*p.d.SuuryouJyouken), countsBefore) << "the counts did not stay by their place";
        ASSERT_GE(shown.counts.size(), 3);
        EXPECT_EQ(shown.counts.mid(0, 3), (QStringList{QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("17")}));
        EXPECT_EQ(shown.remark, QStringLiteral("AA"));
        expectSiteShown(shown);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    // A fresh program on the saved project: the conditions' case comes back with it, and the other
    // tendon's OK keeps the counts by their place.
    day::Program p;
    ASSERT_TRUE(p.start(project));
    ASSERT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput)) << "the conditions' case did not come back";
    const QStringList countsBefore = countsOf(*p.d.SuuryouJyouken);
    messages.clear();
    confirmInSingleDesign(p, pair.earlierName, false);
    EXPECT_EQ(p.d.SuuryouJyouken->KikakuIndex(), pair.earlierTendon[2]);
    EXPECT_EQ(retakeMessage(messages), msubAnchor::QuantitiesRetakenMessage(pair.earlierName));
    EXPECT_EQ(countsOf(*p.d.SuuryouJyouken), countsBefore);

    // The list's 数量計算（アンカー工） of the adopted pattern after a search: the counts typed for the
    // wider spacing go back to the adopted case's types by length, and the engineer is told so before
    // the window shows them, with the spacing they were typed for.
    const QString wider = vb::Format(p.d.AncInput.horizontalSpacing(), QStringLiteral("0.00"));
    messages.clear();
    Shown shown;
    ASSERT_NO_FATAL_FAILURE(listQuantityRoad(p, pair.later, pair.laterName, shown));
    const QString message = retakeMessage(messages);
    std::cout << "  the list's road: " << message.toStdString() << "\n";
    EXPECT_TRUE(message.contains(QStringLiteral("配置パターンの変更：水平間隔 ") + wider + QStringLiteral(" m → ")))
        << message.toStdString();
    EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput));
    EXPECT_EQ(p.d.SuuryouJyouken->KikakuIndex(), pair.laterTendon[2]);
    expectSiteShown(shown);
}

// The earth-retaining run's 数量計算 does not erase what the engineer typed in the project's one set
// of quantity conditions without asking: the plate, loss ratio and moves typed (the slope's); the
// run's hand-over asks, names them, and いいえ (the default button) leaves the conditions as they
// were, opening no window; はい replaces them with the earth-retaining anchor's, whose window opens.
TEST(ConfirmRoads, TheEarthRetainingRoadAsksBeforeReplacingTypedConditions)
{
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("土留めの数量"));
    const QString question = QStringLiteral("数量計算の条件には、入力した");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "はい" : "いいえ");
        AnswerByText answers(replace ? question : QString());
        day::Program p;
        ASSERT_TRUE(p.start(project));
        Typing typing;
        typing.counts.clear();
        ASSERT_NO_FATAL_FAILURE(typeThroughTheMainWindow(p, typing));
        const std::shared_ptr<CDataSuuryouJyouken> typed = copyOf(*p.d.SuuryouJyouken);
        ASSERT_EQ(typed->PlateHaba(), 210.0);
        const QuantityCase caseBefore = p.d.QuantitiesCase;

        using Ostrel16::screens::AncSettingsDialog;
        std::shared_ptr<day::Seen> quantity, shownAgain, wale;
        auto conditions = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* s) {
            if (s->tendonList()->rowCount() == 0)
                day::giveRetainingConditions(s);
            day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r) {
                day::onTop<designui::DlgSuuryouDoshitsu>(p.main(), [&](designui::DlgSuuryouDoshitsu* d) {
                    if (replace) {
                        quantity = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [](quantityui::frmSuuryouJyouken* q) {
                            q->CmdOK->click();
                        }, 60);
                        wale = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* w) {
                            w->cmdClose->click();
                        }, 60);
                    } else {
                        // いいえ: the run goes on as after a cancelled soil dialog, its designs shown again.
                        shownAgain = day::onTop<AncSettingsDialog>(p.main(), [](AncSettingsDialog* r2) {
                            r2->button(QStringLiteral("キャンセル"))->click();
                        }, 60);
                    }
                    d->OKButton->click();
                });
                r->button(QStringLiteral("数量計算"))->click();
            }, 60);
            s->button(QStringLiteral("計算"))->click();
        });
        p.main()->cmdDodome[0]->click();
        ASSERT_TRUE(day::waitFor([&] { return replace ? wale && wale->closed() : shownAgain && shownAgain->closed(); }, 120))
            << "the run did not end";
        day::settle(p, 30);
        EXPECT_TRUE(conditions->shown);
        int asked = 0;
        for (const msg::Request& m : answers.calls) {
            std::cout << "  message: " << m.text.toStdString() << "\n";
            if (m.text.startsWith(question)) {
                ++asked;
                EXPECT_TRUE(m.text.startsWith(question + QStringLiteral("プレート・ロス率・移設")))
                    << m.text.toStdString();
            }
        }
        EXPECT_EQ(asked, 1) << "the run did not ask before replacing the typed conditions";
        if (!replace) {
            EXPECT_FALSE(quantity) << "いいえ opened the quantity conditions";
            EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*typed)) << "いいえ changed the conditions";
            EXPECT_EQ(p.d.QuantitiesCase, caseBefore);
            continue;
        }
        ASSERT_TRUE(quantity && quantity->shown) << "はい opened no quantity conditions";
        // The earth-retaining anchor's conditions: 150 kN/m × 2.00 m / cos 30° = 346.4 kN.
        EXPECT_EQ(vb::Format(p.d.SuuryouJyouken->Td(), QStringLiteral("0.0")), QStringLiteral("346.4"));
        EXPECT_TRUE(vb::isUnset(p.d.SuuryouJyouken->PlateHaba()));
        EXPECT_FALSE(p.d.QuantitiesCase.recorded());
    }
}

// 土留めアンカー工 → 計算 → 数量計算 → "数量計算へ" → 数量計算の条件 OK → the wale's result closed: the
// earth-retaining run's conditions handed over (the question before replacing typed conditions is
// answered by the walk's presenter). The name of the conditions' tendon is given back.
// The earth-retaining conditions given as the day gives them, with the slope's first registered
// tendon registered, so that the slope's single design designs the same tendon.
void giveRetainingConditionsOfTheSlopesTendon(day::Program& p, Ostrel16::screens::AncSettingsDialog* s)
{
    day::giveIfEmpty({{s->reactionBox(), 150}, {s->spacingBox(), 2.0}, {s->rowsBox(), 1}, {s->alphaBox(), 30},
                      {s->tauBox(), 0.5}, {s->safetyFactorBox(), 2.5}});
    if (s->alphaBox()->text().trimmed().isEmpty()) {
        s->alphaBox()->setValue(30);
        emit s->alphaBox()->leave();
    }
    const auto select = [](QComboBox* box, int code) {
        const int at = box->findData(code);
        if (at >= 0)
            box->setCurrentIndex(at);
        return at >= 0;
    };
    const AncDesignRecord& slope = p.d.AncInput;
    ASSERT_GT(slope.tendonCount(), 0);
    EXPECT_TRUE(select(s->kindBox(), slope.tendonGroup(0)) && select(s->methodBox(), slope.tendonMethod(0))
                && select(s->standardOfMethodBox(), slope.tendonType(0)))
        << "the earth-retaining conditions do not offer the slope's tendon";
    s->button(QStringLiteral("追加"))->click();
    EXPECT_EQ(s->tendonList()->rowCount(), 1);
}

QString handOverRetaining(day::Program& p)
{
    using Ostrel16::screens::AncSettingsDialog;
    std::shared_ptr<day::Seen> quantity, wale;
    auto conditions = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* s) {
        if (s->tendonList()->rowCount() == 0)
            giveRetainingConditionsOfTheSlopesTendon(p, s);
        day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r) {
            day::onTop<designui::DlgSuuryouDoshitsu>(p.main(), [&](designui::DlgSuuryouDoshitsu* d) {
                quantity = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [](quantityui::frmSuuryouJyouken* q) {
                    q->CmdOK->click();
                }, 60);
                wale = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* w) {
                    w->cmdClose->click();
                }, 60);
                d->OKButton->click();
            });
            r->button(QStringLiteral("数量計算"))->click();
        }, 60);
        s->button(QStringLiteral("計算"))->click();
    });
    p.main()->cmdDodome[0]->click();
    EXPECT_TRUE(day::waitFor([&] { return wale && wale->closed(); }, 120)) << "the run did not end";
    day::settle(p, 30);
    EXPECT_TRUE(conditions->shown);
    EXPECT_TRUE(quantity && quantity->shown) << "the run opened no quantity conditions";
    EXPECT_TRUE(msubAnchor::RetainingQuantities(p.d)) << "the conditions are not marked as the earth-retaining run's";
    if (!p.d.SuuryouJyouken)
        return {};
    const CDataSuuryouJyouken& q = *p.d.SuuryouJyouken;
    return p.d.AncEngine->GetTendonName(q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex(), q.YobinaIndex());
}

// The quantity conditions hold the single design the engineer confirmed, as the body does: its
// tendon, its design force, the case of the slope-anchor record; no longer the earth-retaining run's.
void expectOfTheSlopeDesign(const Design& d)
{
    ASSERT_TRUE(d.SuuryouJyouken);
    const CDataSuuryouJyouken& q = *d.SuuryouJyouken;
    EXPECT_FALSE(msubAnchor::RetainingQuantities(d));
    EXPECT_TRUE(d.QuantitiesCase.heldBy(d.AncInput)) << "the conditions are not of the case confirmed";
    const std::array<int16_t, 4>& t = d.SlopeBodyAnchor.Tendon;
    EXPECT_EQ((std::array<int16_t, 3>{q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex()}),
              (std::array<int16_t, 3>{t[0], t[1], t[2]}));
    EXPECT_EQ(vb::Format(q.Td(), QStringLiteral("0.0")), vb::Format(d.HanInput.td(), QStringLiteral("0.0")))
        << "the quantities hold another design force than the body";
}

// The message of conditions of the earth-retaining run made again for the design of `tendonName`.
QString retainingReplacedMessage(const QString& tendonName)
{
    msubAnchor::TypedTypes types;
    types.retainingReplaced = true;
    return msubAnchor::QuantitiesRetakenMessage(tendonName, types);
}

// The slope's design force typed in アンカー工計算, above the earth-retaining anchor's 346.4 kN and
// designed with as many strands of the same tendon.
void typeSlopeForce(designui::frmAnchorCalc& a)
{
    if (!a.ChkTd()->isChecked())
        a.ChkTd()->click(); // the design force given
    NumberBox* td = a.box(anchorcalc::Box::Td);
    if (!td || !td->isEnabled()) {
        ADD_FAILURE() << "アンカー工計算 takes no design force";
        return;
    }
    td->setValue(380);
    emit td->leave();
}

const QString kReplaceRetainingQuestion = QStringLiteral("数量計算の条件は土留めアンカー工のもので、入力した");

// After the earth-retaining run's 数量計算 (はい to its question), the slope's OK on the same tendon
// makes the quantity conditions again from the design confirmed, as the body is designed (earlier
// versions kept the earth-retaining anchor's Td and types beside a body of another design force),
// and says so; nothing was typed in them, so nothing is asked. The mark of the earth-retaining run's
// conditions comes back with a saved project, and the conditions made again come back as made.
TEST(ConfirmRoads, TheSlopeOkAfterTheEarthRetainingRoadMakesTheConditionsOfItsDesign)
{
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("土留めの後のOK"));
    QString tendonName;
    {
        AnswerByText answers(QStringLiteral("数量計算の条件には、入力した"));
        day::Program p;
        ASSERT_TRUE(p.start(project));
        tendonName = handOverRetaining(p);
        ASSERT_FALSE(tendonName.isEmpty());
        EXPECT_EQ(vb::Format(p.d.SuuryouJyouken->Td(), QStringLiteral("0.0")), QStringLiteral("346.4"));
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    std::shared_ptr<CDataSuuryouJyouken> made;
    {
        AnswerByText answers{QString()};
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_TRUE(msubAnchor::RetainingQuantities(p.d)) << "the saved project forgot whose conditions they are";
        confirmInSingleDesign(p, tendonName, false, typeSlopeForce);
        EXPECT_EQ(p.d.SlopeBodyAnchor.Tendon[2], p.d.SuuryouJyouken->KikakuIndex());
        ASSERT_NO_FATAL_FAILURE(expectOfTheSlopeDesign(p.d));
        EXPECT_NE(vb::Format(p.d.SuuryouJyouken->Td(), QStringLiteral("0.0")), QStringLiteral("346.4"))
            << "the slope design has the earth-retaining anchor's force: the walk proves nothing";
        EXPECT_TRUE(answers.asked(kReplaceRetainingQuestion).isEmpty()) << "asked though nothing was typed";
        EXPECT_EQ(answers.asked(QStringLiteral("数量計算の条件を、選んだテンドン")),
                  QStringList{retainingReplacedMessage(tendonName)});
        made = copyOf(*p.d.SuuryouJyouken);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    day::Program p;
    ASSERT_TRUE(p.start(project));
    EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*made));
    EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput));
    EXPECT_FALSE(msubAnchor::RetainingQuantities(p.d));
}

// Conditions of the earth-retaining run in which the engineer typed the plate, the loss ratio, the
// moves and a remark go only when the engineer says so, on every road of the slope's anchors that
// confirms a design: the single design's OK and its 数量計算へ, and the result list's
// 数量計算（アンカー工）. The question names what was typed; いいえ (the default button) leaves the
// conditions as they were (数量計算へ goes no further: no window, the adoption not made); はい makes
// them from the design, nothing of them kept.
TEST(ConfirmRoads, TypedEarthRetainingConditionsGoOnlyWhenTheEngineerSaysSo)
{
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("土留めに入力"));
    QString tendonName;
    std::shared_ptr<CDataSuuryouJyouken> typed;
    {
        AnswerByText answers(QStringLiteral("数量計算の条件には、入力した"));
        day::Program p;
        ASSERT_TRUE(p.start(project));
        tendonName = handOverRetaining(p);
        Typing typing;
        typing.counts.clear();
        ASSERT_NO_FATAL_FAILURE(typeThroughTheMainWindow(p, typing));
        typed = copyOf(*p.d.SuuryouJyouken);
        ASSERT_EQ(typed->PlateHaba(), 210.0);
        ASSERT_TRUE(msubAnchor::RetainingQuantities(p.d));
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    const QString asked = kReplaceRetainingQuestion + QStringLiteral("プレート・ロス率・移設・備考があります。");
    const auto askedOnce = [&asked](const AnswerByText& answers) {
        const QStringList questions = answers.asked(kReplaceRetainingQuestion);
        ASSERT_EQ(questions.size(), 1) << "asked " << questions.size() << " times";
        std::cout << "  question: " << questions.front().toStdString() << "\n";
        EXPECT_TRUE(questions.front().startsWith(asked)) << questions.front().toStdString();
    };
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "はい" : "いいえ");
        // The single design's OK.
        {
            SCOPED_TRACE("OK");
            AnswerByText answers(kReplaceRetainingQuestion, {replace ? msg::vbYes : msg::vbNo});
            day::Program p;
            ASSERT_TRUE(p.start(project));
            confirmInSingleDesign(p, tendonName, false, typeSlopeForce);
            ASSERT_NO_FATAL_FAILURE(askedOnce(answers));
            if (replace) {
                ASSERT_NO_FATAL_FAILURE(expectOfTheSlopeDesign(p.d));
                EXPECT_TRUE(vb::isUnset(p.d.SuuryouJyouken->PlateHaba())) << "the earth-retaining plate was kept";
                EXPECT_EQ(answers.asked(QStringLiteral("数量計算の条件を、選んだテンドン")),
                          QStringList{retainingReplacedMessage(tendonName)});
            } else {
                EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*typed)) << "いいえ changed the conditions";
                EXPECT_TRUE(msubAnchor::RetainingQuantities(p.d));
                EXPECT_TRUE(answers.asked(QStringLiteral("数量計算の条件を、選んだテンドン")).isEmpty());
            }
        }
        // The single design's 数量計算へ.
        {
            SCOPED_TRACE("数量計算へ");
            AnswerByText answers(kReplaceRetainingQuestion, {replace ? msg::vbYes : msg::vbNo});
            day::Program p;
            ASSERT_TRUE(p.start(project));
            if (replace) {
                const bool body = p.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) != 0;
                Shown shown;
                confirmInSingleDesign(p, tendonName, true, typeSlopeForce, body,
                                      [&shown](quantityui::frmSuuryouJyouken* q) { shown = shownIn(q); });
                ASSERT_NO_FATAL_FAILURE(askedOnce(answers));
                EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput));
                EXPECT_FALSE(msubAnchor::RetainingQuantities(p.d));
                EXPECT_NE(shown.plate, 210.0) << "the window showed the earth-retaining plate";
                EXPECT_NE(vb::Format(p.d.SuuryouJyouken->Td(), QStringLiteral("0.0")), QStringLiteral("346.4"));
            } else {
                // いいえ: the designs shown again, cancelled, and the window closed.
                std::shared_ptr<day::Seen> again;
                std::shared_ptr<day::Seen> quantity;
                auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
                    typeSlopeForce(*a);
                    singledesign::GiveValues(*a);
                    day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
                        QTableWidget* t = r->table();
                        for (int row = 0; row < t->rowCount(); ++row)
                            if (t->item(row, 1) && t->item(row, 1)->text() == tendonName)
                                t->setCurrentCell(row, 1);
                        day::onTop<designui::DlgSuuryouDoshitsu>(nullptr, [&](designui::DlgSuuryouDoshitsu* d) {
                            again = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [](Ostrel16::screens::RunResultDialog* r2) {
                                r2->button(QStringLiteral("キャンセル"))->click();
                            }, 60);
                            d->OKButton->click();
                        });
                        r->button(QStringLiteral("数量計算"))->click();
                    }, 60);
                    a->cmdButton(2)->click();
                    if (a->isVisible())
                        a->cmdButton(0)->click();
                });
                p.main()->cmdAnchor[2]->click();
                EXPECT_TRUE(day::waitFor([&] { return again && again->closed() && window->closed(); }, 60))
                    << "いいえ did not go back to the designs";
                day::settle(p, 30);
                ASSERT_NO_FATAL_FAILURE(askedOnce(answers));
                EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*typed)) << "いいえ changed the conditions";
                EXPECT_TRUE(msubAnchor::RetainingQuantities(p.d));
            }
        }
    }
    // The list's 数量計算（アンカー工）: いいえ, then はい on the same row.
    AnswerByText answers(kReplaceRetainingQuestion, {msg::vbNo, msg::vbYes});
    day::Program p;
    ASSERT_TRUE(p.start(project));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    std::shared_ptr<day::Seen> quantity;
    Shown shown;
    bool unchangedOnNo = false;
    bool adoptedOnNo = true;
    day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        int row = 0;
        for (int k = 0; k < p.d.Results.KekkaMasterCount && row == 0; ++k) {
            const KekkaRecord& r = p.d.Results.KekkaMasterList[static_cast<size_t>(k)];
            if (r.status() == 0 && r.bondLength() > 0.0f && adoption::everyRowDrills(p.d, k))
                row = adoption::rowOf(list, k);
        }
        if (row == 0) {
            ADD_FAILURE() << "the list shows no designed pattern";
            list->CmdClose->click();
            return;
        }
        day::tickRow(list, row);
        // いいえ: no window, the list stays.
        day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
        list->CmdAncSuuryouList->click();
        unchangedOnNo = linesOf(*p.d.SuuryouJyouken) == linesOf(*typed);
        adoptedOnNo = p.d.Adopted.recorded();
        // The same row handed over again: はい.
        day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
        quantity = day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [&shown](quantityui::frmSuuryouJyouken* q) {
            shown = shownIn(q);
            q->CmdOK->click();
        }, 60);
        list->CmdAncSuuryouList->click();
    });
    ASSERT_TRUE(day::waitFor([&] { return quantity && quantity->closed(); }, 600)) << "数量計算 did not end";
    if (screen && screen->isVisible())
        screen->CmdClose->click();
    day::settle(p, 30);
    const QStringList questions = answers.asked(kReplaceRetainingQuestion);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions.front().startsWith(asked)) << questions.front().toStdString();
    EXPECT_TRUE(questions.front().contains(QStringLiteral("［いいえ］数量計算の条件はそのままで、数量計算へは進みません。")));
    EXPECT_TRUE(unchangedOnNo) << "いいえ changed the conditions";
    EXPECT_FALSE(adoptedOnNo) << "いいえ adopted the pattern";
    EXPECT_TRUE(p.d.Adopted.recorded());
    EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput));
    EXPECT_FALSE(msubAnchor::RetainingQuantities(p.d));
    EXPECT_NE(shown.plate, 210.0) << "the window showed the earth-retaining plate";
}

// The list's アンカー設定へ on a pattern of another spacing than the typed conditions were made for
// makes them for the pattern adopted (earlier versions adopted the new spacing and kept, and saved,
// the conditions of the former one without a word): its tendon and design force, its case, the
// site's values typed kept, the counts moved by anchor length and the engineer told from which
// spacing; saved and opened again, they come back as made.
TEST(ConfirmRoads, TheListsAnchorSettingsOnAnotherSpacingMakesTheConditionsOfThatPattern)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("一覧の別の間隔"));
    std::shared_ptr<CDataSuuryouJyouken> made;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        TendonPair pair;
        ASSERT_NO_FATAL_FAILURE(searchAndAdoptTyped(p, pair, {}));
        const std::shared_ptr<CDataSuuryouJyouken> typed = copyOf(*p.d.SuuryouJyouken);
        const float adopted = p.d.Adopted.Spacing;
        int idx = -1;
        for (int k = 0; k < p.d.Results.KekkaMasterCount && idx < 0; ++k) {
            const KekkaRecord& r = p.d.Results.KekkaMasterList[static_cast<size_t>(k)];
            if (r.status() == 0 && r.bondLength() > 0.0f && std::fabs(r.horizontalSpacing() - adopted) > 0.005f
                && adoption::everyRowDrills(p.d, k))
                idx = k;
        }
        ASSERT_GE(idx, 0) << "the search designed no pattern of another spacing";
        const AncTendonResult r = p.d.AncRecords[static_cast<size_t>(idx) + 1];
        const float spacing = p.d.Results.KekkaMasterList[static_cast<size_t>(idx)].horizontalSpacing();
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(adoption::handToAnchorSettings(p, idx, &messages));
        EXPECT_NEAR(p.d.AncInput.horizontalSpacing(), spacing, 1e-4) << "the pattern was not adopted";
        const CDataSuuryouJyouken& now = *p.d.SuuryouJyouken;
        EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput)) << "the conditions stayed those of the former spacing";
        EXPECT_EQ((std::array<int16_t, 3>{now.KouzaiIndex(), now.KouhouIndex(), now.KikakuIndex()}),
                  (std::array<int16_t, 3>{r.steelCode(), r.methodCode(), r.standardCode()}));
        EXPECT_EQ(vb::Format(now.Td(), QStringLiteral("0.0")),
                  vb::Format(r.td(r.tdChoice() == 0 ? 0 : 1), QStringLiteral("0.0")));
        EXPECT_DOUBLE_EQ(now.La(), static_cast<double>(r.bondLength()));
        EXPECT_EQ(now.PlateHaba(), 210.0);
        EXPECT_EQ(now.LossRitu(), 7.5f);
        EXPECT_EQ(now.Isetu(), 2.5f);
        const QString message = retakeMessage(messages);
        ASSERT_NO_FATAL_FAILURE(expectToldTruly(message, *typed, now));
        const QString change = QStringLiteral("配置パターンの変更：水平間隔 ") + vb::Format(adopted, QStringLiteral("0.00"))
            + QStringLiteral(" m → ") + vb::Format(spacing, QStringLiteral("0.00")) + QStringLiteral(" m");
        EXPECT_TRUE(message.contains(change)) << message.toStdString();
        made = copyOf(now);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    day::Program p;
    ASSERT_TRUE(p.start(project));
    EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*made));
    EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput));
}

// The single design's design force typed in アンカー工計算 (the design force given).
std::function<void(designui::frmAnchorCalc&)> typeDesignForce(double td)
{
    return [td](designui::frmAnchorCalc& a) {
        if (!a.ChkTd()->isChecked())
            a.ChkTd()->click();
        NumberBox* box = a.box(anchorcalc::Box::Td);
        if (!box || !box->isEnabled()) {
            ADD_FAILURE() << "アンカー工計算 takes no design force";
            return;
        }
        box->setValue(td);
        emit box->leave();
    };
}

// The name of the tendon the quantity conditions hold, as the anchor engine's master names it.
QString conditionsTendonName(day::Program& p)
{
    const CDataSuuryouJyouken& q = *p.d.SuuryouJyouken;
    return p.d.AncEngine->GetTendonName(q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex(), q.YobinaIndex());
}

std::array<int16_t, 4> conditionsTendon(const CDataSuuryouJyouken& q)
{
    return {q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex(), q.YobinaIndex()};
}

const QString kTypedValuesQuestion = QStringLiteral("数量計算の条件には、設計の値に代えて入力した");

// One design, one set of conditions, on the same tendon and case too. The sample's single design
// handed to the quantities (plate, loss ratio, moves, counts and a remark typed in the window), then
// confirmed by OK again: with the same values nothing changes, nothing is said or asked and a save
// would write the same; with another design force the conditions are made again from it (Td, La and
// the types of the design confirmed), what was typed for the site and the counts kept, and the
// engineer told what changed; a design force typed in the conditions window is replaced only after
// はい (いいえ leaves the conditions, typed force and all, as they were). Saved and opened by a fresh
// program, the values come back: the same design OK'd changes nothing and 終了 asks nothing; the
// project without the values (as an earlier version saved it) behaves as before: another design force
// on the same tendon leaves the conditions as they are.
TEST(ConfirmRoads, TheSameTendonConfirmedWithOtherValuesMakesTheConditionsOfThatDesign)
{
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("同じテンドンの別の値"));
    QString tendonName;
    std::array<int16_t, 4> tendon{};
    std::shared_ptr<CDataSuuryouJyouken> confirmed;
    QuantityDesignValues values;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        const bool body = p.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) != 0;
        {
            AnswerByText answers{QString()};
            confirmInSingleDesign(p, {}, true, {}, body, [](quantityui::frmSuuryouJyouken* q) { typeConditions(q, {}); });
        }
        ASSERT_TRUE(p.d.SuuryouJyouken);
        ASSERT_TRUE(p.d.QuantitiesDesign.recorded()) << "the design values of the conditions were not recorded";
        tendonName = conditionsTendonName(p);
        tendon = conditionsTendon(*p.d.SuuryouJyouken);
        const std::shared_ptr<CDataSuuryouJyouken> typed = copyOf(*p.d.SuuryouJyouken);
        ASSERT_EQ(typed->PlateHaba(), 210.0);
        const float td0 = typed->Td();
        std::cout << "  handed over: " << linesOf(*typed).join(QStringLiteral(" | ")).toStdString() << "\n";

        // OK on the same design, twice (the first designs the body): the conditions stay as they
        // are, nothing is said, and the second OK leaves nothing else for a save to write.
        QByteArray before;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round == 1 ? "the same values" : "the same values again");
            AnswerByText answers{QString()};
            confirmInSingleDesign(p, tendonName, false);
            EXPECT_TRUE(answers.asked(QStringLiteral("数量計算の条件")).isEmpty())
                << answers.asked(QStringLiteral("数量計算の条件")).join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*typed));
            const QByteArray after = day::designBytes(p, QStringLiteral("同じ値.tw16"));
            if (round == 2) {
                EXPECT_TRUE(after == before) << day::firstDifference(before, after);
            }
            before = after;
        }

        // OK with another design force on the same tendon: made again from it, told what changed.
        const double td1 = std::round(td0) + 3.0;
        {
            SCOPED_TRACE("another Td");
            AnswerByText answers{QString()};
            confirmInSingleDesign(p, {}, false, typeDesignForce(td1));
            const CDataSuuryouJyouken& now = *p.d.SuuryouJyouken;
            std::cout << "  another Td: " << linesOf(now).join(QStringLiteral(" | ")).toStdString() << "\n";
            ASSERT_EQ(conditionsTendon(now), tendon) << "the other force was designed with another tendon: the walk proves less";
            EXPECT_EQ(vb::Format(now.Td(), QStringLiteral("0.0")), vb::Format(td1, QStringLiteral("0.0")));
            EXPECT_EQ(vb::Format(now.Td(), QStringLiteral("0.0")), vb::Format(p.d.HanInput.td(), QStringLiteral("0.0")))
                << "the quantities hold another design force than the body";
            EXPECT_TRUE(answers.asked(kTypedValuesQuestion).isEmpty()) << "asked though no design value was typed";
            const QStringList told = answers.asked(QStringLiteral("数量計算の条件を、選んだテンドン"));
            ASSERT_EQ(told.size(), 1) << "the conditions were not made again, or not told";
            std::cout << "  told: " << told.front().toStdString() << "\n";
            EXPECT_TRUE(told.front().contains(QStringLiteral("設計の値の変更：設計荷重 ") + vb::Format(td0, QStringLiteral("0.0"))
                                              + QStringLiteral(" kN → ") + vb::Format(td1, QStringLiteral("0.0")) + QStringLiteral(" kN")))
                << told.front().toStdString();
            EXPECT_EQ(now.PlateHaba(), 210.0);
            EXPECT_EQ(now.PlateAtusa(), 28.0);
            EXPECT_EQ(now.LossRitu(), 7.5f);
            EXPECT_EQ(now.Isetu(), 2.5f);
            if (now.AnctyouList()->count() == typed->AnctyouList()->count() && !told.front().contains(QStringLiteral("移しました")))
                EXPECT_EQ(countsOf(now), countsOf(*typed)) << "the counts did not stay by their place";
            EXPECT_EQ(p.d.QuantitiesDesign, msubAnchor::WindowDesignValuesOf(now));
        }

        // A design force typed in 数量計算の条件, then OK with yet another: いいえ keeps them, はい makes
        // them from the design.
        auto typeForceInConditions = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [td1](quantityui::frmSuuryouJyouken* q) {
            NumberBox* b = q->boxes[static_cast<size_t>(quantity::Box::Td)];
            b->setValue(td1 + 1.0);
            emit b->leave();
            q->CmdOK->click();
            if (q->isVisible()) {
                ADD_FAILURE() << "数量計算の条件 refused OK";
                q->CmdCancel->click();
            }
        });
        p.main()->cmdSuuryouList->click();
        day::waitFor([&] { return typeForceInConditions->closed(); }, 60);
        day::settle(p, 10);
        const std::shared_ptr<CDataSuuryouJyouken> typedForce = copyOf(*p.d.SuuryouJyouken);
        ASSERT_EQ(vb::Format(typedForce->Td(), QStringLiteral("0.0")), vb::Format(td1 + 1.0, QStringLiteral("0.0")));
        const double td2 = td1 + 3.0;
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(replace ? "typed force, はい" : "typed force, いいえ");
            AnswerByText answers(kTypedValuesQuestion, {replace ? msg::vbYes : msg::vbNo});
            confirmInSingleDesign(p, {}, false, typeDesignForce(td2));
            const QStringList asked = answers.asked(kTypedValuesQuestion);
            ASSERT_EQ(asked.size(), 1) << "asked " << asked.size() << " times";
            std::cout << "  question: " << asked.front().toStdString() << "\n";
            EXPECT_TRUE(asked.front().startsWith(kTypedValuesQuestion + QStringLiteral("設計荷重があります。")))
                << asked.front().toStdString();
            EXPECT_TRUE(asked.front().contains(QStringLiteral("［いいえ］数量計算の条件は前の設計のもの")));
            const QStringList told = answers.asked(QStringLiteral("数量計算の条件を、選んだテンドン"));
            if (!replace) {
                EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*typedForce)) << "いいえ changed the conditions";
                EXPECT_TRUE(told.isEmpty());
                continue;
            }
            ASSERT_EQ(conditionsTendon(*p.d.SuuryouJyouken), tendon);
            EXPECT_EQ(vb::Format(p.d.SuuryouJyouken->Td(), QStringLiteral("0.0")), vb::Format(td2, QStringLiteral("0.0")));
            EXPECT_EQ(told.size(), 1);
            EXPECT_EQ(p.d.SuuryouJyouken->PlateHaba(), 210.0);
        }
        confirmed = copyOf(*p.d.SuuryouJyouken);
        values = p.d.QuantitiesDesign;
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }

    // A fresh program on the saved project: the values come back; the same design OK'd changes
    // nothing and 終了 asks nothing about saving.
    msg::ScriptedMessages messages;
    day::Program p;
    ASSERT_TRUE(p.start(project));
    EXPECT_EQ(p.d.QuantitiesDesign, values) << "the design values did not come back as saved";
    EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*confirmed));
    {
        SCOPED_TRACE("the same values after a reopen");
        AnswerByText answers{QString()};
        confirmInSingleDesign(p, {}, false, typeDesignForce(confirmed->Td()));
        EXPECT_TRUE(answers.asked(QStringLiteral("数量計算の条件")).isEmpty())
            << answers.asked(QStringLiteral("数量計算の条件")).join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(linesOf(*p.d.SuuryouJyouken), linesOf(*confirmed));
    }
    messages.clear();
    messages.queue(msg::vbYes); // 終了します。よろしいですか？
    messages.queue(msg::vbNo);  // 終了する前に保存しますか？
    p.main()->close();
    QApplication::processEvents();
    EXPECT_FALSE(said(messages, shell::kSaveBeforeEndPrompt)) << "the same design OK'd made 終了 ask";

    // The project as an earlier version saved it (without the values, the last block): OK with
    // another design force on the same tendon leaves the conditions as they are and says nothing,
    // as before.
    QByteArray bytes = testsupport::readFile(project);
    const qsizetype block = bytes.lastIndexOf("QuantitiesDesign");
    ASSERT_GT(block, 2) << "the saved project holds no design values";
    bytes.truncate(block - 2);
    const QString earlier = QFileInfo(project).absolutePath() + QStringLiteral("/前の版.tw16");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    day::Program q;
    ASSERT_TRUE(q.start(earlier));
    EXPECT_FALSE(q.d.QuantitiesDesign.recorded());
    AnswerByText answers{QString()};
    confirmInSingleDesign(q, {}, false, typeDesignForce(confirmed->Td() + 2.0));
    ASSERT_EQ(conditionsTendon(*q.d.SuuryouJyouken), tendon) << "designed with another tendon: the walk proves less";
    EXPECT_EQ(linesOf(*q.d.SuuryouJyouken), linesOf(*confirmed));
    EXPECT_TRUE(answers.asked(QStringLiteral("数量計算の条件")).isEmpty());
}

// Another anchor length on the same tendon and case: the sample's single design handed to the
// quantities at a design force its smaller tendon carries with an anchor body longer than the least,
// then OK'd at a smaller force on that tendon: the anchor body and the anchor types are shorter, and
// OK makes the conditions again from the design confirmed (La, the types' lengths) and says what
// changed.
TEST(ConfirmRoads, AnotherAnchorLengthOnTheSameTendonMakesTheConditionsAgain)
{
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("確定の道"), QStringLiteral("別のアンカー長"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    const bool body = p.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) != 0;
    {
        AnswerByText answers{QString()};
        confirmInSingleDesign(p, {}, true, typeDesignForce(147.0), body);
    }
    ASSERT_TRUE(p.d.QuantitiesDesign.recorded());
    const std::array<int16_t, 4> tendon = conditionsTendon(*p.d.SuuryouJyouken);
    const QuantityDesignValues before = p.d.QuantitiesDesign;
    std::cout << "  before: " << linesOf(*p.d.SuuryouJyouken).join(QStringLiteral(" | ")).toStdString() << "\n";
    AnswerByText answers{QString()};
    confirmInSingleDesign(p, {}, false, typeDesignForce(110.0));
    const CDataSuuryouJyouken& now = *p.d.SuuryouJyouken;
    std::cout << "  now: " << linesOf(now).join(QStringLiteral(" | ")).toStdString() << "\n";
    ASSERT_EQ(conditionsTendon(now), tendon) << "designed with another tendon: the walk proves less";
    EXPECT_TRUE(p.d.QuantitiesCase.heldBy(p.d.AncInput));
    ASSERT_NE(vb::Format(now.La(), QStringLiteral("0.0")), vb::Format(before.La, QStringLiteral("0.0")))
        << "the anchor body kept its length: the walk proves less";
    EXPECT_NE(p.d.QuantitiesDesign.Types, before.Types) << "the anchor types kept their lengths";
    EXPECT_EQ(p.d.QuantitiesDesign, msubAnchor::WindowDesignValuesOf(now));
    const QStringList told = answers.asked(QStringLiteral("数量計算の条件を、選んだテンドン"));
    ASSERT_EQ(told.size(), 1);
    std::cout << "  told: " << told.front().toStdString() << "\n";
    EXPECT_TRUE(told.front().contains(QStringLiteral("アンカー体長 ") + vb::Format(before.La, QStringLiteral("0.0"))
                                      + QStringLiteral(" m → ") + vb::Format(now.La(), QStringLiteral("0.0")) + QStringLiteral(" m")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("アンカータイプの長さ"))) << told.front().toStdString();
}

} // namespace confirmroads
