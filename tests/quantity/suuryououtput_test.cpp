// The outputs of the quantity results window: the tables marked for output, the clipboard
// bytes, the paging of the sheets and of the list, and the two workbooks read back from their
// packages by another reader (tests/tools/check_quantity_xlsx.py: zipfile + ElementTree).
#include "speakingnotices.h"
#include "quantity/suuryououtput.h"

#include "platform/messages.h"
#include "platform/outputs.h"
#include "../results/xlsx_support.h"
#include "suuryoureport_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include <gtest/gtest.h>

using namespace quantity;
using qtyfixture::loaded;

namespace {

// The workbook as the independent reader sees it.
QJsonObject readBack(const QString& path)
{
    xlsxcheck::keep(path); // scripts/check-office opens it with LibreOffice too
    QProcess p;
    // The script is found through the source directory macro, so the working directory of the test
    // run does not matter.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_quantity_xlsx.py"), path});
    // -1 waits without a time limit. A function that returns a value cannot use the ASSERT macros,
    // so after a failure it goes on, and output that is not JSON comes back as an empty object.
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject sheet(const QJsonObject& book, int index) { return book[QStringLiteral("sheets")].toArray()[index].toObject(); }
// A cell the reader did not report comes back as an empty object. Tests for blank cells rely on
// this: str of its "t" is then an empty string.
QJsonObject cell(const QJsonObject& sheet, const char* ref)
{
    return sheet[QStringLiteral("cells")].toObject()[QString::fromLatin1(ref)].toObject();
}
QString str(const QJsonObject& o, const char* key) { return o[QString::fromLatin1(key)].toString(); }
// Each number is the last row before a page break, so 33 means that the next page starts at row
// 34.
std::vector<int> breaks(const QJsonObject& sheet)
{
    std::vector<int> out;
    for (const QJsonValue& v : sheet[QStringLiteral("breaks")].toArray())
        out.push_back(v.toInt());
    return out;
}
// A row without a stored height gives -1, which cannot be mistaken for a real height.
double height(const QJsonObject& sheet, int row)
{
    return sheet[QStringLiteral("heights")].toObject()[QString::number(row)].toDouble(-1);
}
// Column widths are stored in whole pixels of a 7-pixel digit: within one pixel of the width.
constexpr double kOnePixel = 1.0 / 7 + 1e-3;
// Columns are keyed by number from 1, so 17 is column Q. A missing width gives -1.
double width(const QJsonObject& sheet, int col)
{
    return sheet[QStringLiteral("widths")].toObject()[QString::number(col)].toDouble(-1);
}

// Flags of the summary, of every calculation sheet (all equal or -2) and of the aggregate.
std::array<int, 3> flags(const SuuryouReportTables& r)
{
    // The list counts from 1 and needs at least one calculation sheet, as the first sheet's flag
    // is what the others are compared with. Once two differ the result stays -2, a value that no
    // expected triple contains.
    int k = r.KeisanHyouList->Item(1)->IsPrint;
    for (int i = 2; i <= r.KeisanHyouList->Count(); ++i)
        if (r.KeisanHyouList->Item(i)->IsPrint != k)
            k = -2;
    return {r.SoukatuHyou->IsPrint, k, r.SyuukeiHyou->IsPrint};
}

} // namespace

// With the check box on (-1) every table is marked whichever tab is shown, even the list. With it
// off only the table of the current tab is marked, and the list tab marks none, since the list is
// not one of these three tables.
TEST(SuuryouOutput, PrintTargetsFollowTheCheckBoxAndTheTab)
{
    struct Case {
        int16_t ikkatu;
        int tab;
        std::array<int, 3> expected;
    };
    const Case cases[] = {
        {0, kTabSoukatu, {-1, 0, 0}}, {0, kTabKeisan, {0, -1, 0}},  {0, kTabSyuukei, {0, 0, -1}},
        {0, kTabIchiran, {0, 0, 0}},  {-1, kTabSyuukei, {-1, -1, -1}}, {-1, kTabIchiran, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SuuryouReportTables r = qtyfixture::makeReport(3, 4);
        // Flags left from an earlier output must not stay.
        r.SoukatuHyou->IsPrint = -1;
        // Only the second of three sheets is marked beforehand. If the flag were left standing
        // where 0 is expected, the sheets would disagree and flags would give -2.
        r.KeisanHyouList->Item(2)->IsPrint = -1;
        r.SyuukeiHyou->IsPrint = -1;
        SuuryouList l = loaded(r, c.ikkatu);
        l.SelectTab(c.tab);
        l.CmdNext(1); // the sheet shown is not the only one marked
        // The window works on the tables of r themselves, so the marks set through l can be read
        // back from r.
        SetPrintTargets(l);
        EXPECT_EQ(flags(r), c.expected) << "ikkatu " << c.ikkatu << " tab " << c.tab;
    }
}

// The number and its display are kept apart: "1,234.50" becomes the value 1234.5 with 2 decimals,
// so the final zero can still be shown. "12" has 0 decimals and must not gain any.
TEST(SuuryouOutput, PrintoutValuesKeepTheTextsDecimals)
{
    struct Case {
        const char* text;
        bool number;
        double value;
        int decimals;
    };
    const Case cases[] = {{"7.000", true, 7, 3}, {"12", true, 12, 0},        {"0.5", true, 0.5, 1},
                          {"-2.25", true, -2.25, 2}, {"1,234.50", true, 1234.5, 2}, {"－", false, 0, 0},
                          {"", false, 0, 0}};
    for (const Case& c : cases) {
        const PrintoutValue v = SetPrintoutValue(QString::fromUtf8(c.text));
        EXPECT_EQ(v.isNumber, c.number) << c.text;
        // Text that is no number is handed on unchanged. Value and decimals are not compared then;
        // the zeros in those cases only fill the struct.
        if (!c.number) {
            EXPECT_EQ(v.text, QString::fromUtf8(c.text));
            continue;
        }
        EXPECT_DOUBLE_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.decimals, c.decimals) << c.text;
    }
    // The comma is dropped from the value, so grouping has to be remembered in a flag of its own.
    EXPECT_TRUE(SetPrintoutValue(QStringLiteral("1,234.50")).thousands);
}

// A page has 14 type columns, and on the last page the total takes the fourteenth. The last page
// therefore holds at most 13 types: 13 fit on one page, while 14 need a second page with no type,
// only the total. 100 types make seven full pages and one of 2.
TEST(SuuryouOutput, ListPagesHoldFourteenTypesAndTheTotalOnTheLast)
{
    struct Case {
        int types;
        std::vector<int> counts; // types on each page
    };
    const Case cases[] = {{1, {1}}, {13, {13}}, {14, {14, 0}}, {15, {14, 1}}, {28, {14, 14, 0}}, {100, {14, 14, 14, 14, 14, 14, 14, 2}}};
    for (const Case& c : cases) {
        const std::vector<ListPage> pages = IchiranPages(c.types);
        ASSERT_EQ(pages.size(), c.counts.size()) << c.types;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].count, c.counts[p]) << c.types << " page " << p + 1;
            // This holds for an empty last page too: with 14 types the second page starts at type
            // 15 and has a count of 0.
            EXPECT_EQ(pages[p].firstType, static_cast<int>(14 * p + 1));
            EXPECT_EQ(pages[p].last, p + 1 == pages.size());
        }
    }
}

