// A pattern of the result list adopted as the design keeps its tendon in the single design,
// through the program's own start, windows and buttons on the sample project: the search, a
// pattern whose tendon is not the first its case designs handed over to the quantities and
// confirmed, then アンカー工計算 → 計算 offers that pattern's tendon first, and OK designs the
// reaction body under it; a fresh program on the saved project offers it again, and once the
// engineer types another case the results offer their first usable design, as before.
#include "adoptionroads.h"
#include "dayroads.h"
#include "singledesignwalk.h"

#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "design/msubanchor.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "drawing/ui/dlgexportcad.h"
#include "links/ui/dlgxml.h"
#include "platform/vbnum.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "shell/mainmenu.h"
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "projectfile/projectfile.h"

#include <QTableWidget>

#include <iostream>

namespace adoptedtendon {

const bool kAdoptedFolders = (day::Folders::instance(), true);

using adoption::codesOf;
using adoption::handToAnchorSettings;
using adoption::laterTendonPattern;
using adoption::LaterTendon;
using adoption::registerSecondTendon;
using adoption::rowOf;
using adoption::searchAndAdoptLater;
using adoption::TendonPair;


// What the single design's results offered: the tendon of the row chosen when they opened, the
// first row with a tendon, and the row chosen.
struct Offered {
    bool shown = false;
    QString tendon;
    int row = -1;
    int firstUsable = -1;
    QStringList usable; // the tendons of the rows with a design, in order
};

// How the single design's results are answered.
enum class Answer { OK, Cancel, Quantities };

// アンカー工計算 (`typed` first, then the values the sample leaves empty) → 計算; the results read,
// the row of tendon `pick` chosen when given, and answered: OK (the reaction body's result window
// closed), キャンセル (the window closed too), or 数量計算 → "数量計算へ" → the quantity conditions
// confirmed with the plate and counts typed (a reaction-body result window that follows closed).
Offered singleDesign(day::Program& p, const std::function<void(designui::frmAnchorCalc&)>& typed, Answer answer,
                     const QString& pick = {}, bool bodyAfterQuantities = false)
{
    const bool bodyExpected = answer == Answer::OK || (answer == Answer::Quantities && bodyAfterQuantities);
    Offered o;
    std::shared_ptr<day::Seen> body;
    std::shared_ptr<day::Seen> quantity;
    auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        if (typed)
            typed(*a);
        singledesign::GiveValues(*a);
        day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
            o.shown = true;
            QTableWidget* t = r->table();
            o.row = t->currentRow();
            if (o.row >= 0 && t->item(o.row, 1))
                o.tendon = t->item(o.row, 1)->text();
            for (int row = 0; row < t->rowCount(); ++row)
                if (t->item(row, 3) && !t->item(row, 3)->text().isEmpty()) { // Ta: a tendon was chosen
                    if (o.firstUsable < 0)
                        o.firstUsable = row;
                    if (t->item(row, 1))
                        o.usable << t->item(row, 1)->text();
                }
            if (!pick.isEmpty()) {
                bool found = false;
                for (int row = 0; row < t->rowCount() && !found; ++row)
                    if (t->item(row, 1) && t->item(row, 1)->text() == pick) {
                        t->setCurrentCell(row, 1);
                        found = true;
                    }
                EXPECT_TRUE(found) << "no row of " << pick.toStdString();
            }
            switch (answer) {
            case Answer::OK: r->button(QStringLiteral("OK"))->click(); break;
            case Answer::Cancel: r->button(QStringLiteral("キャンセル"))->click(); break;
            case Answer::Quantities:
                day::onTop<designui::DlgSuuryouDoshitsu>(nullptr, [&](designui::DlgSuuryouDoshitsu* d) {
                    quantity = day::confirmQuantities(nullptr);
                    d->OKButton->click();
                });
                r->button(QStringLiteral("数量計算"))->click();
                break;
            }
        }, 60);
        if (bodyExpected)
            body = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* b) { b->cmdClose->click(); }, 60);
        a->cmdButton(2)->click();
        if (a->isVisible())
            a->cmdButton(0)->click(); // the results cancelled: the window stays open, and is closed
    });
    p.main()->cmdAnchor[2]->click();
    day::waitFor([&] {
        return (!bodyExpected || (body && body->closed()))
            && (answer != Answer::Quantities || (quantity && quantity->closed()));
    }, 60);
    EXPECT_TRUE(window->shown) << "アンカー工計算 did not open";
    if (bodyExpected) {
        EXPECT_TRUE(body && body->shown) << "no reaction body designed";
    }
    if (answer == Answer::Quantities) {
        EXPECT_TRUE(quantity && quantity->shown) << "数量計算 showed no quantity conditions";
    }
    day::settle(p, 30);
    return o;
}

