// The Word builder on the test template (tests/reports/word_templates/WordTest): each
// operation, checked by reading the saved .docx with python3-docx.
#include "speakingnotices.h"
#include "word_testsupport.h"

#include "platform/messages.h"
#include "platform/vberror.h"
#include "reports/wordout.h"

#include <QFile>
#include <QFileInfo>

using namespace wordtest;

namespace {

QJsonArray table0(const QJsonObject& doc) { return doc[QStringLiteral("tables")].toArray()[0].toArray(); }
QStringList row(const QJsonObject& doc, int r) { return strings(table0(doc)[r]); }

} // namespace

class WordBuilderTest : public BuilderFixture {};

// The whole road of one output: parts, placeholders (one split over three runs), a table
// fill with its totals row, borders, a page break, page numbers and the page set-up.
TEST_F(WordBuilderTest, WritesADocumentThatAnotherReaderReadsWhole)
{
    builder.Start();
    ASSERT_EQ(builder.Status(), 0);
    builder.TemplateFolder(testTemplates());
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("簡易報告書"), 0);
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#地区名#"), QStringLiteral("札幌地区"), 0), 1);
    builder.ReplaceText(QStringLiteral("#備考#"), QStringLiteral("一行目\n二行目"), 0);
    const std::vector<TextRow> rows{TextRow({QStringLiteral("1"), QStringLiteral("12.50"), QStringLiteral("a")}),
                                    TextRow({QStringLiteral("2"), QStringLiteral("13.25"), QStringLiteral("b")}),
                                    TextRow({QStringLiteral("3"), QStringLiteral("14.00"), QStringLiteral("c")})};
    int32_t first = 3;
    builder.FillTable(pointers(rows), 3, 3, first, 0);
    builder.ReplaceText(QStringLiteral("#合計#"), 39.75, 0);
    builder.SetRowBorder(3, -1, 6);
    const int32_t t = builder.CurrentTable().Rows().Count();
    EXPECT_EQ(t, 6); // two headings, three rows, the totals
    builder.SetRowBorder(t, -1, 6);
    builder.SetTableBorder(-3, 6);
    builder.WordApp().Selection().EndKey(6);
    builder.NewPage();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("二枚目"), 0);
    builder.PageNumbers(1, 0);
    builder.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
    builder.Finish();

    ASSERT_EQ(outputFiles().size(), 1) << outputFiles().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], builder.savedFile());
    EXPECT_TRUE(outputFiles()[0].startsWith(QStringLiteral("Word文書_"))) << outputFiles()[0].toStdString();
    EXPECT_TRUE(messages.calls().empty());

    const QJsonObject doc = readDocx(builder.savedFile());
    EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty())
        << QJsonDocument(doc[QStringLiteral("placeholders")].toArray()).toJson().toStdString();
    const QStringList paragraphs = strings(doc[QStringLiteral("paragraphs")]);
    EXPECT_EQ(paragraphs[0], QStringLiteral("簡易報告書"));
    EXPECT_EQ(paragraphs[1], QStringLiteral("地区名：札幌地区　備考：一行目\n二行目"));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("二枚目")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("未使用："))); // the unreplaced placeholder is blanked

    EXPECT_EQ(row(doc, 0), (QStringList{QStringLiteral("段"), QStringLiteral("長さ"), QStringLiteral("備考")}));
    EXPECT_EQ(row(doc, 2), (QStringList{QStringLiteral("1"), QStringLiteral("12.50"), QStringLiteral("a")}));
    EXPECT_EQ(row(doc, 4), (QStringList{QStringLiteral("3"), QStringLiteral("14.00"), QStringLiteral("c")}));
    EXPECT_EQ(row(doc, 5), (QStringList{QStringLiteral("合計"), QStringLiteral("39.75"), QString()}));
    EXPECT_EQ(table0(doc).size(), 6);
    // The second part's table was not filled: its template row is still there, blanked.
    EXPECT_EQ(doc[QStringLiteral("tables")].toArray()[1].toArray().size(), 4);

    const QJsonArray borders = doc[QStringLiteral("row_borders")].toArray()[0].toArray();
    EXPECT_EQ(strings(borders[2]), QStringList{QStringLiteral("top:6")});
    EXPECT_EQ(strings(borders[5]), QStringList{QStringLiteral("top:6")});
    EXPECT_TRUE(strings(borders[3]).isEmpty());
    EXPECT_TRUE(strings(doc[QStringLiteral("table_borders")].toArray()[0]).contains(QStringLiteral("bottom:6")));

    EXPECT_EQ(doc[QStringLiteral("page_breaks")].toInt(), 1);
    EXPECT_TRUE(doc[QStringLiteral("page_field")].toBool());
    const QJsonObject section = doc[QStringLiteral("sections")].toArray()[0].toObject();
    EXPECT_DOUBLE_EQ(section[QStringLiteral("width")].toDouble(), 210.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("height")].toDouble(), 297.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("top")].toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("bottom")].toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("left")].toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("right")].toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("footer")].toDouble(), 10.0);
    EXPECT_FALSE(section[QStringLiteral("landscape")].toBool());
    EXPECT_TRUE(section[QStringLiteral("first_page_different")].toBool()); // (1, 0): no number on page 1
}