// A block is a title row, a heading row and the data rows: 31 for the sheets, making 33 sheet
// rows, and 30 for the list, making 32. That is why second blocks start at row 34 and at row 33.
TEST(SuuryouOutput, BlocksFillWholePagesOfThirtyOrThirtyOneRows)
{
    struct Case {
        bool list;
        int types, rows;
        std::vector<std::array<int, 3>> blocks; // first sheet row, first table row, rows used
    };
    // An empty table gives no block. In the list the rows are split within each page of types: 15
    // types by 31 rows give blocks at 1 and 33 for types 1 to 14, then at 65 and 97 for type 15,
    // where the table rows start again from 1. The 14-type case repeats its rows on a second page,
    // the one for the total.
    const Case cases[] = {
        {false, 0, 31, {{1, 1, 31}}},
        {false, 0, 32, {{1, 1, 31}, {34, 32, 1}}},
        {false, 0, 0, {}},
        {true, 1, 30, {{1, 1, 30}}},
        {true, 1, 31, {{1, 1, 30}, {33, 31, 1}}},
        {true, 14, 30, {{1, 1, 30}, {33, 1, 30}}},
        {true, 15, 31, {{1, 1, 30}, {33, 31, 1}, {65, 1, 30}, {97, 31, 1}}},
    };
    for (const Case& c : cases) {
        // The type count matters to the list only. The second argument of SheetBlocks is the
        // number of sheet rows already taken, 0 for the first table.
        const std::vector<SheetBlock> b = c.list ? IchiranBlocks(c.types, c.rows) : SheetBlocks(c.rows, 0);
        ASSERT_EQ(b.size(), c.blocks.size()) << c.list << " " << c.types << " " << c.rows;
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].firstRow, c.blocks[i][0]) << i;
            EXPECT_EQ(b[i].firstTableRow, c.blocks[i][1]) << i;
            EXPECT_EQ(b[i].tableRows, c.blocks[i][2]) << i;
        }
    }
    // A table after others starts on the next block.
    EXPECT_EQ(SheetBlocks(3, 66).front().firstRow, 67);
}

