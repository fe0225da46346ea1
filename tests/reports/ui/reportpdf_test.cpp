// The renderer into PDF, checked with poppler's tools: the pages of a 101-row report of the
// brief report's shape, every font embedded, each text on its own page; a cancelled or failed
// output leaves no file and an old file as it was.
#include "../briefshape.h"
#include "../reports_support.h"
#include "pdfcheck.h"
#include "reports/ui/reportrender.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace pdfcheck;
using reporttest::fixture;

namespace {

ReportDocument briefReport(int rows)
{
    Vireolib80::Report r;
    briefshape::build(r, rows, fixture(QStringLiteral("picture.png")));
    EXPECT_FALSE(r.failed()) << r.failureMessage().toStdString();
    return r.Document();
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(ReportPdf, AHundredAndOneRowReportHasFourPagesWithItsTextsAndFontsEmbedded)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("簡易報告書.pdf"));
    const OutputResult r = WritePdf(briefReport(101), pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(pdfPages(pdf), 4);

    // Every font of the file is embedded, and the Japanese ones are the IPAex fonts.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();
    bool mincho = false, gothic = false;
    for (int i = 2; i < fonts.size(); ++i) {
        const QStringList cols = fonts[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name type [encoding…] emb sub uni object ID: "emb" is the fifth column from the end.
        ASSERT_GE(cols.size(), 7) << fonts[i].toStdString();
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << "not embedded: " << fonts[i].toStdString();
        mincho = mincho || fonts[i].contains(QStringLiteral("IPAexMincho"));
        gothic = gothic || fonts[i].contains(QStringLiteral("IPAexGothic"));
    }
    EXPECT_TRUE(mincho && gothic) << fonts.join(QLatin1Char('\n')).toStdString();

    const QString p1 = pageText(pdf, 1), p2 = pageText(pdf, 2), p3 = pageText(pdf, 3), p4 = pageText(pdf, 4);
    EXPECT_TRUE(found(p1, QStringLiteral("北斜面地区"))) << p1.toStdString();
    EXPECT_TRUE(found(p1, QStringLiteral("アンカー工簡易報告書")));
    EXPECT_TRUE(found(p2, QStringLiteral("アンカー長一覧表"))) << p2.left(300).toStdString();
    EXPECT_TRUE(found(p2, QStringLiteral("18.50"))) << "row 37 on page 2";
    EXPECT_FALSE(found(p2, QStringLiteral("18.75")));
    EXPECT_TRUE(found(p3, QStringLiteral("18.75"))) << "row 38 on page 3";
    EXPECT_TRUE(found(p4, QStringLiteral("34.50"))) << "row 101 on page 4";
    EXPECT_TRUE(found(p4, QStringLiteral("2222.00"))) << "the anchor total on the last page";
    EXPECT_FALSE(found(p3, QStringLiteral("2222.00")));
    EXPECT_TRUE(found(p4, QStringLiteral("-4-")));
    EXPECT_TRUE(found(p4, QStringLiteral("単純平均")));
}

TEST(ReportPdf, ALandscapePageStaysLandscape)
{
    Vireolib80::Report r;
    r.setPrinterDevMode(QStringLiteral("2,9,2970,2100,,,1,,1,,,1,"));
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.SetFieldText(QStringLiteral("NAME"), QStringLiteral("横長"));
    r.DrawForm();
    r.NewPage();
    r.End();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("land.pdf"));
    ASSERT_TRUE(WritePdf(r.Document(), pdf).ok);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.[0-9]+)? x 595(\\.[0-9]+)?"))))
        << info.toStdString();
}

TEST(ReportPdf, CancelLeavesNoFileAndTheOldOneAsItWas)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ReportDocument doc = briefReport(101);
    int seen = 0;
    OutputResult r = WritePdf(doc, pdf, [&seen](int done, int) {
        seen = done;
        return done < 2;
    });
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(QLatin1Char(',')).toStdString();

    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    r = WritePdf(doc, pdf, [](int, int) { return false; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old report"));
}

// The outputs' cancel object stops the PDF between pages: no file, the old one as it was.
TEST(ReportPdf, TheOutputsCancelStopsThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    // キャンセル pressed while the second page is told.
    struct PressesAtPageTwo final : outputs::WaitView {
        outputs::Feedback* shown = nullptr;
        int seen = 0;
        void ShowWait(outputs::Feedback& f) override { shown = &f; }
        void SetWaitMessage(const QString&) override {}
        void SetWaitProgress(int done, int) override
        {
            seen = done;
            if (done == 2)
                shown->requestCancel();
        }
        void DoEvents() override {}
        void CloseWait() override {}
    } wait;
    outputs::Feedback feedback(&wait);
    const OutputResult r = WritePdf(briefReport(101), pdf, feedback);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.outcome(), outputs::Outcome::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(wait.seen, 2);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old report"));
}

TEST(ReportPdf, AFolderThatCannotBeWrittenIsNamed)
{
    const QString pdf = QStringLiteral("/nonexistent-folder/報告書.pdf");
    const OutputResult r = WritePdf(briefReport(3), pdf);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.message.contains(QStringLiteral("報告書.pdf"))) << r.message.toStdString();
}