Offered singleDesign(day::Program& p, const std::function<void(designui::frmAnchorCalc&)>& typed, bool accept)
{
    return singleDesign(p, typed, accept ? Answer::OK : Answer::Cancel);
}


TEST(AdoptedTendon, TheSingleDesignOffersTheTendonOfThePatternHandedOver)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("テンドン"));
    std::array<int16_t, 4> tendon{};
    QString tendonName;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(registerSecondTendon(p));

        // The search, and the pattern handed over to the quantities, confirmed.
        day::Screen s = day::openSectionScreen(p);
        ASSERT_NE(s.window, nullptr);
        LaterTendon chosen;
        std::shared_ptr<day::Seen> quantity;
        day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
            chosen = laterTendonPattern(p.d);
            const int row = chosen.idx >= 0 ? rowOf(list, chosen.idx) : 0;
            if (row == 0) {
                ADD_FAILURE() << "no pattern of a later tendon of its case";
                list->CmdClose->click();
                return;
            }
            const size_t at = static_cast<size_t>(chosen.idx);
            tendonName = p.d.Results.KekkaMasterList[at].tendonName();
            const AncTendonResult& t = p.d.AncRecords[at + 1];
            tendon = {t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()};
            std::cout << "  pattern " << chosen.idx + 1 << " (" << tendonName.toStdString() << "); the case's first "
                      << p.d.Results.KekkaMasterList[static_cast<size_t>(chosen.earlier)].tendonName().toStdString()
                      << "\n";
            day::tickRow(list, row);
            day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
            quantity = day::confirmQuantities(nullptr);
            list->CmdAncSuuryouList->click();
        });
        ASSERT_TRUE(day::waitFor([&] { return quantity && quantity->closed(); }, 60)) << "数量計算 did not end";
        if (s.window && s.window->isVisible())
            s.window->CmdClose->click();
        day::settle(p, 30);
        ASSERT_TRUE(p.d.Adopted.recorded()) << "the hand-over recorded no adoption";
        EXPECT_EQ(p.d.Adopted.Tendon, tendon);

        // アンカー工計算 opens on the pattern; 計算 offers its tendon, not the case's first.
        const Offered offered = singleDesign(p, {}, true);
        ASSERT_TRUE(offered.shown) << "計算 showed no results";
        EXPECT_EQ(offered.tendon, tendonName);
        EXPECT_NE(offered.row, offered.firstUsable) << "the pattern's tendon is the first usable: the walk proves nothing";
        // OK designs the reaction body under that tendon: one pattern, one tendon.
        EXPECT_EQ(p.d.SlopeBodyAnchor.Tendon, tendon);
        EXPECT_EQ(p.d.SuuryouJyouken->KikakuIndex(), tendon[2]);
        ASSERT_EQ(projectfile::Save_AncFile(p.d, project), 0);
    }

    // A fresh program on the saved project offers the tendon again; another case typed is no
    // longer the pattern: the first usable design is offered and the adoption is forgotten.
    day::Program again;
    ASSERT_TRUE(again.start(project));
    EXPECT_EQ(again.d.Adopted.Tendon, tendon);
    const Offered reopened = singleDesign(again, {}, false);
    ASSERT_TRUE(reopened.shown);
    EXPECT_EQ(reopened.tendon, tendonName);
    const Offered typed = singleDesign(again, [](designui::frmAnchorCalc& a) {
        NumberBox* spacing = a.box(anchorcalc::Box::SuiheiKankaku);
        spacing->setValue(spacing->value() + 0.5);
        emit spacing->leave();
    }, false);
    ASSERT_TRUE(typed.shown);
    EXPECT_EQ(typed.row, typed.firstUsable);
    EXPECT_FALSE(again.d.Adopted.recorded());
    for (const msg::Request& m : messages.calls())
        std::cout << "  message: " << m.text.toStdString() << "\n";
}


