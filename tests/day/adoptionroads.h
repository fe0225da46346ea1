#pragma once
// The roads of an adopted pattern of the result list through the program's own windows, shared
// by the walks of the adopted tendon and of the end question: a second tendon registered, so
// that each case of the search is designed with two tendons; the two tendons of one case; the
// later one handed over to the quantities and confirmed; a result handed to the anchor settings;
// a new search on the section screen and what the screen, its export and its brief report show.
#include "dayroads.h"

#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace adoption {

// A designed pattern whose tendon is not the first usable design of its case (a result of the
// case before it was designed too), and that earlier result; -1 when the search has none. The
// pattern drills a soil on every row, so that its quantities can be handed over as the search
// measured them.
inline bool everyRowDrills(const Design& d, int k)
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
inline LaterTendon laterTendonPattern(const Design& d)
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
inline int rowOf(resultsui::frmKekka* list, int idx)
{
    for (int row = 1; row <= list->SpreadBaseList->maxRows(); ++row)
        if (list->SpreadBaseList->text(results::col::ResultIndex, row).toInt() == idx)
            return row;
    return 0;
}

// A second tendon registered in アンカー設定 (the sample registers one): another standard the
// master offers, so that each case is designed with two tendons.
inline void registerSecondTendon(day::Program& p)
{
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
}

// Two tendons of one case of the search: the later (not the first its case designs) and the
// earlier, with their names and codes.
struct TendonPair {
    int later = -1;
    int earlier = -1;
    QString laterName, earlierName;
    std::array<int16_t, 4> laterTendon{}, earlierTendon{};
};

inline std::array<int16_t, 4> codesOf(const AncTendonResult& t)
{
    return {t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()};
}

// How the quantity conditions a hand-over opens are confirmed: the watch on the window, which
// types what it types and presses OK.
using ConfirmConditions = std::function<std::shared_ptr<day::Seen>()>;

// The search of the sample (a second tendon registered) and the two tendons of one of its cases;
// with `handOverLater`, the later one handed over from the list to the quantities, "数量計算へ",
// and confirmed by `confirm` (by default with the plate and counts typed): that pattern is
// adopted. The list and the section screen are closed afterwards.
inline void searchForTwoTendons(day::Program& p, TendonPair& pair, bool handOverLater,
                                const ConfirmConditions& confirm = {})
{
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    std::shared_ptr<day::Seen> quantity;
    day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        const LaterTendon chosen = laterTendonPattern(p.d);
        const int row = chosen.idx >= 0 ? rowOf(list, chosen.idx) : 0;
        if (row == 0 || rowOf(list, chosen.earlier) == 0) {
            ADD_FAILURE() << "no case designed with both tendons";
            list->CmdClose->click();
            return;
        }
        pair.later = chosen.idx;
        pair.earlier = chosen.earlier;
        pair.laterName = p.d.Results.KekkaMasterList[static_cast<size_t>(pair.later)].tendonName();
        pair.earlierName = p.d.Results.KekkaMasterList[static_cast<size_t>(pair.earlier)].tendonName();
        pair.laterTendon = codesOf(p.d.AncRecords[static_cast<size_t>(pair.later) + 1]);
        pair.earlierTendon = codesOf(p.d.AncRecords[static_cast<size_t>(pair.earlier) + 1]);
        if (!handOverLater) {
            list->CmdClose->click();
            return;
        }
        day::tickRow(list, row);
        day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
        quantity = confirm ? confirm() : day::confirmQuantities(nullptr);
        list->CmdAncSuuryouList->click();
    });
    if (handOverLater) {
        ASSERT_TRUE(day::waitFor([&] { return quantity && quantity->closed(); }, 60)) << "数量計算 did not end";
    } else {
        day::waitFor([&] { return search.list->closed(); }, 60);
    }
    if (screen && screen->isVisible())
        screen->CmdClose->click();
    day::settle(p, 30);
    ASSERT_NE(pair.laterName, pair.earlierName);
    if (handOverLater) {
        ASSERT_TRUE(p.d.Adopted.recorded()) << "the hand-over recorded no adoption";
        ASSERT_EQ(p.d.Adopted.Tendon, pair.laterTendon);
    }
}

