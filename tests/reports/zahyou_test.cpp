// The coordinate tables: the page layout of 37 rows (parts, columns, the layer table, page
// breaks, never an empty last page), the printed report on the shipped forms, and the Word
// document on the shipped templates through the real builder, read back by python-docx.
#include "word_testsupport.h"

#include "model/design.h"
#include "platform/vbraise.h"
#include "reports/zahyou.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>

using basZahyou::ZahyouItem;
using basZahyou::ZahyouItemKind;
using basZahyou::ZahyouLayout;

namespace {

// One part of a line table or of the layer table as the layout made it.
struct PartShape {
    // The page number as the layout counts it, starting at 1.
    int page = 0;
    // The first of the three rows the title takes; the part's first data row is titleRow + 3, so a
    // title at row 2 puts data on row 5.
    int titleRow = 0;
    // Stays 0 until parts() meets the first row of this part, which is how it knows when to fill
    // firstRow.
    int rows = 0;
    // The numbers in the cells of the part's first row, left to right, with 0 for an empty cell.
    // Line tables use three columns; the fourth is filled by the layer table alone.
    std::array<int16_t, 4> firstRow{};
    std::array<int16_t, 4> lastRow{};
    friend bool operator==(const PartShape&, const PartShape&) = default;
};

// gtest picks this up when a comparison of PartShape vectors fails, so the message shows pages,
// rows and point numbers in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const PartShape& p)
{
    return os << "{page " << p.page << ", title at " << p.titleRow << ", " << p.rows << " rows, first " << p.firstRow[0]
              << "/" << p.firstRow[1] << "/" << p.firstRow[2] << "/" << p.firstRow[3] << ", last " << p.lastRow[0] << "/"
              << p.lastRow[1] << "/" << p.lastRow[2] << "/" << p.lastRow[3] << "}";
}

// Folds the flat item list into one shape per title. It relies on the layout's order: a title
// opens a part and the rows after it belong to that part. Page breaks, underlines and other kinds
// are skipped.
std::vector<PartShape> parts(const ZahyouLayout& layout)
{
    std::vector<PartShape> out;
    for (const ZahyouItem& item : layout.items()) {
        if (item.kind == ZahyouItemKind::Title || item.kind == ZahyouItemKind::TisouTitle) {
            out.push_back({item.page, item.row, 0, {}, {}});
        } else if (item.kind == ZahyouItemKind::Row || item.kind == ZahyouItemKind::TisouRow) {
            // A row needs a title before it in the list, since back() on an empty vector is
            // undefined.
            PartShape& p = out.back();
            if (p.rows == 0)
                p.firstRow = item.cells;
            // Overwritten by each row, so the last one stands when the part ends.
            p.lastRow = item.cells;
            // p.rows still counts the rows before this one: with the title at 2, the first row
            // must lie on 5 and the second on 6. It is raised at the end of the branch for that
            // reason.
            EXPECT_EQ(item.row, p.titleRow + 3 + p.rows) << "rows follow their title without a gap";
            // A first part ends on row 36 at the latest; a continuation part (34 rows from
            // row 5) on row 38, which the forms and templates still hold above the footer.
            EXPECT_LE(item.row, 38) << "every row lies on its page";
            ++p.rows;
        }
    }
    return out;
}

// Counts the page breaks the layout wrote out, which can lag behind a full page: a break appears
// once something follows.
int breaks(const ZahyouLayout& layout)
{
    return static_cast<int>(std::count_if(layout.items().begin(), layout.items().end(),
                                          [](const ZahyouItem& i) { return i.kind == ZahyouItemKind::PageBreak; }));
}

using A = std::array<int16_t, 4>;

struct LineCase {
    const char* name;
    int startRow;
    int points;
    std::vector<PartShape> expected;
    // The row where the next title would go. After 4 points from row 2 the data ends on row 8, so
    // it is 9; after a part that fills its page it is 2 again.
    int rAfter;
    int pages;
};

} // namespace

