// The report library: fields filled through their masks, parts placed at TopMargin, pages
// closed by NewPage with no empty page at the end, and every missing form, part, field or
// picture named in a failure that leaves no pages.
#include "briefshape.h"
#include "platform/vberror.h"
#include "reports/vireolib.h"
#include "reports_support.h"

#include <gtest/gtest.h>

using Vireolib80::Report;
using namespace reports;
using reporttest::fixture;
using reporttest::textOf;

// Two drawings of the same form land on one page, each at the TopMargin that holds when DrawForm
// runs. The texts therefore come in two groups of three, in the order DAN, LEN, NAME: indexes 0 to
// 2 belong to the first drawing and 3 to 5 to the second.
TEST(ReportLibrary, FillsFieldsThroughTheirMasksAtTopMargin)
{
    Report r;
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.setTopMargin(1200);
    r.SetFieldText(QStringLiteral("DAN"), 2.5);               // "0": halves away from zero
    r.SetFieldText(QStringLiteral("LEN"), 1234.565);          // "#,##0.00"
    r.DrawForm();
    r.setTopMargin(1800);
    r.SetFieldText(QStringLiteral("DAN"), int32_t(7));
    r.SetFieldText(QStringLiteral("LEN"), QStringLiteral("-")); // a text passes the mask
    r.SetFieldText(QStringLiteral("NAME"), QStringLiteral("山田"));
    r.DrawForm();
    // NewPage followed directly by End must still give one page, because a page opened but never
    // drawn on is dropped.
    r.NewPage();
    r.End();
    ASSERT_FALSE(r.failed());
    const ReportDocument& doc = r.Document();
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage& p = doc.pages[0];
    // The third text is the form's own wording for NAME, which the first drawing never set. An
    // unset field with a text of its own prints that text.
    EXPECT_EQ(p.textList(), (QStringList{QStringLiteral("3"), QStringLiteral("1,234.57"), QStringLiteral("未記入"),
                                         QStringLiteral("7"), QStringLiteral("-"), QStringLiteral("山田")}));
    EXPECT_EQ(p.texts[0].box.y, 1200);
    EXPECT_EQ(p.texts[3].box.y, 1800);
    // Two frames per drawing, so a drawing that lost or doubled its frames would show here.
    EXPECT_EQ(p.rects.size(), 4u);
    EXPECT_EQ(p.lines[1].y1, 2400); // 600 in the form, 1800 down
    EXPECT_EQ(p.width, kA4Short);
}

TEST(ReportLibrary, NumbersWithoutAMaskPrintAsTheyAre)
{
    // A float has to be written at its own precision. Widened to double and written with 15 digits
    // it would print 0.100000001490116.
    EXPECT_EQ(Report::FieldString(0.1f, {}), QStringLiteral("0.1"));
    // A double without a mask stops at 15 significant digits.
    EXPECT_EQ(Report::FieldString(1.0 / 3.0, {}), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Report::FieldString(int32_t(-32768), {}), QStringLiteral("-32768"));
    // A mask made only of # has no digit it must print, so zero gives an empty text and not "0".
    EXPECT_EQ(Report::FieldString(0.0, QStringLiteral("###,###")), QString());
    // -0.125 is exact in binary, so this is a true half. It goes away from zero to -0.13, where
    // rounding to even would give -0.12.
    EXPECT_EQ(Report::FieldString(-0.125, QStringLiteral("0.00")), QStringLiteral("-0.13"));
}

TEST(ReportLibrary, NamedPartsAndPictures)
{
    Report r;
    r.Start();
    r.setFormName(fixture(QStringLiteral("multi.vfm")));
    // The part is looked up in the current form, so the form comes first. The fields set next are
    // those of the selected part.
    r.setPageName(QStringLiteral("Header"));
    r.SetFieldText(QStringLiteral("地区名"), QStringLiteral("東地区"));
    r.SetFieldImage(QStringLiteral("IMAGE"), fixture(QStringLiteral("picture.png")));
    r.DrawForm();
    r.setPageName(QStringLiteral("Gyou"));
    r.setTopMargin(5000);
    r.SetFieldText(QStringLiteral("X"), 12.3456);
    r.DrawForm();
    r.End(); // the open page has content: it is the last page
    ASSERT_EQ(r.Document().pageCount(), 1);
    const ReportPage& p = r.Document().pages[0];
    ASSERT_EQ(p.images.size(), 1u);
    // A picture given by path is carried as the encoded bytes of its file, and the decoded image
    // stays null. A picture given as a QImage fills the other member instead.
    EXPECT_TRUE(p.images[0].bytes.startsWith("\x89PNG"));
    EXPECT_TRUE(p.images[0].image.isNull());
    // The field's mask in the form cuts 12.3456 to three decimals, rounded.
    EXPECT_EQ(p.fieldText(QStringLiteral("X")), QStringLiteral("12.346"));
    EXPECT_EQ(textOf(p, QStringLiteral("X"))->box.y, 5000);
    EXPECT_FALSE(p.hasField(QStringLiteral("Y"))); // not set, no text of its own
}