TEST(SuuryouOutput, ClipboardBytesOfATwoTypeList)
{
    // The first index is the type, with 0 for the summary and the aggregate. The totals are taken
    // from that row, not added up by the window.
    const QString q[3][2] = {{QStringLiteral("19.000"), QStringLiteral("3.5")},
                             {QStringLiteral("7.000"), QStringLiteral("－")},
                             {QStringLiteral("12"), QStringLiteral("3.5")}};
    // The list gets two rows, while the summary and each calculation sheet get one, so the tabs
    // copied below differ in length.
    SuuryouList l = loaded(qtyfixture::makeReport(2, 2, [](int) { return 1; },
                                                  [&](int type, int row) { return q[type][row - 1]; }, 1));
    l.SelectTab(kTabIchiran);
    // Lines end in a bare carriage return. The three-line type headings are spread over three text
    // lines, and the second and third stop after the tab that follows the last type. Data rows end
    // with a tab after the remarks, the first heading line does not.
    EXPECT_EQ(ClipboardText(l), QStringLiteral("種別\t細別\t単位\tNo.1\tNo.2\t合計\t備考\r"
                                               "\t\t\t6.0m\t7.0m\t\r"
                                               "\t\t\t2本\t4本\t\r"
                                               "一種1\t細1\tm\t7.000\t12\t19.000\t備1\t\r"
                                               "一種2\t細2\tm\t－\t3.5\t3.5\t備2\t\r"));
    l.OptHeaderTypeClick(1);
    // Searching from the carriage return before it pins the changed length to the second heading
    // line.
    EXPECT_TRUE(ClipboardText(l).contains(QStringLiteral("\r\t\t\t7.5m\t8.5m\t\r")));

    // The other tabs: one heading line without a trailing tab, the grid shown only.
    l.SelectTab(kTabKeisan);
    l.CmdNext(1);
    // After the step forward only type 2 is copied: 12 is its row 1. Its empty remark leaves two
    // tabs in a row at the end.
    EXPECT_EQ(ClipboardText(l), QStringLiteral("種別\t細別\t単位\t数量\t備考\r"
                                               "計種1\t細1\tm\t12\t\t\r"));
    l.SelectTab(kTabSoukatu);
    EXPECT_EQ(ClipboardText(l), QStringLiteral("種別\t細別\t単位\t数量\t備考\r"
                                               "総種1\t細1\tm\t19.000\t備1\t\r"));
}