bool said(const msg::ScriptedMessages& messages, const QString& text)
{
    for (const msg::Request& m : messages.calls())
        if (m.text == text)
            return true;
    return false;
}

// Whether the quantity conditions hold the tendon of codes `t` (steel, method and standard).
void expectQuantitiesOf(const Design& d, const std::array<int16_t, 4>& t)
{
    ASSERT_TRUE(d.SuuryouJyouken);
    const CDataSuuryouJyouken& q = *d.SuuryouJyouken;
    EXPECT_EQ(q.KouzaiIndex(), t[0]);
    EXPECT_EQ(q.KouhouIndex(), t[1]);
    EXPECT_EQ(q.KikakuIndex(), t[2]);
}

// The list's アンカー設定へ on the adopted case's other tendon makes that tendon the pattern's: the
// quantity conditions of the former tendon are made again for it (the plate typed kept) and the
// engineer is told; a save would write other data, so 開く and 終了 ask (earlier versions left
// the adoption out of the question and a fresh program offered the former tendon again); はい
// saves, and a fresh program offers the new tendon and holds its quantities.
TEST(AdoptedTendon, AnotherTendonOfTheCaseHandedToTheAnchorSettingsIsThePatternsAskedForAndKept)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("アンカー設定へ"));
    const QString ended = QFileInfo(project).absolutePath() + QStringLiteral("/終了時に保存.tw16");
    TendonPair pair;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(registerSecondTendon(p));
        ASSERT_NO_FATAL_FAILURE(searchAndAdoptLater(p, pair));
        const double plate = p.d.SuuryouJyouken->PlateHaba();
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
        const QByteArray saved = testsupport::readFile(project);

        messages.clear();
        ASSERT_NO_FATAL_FAILURE(handToAnchorSettings(p, pair.earlier, &messages));
        EXPECT_EQ(p.d.Adopted.Tendon, pair.earlierTendon);
        expectQuantitiesOf(p.d, pair.earlierTendon);
        EXPECT_DOUBLE_EQ(p.d.SuuryouJyouken->La(),
                         static_cast<double>(p.d.AncRecords[static_cast<size_t>(pair.earlier) + 1].bondLength()));
        EXPECT_EQ(p.d.SuuryouJyouken->PlateHaba(), plate) << "the plate typed was lost";
        EXPECT_TRUE(said(messages, msubAnchor::QuantitiesRetakenMessage(pair.earlierName)));

        // 開く asks first (キャンセル: nothing opens, nothing is written).
        messages.clear();
        messages.queue(msg::vbCancel);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Open)]->trigger();
        day::settle(p, 10);
        EXPECT_TRUE(said(messages, QStringLiteral("ファイルを開く前に保存しますか？")));
        EXPECT_TRUE(testsupport::readFile(project) == saved);

        // 終了 asks; はい saves, under the name given in the save dialog that comes.
        messages.clear();
        messages.queue(msg::vbYes); // 終了します。よろしいですか？
        messages.queue(msg::vbYes); // 終了する前に保存しますか？
        auto saveAs = day::answerFileDialog(p.main(), ended);
        p.main()->close();
        QApplication::processEvents();
        EXPECT_FALSE(p.main()->isVisible());
        EXPECT_TRUE(said(messages, shell::kSaveBeforeEndPrompt));
        EXPECT_TRUE(saveAs->shown && saveAs->closed());
        for (const msg::Request& m : messages.calls())
            std::cout << "  message: " << m.text.toStdString() << "\n";
        EXPECT_TRUE(testsupport::readFile(project) == saved);
        EXPECT_TRUE(QFileInfo::exists(ended)) << "終了's save wrote nothing";
    }

    day::Program again;
    ASSERT_TRUE(again.start(ended));
    EXPECT_EQ(again.d.Adopted.Tendon, pair.earlierTendon);
    expectQuantitiesOf(again.d, pair.earlierTendon);
    const Offered offered = singleDesign(again, {}, Answer::Cancel);
    ASSERT_TRUE(offered.shown);
    EXPECT_EQ(offered.tendon, pair.earlierName);
}

