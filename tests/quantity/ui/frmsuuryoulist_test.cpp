// The quantity results window on the offscreen platform: its size, its controls on every tab,
// the list with one column per type, the values handed back however it is closed and the
// installed hook reaching the program's preview.
#include "quantity/ui/frmsuuryoulist.h"
#include "quantity/ui/listwindow.h"

#include "../suuryoureport_fixture.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "screens_support.h"
#include "windowtidy.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using quantityui::frmSuuryouList;

namespace {

// Runs `step` on the modal window once it is up.
void onModal(const std::function<void(frmSuuryouList&)>& step)
{
    QTimer::singleShot(0, [step] {
        auto* w = qobject_cast<frmSuuryouList*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        step(*w);
    });
}

} // namespace

TEST(FrmSuuryouList, OpensAtItsSizeWithEveryControlInsideOnEveryTab)
{
    frmSuuryouList w(qtyfixture::makeReport(3, 6));
    w.Load(0, 0);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数量計算結果"));
    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 768);
    EXPECT_NEAR(w.width(), 777 - 16, 2);
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        w.SSTab->setCurrentIndex(tab);
        QApplication::processEvents();
        testsupport::expectTidyWindow(&w);
        // No name of a work item or figure is cut in the tab's grid.
        testsupport::expectGridTextsFit(*w.SprdList[static_cast<size_t>(tab)], "grid");
        saveSnapshot(&w, QStringLiteral("frmSuuryouList_%1").arg(tab));
    }
}

TEST(FrmSuuryouList, TheLongNamesOfTheWorkItemsShowWhole)
{
    // The names of the cost engine's work items, longer than the designed columns.
    auto report = qtyfixture::makeReport(2, 4);
    const QString names[] = {QStringLiteral("アンカー鋼材加工・組立・挿入"), QStringLiteral("緊張・定着・頭部処理"),
                             QStringLiteral("ボーリングマシン運搬・据付・解体")};
    for (int j = 0; j < 3; ++j) {
        report.SoukatuHyou->Item(j + 1)->Syubetu = names[j];
        report.SyuukeiHyou->Item(j + 1)->Syubetu = names[j];
        report.KeisanHyouList->Item(1)->Item(j + 1)->Syubetu = names[j];
    }
    frmSuuryouList w(report);
    w.Load(0, 0);
    w.show();
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        w.SSTab->setCurrentIndex(tab);
        QApplication::processEvents();
        testsupport::expectGridTextsFit(*w.SprdList[static_cast<size_t>(tab)], "grid");
    }
    EXPECT_LE(w.frameGeometry().width(), 1366);
}

// A 細別 longer than the grid has room for wraps in its own rows: the quantity column (and the
// remarks of the sheets, the first type of the list) stay in view at the window's size on 計算書,
// 集計表（参考）and 一覧表, and every line of the long 細別 shows.
TEST(FrmSuuryouList, ALongSubItemWrapsAndLeavesTheQuantitiesInView)
{
    auto report = qtyfixture::makeReport(2, 4);
    const QString longText = QStringLiteral("PC鋼より線 SWPR7BL 1S15.2 エポキシ樹脂被覆 シース・スペーサー・頭部防錆材とも 工場加工品 搬入・仮置き・据付共");
    report.SyuukeiHyou->Item(2)->Saibetu = longText;
    report.KeisanHyouList->Item(1)->Item(2)->Saibetu = longText;
    report.IchiranHyouList->Item(1)->Item(2)->Saibetu = longText;
    frmSuuryouList w(report);
    w.Load(0, 0);
    w.show();
    for (int tab : {1, 2, 3}) {
        SCOPED_TRACE(tab);
        w.SSTab->setCurrentIndex(tab);
        QApplication::processEvents();
        SpreadGrid& g = *w.SprdList[static_cast<size_t>(tab)];
        ASSERT_EQ(g.text(2, 2), longText);
        // Columns 1 to 5 end inside the grid's view.
        EXPECT_LE(g.columnViewportPosition(4) + g.columnWidth(4), g.viewport()->width());
        // The long text takes as many lines as it needs, in a row tall enough for them.
        const QFontMetrics fm(g.font());
        const QRect lines = fm.boundingRect(QRect(0, 0, g.columnWidth(1) - 8, 10000), Qt::TextWordWrap, longText);
        EXPECT_GT(lines.height(), fm.height());
        EXPECT_GE(g.rowHeight(1), lines.height());
        EXPECT_TRUE(g.wordWrap());
        // The short ones keep their single line.
        EXPECT_LT(g.rowHeight(0), 2 * fm.height());
        saveSnapshot(&w, QStringLiteral("frmSuuryouList_long_%1").arg(tab));
    }
}