TEST(ZahyouLayoutTest, LineTablesRunDownTheirColumnsPartByPart)
{
    // Up to 5 points stand one a row, from 6 on they run down three columns. A first part from row
    // 2 holds 32 x 3 = 96 points and a continuation 34 x 3 = 102, so 205 points leave 7 for the
    // third part: 3 rows, with 205 alone in the last column. Four points left over stand one a row
    // in a second part, but fill two columns in a third.
    const std::vector<LineCase> cases = {
        {"4 points, one a row", 2, 4, {{1, 2, 4, A{1, 0, 0, 0}, A{4, 0, 0, 0}}}, 9, 1},
        {"5 points, one a row", 2, 5, {{1, 2, 5, A{1, 0, 0, 0}, A{5, 0, 0, 0}}}, 10, 1},
        {"6 points in three columns", 2, 6, {{1, 2, 2, A{1, 3, 5, 0}, A{2, 4, 6, 0}}}, 7, 1},
        {"100 points: 32 rows, then the rest one a row",
         2,
         100,
         {{1, 2, 32, A{1, 33, 65, 0}, A{32, 64, 96, 0}}, {2, 2, 4, A{97, 0, 0, 0}, A{100, 0, 0, 0}}},
         9,
         2},
        {"202 points: 32, 34 and 2 rows",
         2,
         202,
         {{1, 2, 32, A{1, 33, 65, 0}, A{32, 64, 96, 0}},
          {2, 2, 34, A{97, 131, 165, 0}, A{130, 164, 198, 0}},
          {3, 2, 2, A{199, 201, 0, 0}, A{200, 202, 0, 0}}},
         7,
         3},
        {"205 points: the third part has 3 rows",
         2,
         205,
         {{1, 2, 32, A{1, 33, 65, 0}, A{32, 64, 96, 0}},
          {2, 2, 34, A{97, 131, 165, 0}, A{130, 164, 198, 0}},
          {3, 2, 3, A{199, 202, 205, 0}, A{201, 204, 0, 0}}},
         8,
         3},
        {"60 points at row 30 start a new page", 30, 60, {{2, 2, 20, A{1, 21, 41, 0}, A{20, 40, 60, 0}}}, 25, 2},
        {"3 points at row 30 stay on the page", 30, 3, {{1, 30, 3, A{1, 0, 0, 0}, A{3, 0, 0, 0}}}, 36, 1},
        {"400 points, the most a line holds",
         2,
         400,
         {{1, 2, 32, A{1, 33, 65, 0}, A{32, 64, 96, 0}},
          {2, 2, 34, A{97, 131, 165, 0}, A{130, 164, 198, 0}},
          {3, 2, 34, A{199, 233, 267, 0}, A{232, 266, 300, 0}},
          {4, 2, 34, A{301, 335, 369, 0}, A{334, 368, 0, 0}}},
         2,
         4},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZahyouLayout layout(c.startRow);
        layout.AddLine(0, c.points, QStringLiteral("地表面"), false);
        EXPECT_EQ(parts(layout), c.expected);
        EXPECT_EQ(layout.r(), c.rAfter);
        EXPECT_EQ(layout.pageCount(), c.pages);
        // Every point once.
        std::vector<int> seen;
        // Cells are read across the rows, so 100 points come out as 1, 33, 65, 2, 34 and so on;
        // zeros are empty cells and are left out.
        for (const ZahyouItem& i : layout.items())
            if (i.kind == ZahyouItemKind::Row)
                for (int16_t n : i.cells)
                    if (n != 0)
                        seen.push_back(n);
        // Sorted, the numbers must read 1 to n; with the size check below, a missing or doubled
        // point shows up as a wrong value at its place.
        std::sort(seen.begin(), seen.end());
        // Has to stop the test on a mismatch, because the loop below indexes seen up to c.points.
        ASSERT_EQ(static_cast<int>(seen.size()), c.points);
        for (int k = 0; k < c.points; ++k)
            EXPECT_EQ(seen[static_cast<size_t>(k)], k + 1);
    }
}

