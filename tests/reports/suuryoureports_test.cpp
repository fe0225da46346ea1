// The quantity calculation sheets and the quantity list: their call sequences on the recording
// stand-in of the report library (page grid of 31 slots, page counts, marked tables, column
// blocks with the total column, header kinds), the width and loss-rate rules, the overflow
// warning of the sheets, the messages for missing tables, no filler value on the page, and
// both reports on the real library with the shipped forms.
#include "../quantity/suuryoureport_fixture.h"
#include "fakes/recordingreport.h"
#include "reports/suuryoureports.h"
#include "reports/vireolib.h"

#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "reports_support.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace reports;
using reporttest::ProgramFolder;
using reporttest::kAssets;
using testsupport::RecordingReport;

namespace {

// One DrawForm of the recording: the form, where it was drawn and the fields set for it.
struct Drawing {
    // File name from the last FormName= call. It stays set until another form is chosen, so 31
    // DrawForm calls in a row can all carry the row form.
    QString form;
    double top = 0;
    // Fields that were set but given an empty text are still present as keys. The tests rely on
    // that to tell "set to nothing" from "not set".
    QMap<QString, QString> fields;
};
using DrawingPage = std::vector<Drawing>;

// The recorded calls replayed as the library draws them: fields are used up by DrawForm and
// forgotten when another form is chosen; NewPage closes a page.
std::vector<DrawingPage> pagesOf(const RecordingReport& r)
{
    // Starts with one open page, so pages.back() is valid before the first NewPage arrives.
    std::vector<DrawingPage> pages(1);
    double top = 0;
    QString form;
    QMap<QString, QString> fields;
    for (const QString& c : r.calls) {
        // The numbers passed to mid() are the lengths of the prefixes: 10 for "TopMargin=", 9 for
        // "FormName=", 6 for "Field ". Changing a prefix means changing its number too. Calls that
        // match no branch, such as Start or maxPage=, are skipped.
        if (c.startsWith(QStringLiteral("TopMargin="))) {
            top = c.mid(10).toDouble();
        } else if (c.startsWith(QStringLiteral("FormName="))) {
            form = c.mid(9);
            fields.clear();
        } else if (c.startsWith(QStringLiteral("Field "))) {
            // Splits at the first '=' because a value may contain one itself: "Field Bikou2=ロス率
            // K=2.2" gives the key "Bikou2" and the whole remark "ロス率 K=2.2".
            const qsizetype eq = c.indexOf(QLatin1Char('='));
            fields[c.mid(6, eq - 6)] = c.mid(eq + 1);
        } else if (c == QStringLiteral("DrawForm")) {
            // Stores copies, so the clear that follows does not touch the recorded drawing. The
            // top and the form stay in force for the next DrawForm; the fields do not.
            pages.back().push_back({form, top, fields});
            fields.clear();
        } else if (c == QStringLiteral("NewPage")) {
            pages.emplace_back();
        }
    }
    // A document that ends with NewPage leaves an open page with nothing on it, which is dropped
    // here. If nothing was drawn at all, the result has no pages. A last page that lacks its
    // NewPage would still be kept, so the tests count the NewPage calls separately.
    if (pages.back().empty())
        pages.pop_back();
    return pages;
}

// Checks the grid of one page (the title at 1000, 31 row slots of 800 from 2400, the closing
// line at 27200, and the total-column frame at 1000 after it when `frame`) and returns the
// row slots.
std::vector<Drawing> gridRows(const DrawingPage& page, const QString& title, const QString& row, const QString& line,
                              const QString& frame = {})
{
    std::vector<Drawing> rows;
    // One title, 31 slots and one closing line make 33 drawings, or 34 with the total-column
    // frame.
    const size_t expected = 1 + 31 + 1 + (frame.isEmpty() ? 0 : 1);
    EXPECT_EQ(page.size(), expected);
    // EXPECT_EQ does not leave the function, so this return keeps the fixed indexes below, up to
    // 33, inside the vector. Callers recognise the failed case by an empty result instead of 31
    // rows.
    if (page.size() != expected)
        return rows;
    EXPECT_EQ(page[0].form, title);
    EXPECT_EQ(page[0].top, 1000);
    for (int i = 0; i < 31; ++i) {
        const Drawing& d = page[static_cast<size_t>(1 + i)];
        EXPECT_EQ(d.form, row) << i;
        // The last slot, i = 30, starts at 2400 + 24000 = 26400 and is 800 high, so it ends
        // exactly at the closing line at 27200. The values are whole numbers, so comparing doubles
        // for equality is exact.
        EXPECT_EQ(d.top, 2400 + 800 * i) << i;
        rows.push_back(d);
    }
    EXPECT_EQ(page[32].form, line);
    EXPECT_EQ(page[32].top, 27200);
    // The closing line takes no fields. Any found here would have been left over from the last
    // row.
    EXPECT_TRUE(page[32].fields.isEmpty());
    if (!frame.isEmpty()) {
        // The frame comes after the closing line in call order although its top is back at 1000,
        // the same as the title's. It spans the finished grid instead of following it.
        EXPECT_EQ(page[33].form, frame);
        EXPECT_EQ(page[33].top, 1000);
    }
    return rows;
}

// The grid with the forms of the calculation sheets. No frame is passed, so a page with an extra
// drawing after the closing line fails.
std::vector<Drawing> sheetRows(const DrawingPage& page)
{
    return gridRows(page, QStringLiteral("SuuryouTitle.vfm"), QStringLiteral("SuuryouRow.vfm"),
                    QStringLiteral("SuuryouLine.vfm"));
}

// Returns how many slots carry fields and fails when a filled slot follows an empty one, so a
// count of 9 also means that slots 1 to 9 are the filled ones. A slot whose fields were set to
// empty texts counts as filled.
int filled(const std::vector<Drawing>& rows)
{
    int n = 0;
    bool gap = false;
    for (const Drawing& d : rows) {
        if (d.fields.isEmpty()) {
            gap = true;
        } else {
            EXPECT_FALSE(gap) << "a filled row after an empty slot";
            ++n;
        }
    }
    return n;
}

// Sets the print marks that choose what PrintSuuryouSheets prints; -1 selects a table. The list is
// 1-based, so sheets[0] goes to Item(1). Tables beyond the end of `sheets` keep the mark they came
// with. All three members are dereferenced, so call this before any of them is released.
void mark(Design::SuuryouReportTables& t, int16_t summary, const std::vector<int16_t>& sheets, int16_t aggregate)
{
    t.SoukatuHyou->IsPrint = summary;
    for (size_t i = 0; i < sheets.size(); ++i)
        t.KeisanHyouList->Item(static_cast<int>(i + 1))->IsPrint = sheets[i];
    t.SyuukeiHyou->IsPrint = aggregate;
}

// The part of the warning that the report adds. It begins with two carriage returns because it is
// appended to the library's own message, which the tests put in front of it or match with
// endsWith.
const QString kOverflow = QStringLiteral("\r\r桁数がオーバーした箇所があります。確認して下さい。\r"
                                         "もしくは、Excel出力で回避して下さい。");

} // namespace

