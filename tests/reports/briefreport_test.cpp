// The brief design report on the real report library and the shipped forms: every field each
// part fills is in its form (the library refuses a missing one), page breaks and page counts,
// the vertical steps at a zoom, the values of page 1 and their edge cases, the tendon entry
// read from the result list, the script letter ℓ, and the section picture's life.
#include "briefcase.h"
#include "platform/drawsurface.h"
#include "reports/briefreport.h"

#include "platform/vberror.h"
#include "reports_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace reports;
using reporttest::Built;
using reporttest::kAssets;

namespace {

Built build(briefcase::Case& c, int16_t zoom = 100)
{
    briefcase::ProgramFolder folder(kAssets);
    Vireolib80::Report r;
    Built b;
    try {
        b.pages = PrintKaniReport(r, zoom, c.d, c.screen);
    } catch (const vb::VbError& e) {
        b.error = e.description();
    }
    b.doc = r.Document();
    return b;
}

// The page (1-based) on which a field shows the text, 0 when none does.
int pageOf(const ReportDocument& doc, const QString& field, const QString& text)
{
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PageText& t : doc.pages[static_cast<size_t>(p)].texts)
            if (t.source == field && t.text == text)
                return p + 1;
    return 0;
}

const PageText* fieldOn(const ReportPage& page, const QString& field, const QString& text = {})
{
    for (const PageText& t : page.texts)
        if (t.source == field && (text.isEmpty() || t.text == text))
            return &t;
    return nullptr;
}

} // namespace

// Every combination of the parts: the landslide parts by the tightening effect and the
// formula, part B by the standard and class 5, every lower part, each with and without the
// printer's fonts for ℓ. A field that a form lacks stops the report with its name.
TEST(BriefReport, EveryPartFindsEveryFieldItFillsInItsForm)
{
    for (int16_t cls = 0; cls <= 9; ++cls)
        for (uint8_t standard : {0, 1})
            for (uint8_t tightening : {0, 1})
                for (uint8_t formula : {0, 1})
                    for (int16_t fonts : {0, 1, 2}) {
                        briefcase::Case c(3, cls);
                        c.d.AncInput.setDesignStandard(standard);
                        c.d.AncInput.setTighteningEffect(tightening);
                        c.d.AncInput.setFormulaKind(formula);
                        c.screen.PrinterHasMTExtra = fonts == 1 ? 1 : 0;
                        c.screen.PrinterHasTimes = fonts == 2 ? 1 : 0;
                        const Built b = build(c);
                        ASSERT_TRUE(b.error.isEmpty()) << "class " << cls << " standard " << int(standard)
                                                       << " tightening " << int(tightening) << " formula "
                                                       << int(formula) << ": " << b.error.toStdString();
                        EXPECT_EQ(b.doc.pageCount(), 2);
                    }
}

TEST(BriefReport, StageRowsBreakEvery37RowsAndTheTotalsFollowTheLastRow)
{
    struct Row {
        int rows;
        int pages;
        int lastRowPage;
    };
    for (const Row& t : {Row{0, 2, 0}, Row{1, 2, 2}, Row{37, 2, 2}, Row{38, 3, 3}, Row{74, 3, 3}, Row{75, 4, 4},
                         Row{101, 4, 4}}) {
        briefcase::Case c(t.rows);
        const Built b = build(c);
        ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
        EXPECT_EQ(b.pages, t.pages) << t.rows << " rows";
        EXPECT_EQ(b.doc.pageCount(), t.pages) << t.rows << " rows";
        EXPECT_EQ(KaniPageCount(t.rows), t.pages);
        for (const ReportPage& p : b.doc.pages)
            EXPECT_FALSE(p.isEmpty()) << t.rows << " rows: an empty page";
        if (t.rows > 0) {
            EXPECT_EQ(pageOf(b.doc, QStringLiteral("dansu"), QString::number(t.rows)), t.lastRowPage);
        }
        // Each row exactly once, 37 a page.
        for (int r = 1; r <= t.rows; ++r)
            ASSERT_EQ(pageOf(b.doc, QStringLiteral("dansu"), QString::number(r)), 2 + (r - 1) / 37) << r;
        // The totals only on the last page, with every row counted.
        double free = 0, anchor = 0;
        for (int r = 0; r < t.rows; ++r) {
            free += briefcase::Case::freeLength(r);
            anchor += briefcase::Case::anchorLength(r);
        }
        const ReportPage& last = b.doc.pages.back();
        ASSERT_NE(fieldOn(last, QStringLiteral("jiyuutyou_kei")), nullptr) << t.rows;
        EXPECT_EQ(last.fieldText(QStringLiteral("jiyuutyou_kei")), vb::Format(free, QStringLiteral("0.00")));
        EXPECT_EQ(last.fieldText(QStringLiteral("Anc_tyou_kei")), vb::Format(anchor, QStringLiteral("0.00")));
        EXPECT_EQ(last.fieldText(QStringLiteral("teityakutyou_kei")), vb::Format(4.5 * t.rows, QStringLiteral("0.0")));
        for (size_t p = 0; p + 1 < b.doc.pages.size(); ++p)
            EXPECT_FALSE(b.doc.pages[p].hasField(QStringLiteral("jiyuutyou_kei"))) << t.rows << " page " << p + 1;
        // Every page carries its number.
        for (int p = 0; p < b.doc.pageCount(); ++p)
            EXPECT_EQ(b.doc.pages[static_cast<size_t>(p)].fieldText(QStringLiteral("Page")),
                      QStringLiteral("- %1 -").arg(p + 1));
    }
}