// Tables that are not marked are still written, but as hidden sheets, so the workbook has the same
// three sheets in the same order whatever is marked.
TEST(SuuryouOutput, TheSheetsWorkbookShowsOnlyTheTablesMarked)
{
    QTemporaryDir dir;
    const QString texts[] = {QStringLiteral("7.000"), QStringLiteral("12"), QStringLiteral("－")};
    // The three texts repeat down the 32 rows, so a decimal number, a whole number and a text come
    // in the first three data rows.
    auto q = [&](int, int row) { return texts[(row - 1) % 3]; };
    // Two types of 32 rows: each type two blocks, each block a page of its own.
    SuuryouReportTables r = qtyfixture::makeReport(2, 3, [](int) { return 32; }, q);
    SuuryouList l = loaded(r, 0);
    l.SelectTab(kTabSyuukei);
    // The writer takes its choice from the flags in the tables, so they have to be set before it
    // runs.
    SetPrintTargets(l);
    const QString path = dir.filePath(QStringLiteral("数量計算書.xlsx"));
    QString error;
    ASSERT_TRUE(WriteSuuryouWorkbook(r, path, &error)) << error.toStdString();
    const QJsonObject book = readBack(path);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 3);
    const char* names[] = {"総括表", "計算書", "集計表(参考)"};
    const bool hidden[] = {true, true, false};
    for (int s = 0; s < 3; ++s) {
        const QJsonObject sh = sheet(book, s);
        EXPECT_EQ(str(sh, "name"), QString::fromUtf8(names[s]));
        EXPECT_EQ(sh[QStringLiteral("hidden")].toBool(), hidden[s]) << s;
        EXPECT_EQ(sh[QStringLiteral("paper")].toInt(), 9) << s; // A4
        EXPECT_EQ(str(sh, "orientation"), QStringLiteral("portrait"));
        const QJsonObject m = sh[QStringLiteral("margins")].toObject();
        // The file stores margins in inches. The expected values are in twips, 1440 to the inch:
        // 900 is 0.625 inch.
        EXPECT_NEAR(m[QStringLiteral("top")].toDouble(), 900 / 1440.0, 1e-3);
        EXPECT_NEAR(m[QStringLiteral("bottom")].toDouble(), 600 / 1440.0, 1e-3);
        EXPECT_NEAR(m[QStringLiteral("left")].toDouble(), 600 / 1440.0, 1e-3);
        EXPECT_NEAR(m[QStringLiteral("right")].toDouble(), 400 / 1440.0, 1e-3);
        const double widths[] = {17.5, 43.0, 5.13, 7.63, 14.25};
        for (int c = 1; c <= 5; ++c)
            EXPECT_NEAR(width(sh, c), widths[c - 1], kOnePixel) << s << " col " << c;
    }
    // The workbook opens on the first sheet that is not hidden, here the aggregate at index 2.
    EXPECT_EQ(book[QStringLiteral("active")].toInt(), 2);

    const QJsonObject keisan = sheet(book, 1);
    // Four blocks of 33 rows end at 33, 66, 99 and 132. The last one needs no break after it.
    EXPECT_EQ(breaks(keisan), (std::vector<int>{33, 66, 99}));
    EXPECT_EQ(str(cell(keisan, "B1"), "v"), QStringLiteral("アンカー設置 (T1) 計算書"));
    EXPECT_EQ(str(cell(keisan, "E1"), "v"), QStringLiteral("(アンカー1本当たり)"));
    // Type 1 fills two blocks, so the title of type 2 stands at 2 * 33 + 1 = 67.
    EXPECT_EQ(str(cell(keisan, "B67"), "v"), QStringLiteral("アンカー設置 (T2) 計算書"));
    EXPECT_TRUE(cell(keisan, "B1")[QStringLiteral("bold")].toBool());
    EXPECT_EQ(cell(keisan, "B1")[QStringLiteral("size")].toDouble(), 11);
    EXPECT_EQ(str(cell(keisan, "E1"), "h"), QStringLiteral("right"));
    EXPECT_EQ(height(keisan, 1), 23);
    EXPECT_EQ(height(keisan, 2), 21);
    EXPECT_EQ(str(cell(keisan, "D2"), "v"), QStringLiteral("数 量"));
    // "7.000", "12", "－" in rows 3 to 5.
    EXPECT_EQ(str(cell(keisan, "D3"), "t"), QStringLiteral("n"));
    EXPECT_EQ(cell(keisan, "D3")[QStringLiteral("v")].toDouble(), 7);
    EXPECT_EQ(str(cell(keisan, "D3"), "fmt"), QStringLiteral("0.000"));
    EXPECT_EQ(str(cell(keisan, "D3"), "h"), QStringLiteral("right"));
    EXPECT_EQ(str(cell(keisan, "D4"), "fmt"), QStringLiteral("0"));
    EXPECT_EQ(str(cell(keisan, "D5"), "t"), QStringLiteral("s"));
    EXPECT_EQ(str(cell(keisan, "D5"), "v"), QStringLiteral("－"));
    EXPECT_EQ(str(cell(keisan, "D5"), "h"), QStringLiteral("center"));
    // Row 32 of type 1 opens the second block: its title at 34, the row at 36; the rest of
    // the block stays empty but bordered down to row 66.
    EXPECT_EQ(str(cell(keisan, "A36"), "v"), QStringLiteral("計種32"));
    // An empty type means that the cell has no value, though it may still have a border.
    EXPECT_EQ(str(cell(keisan, "A37"), "t"), QString());
    // Row 66 closes the block, so its bottom edge is solid. The left edge of C lies inside the
    // table and stays dotted.
    const QJsonObject bottom = cell(keisan, "C66")[QStringLiteral("border")].toObject();
    EXPECT_EQ(str(bottom, "bottom"), QStringLiteral("thin"));
    EXPECT_EQ(str(bottom, "left"), QStringLiteral("hair"));
    // The heading row is outlined solid, the data rows dotted.
    const QJsonObject head = cell(keisan, "B2")[QStringLiteral("border")].toObject();
    EXPECT_EQ(str(head, "top"), QStringLiteral("thin"));
    EXPECT_EQ(str(head, "bottom"), QStringLiteral("thin"));
    const QJsonObject data = cell(keisan, "B10")[QStringLiteral("border")].toObject();
    EXPECT_EQ(str(data, "top"), QStringLiteral("hair"));
    EXPECT_EQ(str(data, "bottom"), QStringLiteral("hair"));
    // The outer edges, left of A and right of E, are solid in data rows too.
    EXPECT_EQ(str(cell(keisan, "A10")[QStringLiteral("border")].toObject(), "left"), QStringLiteral("thin"));
    EXPECT_EQ(str(cell(keisan, "E10")[QStringLiteral("border")].toObject(), "right"), QStringLiteral("thin"));
}

