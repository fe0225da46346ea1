// The result windows of the engine's single calculations: every check with its figures and a
// failed one in red, the overall judgement, the report through 計算書 (or a message that it
// cannot be shown), 反力体設定へ as the next step, 閉じる and Esc closing without one, and a size
// that fits the screen.
#include "engines/reaction/hancalc.h"
#include "engines/reaction/ui/resultdialog.h"
#include "platform/messages.h"
#include "platform/widgets/screenfit.h"

#include "screens_support.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Pavek16;

namespace {

ResultView reactionView(bool passed)
{
    HanReportInfo report;
    report.Calculated = true;
    report.Passed = passed;
    report.Summary = passed ? QStringLiteral("300 × 300 mm  4-D19") : QStringLiteral("許容規格なし（せん断応力）");
    report.Items = {{QStringLiteral("圧縮応力"), 5.125, 8.0, true, true, QStringLiteral("N/mm²")},
                    {QStringLiteral("せん断応力"), 0.52, 0.39, passed, true, QStringLiteral("N/mm²")},
                    {QStringLiteral("地盤支持力"), 120.0, 0, true, false, QStringLiteral("kN/m²")}};
    if (passed)
        report.Items[1].demand = 0.31;
    HanDesignRecord result;
    result.setResultTd(350.0f);
    result.setResultMoment(42.126f);
    result.setResultShear(96.5f);
    HanCalc::SetReportFigures(result, report);
    return reactionResultView(result, report);
}

TEST(ResultDialog, ShowsEveryCheckAndMarksTheFailedOnes)
{
    for (const bool passed : {true, false}) {
        const ResultView view = reactionView(passed);
        ui::ResultDialog dlg(view, {});
        ASSERT_EQ(dlg.checks->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const ResultCheckRow& r = view.checks[static_cast<size_t>(row)];
            EXPECT_EQ(dlg.checks->item(row, 0)->text(), r.item);
            EXPECT_EQ(dlg.checks->item(row, 1)->text(), r.demand);
            EXPECT_EQ(dlg.checks->item(row, 2)->text(), r.limit);
            EXPECT_EQ(dlg.checks->item(row, ui::ResultDialog::kUnitColumn)->text(), r.unit);
            EXPECT_EQ(dlg.checks->item(row, ui::ResultDialog::kJudgementColumn)->text(), r.judgement);
            const bool red =
                dlg.checks->item(row, ui::ResultDialog::kJudgementColumn)->foreground().color() == QColor(255, 0, 0);
            EXPECT_EQ(red, r.failed) << row;
        }
        EXPECT_EQ(dlg.checks->item(1, ui::ResultDialog::kJudgementColumn)->text(),
                  passed ? QStringLiteral("OK") : QStringLiteral("NG"));
        EXPECT_TRUE(dlg.cmdReport->isEnabled());
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblOverall"))->text(),
                  passed ? QStringLiteral("OK") : QStringLiteral("NG"));
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblSummary"))->text(), view.summary);
        const QSize room = screenfit::maxClientSize();
        EXPECT_LE(dlg.width(), room.width());
        EXPECT_LE(dlg.height(), room.height());
        EXPECT_GE(dlg.height(), dlg.minimumSizeHint().height());
        saveSnapshot(&dlg, passed ? QStringLiteral("han-result-ok") : QStringLiteral("han-result-ng"));
    }
}

TEST(ResultDialog, TheButtonsAnswerTheNextStep)
{
    struct Case {
        const char* what;
        std::function<void(ui::ResultDialog*)> press;
        int16_t answer;
    };
    const Case cases[] = {
        {"反力体設定へ", [](ui::ResultDialog* d) { d->cmdSettings->click(); }, kNextStepSettings},
        {"閉じる", [](ui::ResultDialog* d) { d->cmdClose->click(); }, 0},
        {"Esc",
         [](ui::ResultDialog* d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &esc);
         },
         0},
        {"Enter: the default button 閉じる",
         [](ui::ResultDialog* d) {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             QApplication::sendEvent(d, &enter);
         },
         0},
    };
    for (const Case& c : cases) {
        bool closed = false;
        whenShown<ui::ResultDialog>([&](ui::ResultDialog* d) {
            c.press(d);
            closed = !d->isVisible();
        });
        EXPECT_EQ(ui::ResultDialog::run(reactionView(true), {}, nullptr), c.answer) << c.what;
        EXPECT_TRUE(closed) << c.what;
    }
}

TEST(ResultDialog, TheReportIsAskedForAndAMissingOneIsSaid)
{
    msg::ScriptedMessages messages;
    int asked = 0;
    ui::ResultDialog dlg(reactionView(true), [&] { ++asked; });
    dlg.cmdReport->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.calls().empty());
    // A window given no report says that none is installed.
    ui::ResultDialog without(reactionView(true), {});
    without.cmdReport->click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。"));
}

// A calculation that could not run says so, with why, and offers no report: it designed nothing.
TEST(ResultDialog, ACalculationThatCouldNotRunSaysWhyAndOffersNoReport)
{
    HanReportInfo report;
    report.Calculated = false;
    report.Summary = QStringLiteral("設計アンカー力が入力されていません。（Td = 0.00 kN）");
    ui::ResultDialog dlg(reactionResultView(HanDesignRecord(), report), {});
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblOverall"))->text(), QStringLiteral("計算できません"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblSummary"))->text(), report.Summary);
    EXPECT_FALSE(dlg.cmdReport->isEnabled());
    EXPECT_EQ(dlg.checks->rowCount(), 0);
    saveSnapshot(&dlg, QStringLiteral("han-result-not-computable"));
}

TEST(ResultDialog, TheWaleWindowHasNoNextStep)
{
    HanReportInfo report;
    report.Calculated = true;
    report.Passed = true;
    report.Summary = QStringLiteral("H-300×300×10×15");
    report.Items = {{QStringLiteral("曲げ応力（鋼材）"), 120.5, 210, true, true, QStringLiteral("N/mm²")},
                    {QStringLiteral("せん断応力（鋼材）"), 40.25, 120, true, true, QStringLiteral("N/mm²")}};
    report.MomentValue = QStringLiteral("64.95"); // as the engine's wale design writes them
    report.ShearValue = QStringLiteral("155.89");
    HanDesignRecord result;
    result.setWaleSpacing(2.5f);
    result.setWaleLoadUsed(103.923f);
    result.setWaleMoment(64.952f);
    result.setWaleShear(155.887f);
    ui::ResultDialog dlg(waleResultView(result, report), {});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("鋼製腹起こし工計算結果"));
    EXPECT_EQ(dlg.cmdSettings, nullptr);
    EXPECT_EQ(dlg.checks->rowCount(), 2);
    saveSnapshot(&dlg, QStringLiteral("wale-result"));
}

} // namespace