// ---------------------------------------------------------------- text rules

TEST(SuuryouTextRules, ByteWidthCountsFullWidthAsTwo)
{
    // Worked example: "ロス率 K=2.2" is three full-width characters at two bytes and six single-byte
    // ones including the space, so 12. "ΣL=12.3m" is 2 for the Σ plus 7, so 9. The remark column's
    // limit of 10 bytes lies between these two.
    const struct {
        QString text;
        int32_t bytes;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("m3"), 2},
        {QStringLiteral("ｱﾝｶｰ"), 4}, // half-width katakana: one byte each
        {QStringLiteral("アンカー"), 8},
        {QStringLiteral("ΣL=12.3m"), 9},
        {QStringLiteral("ロス率 K=2.2"), 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAnsiLenB(c.text), c.bytes) << c.text.toStdString();
}

TEST(SuuryouTextRules, LossRateRemarkTakesTheTextFromItsLastK)
{
    // The result is a fixed lead of "ロス率" and four spaces, followed by the last "K=" part, so for
    // "K=1.0 K=1.5" the first value is dropped. Texts without such a part come back unchanged.
    const struct {
        QString in, out;
    } cases[] = {
        {QStringLiteral("ロス率 K=2.2"), QStringLiteral("ロス率    K=2.2")},
        {QStringLiteral("ロス率 K=10.0"), QStringLiteral("ロス率    K=10.0")},
        {QStringLiteral("K=1.0 K=1.5"), QStringLiteral("ロス率    K=1.5")},
        {QStringLiteral("K="), QStringLiteral("ロス率    K=")},
        {QStringLiteral("ロス率 k=2.2"), QStringLiteral("ロス率 k=2.2")}, // the search is case-sensitive
        {QStringLiteral("ΣL=12.3m"), QStringLiteral("ΣL=12.3m")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLossRituText(c.in), c.out) << c.in.toStdString();
}

// ---------------------------------------------------------------- calculation sheets

TEST(SuuryouSheets, SetUpAndClosingCalls)
{
    // One sheet table exists but is marked 0, so the summary alone makes up the one-page document.
    Design::SuuryouReportTables t = qtyfixture::makeReport(1, 3);
    mark(t, -1, {0}, 0);
    RecordingReport r;
    EXPECT_EQ(PrintSuuryouSheets(r, t), 1);
    // The order matters as well as the values: device, image settings, first form and print mode
    // all come before Start. CharOverFlow=1 appears twice, once before Start and once directly
    // after it.
    const QStringList head{
        QStringLiteral("OutDevice=5"),   QStringLiteral("ImageFileName=ANC_SET.rdf"),
        QStringLiteral("ImageWidth=0"),  QStringLiteral("ImageHeight=0"),
        QStringLiteral("TopMargin=1000"), QStringLiteral("FormName=SuuryouTitle.vfm"),
        QStringLiteral("CharOverFlow=1"), QStringLiteral("PrintMode=2"),
        QStringLiteral("Start"),          QStringLiteral("CharOverFlow=1"),
    };
    // Ensures that the opening and the closing calls compared below are separate entries and
    // cannot overlap in a short recording.
    ASSERT_GE(r.calls.size(), head.size() + 3);
    EXPECT_EQ(r.calls.mid(0, head.size()), head);
    // The last page is closed with NewPage like the others, and maxPage is set after it, when the
    // total is known.
    EXPECT_EQ(r.calls.mid(r.calls.size() - 3),
              (QStringList{QStringLiteral("NewPage"), QStringLiteral("maxPage=1"), QStringLiteral("End")}));
}

// The tables marked, their rows and what the document becomes: pages, the title of each page,
// the rows on each page. Every page has the full grid of 31 slots, the unused ones empty.
TEST(SuuryouSheets, MarkedTablesOnTheGridOfThirtyOneSlots)
{
    const QString summary = QStringLiteral("アンカー工 総括表"), aggregate = QStringLiteral("アンカー工 集計表");
    auto sheet = [](int i) { return QStringLiteral("アンカー設置 (T%1) 計算書").arg(i); };
    struct Case {
        const char* name;
        // The row counts and the marks are independent: a table can have rows and stay unprinted.
        // In the first case there are no sheet tables at all, only the summary and an aggregate
        // that is not marked.
        int summaryRows;
        std::vector<int> sheetRows;
        int aggregateRows;
        int16_t summaryMark;
        std::vector<int16_t> sheetMarks;
        int16_t aggregateMark;
        QStringList titles;  // per page
        std::vector<int> rows; // filled rows per page
    };
    // The cases sit on the page limit: 31 rows must not open a second page, and 32 must leave one
    // row on it. With 40 rows a table splits into 31 + 9, with 35 into 31 + 4, which makes 1 + 3 ×
    // 2 + 2 = 9 pages. A mark of 1 does not print, and a marked table without rows still gets a
    // page with its title.
    const Case cases[] = {
        {"31 rows fill one page", 31, {}, 2, -1, {}, 0, {summary}, {31}},
        {"32 rows take two pages", 1, {32}, 2, 0, {-1}, 0, {sheet(1), sheet(1)}, {31, 1}},
        {"5 + 3 x 40 + 35 rows", 5, {40, 40, 40}, 35, -1, {-1, -1, -1}, -1,
         {summary, sheet(1), sheet(1), sheet(2), sheet(2), sheet(3), sheet(3), aggregate, aggregate},
         {5, 31, 9, 31, 9, 31, 9, 31, 4}},
        {"nothing marked", 5, {3, 3}, 4, 0, {0, 0}, 0, {}, {}},
        {"only -1 prints", 5, {3, 4, 5}, 4, 1, {-1, 0, -1}, 0, {sheet(1), sheet(3)}, {3, 5}},
        {"a table without rows", 5, {0}, 4, 0, {-1}, 0, {sheet(1)}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> rows = c.sheetRows;
        // The fixture asks for the row count by sheet number starting at 1, hence the i - 1 into
        // the vector.
        Design::SuuryouReportTables t = qtyfixture::makeReport(
            static_cast<int>(rows.size()), c.aggregateRows, [&rows](int i) { return rows[static_cast<size_t>(i - 1)]; },
            qtyfixture::defaultQuantity, c.summaryRows);
        mark(t, c.summaryMark, c.sheetMarks, c.aggregateMark);
        RecordingReport r;
        const int16_t pages = PrintSuuryouSheets(r, t);
        // With nothing marked this is 0, and the checks below still expect one Start, maxPage=0
        // and a final End, but no NewPage.
        EXPECT_EQ(pages, c.titles.size());
        EXPECT_EQ(r.count(QStringLiteral("maxPage=%1").arg(c.titles.size())), 1);
        EXPECT_EQ(r.count(QStringLiteral("Start")), 1);
        EXPECT_EQ(r.calls.last(), QStringLiteral("End"));
        const std::vector<DrawingPage> doc = pagesOf(r);
        // Stops here on a wrong page count, because the loop indexes c.titles and c.rows with the
        // page numbers of the recording.
        ASSERT_EQ(doc.size(), static_cast<size_t>(c.titles.size()));
        EXPECT_EQ(r.count(QStringLiteral("NewPage")), c.titles.size());
        for (size_t p = 0; p < doc.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const QString title = c.titles[static_cast<qsizetype>(p)];
            EXPECT_EQ(doc[p][0].fields.value(QStringLiteral("Title")), title);
            // The "<unset>" default makes an absent field differ from an empty one. On the summary
            // and the aggregate the report must therefore set Atari explicitly to an empty text;
            // leaving it out fails.
            EXPECT_EQ(doc[p][0].fields.value(QStringLiteral("Atari"), QStringLiteral("<unset>")),
                      title.endsWith(QStringLiteral("計算書")) ? QStringLiteral("(アンカー1本当たり)") : QString());
            EXPECT_EQ(filled(sheetRows(doc[p])), c.rows[p]);
        }
    }
}

// A table continued on a new page goes on with its next row in the first slot.
TEST(SuuryouSheets, RowsRunOnAcrossPagesInOrder)
{
    // 33 rows put rows 1 to 31 on the first page and rows 32 and 33 in the first two slots of the
    // second.
    Design::SuuryouReportTables t = qtyfixture::makeReport(1, 2, [](int) { return 33; });
    mark(t, 0, {-1}, 0);
    RecordingReport r;
    ASSERT_EQ(PrintSuuryouSheets(r, t), 2);
    const std::vector<DrawingPage> doc = pagesOf(r);
    ASSERT_EQ(doc.size(), 2u);
    const std::vector<Drawing> p1 = sheetRows(doc[0]), p2 = sheetRows(doc[1]);
    ASSERT_EQ(p1.size(), 31u);
    ASSERT_EQ(p2.size(), 31u);
    // Index 30 is the last slot of page one and holds row 31. Together with row 32 in slot 0 of
    // the next page, this shows that no row is lost or repeated at the break.
    EXPECT_EQ(p1[30].fields.value(QStringLiteral("Syubetu1")), QStringLiteral("計種31"));
    EXPECT_EQ(p1[30].fields.value(QStringLiteral("Suuryou")), QStringLiteral("41.000"));
    EXPECT_EQ(p2[0].fields.value(QStringLiteral("Syubetu1")), QStringLiteral("計種32"));
    EXPECT_EQ(p2[0].fields.value(QStringLiteral("Suuryou")), QStringLiteral("42.000"));
    EXPECT_EQ(p2[1].fields.value(QStringLiteral("Saibetu1")), QStringLiteral("細33"));
    // Row 33 has the dash in place of a number, and its unit is printed all the same.
    EXPECT_EQ(p2[1].fields.value(QStringLiteral("Suuryou")), QStringLiteral("－"));
    EXPECT_EQ(p2[1].fields.value(QStringLiteral("Tani")), QStringLiteral("m"));
}

// Of each pair one field gets the text: the second when it is wider than 20, 62 or 10 bytes.
// The remark's width is taken before the loss-rate rewriting, which the calculation sheets
// and the aggregate apply and the summary does not.
TEST(SuuryouSheets, WidthRuleAndLossRateRemarkByTable)
{
    // Each pair of texts sits on the limit of its column. Ten full-width characters are 20 bytes
    // and stay in the first field, eleven are 22 and move. 31 are 62 bytes, and one more single
    // byte makes 63. Five are 10 bytes, and one more makes 11.
    const QString fw10 = QString(10, QChar(u'掘')), fw11 = QString(11, QChar(u'掘'));
    const QString fw31 = QString(31, QChar(u'削')), b63 = fw31 + QStringLiteral("m");
    const QString fw5 = QString(5, QChar(u'備')), b11 = fw5 + QStringLiteral("x");
    const struct {
        const char* column;
        QString text;
        int table; // 0 summary, 1 calculation sheet, 2 aggregate
        QString field, printed;
    } cases[] = {
        {"Syubetu", fw10, 1, QStringLiteral("Syubetu1"), fw10},
        {"Syubetu", fw11, 1, QStringLiteral("Syubetu2"), fw11},
        {"Saibetu", fw31, 0, QStringLiteral("Saibetu1"), fw31},
        {"Saibetu", b63, 0, QStringLiteral("Saibetu2"), b63},
        {"Bikou", fw5, 2, QStringLiteral("Bikou1"), fw5},
        {"Bikou", b11, 2, QStringLiteral("Bikou2"), b11},
        {"Bikou", QStringLiteral("ΣL=12.3m"), 2, QStringLiteral("Bikou1"), QStringLiteral("ΣL=12.3m")},
        {"Bikou", QStringLiteral("ロス率 K=2.2"), 1, QStringLiteral("Bikou2"), QStringLiteral("ロス率    K=2.2")},
        {"Bikou", QStringLiteral("ロス率 K=10.0"), 2, QStringLiteral("Bikou2"), QStringLiteral("ロス率    K=10.0")},
        {"Bikou", QStringLiteral("ロス率 K=2.2"), 0, QStringLiteral("Bikou2"), QStringLiteral("ロス率 K=2.2")},
        // "K=5" is 3 bytes: the first field, rewritten to 10 bytes of text.
        {"Bikou", QStringLiteral("K=5"), 1, QStringLiteral("Bikou1"), QStringLiteral("ロス率    K=5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Design::SuuryouReportTables t = qtyfixture::makeReport(1, 1);
        // Binds to the table itself and not to a copy, so the text written below ends up in the
        // report that is printed.
        QtyTables::Table& table = c.table == 0 ? *t.SoukatuHyou
                                  : c.table == 1 ? *t.KeisanHyouList->Item(1)
                                                 : *t.SyuukeiHyou;
        QtyTables::Row& row = *table.Item(1);
        // The conditional yields a reference to the chosen column, and the assignment goes through
        // it. Any name other than Syubetu or Saibetu falls to Bikou.
        const QString column = QString::fromLatin1(c.column);
        (column == QStringLiteral("Syubetu") ? row.Syubetu : column == QStringLiteral("Saibetu") ? row.Saibetu : row.Bikou) =
            c.text;
        // Only the table under test is marked, and the expected page count of 1 holds only if the
        // fixture delivers the other tables unmarked.
        table.IsPrint = -1;
        RecordingReport r;
        ASSERT_EQ(PrintSuuryouSheets(r, t), 1);
        const std::vector<DrawingPage> doc = pagesOf(r);
        ASSERT_EQ(doc.size(), 1u);
        // Drawing 0 of a page is the title, so drawing 1 is the first row slot, where the changed
        // row 1 is printed.
        const QMap<QString, QString>& f = doc[0][1].fields;
        EXPECT_EQ(f.value(c.field, QStringLiteral("<unset>")), c.printed);
        // Builds the name of the partner field by swapping the last digit, for example Bikou2 to
        // Bikou1. The partner must not be set at all; an empty text in it would fail too.
        const QString other = c.field.left(c.field.size() - 1) + QChar(c.field.endsWith(QLatin1Char('1')) ? u'2' : u'1');
        EXPECT_FALSE(f.contains(other));
    }
}

// A field text that the library refuses shows the overflow warning once for that step, with
// the library's own message first; the rest of the row and of the document still print.
TEST(SuuryouSheets, ARefusedFieldWarnsOncePerStepAndTheRestPrints)
{
    // Two sheets of two rows each, with the second one unmarked, so the document is the summary
    // page and one sheet page.
    Design::SuuryouReportTables t = qtyfixture::makeReport(2, 3, [](int) { return 2; });
    mark(t, -1, {-1, 0}, 0);
    RecordingReport r;
    r.refuseFields = {QStringLiteral("Tani")};
    // Has to exist before the report runs, since the warnings raised during printing are read from
    // it afterwards.
    msg::ScriptedMessages messages;
    EXPECT_EQ(PrintSuuryouSheets(r, t), 2);
    // Four summary rows and two sheet rows: one warning for each refused unit.
    ASSERT_EQ(messages.calls().size(), 6u);
    for (const msg::Request& m : messages.calls()) {
        // Compares the whole text, which fixes both the order (library message first, then the
        // advice) and the absence of anything between them.
        EXPECT_EQ(m.text, QStringLiteral("「Tani」の文字数が多すぎます。") + kOverflow);
        EXPECT_EQ(m.icon(), msg::vbExclamation);
        EXPECT_EQ(m.buttons(), msg::vbOKOnly);
        EXPECT_EQ(m.title, msg::appTitle());
    }
    const std::vector<DrawingPage> doc = pagesOf(r);
    ASSERT_EQ(doc.size(), 2u);
    const std::vector<Drawing> rows = sheetRows(doc[0]);
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(filled(rows), 4);
    // The second row is checked instead of the first to show that a refusal in one row does not
    // disturb the row after it. Label, quantity and remark arrive; the refused unit alone is
    // absent.
    EXPECT_EQ(rows[1].fields.value(QStringLiteral("Syubetu1")), QStringLiteral("総種2"));
    EXPECT_EQ(rows[1].fields.value(QStringLiteral("Suuryou")), QStringLiteral("2.000"));
    EXPECT_EQ(rows[1].fields.value(QStringLiteral("Bikou1")), QStringLiteral("備2"));
    EXPECT_FALSE(rows[1].fields.contains(QStringLiteral("Tani")));
    EXPECT_EQ(r.calls.last(), QStringLiteral("End"));

    // Without a refusal there is no message at all.
    messages.clear();
    // A new recorder refuses nothing while the tables are the same ones, so the warnings above
    // came from the refusal and not from the texts. Getting two pages again also shows that
    // printing leaves the marks in place.
    RecordingReport clean;
    EXPECT_EQ(PrintSuuryouSheets(clean, t), 2);
    EXPECT_TRUE(messages.calls().empty());
}

// ---------------------------------------------------------------- missing tables, fillers

// Tables released when the quantity results window closed, or never built: the report names
// the missing table and starts nothing.
TEST(SuuryouReports, AMissingTableIsNamedAndNothingStarts)
{
    using Tables = Design::SuuryouReportTables;
    // Each case releases one member, or replaces the whole struct by an unbuilt one, and gives the
    // table name the error has to contain. With nothing built, the sheets must name at least the
    // summary and the list at least its list tables.
    const struct {
        const char* name;
        void (*drop)(Tables&);
        bool list;
        QString names;
    } cases[] = {
        {"sheets, summary", [](Tables& t) { t.SoukatuHyou.reset(); }, false, QStringLiteral("総括表")},
        {"sheets, sheet list", [](Tables& t) { t.KeisanHyouList.reset(); }, false, QStringLiteral("計算書の表")},
        {"sheets, aggregate", [](Tables& t) { t.SyuukeiHyou.reset(); }, false, QStringLiteral("集計表")},
        {"list, list tables", [](Tables& t) { t.IchiranHyouList.reset(); }, true, QStringLiteral("一覧表")},
        {"list, aggregate", [](Tables& t) { t.SyuukeiHyou.reset(); }, true, QStringLiteral("集計表")},
        {"sheets, never built", [](Tables& t) { t = Tables{}; }, false, QStringLiteral("総括表")},
        {"list, never built", [](Tables& t) { t = Tables{}; }, true, QStringLiteral("一覧表")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t = qtyfixture::makeReport(2, 3);
        // Marks are set before the drop because mark() dereferences the tables that the case then
        // releases.
        mark(t, -1, {-1, -1}, -1);
        c.drop(t);
        RecordingReport r;
        msg::ScriptedMessages messages;
        int16_t header = 0;
        // Caught by hand and not with EXPECT_THROW because the description is examined.
        // ADD_FAILURE is reached only when the report returns normally.
        try {
            if (c.list)
                PrintSuuryouIchiran(r, t, header);
            else
                PrintSuuryouSheets(r, t);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            // Two separate conditions: the sentence about the table may stand anywhere in the
            // description, while the sentence naming the report must come first.
            EXPECT_TRUE(e.description().contains(c.names + QStringLiteral("がありません。"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().startsWith(c.list ? QStringLiteral("数量計算一覧表を印刷できません。")
                                                          : QStringLiteral("数量計算書を印刷できません。")));
        }
        // The check has to come before the document is opened, so a refused report leaves no begun
        // document behind and shows no message box of its own.
        EXPECT_EQ(r.count(QStringLiteral("Start")), 0);
        EXPECT_TRUE(messages.calls().empty());
    }
}

TEST(SuuryouList, AListTableWhoseRowsDoNotMatchTheAggregateIsRefused)
{
    Design::SuuryouReportTables t = qtyfixture::makeReport(3, 5);
    // List table 2 now has 6 rows against 5 in the aggregate. The list prints remarks and totals
    // from the aggregate beside the list tables' rows of the same number, so unequal tables would
    // put them next to the wrong row.
    t.IchiranHyouList->Item(2)->AddRow();
    RecordingReport r;
    int16_t header = 0;
    try {
        PrintSuuryouIchiran(r, t, header);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        // The error has to identify the list table by its number and state the aggregate's row
        // count, so a user can find the mismatch.
        EXPECT_TRUE(e.description().contains(QStringLiteral("No.2"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("集計表の行数 5")));
    }
    EXPECT_EQ(r.count(QStringLiteral("Start")), 0);
}

// The tables hold display texts; a filler value that slipped into one prints as "－" in the
// quantity and head columns of both reports.
TEST(SuuryouReports, NoFillerValueReachesThePage)
{
    // Six forms of filler: plain numbers, numbers run through the display format and one with a
    // unit attached. Replacing exact matches of a single spelling would not be enough.
    const QStringList fillers{QStringLiteral("-99999"), QStringLiteral("-32768"), QStringLiteral("-1E+308"),
                              vb::Format(QtyTables::kNoQuantity, QStringLiteral("0.000")),
                              vb::Format(vb::kUnsetDouble, QStringLiteral("0.0")), QStringLiteral("-99999.0m")};
    // Values that must come through unchanged, including a zero, an ordinary negative number, a
    // word, an existing dash and an empty text.
    const QStringList kept{QStringLiteral("12.345"), QStringLiteral("0.000"), QStringLiteral("－"),
                           QStringLiteral("-1.500"), QStringLiteral("一式"), QString()};
    const int rows = static_cast<int>(fillers.size() + kept.size());
    // Gives every table the same column and ignores the table number. Rows count from 1: rows 1 to
    // 6 take the fillers, row 7 is kept[0] and row 12 is kept[5].
    auto quantity = [&](int, int row) {
        return row <= fillers.size() ? fillers[row - 1] : kept[row - 1 - fillers.size()];
    };
    Design::SuuryouReportTables t = qtyfixture::makeReport(1, rows, [rows](int) { return rows; }, quantity, rows);
    mark(t, -1, {-1}, -1);
    // The head texts carry a unit after the filler, so the dash has to replace the whole text,
    // unit included.
    t.IchiranHyouList->Item(1)->AncTyouText = QStringLiteral("-1E+308m");
    t.IchiranHyouList->Item(1)->HonsuuText = QStringLiteral("-32768本");

    RecordingReport sheets;
    // Summary, sheet and aggregate have 12 rows each, so each fits on one page. The list needs a
    // single block for its one type.
    ASSERT_EQ(PrintSuuryouSheets(sheets, t), 3);
    RecordingReport list;
    int16_t header = 0;
    ASSERT_EQ(PrintSuuryouIchiran(list, t, header), 1);
    // Searches every field of every drawing in both documents for pieces of the fillers, so a
    // filler that is only partly rewritten or shows up in an unexpected field is found as well.
    for (const RecordingReport* r : {&sheets, &list})
        for (const DrawingPage& page : pagesOf(*r))
            for (const Drawing& d : page)
                for (auto f = d.fields.cbegin(); f != d.fields.cend(); ++f) {
                    EXPECT_FALSE(f.value().contains(QStringLiteral("99999"))) << f.key().toStdString();
                    EXPECT_FALSE(f.value().contains(QStringLiteral("32768"))) << f.key().toStdString();
                    EXPECT_FALSE(f.value().contains(QStringLiteral("E+"))) << f.key().toStdString();
                }
    const std::vector<Drawing> listRows =
        gridRows(pagesOf(list)[0], QStringLiteral("SuuryouIchiranTitle.vfm"), QStringLiteral("SuuryouIchiranRow.vfm"),
                 QStringLiteral("SuuryouIchiranLine.vfm"), QStringLiteral("SuuryouIchiranTotalLine.vfm"));
    ASSERT_EQ(listRows.size(), 31u);
    for (int k = 0; k < rows; ++k) {
        const QString want = k < fillers.size() ? QStringLiteral("－") : kept[k - fillers.size()];
        // Suuryou1 is the type's own column and Suuryou14 the total from the aggregate. Both must
        // follow the same replacement rule.
        EXPECT_EQ(listRows[static_cast<size_t>(k)].fields.value(QStringLiteral("Suuryou1")), want) << k;
        EXPECT_EQ(listRows[static_cast<size_t>(k)].fields.value(QStringLiteral("Suuryou14")), want) << k;
    }
    // Copied by value because the vector returned by pagesOf ends with this statement; a reference
    // into it would dangle.
    const Drawing head = pagesOf(list)[0][0];
    EXPECT_EQ(head.fields.value(QStringLiteral("Anctyo1")), QStringLiteral("－"));
    EXPECT_EQ(head.fields.value(QStringLiteral("Hon1")), QStringLiteral("－"));
}

// ---------------------------------------------------------------- quantity list

TEST(SuuryouList, SetUpAndClosingCalls)
{
    // No table is marked here, and the list is still expected to print its page.
    Design::SuuryouReportTables t = qtyfixture::makeReport(1, 3);
    RecordingReport r;
    int16_t header = 0;
    EXPECT_EQ(PrintSuuryouIchiran(r, t, header), 1);
    // Differs from the sheets in the margin: 0 is in force at Start, and 1000 is set directly
    // after it, which is where the title is then drawn.
    const QStringList head{
        QStringLiteral("OutDevice=5"),    QStringLiteral("ImageFileName=ANC_SET.rdf"),
        QStringLiteral("ImageWidth=0"),   QStringLiteral("ImageHeight=0"),
        QStringLiteral("TopMargin=0"),    QStringLiteral("FormName=SuuryouIchiranTitle.vfm"),
        QStringLiteral("CharOverFlow=1"), QStringLiteral("PrintMode=2"),
        QStringLiteral("Start"),          QStringLiteral("TopMargin=1000"),
    };
    EXPECT_EQ(r.calls.mid(0, head.size()), head);
    // Set once, before Start, whereas the sheets repeat it after Start.
    EXPECT_EQ(r.count(QStringLiteral("CharOverFlow=1")), 1);
    EXPECT_EQ(r.calls.mid(r.calls.size() - 3),
              (QStringList{QStringLiteral("NewPage"), QStringLiteral("maxPage=1"), QStringLiteral("End")}));
}

// n anchor types in blocks of 14 columns, 40 rows: every block two pages with the heads
// repeated, the last block with "合計" and the totals in column 14 and the total-column frame
// on each of its pages; with n a multiple of 14 (0 included) the last block holds only the
// aggregate's labels, remarks and totals.
TEST(SuuryouList, BlocksOfFourteenColumnsWithTheTotalInTheLast)
{
    // The counts surround the block size. 13 types fill one block exactly, with the total as its
    // 14th column. 14 types already need a second block because column 14 is taken by a type, and
    // 28 need a third.
    for (int n : {0, 1, 13, 14, 15, 28}) {
        SCOPED_TRACE(n);
        const int rowCount = 40;
        Design::SuuryouReportTables t = qtyfixture::makeReport(n, rowCount);
        // Gives the aggregate labels that differ from those of the list tables, so the checks
        // below can tell which table a printed label was read from.
        for (int k = 1; k <= rowCount; ++k)
            t.SyuukeiHyou->Item(k)->Syubetu = QStringLiteral("集種%1").arg(k);
        RecordingReport r;
        int16_t header = 0;
        // Integer division: n = 13 gives 1, n = 14 and 15 give 2, n = 28 gives 3. The extra block
        // guarantees a free column for the total.
        const int blocks = n / 14 + 1;
        ASSERT_EQ(PrintSuuryouIchiran(r, t, header), blocks * 2);
        EXPECT_EQ(r.count(QStringLiteral("maxPage=%1").arg(blocks * 2)), 1);
        const std::vector<DrawingPage> doc = pagesOf(r);
        ASSERT_EQ(doc.size(), static_cast<size_t>(blocks * 2));
        for (int p = 0; p < blocks * 2; ++p) {
            SCOPED_TRACE(p + 1);
            // Each block takes two consecutive pages, so page index 3 belongs to block 1, whose
            // first column is type 15.
            const int b = p / 2, base = 14 * b;
            const bool last = b == blocks - 1;
            // Number of type columns in the block. For n = 15 the last block has 1, for n = 28 it
            // has 0.
            const int m = last ? n - base : 14;
            const DrawingPage& page = doc[static_cast<size_t>(p)];
            const std::vector<Drawing> rows = gridRows(
                page, QStringLiteral("SuuryouIchiranTitle.vfm"), QStringLiteral("SuuryouIchiranRow.vfm"),
                QStringLiteral("SuuryouIchiranLine.vfm"), last ? QStringLiteral("SuuryouIchiranTotalLine.vfm") : QString());
            ASSERT_EQ(rows.size(), 31u);
            const QMap<QString, QString>& h = page[0].fields;
            EXPECT_EQ(h.value(QStringLiteral("Title")), QStringLiteral("アンカー設置 数量計算一覧表"));
            EXPECT_EQ(h.value(QStringLiteral("HyoujiType")), QStringLiteral("(アンカー長別一覧)"));
            for (int c = 1; c <= 14; ++c) {
                const int type = base + c;
                const QString no = QStringLiteral("AncNo%1").arg(c), len = QStringLiteral("Anctyo%1").arg(c),
                              hon = QStringLiteral("Hon%1").arg(c);
                if (c <= m) {
                    EXPECT_EQ(h.value(no), QStringLiteral("No.%1").arg(type));
                    // The expected texts follow the fixture's numbering: type 1 is 6.0m long with
                    // 2 anchors, type 15 is 20.0m with 30.
                    EXPECT_EQ(h.value(len), QStringLiteral("%1.0m").arg(5 + type));
                    EXPECT_EQ(h.value(hon), QStringLiteral("%1本").arg(type * 2));
                } else {
                    EXPECT_FALSE(h.contains(no)) << c;
                    EXPECT_FALSE(h.contains(hon)) << c;
                    // Only the last block gets here, since the others have 14 types. The word for
                    // the total stands in the length field of column 14, while the number and
                    // count fields above and below it stay unset.
                    EXPECT_EQ(h.value(len, QStringLiteral("<unset>")),
                              c == 14 && last ? QStringLiteral("合計") : QStringLiteral("<unset>"))
                        << c;
                }
            }
            // Rows 1 to 31 on the first page of a block, 32 to 40 on the second.
            const int first = p % 2 == 0 ? 1 : 32;
            EXPECT_EQ(filled(rows), p % 2 == 0 ? 31 : 9);
            for (int i = 0; i < (p % 2 == 0 ? 31 : 9); ++i) {
                const int k = first + i;
                const QMap<QString, QString>& f = rows[static_cast<size_t>(i)].fields;
                // Labels come from a list table of the block. A block without types has none, so
                // they are taken from the aggregate instead.
                EXPECT_EQ(f.value(QStringLiteral("Syubetu1")),
                          m == 0 ? QStringLiteral("集種%1").arg(k) : QStringLiteral("一種%1").arg(k));
                EXPECT_EQ(f.value(QStringLiteral("Bikou1")), QStringLiteral("備%1").arg(k)); // the aggregate's
                // Stops at 13 because column 14 has two meanings and is checked on its own below.
                // Columns past the last type must be unset, not blank.
                for (int c = 1; c <= 13; ++c)
                    EXPECT_EQ(f.value(QStringLiteral("Suuryou%1").arg(c), QStringLiteral("<unset>")),
                              c <= m ? qtyfixture::defaultQuantity(base + c, k) : QStringLiteral("<unset>"))
                        << k << " " << c;
                // Column 14 holds the aggregate's quantity (table number 0 in the fixture) in the
                // last block, and the block's 14th type in an earlier one.
                EXPECT_EQ(f.value(QStringLiteral("Suuryou14"), QStringLiteral("<unset>")),
                          last ? qtyfixture::defaultQuantity(0, k)
                               : (m == 14 ? qtyfixture::defaultQuantity(base + 14, k) : QStringLiteral("<unset>")));
            }
        }
    }
}

TEST(SuuryouList, TheHeaderKindChoosesTheLengthAndItsCaption)
{
    // Kind 0 prints the anchor length and any of the tested other kinds the total length. In the
    // fixture type 1 has 6.0 and 7.5, so the two cannot be confused.
    const struct {
        int16_t header;
        QString caption, length;
    } cases[] = {
        {0, QStringLiteral("(アンカー長別一覧)"), QStringLiteral("6.0m")},
        {1, QStringLiteral("(全長[テンドン長]別一覧)"), QStringLiteral("7.5m")},
        {2, QStringLiteral("(全長[テンドン長]別一覧)"), QStringLiteral("7.5m")},
    };
    for (const auto& c : cases) {
        Design::SuuryouReportTables t = qtyfixture::makeReport(1, 2);
        RecordingReport r;
        // A local copy, since the cases are const and the report takes a modifiable variable. The
        // check after the call makes sure that the value is left as it was.
        int16_t header = c.header;
        ASSERT_EQ(PrintSuuryouIchiran(r, t, header), 1);
        EXPECT_EQ(header, c.header);
        const Drawing h = pagesOf(r)[0][0];
        EXPECT_EQ(h.fields.value(QStringLiteral("HyoujiType")), c.caption) << c.header;
        EXPECT_EQ(h.fields.value(QStringLiteral("Anctyo1")), c.length) << c.header;
    }
}

TEST(SuuryouList, ListTablesWithoutRowsGiveOneEmptyPagePerBlock)
{
    // 15 types make two blocks, and without rows each shrinks to one page. That page still has its
    // title, 31 blank slots and closing line, and the last one has the frame.
    Design::SuuryouReportTables t = qtyfixture::makeReport(15, 0);
    RecordingReport r;
    int16_t header = 0;
    ASSERT_EQ(PrintSuuryouIchiran(r, t, header), 2);
    const std::vector<DrawingPage> doc = pagesOf(r);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(filled(gridRows(doc[1], QStringLiteral("SuuryouIchiranTitle.vfm"), QStringLiteral("SuuryouIchiranRow.vfm"),
                              QStringLiteral("SuuryouIchiranLine.vfm"), QStringLiteral("SuuryouIchiranTotalLine.vfm"))),
              0);
}

// ---------------------------------------------------------------- the real library and forms

namespace {

// Long texts in the first rows, so that both fields of every pair are drawn.
void widen(QtyTables::Table& t)
{
    // Two rows are needed for the texts below; shorter tables are left as they are.
    if (t.Count() < 2)
        return;
    QtyTables::Row& a = *t.Item(1);
    // Row 1 goes over every limit: 22 bytes against 20, 64 against 62 and 12 against 10, so its
    // texts go to the second fields.
    a.Syubetu = QString(11, QChar(u'掘'));
    a.Saibetu = QString(32, QChar(u'削'));
    a.Bikou = QStringLiteral("ロス率 K=2.2");
    QtyTables::Row& b = *t.Item(2);
    // "ΣL=123.4m" is exactly 10 bytes and therefore still belongs in the first remark field. With
    // the remark of row 1, a page shows both Bikou fields.
    b.Bikou = QStringLiteral("ΣL=123.4m");
}

// A report with long texts in every kind of table. The summary is fixed at 5 rows, one page, while
// the other tables get `rows` rows.
Design::SuuryouReportTables wideReport(int types, int rows)
{
    Design::SuuryouReportTables t = qtyfixture::makeReport(types, rows, [rows](int) { return rows; },
                                                           qtyfixture::defaultQuantity, 5);
    widen(*t.SoukatuHyou);
    widen(*t.SyuukeiHyou);
    for (int i = 1; i <= types; ++i) {
        widen(*t.KeisanHyouList->Item(i));
        widen(*t.IchiranHyouList->Item(i));
    }
    return t;
}

// Looks for a horizontal line at exactly y. The minimum width of 30 keeps thinner rules at the
// same height from being taken for the closing line.
bool hasLineAt(const ReportPage& page, double y)
{
    for (const PageLine& l : page.lines)
        if (l.y1 == y && l.y2 == y && l.width >= 30)
            return true;
    return false;
}

} // namespace

TEST(SuuryouReportsForms, TheSheetsFindEveryPartAndFieldInTheShippedForms)
{
    // Has to be in place before the report runs, because the forms are looked up in the program
    // folder. It stays for the whole test.
    ProgramFolder folder(kAssets);
    Design::SuuryouReportTables t = wideReport(3, 40);
    mark(t, -1, {-1, -1, -1}, -1);
    msg::ScriptedMessages messages;
    Vireolib80::Report r;
    // One page for the summary's 5 rows, two for each of the three sheets and two for the
    // aggregate, as 40 rows split into 31 + 9.
    ASSERT_EQ(PrintSuuryouSheets(r, t), 1 + 3 * 2 + 2);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
    EXPECT_TRUE(messages.calls().empty());
    const ReportDocument& doc = r.Document();
    ASSERT_EQ(doc.pageCount(), 9);
    for (const ReportPage& page : doc.pages) {
        EXPECT_FALSE(page.landscape());
        EXPECT_TRUE(hasLineAt(page, 27200));
        for (const PageText& text : page.texts)
            EXPECT_LE(text.box.y + text.box.h, 27200) << text.text.toStdString();
    }
    // Page indexes: 0 is the summary, 1 and 2 the first sheet, 3 to 6 the other two sheets, 7 and
    // 8 the aggregate.
    EXPECT_EQ(doc.pages[0].fieldText(QStringLiteral("Title")), QStringLiteral("アンカー工 総括表"));
    EXPECT_EQ(doc.pages[0].fieldText(QStringLiteral("Syubetu2")), QString(11, QChar(u'掘')));
    // The summary keeps the remark as entered, with one space. The same text on the sheet page
    // below has the four spaces of the rewriting.
    EXPECT_EQ(doc.pages[0].fieldText(QStringLiteral("Bikou2")), QStringLiteral("ロス率 K=2.2"));
    EXPECT_EQ(doc.pages[2].fieldText(QStringLiteral("Title")), QStringLiteral("アンカー設置 (T1) 計算書"));
    EXPECT_EQ(doc.pages[2].fieldText(QStringLiteral("Atari")), QStringLiteral("(アンカー1本当たり)"));
    EXPECT_EQ(doc.pages[1].fieldText(QStringLiteral("Saibetu2")), QString(32, QChar(u'削')));
    EXPECT_EQ(doc.pages[1].fieldText(QStringLiteral("Bikou2")), QStringLiteral("ロス率    K=2.2"));
    EXPECT_EQ(doc.pages[7].fieldText(QStringLiteral("Bikou1")), QStringLiteral("ΣL=123.4m"));
    // The second page of the aggregate starts with row 32, whose label is the first Syubetu1 on
    // that page.
    EXPECT_EQ(doc.pages[8].fieldText(QStringLiteral("Syubetu1")), QStringLiteral("一種32"));
}

TEST(SuuryouReportsForms, TheListFindsEveryPartAndFieldInTheShippedForms)
{
    ProgramFolder folder(kAssets);
    // No types (the total alone), a block filled up by 13 types and the total, and a second block
    // holding one type.
    for (int n : {0, 13, 15}) {
        for (int16_t header : {0, 1}) {
            // The trace number joins both loop values: 151 means n = 15 with header kind 1.
            SCOPED_TRACE(n * 10 + header);
            Design::SuuryouReportTables t = wideReport(n, 40);
            Vireolib80::Report r;
            const int blocks = n / 14 + 1;
            ASSERT_EQ(PrintSuuryouIchiran(r, t, header), blocks * 2);
            ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
            const ReportDocument& doc = r.Document();
            ASSERT_EQ(doc.pageCount(), blocks * 2);
            for (int p = 0; p < doc.pageCount(); ++p) {
                const ReportPage& page = doc.pages[static_cast<size_t>(p)];
                EXPECT_FALSE(page.landscape());
                EXPECT_TRUE(hasLineAt(page, 27200));
                // The total-column frame: a heavy box from the heads down to the closing line.
                bool frame = false;
                for (const PageRect& rect : page.rects)
                    frame = frame || (rect.width >= 40 && rect.box.y == 1500 && rect.box.y + rect.box.h == 27200);
                // Compared as two booleans, so a frame on a page of an earlier block fails just
                // like one that is absent from the last block.
                EXPECT_EQ(frame, p / 2 == blocks - 1) << p;
                EXPECT_EQ(page.fieldText(QStringLiteral("Anctyo14")) == QStringLiteral("合計"), p / 2 == blocks - 1);
            }
            const ReportPage& last = doc.pages.back();
            // The last page begins with row 32, so this is the total of that row.
            EXPECT_EQ(last.fieldText(QStringLiteral("Suuryou14")), qtyfixture::defaultQuantity(0, 32));
            // Without types the last block has no number heads. Otherwise its first column is type
            // n - n % 14 + 1, which is 1 for n = 13 and 15 for n = 15.
            if (n % 14 != 0) {
                EXPECT_EQ(last.fieldText(QStringLiteral("AncNo1")), QStringLiteral("No.%1").arg(n - n % 14 + 1));
            }
            EXPECT_TRUE(doc.pages[0].hasField(QStringLiteral("Syubetu2")));
            EXPECT_TRUE(doc.pages[0].hasField(QStringLiteral("Saibetu2")));
            // The remarks are the aggregate's, with the loss-rate rewriting applied: row 1 fills
            // Bikou2 and row 2 fills Bikou1.
            EXPECT_EQ(doc.pages[0].fieldText(QStringLiteral("Bikou2")), QStringLiteral("ロス率    K=2.2"));
            EXPECT_EQ(doc.pages[0].fieldText(QStringLiteral("Bikou1")), QStringLiteral("ΣL=123.4m"));
        }
    }
}

// A 細別 that wraps onto more lines than a row slot holds (80 full-width characters in the
// 5.5 pt field 3000 wide: 19 a line, 5 lines of 5.5 × 35.28 × 1.15 = 223.1, 1215.7 with the
// margin) takes two slots, its frames 1600 high; the rows after it move down one slot, so the
// first page holds rows 1 to 30 and the closing line stays at 27200.
TEST(SuuryouReportsForms, ARowWhoseTextsNeedMoreLinesGrowsBySlots)
{
    ProgramFolder folder(kAssets);
    Design::SuuryouReportTables t = wideReport(1, 40);
    const QString longDetail(80, QChar(u'材'));
    // 80 full-width characters are 160 bytes, well over 62, so the text is drawn through Saibetu2.
    t.IchiranHyouList->Item(1)->Item(3)->Saibetu = longDetail;
    Vireolib80::Report r;
    int16_t header = 0;
    ASSERT_EQ(PrintSuuryouIchiran(r, t, header), 2);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
    const ReportDocument& doc = r.Document();
    const ReportPage& first = doc.pages[0];
    const PageText* grown = nullptr;
    // Start at 0 so that a label not found on the page fails the position checks below.
    double row4 = 0, row30 = 0;
    // Finds the drawn texts by their content. The pointer kept for the long one stays usable
    // because the report and its document outlive it and are not printed again.
    for (const PageText& text : first.texts) {
        if (text.text == longDetail)
            grown = &text;
        if (text.text == QStringLiteral("一種4"))
            row4 = text.box.y;
        if (text.text == QStringLiteral("一種30"))
            row30 = text.box.y;
        EXPECT_LE(text.box.y + text.box.h, 27200) << text.text.toStdString();
    }
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->source, QStringLiteral("Saibetu2"));
    // Row 3 stands in slot index 2, at 2400 + 1600 = 4000, and fills slots 2 and 3 down to 5600,
    // which is where row 4 has to begin.
    EXPECT_EQ(grown->box.y, 1000 + 1400 + 2 * 800);
    EXPECT_EQ(grown->box.h, 1600);
    EXPECT_EQ(row4, 1000 + 1400 + 4 * 800);
    // Shifted by one, row 30 takes slot index 30 at 26400, the last of the page. Row 31 therefore
    // opens the second page, and the document still has two pages.
    EXPECT_EQ(row30, 1000 + 1400 + 30 * 800);
    EXPECT_TRUE(hasLineAt(first, 27200));
    EXPECT_FALSE(first.textList().contains(QStringLiteral("一種31")));
    EXPECT_TRUE(doc.pages[1].textList().contains(QStringLiteral("一種31")));
}

// A missing form stops the sheets with its name; the warning names the file as well.
TEST(SuuryouReportsForms, AMissingFormIsNamed)
{
    QTemporaryDir empty;
    // Points the program folder at a directory without forms. Declared after the directory, it is
    // destroyed before the directory is removed.
    ProgramFolder folder(empty.path());
    Design::SuuryouReportTables t = qtyfixture::makeReport(1, 2);
    mark(t, -1, {0}, 0);
    msg::ScriptedMessages messages;
    Vireolib80::Report r;
    // The return value is not examined. This failure is reported through failed() and the message
    // box, whereas an absent table raises an exception.
    PrintSuuryouSheets(r, t);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.failureMessage().contains(QStringLiteral("SuuryouTitle.vfm"))) << r.failureMessage().toStdString();
    ASSERT_FALSE(messages.calls().empty());
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("SuuryouTitle.vfm")));
    // The same advice about overflowing digits is appended here, although the cause is a form that
    // was not found: the sheets put it after whatever message the library gives.
    EXPECT_TRUE(messages.calls()[0].text.endsWith(kOverflow));
}