// A placeholder the template's editor split over runs (here "#", "合計#") is still found,
// and the text around it keeps its own runs.
TEST_F(WordBuilderTest, FillsAPlaceholderSplitAcrossRuns)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.docx"));
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#地区名#"), QStringLiteral("A"), 0), 1);
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#合計#"), QStringLiteral("99"), 0), 1);
    builder.Finish();
    const QJsonObject doc = readDocx(builder.savedFile());
    EXPECT_EQ(strings(doc[QStringLiteral("paragraphs")])[1], QStringLiteral("地区名：A　備考："));
    EXPECT_EQ(row(doc, 3)[1], QStringLiteral("99"));
}

// A value is written as text and never read as a placeholder again: a site name that looks
// like one survives the end's blanking.
TEST_F(WordBuilderTest, ReplacedTextIsNeverTakenForAPlaceholder)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("#備考#"), 0);
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#備考#"), QStringLiteral("x"), 0), 1);
    builder.Finish();
    EXPECT_EQ(strings(readDocx(builder.savedFile())[QStringLiteral("paragraphs")])[0], QStringLiteral("#備考#"));
}

// A replacement goes to the latest part that holds the placeholder; parts closed by
// FinishPart take none.
TEST_F(WordBuilderTest, ReplacesInTheLatestOpenPartOnly)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("second"), 0), 1);
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("first"), 0), 1);
    builder.FinishPart();
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#地区名#"), QStringLiteral("late"), 0), 0);
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("third"), 0), 1);
    builder.Finish();
    const QStringList p = strings(readDocx(builder.savedFile())[QStringLiteral("paragraphs")]);
    const QStringList headings{p[0], p[4], p[8]};
    EXPECT_EQ(headings, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

// The table fill's edges: no rows (the totals row follows the headings), an item without a
// value keeps the template's cell, and a row deleted through CurrentTable.
TEST_F(WordBuilderTest, TableFillEdges)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    int32_t first = 3;
    builder.FillTable({}, 3, 0, first, 0);
    EXPECT_EQ(builder.CurrentTable().Rows().Count(), 3);
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    // Item 1 has no value ("-99999"), item 2 goes to column 1: the template cell "#tyou#"
    // stays (and is blanked at the end), the others are filled.
    const std::vector<TextRow> rows{
        TextRow({QStringLiteral("x"), word::kNoCellValue, QStringLiteral("y")}, {3, 2, 1})};
    builder.FillTable(pointers(rows), 3, 1, first, 0);
    EXPECT_EQ(builder.CurrentTable().Rows().Count(), 4);
    builder.CurrentTable().Rows().Item(4).Delete(); // the totals row
    EXPECT_EQ(builder.CurrentTable().Rows().Count(), 3);
    builder.Finish();
    const QJsonObject doc = readDocx(builder.savedFile());
    const QJsonArray tables = doc[QStringLiteral("tables")].toArray();
    EXPECT_EQ(strings(tables[0].toArray()[2]), (QStringList{QStringLiteral("合計"), QString(), QString()}));
    EXPECT_EQ(tables[1].toArray().size(), 3);
    EXPECT_EQ(strings(tables[1].toArray()[2]), (QStringList{QStringLiteral("y"), QString(), QStringLiteral("x")}));
}

