// The engines' reports through the engines' own calls, up through their screens to the session,
// on a realistic design with the real engines: the PDF a reader gets shows every text of the
// sheet, the engines' numbers among them; print (dialog), preview (print, PDF, Word), Word and
// the direct print of the default printer go where the seams send them, nothing prints or
// opens for real; a missing form, a printer that cannot print and a failing Word step end the
// output with a message naming them and leave no file.
#include "../enginesheets_support.h"
#include "../word_testsupport.h"
#include "pdfcheck.h"

#include "engines/anchor/calcrunner.h"
#include "model/design.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/reportrender.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace reports;
using namespace enginesheets;
using pdfcheck::run;

namespace {

// The text of a PDF as a reader finds it: compatibility forms folded (NFKC) and the spaces of
// the layout removed. The IPAex fonts map a few kanji also to their CJK radical code points
// (長 and ⻑ are one glyph), which the text layer may give back; foundWithRadicals() lets a
// kanji match either.
QString pdfText(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC)
        .remove(QLatin1Char(' '));
}

bool foundWithRadicals(const QString& page, const QString& text)
{
    QString pattern;
    const QString folded = text.normalized(QString::NormalizationForm_KC).remove(QLatin1Char(' '));
    for (const QChar c : folded) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            pattern += QStringLiteral("(?:%1|[\\x{2E80}-\\x{2FDF}])").arg(c);
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return page.contains(QRegularExpression(pattern));
}

// Every non-empty text of the sheet is in the PDF.
void expectAllTexts(const QString& pdf, const EngineSheet& sheet)
{
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.startsWith(QLatin1Char('<'))) << text.toStdString();
    for (const QString& t : sheet.texts()) {
        if (!t.trimmed().isEmpty()) {
            EXPECT_TRUE(foundWithRadicals(text, t)) << "not in the PDF: " << t.toStdString();
        }
    }
}

frmPreview::PrinterChooser pdfPrinter(const QString& path, int* calls)
{
    return [path, calls](QPrinter& printer, QWidget*) {
        ++*calls;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

// The program's outputs installed on a design, and the program's engine-report output sent to
// a temporary folder: the dialog's printer and the default printer write PDF files, the Word
// frame writes into a temporary documents folder and records what it would open.
class EngineReportsUi : public wordtest::BuilderFixture {
protected:
    void SetUp() override
    {
        BuilderFixture::SetUp();
        builder.setDefaultTemplateFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"));
        shellui::InstallReports(design, program.session);
        // The engines' reports go up through their screens to the session, as in the program.
        engineScreens = std::make_unique<testsupport::SessionEngineScreens>(program.session);
        // The engines' reports reach the output through the session's windows, as in the program.
        program.windows.engineReports = [this](const EngineSheet& sheet, commands::EngineReportOutput asked) {
            outcomes.push_back(output.Output(sheet, asked));
        };
        EngineReportOutput& o = output;
        o.setFormFolder(forms);
        o.setPrinterChooser(pdfPrinter(dialogPdf(), &dialogCalls));
        o.setDirectPrinterChooser(pdfPrinter(directPdf(), &directCalls));
        o.setWaitWindow(false);
        o.setPreviewShown([this](frmPreview& f) { onPreview(f); });
    }
    void TearDown() override
    {
        EngineReportOutput& o = output;
        o.setFormFolder({});
        o.setPrinterChooser({});
        o.setDirectPrinterChooser({});
        o.setPreviewShown({});
        o.setWaitWindow(true);
        engineScreens.reset();
        BuilderFixture::TearDown();
    }
    QString dialogPdf() const { return dir.path() + QStringLiteral("/dialog.pdf"); }
    QString directPdf() const { return dir.path() + QStringLiteral("/direct.pdf"); }
    QString docx() const { return outputFiles().isEmpty() ? QString() : out + QLatin1Char('/') + outputFiles().first(); }
    // What the Word document shows: its paragraphs and the cells of its tables.
    QString docxText(const QJsonObject& doc) const
    {
        QStringList all = wordtest::strings(doc[QStringLiteral("paragraphs")]);
        for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray())
            for (const QJsonValue& row : t.toArray())
                all += wordtest::strings(row);
        return all.join(QLatin1Char('\n'));
    }
    void expectWordShows(const EngineSheet& sheet)
    {
        ASSERT_EQ(outputFiles().size(), 1) << outputFiles().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(outputFiles().first().startsWith(sheet.title)) << outputFiles().first().toStdString();
        EXPECT_EQ(opened, QStringList{docx()});
        const QJsonObject doc = wordtest::readDocx(docx());
        EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
        EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty())
            << QJsonDocument(doc[QStringLiteral("placeholders")].toArray()).toJson().toStdString();
        const QString text = docxText(doc);
        for (const QString& t : sheet.texts()) {
            if (!t.trimmed().isEmpty()) {
                EXPECT_TRUE(text.contains(t)) << "not in the document: " << t.toStdString();
            }
        }
        // One table row per line below the heading row.
        const QJsonArray tables = doc[QStringLiteral("tables")].toArray();
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables[0].toArray().size(), static_cast<int>(sheet.lines.size()) + 1);
    }

    const QString forms = QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorData/Form/");
    Design design;
    testsupport::TestSession program{design};
    std::unique_ptr<testsupport::SessionEngineScreens> engineScreens;
    word::WordOut wordOut{builder, {}};
    EngineReportOutput output{wordOut};
    int dialogCalls = 0;
    int directCalls = 0;
    std::function<void(frmPreview&)> onPreview = [](frmPreview&) {};
    // The outcome of each output, in order.
    std::vector<outputs::Outcome> outcomes;
};

} // namespace

