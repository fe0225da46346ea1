// The quantity results window without a window: the calculation sheets type by type, the
// list with one column per type, the heading kind, the alignment of the quantities, the
// values handed back and the output buttons of each tab.
#include "quantity/suuryoulist.h"

#include "suuryoureport_fixture.h"

#include <gtest/gtest.h>

using namespace quantity;
using qtyfixture::loaded;

namespace {

} // namespace

// The rule is one optional sign, digits with at most one decimal point on either side of them, and
// outer blanks ignored. Commas count only before the point, so "1,234.50" passes and "1.5,0" does
// not. Exponents, units, a lone sign and the full-width dash are text.
TEST(SuuryouList, ReadsAsNumberTakesSignedGroupedDecimalsOnly)
{
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"7.000", true}, {"12", true},   {"-3.5", true},  {"+4", true},   {"1,234.50", true}, {" 8 ", true},
        {"0.", true},    {".5", true},   {"－", false},   {"", false},    {"abc", false},     {"1.2.3", false},
        {"1e3", false},  {"-", false},   {"12m", false},  {"1.5,0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(SuuryouList, PrevAndNextFollowThePositionAmongTheTypes)
{
    // With a single type the first position is also the last, so both buttons are off at once.
    SuuryouList one = loaded(qtyfixture::makeReport(1, 5));
    EXPECT_EQ(one.imTAncNo, QStringLiteral("1 / 1"));
    EXPECT_FALSE(one.prevEnabled);
    EXPECT_FALSE(one.nextEnabled);

    SuuryouList l = loaded(qtyfixture::makeReport(3, 5));
    EXPECT_EQ(l.imTAncNo, QStringLiteral("1 / 3"));
    EXPECT_FALSE(l.prevEnabled);
    EXPECT_TRUE(l.nextEnabled);
    // The argument is the direction: 0 steps back and 1 steps forward. The position is clamped at
    // both ends instead of wrapping round.
    l.CmdNext(0); // "<<" on the first type stays there
    EXPECT_EQ(l.AncTypeNo, 1);
    l.CmdNext(1);
    EXPECT_EQ(l.imTAncNo, QStringLiteral("2 / 3"));
    EXPECT_TRUE(l.prevEnabled);
    EXPECT_TRUE(l.nextEnabled);
    l.CmdNext(1);
    l.CmdNext(1); // ">>" on the last type stays there
    EXPECT_EQ(l.AncTypeNo, 3);
    EXPECT_EQ(l.LblAncName, QStringLiteral("　アンカータイプ ： T3"));
    // Cells are addressed as column, then row. The fixture's default quantity is 10 * type + row,
    // so type 3, row 1 gives 31.000.
    EXPECT_EQ(l.grid[kTabKeisan].text(4, 1), QStringLiteral("31.000"));
    EXPECT_FALSE(l.nextEnabled);
    EXPECT_TRUE(l.prevEnabled);
}

TEST(SuuryouList, AShorterSheetLeavesNoRowOfTheLongerOne)
{
    // The lambda gives the rows per type: 6 for type 1 and 2 for type 2, so stepping forward has
    // to shrink the grid.
    SuuryouList l = loaded(qtyfixture::makeReport(2, 4, [](int i) { return i == 1 ? 6 : 2; }));
    ASSERT_EQ(l.grid[kTabKeisan].rows, 6);
    l.CmdNext(1);
    EXPECT_EQ(l.grid[kTabKeisan].rows, 2);
    // Row 3 existed for type 1 only. It must read as empty now, or a quantity of the previous type
    // would seem to belong to this one.
    EXPECT_EQ(l.grid[kTabKeisan].text(1, 3), QString());
    EXPECT_EQ(l.grid[kTabKeisan].text(4, 2), QStringLiteral("22.000"));
}

TEST(SuuryouList, QuantitiesThatReadAsNumbersAreRightAlignedOthersCentred)
{
    const QString texts[] = {QStringLiteral("7.000"), QStringLiteral("12"), QStringLiteral("－"), QString()};
    // Rows count from 1 and the array from 0. The type is ignored, so the sheets, the summary and
    // the aggregate carry the same four texts.
    auto q = [&](int, int row) { return texts[row - 1]; };
    SuuryouList l = loaded(qtyfixture::makeReport(2, 4, [](int) { return 4; }, q));
    const CellAlign expected[] = {CellAlign::Right, CellAlign::Right, CellAlign::Centre, CellAlign::Centre};
    for (int row = 1; row <= 4; ++row) {
        // In these three grids column 4 is the quantity, between the unit and the remarks.
        for (int tab : {kTabSoukatu, kTabKeisan, kTabSyuukei})
            EXPECT_EQ(l.grid[tab].align(4, row), expected[row - 1]) << "tab " << tab << " row " << row;
        for (int col : {4, 5, 6}) // the two types and the total
            EXPECT_EQ(l.grid[kTabIchiran].align(col, row), expected[row - 1]) << "col " << col << " row " << row;
        // The unit stays centred and the first column left-aligned whatever the quantity beside
        // them is.
        EXPECT_EQ(l.grid[kTabSoukatu].align(3, row), CellAlign::Centre);
        EXPECT_EQ(l.grid[kTabSoukatu].align(1, row), CellAlign::Left);
    }
}

TEST(SuuryouList, TheListHasAColumnPerTypeThenTotalAndRemarks)
{
    SuuryouList l = loaded(qtyfixture::makeReport(3, 5));
    const ShownGrid& g = l.grid[kTabIchiran];
    // Three leading columns, one per type, then total and remarks: 3 types give 8 columns. Heading
    // row 0 is not counted in rows.
    ASSERT_EQ(g.cols, 3 + 5);
    ASSERT_EQ(g.rows, 5);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("種別"));
    EXPECT_EQ(g.text(3, 0), QStringLiteral("単位"));
    // The fixture gives type n a length of n + 5 m and 2n pieces, so No.3 reads 8.0m and 6本.
    EXPECT_EQ(g.text(4, 0), QStringLiteral("No.1\n6.0m\n2本"));
    EXPECT_EQ(g.text(6, 0), QStringLiteral("No.3\n8.0m\n6本"));
    EXPECT_EQ(g.text(7, 0), QStringLiteral("合計"));
    EXPECT_EQ(g.text(8, 0), QStringLiteral("備考"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("一種2"));
    EXPECT_EQ(g.text(5, 2), QStringLiteral("22.000")); // type 2, row 2
    EXPECT_EQ(g.text(7, 4), QStringLiteral("4.000"));  // the aggregate's row 4
    EXPECT_EQ(g.text(8, 4), QStringLiteral("備4"));
}

TEST(SuuryouList, TheHeadingKindChangesOnlyTheSecondHeadingLine)
{
    SuuryouList l = loaded(qtyfixture::makeReport(2, 4));
    // This has to be a copy. A reference would follow the click and compare the grid with itself.
    const ShownGrid before = l.grid[kTabIchiran];
    l.OptHeaderTypeClick(1);
    const ShownGrid& after = l.grid[kTabIchiran];
    // The other heading kind shows a length 1.5 m greater here: 6.0 becomes 7.5 and 7.0 becomes
    // 8.5.
    EXPECT_EQ(after.text(4, 0), QStringLiteral("No.1\n7.5m\n2本"));
    EXPECT_EQ(after.text(5, 0), QStringLiteral("No.2\n8.5m\n4本"));
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(l.HeaderType, 1);
}

TEST(SuuryouList, TheOutputButtonsFollowTheTab)
{
    SuuryouList l = loaded(qtyfixture::makeReport(1, 3));
    // The sheet outputs are already on before any tab has been selected.
    EXPECT_TRUE(l.sheetOutputsEnabled);
    EXPECT_FALSE(l.listOutputsEnabled);
    const struct {
        int tab;
        bool sheets;
    } cases[] = {{kTabKeisan, true}, {kTabIchiran, false}, {kTabSyuukei, true}, {kTabSoukatu, true}};
    // The list comes between two sheet tabs, so both switching over and switching back are
    // checked.
    for (const auto& c : cases) {
        l.SelectTab(c.tab);
        EXPECT_EQ(l.sheetOutputsEnabled, c.sheets) << c.tab;
        EXPECT_EQ(l.listOutputsEnabled, !c.sheets) << c.tab;
    }
}

TEST(SuuryouList, TheChoicesComeInAndTheirChangesStay)
{
    // The last two arguments are the output-together choice, -1 for on and 0 for off, and the
    // heading kind. The heading must follow the second one on loading, without a click.
    SuuryouList l = loaded(qtyfixture::makeReport(2, 3), -1, 1);
    EXPECT_EQ(l.IkkatuOutput, -1);
    EXPECT_EQ(l.HeaderType, 1);
    EXPECT_EQ(l.grid[kTabIchiran].text(4, 0), QStringLiteral("No.1\n7.5m\n2本"));
    l.ChkIkkatuClick(false);
    l.OptHeaderTypeClick(0);
    EXPECT_EQ(l.IkkatuOutput, 0);
    EXPECT_EQ(l.HeaderType, 0);
}

TEST(SuuryouList, AReportWithoutTypesShowsEmptyGrids)
{
    Design::SuuryouReportTables none;
    SuuryouList l = loaded(none);
    EXPECT_EQ(l.AncTypeCount, 0);
    EXPECT_EQ(l.imTAncNo, QStringLiteral("0 / 0"));
    EXPECT_FALSE(l.prevEnabled);
    EXPECT_FALSE(l.nextEnabled);
    // No type columns remain, only the five fixed ones, so the total moves up to column 4.
    EXPECT_EQ(l.grid[kTabIchiran].cols, 5);
    EXPECT_EQ(l.grid[kTabIchiran].rows, 0);
    EXPECT_EQ(l.grid[kTabIchiran].text(4, 0), QStringLiteral("合計"));
    EXPECT_EQ(l.grid[kTabSoukatu].rows, 0);
}