// Landscape paper, page numbers on every page and alignment right.
TEST_F(WordBuilderTest, LandscapePageSetup)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.PageNumbers(2, 1);
    builder.PageSetup(10, 10, 10, 10, 10, 10, 297, 210);
    builder.Finish();
    const QJsonObject doc = readDocx(builder.savedFile());
    const QJsonObject section = doc[QStringLiteral("sections")].toArray()[0].toObject();
    EXPECT_DOUBLE_EQ(section[QStringLiteral("width")].toDouble(), 297.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("height")].toDouble(), 210.0);
    EXPECT_TRUE(section[QStringLiteral("landscape")].toBool());
    EXPECT_FALSE(section[QStringLiteral("first_page_different")].toBool());
    EXPECT_TRUE(doc[QStringLiteral("page_field")].toBool());
}

// Without PageSetup the first template's own page set-up holds; without PageNumbers there
// is no footer field.
TEST_F(WordBuilderTest, TemplatePageSetupWithoutPageNumbers)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.Finish();
    const QJsonObject doc = readDocx(builder.savedFile());
    const QJsonObject section = doc[QStringLiteral("sections")].toArray()[0].toObject();
    EXPECT_DOUBLE_EQ(section[QStringLiteral("left")].toDouble(), 15.0); // 851 twips
    EXPECT_DOUBLE_EQ(section[QStringLiteral("top")].toDouble(), 20.0);  // 1134 twips
    EXPECT_FALSE(doc[QStringLiteral("page_field")].toBool());
}

TEST_F(WordBuilderTest, PlacesAPngPicture)
{
    const QString png = dir.path() + QStringLiteral("/tikeizu.png");
    {
        // One white pixel, as the PNG format lays it out (signature, IHDR, IDAT, IEND).
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108020000009077"
                                    "53de0000000c4944415408d763f8ffff3f0005fe02fedccc59e70000000049454e44ae426082"));
    }
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    EXPECT_EQ(builder.ReplaceImage(QStringLiteral("#IMAGE#"), png, 92.0, 102.0), 1);
    builder.Finish();
    const QJsonObject doc = readDocx(builder.savedFile());
    const QJsonArray pictures = doc[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_DOUBLE_EQ(pictures[0].toObject()[QStringLiteral("width")].toDouble(), 92.0);
    EXPECT_DOUBLE_EQ(pictures[0].toObject()[QStringLiteral("height")].toDouble(), 102.0);
    EXPECT_EQ(strings(doc[QStringLiteral("media")]), QStringList{QStringLiteral("word/media/image1.png")});
    EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
}