// At zoom 50 every step is halved but the 2540 before the totals.
TEST(BriefReport, ZoomScalesEveryStepButTheOneBeforeTheTotals)
{
    for (int16_t zoom : {100, 50}) {
        briefcase::Case c(37);
        const Built b = build(c, zoom);
        ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
        const double f = zoom / 100.0;
        const ReportPage& p1 = b.doc.pages[0];
        const ReportPage& p2 = b.doc.pages[1];
        // The first landslide part below the head, then part 2, part B, part C, the lower part.
        EXPECT_DOUBLE_EQ(fieldOn(p1, QStringLiteral("Pr_SI"))->box.y, 16500 * f + 600) << zoom;
        EXPECT_DOUBLE_EQ(fieldOn(p1, QStringLiteral("PFs"))->box.y, (16500 + 2000) * f + 500) << zoom;
        EXPECT_DOUBLE_EQ(fieldOn(p1, QStringLiteral("アンカーランク"))->box.y, (16500 + 2000 + 3000) * f + 500) << zoom;
        EXPECT_DOUBLE_EQ(fieldOn(p1, QStringLiteral("La"))->box.y, (16500 + 2000 + 3000 + 3000 + 500 + 1000) * f)
            << zoom;
        // Row r at 600 r; the totals 2540 + 600 below the last row.
        EXPECT_DOUBLE_EQ(fieldOn(p2, QStringLiteral("dansu"), QStringLiteral("1"))->box.y, 2600 + 600 * f);
        EXPECT_DOUBLE_EQ(fieldOn(p2, QStringLiteral("dansu"), QStringLiteral("37"))->box.y, 2600 + 37 * 600 * f);
        EXPECT_DOUBLE_EQ(fieldOn(p2, QStringLiteral("jiyuutyou_kei"))->box.y, 37 * 600 * f + 2540 + 600 * f + 100);
    }
}

// Page 1 as the case, the design record and the unit system give it.
TEST(BriefReport, PageOneShowsTheCaseAndTheEntriesOfItsUnitSystem)
{
    struct Row {
        const char* name;
        int16_t unit;
        uint8_t standard;
        int16_t cls;
        uint8_t tightening;
        float tanphi;
        std::vector<std::pair<QString, QString>> expect;
    };
    const std::vector<Row> rows = {
        // Geotechnical standard in SI: τ and Fs; τb of entry 1 (the shown result's specification).
        {"si", 1, 0, 1, 0, 0, {{"τ_SI", "0.40"}, {"Fs", "2.5"}, {"τb_SI", "1.10"}, {"Pr_SI", "150.0"}, {"θ", "30.00"},
                               {"周長", "周長"}, {"LsaSoeji", "sa"}, {"lsa", "2.35"}, {"la", "3.96"}, {"m", "10"}}},
        // Gravitational units under the building standard: τa from the SI entry, Pr and τb gravitational.
        {"gravitational", 0, 1, 2, 0, 0, {{"τa_SI", "0.30"}, {"Pr_SI", "15.3"}, {"τb_SI", "0.11"}, {"周長", "見かけ周長"}}},
        // Tightening effect with tan φ 1.
        {"tanphi", 1, 0, 7, 1, 1.0f, {{"φ", "(φ=45.000°)"}, {"tanφ", "1.000"}, {"LsaSoeji2", "L2"}, {"lsa", "-"}}},
        {"class 8", 1, 0, 8, 0, 0, {{"LsaSoeji2", "L2+L3"}}},
        // Class 5: τ × R of the tendon entry, the rate in its bracket.
        {"rsi", 1, 0, 5, 0, 0, {{"τ", "0.600"}, {"τR", "[増加率：1.5]"}, {"τb", "1.10"}, {"記号3", "N/mm"}, {"lsaDash", "-"}}},
        {"rsi building", 1, 1, 5, 0, 0, {{"τa", "0.450"}}},
        {"bearing", 1, 0, 6, 0, 0, {{"支圧体長", "la"}, {"Shiatu", "4.0"}, {"hr", "-"}}},
        {"ktb", 1, 0, 0, 0, 0, {{"単位", "Td (kN/本)"}, {"n", "7"}, {"lab", "2.35"}, {"Td_SI", "250.0"}}},
    };
    for (const Row& t : rows) {
        briefcase::Case c(3, t.cls);
        c.d.UnitSystem = t.unit;
        c.d.AncInput.setDesignStandard(t.standard);
        c.d.AncInput.setTighteningEffect(t.tightening);
        c.d.AncInput.setTanPhi(t.tanphi);
        const Built b = build(c);
        ASSERT_TRUE(b.error.isEmpty()) << t.name << ": " << b.error.toStdString();
        const ReportPage& p1 = b.doc.pages[0];
        for (const auto& [field, text] : t.expect)
            EXPECT_NE(fieldOn(p1, field, text), nullptr)
                << t.name << " " << field.toStdString() << ": " << p1.fieldText(field).toStdString();
    }
}