TEST(SuuryouOutput, AllSheetsShownWhenOutputTogether)
{
    QTemporaryDir dir;
    SuuryouReportTables r = qtyfixture::makeReport(1, 3);
    // -1 marks all three tables although the aggregate tab is the one selected below.
    SuuryouList l = loaded(r, -1);
    l.SelectTab(kTabSyuukei);
    SetPrintTargets(l);
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    // The error text is optional: a null pointer is accepted.
    ASSERT_TRUE(WriteSuuryouWorkbook(r, path, nullptr));
    const QJsonObject book = readBack(path);
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(sheet(book, s)[QStringLiteral("hidden")].toBool()) << s;
    // With nothing hidden the first sheet is the active one, not the sheet of the selected tab.
    EXPECT_EQ(book[QStringLiteral("active")].toInt(), 0);
    EXPECT_EQ(str(cell(sheet(book, 0), "B1"), "v"), QStringLiteral("アンカー工 総括表"));
    // The summary fits into one block, so there is nothing to break.
    EXPECT_TRUE(breaks(sheet(book, 0)).empty());
}

TEST(SuuryouOutput, TheListWorkbookIsA3LandscapeInPagesOfFourteenTypes)
{
    QTemporaryDir dir;
    // 15 types pass the limit of a page by one, and 31 rows pass the limit of a block by one, so
    // both kinds of split occur in one workbook.
    SuuryouReportTables r = qtyfixture::makeReport(15, 31);
    const QString path = dir.filePath(QStringLiteral("数量計算一覧表.xlsx"));
    QString error;
    ASSERT_TRUE(WriteIchiranWorkbook(r, 0, path, &error)) << error.toStdString();
    const QJsonObject book = readBack(path);
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 1);
    const QJsonObject sh = sheet(book, 0);
    EXPECT_EQ(str(sh, "name"), QStringLiteral("一覧表"));
    EXPECT_EQ(sh[QStringLiteral("paper")].toInt(), 8); // A3
    EXPECT_EQ(str(sh, "orientation"), QStringLiteral("landscape"));
    const QJsonObject m = sh[QStringLiteral("margins")].toObject();
    EXPECT_NEAR(m[QStringLiteral("top")].toDouble(), 600 / 1440.0, 1e-3);
    EXPECT_NEAR(m[QStringLiteral("bottom")].toDouble(), 300 / 1440.0, 1e-3);
    EXPECT_NEAR(width(sh, 2), 43.0, kOnePixel);
    // Column Q, the fourteenth type column, keeps the quantity width although it holds the total
    // on the last page. Column R is for the remarks.
    EXPECT_NEAR(width(sh, 17), 7.63, kOnePixel);
    EXPECT_NEAR(width(sh, 18), 10.0, kOnePixel);
    // Two pages of two blocks each (31 rows): four blocks of 32 rows.
    EXPECT_EQ(breaks(sh), (std::vector<int>{32, 64, 96}));
    // Each block repeats its title row, so the caption in Q returns every 32 rows.
    for (const char* ref : {"Q1", "Q33", "Q65", "Q97"})
        EXPECT_EQ(str(cell(sh, ref), "v"), QStringLiteral("(アンカー長別一覧)")) << ref;
    EXPECT_EQ(str(cell(sh, "A1"), "v"), QStringLiteral("アンカー設置 数量計算一覧表"));
    EXPECT_TRUE(cell(sh, "A1")[QStringLiteral("bold")].toBool());
    EXPECT_EQ(height(sh, 2), 33);
    EXPECT_EQ(height(sh, 3), 23);
    // Page 1: types 1 to 14 in columns D to Q, no total.
    EXPECT_EQ(str(cell(sh, "D2"), "v"), QStringLiteral("No.1\n6.0m\n2本"));
    EXPECT_EQ(str(cell(sh, "Q2"), "v"), QStringLiteral("No.14\n19.0m\n28本"));
    EXPECT_TRUE(cell(sh, "Q2")[QStringLiteral("wrap")].toBool());
    // The default quantity is 10 * type + row: 10 * 14 + 1 = 141.
    EXPECT_EQ(cell(sh, "Q3")[QStringLiteral("v")].toDouble(), 141); // type 14, row 1
    EXPECT_EQ(str(cell(sh, "R2"), "v"), QStringLiteral("備 考"));
    // The remarks stand on each page of types, not just on the one with the total.
    EXPECT_EQ(str(cell(sh, "R3"), "v"), QStringLiteral("備1"));
    // The second block of page 1 holds row 31 and 29 empty bordered rows.
    EXPECT_EQ(str(cell(sh, "A35"), "v"), QStringLiteral("一種31"));
    EXPECT_EQ(str(cell(sh, "A36"), "t"), QString());
    EXPECT_EQ(str(cell(sh, "A64")[QStringLiteral("border")].toObject(), "bottom"), QStringLiteral("thin"));
    // Page 2: type 15 in column D, the total in Q with its solid left edge, E empty.
    EXPECT_EQ(str(cell(sh, "D66"), "v"), QStringLiteral("No.15\n20.0m\n30本"));
    // The columns between the last type and the total stay blank; the total does not move up
    // beside type 15.
    EXPECT_EQ(str(cell(sh, "E66"), "t"), QString());
    EXPECT_EQ(str(cell(sh, "Q66"), "v"), QStringLiteral("合計"));
    EXPECT_EQ(cell(sh, "D67")[QStringLiteral("v")].toDouble(), 151);
    EXPECT_EQ(cell(sh, "Q67")[QStringLiteral("v")].toDouble(), 1); // the aggregate's row 1
    EXPECT_EQ(str(cell(sh, "Q67"), "fmt"), QStringLiteral("0.000"));
    // The fixture's aggregate has a dash in its third row, and the total column has to carry it as
    // text.
    EXPECT_EQ(str(cell(sh, "Q69"), "v"), QStringLiteral("－"));
    // Row 80 is on page 2, where Q is the total and is set off by a solid line. Row 10 is on page
    // 1, where Q is just type 14 and keeps the dotted line.
    EXPECT_EQ(str(cell(sh, "Q80")[QStringLiteral("border")].toObject(), "left"), QStringLiteral("thin"));
    EXPECT_EQ(str(cell(sh, "Q10")[QStringLiteral("border")].toObject(), "left"), QStringLiteral("hair"));

    // The heading kind by total length.
    const QString path1 = dir.filePath(QStringLiteral("b.xlsx"));
    // The heading kind is passed to the writer directly. It changes the caption as well as the
    // lengths: type 15 goes from 20.0m to 21.5m.
    ASSERT_TRUE(WriteIchiranWorkbook(r, 1, path1, &error));
    const QJsonObject sh1 = sheet(readBack(path1), 0);
    EXPECT_EQ(str(cell(sh1, "Q65"), "v"), QStringLiteral("(全長[テンドン長]別一覧)"));
    EXPECT_EQ(str(cell(sh1, "D66"), "v"), QStringLiteral("No.15\n21.5m\n30本"));
}