TEST(ReportLibrary, APictureInMemoryGoesIntoThePageSharedAndIsUsedUpByItsDrawing)
{
    QImage picture(30, 20, QImage::Format_ARGB32);
    // Paint before handing the picture over: any later change to it would give it a new cacheKey
    // and break the comparison at the end.
    picture.fill(Qt::blue);
    Report r;
    r.Start();
    r.setFormName(fixture(QStringLiteral("multi.vfm")));
    r.setPageName(QStringLiteral("Header"));
    r.SetFieldImage(QStringLiteral("IMAGE"), picture);
    r.DrawForm();
    r.DrawForm(); // the picture was used up by the first drawing
    r.End();
    ASSERT_EQ(r.Document().pageCount(), 1);
    const ReportPage& p = r.Document().pages[0];
    // The second drawing has no picture left and simply leaves the field empty; it neither repeats
    // the picture nor fails.
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_TRUE(p.images[0].bytes.isEmpty());
    EXPECT_EQ(p.images[0].source, QStringLiteral("IMAGE"));
    // QImage copies share their pixels and their key until one is modified, so equal keys prove
    // that the page holds no deep copy.
    EXPECT_EQ(p.images[0].image.cacheKey(), picture.cacheKey());
}

TEST(ReportLibrary, FieldValuesAreUsedUpByTheirDrawing)
{
    Report r;
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.SetFieldText(QStringLiteral("NAME"), QStringLiteral("一回目"));
    r.DrawForm();
    r.DrawForm();
    r.End();
    // Both drawings are on this page. If the value outlived its drawing, the first count would be
    // 2 and the form's own text would not appear at all.
    const QStringList texts = r.Document().pages[0].textList();
    EXPECT_EQ(texts.count(QStringLiteral("一回目")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("未記入")), 1);
}

TEST(ReportLibrary, MissingFormPartFieldOrPictureIsNamedAndLeavesNoPages)
{
    struct Case {
        const char* what;
        // No step calls DrawForm, so the error has to come from the setter itself and not wait for
        // the drawing.
        std::function<void(Report&)> step;
        // Empty means that any wording will do; only the throw and the failed state are then
        // checked.
        QString message;
    };
    const QString rows = fixture(QStringLiteral("rows.vfm"));
    const QString multi = fixture(QStringLiteral("multi.vfm"));
    const Case cases[] = {
        {"form", [](Report& r) { r.setFormName(fixture(QStringLiteral("none.vfm"))); },
         MissingFormMessage(fixture(QStringLiteral("none.vfm")))},
        {"bad form", [](Report& r) { r.setFormName(fixture(QStringLiteral("bad_xml.vfm"))); }, QString()},
        {"part", [multi](Report& r) {
             r.setFormName(multi);
             r.setPageName(QStringLiteral("TitleEnko"));
         },
         MissingPartMessage(multi, QStringLiteral("TitleEnko"))},
        {"field", [rows](Report& r) {
             r.setFormName(rows);
             r.SetFieldText(QStringLiteral("dansu"), int32_t(1));
         },
         MissingFieldMessage(rows, {}, QStringLiteral("dansu"))},
        {"field of a part", [multi](Report& r) {
             r.setFormName(multi);
             r.setPageName(QStringLiteral("Gyou"));
             r.SetFieldText(QStringLiteral("Z"), 1.0);
         },
         MissingFieldMessage(multi, QStringLiteral("Gyou"), QStringLiteral("Z"))},
        {"picture", [multi](Report& r) { r.setFormName(multi); r.SetFieldImage(QStringLiteral("IMAGE"), QStringLiteral("/nowhere/tikeizu.png")); },
         MissingPictureMessage(QStringLiteral("IMAGE"), QStringLiteral("/nowhere/tikeizu.png"))},
        {"picture in memory", [multi](Report& r) { r.setFormName(multi); r.SetFieldImage(QStringLiteral("IMAGE"), QImage()); },
         MissingPictureMessage(QStringLiteral("IMAGE"), QString())},
        {"box of a field", [rows](Report& r) {
             r.setFormName(rows);
             // Choosing a field for its box checks the name just as setting its value does.
             r.setFieldName(QStringLiteral("エル_2"));
         },
         MissingFieldMessage(rows, {}, QStringLiteral("エル_2"))},
    };
    for (const Case& c : cases) {
        Report r;
        r.Start();
        // A good page is drawn and closed before each failing step, so the page count of 0 below
        // shows that finished pages are discarded too.
        r.setFormName(rows);
        r.DrawForm();
        r.NewPage();
        bool raised = false;
        try {
            c.step(r);
        } catch (const vb::VbError& e) {
            raised = true;
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.description(), c.message) << c.what;
            }
        }
        EXPECT_TRUE(raised) << c.what;
        EXPECT_TRUE(r.failed()) << c.what;
        // End after a failure must return normally, since a throw here would escape the test.
        r.End();
        EXPECT_EQ(r.Document().pageCount(), 0) << c.what << ": a half report";
    }
    // The cases compare against the same message functions the library offers, so this line checks
    // separately that the message really holds the form's file name.
    EXPECT_TRUE(MissingFieldMessage(multi, QStringLiteral("Gyou"), QStringLiteral("Z")).contains(QStringLiteral("multi.vfm")));
}