// A missing τb or ds prints a dash in its own field.
TEST(BriefReport, NoTendonBondStressAndNoDiameterPrintADash)
{
    briefcase::Case c(3, 1);
    c.d.AncInput.setTendonValue(1, 1, 0.0f);
    c.shown().setTendonDiameter(0.0f);
    const Built b = build(c);
    ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
    EXPECT_EQ(b.doc.pages[0].fieldText(QStringLiteral("τb_なし")), QStringLiteral("-"));
    EXPECT_FALSE(b.doc.pages[0].hasField(QStringLiteral("τb_SI")));
    EXPECT_EQ(b.doc.pages[0].fieldText(QStringLiteral("ds_なし")), QStringLiteral("-"));
}

// The tendon entry comes from the result list: the record's own index, else the
// position within its pattern of the results the list holds per pattern. No anchor engine
// is there to ask.
TEST(BriefReport, TheTendonEntryComesFromTheResultList)
{
    struct Row {
        int16_t counter;
        bool ownIndex;
        int expected;
    };
    for (const Row& t : {Row{5, true, 1}, Row{5, false, 1}, Row{1, false, 0}, Row{6, false, 2}, Row{3, true, 2}}) {
        briefcase::Case c;
        ASSERT_EQ(c.d.AncEngine, nullptr);
        c.screen.Counter = t.counter;
        if (!t.ownIndex)
            c.shown().setEntryIndex(-1);
        EXPECT_EQ(KaniTendonIndex(c.d, t.counter), t.expected) << t.counter;
        const Built b = build(c);
        ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
        EXPECT_EQ(b.doc.pages[0].fieldText(QStringLiteral("τb_SI")), vb::Format(1.0f + 0.1f * t.expected, QStringLiteral("0.00"))) << t.counter;
    }
    briefcase::Case c;
    EXPECT_EQ(KaniResultsPerPattern(c.d.Results.KekkaMasterList), 3);
    EXPECT_EQ(KaniResultsPerPattern({}), 0);
    c.d.Results.KekkaMasterList.resize(1);
    EXPECT_EQ(KaniResultsPerPattern(c.d.Results.KekkaMasterList), 1);
}

TEST(BriefReport, ACounterNamingNoResultIsRefusedWithItsNumber)
{
    briefcase::Case c;
    c.screen.Counter = 7;
    const Built b = build(c);
    EXPECT_TRUE(b.error.contains(QStringLiteral("7 番"))) << b.error.toStdString();
    EXPECT_EQ(b.doc.pageCount(), 0);
    EXPECT_EQ(c.picturesMade, 0);
}

TEST(BriefReport, PageNumbersOnlyWhenAskedButThePageFormAlways)
{
    briefcase::Case c(40);
    c.screen.PrintPageNo = 0;
    const Built b = build(c);
    ASSERT_TRUE(b.error.isEmpty());
    for (const ReportPage& p : b.doc.pages)
        EXPECT_FALSE(p.hasField(QStringLiteral("Page")));
}