TEST(ZahyouLayoutTest, APartEndingOnTheLastRowBreaksThePageOnlyWhenSomethingFollows)
{
    // 96 points from row 2: title 2–4 and 32 rows 5–36, the page is full.
    ZahyouLayout alone;
    alone.AddLine(0, 96, QStringLiteral("地表面"), false);
    EXPECT_EQ(breaks(alone), 0);
    EXPECT_EQ(alone.pageCount(), 1);
    // The position is back at the top of a page although pageCount() is still 1: the break is
    // pending and is written when the next table comes.
    EXPECT_EQ(alone.r(), 2);

    ZahyouLayout followed;
    followed.AddLine(0, 96, QStringLiteral("地表面"), false);
    // This second table is what turns the pending break into a real one, and its title then opens
    // page 2.
    followed.AddLine(1, 4, QStringLiteral("すべり面"), true);
    EXPECT_EQ(breaks(followed), 1);
    EXPECT_EQ(followed.pageCount(), 2);
    const auto p = parts(followed);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].page, 2);
    EXPECT_EQ(p[1].titleRow, 2);

    // The 400-point line fills its fourth page to the foot: no fifth page.
    ZahyouLayout full;
    full.AddLine(0, 400, QStringLiteral("地表面"), false);
    // The closing line under the table is the last item, so no page break trails behind it.
    EXPECT_EQ(full.items().back().kind, ZahyouItemKind::UnderLine);
}