TEST(ReportLibrary, OperationsOnAClosedReportFail)
{
    Report r;
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    // Start was never called. The refused call also marks the report as failed, as a missing field
    // does.
    EXPECT_THROW(r.DrawForm(), vb::VbError);
    EXPECT_TRUE(r.failed());
}

TEST(ReportLibrary, LandscapePagesFromTheDeviceMode)
{
    Report r;
    r.SetPrinter(3);
    // Set before Start, so the first page already has this size. The lengths in the string are a
    // tenth of the page's units: 2970 becomes 29700 wide and 2100 becomes 21000 high.
    r.setPrinterDevMode(QStringLiteral("2,9,2970,2100,,,1,,1,,,1,"));
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.DrawForm();
    r.End();
    ASSERT_EQ(r.Document().pageCount(), 1);
    EXPECT_EQ(r.Document().pages[0].width, 29700);
    EXPECT_EQ(r.Document().pages[0].height, 21000);
    EXPECT_TRUE(r.Document().pages[0].landscape());
}

TEST(ReportLibrary, DrawTextUsesTheFieldBoxAtTopMargin)
{
    Report r;
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.setTopMargin(3000);
    r.setFieldName(QStringLiteral("DAN"));
    EXPECT_EQ(r.FieldSx(), 1000);
    // The field's edges are measured inside the part, so the TopMargin of 3000 is not in them;
    // DrawText adds it.
    EXPECT_EQ(r.FieldEy(), 600);
    // The field is 600 high, so 120 is chosen. The size is given in tenths and arrives in the page
    // as 12.
    r.setFontsize(r.FieldEy() - r.FieldSy() > 300 ? 120 : 80);
    r.setFontName(QStringLiteral("Times New Roman"));
    r.setFontItalic(1);
    r.DrawText(r.FieldSx(), r.FieldSy(), r.FieldEx(), r.FieldEy(), 0, 0, 2, 0, 0, 0, 0, QStringLiteral("l"));
    r.End();
    // No form was drawn, so DrawText alone is enough to make the page count as content and be kept
    // by End.
    const PageText& t = r.Document().pages[0].texts.at(0);
    EXPECT_EQ(t.box, (Box{1000, 3000, 2000, 600}));
    EXPECT_EQ(t.font.size, 12);
    EXPECT_TRUE(t.font.italic);
    EXPECT_EQ(t.align, HAlign::Center);
}