// One pattern, one tendon, whatever road chose it last: adopted with its later tendon and its body
// designed (OK), the single design's other tendon picked and handed to the quantities, confirmed:
// the quantities, the adoption, the reaction body and its report take it (the engineer is told
// the body is designed again), and so does the main window's 反力体計算; the next 計算 offers it.
// Picked back by OK, everything follows again (the quantities made again, the engineer told). A
// single design typed on another case and back, its runs and the window cancelled, keeps the
// adoption and changes nothing a save writes.
TEST(AdoptedTendon, ATendonPickedAgainstTheAdoptionIsTheBodysTheReportsTheQuantitiesAndTheOffer)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("選び直し"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    ASSERT_NO_FATAL_FAILURE(registerSecondTendon(p));
    TendonPair pair;
    ASSERT_NO_FATAL_FAILURE(searchAndAdoptLater(p, pair));
    const auto expectOneTendon = [&p](const std::array<int16_t, 4>& tendon, const QString& name) {
        EXPECT_EQ(p.d.Adopted.Tendon, tendon);
        expectQuantitiesOf(p.d, tendon);
        EXPECT_EQ(p.d.SlopeBodyAnchor.Tendon, tendon);
        const int32_t g = HanAuxRecord::kSlopeAnchorGroup;
        const HanAuxRecord& aux = p.d.HanAuxInput;
        EXPECT_EQ((std::array<int16_t, 4>{aux.groupValue(g, 1), aux.groupValue(g, 2), aux.groupValue(g, 3),
                                          aux.groupValue(g, 4)}),
                  tendon);
        ASSERT_TRUE(p.d.HanReportData);
        EXPECT_EQ(p.d.HanReportData->TendonSpec, name);
    };

    const Offered first = singleDesign(p, {}, Answer::OK);
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.tendon, pair.laterName);
    expectOneTendon(pair.laterTendon, pair.laterName);

    // The case's other tendon picked and handed over to the quantities.
    messages.clear();
    singleDesign(p, {}, Answer::Quantities, pair.earlierName, true);
    expectOneTendon(pair.earlierTendon, pair.earlierName);
    EXPECT_TRUE(said(messages, shell::BodyRedesignedMessage(pair.earlierName)));
    // The main window's 反力体計算: the same body, the same heading.
    auto body = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* r) { r->cmdClose->click(); });
    p.main()->cmdAnchor[3]->click();
    day::waitFor([&] { return body->closed(); }, 30);
    day::settle(p, 30);
    EXPECT_EQ(p.d.HanReportData->TendonSpec, pair.earlierName);

    // The next 計算 offers it; the former tendon picked back by OK.
    messages.clear();
    const Offered next = singleDesign(p, {}, Answer::OK, pair.laterName);
    EXPECT_EQ(next.tendon, pair.earlierName);
    expectOneTendon(pair.laterTendon, pair.laterName);
    EXPECT_TRUE(said(messages, msubAnchor::QuantitiesRetakenMessage(pair.laterName)));
    const Offered after = singleDesign(p, {}, Answer::Cancel);
    EXPECT_EQ(after.tendon, pair.laterName);

    // Saved; another case typed and computed (results cancelled), the case typed back and computed
    // (cancelled), the window cancelled: the adoption stays, and nothing a save writes changed.
    p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
    day::settle(p, 30);
    const QByteArray before = day::designBytes(p, QStringLiteral("取消前.tw16"));
    adoption::cancelOnAnotherCaseAndBack(p);
    EXPECT_TRUE(p.d.Adopted.recorded()) << "the cancelled single design dropped the adoption";
    EXPECT_EQ(p.d.Adopted.Tendon, pair.laterTendon);
    const QByteArray after2 = day::designBytes(p, QStringLiteral("取消後.tw16"));
    EXPECT_TRUE(after2 == before) << day::firstDifference(before, after2);
}

