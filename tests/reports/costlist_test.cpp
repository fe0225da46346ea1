// The cost list of the result patterns: its call sequence on the recording report (pages, rows
// per page, positions at a scale, the forms of every family and variant, the header's
// alternatives, the row's edge cases, no filler value on the page, a library error passing to
// the caller), and the real library on the shipped forms (every form has every field it is
// given, everything lies on the landscape page, the header's numbers in the Word masks).
#include "costlistcase.h"
#include "fakes/recordingreport.h"
#include "reports/costlist.h"
#include "reports/vireolib.h"

#include "platform/appfolder.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "model/design.h"
#include "reports_support.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace reports;
using reporttest::Built;
using reporttest::kAssets;
using reporttest::textOf;
using testsupport::RecordingReport;

namespace {

// Points the program folder at a given path while the object lives. The path is one shared
// setting, so the object must stay in scope for the whole call that looks up forms. The callers
// here pass the path with its closing slash.
class Folder {
public:
    // The setting is replaced at once and the former path is not kept, so two of these objects
    // must not be nested: the inner one would leave the outer one with an empty path.
    explicit Folder(const QString& path) { appfolder::setAppPath(path); }
    // Sets the path to empty rather than to what it was before. It also runs when the list ends
    // with an exception, so a failing test does not pass its folder on to the next one.
    ~Folder() { appfolder::setAppPath(QString()); }
};

// What was drawn: the form and the position of each DrawForm, page by page.
struct Draw {
    // The file name as the recorder writes it after "FormName=", such as "List_Header.vfm".
    QString form;
    // Kept as the recorded text, so that a position such as "3042.6" is compared digit by digit
    // without a tolerance.
    QString top;
    bool operator==(const Draw&) const = default;
};
using Page = std::vector<Draw>;

// Replays the call log like a small state machine. The form and the top margin last set stay in
// force until they are set again, across draws and pages, so ten rows drawn after one FormName
// with ten TopMargin calls give ten entries with the same form.
std::vector<Page> drawsByPage(const RecordingReport& r)
{
    // The first page is open from the start without a NewPage call, so the list begins with one
    // empty page.
    std::vector<Page> pages(1);
    QString form, top;
    for (const QString& c : r.calls) {
        // The number given to mid() is the length of the prefix: 9 characters for "FormName=", 10
        // for "TopMargin=". If the recorder's wording changes, both numbers must change with it.
        if (c.startsWith(QStringLiteral("FormName=")))
            form = c.mid(9);
        else if (c.startsWith(QStringLiteral("TopMargin=")))
            top = c.mid(10);
        else if (c == QStringLiteral("DrawForm"))
            pages.back().push_back({form, top});
        else if (c == QStringLiteral("NewPage"))
            pages.emplace_back();
    }
    // NewPage also closes the last page, so a finished list leaves one empty entry at the end.
    // Without this step the size would be one more than the number of NewPage calls. A draw made
    // after the last NewPage would be dropped here too.
    pages.pop_back(); // after the last NewPage
    return pages;
}

// The fields set before each DrawForm of `form`, in order: name → recorded value.
std::vector<QMap<QString, QString>> fieldsOf(const RecordingReport& r, const QString& formPrefix)
{
    // One map for each draw of a matching form. A form that is named but not drawn gives no entry,
    // which is why the title named while the report opens does not count as a title of the list.
    std::vector<QMap<QString, QString>> out;
    QMap<QString, QString> current;
    bool inside = false;
    for (const QString& c : r.calls) {
        if (c.startsWith(QStringLiteral("FormName="))) {
            // A prefix is enough, so "List_Row_" finds the rows of any family and variant. Naming
            // any form empties the collected fields, so values set for one form are not counted
            // for the next.
            inside = c.mid(9).startsWith(formPrefix);
            current.clear();
        } else if (inside && c.startsWith(QStringLiteral("Field "))) {
            // The name lies between "Field " (6 characters) and the first equals sign; the rest is
            // the value with its type mark. "Field 番号=(int)1" gives 番号 → "(int)1". A field set
            // twice before a draw keeps its last value.
            const qsizetype eq = c.indexOf(QLatin1Char('='));
            current.insert(c.mid(6, eq - 6), c.mid(eq + 1));
        } else if (inside && c == QStringLiteral("DrawForm")) {
            // A draw without any field still adds an empty map. The title test needs this for the
            // engine type whose title gets no fields.
            out.push_back(current);
            current.clear();
        }
    }
    return out;
}

// Runs the list on the recorder with the program folder set for the length of the call. The scale
// is in percent, and any withDays other than 0 asks for the forms with day columns. The result is
// the page count that the list itself returns.
int16_t buildCostList(RecordingReport& r, const CostListContext& c, int16_t scale = 100, int16_t withDays = 0)
{
    Folder folder(QStringLiteral("/program/"));
    return PrintCostList(r, c, scale, withDays);
}

// Builds the list and returns the fields of its single row, so the context must hold exactly one
// pattern.
QMap<QString, QString> oneRow(const CostListContext& c, int16_t withDays = 0)
{
    RecordingReport r;
    buildCostList(r, c, 100, withDays);
    const auto rows = fieldsOf(r, QStringLiteral("List_Row_"));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The empty map returned below then keeps front() from being called on an empty list.
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? QMap<QString, QString>() : rows.front();
}

// The same for the header, which is expected once in a list whatever the number of patterns.
QMap<QString, QString> header(const CostListContext& c)
{
    RecordingReport r;
    buildCostList(r, c);
    const auto h = fieldsOf(r, QStringLiteral("List_Header"));
    EXPECT_EQ(h.size(), 1u);
    return h.empty() ? QMap<QString, QString>() : h.front();
}

} // namespace

// ---- pages ----