// The PDF and the print in a run of the caller's feedback: the outcome the caller reads is the
// writer's, a failure is never Done and holds the message naming the file or the printer, a
// cancel says nothing; neither leaves a file where the PDF could not be written whole, and an
// older file stays as it was.
TEST(ReportPdf, TheFeedbackOfThePdfAndThePrintIsNeverDoneForAFailure)
{
    // キャンセル pressed as soon as the wait window shows (when the case asks for it).
    struct Wait final : outputs::WaitView {
        bool press = false;
        int closed = 0;
        void ShowWait(outputs::Feedback& f) override
        {
            if (press)
                f.requestCancel();
        }
        void SetWaitMessage(const QString&) override {}
        void SetWaitProgress(int, int) override {}
        void DoEvents() override {}
        void CloseWait() override { ++closed; }
    };
    enum class Kind { Pdf, PdfPrinter, Printer };
    const struct {
        const char* name;
        Kind kind;
        bool writable; // the folder of the PDF can be written
        bool cancel;
        outputs::Outcome outcome;
        const char* names; // what the message names
    } cases[] = {
        {"PDF written", Kind::Pdf, true, false, outputs::Outcome::Done, ""},
        {"PDF in a folder that cannot be written", Kind::Pdf, false, false, outputs::Outcome::Failed, "old.pdf"},
        {"PDF cancelled", Kind::Pdf, true, true, outputs::Outcome::Cancelled, ""},
        {"print to a PDF file in a folder that cannot be written", Kind::PdfPrinter, false, false,
         outputs::Outcome::Failed, "old.pdf"},
        {"print to a PDF file cancelled", Kind::PdfPrinter, true, true, outputs::Outcome::Cancelled, ""},
        // A printer the system does not know: the default printer stands in, and it cannot print
        // where no printer is set up.
        {"print to a printer that cannot print", Kind::Printer, true, false, outputs::Outcome::Failed,
         "に印刷でき"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // An older file where the PDF goes; an unwritable folder is a path under a plain file.
        const QString folder = c.writable ? dir.path() : dir.filePath(QStringLiteral("file"));
        if (!c.writable) {
            QFile f(folder);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString pdf = folder + QStringLiteral("/old.pdf");
        if (c.writable) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old report");
        }
        const QStringList before = filesIn(dir.path());
        Wait wait;
        wait.press = c.cancel;
        outputs::Feedback feedback(&wait);
        OutputResult r;
        QPrinter printer(QPrinter::HighResolution);
        switch (c.kind) {
        case Kind::Pdf: r = WritePdf(briefReport(3), pdf, feedback); break;
        case Kind::PdfPrinter:
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            r = PrintDocument(briefReport(3), printer, feedback);
            break;
        case Kind::Printer:
            printer.setPrinterName(QStringLiteral("無いプリンタ"));
            r = PrintDocument(briefReport(3), printer, feedback);
            break;
        }
        EXPECT_EQ(r.outcome(), c.outcome) << r.message.toStdString();
        EXPECT_EQ(feedback.outcome(), c.outcome);
        EXPECT_FALSE(feedback.running());
        EXPECT_EQ(wait.closed, 1);
        EXPECT_EQ(feedback.failure(), r.message);
        EXPECT_EQ(r.message.isEmpty(), c.outcome != outputs::Outcome::Failed);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.names))) << r.message.toStdString();
        EXPECT_EQ(filesIn(dir.path()), before);
        if (c.writable && c.kind != Kind::Printer) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll() == QByteArray("old report"), c.outcome != outputs::Outcome::Done);
        }
    }
}

TEST(ReportPdf, ThePrintDialogsFilePrinterWritesThroughTheSameWriter)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const OutputResult r = PrintDocument(briefReport(38), printer);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("printed.pdf")});
}

TEST(ReportFonts, TheFormsFontsMapToTheIpaexFontsThroughTheirCopies)
{
    // The copies without radical aliases come first, then the installed fonts themselves.
    struct Case {
        const char* form;
        const char* copy;
        const char* installed;
        const char* fallback;
        const char* last;
    };
    for (const Case& c : {Case{"ＭＳ 明朝", "IPAexMincho TELVOR", "IPAexMincho", "Noto Serif CJK JP", "IPAMincho"},
                          Case{"ＭＳ Ｐ明朝", "IPAexMincho TELVOR", "IPAexMincho", "Noto Serif CJK JP", "IPAMincho"},
                          Case{"ＭＳ ゴシック", "IPAexGothic TELVOR", "IPAexGothic", "Noto Sans CJK JP", "IPAGothic"},
                          Case{"ＭＳ Ｐゴシック", "IPAexGothic TELVOR", "IPAexGothic", "Noto Sans CJK JP", "IPAGothic"}}) {
        const QStringList f = ReportQFont({QString::fromUtf8(c.form), 10, false, false}).families();
        EXPECT_EQ(f, (QStringList{QString::fromUtf8(c.copy), QString::fromUtf8(c.installed),
                                  QString::fromUtf8(c.fallback), QString::fromUtf8(c.last)}))
            << c.form;
    }
}

TEST(ReportPdf, TheTextOfThePdfReadsBackAsWrittenNotAsRadicals)
{
    Vireolib80::Report r;
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.SetFieldText(QStringLiteral("NAME"), QStringLiteral("自由長人工"));
    r.DrawForm();
    r.NewPage();
    r.End();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kanji.pdf"));
    ASSERT_TRUE(WritePdf(r.Document(), pdf).ok);
    const QString text = pageText(pdf, 1, true);
    EXPECT_TRUE(text.contains(QStringLiteral("自由長人工"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}]")))) << text.toStdString();
}
