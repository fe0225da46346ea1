// The installation-range report from the program's report type 1 to PDF: one landscape page
// with every font embedded and the texts a reader finds on it, ranges 1, 2 and 4 listed with
// range 3 (no anchors) between them, and the totals; the preview opening on it for every kind.
#include "pdfcheck.h"

#include "design/hanreportstr.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "reports/previewlogic.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/reportrender.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace pdfcheck;

namespace {

// Builds the texts of one range. Only the span, the two overhangs and the four amounts vary; the
// frame section, reinforcement and angles are the same for each range. Nothing is computed or
// formatted here, so the caller passes amounts with their commas and a total that already agrees:
// 350,000 + 1,234,567 + 5,000 = 1,589,567.
hanrept::HanReptRangeText range(const char* span, const char* upper, const char* lower, const char* anc,
                                const char* han, const char* iji, const char* total)
{
    hanrept::HanReptRangeText r;
    r.TateSpan = QString::fromUtf8(span);
    r.Haridasi = {QString::fromUtf8(upper), QString::fromUtf8(lower)};
    r.HariHaba = QStringLiteral("300");
    r.BuzaiTaka = QStringLiteral("350");
    r.SyuTekkin = QStringLiteral("D13");
    r.Honsuu = QStringLiteral("4");
    r.Stirrup = QStringLiteral("D10");
    r.StirrupKankaku = QStringLiteral("150");
    r.NoriKoubai = QStringLiteral("45.0");
    r.ToritukeKaku = QStringLiteral("60.0");
    r.AncKingaku = QString::fromUtf8(anc);
    r.HanKingaku = QString::fromUtf8(han);
    r.IjiKingaku = QString::fromUtf8(iji);
    r.Goukei = QString::fromUtf8(total);
    return r;
}

// The session's record as the range window leaves it: ranges 1, 2 and 4 with anchors.
void fillRecord(hanrept::HanReptReportText& s)
{
    // Clearing first leaves RangeText[2] at its defaults, which is how range 3 comes to have no
    // anchors even if the record was filled before.
    s = {};
    s.Title = QStringLiteral("(現場打コンクリートのり枠工)");
    s.SuiheiKankaku = QStringLiteral("2.50");
    s.TateKankaku = QStringLiteral("3.00");
    s.Td = QStringLiteral("412.3");
    s.Kakudo = QStringLiteral("35.0");
    s.ToritukeSeigenOn = -1;
    s.ToritukeSeigenText = QStringLiteral("12.5");
    // The index is the range number less one, so index 2 is skipped on purpose and range 4 goes to
    // index 3.
    s.RangeText[0] = range("2", "1.50", "0.75", "350,000", "1,234,567", "5,000", "1,589,567");
    s.RangeText[1] = range("1", "2.25", "1.00", "200,000", "800,000", "2,500", "1,002,500");
    s.RangeText[3] = range("3", "3.10", "0.90", "420,000", "1,500,000", "7,500", "1,927,500");
    // The totals are typed in and must follow the ranges when an amount changes: 350,000 + 200,000
    // + 420,000 = 970,000, and across the kinds 970,000 + 3,534,567 + 15,000 = 4,519,567.
    s.TotalAncKingaku = QStringLiteral("970,000");
    s.TotalHanKingaku = QStringLiteral("3,534,567");
    s.TotalIjiKingaku = QStringLiteral("15,000");
    s.TotalGoukei = QStringLiteral("4,519,567");
}

} // namespace

TEST(SettiHaniPdf, TheProgramsTypeOneIsOneLandscapePageWithEveryRangeAndTheTotals)
{
    // The path is not held by an object of this test, so it outlives the locals; the last line
    // sets it back to empty.
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    Design d;
    d.CostSettings.setMaintenanceOn(-1);
    testsupport::TestSession reportSession(d);
    shellui::InstallReports(d, reportSession.session);
    ASSERT_TRUE(reportSession.session.Builders().hasBuilder(1));

    // Writes straight into the session's own record, before the request is taken from the session.
    fillRecord(reportSession.session.RangeTexts());

    const reports::ReportRequest request = reportSession.session.Request(commands::ReportType::RangeList, 1);
    BuildArgs args;
    args.Rept_Num = 1;
    // The arguments hold only a pointer, so the request must stay alive until BuildReport returns.
    args.Request = &request;
    const BuiltReport b = BuildReport(reportSession.session.Builders(), 1, args);
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.pageCount, 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("設置範囲.pdf"));
    const OutputResult out = WritePdf(b.document, pdf);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    // QFile::copy does not overwrite, so an earlier settihani.pdf in the snapshot folder stays as
    // it was.
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/settihani.pdf"));
    EXPECT_EQ(pdfPages(pdf), 1);
    // A4 landscape: 842 x 595 pt.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // Width is captured first, then height: 297 mm is 841.9 pt and 210 mm is 595.3 pt, so a
    // portrait page fails both comparisons.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 841.9, 0.5) << info.toStdString();
    EXPECT_NEAR(size.captured(2).toDouble(), 595.3, 0.5) << info.toStdString();
    QStringList fonts;
    // The call also fills the font list, so it must come before the size check, which keeps a PDF
    // with no fonts listed from passing.
    EXPECT_TRUE(fontsNotEmbedded(pdf, &fonts).isEmpty()) << fonts.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();

    const QString page = pageText(pdf, 1, true);
    for (const char* text : {"反力体設置範囲別詳細", "(現場打コンクリートのり枠工)", "412.3", "アンカー取付角の制限値",
                             "±12.5(°)", "上張出し長", "1,589,567", "1,002,500", "1,927,500", "3.10", "合計",
                             "970,000", "3,534,567", "15,000", "4,519,567"})
        EXPECT_TRUE(found(page, QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    // Range 4 stands on its own line after range 2, and the empty range 3 between them.
    const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each row is located by its range total, an amount that no other range or total shares; -1
    // means not found.
    int row2 = -1, row4 = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("1,002,500")))
            row2 = i;
        if (lines[i].contains(QStringLiteral("1,927,500")))
            row4 = i;
    }
    ASSERT_GE(row2, 0);
    // Demands at least one line between the two rows, which also keeps the index row2 + 1 below
    // within the list.
    ASSERT_GT(row4, row2 + 1) << page.toStdString();
    EXPECT_TRUE(lines[row2 + 1].startsWith(QStringLiteral("3"))) << lines[row2 + 1].toStdString();
    // The range number 4 and its span 3 come out with no blank between them, hence "43".
    EXPECT_TRUE(lines[row4].startsWith(QStringLiteral("43"))) << lines[row4].toStdString();
    appfolder::setAppPath(QString());
}

// The preview opens on report type 1 of every kind: one page, both page buttons off.
TEST(SettiHaniPdf, ThePreviewOpensOnEveryKind)
{
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    Design d;
    d.CostSettings.setMaintenanceOn(0);
    testsupport::TestSession reportSession(d);
    shellui::InstallReports(d, reportSession.session);
    fillRecord(reportSession.session.RangeTexts());
    for (int16_t kind = 1; kind <= 4; ++kind) {
        // A new window for each kind, so no page state carries over from the kind before.
        frmPreview w(reportSession.session.Builders());
        ASSERT_TRUE(w.LoadRequest(0, reportSession.session.Request(commands::ReportType::RangeList, kind))) << kind;
        // Page 1 is both first and last here, which is why neither button may be enabled.
        EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/1")) << kind;
        EXPECT_FALSE(w.cmdPrev->isEnabled()) << kind;
        EXPECT_FALSE(w.cmdNext->isEnabled()) << kind;
    }
    appfolder::setAppPath(QString());
}