inline void searchAndAdoptLater(day::Program& p, TendonPair& pair) { searchForTwoTendons(p, pair, true); }

// The search of the section screen with the conditions as they stand; list row `row` ticked and
// handed over to the quantities, "数量計算へ", and confirmed with the plate and counts typed: that
// pattern is adopted. `adopted` is the result the row shows, which must not be the first result
// (the walks that adopt it would prove nothing); the list and the section screen are closed
// afterwards.
inline void searchAndAdoptRow(day::Program& p, int row, int& adopted)
{
    adopted = -1;
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    std::shared_ptr<day::Seen> quantity;
    day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        ASSERT_GE(list->SpreadBaseList->maxRows(), row);
        adopted = list->SpreadBaseList->text(results::col::ResultIndex, row).toInt();
        day::tickRow(list, row);
        day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
        quantity = day::confirmQuantities(nullptr);
        list->CmdAncSuuryouList->click();
    });
    ASSERT_TRUE(day::waitFor([&] { return quantity && quantity->closed(); }, 60)) << "数量計算 did not end";
    if (screen && screen->isVisible())
        screen->CmdClose->click();
    day::settle(p, 30);
    ASSERT_GT(adopted, 0) << "row " << row << " shows the first result: the walk proves nothing";
    ASSERT_TRUE(p.d.Adopted.recorded()) << "the hand-over recorded no adoption";
}

// The stored results of the search (概算工事費結果一覧 of the section screen), where `inList`
// works and ends; the screen closed afterwards when it is still open.
inline void inStoredListOf(day::Program& p, const std::function<void(resultsui::frmKekka*)>& inList)
{
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    const QPointer<sectionui::coordinate_INPUT> screen(s.window);
    ASSERT_GT(p.d.Results.KekkaMasterCount, 0) << "自動計算 opened without the search's results";
    auto list = day::onTop<resultsui::frmKekka>(s.window, inList, 60);
    s.window->DkFBFlow[3]->click();
    day::waitFor([&] { return list->closed(); }, 60);
    EXPECT_TRUE(list->shown) << "概算工事費結果一覧 showed no result list";
    if (screen && screen->isVisible())
        screen->CmdClose->click();
    day::settle(p, 30);
}

// "アンカー設定へ（詳細計算）" of result `idx` in the stored list, its question answered はい, and the
// anchor settings it opens confirmed (OK).
inline void handToAnchorSettings(day::Program& p, int idx, msg::ScriptedMessages* messages = nullptr)
{
    std::optional<msg::ScriptedMessages> own;
    if (!messages)
        messages = &own.emplace();
    std::shared_ptr<day::Seen> settings;
    inStoredListOf(p, [&](resultsui::frmKekka* list) {
        const int row = rowOf(list, idx);
        if (row == 0) {
            ADD_FAILURE() << "the list does not show result " << idx;
            list->CmdClose->click();
            return;
        }
        day::tickRow(list, row);
        settings = day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [](Ostrel16::screens::AncSettingsDialog* a) {
            a->button(QStringLiteral("OK"))->click();
        });
        messages->queue(msg::vbYes); // 今すぐ計算結果を閉じ、…詳細計算を行いますか？
        list->CmdSettingAnchor->click();
    });
    ASSERT_TRUE(settings && day::waitFor([&] { return settings->closed(); }, 60)) << "アンカー設定 did not open and close";
    day::settle(p, 30);
}

// アンカー工計算 on an adopted case: another spacing typed and computed, its results cancelled; the
// spacing typed back and computed, cancelled again; the window cancelled (the values were given
// before, by an OK).
inline void cancelOnAnotherCaseAndBack(day::Program& p)
{
    auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        NumberBox* spacing = a->box(anchorcalc::Box::SuiheiKankaku);
        const double was = spacing->value();
        for (const double typed : {was + 0.5, was}) {
            spacing->setValue(typed);
            emit spacing->leave();
            auto results = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [](Ostrel16::screens::RunResultDialog* r) {
                r->button(QStringLiteral("キャンセル"))->click();
            }, 60);
            a->cmdButton(2)->click();
            EXPECT_TRUE(results->shown) << "計算 showed no results";
            EXPECT_TRUE(a->isVisible());
        }
        a->cmdButton(0)->click();
    });
    p.main()->cmdAnchor[2]->click();
    day::settle(p, 30);
    EXPECT_TRUE(window->shown) << "アンカー工計算 did not open";
}