TEST(EngineReportPdf, EveryTextOfEachReportIsInItsPdf)
{
    AnchorCase anchor;
    ReactionCase reaction(1000); // with a failed check
    reaction.print();
    std::vector<EngineSheet> sheets{AnchorDesignSheet(*anchor.engine, anchor.record, 1, anchor.lengths),
                                    AnchorDesignSheet(*anchor.engine, anchor.record, 2, anchor.lengths),
                                    ReactionBodySheet(reaction.printed, reaction.printedName, reaction.report)};
    // The numbers of the first specification, as the engine holds them.
    const KekkaRecord r = anchor.results()[0];
    EXPECT_TRUE(sheets[0].texts().contains(vb::Format(r.td(), QStringLiteral("0.0"))));
    EXPECT_TRUE(sheets[0].texts().contains(vb::Format(r.la(), QStringLiteral("0.000"))));
    EXPECT_TRUE(sheets[0].texts().contains(r.tendonName()));
    QTemporaryDir dir;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(i);
        const BuiltReport built = BuildEngineSheet(sheets[i], formFolder());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(i));
        ASSERT_TRUE(WritePdf(built.document, pdf).ok);
        expectAllTexts(pdf, sheets[i]);
    }
}

TEST_F(CostTest, CostSheetThroughTheHandlerIsPreviewedWithPrintAndWord)
{
    QTemporaryDir out;
    word::WordBuilder wb;
    wb.setDefaultTemplateFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"));
    wb.setOutputFolder(out.path());
    QStringList opened;
    wb.setOpener([&opened](const QString& p) {
        opened << p;
        return true;
    });
    word::WordOut wo(wb, {});
    EngineReportOutput o(wo);
    Design design;
    testsupport::TestSession program(design);
    shellui::InstallReports(design, program.session);
    testsupport::SessionEngineScreens engineScreens(program.session);
    program.windows.engineReports = [&o](const EngineSheet& sheet, commands::EngineReportOutput output) {
        static_cast<void>(o.Output(sheet, output));
    };
    int prints = 0;
    const QString pdf = out.filePath(QStringLiteral("cost.pdf"));
    o.setFormFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorData/Form/"));
    o.setPrinterChooser(pdfPrinter(pdf, &prints));
    o.setWaitWindow(false);
    int shown = 0;
    QString label;
    bool wordButton = false;
    o.setPreviewShown([&](frmPreview& f) {
        ++shown;
        label = f.lblPage->text();
        wordButton = !f.cmdWord->isHidden();
        if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
            f.grab().save(dir + QStringLiteral("/frmPreview_costsheet.png"));
        f.cmdPrint->click();
        f.cmdWord->click();
    });

    twoRowPattern();
    Ostrel16::AncDB db;
    db.SetAppPath(tmp_.path());
    Ostrel16::GaisanResult r;
    msg::ScriptedMessages messages;
    db.Calc(settings_, mode_, input_, r);
    const std::shared_ptr<Ostrel16::GaisanTable> table = db.GetList(settings_, mode_, input_);

    o.setFormFolder({});
    o.setPrinterChooser({});
    o.setPreviewShown({});
    o.setWaitWindow(true);

    EXPECT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(label, QStringLiteral("P.1/1"));
    EXPECT_TRUE(wordButton);
    EXPECT_EQ(prints, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(foundWithRadicals(text, vb::Format(static_cast<double>(r.AnchorCost), QStringLiteral("#,##0"))));
    for (int16_t i = 1; i <= table->ItemCount(Ostrel16::GaisanTable::kGroupAnchor); ++i) {
        const auto item = table->Item(Ostrel16::GaisanTable::kGroupAnchor, i);
        EXPECT_TRUE(foundWithRadicals(text, item->Field1)) << item->Field1.toStdString();
        if (item->Field6 != Ostrel16::kNoAmount) {
            EXPECT_TRUE(foundWithRadicals(text, vb::Format(static_cast<double>(item->Field6), QStringLiteral("#,##0"))));
        }
    }
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject doc = wordtest::readDocx(opened.first());
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty());
    const QJsonArray rows = doc[QStringLiteral("tables")].toArray()[0].toArray();
    ASSERT_EQ(rows.size(), table->ItemCount(Ostrel16::GaisanTable::kGroupAnchor) + 2); // head, items, total
    EXPECT_EQ(rows.last().toArray()[0].toString(), QStringLiteral("合計"));
    EXPECT_EQ(rows.last().toArray()[5].toString(), vb::Format(static_cast<double>(r.AnchorCost), QStringLiteral("#,##0")));
}

