// The quantity calculation sheets and the quantity list from the quantity tables to PDF through
// the one renderer: page counts by pdfinfo, every font embedded, each text found on its own
// page; and the program's report types 5 and 6 building from the design's tables in the print
// preview, or naming the missing table when the tables are gone.
#include "../../quantity/suuryoureport_fixture.h"
#include "../reports_support.h"
#include "pdfcheck.h"

#include "platform/appfolder.h"
#include "platform/messages.h"
#include "reports/previewlogic.h"
#include "reports/suuryoureports.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/reportrender.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace pdfcheck;

namespace {

// A summary of 5 rows, three calculation sheets of 40 rows and the aggregate and list tables
// of 35 rows; the grout row of the sheets and the aggregate carries the loss rate.
Design::SuuryouReportTables quantities(int types, int rows)
{
    Design::SuuryouReportTables t =
        qtyfixture::makeReport(types, rows, [](int) { return 40; }, qtyfixture::defaultQuantity, 5);
    for (int i = 1; i <= types; ++i)
        t.KeisanHyouList->Item(i)->Item(3)->Bikou = QStringLiteral("ロス率 K=2.2");
    t.SyuukeiHyou->Item(3)->Bikou = QStringLiteral("ロス率 K=10.0");
    return t;
}

QString writePdf(const Vireolib80::Report& r, const QTemporaryDir& dir, const QString& name)
{
    const QString pdf = dir.filePath(name);
    const OutputResult out = WritePdf(r.Document(), pdf);
    EXPECT_TRUE(out.ok) << out.message.toStdString();
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + name);
    return pdf;
}

void expectFontsEmbedded(const QString& pdf)
{
    QStringList fonts;
    EXPECT_TRUE(fontsNotEmbedded(pdf, &fonts).isEmpty()) << fonts.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(SuuryouReportsPdf, TheSheetsOfNineTablePagesWithTheirTextsOnTheirPages)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    Design::SuuryouReportTables t = quantities(3, 35);
    t.SoukatuHyou->IsPrint = -1;
    for (int i = 1; i <= 3; ++i)
        t.KeisanHyouList->Item(i)->IsPrint = -1;
    t.SyuukeiHyou->IsPrint = -1;
    Vireolib80::Report r;
    ASSERT_EQ(PrintSuuryouSheets(r, t), 9);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
    QTemporaryDir dir;
    const QString pdf = writePdf(r, dir, QStringLiteral("数量計算書.pdf"));
    EXPECT_EQ(pdfPages(pdf), 9);
    expectFontsEmbedded(pdf);

    const QString p1 = pageText(pdf, 1), p2 = pageText(pdf, 2), p3 = pageText(pdf, 3), p7 = pageText(pdf, 7),
                  p8 = pageText(pdf, 8), p9 = pageText(pdf, 9);
    EXPECT_TRUE(found(p1, QStringLiteral("アンカー工総括表"))) << p1.toStdString();
    EXPECT_TRUE(found(p1, QStringLiteral("総種5")));
    EXPECT_TRUE(found(p1, QStringLiteral("種別")));
    EXPECT_TRUE(found(p1, QStringLiteral("備考")));
    EXPECT_FALSE(found(p1, QStringLiteral("アンカー1本当たり")));
    EXPECT_TRUE(found(p2, QStringLiteral("アンカー設置(T1)計算書"))) << p2.toStdString();
    EXPECT_TRUE(found(p2, QStringLiteral("(アンカー1本当たり)")));
    EXPECT_TRUE(found(p2, QStringLiteral("計種31")));
    EXPECT_TRUE(found(p2, QStringLiteral("ロス率K=2.2")));
    EXPECT_TRUE(found(p2, QStringLiteral("41.000")));
    EXPECT_FALSE(found(p2, QStringLiteral("計種32")));
    // The second page of a sheet repeats its title and goes on with row 32.
    EXPECT_TRUE(found(p3, QStringLiteral("アンカー設置(T1)計算書"))) << p3.toStdString();
    EXPECT_TRUE(found(p3, QStringLiteral("計種32")));
    EXPECT_TRUE(found(p3, QStringLiteral("計種40")));
    EXPECT_TRUE(found(p7, QStringLiteral("アンカー設置(T3)計算書")));
    EXPECT_TRUE(found(p8, QStringLiteral("アンカー工集計表"))) << p8.toStdString();
    EXPECT_TRUE(found(p8, QStringLiteral("ロス率K=10.0")));
    EXPECT_TRUE(found(p9, QStringLiteral("一種35")));
    EXPECT_FALSE(found(p9, QStringLiteral("一種31")));
}