TEST(SuuryouOutput, ExportCancelIsSilentFailuresAreReportedSuccessOpens)
{
    const testsupport::SpeakingNotices notices;
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    SuuryouList l = loaded(qtyfixture::makeReport(2, 3));
    QStringList opened;
    QString offered;
    OutputHooks hooks;
    // For the length of this test the opener only records the path and reports success, so no
    // program is started.
    outputs::ScopedOpener opener([&](const QString& p) {
        opened.push_back(p);
        return true;
    });

    // Cancelled save dialog: nothing written, nothing opened, no message.
    hooks.saveDialog = [&](const QString& name) {
        offered = name;
        return QString();
    };
    EXPECT_EQ(CmdExcel(l, hooks), outputs::Outcome::Cancelled);
    EXPECT_EQ(offered, QStringLiteral("数量計算書"));
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_TRUE(opened.isEmpty());

    // A folder that does not exist: a message, nothing opened; the feedback keeps the failure.
    outputs::Feedback feedback;
    // The hooks keep only a pointer, so the feedback object must live as long as they are used. It
    // stays set for the later export as well.
    hooks.feedback = &feedback;
    hooks.saveDialog = [&](const QString&) { return dir.filePath(QStringLiteral("none/x.xlsx")); };
    EXPECT_EQ(CmdExcelIchiran(l, hooks), outputs::Outcome::Failed);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Failed);
    // The cancelled export added no message, so this failure is the first. The count is asserted
    // because the next lines index into the list.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("Excelファイルを作成できませんでした。")));
    EXPECT_EQ(messages.calls()[0].text, feedback.failure());
    EXPECT_TRUE(opened.isEmpty());

    // An older file is replaced whole; the suffix is added; the workbook is opened.
    const QString target = dir.filePath(QStringLiteral("一覧.xlsx"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    hooks.saveDialog = [&](const QString& name) {
        offered = name;
        // The chosen name has no suffix. The export has to add .xlsx and so arrive at the very
        // file that was written above.
        return dir.filePath(QStringLiteral("一覧"));
    };
    EXPECT_EQ(CmdExcelIchiran(l, hooks), outputs::Outcome::Done);
    EXPECT_EQ(offered, QStringLiteral("数量計算一覧表"));
    EXPECT_EQ(opened, QStringList{target});
    // The old file held 3 bytes, so a size above 1000 shows that the workbook took its place.
    EXPECT_GT(QFileInfo(target).size(), 1000);
    // The messages add up over the test: the failure from before and now the one for the written
    // file.
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(messages.calls()[1].text, outputs::WrittenMessage(outputs::ExcelFile(), target));
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("一覧.xlsx")});
}