// Each failing call throws an error naming the operation and what failed, and the output
// then leaves no file.
TEST_F(WordBuilderTest, AFailingCallNamesItsStepAndLeavesNoFile)
{
    const QString notPng = dir.path() + QStringLiteral("/picture.png");
    {
        QFile f(notPng);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM not a png");
    }
    // A picture one byte above the limit of 64 MiB (sparse: nothing is written), refused by its
    // size before a byte is read.
    const QString huge = dir.path() + QStringLiteral("/huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64LL * 1024 * 1024 + 1));
    }
    struct Case {
        const char* operation;
        std::function<void(word::WordBuilder&)> call;
        QString named;
    };
    const std::vector<TextRow> one{TextRow({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                            QStringLiteral("4")})};
    const std::vector<Case> cases{
        {"AppendTemplate", [](word::WordBuilder& b) { b.AppendTemplate(QStringLiteral("ない.doc")); },
         QStringLiteral("ない.docx")},
        {"FillTable",
         [&](word::WordBuilder& b) {
             int32_t first = 3;
             b.FillTable(pointers(one), 4, 1, first, 0);
         },
         QStringLiteral("3 行目に 4 列目")},
        {"FillTable",
         [](word::WordBuilder& b) {
             int32_t first = 9;
             b.FillTable({}, 3, 0, first, 0);
         },
         QStringLiteral("9 行目")},
        {"SetRowBorder", [](word::WordBuilder& b) { b.SetRowBorder(7, -1, 6); }, QStringLiteral("7 行目")},
        {"ReplaceImage",
         [&](word::WordBuilder& b) { b.ReplaceImage(QStringLiteral("#IMAGE#"), notPng, 92.0, 102.0); },
         QStringLiteral("PNG")},
        {"ReplaceImage",
         [&](word::WordBuilder& b) {
             b.ReplaceImage(QStringLiteral("#IMAGE#"), dir.path() + QStringLiteral("/none.png"), 92.0, 102.0);
         },
         QStringLiteral("none.png")},
        {"ReplaceImage", [&](word::WordBuilder& b) { b.ReplaceImage(QStringLiteral("#IMAGE#"), huge, 92.0, 102.0); },
         QStringLiteral("huge.png」が大きすぎます")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        builder.Start();
        builder.AppendTemplate(QStringLiteral("WordTest.doc"));
        try {
            c.call(builder);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.source(), QStringLiteral("WordBuilder.Builder.") + QString::fromLatin1(c.operation));
            EXPECT_TRUE(e.description().contains(c.named)) << e.description().toStdString();
        }
        builder.Finish();
        EXPECT_TRUE(outputFiles().isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(builder.savedFile().isEmpty());
    }
}

// Status 3 without the template folder (at Start, or when TemplateFolder names a missing
// one), 4 when the output folder cannot be made; nothing is written either way.
TEST_F(WordBuilderTest, StatusThreeAndFour)
{
    builder.setDefaultTemplateFolder(dir.path() + QStringLiteral("/TelvorAuto"));
    builder.Start();
    EXPECT_EQ(builder.Status(), word::kStatusNoTemplates);
    EXPECT_TRUE(builder.StatusText().contains(QStringLiteral("TelvorAuto")));
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.Finish();

    builder.setDefaultTemplateFolder(testTemplates());
    builder.Start();
    EXPECT_EQ(builder.Status(), 0);
    builder.TemplateFolder(dir.path() + QStringLiteral("\\TelvorData\\Form\\"));
    EXPECT_EQ(builder.Status(), word::kStatusNoTemplates);
    builder.Finish();

    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    builder.setOutputFolder(dir.path() + QStringLiteral("/file/文書"));
    builder.Start();
    EXPECT_EQ(builder.Status(), word::kStatusNoOutputFolder);
    EXPECT_TRUE(builder.StatusText().contains(QStringLiteral("文書")));
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.Finish();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

// Cancel between steps: the calls after it write nothing and Finish leaves no file.
TEST_F(WordBuilderTest, CancelStopsWritingAndLeavesNoFile)
{
    onYield = [this] {
        if (yields == 2)
            builder.SetStatus(word::kStatusCancelled);
    };
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    EXPECT_EQ(builder.Status(), word::kStatusCancelled);
    EXPECT_EQ(builder.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("x"), 0), 0);
    builder.NewPage();
    builder.Finish();
    EXPECT_EQ(yields, 2); // no step waits after the cancel
    EXPECT_FALSE(QDir(out).exists() && !outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// The outputs' feedback, its cancel requested between steps of a Word output, ends it as
// Status 2 does: Cancelled, no file, nothing opened and nothing said.
TEST_F(WordBuilderTest, TheOutputsCancelEndsTheDocumentWithoutAFileOrAMessage)
{
    msg::ScriptedMessages messages;
    outputs::Feedback feedback;
    builder.setFeedback(&feedback);
    onYield = [&] {
        if (yields == 2)
            feedback.requestCancel();
    };
    word::WordOut out(builder, {});
    out.setFeedback(&feedback);
    const word::WordOutResult result = out.WordWriterOut(QStringLiteral("取消"), [](word::Builder& b) {
        b.AppendTemplate(QStringLiteral("WordTest.doc"));
        b.AppendTemplate(QStringLiteral("WordTest.doc"));
        b.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("x"), 0);
        b.NewPage();
        b.AppendTemplate(QStringLiteral("WordTest.doc"));
    });
    EXPECT_EQ(result, word::WordOutResult::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_EQ(yields, 2); // no step waits after the cancel
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.calls().empty());

    // The next run begins without it: its document is written whole.
    onYield = {};
    EXPECT_EQ(out.WordWriterOut(QStringLiteral("次"), [](word::Builder& b) { b.AppendTemplate(QStringLiteral("WordTest.doc")); }),
              word::WordOutResult::Done);
    EXPECT_EQ(outputFiles().size(), 1);
}

// The caller's wait window goes before the notice of the saved document: the hook runs once the
// file is saved and before the notice is asked; nothing saved, no hook.
TEST_F(WordBuilderTest, TheWaitWindowGoesBeforeTheNoticeOfTheSavedDocument)
{
    const testsupport::SpeakingNotices notices;
    std::vector<size_t> noticesWhenClosed;
    bool savedWhenClosed = false;
    builder.setBeforeNotice([&] {
        noticesWhenClosed.push_back(messages.calls().size());
        savedWhenClosed = QFileInfo::exists(builder.savedFile());
    });
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    builder.Finish();
    EXPECT_EQ(noticesWhenClosed, std::vector<size_t>{0});
    EXPECT_TRUE(savedWhenClosed);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("Word 文書を保存しました。")));

    builder.Start();
    builder.Finish(); // nothing appended: no file, no notice, no hook
    EXPECT_EQ(noticesWhenClosed.size(), 1u);
    builder.setBeforeNotice({});
}