TEST_F(EngineReportsUi, AnchorReportOutputsOfTheEngineGoWhereAsked)
{
    AnchorCase c;
    const EngineSheet sheet = AnchorDesignSheet(*c.engine, c.record, 2, c.lengths);
    const KekkaRecord r = c.results()[1];

    // 0: the print dialog, its file printer writes the PDF.
    c.engine->PrintAnchorReport(c.record, 2, c.lengths, 0);
    EXPECT_EQ(dialogCalls, 1);
    EXPECT_EQ(directCalls, 0);
    ASSERT_TRUE(QFile::exists(dialogPdf()));
    expectAllTexts(dialogPdf(), sheet);
    EXPECT_TRUE(foundWithRadicals(pdfText(dialogPdf()), vb::Format(r.td(), QStringLiteral("0.0"))));
    EXPECT_TRUE(outputFiles().isEmpty());

    // 1: the preview, one page, with the Word button; its print goes through the dialog.
    QFile::remove(dialogPdf());
    int shown = 0;
    onPreview = [&](frmPreview& f) {
        ++shown;
        EXPECT_EQ(f.lblPage->text(), QStringLiteral("P.1/1"));
        EXPECT_FALSE(f.cmdWord->isHidden());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("印刷プレビュー"));
        EXPECT_TRUE(f.PrintReport());
    };
    c.engine->PrintAnchorReport(c.record, 2, c.lengths, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialogCalls, 2);
    EXPECT_TRUE(QFile::exists(dialogPdf()));
    EXPECT_TRUE(outputFiles().isEmpty());

    // 2: the Word document, saved and handed to the opener (recorded, not opened).
    c.engine->PrintAnchorReport(c.record, 2, c.lengths, 2);
    expectWordShows(sheet);
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(directCalls, 0);
    const std::vector<outputs::Outcome> done(3, outputs::Outcome::Done);
    EXPECT_EQ(outcomes, done);
}