TEST(ZahyouLayoutTest, TheLayerTable)
{
    struct Case {
        const char* name;
        int startRow;
        // The layer numbers that go into the cells. They may have gaps: 1, 4, 7 are printed as
        // such and not renumbered.
        std::vector<int16_t> layers;
        std::vector<PartShape> expected;
        int pages;
    };
    // The layer table has four columns filled downwards, so 6 layers need 2 rows. From row 33 the
    // title would take 33 to 35 and the data 36 and 37, one row past the end of the page, so the
    // whole table moves to page 2.
    const std::vector<Case> cases = {
        {"no layer: no table", 2, {}, {}, 1},
        {"3 layers one a row", 2, {1, 4, 7}, {{1, 2, 3, A{1, 0, 0, 0}, A{7, 0, 0, 0}}}, 1},
        {"6 layers in four columns", 2, {1, 2, 3, 4, 5, 6}, {{1, 2, 2, A{1, 3, 5, 0}, A{2, 4, 6, 0}}}, 1},
        {"6 layers at row 33 start a new page", 33, {1, 2, 3, 4, 5, 6}, {{2, 2, 2, A{1, 3, 5, 0}, A{2, 4, 6, 0}}}, 2},
        // 21 layers need 6 rows: from row 29 the last would fall on row 37, off the page.
        {"21 layers at row 29 start a new page",
         29,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
         {{2, 2, 6, A{1, 7, 13, 19}, A{6, 12, 18, 0}}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZahyouLayout layout(c.startRow);
        layout.AddTisou(c.layers);
        EXPECT_EQ(parts(layout), c.expected);
        EXPECT_EQ(layout.pageCount(), c.pages);
    }
}

namespace {

// A section: the ground line of n points, strata line 1, slip surface and anchorage ground of
// the given counts, layers with soil types.
struct Section {
    Design d;
    // A count of 0 leaves that line without points. Layers beyond the given number keep the
    // defaults of Design.
    explicit Section(int ground, int slip = 0, int anchorage = 0, int strata1 = 0, int layers = 0)
    {
        // Shapes are set for every slot, whatever the slip count. The index is the point number
        // less one, so point 3 is 円A and point 4 is 円B, which the tests below count on.
        for (size_t i = 0; i < d.SuberiKeijyou.size(); ++i) {
            d.SuberiKeijyou[i] = static_cast<int16_t>(i % 6); // 直線, 円E, 円A, 円B, 円C, 円D
            d.TeityakuKeijyou[i] = 0;
        }
        // The line indices of Design: 0 ground, 1 slip surface, 2 anchorage ground, 3 the first
        // strata line. The tables come out in another order, with the strata right after the
        // ground.
        fill(0, ground);
        fill(1, slip);
        fill(2, anchorage);
        fill(3, strata1);
        for (int i = 0; i < layers; ++i) {
            // Soil types run from 1 to 10 and start over, so no filled layer has type 0.
            d.TisouTishitu[static_cast<size_t>(i)] = static_cast<int16_t>(i % 10 + 1);
            d.TisouName[static_cast<size_t>(i)] = QStringLiteral("層%1").arg(i + 1);
        }
    }
    // Sets the count and the points of one line. The ground's 100th point has i = 99, so X = 247.5
    // and Y = 100 - 12.375 = 87.625. The steps 2.5 and 0.125 are exact in binary, so the three
    // printed decimals don't hang on rounding. The line number shifts X, which keeps the first
    // points of the lines apart.
    void fill(int line, int n)
    {
        d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i)
            d.ZahyouXY.at(line, i) = {i * 2.5 + line, 100 - i * 0.125};
    }
};

QString forms() { return QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/"); }

// The texts of one field on a page, in drawing order.
QStringList fieldTexts(const reports::ReportPage& page, const QString& field)
{
    // A field is drawn once for each detail row, so one name can give several texts; the list is
    // empty when the page has none.
    QStringList out;
    for (const reports::PageText& t : page.texts)
        if (t.source == field)
            out << t.text;
    return out;
}

} // namespace

TEST(ZahyouPrint, TablesOnTheShippedFormsWithAFooterOnEveryPage)
{
    struct Case {
        const char* name;
        int ground, slip, anchorage, strata1, layers;
        // -1 prints a number on each page, 0 leaves the number field blank.
        int16_t pageNo;
        int pages;
    };
    // 75 ground points take 25 rows, 5 to 29, so the slip surface would start at row 30; its 20
    // rows do not fit there and go to page 2. In the last case the five tables follow each other
    // down to row 33, still on one page.
    const std::vector<Case> cases = {
        {"three short lines fit one page", 4, 3, 3, 0, 0, -1, 1},
        {"a full page and nothing after it", 96, 0, 0, 0, 0, -1, 1},
        {"100 points take two pages", 100, 0, 0, 0, 0, -1, 2},
        {"no page numbers", 100, 0, 0, 0, 0, 0, 2},
        {"400 points, continued parts to the foot of the page", 400, 0, 0, 0, 0, -1, 4},
        {"ground to row 30, slip surface of 60 points on page 2", 75, 60, 0, 0, 0, -1, 2},
        {"every line and six layers", 10, 8, 7, 5, 6, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Section s(c.ground, c.slip, c.anchorage, c.strata1, c.layers);
        Vireolib80::Report rep;
        const int16_t pages = basZahyou::PrintZahyouTable(rep, s.d, c.pageNo, forms());
        // Checked first, so that a form that fails to load reports its own message and not just a
        // wrong page count.
        ASSERT_FALSE(rep.failed()) << rep.failureMessage().toStdString();
        ASSERT_EQ(pages, c.pages);
        const reports::ReportDocument& doc = rep.Document();
        ASSERT_EQ(doc.pageCount(), c.pages);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const reports::ReportPage& page = doc.pages[static_cast<size_t>(p)];
            EXPECT_FALSE(page.landscape());
            // A null and an empty QString compare equal, so a missing field and a blank one both
            // pass when numbering is off.
            EXPECT_EQ(page.fieldText(QStringLiteral("ページ")),
                      c.pageNo == -1 ? QStringLiteral("- %1 -").arg(p + 1) : QString());
            for (const reports::PageText& t : page.texts) {
                if (t.source == QStringLiteral("ページ")) {
                    // The page number is the one text allowed below 28750, down to 29300; table
                    // texts must end above it.
                    EXPECT_LE(t.box.y + t.box.h, 29700 - 400) << "inside the page";
                } else {
                    EXPECT_LE(t.box.y + t.box.h, 28750) << "above the footer";
                }
            }
        }
        // Every point once, its coordinates to the millimetre as the screen shows them.
        QStringList numbers, xs;
        for (const reports::ReportPage& page : doc.pages)
            for (int col = 1; col <= 3; ++col) {
                numbers << fieldTexts(page, QStringLiteral("No%1").arg(col));
                xs << fieldTexts(page, QStringLiteral("X%1").arg(col));
            }
        // The layer table has no X field, so only line points count here: 10 + 8 + 7 + 5 = 30 in
        // the last case.
        EXPECT_EQ(xs.size(), c.ground + c.slip + c.anchorage + c.strata1);
        // 2.500 is the X of the ground's second point.
        if (c.ground > 1) {
            EXPECT_TRUE(xs.contains(QStringLiteral("2.500")));
        }
        EXPECT_TRUE(xs.contains(QStringLiteral("0.000"))); // the ground's first X
        for (const QString& x : xs)
            EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d{3}$")))) << x.toStdString();
    }
}

TEST(ZahyouPrint, TitlesShapesAndLayersInTheirFields)
{
    Section s(4, 6, 2, 3, 6);
    Vireolib80::Report rep;
    // Must hold before the page is taken, as pages.at(0) needs a page to be there.
    ASSERT_EQ(basZahyou::PrintZahyouTable(rep, s.d, -1, forms()), 1);
    const reports::ReportPage& page = rep.Document().pages.at(0);
    // Drawing order, which puts the strata line between the ground and the slip surface despite
    // its index 3.
    EXPECT_EQ(fieldTexts(page, QStringLiteral("ZahyouTitle")),
              (QStringList{QStringLiteral("地表面"), QStringLiteral("地層線①"), QStringLiteral("すべり面"),
                           QStringLiteral("定着地盤")}));
    // The slip surface of 6 points: rows (1, 3, 5) and (2, 4, 6); column 2 holds points 3 and 4.
    EXPECT_EQ(fieldTexts(page, QStringLiteral("Keijyou2")), (QStringList{QStringLiteral("円A"), QStringLiteral("円B")}));
    // Six layers make two rows, (1, 3, 5) and (2, 4, 6), so each of the first three columns holds
    // two names and the fourth none.
    EXPECT_EQ(fieldTexts(page, QStringLiteral("Tisou1")), (QStringList{QStringLiteral("層1"), QStringLiteral("層2")}));
    EXPECT_EQ(fieldTexts(page, QStringLiteral("Tisou3")), (QStringList{QStringLiteral("層5"), QStringLiteral("層6")}));
    EXPECT_TRUE(fieldTexts(page, QStringLiteral("Tisou4")).isEmpty());
    // The ground's 4th point: X 7.5, Y 99.625, printed as they are.
    EXPECT_TRUE(fieldTexts(page, QStringLiteral("Y1")).contains(QStringLiteral("99.625")));
}

// ---- Word ----

namespace {

QString builtTemplates() { return QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"); }

// Records the calls with the type of each value put in.
class ZahyouRecordingBuilder : public wordtest::NullBuilder {
public:
    // The sequence of structural calls. Replacements are kept apart in values, so the expected
    // list stays short.
    QStringList calls;
    std::map<QString, QVariant> values; // last value of each placeholder
    // Start and Finish are recorded too, so their absence from the expected list shows that
    // WriteZahyouPages leaves both to its caller.
    void Start() override { calls << QStringLiteral("Start"); }
    void AppendTemplate(const QString& name) override { calls << name; }
    int32_t ReplaceText(const QString& p, const QVariant& v, int16_t) override
    {
        values[p] = v;
        // Reports one replacement for whatever placeholder is asked for, as if the template held
        // it.
        return 1;
    }
    void SetRowBorder(int32_t row, int32_t border, int32_t width) override
    {
        calls << QStringLiteral("SetRowBorder %1 %2 %3").arg(row).arg(border).arg(width);
    }
    void NewPage() override { calls << QStringLiteral("NewPage"); }
    void PageNumbers(int32_t a, int32_t f) override { calls << QStringLiteral("PageNumbers %1 %2").arg(a).arg(f); }
    void PageSetup(int32_t t, int32_t b, int32_t l, int32_t r, int32_t h, int32_t f, int32_t w, int32_t ht) override
    {
        calls << QStringLiteral("PageSetup %1 %2 %3 %4 %5 %6 %7 %8").arg(t).arg(b).arg(l).arg(r).arg(h).arg(f).arg(w).arg(ht);
    }
    void Finish() override { calls << QStringLiteral("Finish"); }
    // There is no real table behind this builder; the constant 1 agrees with the row named in the
    // expected SetRowBorder calls.
    int32_t CurrentTableRowCount() override { return 1; }
    void MoveToEnd(int32_t) override {}
};

} // namespace

TEST(ZahyouWordCalls, NumbersAsNumbersCoordinatesWithThreeDecimalsAndTheLandscapePage)
{
    Section s(2, 0, 0, 0, 1);
    // The small negative Y rounds to zero at three decimals and keeps its sign, hence "-0.000"
    // below.
    s.d.ZahyouXY.at(0, 1) = {12.5, -0.0004};
    ZahyouRecordingBuilder b;
    // The folder need not exist, since the recording builder notes template names and opens
    // nothing.
    basZahyou::WriteZahyouPages(b, s.d, -1, QStringLiteral("/x/"));
    EXPECT_EQ(b.values[QStringLiteral("#No1#")].typeId(), QMetaType::Int);
    // The layer table uses the same placeholder as the line tables, so its 1 has replaced the
    // ground's 2.
    EXPECT_EQ(b.values[QStringLiteral("#No1#")].toInt(), 1); // the layer table's last
    EXPECT_EQ(b.values[QStringLiteral("#X1#")].toString(), QStringLiteral("12.500"));
    EXPECT_EQ(b.values[QStringLiteral("#Y1#")].toString(), QStringLiteral("-0.000"));
    EXPECT_EQ(b.values[QStringLiteral("#Tisou1#")].toString(), QStringLiteral("層1"));
    // Two points give two row templates, and the border is set once per table, after its last row.
    // Page numbers and page setup come at the end; width 297 before height 210 is what makes the
    // page landscape.
    EXPECT_EQ(b.calls,
              (QStringList{QStringLiteral("Zahyou2_Header.doc"), QStringLiteral("Zahyou2_Title.doc"),
                           QStringLiteral("Zahyou2_Gyou.doc"), QStringLiteral("Zahyou2_Gyou.doc"),
                           QStringLiteral("SetRowBorder 1 -3 6"), QStringLiteral("Zahyou2_TitleTisou.doc"),
                           QStringLiteral("Zahyou2_GyouTisou.doc"), QStringLiteral("SetRowBorder 1 -3 6"),
                           QStringLiteral("PageNumbers 1 0"), QStringLiteral("PageSetup 20 20 15 15 10 10 297 210")}));
}

class ZahyouWord : public wordtest::BuilderFixture {
protected:
    // Runs the export with the real builder and checks that the return value and the feedback tell
    // the same outcome. On success it gives back the document as read from the file; on any other
    // expected outcome an empty object, and the caller checks what was left behind.
    QJsonObject write(const Design& d, word::WordOutResult expected = word::WordOutResult::Done,
                      const QString& folder = builtTemplates())
    {
        builder.setDefaultTemplateFolder(folder);
        outputs::Feedback feedback;
        EXPECT_EQ(basZahyou::WriteZahyouWord(builder, d, -1, &feedback, folder), expected);
        EXPECT_EQ(feedback.outcome(), expected);
        EXPECT_FALSE(feedback.running());
        if (expected != word::WordOutResult::Done)
            return {};
        EXPECT_EQ(outputFiles().size(), 1);
        EXPECT_EQ(opened.size(), 1);
        // The EXPECT above does not stop the function, so this guards the call to front().
        if (opened.isEmpty())
            return {};
        return wordtest::readDocx(opened.front());
    }
    // Counts table rows whose first cell is a whole number. Titles and column heads drop out, and
    // a row with three points counts once.
    static int rowsStartingWithNumber(const QJsonObject& doc)
    {
        int n = 0;
        for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray())
            for (const QJsonValue& row : t.toArray()) {
                bool ok = false;
                row.toArray().at(0).toString().toInt(&ok);
                n += ok ? 1 : 0;
            }
        return n;
    }
};

TEST_F(ZahyouWord, TheDocumentHoldsEveryTableOnLandscapePages)
{
    Section s(100, 6, 3, 4, 6);
    const QJsonObject doc = write(s.d);
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty());
    const QJsonObject section = doc[QStringLiteral("sections")].toArray().at(0).toObject();
    EXPECT_TRUE(section[QStringLiteral("landscape")].toBool());
    EXPECT_DOUBLE_EQ(section[QStringLiteral("width")].toDouble(), 297);
    EXPECT_TRUE(doc[QStringLiteral("page_field")].toBool());
    // Ground 32 + 4 rows, strata 4 rows, slip 2, anchorage 3, layers 2.
    EXPECT_EQ(rowsStartingWithNumber(doc), 32 + 4 + 4 + 2 + 3 + 2);
    QStringList cells;
    for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray())
        for (const QJsonValue& row : t.toArray())
            for (const QJsonValue& c : row.toArray())
                cells << c.toString();
    // 100, 247.500 and 87.625 are the ground's last point, 円E the shape of the second slip point,
    // 層6 the last layer.
    for (const QString& text : {QStringLiteral("地表面"), QStringLiteral("地層線①"), QStringLiteral("すべり面"),
                                QStringLiteral("定着地盤"), QStringLiteral("地層"), QStringLiteral("100"),
                                QStringLiteral("247.500"), QStringLiteral("87.625"), QStringLiteral("円E"),
                                QStringLiteral("層6")})
        EXPECT_TRUE(cells.contains(text)) << text.toStdString();
    // The ground's first part fills page 1: one break, before the rest of the ground.
    EXPECT_EQ(doc[QStringLiteral("page_breaks")].toInt(), 1);
}