TEST(BriefReport, TheMethodOfTheAngleDecidesTheNote)
{
    struct Row {
        const char* method;
        const char* note;
    };
    for (const Row& t : {Row{"作図平均", "※作図平均:最下段と最上段のアンカーと、すべり面との交点を結んだ直線の勾配 "},
                         Row{"単純平均", "※各段のすべり面勾配の総和を段数で除した角度"}, Row{"角度固定", ""}}) {
        briefcase::Case c(5);
        c.screen.SummaryMethod = QString::fromUtf8(t.method);
        const Built b = build(c);
        ASSERT_TRUE(b.error.isEmpty());
        const ReportPage& last = b.doc.pages.back();
        EXPECT_EQ(last.fieldText(QStringLiteral("setumei")), QString::fromUtf8(t.note)) << t.method;
        EXPECT_EQ(last.hasField(QStringLiteral("※")), *t.note != 0) << t.method;
        EXPECT_EQ(last.fieldText(QStringLiteral("koubai_moji")), QString::fromUtf8(t.method));
        EXPECT_EQ(last.fieldText(QStringLiteral("suberi_koubai_kei")), QStringLiteral("30.00"));
    }
}

// Stage values are rounded in double, halves to even, however large; unset ones print "-"
// and are left out of the totals.
TEST(BriefReport, StageValuesRoundHalvesToEvenAndUnsetOnesPrintADash)
{
    briefcase::Case c(3);
    c.screen.Stage.FreeLength[0] = 400.125;  // beyond a 16-bit count of hundredths
    c.screen.Stage.AnchorLength[0] = 0.125;
    c.screen.Stage.FreeLength[1] = vb::kUnsetDouble;
    c.screen.Stage.FreeLength[2] = 6.75; // 406.875 in all: the half goes to the even 406.88
    c.screen.Stage.SlipGradient[2] = std::nan("");
    const Built b = build(c);
    ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
    const ReportPage& p2 = b.doc.pages[1];
    std::vector<QString> free, anchor, slope;
    for (const PageText& t : p2.texts) {
        if (t.source == QStringLiteral("jiyuutyou"))
            free.push_back(t.text);
        if (t.source == QStringLiteral("Anc_tyou"))
            anchor.push_back(t.text);
        if (t.source == QStringLiteral("suberi_koubai"))
            slope.push_back(t.text);
    }
    EXPECT_EQ(free, (std::vector<QString>{"400.12", "-", "6.75"}));
    EXPECT_EQ(anchor.front(), QStringLiteral("0.12"));
    EXPECT_EQ(slope.back(), QStringLiteral("-"));
    EXPECT_EQ(p2.fieldText(QStringLiteral("jiyuutyou_kei")), QStringLiteral("406.88"));

    double v = 0;
    EXPECT_TRUE(KaniRound(0.125, 0.01, v));
    EXPECT_DOUBLE_EQ(v, 0.12);
    EXPECT_TRUE(KaniRound(0.375, 0.01, v));
    EXPECT_DOUBLE_EQ(v, 0.38);
    EXPECT_TRUE(KaniRound(0.25, 0.1, v));
    EXPECT_DOUBLE_EQ(v, 0.2);
    EXPECT_FALSE(KaniRound(vb::kUnsetDouble, 0.01, v));
}

// The section picture: drawn once for each build and put into the page in memory as it is,
// shared, not copied, encoded or written to a file.
TEST(BriefReport, TheSectionPictureGoesIntoThePageInMemoryOncePerBuild)
{
    briefcase::Case c(3);
    ASSERT_FALSE(c.shownPicture.isNull());
    Built b = build(c);
    ASSERT_TRUE(b.error.isEmpty());
    b = build(c);
    ASSERT_TRUE(b.error.isEmpty());
    EXPECT_EQ(c.picturesMade, 2);
    ASSERT_EQ(b.doc.pages[0].images.size(), 1u);
    const reports::PageImage& image = b.doc.pages[0].images[0];
    EXPECT_TRUE(image.bytes.isEmpty());
    EXPECT_EQ(image.source, QStringLiteral("IMAGE"));
    EXPECT_EQ(image.image.cacheKey(), c.shownPicture.cacheKey()) << "the page shares the screen's picture";
    for (size_t p = 1; p < b.doc.pages.size(); ++p)
        EXPECT_TRUE(b.doc.pages[p].images.empty());
}

