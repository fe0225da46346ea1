// The brief design report from a design to paper: 101 stage rows written as PDF through the
// one renderer have four pages, every font embedded and each value on its page; the program's
// registration of report type 0 refuses with a message while no section screen is there.
#include "../briefcase.h"
#include "pdfcheck.h"
#include "platform/drawsurface.h"

#include "reports/briefreport.h"
#include "reports/previewlogic.h"
#include "reports/ui/reportrender.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace pdfcheck;

TEST(BriefReportPdf, AHundredAndOneRowReportIsFourPagesWithEveryFontEmbedded)
{
    briefcase::Case c(101, 1);
    briefcase::ProgramFolder folder(QStringLiteral(TELVOR_ASSETS_DIR));
    Vireolib80::Report r;
    int16_t zoom = 100;
    ASSERT_EQ(PrintKaniReport(r, zoom, c.d, c.screen), 4);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("簡易報告書.pdf"));
    const OutputResult out = WritePdf(r.Document(), pdf);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(pdfPages(pdf), 4);
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/briefreport.pdf"));
    QStringList fonts;
    EXPECT_TRUE(fontsNotEmbedded(pdf, &fonts).isEmpty()) << fonts.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();

    const QString p1 = pageText(pdf, 1), p2 = pageText(pdf, 2), p3 = pageText(pdf, 3), p4 = pageText(pdf, 4);
    EXPECT_TRUE(found(p1, QStringLiteral("北斜面地区"))) << p1.toStdString();
    EXPECT_TRUE(found(p1, QStringLiteral("150.0kN/m")));
    EXPECT_TRUE(found(p1, QStringLiteral("F100")));
    EXPECT_TRUE(found(p1, QStringLiteral("引き止め効果")));
    EXPECT_TRUE(found(p1, QStringLiteral("-1-")));
    // Row 37 (free length 20.40) on page 2, row 38 (20.80) on page 3, row 101 (46.00) on 4.
    EXPECT_TRUE(found(p2, QStringLiteral("20.40"))) << p2.left(400).toStdString();
    EXPECT_FALSE(found(p2, QStringLiteral("20.80")));
    EXPECT_TRUE(found(p3, QStringLiteral("20.80")));
    EXPECT_TRUE(found(p4, QStringLiteral("46.00")));
    // The totals of all 101 rows on the last page only: free 2626.00, anchor 3080.50.
    EXPECT_TRUE(found(p4, QStringLiteral("2626.00"))) << p4.toStdString();
    EXPECT_TRUE(found(p4, QStringLiteral("3080.50")));
    EXPECT_FALSE(found(p3, QStringLiteral("2626.00")));
    EXPECT_TRUE(found(p4, QStringLiteral("単純平均")));
    EXPECT_TRUE(found(p4, QStringLiteral("-4-")));
}

TEST(BriefReportPdf, TheProgramsReportTypeZeroNeedsTheSectionScreen)
{
    Design d;
    testsupport::TestSession t(d);
    shellui::InstallReports(d, t.session);
    ASSERT_TRUE(t.session.Builders().hasBuilder(0));
    ASSERT_TRUE(static_cast<bool>(t.session.WordOut().Writers().briefReport));
    const BuiltReport b = BuildReport(t.session.Builders(), 0, BuildArgs{});
    EXPECT_FALSE(b.ok());
    EXPECT_TRUE(b.error.contains(QStringLiteral("断面入力画面"))) << b.error.toStdString();
    EXPECT_EQ(b.document.pageCount(), 0);

    // With the screen there it builds from the program's design and the screen's result pane
    // and drawn case.
    briefcase::Case c(5);
    briefcase::ProgramFolder folder(QStringLiteral(TELVOR_ASSETS_DIR));
    testsupport::TestSession program(c.d);
    shellui::InstallReports(c.d, program.session);
    program.session.printOptions = [&c] { return session::PrintOptions{c.screen.PrintPageNo, 0, 0}; };
    c.showOnScreen();
    program.session.SectionHost().Attach(
        {nullptr, &c.pane, &c.drawn, [&c](QString*) { return c.screen.Picture(); }});
    // A builder gathers nothing itself: without the request the report refuses.
    EXPECT_FALSE(BuildReport(program.session.Builders(), 0, BuildArgs{}).ok());
    const reports::ReportRequest request = program.session.Request(commands::ReportType::Brief);
    BuildArgs args;
    args.Request = &request;
    const BuiltReport ok = BuildReport(program.session.Builders(), 0, args);
    EXPECT_TRUE(ok.ok()) << ok.error.toStdString();
    EXPECT_EQ(ok.pageCount, 2);
    // The values come from the pane and the drawn case, not from any window.
    const reports::KaniScreenValues v = program.session.BriefValues();
    EXPECT_EQ(v.Counter, c.screen.Counter);
    EXPECT_EQ(v.BondLength, c.screen.BondLength);
    EXPECT_EQ(v.SummaryMethod, c.screen.SummaryMethod);
    EXPECT_EQ(v.Stage.Count, c.screen.Stage.Count);
    EXPECT_EQ(v.Stage.FreeLength, c.screen.Stage.FreeLength);
    EXPECT_EQ(v.PrintPageNo, -1);
}