TEST(CostList, PagesHoldTenRowsThenTwentyFiveAndEveryPageIsClosed)
{
    // A number of patterns and how they must be spread over the pages; the size of `rows` is
    // therefore also the expected page count.
    struct Case {
        int n;
        std::vector<int> rows; // the rows of each page
    };
    // 500 patterns: 10 on page 1, then 19 full pages with 19 × 25 = 475, which makes 485, and the
    // remaining 15 on page 21.
    std::vector<int> fiveHundred{10};
    for (int p = 2; p <= 20; ++p)
        fiveHundred.push_back(25);
    fiveHundred.push_back(15);
    const Case cases[] = {
        {0, {0}}, {10, {10}}, {11, {10, 1}}, {35, {10, 25}}, {36, {10, 25, 1}}, {500, fiveHundred},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        RecordingReport r;
        const int16_t pages = buildCostList(r, costlistcase::make(k.n));
        // Fatal, because the loop below reads k.rows by page and would run past its end if the
        // counts differed.
        ASSERT_EQ(pages, static_cast<int16_t>(k.rows.size()));
        // The page count worked out beforehand must agree with the one reached by building the
        // list.
        EXPECT_EQ(CostListPageCount(k.n), pages);
        EXPECT_EQ(r.count(QStringLiteral("NewPage")), pages);
        EXPECT_EQ(r.calls.last(), QStringLiteral("End"));
        // The last page is closed like the others, directly before End; this is also what lets
        // drawsByPage drop its last entry.
        EXPECT_EQ(r.calls[r.calls.size() - 2], QStringLiteral("NewPage"));
        EXPECT_EQ(r.count(QStringLiteral("FormName=List_Header.vfm")), 1);

        const std::vector<Page> drawn = drawsByPage(r);
        ASSERT_EQ(drawn.size(), k.rows.size());
        // The rows of all pages in one sequence, while `drawn` is split by page. `next` runs on
        // across the pages to join the two.
        const auto numbers = fieldsOf(r, QStringLiteral("List_Row_"));
        size_t next = 0;
        for (size_t p = 0; p < drawn.size(); ++p) {
            const Page& page = drawn[p];
            // page number, [header,] title, the rows, the end line
            const size_t fixed = p == 0 ? 4 : 3;
            // With 36 patterns the pages have 4 + 10 = 14, 3 + 25 = 28 and 3 + 1 = 4 draws. Fatal,
            // since the lines below read the page by position.
            ASSERT_EQ(page.size(), fixed + static_cast<size_t>(k.rows[p])) << "page " << p + 1;
            EXPECT_EQ(page.front().form, QStringLiteral("ページ.vfm"));
            EXPECT_EQ(page.back().form, QStringLiteral("List_EndLine_Genba.vfm"));
            // The second draw is the header on page 1 and the title on later pages, so the title
            // is repeated but the header is not.
            EXPECT_EQ(page[1].form, p == 0 ? QStringLiteral("List_Header.vfm") : QStringLiteral("List_Title_Genba.vfm"));
            // the rows of the page are the next patterns, in order
            for (int i = 0; i < k.rows[p]; ++i, ++next)
                ASSERT_EQ(numbers[next].value(QStringLiteral("番号")), QStringLiteral("(int)%1").arg(next + 1));
        }
        // `next` has grown by the expected rows, so this confirms that the page split written in
        // the table adds up to n.
        EXPECT_EQ(next, static_cast<size_t>(k.n));
    }
}

// One page for up to 10 patterns, also for 0 or a negative number, then one more for each started
// group of 25. 485 gives 1 + 475 / 25 = 20 pages, and 486 starts page 21.
TEST(CostList, PageCountRule)
{
    const std::pair<int, int16_t> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {10, 1}, {11, 2}, {35, 2},
                                             {36, 3}, {60, 3}, {61, 4}, {485, 20}, {486, 21}, {500, 21}};
    for (const auto& [n, pages] : cases)
        EXPECT_EQ(CostListPageCount(n), pages) << n;
}

// The pattern made here is not of the Niji family (its rows use the Genba forms), so the Niji name
// in the opening shows that this first form does not depend on the context.
TEST(CostList, OpensALandscapeReportOnTheNijiTitleWhateverTheFamily)
{
    RecordingReport r;
    buildCostList(r, costlistcase::make(1));
    const QStringList expected{
        QStringLiteral("OutDevice=5"),
        QStringLiteral("SetPrinter=1"),
        QStringLiteral("ImageFileName=ANC_SET.rdf"),
        QStringLiteral("ImageWidth=0"),
        QStringLiteral("ImageHeight=0"),
        QStringLiteral("TopMargin=0"),
        QStringLiteral("LeftMargin=0"),
        QStringLiteral("SetPrinter=3"),
        QStringLiteral("PrinterDevMode=2,9,2970,2100,,,1,,1,,,1,"),
        QStringLiteral("FormName=List_Title_Niji.vfm"),
        QStringLiteral("CharOverFlow=1"),
        QStringLiteral("PrintMode=2"),
        QStringLiteral("Start"),
    };
    // Compares the order as well as the values, from the first call up to Start. What follows
    // Start is left to the other tests.
    EXPECT_EQ(r.calls.mid(0, expected.size()), expected);
}

// Title at 8700 on page 1 and at 0 later; rows 520 apart; the end line at the last row's
// position (or the title's on a page without rows); at 50 % half of every step; at 33 % the
// position read back is rounded, not cut.
TEST(CostList, PositionsFollowTheScale)
{
    struct Case {
        int n;
        // In percent; 100 is full size.
        int16_t scale;
        std::vector<Page> pages;
    };
    // Expected draws of page 1. The first position is the title's, each further one a row's, and
    // the last is used again for the end line. With a single position the title and the end line
    // share it, which is the page without rows. The page number stays at -8700 and the header at 0
    // at every scale tested.
    auto page1 = [](std::vector<QString> tops) {
        Page p{{QStringLiteral("ページ.vfm"), QStringLiteral("-8700")}, {QStringLiteral("List_Header.vfm"), QStringLiteral("0")}};
        p.push_back({QStringLiteral("List_Title_Genba.vfm"), tops.front()});
        for (size_t i = 1; i < tops.size(); ++i)
            p.push_back({QStringLiteral("List_Row_Genba.vfm"), tops[i]});
        p.push_back({QStringLiteral("List_EndLine_Genba.vfm"), tops.back()});
        return p;
    };
    // The same for a later page: no header, so the title directly follows the page number.
    auto later = [](std::vector<QString> tops) {
        Page p{{QStringLiteral("ページ.vfm"), QStringLiteral("-8700")}};
        p.push_back({QStringLiteral("List_Title_Genba.vfm"), tops.front()});
        for (size_t i = 1; i < tops.size(); ++i)
            p.push_back({QStringLiteral("List_Row_Genba.vfm"), tops[i]});
        p.push_back({QStringLiteral("List_EndLine_Genba.vfm"), tops.back()});
        return p;
    };
    // At 33 % the title is at 8700 × 0.33 = 2871 and a step is 520 × 0.33 = 171.6. The first row
    // is at 3042.6, which is read back as 3043, so the second is at 3214.6; that is read back as
    // 3215 and gives 3386.6. Cutting instead of rounding would put the second row at 3213.6. At
    // 100 % and 50 % the steps are whole numbers and rounding changes nothing.
    const Case cases[] = {
        {0, 100, {page1({QStringLiteral("8700")})}},
        {2, 100, {page1({QStringLiteral("8700"), QStringLiteral("9220"), QStringLiteral("9740")})}},
        {11, 100,
         {page1({QStringLiteral("8700"), QStringLiteral("9220"), QStringLiteral("9740"), QStringLiteral("10260"),
                 QStringLiteral("10780"), QStringLiteral("11300"), QStringLiteral("11820"), QStringLiteral("12340"),
                 QStringLiteral("12860"), QStringLiteral("13380"), QStringLiteral("13900")}),
          later({QStringLiteral("0"), QStringLiteral("520")})}},
        {11, 50,
         {page1({QStringLiteral("4350"), QStringLiteral("4610"), QStringLiteral("4870"), QStringLiteral("5130"),
                 QStringLiteral("5390"), QStringLiteral("5650"), QStringLiteral("5910"), QStringLiteral("6170"),
                 QStringLiteral("6430"), QStringLiteral("6690"), QStringLiteral("6950")}),
          later({QStringLiteral("0"), QStringLiteral("260")})}},
        {3, 33,
         {page1({QStringLiteral("2871"), QStringLiteral("3042.6"), QStringLiteral("3214.6"),
                 QStringLiteral("3386.6")})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.n << " patterns at " << k.scale);
        RecordingReport r;
        buildCostList(r, costlistcase::make(k.n), k.scale);
        const std::vector<Page> drawn = drawsByPage(r);
        ASSERT_EQ(drawn.size(), k.pages.size());
        // Runs to the longer of the two lists, so a missing draw and an extra one both fail. The
        // two fatal checks inside stop before either list is read past its end.
        for (size_t p = 0; p < drawn.size(); ++p)
            for (size_t i = 0; i < std::max(drawn[p].size(), k.pages[p].size()); ++i) {
                ASSERT_LT(i, drawn[p].size()) << "page " << p + 1;
                ASSERT_LT(i, k.pages[p].size()) << "page " << p + 1;
                EXPECT_EQ(drawn[p][i].form, k.pages[p][i].form) << "page " << p + 1 << " draw " << i;
                EXPECT_EQ(drawn[p][i].top, k.pages[p][i].top) << "page " << p + 1 << " draw " << i;
            }
    }
}

// The value -1 asks for page numbers; 0 and also 1 do not. The form is drawn in all three cases,
// so its count says nothing about whether a number is shown, and the field has to be looked at.
TEST(CostList, PageNumberPartIsDrawnOnEveryPageWithItsNumberOnlyWhenAsked)
{
    for (int16_t option : {-1, 0, 1}) {
        SCOPED_TRACE(option);
        // 36 patterns make three pages (10, 25 and 1 rows), so the number is checked on the first,
        // a full and a last page.
        CostListContext c = costlistcase::make(36);
        c.PrintPageNo = option;
        RecordingReport r;
        buildCostList(r, c);
        EXPECT_EQ(r.count(QStringLiteral("FormName=ページ.vfm")), 3);
        const auto numbers = fieldsOf(r, QStringLiteral("ページ"));
        ASSERT_EQ(numbers.size(), 3u);
        // value() gives an empty text for a field that was not set, so the check without numbers
        // holds whether the field is left out or set to nothing.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(numbers[static_cast<size_t>(p)].value(QStringLiteral("ページ")),
                      option == -1 ? QStringLiteral("(int)%1").arg(p + 1) : QString());
        // the margins are back at the page's corner for the parts that follow
        const qsizetype at = r.calls.indexOf(QStringLiteral("FormName=ページ.vfm"));
        // The calls from naming the page number form up to naming the header. The number is drawn
        // at -8700, so the last TopMargin in this stretch is the one that counts: if it were not
        // 0, the header would be drawn off its place.
        const qsizetype header = r.calls.indexOf(QStringLiteral("FormName=List_Header.vfm"));
        EXPECT_TRUE(r.calls.mid(at, header - at).contains(QStringLiteral("LeftMargin=0")));
        EXPECT_EQ(r.calls.mid(at, header - at).filter(QStringLiteral("TopMargin=")).last(), QStringLiteral("TopMargin=0"));
    }
}