TEST(BriefReport, APictureThatCannotBeMadeStopsTheReportAndLeavesNothing)
{
    briefcase::Case c(3);
    c.shownPicture = QImage();
    const Built b = build(c);
    EXPECT_TRUE(b.error.contains(QStringLiteral("断面図の画像を作成できませんでした"))) << b.error.toStdString();
    EXPECT_EQ(b.doc.pageCount(), 0);
    EXPECT_EQ(c.picturesMade, 1);

    c.screen.Picture = nullptr;
    const Built none = build(c);
    EXPECT_TRUE(none.error.contains(QStringLiteral("断面図の画像を作成できませんでした"))) << none.error.toStdString();
    EXPECT_EQ(none.doc.pageCount(), 0);
}

// A form missing from the program folder stops the report with its name and no pages.
TEST(BriefReport, AMissingFormIsNamedAndGivesNoPages)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + QLatin1Char('/');
    for (const QString& sub : {QStringLiteral("TelvorAuto"), QStringLiteral("TelvorData/Form")}) {
        QDir().mkpath(copy + sub);
        for (const QString& f : QDir(kAssets + QLatin1Char('/') + sub).entryList({QStringLiteral("*.vfm")}))
            if (f != QStringLiteral("共通C.vfm")) {
                ASSERT_TRUE(QFile::copy(kAssets + QLatin1Char('/') + sub + QLatin1Char('/') + f,
                                        copy + sub + QLatin1Char('/') + f));
            }
    }
    briefcase::Case c(3);
    briefcase::ProgramFolder folder(copy);
    Vireolib80::Report r;
    int16_t zoom = 100;
    QString error;
    try {
        PrintKaniReport(r, zoom, c.d, c.screen);
    } catch (const vb::VbError& e) {
        error = e.description();
    }
    EXPECT_TRUE(error.contains(QStringLiteral("共通C.vfm"))) << error.toStdString();
    EXPECT_EQ(r.Document().pageCount(), 0);
}

// The script letter ℓ: drawn into the field's box in the printer's font, 12 pt in a box
// taller than 300, else 8 pt; the plain letter l in the field when the printer has neither.
TEST(BriefReport, TheScriptLetterIsDrawnInThePrintersFontOrPrintedPlain)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("ell.vfm"));
    {
        QFile f(form);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<form name=\"ell\" size=\"10\">\n"
                "  <field name=\"low\" x=\"1000\" y=\"100\" w=\"300\" h=\"300\" align=\"center\"/>\n"
                "  <field name=\"tall\" x=\"2000\" y=\"100\" w=\"300\" h=\"301\" align=\"center\"/>\n</form>\n");
    }
    struct Row {
        int16_t mtExtra, times;
        const char* font;
        bool italic;
    };
    for (const Row& t : {Row{1, 0, "MT Extra", false}, Row{0, 1, "Times New Roman", true}, Row{1, 1, "MT Extra", false},
                         Row{0, 0, nullptr, false}}) {
        KaniScreenValues s;
        s.PrinterHasMTExtra = t.mtExtra;
        s.PrinterHasTimes = t.times;
        Vireolib80::Report r;
        r.setFormName(form);
        r.Start();
        r.setTopMargin(500);
        DrawEllSymbol(QStringLiteral("low"), r, s);
        DrawEllSymbol(QStringLiteral("tall"), r, s);
        EXPECT_EQ(r.FontName(), QStringLiteral("ＭＳ 明朝"));
        r.DrawForm();
        r.NewPage();
        r.End();
        const ReportPage& p = r.Document().pages.at(0);
        std::vector<const PageText*> drawn;
        for (const PageText& x : p.texts)
            if (x.source.isEmpty())
                drawn.push_back(&x);
        if (!t.font) {
            EXPECT_TRUE(drawn.empty());
            EXPECT_EQ(p.fieldText(QStringLiteral("low")), QStringLiteral("l"));
            EXPECT_EQ(p.fieldText(QStringLiteral("tall")), QStringLiteral("l"));
            continue;
        }
        ASSERT_EQ(drawn.size(), 2u) << t.font;
        EXPECT_EQ(drawn[0]->text, QStringLiteral("l"));
        EXPECT_EQ(drawn[0]->font.name, QString::fromUtf8(t.font));
        EXPECT_EQ(drawn[0]->font.italic, t.italic);
        EXPECT_DOUBLE_EQ(drawn[0]->font.size, 8.0);
        EXPECT_DOUBLE_EQ(drawn[1]->font.size, 12.0);
        EXPECT_EQ(drawn[0]->box, (Box{1000, 600, 300, 300}));
        EXPECT_EQ(drawn[0]->align, HAlign::Center);
    }
}