// A save that cannot be made names the file; no temporary file stays behind.
TEST_F(WordBuilderTest, AFailedSaveNamesTheFile)
{
    builder.Start();
    builder.AppendTemplate(QStringLiteral("WordTest.doc"));
    ASSERT_TRUE(QDir(out).removeRecursively());
    try {
        builder.Finish();
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.source(), QStringLiteral("WordBuilder.Builder.Finish"));
        EXPECT_TRUE(e.description().contains(QStringLiteral(".docx")));
    }
    EXPECT_FALSE(QDir(out).exists());
    EXPECT_TRUE(opened.isEmpty());
}

// Two outputs in the same second get two files; when nothing opens a file, a message names it.
TEST_F(WordBuilderTest, UniqueNamesAndTheMessageWhenNothingOpens)
{
    const testsupport::SpeakingNotices notices;
    openSucceeds = false;
    for (int i = 0; i < 2; ++i) {
        builder.Start();
        builder.SetDocumentName(QStringLiteral("簡易報告書"));
        builder.AppendTemplate(QStringLiteral("WordTest.doc"));
        builder.Finish();
    }
    EXPECT_EQ(outputFiles().size(), 2);
    // Each output: the notice naming the file, then the one saying it could not be opened.
    ASSERT_EQ(messages.calls().size(), 4u);
    EXPECT_TRUE(messages.calls()[3].text.contains(QDir::toNativeSeparators(builder.savedFile())));
    EXPECT_TRUE(QFileInfo(builder.savedFile()).fileName().startsWith(QStringLiteral("簡易報告書_")));
    // An output without content saves nothing.
    builder.Start();
    builder.Finish();
    EXPECT_EQ(outputFiles().size(), 2);
}