// The anchor note of result `r` in the CAD export of the section screen: 「Td = … kN/本、ctc = … m」.
inline QString anchorNoteOf(const KekkaRecord& r)
{
    return QStringLiteral("Td = ") + vb::Format(r.td(), QStringLiteral("0.0")) + QStringLiteral(" kN/本、ctc = ")
        + vb::Format(r.horizontalSpacing(), QStringLiteral("0.00")) + QStringLiteral(" m");
}

// 計算開始 again on the open section screen `s` with the conditions as they stand: the result
// list it opens ticks result `expected` (the adopted pattern the new results hold) and is closed
// with 閉じる, which makes the ticked pattern the screen's.
inline void searchAgainExpectingTicked(day::Program& p, day::Screen& s, int& expected)
{
    expected = -1;
    int ticked = -2;
    day::Search again = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        expected = AdoptedResultOf(p.d);
        ticked = list->form().CheckedResultIndex(p.d);
        list->CmdClose->click();
    });
    ASSERT_TRUE(day::waitFor([&] { return again.list->closed(); }, 600)) << "the new search opened no result list";
    ASSERT_GE(expected, 0) << "the new results do not hold the adopted pattern";
    EXPECT_EQ(ticked, expected) << "the list ticks result " << ticked + 1 << ", not the adopted pattern "
                                << expected + 1;
}

// The section screen `s` shows result `k` of its results: the pane's number of the result, its
// CAD export's anchor note and its brief report's design force and tendon (printed to a PDF);
// none of `others` (results whose design force or spacing differ from the pattern's) is in the
// export, nor their design force in the report. Outputs go into `out` under `stem`.
inline void expectScreenShowsResult(day::Screen& s, const Design& d, int k, const std::vector<int>& others,
                                    const QString& out, const QString& stem)
{
    ASSERT_NE(s.flow, nullptr);
    const KekkaRecord r = d.Results.KekkaMasterList[static_cast<size_t>(k)];
    EXPECT_EQ(s.flow->SelectedKekka, k);
    EXPECT_EQ(s.flow->pane.Counter[1], k + 1);
    EXPECT_EQ(s.flow->pane.TendonText, r.tendonName());

    const QString dxf = out + QLatin1Char('/') + stem + QStringLiteral(".dxf");
    day::exportDrawing(s, dxf);
    const day::Readers note = day::readFiles({dxf + QStringLiteral("::") + anchorNoteOf(r)});
    EXPECT_EQ(note.exitCode, 0) << note.lines.toStdString();
    // The export draws the result shown again: still the pattern, with its tendon.
    EXPECT_EQ(s.flow->SelectedKekka, k) << "the export drew result " << s.flow->SelectedKekka + 1;
    EXPECT_EQ(s.flow->pane.TendonText, r.tendonName());

    auto* parts = autodesignui::FindAutoDesign(*s.window);
    ASSERT_NE(parts, nullptr);
    const QString pdf = out + QLatin1Char('/') + stem + QStringLiteral("の簡易報告書.pdf");
    day::preview(s.window, pdf, [parts] { parts->pane().CmdPrint[0]->click(); });
    const QString td = vb::Format(r.td(), QStringLiteral("0.0"));
    const day::Readers brief = day::readFiles({pdf + QStringLiteral("::") + td, pdf + QStringLiteral("::") + r.tendonName()});
    EXPECT_EQ(brief.exitCode, 0) << brief.lines.toStdString();

    for (const int other : others) {
        const KekkaRecord o = d.Results.KekkaMasterList[static_cast<size_t>(other)];
        if (anchorNoteOf(o) != anchorNoteOf(r)) {
            EXPECT_NE(day::readFiles({dxf + QStringLiteral("::") + anchorNoteOf(o)}).exitCode, 0)
                << "the export holds the note of result " << other + 1;
        }
        const QString otherTd = vb::Format(o.td(), QStringLiteral("0.0"));
        if (otherTd != td) {
            EXPECT_NE(day::readFiles({pdf + QStringLiteral("::") + otherTd}).exitCode, 0)
                << "the brief report holds the design force of result " << other + 1;
        }
    }
}

} // namespace adoption