TEST_F(EngineReportsUi, ReactionBodyReportIsPreviewedAndWrittenToWord)
{
    ReactionCase c;
    int shown = 0;
    onPreview = [&](frmPreview& f) {
        ++shown;
        ASSERT_FALSE(f.cmdWord->isHidden());
        f.cmdWord->click();
    };
    Pavek16::HanReportInfo& report = c.report;
    c.calc.PrintReport(c.record, c.aux, c.name, c.set, report);
    EXPECT_EQ(shown, 1);
    expectWordShows(ReactionBodySheet(c.record, c.name, report));
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(EngineReportsUi, TheDirectPrintTakesTheDefaultPrinterWithoutADialog)
{
    AnchorCase c;
    const EngineSheet sheet = AnchorDesignSheet(*c.engine, c.record, 1, c.lengths);
    EXPECT_TRUE(output.PrintDirect(sheet));
    EXPECT_EQ(directCalls, 1);
    EXPECT_EQ(dialogCalls, 0);
    expectAllTexts(directPdf(), sheet);
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(EngineReportsUi, FailuresAreNamedAndLeaveNoFile)
{
    AnchorCase c;
    const EngineSheet sheet = AnchorDesignSheet(*c.engine, c.record, 1, c.lengths);
    QTemporaryDir empty;
    output.setFormFolder(empty.path() + QLatin1Char('/'));

    // A missing form: a message naming it; no printer is asked, nothing written.
    EXPECT_FALSE(output.PrintDirect(sheet));
    c.engine->PrintAnchorReport(c.record, 1, c.lengths, 1);
    c.engine->PrintAnchorReport(c.record, 1, c.lengths, 0);
    EXPECT_EQ(directCalls + dialogCalls, 0);
    ASSERT_EQ(messages.calls().size(), 3u);
    for (const msg::Request& m : messages.calls()) {
        EXPECT_TRUE(m.text.contains(QStringLiteral("アンカー設計計算書.vfm"))) << m.text.toStdString();
    }

    // A result the engine does not have: named, nothing printed.
    messages.clear();
    output.setFormFolder(forms);
    c.engine->PrintAnchorReport(c.record, 5, c.lengths, 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("規格 5 の設計結果がありません")));
    EXPECT_EQ(dialogCalls, 0);

    // A printer that cannot print: named; no file.
    messages.clear();
    int unusable = 0;
    output.setDirectPrinterChooser(pdfPrinter(QStringLiteral("/nonexistent-folder/計算書.pdf"), &unusable));
    EXPECT_FALSE(output.PrintDirect(sheet));
    EXPECT_EQ(unusable, 1);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("計算書.pdf"))) << messages.calls()[0].text.toStdString();

    // A Word template that is not there: the failing step is named, no document is saved or
    // opened.
    messages.clear();
    QFile::copy(forms + sheet.form, empty.path() + QLatin1Char('/') + sheet.form);
    output.setFormFolder(empty.path() + QLatin1Char('/'));
    c.engine->PrintAnchorReport(c.record, 1, c.lengths, 2);
    ASSERT_EQ(messages.calls().size(), 1u);
    const QString text = messages.calls()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("Word 文書を作成できませんでした"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("アンカー設計計算書"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AppendTemplate"))) << text.toStdString();
    EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // None of the failed outputs counts as done: the Word document not written among them.
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.back(), outputs::Outcome::Failed);
    for (const outputs::Outcome o : outcomes)
        EXPECT_NE(o, outputs::Outcome::Done);
}

TEST_F(CostTest, NoCostSheetWhileTheSingleCalculationPricesItsDesigns)
{
    Design design;
    std::shared_ptr<Ostrel16::AncCalc> engine = anchortest::makeEngine();
    design.AncEngine = engine;
    testsupport::TestSession program(design);
    shellui::InstallReports(design, program.session);
    testsupport::SessionEngineScreens engineScreens(program.session);
    EngineReportOutput o(program.session.WordOut());
    program.windows.engineReports = [&o](const EngineSheet& sheet, commands::EngineReportOutput output) {
        static_cast<void>(o.Output(sheet, output));
    };
    int shown = 0;
    o.setFormFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorData/Form/"));
    o.setPreviewShown([&shown](frmPreview&) { ++shown; });
    msg::ScriptedMessages messages;

    // The single calculation designs the record and waits for the price of its designs.
    AncDesignRecord record = anchortest::exampleRecord();
    int16_t a2 = 1, a1 = 0;
    Ostrel16::CheckSet checks;
    AncTendonResult work;
    engine->Run().setInterchangePath(tmp_.path() + QStringLiteral("/~AncMRes.tmp"));
    engine->Calculate(record, a2, a1, checks, nullptr, work);
    const bool running = engine->Run().running();

    twoRowPattern();
    Ostrel16::AncDB db;
    db.SetAppPath(tmp_.path());
    Ostrel16::GaisanResult r;
    db.Calc(settings_, mode_, input_, r);
    const int shownWhileRunning = shown;
    engine->ResetForNewDesign();
    const bool runningAfter = engine->Run().running();
    db.Calc(settings_, mode_, input_, r);

    o.setFormFolder({});
    o.setPreviewShown({});
    ASSERT_TRUE(running);
    EXPECT_EQ(shownWhileRunning, 0); // the run's result screen shows the price
    ASSERT_FALSE(runningAfter);
    EXPECT_EQ(shown, 1);
}