TEST(SuuryouOutput, ExportMarksTheTargetsAndReportsAnUnopenedWorkbook)
{
    const testsupport::SpeakingNotices notices;
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    SuuryouReportTables r = qtyfixture::makeReport(2, 3);
    SuuryouList l = loaded(r, 0);
    l.SelectTab(kTabKeisan);
    OutputHooks hooks;
    hooks.saveDialog = [&](const QString&) { return dir.filePath(QStringLiteral("s.xlsx")); };
    // The opener reports failure here. The workbook has been written all the same, so the outcome
    // is still Done and the user learns from a message where the file is.
    outputs::ScopedOpener opener([](const QString&) { return false; });
    EXPECT_EQ(CmdExcel(l, hooks), outputs::Outcome::Done);
    // The test does not call SetPrintTargets itself: the export has to mark the tables before it
    // writes them.
    EXPECT_EQ(flags(r), (std::array<int, 3>{0, -1, 0}));
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(messages.calls()[1].text,
              outputs::NotOpenedMessage(outputs::ExcelFile(), dir.filePath(QStringLiteral("s.xlsx"))));
    EXPECT_TRUE(messages.calls()[1].text.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("s.xlsx")))));
    const QJsonObject book = readBack(dir.filePath(QStringLiteral("s.xlsx")));
    // Only the calculation sheet is marked, so index 1 is both the visible and the active one.
    EXPECT_EQ(book[QStringLiteral("active")].toInt(), 1);
    EXPECT_FALSE(sheet(book, 1)[QStringLiteral("hidden")].toBool());
}