// The page model of the brief report's stage table: 37 rows a page, the totals below the last
// row, every page closed by NewPage and no empty page at the end.
TEST(ReportLibrary, BriefShapePagesAsATable)
{
    struct Case {
        int rows, pages;
        // The number of rows expected on page 2, which is the smaller of rows and 37.
        int lastRowOnPage2;
    };
    // The first page holds no stage rows. 38 rows need two table pages, 37 and 1, so 3 in all; 37
    // and 74 fill their pages exactly and open no further one; 0 rows still get a table page for
    // the totals.
    const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {37, 2, 37}, {38, 3, 37}, {74, 3, 37}, {75, 4, 37}, {101, 4, 37}};
    for (const Case& c : cases) {
        Report r;
        // The builder returns its own page count, which must agree with the pages really made.
        const int16_t reckoned = briefshape::build(r, c.rows, fixture(QStringLiteral("picture.png")));
        ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
        const ReportDocument& doc = r.Document();
        EXPECT_EQ(doc.pageCount(), c.pages) << c.rows << " rows";
        EXPECT_EQ(reckoned, c.pages) << c.rows << " rows";
        int printed = 0;
        for (int i = 1; i < doc.pageCount(); ++i) {
            const ReportPage& p = doc.pages[static_cast<size_t>(i)];
            EXPECT_EQ(p.fieldText(QStringLiteral("Page")), QStringLiteral("- %1 -").arg(i + 1));
            int onPage = 0;
            // Each printed row leaves one text whose source is this field, so counting them counts
            // the rows.
            for (const PageText& t : p.texts)
                onPage += t.source == QStringLiteral("dansu");
            EXPECT_LE(onPage, 37);
            if (i == 1) {
                EXPECT_EQ(onPage, c.lastRowOnPage2);
            }
            printed += onPage;
        }
        // Pages after the second are only held to the limit of 37 one by one; this sum catches a
        // row lost or printed twice at a page break.
        EXPECT_EQ(printed, c.rows);
        const ReportPage& last = doc.pages.back();
        EXPECT_TRUE(last.hasField(QStringLiteral("Anc_tyou_kei"))) << c.rows << " rows";
    }
}

// A text that wraps onto more lines than its field holds asks for a taller part (textwrap.h:
// 40 full-width characters in the 4000 wide field "NAME" at 10 pt take 3 lines, 1217.1 high,
// and a margin of 100); the part drawn grown reaches its new foot with its frames, fields and
// the line at its foot, and keeps the rest where it was.
TEST(ReportLibrary, ALongTextAsksForATallerPartAndTheGrownPartReachesItsFoot)
{
    Report r;
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.setCharOverFlow(1);
    r.Start();
    r.SetFieldText(QStringLiteral("NAME"), QStringLiteral("山田"));
    // The height is reckoned from the values waiting to be drawn, so ask after SetFieldText and
    // before the drawing uses them up. A text that fits gives the part's own height, 600.
    EXPECT_EQ(r.NeededHeight(), 600);
    r.SetFieldText(QStringLiteral("NAME"), QString(40, QChar(u'あ')));
    EXPECT_NEAR(r.NeededHeight(), 1317.1, 0.1);
    r.setTopMargin(1000);
    // The caller picks the height, here more than the 1317.1 asked for.
    r.DrawFormGrown(1600);
    r.SetFieldText(QStringLiteral("DAN"), int32_t(1));
    r.DrawFormGrown(300); // below the part's own height: drawn as it is
    r.setCharOverFlow(0);
    // This value is measured but never drawn, so the page keeps the frames of two drawings only.
    r.SetFieldText(QStringLiteral("NAME"), QString(40, QChar(u'あ')));
    EXPECT_EQ(r.NeededHeight(), 600); // without narrowing nothing wraps
    r.End();
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
    const ReportPage& p = r.Document().pages[0];
    ASSERT_EQ(p.rects.size(), 4u);
    EXPECT_EQ(p.rects[0].box.h, 1600);
    EXPECT_EQ(p.rects[1].box.h, 1600);
    EXPECT_EQ(p.rects[2].box.h, 600);
    // The foot line moves with the part: 1000 + 1600 = 2600, at both ends so that it stays level.
    // The second drawing, not grown, has it at 1000 + 600 = 1600.
    EXPECT_EQ(p.lines[0].y1, 2600);
    EXPECT_EQ(p.lines[0].y2, 2600);
    EXPECT_EQ(p.lines[1].y1, 1600);
    EXPECT_EQ(p.texts[0].box.y, 1000);
    // The field's box is stretched to the grown height while its top stays at TopMargin.
    EXPECT_EQ(p.texts[0].box.h, 1600);
}