namespace {

struct BoxWord {
    double x0, y0, x1, y1;
    QString text;
};

// The words of the first page with their boxes (points), as poppler reads them.
std::vector<BoxWord> boxWords(const QString& pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("1"), QStringLiteral("-bbox"), pdf,
                                                          QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<BoxWord> out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        out.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                       w.captured(4).toDouble(), w.captured(5).normalized(QString::NormalizationForm_KC)});
    }
    return out;
}

// The first page of a sheet written to PDF in `dir`.
QString sheetPdf(const EngineSheet& sheet, const QTemporaryDir& dir, const QString& name)
{
    const BuiltReport built = BuildEngineSheet(sheet, formFolder());
    EXPECT_TRUE(built.ok()) << built.error.toStdString();
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    EXPECT_TRUE(WritePdf(built.document, pdf).ok);
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    return pdf;
}

// Each figure of the heading is a word of its own, at least 1 mm right of the label before it
// on its line ("曲げモーメント M(kN·m)" and "23.54" never run together).
void expectFiguresApartFromLabels(const std::vector<BoxWord>& words, const EngineSheet& sheet, const char* which)
{
    constexpr double kMm = 72.0 / 25.4;
    for (const char* field : {"設計アンカー力", "曲げモーメント", "せん断力", "地盤反力度"}) {
        const QString value = [&] {
            for (const auto& [n, text] : sheet.heading)
                if (n == QString::fromUtf8(field))
                    return text;
            return QString();
        }();
        if (value.isEmpty())
            continue;
        const BoxWord* figure = nullptr;
        for (const BoxWord& w : words)
            if (w.text == value && !figure)
                figure = &w;
        ASSERT_NE(figure, nullptr) << which << ": " << field << " " << value.toStdString() << " is no word of its own";
        double labelEnd = -1;
        for (const BoxWord& w : words)
            if (&w != figure && std::abs(w.y0 - figure->y0) < 2 && w.x1 <= figure->x1 && w.x0 < figure->x0)
                labelEnd = std::max(labelEnd, w.x1);
        ASSERT_GT(labelEnd, 0) << which << ": " << field << " has no label";
        EXPECT_GE(figure->x0 - labelEnd, kMm) << which << ": " << field << " " << value.toStdString()
                                              << " stands " << figure->x0 - labelEnd << " pt after its label";
    }
}

} // namespace

