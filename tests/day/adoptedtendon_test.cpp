// A pattern of the result list adopted as the design keeps its tendon in the single design,
// through the program's own start, windows and buttons on the sample project: the search, a
// pattern whose tendon is not the first its case designs handed over to the quantities and
// confirmed, then アンカー工計算 → 計算 offers that pattern's tendon first, and OK designs the
// reaction body under it; a fresh program on the saved project offers it again, and once the
// engineer types another case the results offer their first usable design, as before.
#include "dayroads.h"
#include "singledesignwalk.h"

#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "projectfile/projectfile.h"

#include <QTableWidget>

#include <iostream>

namespace adoptedtendon {

const bool kAdoptedFolders = (day::Folders::instance(), true);

// A designed pattern whose tendon is not the first usable design of its case (a result of the
// case before it was designed too), and that earlier result; -1 when the search has none. The
// pattern drills a soil on every row, so that its quantities can be handed over as the search
// measured them.
bool everyRowDrills(const Design& d, int k)
{
    const StrataLengthTable::View t = d.Results.CaseStrataLengths[static_cast<size_t>(k)];
    const int rows = d.AncRecords[static_cast<size_t>(k) + 1].rows();
    for (int row = 0; row < rows; ++row) {
        double drilled = 0;
        for (int soil = 2; soil < caseslots::kSoilCodes; ++soil)
            drilled += t[static_cast<size_t>(soil * caseslots::kRowSlots + row)];
        if (!(drilled > 0))
            return false;
    }
    return rows > 0;
}

struct LaterTendon {
    int idx = -1;
    int earlier = -1;
};
LaterTendon laterTendonPattern(const Design& d)
{
    const int n = d.AncInput.tendonCount();
    const auto designed = [&d](int k) {
        const KekkaRecord& r = d.Results.KekkaMasterList[static_cast<size_t>(k)];
        return r.status() == 0 && r.bondLength() > 0.0f;
    };
    for (int idx = 0; n > 1 && idx < d.Results.KekkaMasterCount; ++idx) {
        const int q = idx % n;
        if (q == 0 || !designed(idx) || !everyRowDrills(d, idx))
            continue;
        for (int k = idx - q; k < idx; ++k)
            if (designed(k))
                return {idx, k};
    }
    return {};
}

// The displayed row of the list that shows result `idx`; 0 none.
int rowOf(resultsui::frmKekka* list, int idx)
{
    for (int row = 1; row <= list->SpreadBaseList->maxRows(); ++row)
        if (list->SpreadBaseList->text(results::col::ResultIndex, row).toInt() == idx)
            return row;
    return 0;
}

// What the single design's results offered: the tendon of the row chosen when they opened, the
// first row with a tendon, and the row chosen.
struct Offered {
    bool shown = false;
    QString tendon;
    int row = -1;
    int firstUsable = -1;
};

// アンカー工計算 (`typed` first, then the values the sample leaves empty) → 計算; the results read
// and answered OK (the reaction body's result window closed) or キャンセル (the window closed too).
Offered singleDesign(day::Program& p, const std::function<void(designui::frmAnchorCalc&)>& typed, bool accept)
{
    Offered o;
    std::shared_ptr<day::Seen> body;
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
            for (int row = 0; row < t->rowCount() && o.firstUsable < 0; ++row)
                if (t->item(row, 3) && !t->item(row, 3)->text().isEmpty()) // Ta: a tendon was chosen
                    o.firstUsable = row;
            r->button(accept ? QStringLiteral("OK") : QStringLiteral("キャンセル"))->click();
        }, 60);
        if (accept)
            body = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* b) { b->cmdClose->click(); }, 60);
        a->cmdButton(2)->click();
        if (a->isVisible())
            a->cmdButton(0)->click(); // the results cancelled: the window stays open, and is closed
    });
    p.main()->cmdAnchor[2]->click();
    day::waitFor([&] { return !accept || (body && body->closed()); }, 60);
    EXPECT_TRUE(window->shown) << "アンカー工計算 did not open";
    if (accept) {
        EXPECT_TRUE(body && body->shown) << "OK designed no reaction body";
    }
    day::settle(p, 30);
    return o;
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
        // The sample registers one tendon: a second one is registered in アンカー設定, another
        // standard the master offers, so that each case is designed with two tendons.
        auto settings = day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [](Ostrel16::screens::AncSettingsDialog* a) {
            for (int i = 0; i < a->standardOfMethodBox()->count() && a->tendonList()->rowCount() < 2; ++i) {
                a->standardOfMethodBox()->setCurrentIndex(i);
                a->button(QStringLiteral("追加"))->click();
            }
            a->button(QStringLiteral("OK"))->click();
        });
        p.main()->cmdCommon[0]->click();
        ASSERT_TRUE(day::waitFor([&] { return settings->closed(); }, 30)) << "アンカー設定 did not close";
        day::settle(p, 10);
        ASSERT_EQ(p.d.AncInput.tendonCount(), 2) << "no second tendon registered";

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

} // namespace adoptedtendon
