// The cost list of 500 patterns on paper: written as PDF through the one renderer it has 21
// pages, every font embedded, the header on page 1 only and each pattern on its own page; the
// program's registration of report type 4 builds it from the result list's text table.
#include "../costlistcase.h"
#include "pdfcheck.h"

#include "model/design.h"
#include "platform/appfolder.h"
#include "reports/costlist.h"
#include "reports/previewlogic.h"
#include "reports/ui/reportrender.h"
#include "results/kekkaform.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace pdfcheck;

namespace {

class Folder {
public:
    explicit Folder(const QString& path) { appfolder::setAppPath(path); }
    ~Folder() { appfolder::setAppPath(QString()); }
};

} // namespace

TEST(CostListPdf, FiveHundredPatternsAreTwentyOnePagesWithEveryFontEmbedded)
{
    Folder folder(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    CostListContext c = costlistcase::make(500);
    Vireolib80::Report r;
    int16_t scale = 100, withDays = 1;
    ASSERT_EQ(PrintCostList(r, c, scale, withDays), 21);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("工事費一覧表.pdf"));
    const OutputResult out = WritePdf(r.Document(), pdf);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/costlist.pdf"));
    EXPECT_EQ(pdfPages(pdf), 21);
    QStringList fonts;
    EXPECT_TRUE(fontsNotEmbedded(pdf, &fonts).isEmpty()) << fonts.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();

    const QString p1 = pageText(pdf, 1), p2 = pageText(pdf, 2), p20 = pageText(pdf, 20), p21 = pageText(pdf, 21);
    // The header on page 1 only.
    for (const char* s : {"工事費一覧表", "北斜面地区", "No.12測線", "150.0", "0.57735", "引き止め効果", "ランクB",
                          "現場打コンクリートのり枠工", "アンカー体の周面摩擦抵抗"})
        EXPECT_TRUE(found(p1, QString::fromUtf8(s))) << s << "\n" << p1.toStdString();
    EXPECT_FALSE(found(p2, QStringLiteral("北斜面地区")));
    // The headings on every page, with the units and the day columns.
    for (const QString& p : {p1, p21}) {
        EXPECT_TRUE(found(p, QStringLiteral("テンドン規格")));
        EXPECT_TRUE(found(p, QStringLiteral("施工日数")));
        EXPECT_TRUE(found(p, QStringLiteral("縦間隔")));
    }
    // Patterns 1 and 10 on page 1, 11 on page 2, 485 on page 20, 486 and 500 on page 21.
    EXPECT_TRUE(found(p1, QStringLiteral("T10")));
    EXPECT_FALSE(found(p1, QStringLiteral("T11")));
    EXPECT_TRUE(found(p2, QStringLiteral("T11")));
    EXPECT_TRUE(found(p20, QStringLiteral("T485")));
    EXPECT_FALSE(found(p20, QStringLiteral("T486")));
    EXPECT_TRUE(found(p21, QStringLiteral("T486")));
    EXPECT_TRUE(found(p21, QStringLiteral("T500"))) << p21.toStdString();
    // A row's values as the list shows them.
    EXPECT_TRUE(found(p21, QStringLiteral("1,234,567")));
    EXPECT_TRUE(found(p21, QStringLiteral("300×400")));
    EXPECT_TRUE(found(p21, QStringLiteral("12.50")));
    // The page numbers at the foot.
    EXPECT_TRUE(found(p1, QStringLiteral("-1-")));
    EXPECT_TRUE(found(p21, QStringLiteral("-21-")));
}

// The other families on paper: the product's designation, the GRASP codes and the quantity
// unit of their headings, in the variants without maintenance cost and with days.
TEST(CostListPdf, BoughtProductsAndGraspShowTheirOwnColumns)
{
    struct Case {
        const char* name;
        int16_t typeCode;
        int16_t maintenance;
        int16_t withDays;
        QStringList texts;
        QStringList absent;
    };
    // The continuous plate's quantity is headed "(㎡)", which the PDF's text reads as "(m2)".
    const Case cases[] = {
        {"Niji", 7, -1, 0, {QStringLiteral("呼び名"), QStringLiteral("KK-100"), QStringLiteral("維持管理"), QStringLiteral("(基)"), QStringLiteral("10.50")}, {QStringLiteral("施工日数")}},
        {"GRASP0_Day", 5, 0, 1, {QStringLiteral("RC12"), QStringLiteral("BP34"), QStringLiteral("施工日数"), QStringLiteral("(m2)")}, {QStringLiteral("維持管理"), QStringLiteral("10.50"), QStringLiteral("(基)")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Folder folder(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        CostListContext c = costlistcase::make(3);
        c.HanTypeCode = k.typeCode;
        c.HanEngineType = static_cast<int16_t>(k.typeCode + 1);
        c.MaintenanceFlag = k.maintenance;
        for (int r = 0; r < 3; ++r)
            c.Grid[31][static_cast<size_t>(r)] = QStringLiteral("RC12,BP34");
        Vireolib80::Report r;
        int16_t scale = 100, withDays = k.withDays;
        ASSERT_EQ(PrintCostList(r, c, scale, withDays), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        ASSERT_TRUE(WritePdf(r.Document(), pdf).ok);
        if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/costlist_%1.pdf").arg(QString::fromUtf8(k.name)));
        const QString p1 = pageText(pdf, 1);
        for (const QString& t : k.texts)
            EXPECT_TRUE(found(p1, t)) << t.toStdString() << "\n" << p1.toStdString();
        for (const QString& t : k.absent)
            EXPECT_FALSE(found(p1, t)) << t.toStdString();
    }
}

TEST(CostListPdf, TheProgramsReportTypeFourReadsTheResultListsTable)
{
    Folder folder(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    const CostListContext c = costlistcase::make(11);
    Design d;
    d.Results.KekkaMasterCount = 11;
    testsupport::TestSession t(d);
    shellui::InstallReports(d, t.session);
    ASSERT_TRUE(t.session.Builders().hasBuilder(4));
    // The open result list's grid text.
    results::KekkaForm list;
    list.KekkaGridText = c.Grid;
    session::UsingResultList open(t.session, list);
    const reports::ReportRequest request = t.session.Request(commands::ReportType::CostList, 0);
    BuildArgs args;
    args.Rept_Num = 0;
    args.Request = &request;
    const BuiltReport b = BuildReport(t.session.Builders(), 4, args);
    EXPECT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.pageCount, 2);
    EXPECT_EQ(b.document.pageCount(), 2);
}