TEST_F(ZahyouWord, AFullPageWithNothingAfterItMakesNoEmptyPage)
{
    Section s(96);
    const QJsonObject doc = write(s.d);
    EXPECT_EQ(doc[QStringLiteral("page_breaks")].toInt(), 0);
    // 96 points in three columns.
    EXPECT_EQ(rowsStartingWithNumber(doc), 32);
}

TEST_F(ZahyouWord, AFailureInTheMiddleNamesItsRowAndLeavesNoDocument)
{
    // The templates without the slip surface's rows.
    const QString folder = dir.path() + QStringLiteral("/テンプレート/");
    // QFile::copy does not create folders, so the target must exist first.
    QDir().mkpath(folder);
    for (const QString& f : QDir(builtTemplates()).entryList({QStringLiteral("Zahyou2_*.docx")}, QDir::Files))
        if (f != QStringLiteral("Zahyou2_GyouEnko.docx")) {
            ASSERT_TRUE(QFile::copy(builtTemplates() + f, folder + f));
        }
    // The ground's 10 points are written without trouble; the failure comes at the slip surface,
    // whose 4 points stand one a row, so the message names point 1.
    Section s(10, 4);
    write(s.d, word::WordOutResult::Failed, folder);
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // Stops here if no message came, since front() below needs one.
    ASSERT_EQ(messages.calls().size(), 1u);
    const QString text = messages.calls().front().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Zahyou2_GyouEnko"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("「すべり面」の表の点番号 1 の行"))) << text.toStdString();
}

TEST_F(ZahyouWord, CancelLeavesNoFileAndOpensNothing)
{
    Section s(50, 10);
    // The cancel has to come from inside the run, because write() does not return until the export
    // ends; the fifth yield falls after the work has begun.
    onYield = [this] {
        if (yields == 5)
            builder.SetStatus(word::kStatusCancelled);
    };
    write(s.d, word::WordOutResult::Cancelled);
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // A cancel is silent, while a failure shows one message.
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(ZahyouWord, NoTemplateFolderWritesNothing)
{
    Section s(4);
    // The folder does not exist, so the run must end as Failed with a single message and without a
    // file.
    write(s.d, word::WordOutResult::Failed, dir.path() + QStringLiteral("/なし/"));
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.calls().size(), 1u);
}