TEST(WordValueText, NumbersAsTheirShortestText)
{
    EXPECT_EQ(word::valueText(0.1488), QStringLiteral("0.1488"));
    EXPECT_EQ(word::valueText(QVariant::fromValue(1.0f)), QStringLiteral("1"));
    EXPECT_EQ(word::valueText(QVariant::fromValue<int16_t>(3)), QStringLiteral("3"));
    EXPECT_EQ(word::valueText(12.0), QStringLiteral("12"));
    EXPECT_EQ(word::valueText(QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(word::valueText(QVariant()), QString());
}

// Templates that cannot be appended are refused with a message naming them; the good seeds
// of the fuzz corpus read (tests/fixtures/gen_wordtemplate.py writes both).
TEST(WordTemplateRead, RefusesWhatItCannotAppend)
{
    const QString folder = QStringLiteral(TELVOR_FIXTURE_DIR) + QStringLiteral("/wordtemplate/");
    const std::vector<std::pair<const char*, QString>> bad{
        {"relation.docx", QStringLiteral("参照")},      {"broken_xml.docx", QStringLiteral("XML")},
        {"no_body.docx", QStringLiteral("本文がありません")}, {"not_word.docx", QStringLiteral("Word 文書ではありません")},
        {"not_zip.docx", QStringLiteral("zip")}};
    for (const auto& [file, said] : bad) {
        QFile f(folder + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        word::WordTemplate t;
        try {
            t.read(f.readAll(), QString::fromLatin1(file));
            ADD_FAILURE() << file << " was read";
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(file))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(said)) << e.description().toStdString();
        }
    }
    for (const char* file : {"plain.docx", "table.docx", "styles.docx", "nested.docx"}) {
        QFile f(folder + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        word::WordTemplate t;
        EXPECT_NO_THROW(t.read(f.readAll(), QString::fromLatin1(file))) << file;
    }
}

// The build step that zips the templates: the assets tree is copied, each template folder
// becomes "<name>.docx" at its path (the package parts it leaves out supplied), files that are
// no longer shipped leave the copy, and a template that is not well-formed stops the build
// naming its file.
TEST(WordTemplateBuild, StagesTheAssetsWithTheZippedTemplates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString assets = dir.path() + QStringLiteral("/assets");
    const QString root = dir.path() + QStringLiteral("/templates");
    const QString out = dir.path() + QStringLiteral("/out");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(assets + QStringLiteral("/TelvorData/Default/a.sql"), "select 1;");
    QFile::copy(QStringLiteral(TELVOR_SOURCE_DIR) + QStringLiteral("/tests/reports/word_templates/WordTest/word/document.xml"),
                dir.path() + QStringLiteral("/doc.xml"));
    QFile doc(dir.path() + QStringLiteral("/doc.xml"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    write(root + QStringLiteral("/TelvorData/Form/共通C/word/document.xml"), doc.readAll());
    write(out + QStringLiteral("/stale.txt"), "old");
    auto stage = [&] {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(TELVOR_SOURCE_DIR) + QStringLiteral("/cmake/word_templates.py"), QStringLiteral("stage"),
                 assets, root, out});
        p.waitForFinished(-1);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    ASSERT_EQ(stage().first, 0);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/TelvorData/Default/a.sql")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/stale.txt")));
    const QString docx = out + QStringLiteral("/TelvorData/Form/共通C.docx");
    ASSERT_TRUE(QFileInfo::exists(docx));
    // The zipped template is one the builder appends and another reader reads.
    QFile f(docx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    word::WordTemplate t;
    EXPECT_NO_THROW(t.read(f.readAll(), QStringLiteral("共通C.docx")));
    EXPECT_EQ(strings(readDocx(docx)[QStringLiteral("paragraphs")])[0], QStringLiteral("#見出し#"));

    write(root + QStringLiteral("/TelvorAuto/壊れ/word/document.xml"), "<w:document><w:body></w:document>");
    const auto [code, error] = stage();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(error.contains(QStringLiteral("壊れ"))) << error.toStdString();
}