// ---- forms ----

TEST(CostList, FormsByFamilyMaintenanceAndDays)
{
    struct Case {
        // Decides the family: 5 takes the GRASP forms, the tested codes from 6 up the Niji forms,
        // and the others, -1 included, the Genba forms.
        int16_t typeCode;
        // Only -1 takes the forms with a maintenance cost. The other tested values, 0 and 1, take
        // the forms with a 0 in their name.
        int16_t maintenance;
        // Any value other than 0 takes the _Day forms; the 2 in one case is there for that.
        int16_t withDays;
        const char* title;
        const char* row;
        const char* end;
    };
    // The end line follows neither the maintenance cost nor the days, and GRASP has none of its
    // own: it uses the Niji one.
    const Case cases[] = {
        {6, -1, 0, "List_Title_Niji.vfm", "List_Row_Niji.vfm", "List_EndLine_Niji.vfm"},
        {9, 0, 0, "List_Title_Niji0.vfm", "List_Row_Niji0.vfm", "List_EndLine_Niji.vfm"},
        {7, -1, 1, "List_Title_Niji_Day.vfm", "List_Row_Niji_Day.vfm", "List_EndLine_Niji.vfm"},
        {12, 1, 1, "List_Title_Niji0_Day.vfm", "List_Row_Niji0_Day.vfm", "List_EndLine_Niji.vfm"},
        {5, -1, 0, "List_Title_GRASP.vfm", "List_Row_GRASP.vfm", "List_EndLine_Niji.vfm"},
        {5, 0, 0, "List_Title_GRASP0.vfm", "List_Row_GRASP0.vfm", "List_EndLine_Niji.vfm"},
        {5, -1, 1, "List_Title_GRASP_Day.vfm", "List_Row_GRASP_Day.vfm", "List_EndLine_Niji.vfm"},
        {5, 0, 2, "List_Title_GRASP0_Day.vfm", "List_Row_GRASP0_Day.vfm", "List_EndLine_Niji.vfm"},
        {0, -1, 0, "List_Title_Genba.vfm", "List_Row_Genba.vfm", "List_EndLine_Genba.vfm"},
        {4, 0, 0, "List_Title_Genba0.vfm", "List_Row_Genba0.vfm", "List_EndLine_Genba.vfm"},
        {2, -1, 1, "List_Title_Genba_Day.vfm", "List_Row_Genba_Day.vfm", "List_EndLine_Genba.vfm"},
        {3, 0, 1, "List_Title_Genba0_Day.vfm", "List_Row_Genba0_Day.vfm", "List_EndLine_Genba.vfm"},
        {-1, -1, 0, "List_Title_Genba.vfm", "List_Row_Genba.vfm", "List_EndLine_Genba.vfm"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        CostListContext c = costlistcase::make(1);
        c.HanTypeCode = k.typeCode;
        // The type code and the engine type are kept one apart, as in the other tests. The form
        // names follow the type code, while the title's fields follow the engine type, so both
        // must be set together.
        c.HanEngineType = static_cast<int16_t>(k.typeCode + 1);
        c.MaintenanceFlag = k.maintenance;
        RecordingReport r;
        buildCostList(r, c, 100, k.withDays);
        const Page drawn = drawsByPage(r).front();
        // Page number, header, title, one row and end line; the indexes 2 to 4 below rest on this.
        ASSERT_EQ(drawn.size(), 5u);
        EXPECT_EQ(drawn[2].form, QString::fromUtf8(k.title));
        EXPECT_EQ(drawn[3].form, QString::fromUtf8(k.row));
        EXPECT_EQ(drawn[4].form, QString::fromUtf8(k.end));
        // only the own maintenance-cost forms are given the maintenance cost
        const auto row = fieldsOf(r, QStringLiteral("List_Row_")).front();
        EXPECT_EQ(row.contains(QStringLiteral("Iji_kingaku")), k.maintenance == -1);
        // The day columns and the lengths per section exclude each other: a row is given one set
        // or the other, as its form has room for one of them.
        EXPECT_EQ(row.contains(QStringLiteral("AncDay")), k.withDays != 0);
        EXPECT_EQ(row.contains(QStringLiteral("danmen_jiyuu")), k.withDays == 0);
    }
}

TEST(CostList, TitleUnitsAndHeadingsByTheEnginesType)
{
    struct Case {
        int16_t typeCode;
        // The unit and the headings follow this value, not the type code: the first two cases
        // share type code 0 and still differ. 1 and 2 count in metres, 5 in square metres and the
        // others in pieces, apart from 6, which gets no fields. 3 and 4 name the sizes as lengths;
        // 1, 2 and 5 name them as spacings.
        int16_t engineType;
        QMap<QString, QString> fields; // empty: the title is drawn without fields
    };
    const Case cases[] = {
        {0, 0, {{QStringLiteral("suuryou_tani"), QStringLiteral("(基)")}}},
        {0, 1, {{QStringLiteral("suuryou_tani"), QStringLiteral("(m)")}, {QStringLiteral("TateTitle"), QStringLiteral("縦間隔")}, {QStringLiteral("YokoTitle"), QStringLiteral("横間隔")}}},
        {1, 2, {{QStringLiteral("suuryou_tani"), QStringLiteral("(m)")}, {QStringLiteral("TateTitle"), QStringLiteral("縦間隔")}, {QStringLiteral("YokoTitle"), QStringLiteral("横間隔")}}},
        {2, 3, {{QStringLiteral("suuryou_tani"), QStringLiteral("(基)")}, {QStringLiteral("TateTitle"), QStringLiteral("縦長")}, {QStringLiteral("YokoTitle"), QStringLiteral("横長")}}},
        {3, 4, {{QStringLiteral("suuryou_tani"), QStringLiteral("(基)")}, {QStringLiteral("TateTitle"), QStringLiteral("縦長")}, {QStringLiteral("YokoTitle"), QStringLiteral("横長")}}},
        {4, 5, {{QStringLiteral("suuryou_tani"), QStringLiteral("(㎡)")}, {QStringLiteral("TateTitle"), QStringLiteral("縦間隔")}, {QStringLiteral("YokoTitle"), QStringLiteral("横間隔")}}},
        {5, 6, {}},
        {6, 7, {{QStringLiteral("suuryou_tani"), QStringLiteral("(基)")}}},
        {10, 11, {{QStringLiteral("suuryou_tani"), QStringLiteral("(基)")}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.engineType);
        // No pattern is needed, because a list without rows still draws its page 1 with the title.
        CostListContext c = costlistcase::make(0);
        c.HanTypeCode = k.typeCode;
        c.HanEngineType = k.engineType;
        RecordingReport r;
        buildCostList(r, c);
        const auto titles = fieldsOf(r, QStringLiteral("List_Title_"));
        // the opening names the Niji title without drawing it; the page draws its own title
        ASSERT_EQ(titles.size(), 1u);
        // The whole map is compared, so a heading given to a title that should not have it fails
        // as well.
        EXPECT_EQ(titles.front(), k.fields);
    }
}

// ---- the header ----

TEST(CostList, HeaderOfTheDesignConditions)
{
    // The values of the unchanged test context, from which each case of the next test departs by
    // one change. "(num)" marks a value handed over as a number; its decimals are then up to the
    // form.
    const QMap<QString, QString> h = header(costlistcase::make(3));
    const QMap<QString, QString> expected{
        {QStringLiteral("地区名"), QStringLiteral("北斜面地区")},
        {QStringLiteral("測線名"), QStringLiteral("No.12 測線")},
        {QStringLiteral("備考"), QStringLiteral("地すべり対策工")},
        {QStringLiteral("抑止SI"), QStringLiteral("(num)150")},
        {QStringLiteral("許容付着ＳＩ"), QStringLiteral("(num)1")},
        {QStringLiteral("τTitle"), QStringLiteral("アンカー体の周面摩擦抵抗")},
        {QStringLiteral("摩擦抵抗ＳＩ"), QStringLiteral("(num)0.4")},
        {QStringLiteral("平均角度"), QStringLiteral("(num)30")},
        {QStringLiteral("tanφ"), QStringLiteral("(num)0.57735")},
        {QStringLiteral("アンカー効果"), QStringLiteral("引き止め効果　+　締め付け効果")},
        {QStringLiteral("計画安全率"), QStringLiteral("(num)1.2")},
        {QStringLiteral("設計安全率"), QStringLiteral("(num)2.5")},
        {QStringLiteral("テンドンタイプ"), QStringLiteral("Fタイプ")},
        {QStringLiteral("アンカーランク"), QStringLiteral("ランクB")},
        {QStringLiteral("反力体名"), QStringLiteral("現場打コンクリートのり枠工")},
    };
    // Compared as a whole, so none of the replacement fields (なし and its numbered forms) may be
    // set when all the values are there.
    EXPECT_EQ(h, expected);
}

TEST(CostList, HeaderAlternatives)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the cases can use lambdas without captures; each gets all
        // it needs from the context it changes.
        void (*change)(CostListContext&);
        QMap<QString, QString> set;   // fields expected with these values
        QStringList absent;           // fields expected not set
    };
    // Several values have two fields in the form: one for the number and one for a text in its
    // place. なし２ stands in for tanφ, なし３ for 平均角度, なし４ for 許容付着ＳＩ, なし for 計画安全率 and なし5 for 設計安全率.
    // A case therefore mostly checks a pair: the text field is set and the number field is not.
    // Setting both would print one over the other's place.
    const Case cases[] = {
        {"two tendon specifications",
         [](CostListContext& c) { c.ResultCount = 2; },
         {{QStringLiteral("なし４"), QStringLiteral("-")}, {QStringLiteral("テンドンタイプ"), QStringLiteral("-")}},
         {QStringLiteral("許容付着ＳＩ")}},
        {"no tendon run",
         [](CostListContext& c) { c.ResultCount = 0; },
         {{QStringLiteral("なし４"), QStringLiteral("-")}, {QStringLiteral("テンドンタイプ"), QStringLiteral("-")}},
         {QStringLiteral("許容付着ＳＩ")}},
        {"averaged slip angle without a pattern",
         [](CostListContext& c) { c.ThetaMode = 2; },
         {{QStringLiteral("なし３"), QStringLiteral("-")}},
         {QStringLiteral("平均角度")}},
        // θ and τb that the patterns were designed with, where the conditions give none.
        {"averaged slip angle of the patterns",
         [](CostListContext& c) {
             // The mode alone gives a dash, as the case above shows; with a text from the
             // patterns, that text takes the place of the dash.
             c.ThetaMode = 2;
             c.ThetaText = QStringLiteral("8.46");
         },
         {{QStringLiteral("なし３"), QStringLiteral("8.46")}},
         {QStringLiteral("平均角度")}},
        {"the one specification without its own bond stress",
         [](CostListContext& c) {
             // The filler marks the bond stress of the one specification as not given. ResultCount
             // stays as it was, so the text is used here because the value is missing and not
             // because there are several specifications.
             c.Anc.setTendonValue(0, 1, vb::kUnsetSingle);
             c.TauBText = QStringLiteral("0.80");
         },
         {{QStringLiteral("なし４"), QStringLiteral("0.80")}},
         {QStringLiteral("許容付着ＳＩ")}},
        {"two specifications designed with two bond stresses",
         [](CostListContext& c) {
             // With two specifications no single number can stand for both, so the text with the
             // range is shown even though the tendon value itself is set.
             c.ResultCount = 2;
             c.TauBText = QStringLiteral("0.80～1.00");
         },
         {{QStringLiteral("なし４"), QStringLiteral("0.80～1.00")}},
         {QStringLiteral("許容付着ＳＩ")}},
        {"no tightening effect",
         [](CostListContext& c) { c.Anc.setTighteningEffect(0); },
         {{QStringLiteral("なし２"), QStringLiteral("-")}, {QStringLiteral("アンカー効果"), QStringLiteral("引き止め効果")}},
         {QStringLiteral("tanφ")}},
        {"tightening only",
         [](CostListContext& c) { c.Anc.setPullEffect(0); },
         {{QStringLiteral("アンカー効果"), QStringLiteral("締め付け効果")}, {QStringLiteral("tanφ"), QStringLiteral("(num)0.57735")}},
         {}},
        {"neither effect",
         [](CostListContext& c) {
             // With both effects off the text is the same as with the pull effect alone off:
             // tightening is named whenever pulling is not active.
             c.Anc.setPullEffect(0);
             c.Anc.setTighteningEffect(0);
         },
         {{QStringLiteral("アンカー効果"), QStringLiteral("締め付け効果")}},
         {}},
        {"no planned safety factor",
         [](CostListContext& c) { c.Anc.setFormulaKind(1); },
         {{QStringLiteral("なし"), QStringLiteral("-")}},
         {QStringLiteral("計画安全率")}},
        {"building standard",
         [](CostListContext& c) { c.Anc.setDesignStandard(AncDesignRecord::kStandardBuilding); },
         {{QStringLiteral("τTitle"), QStringLiteral("定着地盤の許容摩擦応力度")}, {QStringLiteral("τa"), QStringLiteral("a")},
          {QStringLiteral("摩擦抵抗ＳＩ"), QStringLiteral("(num)0.3")}, {QStringLiteral("なし5"), QStringLiteral("-")}},
         {QStringLiteral("設計安全率")}},
        {"building standard in gravitational units",
         [](CostListContext& c) {
             c.Anc.setDesignStandard(AncDesignRecord::kStandardBuilding);
             // 0 is the gravitational system. The friction and the force are the SI figures times
             // 0.102: 0.3 becomes 0.0306 and 150 becomes 15.3. The bond stress of 1 is expected as
             // 0.1.
             c.UnitSystem = 0;
         },
         {{QStringLiteral("摩擦抵抗ＳＩ"), QStringLiteral("(num)0.0306")}, {QStringLiteral("抑止SI"), QStringLiteral("(num)15.3")},
          {QStringLiteral("許容付着ＳＩ"), QStringLiteral("(num)0.1")}},
         {}},
        {"gravitational units",
         [](CostListContext& c) { c.UnitSystem = 0; },
         {{QStringLiteral("摩擦抵抗ＳＩ"), QStringLiteral("(num)0.0408")}, {QStringLiteral("抑止SI"), QStringLiteral("(num)15.3")}},
         {QStringLiteral("τa")}},
        {"rank A normal",
         [](CostListContext& c) { c.Anc.setAnchorRank(AncDesignRecord::kRankANormal); },
         {{QStringLiteral("アンカーランク"), QStringLiteral("ランクA（常時）")}},
         {}},
        {"rank A earthquake",
         [](CostListContext& c) { c.Anc.setAnchorRank(AncDesignRecord::kRankAEarthquake); },
         {{QStringLiteral("アンカーランク"), QStringLiteral("ランクA（地震時）")}},
         {}},
        {"unknown rank",
         [](CostListContext& c) { c.Anc.setAnchorRank(7); },
         {},
         {QStringLiteral("アンカーランク")}},
        {"a bought product with its type",
         [](CostListContext& c) {
             // Name and type are joined directly; the brackets belong to the type's own text.
             c.HanName = QStringLiteral("Ｐ受圧板");
             c.NijiTypeName = QStringLiteral("(クロス)");
         },
         {{QStringLiteral("反力体名"), QStringLiteral("Ｐ受圧板(クロス)")}},
         {}},
        // Unset values of the record print a dash, never the filler.
        {"unset values",
         [](CostListContext& c) {
             // Here the dash goes into the number's own field, unlike the cases above where a
             // separate field takes it. These values do apply to the design and merely have no
             // content.
             c.Anc.setPr(1, vb::kUnsetSingle);
             c.Anc.setTanPhi(vb::kUnsetSingle);
             c.ThetaValue = vb::kUnsetDouble;
         },
         {{QStringLiteral("抑止SI"), QStringLiteral("-")}, {QStringLiteral("tanφ"), QStringLiteral("-")},
          {QStringLiteral("平均角度"), QStringLiteral("-")}},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CostListContext c = costlistcase::make(1);
        // The context is made anew for each case, so no change carries over to the next.
        k.change(c);
        const QMap<QString, QString> h = header(c);
        // The default "<unset>" tells a field that was not given from one given an empty text; a
        // plain value() would return the same for both.
        for (auto it = k.set.begin(); it != k.set.end(); ++it)
            EXPECT_EQ(h.value(it.key(), QStringLiteral("<unset>")), it.value()) << it.key().toStdString();
        for (const QString& f : k.absent)
            EXPECT_FALSE(h.contains(f)) << f.toStdString();
    }
}

// θ and τb of the header from the patterns' result records: one value, the range of values
// that differ, none; τb converted to the gravitational unit; θ only of designed patterns.
TEST(CostList, ThetaAndBondStressOfThePatterns)
{
    struct Case {
        const char* name;
        // 1 is SI, 0 the gravitational system.
        int16_t unit;
        std::vector<std::tuple<double, double, float>> records; // θ, τb, Td
        QString theta, bond;
    };
    // 8.46 and 8.461 read alike with two decimals and so give one value. In the second case the
    // larger values come first, yet the ranges run from low to high. A bond stress of 0 and a
    // pattern with Td 0 give no text at all. In gravitational units 0.98066 / 0.0980665 prints as
    // 10.00, while the angle stays as it is.
    const Case cases[] = {
        {"one value", 1, {{8.46, 0.8, 175.8f}, {8.461, 0.8, 180.0f}}, QStringLiteral("8.46"), QStringLiteral("0.80")},
        {"values that differ", 1, {{9.1, 1.0, 175.8f}, {8.46, 0.8, 180.0f}}, QStringLiteral("8.46～9.10"),
         QStringLiteral("0.80～1.00")},
        {"bond not checked, pattern without Td", 1, {{12.0, 0.0, 0.0f}}, QString(), QString()},
        {"gravitational units", 0, {{8.46, 0.98066, 175.8f}}, QStringLiteral("8.46"), QStringLiteral("10.00")},
        {"no pattern", 1, {}, QString(), QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Design d;
        d.UnitSystem = k.unit;
        for (const auto& [theta, bond, td] : k.records) {
            KekkaRecord r;
            r.setSlipAngle(theta);
            r.setBondStress(bond);
            // Td decides whether the record counts as a designed pattern; with 0 its angle of 12.0
            // is left out.
            r.setTd(td);
            d.Results.KekkaList.push_back(r);
        }
        // The number of results is kept beside the list and does not follow from it, so it must be
        // set after the list is filled.
        d.Results.KekkaCount = static_cast<int16_t>(k.records.size());
        const CostListContext c = MakeCostListContext(d, {}, 0);
        EXPECT_EQ(c.ThetaText, k.theta);
        EXPECT_EQ(c.TauBText, k.bond);
    }
}

// ---- the row ----

TEST(CostList, RowOfAPatternAsTheListShowsIt)
{
    // Only the number is handed over as an integer; the other cells arrive as ready text with
    // their decimals and separators. The comparison of the whole map also shows that the fields of
    // special cases, such as ba2 and han_suu_2, stay unset for an ordinary row.
    const QMap<QString, QString> row = oneRow(costlistcase::make(1));
    const QMap<QString, QString> expected{
        {QStringLiteral("番号"), QStringLiteral("(int)1")},
        {QStringLiteral("DAN"), QStringLiteral("5")},
        {QStringLiteral("SUI"), QStringLiteral("2.50")},
        {QStringLiteral("kaku"), QStringLiteral("30.0")},
        {QStringLiteral("Td_SI"), QStringLiteral("250.0")},
        {QStringLiteral("ANCHOR8"), QStringLiteral("T1")},
        {QStringLiteral("kettei"), QStringLiteral("4.5")},
        {QStringLiteral("danmen_jiyuu"), QStringLiteral("6.00")},
        {QStringLiteral("danmen_teityaku"), QStringLiteral("4.5")},
        {QStringLiteral("danmen_anchor"), QStringLiteral("10.50")},
        {QStringLiteral("an_anchor"), QStringLiteral("52.50")},
        {QStringLiteral("an_kingaku"), QStringLiteral("1,234")},
        {QStringLiteral("han_suu"), QStringLiteral("12.50")},
        {QStringLiteral("han_kingaku"), QStringLiteral("567")},
        {QStringLiteral("goukei"), QStringLiteral("1,234,567")},
        {QStringLiteral("Iji_kingaku"), QStringLiteral("89")},
        {QStringLiteral("han_Tate"), QStringLiteral("3.00")},
        {QStringLiteral("han_Yoko"), QStringLiteral("2.50")},
        {QStringLiteral("han_Atusa"), QStringLiteral("300")},
        {QStringLiteral("ba"), QStringLiteral("×")},
        {QStringLiteral("Haba"), QStringLiteral("400")},
    };
    EXPECT_EQ(row, expected);

    // With days: the three day columns in place of the lengths per section.
    const QMap<QString, QString> days = oneRow(costlistcase::make(1), 1);
    // The same pattern with the day option: the values come from its day columns, and the loop
    // below makes sure that the three lengths are not sent to a form that has no fields for them.
    EXPECT_EQ(days.value(QStringLiteral("AncDay")), QStringLiteral("1.5"));
    EXPECT_EQ(days.value(QStringLiteral("HanDay")), QStringLiteral("2.0"));
    EXPECT_EQ(days.value(QStringLiteral("TotalDay")), QStringLiteral("3.5"));
    for (const char* f : {"danmen_jiyuu", "danmen_teityaku", "danmen_anchor"})
        EXPECT_FALSE(days.contains(QString::fromUtf8(f))) << f;
}

// A body without section takes one of several ways. With a text in column 31, the text goes to
// han_suu_2, ba2 gets a dash and han_suu is emptied. With neither cost nor text, a numeric
// quantity stays in han_suu and ba gets the dash; if the quantity is no number either, ba is
// empty. The thickness is not set in any of them.
TEST(CostList, RowEdgeCases)
{
    struct Case {
        const char* name;
        int16_t typeCode;
        // Keyed by the column of the grid; the row is always the first.
        QMap<int, QString> cells; // grid texts changed from the pattern of the case
        QMap<QString, QString> set;
        QStringList absent;
        // Has a default so that the cases without days can leave it out at their end.
        int16_t withDays = 0;
    };
    // As a cell it blanks the grid text. As an expected value it means that the field is set but
    // empty, which differs from a field in `absent`, which must not be set at all.
    const QString none;
    // Columns 20, 21 and 22 are height, width and thickness, 16 the quantity, 17 the body's cost,
    // 18 the total and 31 the code or remark. An empty column 14 blanks the costs and drops the
    // days, while an empty column 11 drops the section fields and leaves the costs. Sizes are
    // dropped when both are zero; with one of them given, both are printed. GRASP codes are cut at
    // the first comma, so "RC1,BP2345,X" gives "RC1" and "BP2345,X".
    const Case cases[] = {
        {"GRASP codes split at the comma", 5,
         {{31, QStringLiteral("RC12,BP34")}},
         {{QStringLiteral("RC"), QStringLiteral("RC12")}, {QStringLiteral("BP"), QStringLiteral("BP34")}},
         {QStringLiteral("han_Tate"), QStringLiteral("KikakuName")}},
        {"GRASP parts of different lengths, the whole rest to BP", 5,
         {{31, QStringLiteral("RC1,BP2345,X")}},
         {{QStringLiteral("RC"), QStringLiteral("RC1")}, {QStringLiteral("BP"), QStringLiteral("BP2345,X")}},
         {}},
        {"GRASP codes without a comma", 5,
         {{31, QStringLiteral("RC12")}},
         {{QStringLiteral("RC"), none}, {QStringLiteral("BP"), none}},
         {}},
        {"GRASP without a section", 5,
         {{22, QStringLiteral("0")}, {31, QStringLiteral("RC12,BP34")}},
         {{QStringLiteral("RC"), QStringLiteral("RC12,BP34")}},
         {QStringLiteral("BP")}},
        {"bought product", 6,
         {},
         {{QStringLiteral("KikakuName"), QStringLiteral("KK-100")}},
         {QStringLiteral("RC"), QStringLiteral("han_Tate"), QStringLiteral("ba")}},
        {"quantity with two decimals", 0,
         {{16, QStringLiteral("12.5")}},
         {{QStringLiteral("han_suu"), QStringLiteral("12.50")}},
         {QStringLiteral("ba2")}},
        {"quantity not a number", 0,
         {{16, QStringLiteral("角度OUT ")}},
         {{QStringLiteral("han_suu"), QStringLiteral("角度OUT ")}},
         {}},
        {"quantity a dash", 0,
         {{16, QStringLiteral("-")}},
         {{QStringLiteral("han_suu"), QStringLiteral("-")}},
         {}},
        {"seven-digit total without separators", 0,
         {{18, QStringLiteral("1234567")}},
         {{QStringLiteral("goukei"), QStringLiteral("1,234,567")}},
         {}},
        {"total of 0", 0,
         {{18, QStringLiteral("0")}},
         {{QStringLiteral("goukei"), none}},
         {}},
        // The result list writes the thickness of a body without section as "0.00".
        {"body without section but with a cost", 0,
         {{22, QStringLiteral("0.00")}, {31, QStringLiteral("   -   ")}},
         {{QStringLiteral("ba2"), QStringLiteral("-")}, {QStringLiteral("han_suu"), none},
          {QStringLiteral("han_suu_2"), QStringLiteral("   -   ")}},
         {QStringLiteral("han_Atusa"), QStringLiteral("Haba")}},
        {"body without section, cost or text", 0,
         {{22, QStringLiteral("0")}, {17, none}, {31, none}},
         {{QStringLiteral("han_suu"), QStringLiteral("12.50")}, {QStringLiteral("ba"), QStringLiteral("-")}},
         {QStringLiteral("ba2"), QStringLiteral("han_Atusa"), QStringLiteral("han_suu_2")}},
        {"body without section, text or a numeric quantity", 0,
         {{22, QStringLiteral("0")}, {16, QStringLiteral("角度OUT ")}, {31, none}},
         {{QStringLiteral("ba"), none}},
         {QStringLiteral("han_Atusa")}},
        {"no sizes", 0,
         {{20, QStringLiteral("0.00")}, {21, QStringLiteral("0.00")}},
         {},
         {QStringLiteral("han_Tate"), QStringLiteral("han_Yoko"), QStringLiteral("han_Atusa"), QStringLiteral("ba"),
          QStringLiteral("han_suu_2")}},
        {"one size only", 0,
         {{20, QStringLiteral("0.00")}},
         {{QStringLiteral("han_Tate"), QStringLiteral("0.00")}, {QStringLiteral("han_Yoko"), QStringLiteral("2.50")}},
         {}},
        {"no cost", 0,
         {{14, none}},
         {{QStringLiteral("an_anchor"), none}, {QStringLiteral("an_kingaku"), none}, {QStringLiteral("han_suu"), none},
          {QStringLiteral("han_kingaku"), none}, {QStringLiteral("goukei"), none}, {QStringLiteral("Iji_kingaku"), none},
          {QStringLiteral("han_Tate"), QStringLiteral("3.00")}},
         {QStringLiteral("AncDay"), QStringLiteral("HanDay"), QStringLiteral("TotalDay"), QStringLiteral("ba2")},
         1},
        // A pattern the search stopped for the ground its anchors drill: its reason, as the list
        // shows it where its price would be.
        {"stopped for the ground it drills", 0,
         {{14, none}, {15, QStringLiteral("認識外")}},
         {{QStringLiteral("an_anchor"), none}, {QStringLiteral("an_kingaku"), QStringLiteral("認識外")},
          {QStringLiteral("han_kingaku"), none}, {QStringLiteral("goukei"), none}},
         {QStringLiteral("AncDay")}},
        {"no section of the pattern", 0,
         {{11, none}},
         {{QStringLiteral("goukei"), QStringLiteral("1,234,567")}},
         {QStringLiteral("han_Tate"), QStringLiteral("han_Yoko"), QStringLiteral("han_Atusa"), QStringLiteral("ba"),
          QStringLiteral("Haba"), QStringLiteral("han_suu_2")}},
        {"no section of a GRASP pattern", 5, {{11, none}}, {}, {QStringLiteral("RC"), QStringLiteral("BP")}},
        {"no section of a bought product", 8, {{11, none}}, {}, {QStringLiteral("KikakuName")}},
        // Fillers of unset values never reach the page.
        {"fillers", 0,
         {{2, QStringLiteral("-32768")}, {5, QStringLiteral("-1E+308")}, {15, QStringLiteral("-9999999")},
          {17, QStringLiteral("-10,000")}, {18, QStringLiteral("-99999")}, {26, QStringLiteral("-9,999")},
          {3, QStringLiteral("-100000000000000000000000000000000000000.00")}},
         {{QStringLiteral("DAN"), QStringLiteral("-")}, {QStringLiteral("Td_SI"), QStringLiteral("-")},
          {QStringLiteral("an_kingaku"), QStringLiteral("-")}, {QStringLiteral("han_kingaku"), QStringLiteral("-")},
          {QStringLiteral("goukei"), QStringLiteral("-")}, {QStringLiteral("Iji_kingaku"), QStringLiteral("-")},
          {QStringLiteral("SUI"), QStringLiteral("-")}},
         {}},
        {"filler days", 0,
         {{28, QStringLiteral("-9E+10")}, {29, QStringLiteral("-1E+38")}, {30, QStringLiteral("-32768")}},
         {{QStringLiteral("AncDay"), QStringLiteral("-")}, {QStringLiteral("HanDay"), QStringLiteral("-")},
          {QStringLiteral("TotalDay"), QStringLiteral("-")}},
         {},
         1},
        {"filler sizes", 0,
         {{20, QStringLiteral("-1E+38")}, {21, QStringLiteral("-1E+38")}},
         {},
         {QStringLiteral("han_Tate"), QStringLiteral("han_Yoko")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CostListContext c = costlistcase::make(1);
        c.HanTypeCode = k.typeCode;
        c.HanEngineType = static_cast<int16_t>(k.typeCode + 1);
        // Changes the grid after the context is made, so the remaining columns keep the values of
        // the ordinary row tested above.
        for (auto it = k.cells.begin(); it != k.cells.end(); ++it)
            c.Grid[static_cast<size_t>(it.key())][0] = it.value();
        const QMap<QString, QString> row = oneRow(c, k.withDays);
        // The listed fields alone are checked here, in contrast to the whole row above, so a case
        // names just what its change affects.
        for (auto it = k.set.begin(); it != k.set.end(); ++it)
            EXPECT_EQ(row.value(it.key(), QStringLiteral("<unset>")), it.value()) << it.key().toStdString();
        for (const QString& f : k.absent)
            EXPECT_FALSE(row.contains(f)) << f.toStdString();
    }
}

// A grid shorter than the pattern count prints the missing patterns with their numbers only.
TEST(CostList, PatternsBeyondTheGridPrintEmpty)
{
    CostListContext c = costlistcase::make(2);
    // The count, not the grid, sets the number of rows, so the third pattern has no grid row
    // behind it. Reading its cells must give empty texts and not run past the end of the columns.
    c.PatternCount = 3;
    RecordingReport r;
    buildCostList(r, c);
    const auto rows = fieldsOf(r, QStringLiteral("List_Row_"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].value(QStringLiteral("番号")), QStringLiteral("(int)3"));
    // With "<unset>" as default, an empty result proves that the field was set to an empty text
    // and not skipped.
    EXPECT_EQ(rows[2].value(QStringLiteral("DAN"), QStringLiteral("<unset>")), QString());
    EXPECT_EQ(rows[2].value(QStringLiteral("goukei"), QStringLiteral("<unset>")), QString());
}

// ---- errors ----

// A field the library refuses stops the whole list: the error reaches the caller (the preview
// shows it), never a list with a row silently left out.
TEST(CostList, ALibraryErrorInARowStopsTheList)
{
    RecordingReport r;
    // The recorder raises the library's error when this field is set. Every row with a cost sets
    // it, so the very first row fails.
    r.refuseFields.insert(QStringLiteral("goukei"));
    try {
        buildCostList(r, costlistcase::make(12));
        // Reached when no error came. It ends the test by returning, not by throwing, so the
        // handler below does not see it.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("goukei"))) << e.description().toStdString();
    }
    // Neither the page nor the report is closed after the error. A NewPage here would mean that
    // the list went on past the failed row; 12 patterns would have needed two pages.
    EXPECT_EQ(r.count(QStringLiteral("End")), 0);
    EXPECT_EQ(r.count(QStringLiteral("NewPage")), 0);
}

TEST(CostList, MissingFormsFailTheReportWithTheirName)
{
    // Declared before the folder object, so it is destroyed after it: the program path is reset
    // before the directory is removed.
    QTemporaryDir empty;
    Folder folder(empty.path() + QLatin1Char('/'));
    Vireolib80::Report r;
    CostListContext c = costlistcase::make(3);
    int16_t scale = 100, days = 0;
    // Uses the real library, since the recorder loads no forms. The first form named is the Niji
    // title of the opening, so that is the name in the message although the list itself belongs to
    // another family.
    EXPECT_THROW(PrintCostList(r, c, scale, days), vb::VbError);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.failureMessage().contains(QStringLiteral("List_Title_Niji.vfm"))) << r.failureMessage().toStdString();
    // The failure comes before any page is finished, so the document stays empty and no partial
    // list can be shown.
    EXPECT_EQ(r.Document().pageCount(), 0);
}

// ---- the real library on the shipped forms ----

namespace {

// Builds the list with the real library and the shipped forms. An error of the library is turned
// into text, so the tests can report it together with the combination they are at instead of
// ending at the exception.
Built buildReal(const CostListContext& c, int16_t withDays, int16_t scale = 100)
{
    Folder folder(kAssets + QLatin1Char('/'));
    Vireolib80::Report r;
    Built b;
    try {
        b.pages = PrintCostList(r, c, scale, withDays);
    } catch (const vb::VbError& e) {
        b.error = e.description();
    }
    // Taken after an error too, and while the report still exists. Callers should check `error`
    // before they look at the pages.
    b.doc = r.Document();
    return b;
}

// A list whose rows take every branch of the row: a body with section, one without section
// with and without its text, GRASP codes with and without comma, no cost, no section.
CostListContext everyBranch(int16_t typeCode, int16_t maintenance)
{
    // 11 patterns are one more than page 1 holds, so the title of a later page is covered as well.
    CostListContext c = costlistcase::make(11);
    // The grid is the same for every family; each family reads from it what its own row form
    // shows, so some of the changes below matter to one family alone.
    c.HanTypeCode = typeCode;
    c.HanEngineType = static_cast<int16_t>(typeCode + 1);
    c.MaintenanceFlag = maintenance;
    // Takes the column first and then the row, counted from 0, so row 1 is the second pattern. Row
    // 0 and the rows from 8 on stay ordinary.
    auto set = [&c](int column, int row, const QString& t) { c.Grid[static_cast<size_t>(column)][static_cast<size_t>(row)] = t; };
    set(22, 1, QStringLiteral("0.00"));
    set(31, 1, QStringLiteral("   -   "));
    set(22, 2, QStringLiteral("0"));
    set(31, 2, QString());
    set(31, 3, QStringLiteral("RC12,BP34"));
    set(14, 4, QString());
    set(11, 5, QString());
    set(20, 6, QStringLiteral("0.00"));
    set(21, 6, QStringLiteral("0.00"));
    set(17, 7, QString());
    set(22, 7, QStringLiteral("0"));
    return c;
}

} // namespace

// 14 type codes with two choices each for maintenance, days and page numbers make 112 lists. A
// field that a form lacks makes the library raise an error, which shows up in b.error under the
// trace of its combination.
TEST(CostListForms, EveryCombinationFindsEveryFieldAndStaysOnTheLandscapePage)
{
    for (int16_t typeCode = -1; typeCode <= 12; ++typeCode)
        for (int16_t maintenance : {-1, 0})
            for (int16_t withDays : {0, 1})
                for (int16_t pageNo : {-1, 0}) {
                    SCOPED_TRACE(testing::Message() << "type " << typeCode << " maintenance " << maintenance
                                                    << " days " << withDays << " page numbers " << pageNo);
                    CostListContext c = everyBranch(typeCode, maintenance);
                    c.PrintPageNo = pageNo;
                    const Built b = buildReal(c, withDays);
                    ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
                    // 10 rows and 1 row. Fatal, because the page checks would say little about a
                    // list cut short.
                    ASSERT_EQ(b.doc.pageCount(), 2);
                    for (const ReportPage& p : b.doc.pages) {
                        // The long side is the width: the page must be landscape in the finished
                        // document, not just requested so when the report is opened.
                        EXPECT_EQ(p.width, kA4Long);
                        EXPECT_EQ(p.height, kA4Short);
                        for (const PageText& t : p.texts) {
                            EXPECT_GE(t.box.x, 0) << t.text.toStdString();
                            EXPECT_GE(t.box.y, 0) << t.text.toStdString();
                            // The box is the place plus its size, so a text that starts on the
                            // page but runs over its right or lower edge is caught too.
                            EXPECT_LE(t.box.x + t.box.w, p.width) << t.text.toStdString();
                            EXPECT_LE(t.box.y + t.box.h, p.height) << t.text.toStdString();
                        }
                        for (const PageLine& l : p.lines) {
                            // A line may be stored from either end, so the larger coordinate of
                            // the two is the one to compare.
                            EXPECT_LE(std::max(l.y1, l.y2), p.height);
                            EXPECT_LE(std::max(l.x1, l.x2), p.width);
                        }
                    }
                }
}

// A full page 1 (10 rows under the header) and a full page 2 (25 rows) end above the page
// number at the foot; every page shows its number.
TEST(CostListForms, FullPagesEndAboveThePageNumber)
{
    // 10 + 25 = 35 patterns fill both pages exactly; one more would start a third. The forms with
    // days are used here.
    const Built b = buildReal(costlistcase::make(35), 1);
    ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
    ASSERT_EQ(b.doc.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const ReportPage& page = b.doc.pages[static_cast<size_t>(p)];
        // Looks the text up by the field it came from, not by its wording, so the wording can be
        // checked separately below.
        const PageText* number = textOf(page, QStringLiteral("ページ"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text, QStringLiteral("- %1 -").arg(p + 1));
        // y grows downwards, so the lowest point of the page is the largest bottom edge among its
        // texts and lines.
        double lowest = 0;
        // The page number is left out of the search; otherwise it would be the lowest text itself
        // and the comparison below could not hold.
        for (const PageText& t : page.texts)
            if (t.source != QStringLiteral("ページ"))
                lowest = std::max(lowest, t.box.y + t.box.h);
        for (const PageLine& l : page.lines)
            lowest = std::max({lowest, l.y1, l.y2});
        // Strictly less: what is printed above may not even touch the top of the number's box.
        EXPECT_LT(lowest, number->box.y) << "page " << p + 1;
        // centred across the landscape page
        EXPECT_NEAR(number->box.x + number->box.w / 2, kA4Long / 2.0, 1);
    }
}

// The header's numbers print in the masks of the Word header, so that both read alike.
TEST(CostListForms, HeaderNumbersInTheMasksOfTheWordHeader)
{
    // The values have more decimals than the masks show, or fewer, so that both rounding and
    // filling up with zeros are seen: 150.04 becomes 150.0 and 1.2 becomes 1.20.
    CostListContext c = costlistcase::make(1);
    c.Anc.setPr(1, 150.04f);
    // A tie on purpose. As a float, 1.005 is stored slightly below that value, and rounding the
    // stored bits would give 1.00. The expected 1.01 needs the number to be rounded as the decimal
    // 1.005, with the half going up. The safety factor 2.55, expected as 2.6, is the same case
    // with one decimal.
    c.Anc.setTendonValue(0, 1, 1.005f);
    c.Anc.setSkinFriction(1, 0.4f);
    c.ThetaValue = 30.126;
    // Five decimals are kept here, so the last digit of 0.577351 is dropped.
    c.Anc.setTanPhi(0.577351f);
    c.Anc.setPlannedSafetyFactor(1.2f);
    c.Anc.setEntrySafetyFactor(0, 2.55f);
    const Built b = buildReal(c, 0);
    ASSERT_TRUE(b.error.isEmpty()) << b.error.toStdString();
    const ReportPage& p = b.doc.pages.front();
    // The texts as they stand on the page, after the mask of each field; the recorder tests above
    // see the plain numbers.
    const std::pair<const char*, const char*> expected[] = {
        {"抑止SI", "150.0"}, {"許容付着ＳＩ", "1.01"}, {"摩擦抵抗ＳＩ", "0.40"}, {"平均角度", "30.13"},
        {"tanφ", "0.57735"}, {"計画安全率", "1.20"}, {"設計安全率", "2.6"},
    };
    for (const auto& [field, text] : expected) {
        const PageText* t = textOf(p, QString::fromUtf8(field));
        // Fatal, because the text is read through this pointer in the next check.
        ASSERT_NE(t, nullptr) << field;
        EXPECT_EQ(t->text, QString::fromUtf8(text)) << field;
    }
}