TEST(SuuryouReportsPdf, TheListOfFifteenTypesInTwoBlocksOfTwoPages)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    Design::SuuryouReportTables t = quantities(15, 40);
    Vireolib80::Report r;
    int16_t header = 1;
    ASSERT_EQ(PrintSuuryouIchiran(r, t, header), 4);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
    QTemporaryDir dir;
    const QString pdf = writePdf(r, dir, QStringLiteral("数量計算一覧表.pdf"));
    EXPECT_EQ(pdfPages(pdf), 4);
    expectFontsEmbedded(pdf);

    const QString p1 = pageText(pdf, 1), p2 = pageText(pdf, 2), p3 = pageText(pdf, 3), p4 = pageText(pdf, 4);
    for (const QString* p : {&p1, &p2, &p3, &p4}) {
        EXPECT_TRUE(found(*p, QStringLiteral("アンカー設置数量計算一覧表"))) << p->toStdString();
        EXPECT_TRUE(found(*p, QStringLiteral("(全長[テンドン長]別一覧)")));
    }
    // Block 1: types 1 to 14 with their total lengths and counts, no total column.
    EXPECT_TRUE(found(p1, QStringLiteral("No.14")));
    EXPECT_TRUE(found(p1, QStringLiteral("20.5m"))); // type 14's total length
    EXPECT_TRUE(found(p1, QStringLiteral("28本")));
    EXPECT_FALSE(found(p1, QStringLiteral("合計")));
    EXPECT_TRUE(found(p1, QStringLiteral("一種31")));
    EXPECT_FALSE(found(p1, QStringLiteral("一種32")));
    EXPECT_TRUE(found(p1, QStringLiteral("ロス率K=10.0")));
    EXPECT_TRUE(found(p2, QStringLiteral("No.14")));
    EXPECT_TRUE(found(p2, QStringLiteral("一種40")));
    // Block 2: type 15 and the totals.
    EXPECT_TRUE(found(p3, QStringLiteral("No.15"))) << p3.toStdString();
    EXPECT_TRUE(found(p3, QStringLiteral("21.5m")));
    EXPECT_TRUE(found(p3, QStringLiteral("合計")));
    EXPECT_FALSE(found(p3, QStringLiteral("No.14")));
    EXPECT_TRUE(found(p3, QStringLiteral("181.000"))); // type 15, row 31
    EXPECT_TRUE(found(p4, QStringLiteral("合計")));
    EXPECT_TRUE(found(p4, QStringLiteral("40.000"))); // the total of row 40
}

// The program's report types 5 and 6 read the design's quantity tables and hand the list its
// header kind.
TEST(SuuryouReportsPdf, TheProgramsReportTypesFiveAndSix)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    Design d;
    d.SuuryouReport = quantities(2, 10);
    d.SuuryouReport.SoukatuHyou->IsPrint = -1;
    testsupport::TestSession reportSession(d);
    shellui::InstallReports(d, reportSession.session);
    const BuiltReport sheets = BuildReport(reportSession.session.Builders(), 5, BuildArgs{});
    EXPECT_TRUE(sheets.ok()) << sheets.error.toStdString();
    EXPECT_EQ(sheets.pageCount, 1);
    EXPECT_EQ(sheets.document.pageCount(), 1);
    for (int16_t header : {0, 1}) {
        BuildArgs args;
        args.HeaderType = header;
        const BuiltReport list = BuildReport(reportSession.session.Builders(), 6, args);
        EXPECT_TRUE(list.ok()) << list.error.toStdString();
        EXPECT_EQ(list.pageCount, 1);
        EXPECT_EQ(list.document.pages[0].fieldText(QStringLiteral("Anctyo1")),
                  header == 0 ? QStringLiteral("6.0m") : QStringLiteral("7.5m"));
    }
}

// Once the results window has released its tables the preview says which one is missing and
// shows nothing.
TEST(SuuryouReportsPdf, ThePreviewOpensOnBothQuantityReportsAndNamesAMissingTable)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    msg::ScriptedMessages messages;
    Design d;
    d.SuuryouReport = quantities(15, 40);
    d.SuuryouReport.SoukatuHyou->IsPrint = -1;
    d.SuuryouReport.KeisanHyouList->Item(2)->IsPrint = -1;
    testsupport::TestSession reportSession(d);
    shellui::InstallReports(d, reportSession.session);
    frmPreview w(reportSession.session.Builders());
    ASSERT_TRUE(w.LoadReport(-1, 5, 0, 0));
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/3"));
    ASSERT_TRUE(w.LoadReport(-1, 6, 0, 1));
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/4"));
    EXPECT_TRUE(messages.calls().empty());

    // The results window has closed: three of the four tables are gone.
    d.SuuryouReport.SoukatuHyou.reset();
    d.SuuryouReport.KeisanHyouList.reset();
    d.SuuryouReport.SyuukeiHyou.reset();
    EXPECT_FALSE(w.LoadReport(-1, 5, 0, 0));
    EXPECT_FALSE(w.LoadReport(-1, 6, 0, 0));
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("総括表がありません。"))) << messages.calls()[0].text.toStdString();
    EXPECT_TRUE(messages.calls()[1].text.contains(QStringLiteral("集計表がありません。"))) << messages.calls()[1].text.toStdString();
}