TEST(SuuryouOutput, PreviewAndPrintPassTheirReportTypes)
{
    SuuryouReportTables r = qtyfixture::makeReport(2, 3);
    SuuryouList l = loaded(r, 0, 1);
    l.SelectTab(kTabSyuukei);
    std::vector<std::array<int, 5>> calls; // kind (0 preview, 1 print), tate/-, type, num, header
    std::vector<bool> enabled;
    std::array<int, 3> flagsAtPrint{};
    OutputHooks hooks;
    hooks.showPreview = [&](commands::PageOrientation tate, commands::ReportType type, int16_t num, int16_t header) {
        calls.push_back({0, commands::Number(tate), commands::Number(type), num, header});
        // The flags are read inside the hook, which shows that the tables were marked before the
        // preview was started and not just afterwards.
        flagsAtPrint = flags(r);
    };
    hooks.printNow = [&](commands::ReportType type, int16_t num, int16_t header) {
        calls.push_back({1, 0, commands::Number(type), num, header});
        // While printing runs the window has been disabled once and not yet enabled again. Other
        // entries in the list would make this comparison fail.
        EXPECT_EQ(enabled, std::vector<bool>{false});
        flagsAtPrint = flags(r);
    };
    hooks.enableWindow = [&](bool on) { enabled.push_back(on); };

    CmdPreview(l, hooks);
    EXPECT_EQ(flagsAtPrint, (std::array<int, 3>{0, 0, -1}));
    l.SelectTab(kTabKeisan);
    CmdPrinter(l, hooks);
    EXPECT_EQ(flagsAtPrint, (std::array<int, 3>{0, -1, 0}));
    // The preview ran before this and left no entry: only printing disables the window, and it
    // enables it again at the end.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    // The hook above expects exactly one entry, so the pair from the first printout must be gone
    // before the next one.
    enabled.clear();
    CmdPreviewIchiran(l, hooks);
    CmdPrinterIchiran(l, hooks);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    // Report type 5 is the sheets and 6 the list. The sheets pass heading kind 0 although the
    // window was loaded with 1; only the list hands the real kind on. The orientation is -1 for
    // both previews, and printing receives none.
    const std::vector<std::array<int, 5>> expected = {
        {0, -1, 5, 0, 0}, {1, 0, 5, 0, 0}, {0, -1, 6, 0, 1}, {1, 0, 6, 0, 1}};
    EXPECT_EQ(calls, expected);
}

TEST(SuuryouOutput, CopyPutsTheTextOnTheClipboardAndSaysSo)
{
    msg::ScriptedMessages messages;
    SuuryouList l = loaded(qtyfixture::makeReport(1, 2));
    QString copied;
    OutputHooks hooks;
    // The hook takes the place of the system clipboard, so the test neither reads nor changes it.
    hooks.setClipboard = [&](const QString& t) { copied = t; };
    CmdCopy(l, hooks);
    // The copy has to be the same text that ClipboardText gives for the tab shown, with nothing
    // added on the way.
    EXPECT_EQ(copied, ClipboardText(l));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("クリップボードにコピーしました。"));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
}