TEST(FrmSuuryouList, TheListTabShowsATypeColumnEachThenTotalAndRemarks)
{
    frmSuuryouList w(qtyfixture::makeReport(4, 6));
    w.Load(0, 0);
    SpreadGrid* g = w.SprdList[3];
    EXPECT_EQ(g->maxCols(), 4 + 5);
    EXPECT_EQ(g->maxRows(), 6);
    EXPECT_EQ(g->headerText(4, 1), QStringLiteral("No.1\n6.0m\n2本"));
    EXPECT_EQ(g->headerText(8, 1), QStringLiteral("合計"));
    EXPECT_EQ(g->headerText(9, 1), QStringLiteral("備考"));
    EXPECT_EQ(g->text(7, 1), QStringLiteral("41.000"));
    EXPECT_EQ(g->hAlign(7, 1), spread::HAlignRight);
    EXPECT_EQ(g->hAlign(7, 3), spread::HAlignCenter); // "－"
    EXPECT_TRUE(g->isLocked(7, 1));
    w.OptHeaderType[1]->setChecked(true);
    EXPECT_EQ(g->headerText(4, 1), QStringLiteral("No.1\n7.5m\n2本"));

    // The buttons follow the tab.
    EXPECT_TRUE(w.CmdExcel->isEnabled());
    EXPECT_FALSE(w.CmdExcelIchiran->isEnabled());
    w.SSTab->setCurrentIndex(3);
    EXPECT_FALSE(w.CmdExcel->isEnabled());
    EXPECT_FALSE(w.ChkIkkatu->isEnabled());
    EXPECT_TRUE(w.CmdPrinterIchiran->isEnabled());
    EXPECT_TRUE(w.CmdCopy->isEnabled());
}

TEST(FrmSuuryouList, NextAndPreviousShowTheOtherSheets)
{
    frmSuuryouList w(qtyfixture::makeReport(2, 5, [](int i) { return i == 1 ? 7 : 3; }));
    w.Load(0, 0);
    EXPECT_EQ(w.imTAncNo->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(w.CmdNext[0]->isEnabled());
    w.CmdNext[1]->click();
    EXPECT_EQ(w.imTAncNo->text(), QStringLiteral("2 / 2"));
    EXPECT_EQ(w.SprdList[1]->maxRows(), 3);
    EXPECT_EQ(w.SprdList[1]->text(4, 1), QStringLiteral("21.000"));
    EXPECT_FALSE(w.CmdNext[1]->isEnabled());
    EXPECT_TRUE(w.CmdNext[0]->isEnabled());
}

TEST(FrmSuuryouList, TheChoicesAreHandedBackWhenClosed)
{
    frmSuuryouList w(qtyfixture::makeReport(2, 3));
    int16_t printAll = 0;
    int16_t header = 0;
    onModal([](frmSuuryouList& win) {
        win.ChkIkkatu->setChecked(true);
        win.OptHeaderType[1]->setChecked(true);
        win.close(); // the close box: no OK, the values still go back
    });
    w.ShowForm(printAll, header);
    EXPECT_EQ(printAll, -1);
    EXPECT_EQ(header, 1);
}

TEST(FrmSuuryouList, TheInstalledWindowReachesTheProgramsPreview)
{
    msg::ScriptedMessages messages;
    quantity::SuuryouForm form;
    quantityui::InstallListWindow(form, nullptr);
    ASSERT_TRUE(static_cast<bool>(form.hooks.showList));
    std::vector<std::array<int, 4>> previews;
    form.hooks.showPreview = [&](commands::PageOrientation tate, commands::ReportType type, int16_t num, int16_t header) {
        previews.push_back({commands::Number(tate), commands::Number(type), num, header});
    };
    int16_t printAll = -1;
    int16_t header = 1;
    onModal([](frmSuuryouList& win) {
        EXPECT_TRUE(win.ChkIkkatu->isChecked());
        EXPECT_TRUE(win.OptHeaderType[1]->isChecked());
        win.CmdPreview->click();
        win.SSTab->setCurrentIndex(3);
        win.CmdPreviewIchiran->click();
        win.CancelButton->click();
    });
    form.hooks.showList(printAll, header);
    EXPECT_EQ(previews, (std::vector<std::array<int, 4>>{{-1, 5, 0, 0}, {-1, 6, 0, 1}}));
    EXPECT_EQ(printAll, -1);
    EXPECT_EQ(header, 1);
}
