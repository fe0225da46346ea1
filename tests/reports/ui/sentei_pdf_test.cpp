// The anchor selection conditions on paper: the page written as PDF through the one renderer
// is one page with every font embedded, the marks beside the captions of the flags set and
// every tendon listed; the program's report type 2 builds from a design's check settings and
// opens in the print preview.
#include "../briefcase.h"
#include "pdfcheck.h"
#include "platform/drawsurface.h"

#include "records/checkset.h"
#include "reports/previewlogic.h"
#include "reports/sentei.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/reportrender.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace pdfcheck;

namespace {

const QString kAssets = QStringLiteral(TELVOR_ASSETS_DIR);

QString pdfOf(const ReportDocument& doc, const QTemporaryDir& dir, const QString& name)
{
    const QString pdf = dir.filePath(name);
    const OutputResult out = WritePdf(doc, pdf);
    EXPECT_TRUE(out.ok) << out.message.toStdString();
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + name);
    return pdf;
}

} // namespace

TEST(SenteiPdf, OnePageWithTheMarksBesideTheirCaptionsAndEveryTendon)
{
    for (const int count : {17, 30, 33}) {
        briefcase::ProgramFolder folder(kAssets);
        SenteiContext c;
        // Group 1: checks 2 and 4; group 2: check 9 and flag 12 beyond the captions; group 3
        // none; group 5: check 6.
        c.Groups[0] = {false, true, false, true};
        c.Groups[1] = std::vector<bool>(12, false);
        c.Groups[1][8] = c.Groups[1][11] = true;
        c.Groups[3] = {false, false, false, false, false, true};
        c.TendonCount = static_cast<int16_t>(count);
        for (int i = 1; i <= 33; ++i)
            c.Tendons.push_back({1, QStringLiteral("工法%1").arg(i), QStringLiteral("F%1").arg(i * 10)});

        Vireolib80::Report r;
        ASSERT_EQ(PrintSenteiJyouken(r, c), 1);
        ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
        QTemporaryDir dir;
        const QString pdf = pdfOf(r.Document(), dir, QStringLiteral("選定条件%1.pdf").arg(count));
        EXPECT_EQ(pdfPages(pdf), 1) << count;
        QStringList fonts;
        EXPECT_TRUE(fontsNotEmbedded(pdf, &fonts).isEmpty()) << fonts.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();

        const QString p = pageText(pdf, 1);
        EXPECT_TRUE(found(p, QStringLiteral("アンカー選定条件"))) << p.toStdString();
        // The mark stands right before the caption of each flag set, and before no other.
        for (const char* ticked : {"摩擦型圧縮方式", "摩擦・支圧併用型", "くさび・ナット併用定着", "既設構造物に近接した施工"})
            EXPECT_TRUE(found(p, QStringLiteral("○") + QString::fromUtf8(ticked))) << ticked << "\n" << p.toStdString();
        for (const char* clear : {"摩擦型引張方式", "支圧型", "PC鋼より線", "二重管削孔"}) {
            EXPECT_TRUE(found(p, QString::fromUtf8(clear))) << clear;
            EXPECT_FALSE(found(p, QStringLiteral("○") + QString::fromUtf8(clear))) << clear;
        }
        EXPECT_EQ(p.count(QStringLiteral("○")), 4);
        EXPECT_TRUE(found(p, QStringLiteral("このほかに設定されている条件:No.12"))) << p.toStdString();
        EXPECT_TRUE(found(p, QStringLiteral("設定されている条件はありません。")));
        for (int i = 1; i <= 33; ++i)
            EXPECT_EQ(found(p, QStringLiteral("・工法%1[F%2]").arg(i).arg(i * 10)), i <= count) << count << " " << i;
    }
}

TEST(SenteiPdf, TheProgramsReportTypeTwoReadsTheDesignAndOpensInThePreview)
{
    briefcase::ProgramFolder folder(kAssets);
    Design d;
    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    auto g3 = std::make_shared<Ostrel16::FlagList>();
    g3->Add(0);
    g3->Add(-1); // 頭部キャップによる防食
    d.AncCheckSet->setCheckFlags3(g3);
    d.AncInput.setTendonCount(1);
    d.AncInput.setTendonMethod(0, 2);
    d.AncInput.setTendonText(0, 0, QStringLiteral("永久アンカー"));
    d.AncInput.setTendonText(0, 1, QStringLiteral("E5"));
    testsupport::TestSession reportSession(d);
    shellui::InstallReports(d, reportSession.session);
    const reports::ReportRequest request = reportSession.session.Request(commands::ReportType::SelectionConditions);
    BuildArgs args;
    args.Request = &request;
    const BuiltReport b = BuildReport(reportSession.session.Builders(), 2, args);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.pageCount, 1);
    QTemporaryDir dir;
    const QString p = pageText(pdfOf(b.document, dir, QStringLiteral("選定条件.pdf")), 1);
    EXPECT_TRUE(found(p, QStringLiteral("○頭部キャップによる防食"))) << p.toStdString();
    EXPECT_EQ(p.count(QStringLiteral("○")), 1);
    EXPECT_EQ(p.count(QStringLiteral("設定されている条件はありません。")), 3);
    EXPECT_TRUE(found(p, QStringLiteral("・永久アンカー[E5]")));

    // The preview opens on it: one portrait page, no page to turn to.
    frmPreview w(reportSession.session.Builders());
    ASSERT_TRUE(w.LoadRequest(-1, request));
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/1"));
    EXPECT_FALSE(w.cmdPrev->isEnabled());
    EXPECT_FALSE(w.cmdNext->isEnabled());
}