// Without a pattern adopted from the list, the next 計算 offers the tendon the engineer confirmed
// last on the case (earlier versions offered the case's first usable design again): the case's
// other tendon handed to the quantities and confirmed, then offered; the first tendon OK'd, then
// offered; the other OK'd again and saved, a fresh program offers it; another spacing typed offers
// the first usable design, the spacing typed back the confirmed tendon again. A look (計算 →
// キャンセル) confirms nothing.
TEST(AdoptedTendon, TheNextCalculationOffersTheTendonLastConfirmed)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("確定したテンドン"));
    QString other;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        ASSERT_NO_FATAL_FAILURE(registerSecondTendon(p));
        ASSERT_FALSE(p.d.Adopted.recorded()) << "the sample adopts a pattern: the walk proves nothing";
        const Offered look = singleDesign(p, {}, Answer::Cancel);
        ASSERT_TRUE(look.shown);
        ASSERT_GE(look.usable.size(), 2) << "the case is not designed with two tendons";
        const QString first = look.usable.front();
        EXPECT_EQ(look.tendon, first);
        other = look.usable.at(1);
        ASSERT_NE(other, first);

        // 数量計算へ on the other tendon, confirmed: the next 計算 offers it.
        const bool body = p.d.HanAuxInput.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) != 0;
        singleDesign(p, {}, Answer::Quantities, other, body);
        const Offered afterQuantities = singleDesign(p, {}, Answer::Cancel);
        EXPECT_EQ(afterQuantities.tendon, other) << "the tendon handed to the quantities is not offered";
        // A look confirms nothing: offered again.
        EXPECT_EQ(singleDesign(p, {}, Answer::Cancel).tendon, other);

        // The first tendon OK'd, then offered; the other OK'd again.
        singleDesign(p, {}, Answer::OK, first);
        EXPECT_EQ(singleDesign(p, {}, Answer::Cancel).tendon, first);
        singleDesign(p, {}, Answer::OK, other);
        const Offered afterOk = singleDesign(p, {}, Answer::Cancel);
        EXPECT_EQ(afterOk.tendon, other) << "after OK the next 計算 offers another tendon";
        EXPECT_NE(afterOk.row, afterOk.firstUsable);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
        day::settle(p, 30);
    }
    day::Program again;
    ASSERT_TRUE(again.start(project));
    EXPECT_EQ(singleDesign(again, {}, Answer::Cancel).tendon, other) << "the saved project forgot the tendon";
    const Offered wider = singleDesign(again, [](designui::frmAnchorCalc& a) {
        NumberBox* spacing = a.box(anchorcalc::Box::SuiheiKankaku);
        spacing->setValue(spacing->value() + 0.5);
        emit spacing->leave();
    }, Answer::Cancel);
    ASSERT_TRUE(wider.shown);
    EXPECT_EQ(wider.row, wider.firstUsable) << "another case offers the tendon of the case confirmed";
    // 計算 kept the wider spacing: typed back, the confirmed tendon is offered again.
    const Offered back = singleDesign(again, [](designui::frmAnchorCalc& a) {
        NumberBox* spacing = a.box(anchorcalc::Box::SuiheiKankaku);
        spacing->setValue(spacing->value() - 0.5);
        emit spacing->leave();
    }, Answer::Cancel);
    EXPECT_EQ(back.tendon, other);
}

// After a hand-over adopted the pattern of list row 9 (not the first result), 自動計算 opens on that
// pattern: the screen's result, its CAD export's anchor note (「Td = … kN/本、ctc = … m」) and its
// brief report are of it (earlier versions opened on the first result).
TEST(AdoptedTendon, TheSectionScreenItsDrawingAndItsBriefReportAreOfTheAdoptedPattern)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("採用パターン"), QStringLiteral("断面図"));
    const QString out = day::emptyOutputFolder(QStringLiteral("採用パターンの出力"));
    day::Program p;
    ASSERT_TRUE(p.start(project));
    int adopted = -1;
    ASSERT_NO_FATAL_FAILURE(adoption::searchAndAdoptRow(p, 9, adopted));
    const KekkaRecord k = p.d.Results.KekkaMasterList[static_cast<size_t>(adopted)];
    const KekkaRecord firstResult = p.d.Results.KekkaMasterList[0];
    std::cout << "  row 9: result " << adopted + 1 << ", " << adoption::anchorNoteOf(k).toStdString()
              << "; the first result " << adoption::anchorNoteOf(firstResult).toStdString() << "\n";

    // The screen's result, the CAD export of the section with the result drawn and the brief
    // report in the preview, printed to a PDF: the adopted pattern's, not the first result's.
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    adoption::expectScreenShowsResult(s, p.d, adopted, {0}, out, QStringLiteral("断面"));
    if (s.window)
        s.window->CmdClose->click();
    day::settle(p, 30);
}

} // namespace adoptedtendon