// The reaction-body report names the body it designs (a sprayed and a cast-in-place frame print
// sheets of their own), keeps each figure apart from its label, spells the ground pressure's
// unit one way, and names its two shear checks apart where stirrups carry shear (the concrete's
// mean shear stress, the stirrups' tensile stress). The steel wale's report is a sheet of its
// own title without a slope or ground pressure.
TEST(EngineReportPdf, TheReactionAndWaleSheetsNameWhatTheyDesignAndShowEachFigureApart)
{
    QTemporaryDir dir;
    const struct {
        int16_t type;
        const char* typeName;
    } frames[] = {{HanTypeCode::FrameCastInPlace, "現場打コンクリートのり枠工"},
                  {HanTypeCode::FrameSprayed, "吹付のり枠工"}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.typeName);
        ReactionCase c(250, frame.type);
        c.print();
        ASSERT_TRUE(c.report.Calculated);
        // Where the stirrups carry shear the engine checks two stresses of it (the section of
        // the hand-checked frame with D10 stirrups at 150 mm): the sheet names them apart.
        c.report.Items.clear();
        Pavek16::CheckList stirrups;
        Pavek16::RcSection section;
        section.b = 300;
        section.h = 300;
        section.d = 240;
        section.As = 2 * 198.6;
        section.AsC = 2 * 198.6;
        section.perimeter = 2 * 50.0;
        section.Aw = 2 * 71.33;
        section.s = 150;
        Pavek16::checkAllowable(section, 1e6, 60e3, {8.0, 0.39, 1.7, 0.9, 1.6, 180, 15}, stirrups);
        c.report.AddChecks(stirrups);
        const EngineSheet sheet = ReactionBodySheet(c.printed, c.printedName, c.report);
        ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
        const QString pdf = sheetPdf(sheet, dir, QStringLiteral("反力体設計計算書_%1").arg(frame.type));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(foundWithRadicals(text, QString::fromUtf8(frame.typeName))) << text.toStdString();
        EXPECT_TRUE(foundWithRadicals(text, QStringLiteral("反力体設計計算書")));
        // The unit as written, not folded: the heading's and the table's "kN/m²" alike.
        const QString raw = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(raw.contains(QStringLiteral("(kN/m²)"))) << raw.toStdString();
        EXPECT_FALSE(raw.contains(QStringLiteral("kN/m2"))) << "the ground pressure's unit spelt two ways";
        const std::vector<BoxWord> words = boxWords(pdf);
        expectFiguresApartFromLabels(words, sheet, frame.typeName);
        // No two check lines of one name.
        QStringList names;
        for (const SheetLine& l : sheet.lines)
            names << l.field(QStringLiteral("項目"));
        QStringList once = names;
        once.removeDuplicates();
        EXPECT_EQ(once.size(), names.size()) << names.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("せん断応力")));
        EXPECT_TRUE(names.contains(QStringLiteral("引張応力（せん断補強鉄筋）")));
        EXPECT_TRUE(foundWithRadicals(text, QStringLiteral("引張応力（せん断補強鉄筋）")));
    }

    // The wale of the earth-retaining anchors: Td 300 kN at 30° over 2.5 m.
    WaleCase waleCase;
    const EngineSheet wale = waleCase.sheet();
    ASSERT_TRUE(wale.ok()) << wale.error.toStdString();
    EXPECT_EQ(wale.title, QStringLiteral("鋼製腹起こし工計算書"));
    const QString pdf = sheetPdf(wale, dir, QStringLiteral("鋼製腹起こし工計算書"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(foundWithRadicals(text, QStringLiteral("鋼製腹起こし工計算書"))) << text.toStdString();
    for (const char* absent : {"反力体設計計算書", "法勾配", "地盤反力度"})
        EXPECT_FALSE(foundWithRadicals(text, QString::fromUtf8(absent))) << absent;
    EXPECT_TRUE(text.contains(QStringLiteral("64.95")));
    expectFiguresApartFromLabels(boxWords(pdf), wale, "wale");
}

// The printed cost sheet gives a whole count whole, as the windows do ("16" 本, not "16.00"); a
// count that is not whole (per 10 m of slope) keeps its two places, a length its two, a volume
// its three.
TEST(EngineReportPdf, TheCostSheetPrintsWholeCountsWhole)
{
    Ostrel16::GaisanTable table;
    const struct {
        const char* unit;
        float quantity;
        const char* printed;
    } cases[] = {{"本", 16.0f, "16"},  {"組", 17.0f, "17"},   {"箇所", 3.0f, "3"},     {"基", 4.0f, "4"},
                 {"本", 2.5f, "2.50"}, {"m", 12.5f, "12.50"}, {"m3", 0.125f, "0.125"}};
    int price = 1000;
    for (const auto& c : cases) {
        Ostrel16::GaisanRow row;
        row.Field1 = QStringLiteral("項目%1").arg(price);
        row.Field2 = QStringLiteral("規格");
        row.Field3 = QString::fromUtf8(c.unit);
        row.Field4 = c.quantity;
        row.Field5 = price;
        row.Field6 = static_cast<int32_t>(price * row.Field4);
        table.AddItem(Ostrel16::GaisanTable::kGroupAnchor, row);
        price += 1000;
    }
    Ostrel16::GaisanResult result;
    result.AnchorCost = 123456;
    const EngineSheet sheet = CostDetailSheet(table, result, 0);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    QTemporaryDir dir;
    const std::vector<BoxWord> words = boxWords(sheetPdf(sheet, dir, QStringLiteral("概算工事費内訳書")));
    QStringList printed;
    for (const BoxWord& w : words)
        printed << w.text;
    for (const auto& c : cases)
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.printed))) << c.unit << " " << c.printed;
    for (const char* never : {"16.00", "17.00", "3.00", "4.00"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(never))) << never;
}
