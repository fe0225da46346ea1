// The comparison window "比較表作成": it opens with its texts and every control inside it and
// fitting the screen, takes at most twelve ticks through its grid, stores the title and the
// choice of the explanation page, and writes the workbook through its button.
#include "proposalrows.h"
#include "speakingnotices.h"
#include "engines/cost/gaisantable.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "results/ui/frmhikakureport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "enterkeys.h"
#include "screens_support.h"
#include "windowtidy.h"

#include <QTextDocument>

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using resultsui::frmHikakuReport;

const QString kAssets = QStringLiteral(TELVOR_ASSETS_DIR);

struct HikakuRig {
    QTemporaryDir dir;
    Design d;
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    msg::ScriptedMessages messages;
    int16_t web = 0;

    explicit HikakuRig(int rows)
    {
        // The program folder with the template and the explanation pages.
        appfolder::setAppPath(dir.filePath(QStringLiteral("program")));
        QDir().mkpath(dir.filePath(QStringLiteral("program/TelvorAuto/Default")));
        QDir().mkpath(dir.filePath(QStringLiteral("program/Help/hikaku")));
        QFile::copy(kAssets + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx"), hikaku::TemplatePath());
        for (const char* page : {"indexOff.htm", "indexErr.htm"})
            QFile::copy(kAssets + QStringLiteral("/Help/hikaku/") + QLatin1String(page),
                        dir.filePath(QStringLiteral("program/Help/hikaku/")) + QLatin1String(page));
        d.HanEngine = han;
        han->setType(3);
        d.HanInput.setHanName(QStringLiteral("平板ブロック工"));
        d.CostSettings.setMaintenanceOn(-1);
        d.CostSettings.setConstructionDaysOn(-1);
        d.ReportTitles[1] = QStringLiteral("アンカー工法による比較表");
        testsupport::addProposalRows(d, rows);
    }
    ~HikakuRig() { appfolder::setAppPath(QString()); }

    static void tick(frmHikakuReport& w, int row, bool on)
    {
        w.grid()->setText(2, row, on ? QStringLiteral("1") : QStringLiteral("0"));
        emit w.grid()->buttonClicked(2, row, on ? 1 : 0);
    }
};

TEST(HikakuWindow, OpensWithItsTextsInsideTheScreen)
{
    HikakuRig rig(5);
    frmHikakuReport w(rig.d, {}, &rig.web);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("比較表作成"));
    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 768 - 40);
    EXPECT_EQ(w.titleBox()->text(), QStringLiteral("アンカー工法による比較表"));
    EXPECT_EQ(w.hanLabel()->text(), QStringLiteral("反力体種別（平板ブロック工）"));
    EXPECT_EQ(w.excelButton()->text(), QStringLiteral("Excel出力"));
    EXPECT_EQ(w.closeButton()->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(w.internetBox()->text(), QStringLiteral("Webページへの参照を有効にする"));
    QStringList labels;
    for (QLabel* l : w.findChildren<QLabel*>())
        labels << l->text();
    for (const char* t : {"タイトル", "※ 選択は複数チェックできます。", "※ チェックの上から順に1案、2案　・・・　と出力します。",
                          "※ 選択状態は保存されません。"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
    SpreadGrid* g = w.grid();
    EXPECT_EQ(g->maxRows(), 5);
    EXPECT_EQ(g->maxCols(), 16);
    EXPECT_EQ(g->headerText(9, 1), QStringLiteral("反力体規格\n[縦長×横長]\n(m)"));
    EXPECT_EQ(g->headerText(10, 1), QStringLiteral("アンカー"));
    EXPECT_EQ(g->headerText(10, 2), QStringLiteral("金額\n(千円)"));
    EXPECT_EQ(g->text(3, 1), QStringLiteral("2"));
    EXPECT_EQ(g->text(6, 1), QStringLiteral("412.5"));
    EXPECT_EQ(g->text(10, 1), QStringLiteral("1,999"));
    // Column 1 and the figures cannot be edited; the tick boxes can.
    EXPECT_TRUE(g->isLocked(1, 1));
    EXPECT_TRUE(g->isLocked(5, 1));
    EXPECT_FALSE(g->isLocked(2, 1));
    EXPECT_TRUE(w.browser()->source().toLocalFile().endsWith(QStringLiteral("Help/hikaku/indexOff.htm")));
    EXPECT_FALSE(w.browser()->toPlainText().isEmpty());
    testsupport::expectTidyWindow(&w);
    // With TELVOR_SNAPSHOT_DIR set, the window (with two ticks) is saved there to be looked at.
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty()) {
        HikakuRig::tick(w, 2, true);
        HikakuRig::tick(w, 4, true);
        w.grab().save(dir + QStringLiteral("/frmHikakuReport.png"));
    }
}

TEST(HikakuWindow, EnterPressesNoButton)
{
    HikakuRig rig(3);
    int asked = 0;
    frmHikakuReport w(rig.d, [&asked](results::HikakuForm&) { ++asked; }, &rig.web);
    w.show();
    EXPECT_EQ(enterkeys::buttonsPressedByEnter(&w), QStringList());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(w.isVisible());
}

TEST(HikakuWindow, TheThirteenthTickIsUndoneWithTheMessage)
{
    HikakuRig rig(14);
    frmHikakuReport w(rig.d, {}, &rig.web);
    for (int r = 1; r <= 13; ++r)
        HikakuRig::tick(w, r, true);
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_EQ(rig.messages.calls()[0].text, QStringLiteral("一度に選択できる個数は、12個までです。"));
    EXPECT_EQ(w.grid()->text(2, 13), QStringLiteral("0"));
    EXPECT_EQ(w.grid()->text(2, 12), QStringLiteral("1"));
    EXPECT_EQ(w.grid()->backColor(3, 12).value_or(-1), 0xE1FFE1);
    HikakuRig::tick(w, 12, false);
    EXPECT_EQ(w.grid()->backColor(3, 12).value_or(0xFFFFFF), 0xFFFFFF);
}

TEST(HikakuWindow, EveryTextShowsWholeAndTheFiguresStandRight)
{
    HikakuRig rig(3);
    rig.d.proposals().item(2)->setAncName(QStringLiteral("永久アンカー引張型摩擦式（二重防食）"));
    rig.d.proposals().item(3)->setHanryokuYobina(QStringLiteral("300×300（吹付厚 15cm）"));
    rig.d.proposals().item(3)->setTotalMoneyRound(1234567);
    frmHikakuReport w(rig.d, {}, &rig.web);
    w.show();
    QApplication::processEvents();
    testsupport::expectGridTextsFit(*w.grid(), "SpreadBaseList");
    EXPECT_EQ(w.grid()->text(15, 3), QStringLiteral("1,234,567"));
    for (int c : {3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(w.grid()->hAlign(c, 1), spread::HAlignRight) << c;
    EXPECT_LE(w.frameGeometry().width(), 1366);
    saveSnapshot(&w, QStringLiteral("frmHikakuReport"));
}

TEST(HikakuWindow, TitleAndPageChoiceAreStoredAtOnce)
{
    HikakuRig rig(2);
    frmHikakuReport w(rig.d, {}, &rig.web);
    w.titleBox()->setText(QStringLiteral("第2工区"));
    EXPECT_EQ(rig.d.ReportTitles[1], QStringLiteral("第2工区"));
    // Ticking the box answers in one message that the maker's page is not part of the
    // program; the box stays unticked, the program's own page stays, no link leads away.
    w.internetBox()->click();
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_EQ(rig.messages.calls()[0].text,
              QStringLiteral("アンカー工法の比較についてのWebページは、このプログラムに含まれていません。"));
    EXPECT_FALSE(w.internetBox()->isChecked());
    EXPECT_EQ(rig.web, 0);
    EXPECT_TRUE(w.browser()->source().toLocalFile().endsWith(QStringLiteral("Help/hikaku/indexOff.htm")));
    EXPECT_FALSE(w.browser()->document()->toHtml().contains(QStringLiteral("telvor.example")));
    // A window opened with the web page stored as chosen (the default of a first start)
    // offers no web page: the box is unticked and the setting goes back to 0, without a word.
    rig.web = 1;
    frmHikakuReport again(rig.d, {}, &rig.web);
    EXPECT_FALSE(again.internetBox()->isChecked());
    EXPECT_EQ(rig.web, 0);
    EXPECT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_TRUE(again.browser()->source().toLocalFile().endsWith(QStringLiteral("Help/hikaku/indexOff.htm")));
    EXPECT_FALSE(again.browser()->document()->toHtml().contains(QStringLiteral("telvor.example")));
}

// "Excel出力" hands the program's output the window's form with the ticks made in the grid;
// writing the workbook is the program's (the session's) part.
TEST(HikakuWindow, ExcelButtonHandsTheTickedProposalsToTheProgram)
{
    HikakuRig rig(4);
    std::vector<std::vector<int>> handed;
    const results::HikakuForm* formHanded = nullptr;
    frmHikakuReport w(
        rig.d,
        [&](results::HikakuForm& f) {
            formHanded = &f;
            std::vector<int> ticked;
            for (int row = 1; row <= 4; ++row)
                if (f.Ticked(row))
                    ticked.push_back(row);
            handed.push_back(ticked);
        },
        &rig.web);
    w.excelButton()->click();
    HikakuRig::tick(w, 4, true);
    HikakuRig::tick(w, 2, true);
    w.excelButton()->click();
    EXPECT_EQ(formHanded, &w.form());
    EXPECT_EQ(handed, (std::vector<std::vector<int>>{{}, {2, 4}}));
    EXPECT_TRUE(rig.messages.calls().empty());
}

} // namespace
