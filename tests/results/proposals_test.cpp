// The proposals of the comparison table: the list rebuilt from the result grid's texts and the
// working records (tests/fixtures/gen_proposals.py), and the comparison window's logic: the
// grid, its headers and colours, the ticks with their limit of twelve, the slots in grid order.
#include "results/proposals.h"

#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbfile.h"
#include "results/kekkaform.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace results;

// The figure the tests expect where a proposal has no value. It is finite, so EXPECT_DOUBLE_EQ can
// match it, which a NaN would not allow because a NaN is unequal even to itself.
constexpr double kUnset = -1E+308;

// Holds the two inputs BuildProposalList works from: a design filled with recorded results and
// costs, and a result form whose text table is filled directly, without a search or a loaded grid.
// Building the list is left to the test, so a test can also build it twice.
struct ProposalRig {
    Design d;
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    KekkaForm form;

    ProposalRig()
    {
        d.HanEngine = han;
        han->setType(1);
        d.HanInput.setHanName(QStringLiteral("現場打コンクリートのり枠工"));
        d.CostSettings.setMaintenanceOn(-1);
        d.CostSettings.setConstructionDaysOn(-1);
        vb::BinaryFile f(testsupport::fixture(QStringLiteral("proposals/results.bin")));
        // The file opens with a 16-bit count, followed by that many pairs of result record and
        // cost record. Nothing marks where a record starts, so these reads must keep the order and
        // widths the generator writes; one read too many or too few shifts everything after it.
        const int n = f.readInt16();
        d.Results.StartSearch(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            CaseResult c;
            c.Record.read(f);
            c.Cost.read(f);
            d.Results.Append(c);
        }
        // Count and master copy come last, so the copy is taken from results that are already
        // complete.
        d.Results.KekkaCount = static_cast<int16_t>(n);
        d.Results.TakeMasterCopy();
        // The grid's text table in its shown order.
        const QStringList lines = QString::fromUtf8(testsupport::fixture(QStringLiteral("proposals/grid.txt")))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The table is indexed by column first and row second, both from 0. It has one row more
        // than the text has lines, and that last row stays empty.
        form.KekkaGridText.assign(32, std::vector<QString>(static_cast<size_t>(lines.size()) + 1));
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList fields = lines[r].split(QLatin1Char('\t'));
            // A line with fewer than 32 fields leaves its remaining columns as empty strings, and
            // fields past the 32nd are dropped. Empty fields between two tabs are kept by this
            // split, so the later columns do not move.
            for (int c = 0; c < 32 && c < fields.size(); ++c)
                form.KekkaGridText[static_cast<size_t>(c)][static_cast<size_t>(r)] = fields[c];
        }
    }
};

TEST(ProposalList, OneItemPerRowInShownOrderSkippingARowWithoutResult)
{
    ProposalRig rig;
    BuildProposalList(rig.d, rig.form);
    const CDataProposalList& list = rig.d.proposals();
    // Grid rows name the results 4, 2, 9 (no such result), 0, 1, 5.
    ASSERT_EQ(list.count(), 5);
    // Six grid rows give five items. The row naming result 9 is dropped without leaving a gap, so
    // result 0 moves up from the fourth row to item 3. Items count from 1, hence the i + 1 below.
    const int expected[] = {4, 2, 0, 1, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.item(i + 1)->Index(), expected[i]) << i;

    // Result 0: the row's texts, the record's fields and the costs.
    const CDataProposalItem& a = *list.item(3);
    // Item 3 is the complete case: its status is 0 and its three costs are present, so the total
    // can be checked against its parts.
    EXPECT_EQ(a.Dan(), 3);
    EXPECT_DOUBLE_EQ(a.SuiheiKankaku(), 2.5);
    EXPECT_DOUBLE_EQ(a.kakudo(), 35.0);
    EXPECT_DOUBLE_EQ(a.Td(), 567.4);
    EXPECT_DOUBLE_EQ(a.TateKankaku(), 2.75);
    EXPECT_DOUBLE_EQ(a.Sakukoukei(), 115.0);
    EXPECT_DOUBLE_EQ(a.La(), 7.0);
    EXPECT_EQ(a.AncMethod(), QStringLiteral("永久アンカー工法A"));
    EXPECT_EQ(a.AncName(), QStringLiteral("永久アンカー"));
    EXPECT_EQ(a.Yobina(), QStringLiteral("4S15.2"));
    EXPECT_EQ(a.ErrNo(), 0);
    EXPECT_EQ(a.HanryokuName(), QStringLiteral("現場打コンクリートのり枠工"));
    EXPECT_EQ(a.HanryokuYobina(), QStringLiteral("300×350"));
    EXPECT_DOUBLE_EQ(a.AncMoney(), 1999000);
    EXPECT_DOUBLE_EQ(a.HanMoney(), 2500000);
    EXPECT_DOUBLE_EQ(a.Iji(), 2500);
    EXPECT_DOUBLE_EQ(a.TotalMoney(), 1999000 + 2500000 + 2500);
    // The plain amounts are in yen, the rounded ones in thousands: 1,999,000 becomes 1999. The
    // total of 4,501,500 yen lies exactly on a half thousand and is expected as 4502.
    EXPECT_DOUBLE_EQ(a.AncMoneyRound(), 1999);
    EXPECT_DOUBLE_EQ(a.TotalMoneyRound(), 4502);
    EXPECT_DOUBLE_EQ(a.AncDay(), 3.5);
    EXPECT_DOUBLE_EQ(a.TotalDay(), 5.0);
    // These two stay unset even for a row with complete costs.
    EXPECT_DOUBLE_EQ(a.AncL1(), kUnset);
    EXPECT_DOUBLE_EQ(a.AncL2(), kUnset);

    // Result 4: the anchor days are rounded to one decimal.
    EXPECT_DOUBLE_EQ(list.item(1)->AncDay(), 3.5);
}

// A value can be absent in two ways, as a cost of -1 in the record or as an empty text in the
// grid. Both must arrive as kUnset, because a -1 or 0 let through would look like a real amount
// and enter the totals.
TEST(ProposalList, CostSentinelsAndEmptyTextsStayUnset)
{
    ProposalRig rig;
    BuildProposalList(rig.d, rig.form);
    const CDataProposalList& list = rig.d.proposals();
    // Result 2 (row 2): every cost -1, empty texts, no design force in its row.
    const CDataProposalItem& b = *list.item(2);
    EXPECT_DOUBLE_EQ(b.Td(), kUnset);
    EXPECT_DOUBLE_EQ(b.AncMoney(), kUnset);
    EXPECT_DOUBLE_EQ(b.HanMoney(), kUnset);
    EXPECT_DOUBLE_EQ(b.Iji(), kUnset);
    // With no part present the total is itself unset, not 0.
    EXPECT_DOUBLE_EQ(b.TotalMoney(), kUnset);
    EXPECT_DOUBLE_EQ(b.AncMoneyRound(), kUnset);
    EXPECT_DOUBLE_EQ(b.AncDay(), kUnset);
    EXPECT_DOUBLE_EQ(b.TotalDay(), kUnset);
    // The status is still carried over when the costs are missing.
    EXPECT_EQ(b.ErrNo(), 7);
    // Result 1 (row 4): no anchor cost: the total is the sum of the other two.
    const CDataProposalItem& c = *list.item(4);
    EXPECT_DOUBLE_EQ(c.AncMoney(), kUnset);
    // The missing cost is left out of the sum. Adding its -1 as a number would give 349,999 here.
    EXPECT_DOUBLE_EQ(c.TotalMoney(), 350000);
    EXPECT_EQ(c.Yobina(), QStringLiteral("計算不能"));
    // Result 5: maintenance -1 stays unset.
    EXPECT_DOUBLE_EQ(list.item(5)->Iji(), kUnset);
    EXPECT_DOUBLE_EQ(list.item(5)->TotalMoney(), 3900000);
}

// The second build runs on a design that already holds five items; a build that appended without
// clearing would leave ten.
TEST(ProposalList, RebuildReplacesTheWholeList)
{
    ProposalRig rig;
    BuildProposalList(rig.d, rig.form);
    BuildProposalList(rig.d, rig.form);
    EXPECT_EQ(rig.d.proposals().count(), 5);
}

// ---- the comparison window ----

// A list of `n` proposals, item i naming result i − 1.
struct FormRig {
    Design d;
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    HikakuForm form;
    // Collects the messages raised while the rig exists, so the test of the tick limit can read
    // their number, text and icon through calls().
    msg::ScriptedMessages messages;

    // The type only matters to the tests of the column heading, so it defaults to 1. With n = 0
    // the loop adds nothing and the list is empty.
    explicit FormRig(int n, int16_t hanType = 1)
    {
        d.HanEngine = han;
        han->setType(hanType);
        d.HanInput.setHanName(QStringLiteral("吹付のり枠工"));
        d.CostSettings.setMaintenanceOn(-1);
        d.CostSettings.setConstructionDaysOn(-1);
        d.Results.KekkaCount = static_cast<int16_t>(n);
        d.ReportTitles[1] = QStringLiteral("アンカー工法による比較表");
        // The fields are derived from i so that a grid row or slot can be traced back to its item:
        // item 5 names result 4 and carries Dan 5, F5 and an La of 10.0. Figures not set here,
        // such as the amounts, stay unset until a test fills them.
        for (int i = 1; i <= n; ++i) {
            auto it = d.proposals().AddNew();
            it->setIndex(static_cast<int16_t>(i - 1));
            it->setDan(static_cast<int16_t>(i));
            it->setAncMethod(QStringLiteral("工法%1").arg(i));
            it->setHanryokuName(QStringLiteral("吹付のり枠工"));
            it->setHanryokuYobina(QStringLiteral("F%1").arg(i));
            it->setLa(5.0 + i);
        }
    }
};

TEST(HikakuForm, LoadFillsRowsHeadersCaptionAndTitle)
{
    // Figures are given to the middle item only, so a value landing in the wrong row would show as
    // an empty cell in row 2.
    FormRig rig(3);
    auto& it = *rig.d.proposals().item(2);
    it.setSuiheiKankaku(2.5);
    it.setKakudo(35);
    it.setAncMoneyRound(1999);
    it.setTotalDay(5.5);
    rig.form.Load(rig.d);
    const ResultGrid& g = rig.form.SpreadBaseList;
    EXPECT_EQ(g.maxRows(), 3);
    EXPECT_EQ(g.text(hcol::Index, 2), QStringLiteral("2")); // result 1 is the second pattern
    EXPECT_EQ(g.text(hcol::Dan, 2), QStringLiteral("2"));
    EXPECT_EQ(g.text(hcol::Suihei, 2), QStringLiteral("2.50"));
    EXPECT_EQ(g.text(hcol::Kakudo, 2), QStringLiteral("35.0"));
    EXPECT_EQ(g.text(hcol::AncMoney, 2), QStringLiteral("1,999"));
    EXPECT_EQ(g.text(hcol::TotalDay, 2), QStringLiteral("5.5"));
    EXPECT_EQ(g.text(hcol::Td, 2), QString()); // unset stays empty
    EXPECT_EQ(g.text(hcol::HanYobina, 2), QStringLiteral("F2"));
    // The argument order differs: header() takes the heading row first and the column second,
    // while text() and cell() take the column first and the row second.
    EXPECT_EQ(g.header(1, hcol::Tick), QStringLiteral("選択"));
    EXPECT_EQ(g.header(2, hcol::Tick), QStringLiteral("1案"));
    EXPECT_EQ(g.header(2, hcol::AncMoney), QStringLiteral("金額\n(千円)"));
    EXPECT_EQ(g.header(2, hcol::TotalDay), QStringLiteral("施工日数\n(日)"));
    EXPECT_EQ(rig.form.HanryokutaiCaption, QStringLiteral("反力体種別（吹付のり枠工）"));
    EXPECT_EQ(rig.form.TitleText, QStringLiteral("アンカー工法による比較表"));
    // Column 1 and the figures are read-only; the tick boxes are not.
    EXPECT_TRUE(g.cell(hcol::Index, 1).locked);
    EXPECT_TRUE(g.cell(hcol::TotalDay, 1).locked);
    EXPECT_FALSE(g.cell(hcol::Tick, 1).locked);
}

// 「指定」 gives the number the section screen counts a pattern by (13 of 48 for result 12), in
// the order the result list shows them; the ticked proposal still names result 12 itself.
TEST(HikakuForm, DesignationCountsFromOneAndTheSlotKeepsTheResultIndex)
{
    // Three items are renumbered and the other 45 keep their i − 1, so row 48 still names result
    // 47. Results 12 and 44 are now named by two rows, which does no harm because ticks go by row
    // and not by result.
    FormRig rig(48);
    const int16_t shown[] = {12, 44, 0};
    for (int k = 0; k < 3; ++k)
        rig.d.proposals().item(k + 1)->setIndex(shown[k]);
    rig.form.Load(rig.d);
    const ResultGrid& g = rig.form.SpreadBaseList;
    EXPECT_EQ(g.text(hcol::Index, 1), QStringLiteral("13"));
    EXPECT_EQ(g.text(hcol::Index, 2), QStringLiteral("45"));
    EXPECT_EQ(g.text(hcol::Index, 3), QStringLiteral("1"));
    EXPECT_EQ(g.text(hcol::Index, 48), QStringLiteral("48"));
    for (int r : {1, 2, 3, 48})
        rig.form.SetTick(r, true);
    rig.form.CollectProposals(rig.d);
    ASSERT_EQ(rig.form.Proposals.SlotCount, 4);
    // Slots hold the zero-based index where the grid shows one more: the row reading 13 gives 12.
    // They follow the rows and are not sorted by index, so 0 comes after 44.
    const int16_t indexes[] = {12, 44, 0, 47};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(rig.form.Proposals.Slots[static_cast<size_t>(k)].Index, indexes[k]);
}

TEST(HikakuForm, ColumnNineHeaderFollowsTheReactionBodyType)
{
    // Types 1, 2 and 5 share one heading, 3 and 4 another, and 6 has its own. The last three cases
    // check the fallback, with 0 and 7 just outside the known range and a negative type.
    const struct {
        int16_t type;
        const char* header;
    } cases[] = {
        {1, "反力体規格\n[断面形状]\n(mm)"}, {2, "反力体規格\n[断面形状]\n(mm)"}, {5, "反力体規格\n[断面形状]\n(mm)"},
        {3, "反力体規格\n[縦長×横長]\n(m)"}, {4, "反力体規格\n[縦長×横長]\n(m)"}, {6, "反力体規格\n(RC,BP)"},
        {0, "反力体規格\n(呼び名)"},          {7, "反力体規格\n(呼び名)"},          {-1, "反力体規格\n(呼び名)"},
    };
    for (const auto& c : cases) {
        // A fresh rig per case, since the type is set in its constructor and must be in place
        // before Load writes the headings.
        FormRig rig(1, c.type);
        rig.form.Load(rig.d);
        EXPECT_EQ(rig.form.SpreadBaseList.header(1, hcol::HanYobina), QString::fromUtf8(c.header)) << c.type;
    }
}

TEST(HikakuForm, StatusColoursAndAngleOut)
{
    FormRig rig(4);
    // The status decides which cell is marked: 2 reddens the Yobina cell, 9 the HanYobina cell,
    // and 7 puts a red text in the HanMoney cell. Items 3 and 4 share status 7 and differ only in
    // the amount, which isolates the rule that an amount wins over the text.
    rig.d.proposals().item(1)->setErrNo(2);
    rig.d.proposals().item(2)->setErrNo(9);
    rig.d.proposals().item(3)->setErrNo(7);
    rig.d.proposals().item(4)->setErrNo(7);
    rig.d.proposals().item(4)->setHanMoneyRound(250);
    rig.form.Load(rig.d);
    const ResultGrid& g = rig.form.SpreadBaseList;
    EXPECT_EQ(g.cell(hcol::Yobina, 1).foreColor, kRed);
    EXPECT_EQ(g.cell(hcol::HanYobina, 1).foreColor, kBlack);
    EXPECT_EQ(g.cell(hcol::HanYobina, 2).foreColor, kRed);
    EXPECT_EQ(g.cell(hcol::Yobina, 2).foreColor, kBlack);
    EXPECT_EQ(g.text(hcol::HanMoney, 3), QStringLiteral("角度OUT"));
    EXPECT_EQ(g.cell(hcol::HanMoney, 3).foreColor, kRed);
    // A reaction-body amount replaces the text.
    EXPECT_EQ(g.text(hcol::HanMoney, 4), QStringLiteral("250"));
}

TEST(HikakuForm, AmountsAndDaysShowAsTheResultListShowsThemRightAligned)
{
    // Thousands of yen with separators and no decimals; days with one decimal, whole or not.
    FormRig rig(2);
    auto& a = *rig.d.proposals().item(1);
    // The values are picked to expose the rounding: 987.6 goes up to 988, 2.26 up to 2.3 and 30.04
    // down to 30.0, while a whole 2 must still show its decimal as 2.0.
    a.setAncMoneyRound(12345);
    a.setAncDay(2);
    a.setHanMoneyRound(987.6);
    a.setHanDay(2.26);
    a.setIjiRound(30);
    a.setTotalMoneyRound(1234567);
    a.setTotalDay(30);
    auto& b = *rig.d.proposals().item(2);
    b.setAncDay(2.3);
    b.setTotalDay(30.04);
    rig.form.Load(rig.d);
    const ResultGrid& g = rig.form.SpreadBaseList;
    const struct {
        int col, row;
        const char* text;
    } cells[] = {{hcol::AncMoney, 1, "12,345"}, {hcol::AncDay, 1, "2.0"},      {hcol::HanMoney, 1, "988"},
                 {hcol::HanDay, 1, "2.3"},      {hcol::IjiMoney, 1, "30"},     {hcol::TotalMoney, 1, "1,234,567"},
                 {hcol::TotalDay, 1, "30.0"},   {hcol::AncDay, 2, "2.3"},      {hcol::TotalDay, 2, "30.0"}};
    for (const auto& c : cells)
        EXPECT_EQ(g.text(c.col, c.row), QString::fromUtf8(c.text)) << c.col << "," << c.row;
    // The columns from AncName to HanYobina hold names and texts, so they are exempt from right
    // alignment.
    for (int c = hcol::Dan; c <= hcol::kColumns; ++c)
        if (c < hcol::AncName || c > hcol::HanYobina) {
            EXPECT_EQ(g.cell(c, 1).align, HAlign::Right) << c;
        }
}

TEST(HikakuForm, CostFlagsHideTheirColumns)
{
    // The flags use -1 for on and 0 for off. The four combinations show that they act
    // independently: one governs the three day columns, the other the maintenance amount.
    const struct {
        int16_t days, maint;
        bool dayHidden, maintHidden;
    } cases[] = {{-1, -1, false, false}, {0, -1, true, false}, {-1, 0, false, true}, {0, 0, true, true}};
    for (const auto& c : cases) {
        FormRig rig(1);
        // The rig's constructor switches both flags on, so a case has to override them before
        // Load.
        rig.d.CostSettings.setConstructionDaysOn(c.days);
        rig.d.CostSettings.setMaintenanceOn(c.maint);
        rig.d.proposals().item(1)->setAncDay(2.5);
        rig.form.Load(rig.d);
        const ResultGrid& g = rig.form.SpreadBaseList;
        for (int col : {hcol::AncDay, hcol::HanDay, hcol::TotalDay})
            EXPECT_EQ(g.columnHidden(col), c.dayHidden) << col;
        EXPECT_EQ(g.columnHidden(hcol::IjiMoney), c.maintHidden);
        // A hidden column still holds its value.
        EXPECT_EQ(g.text(hcol::AncDay, 1), QStringLiteral("2.5"));
    }
}

TEST(HikakuForm, TwelveTicksAndTheThirteenthRefused)
{
    // Fourteen rows, so that row 13 exists and its refusal can only come from the limit.
    FormRig rig(14);
    rig.form.Load(rig.d);
    for (int r = 1; r <= 12; ++r)
        EXPECT_TRUE(rig.form.SetTick(r, true)) << r;
    EXPECT_TRUE(rig.messages.calls().empty());
    EXPECT_EQ(rig.form.SpreadBaseList.cell(hcol::Dan, 12).backColor, kHighlight);
    // A refused tick returns false, raises one message and leaves the row unticked and white, so
    // the grid never shows a thirteenth selection.
    EXPECT_FALSE(rig.form.SetTick(13, true));
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_EQ(rig.messages.calls()[0].text, QStringLiteral("一度に選択できる個数は、12個までです。"));
    EXPECT_EQ(rig.messages.calls()[0].icon(), msg::vbInformation);
    EXPECT_FALSE(rig.form.Ticked(13));
    EXPECT_EQ(rig.form.SpreadBaseList.cell(hcol::Dan, 13).backColor, kWhite);
    // Unticking turns the row white again and makes room for another.
    EXPECT_TRUE(rig.form.SetTick(5, false));
    for (int c = hcol::Dan; c <= hcol::kColumns; ++c)
        EXPECT_EQ(rig.form.SpreadBaseList.cell(c, 5).backColor, kWhite) << c;
    // Row 4 is still ticked at this point, so its white first column shows that the highlight
    // starts at Dan.
    EXPECT_EQ(rig.form.SpreadBaseList.cell(hcol::Index, 4).backColor, kWhite); // column 1 keeps its colour
    // Unticking row 5 left eleven ticks, so row 13, refused before, is now accepted as the
    // twelfth.
    EXPECT_TRUE(rig.form.SetTick(13, true));
    rig.form.CollectProposals(rig.d);
    EXPECT_EQ(rig.form.Proposals.SlotCount, 12);
}

TEST(HikakuForm, ProposalsFollowTheGridOrderOfTheTicks)
{
    FormRig rig(10);
    rig.d.proposals().item(2)->setHanryokuName(QString()); // no product name: no body texts
    rig.form.Load(rig.d);
    // The title is set after Load, which fills it from the design. The new text has to reach both
    // the design's report title and the collected set.
    rig.form.SetTitle(rig.d, QStringLiteral("第1工区 比較"));
    EXPECT_EQ(rig.d.ReportTitles[1], QStringLiteral("第1工区 比較"));
    // Ticked out of order on purpose: the slots must come out as 2, 5, 9, by row and not by the
    // time of the click.
    for (int r : {5, 2, 9})
        rig.form.SetTick(r, true);
    EXPECT_TRUE(rig.form.HasCheckedRow());
    rig.form.CollectProposals(rig.d);
    const ProposalSet& p = rig.form.Proposals;
    EXPECT_EQ(p.Title, QStringLiteral("第1工区 比較"));
    ASSERT_EQ(p.SlotCount, 3);
    const int rows[] = {2, 5, 9};
    for (int k = 0; k < 3; ++k) {
        const ProposalSlot& s = p.Slots[static_cast<size_t>(k)];
        EXPECT_EQ(s.Used, -1);
        EXPECT_EQ(s.Index, rows[k] - 1);
        EXPECT_EQ(s.Dan, rows[k]);
        EXPECT_EQ(s.AncMethod, QStringLiteral("工法%1").arg(rows[k]));
        EXPECT_DOUBLE_EQ(s.La, 5.0 + rows[k]);
    }
    // Item 2 still carries F2 from the rig, but its slot drops that text along with the empty
    // name.
    EXPECT_EQ(p.Slots[0].HanryokuName, QString());
    EXPECT_EQ(p.Slots[0].HanryokuYobina, QString());
    EXPECT_EQ(p.Slots[1].HanryokuYobina, QStringLiteral("F5"));
    // The first slot past SlotCount is marked unused, and its index is the lowest 16-bit value, so
    // it cannot be mistaken for result 0.
    EXPECT_EQ(p.Slots[3].Used, 0);
    EXPECT_EQ(p.Slots[3].Index, -32768);
}

TEST(HikakuForm, EmptyListHasNoRowsAndNothingTicked)
{
    // With no proposals row 1 does not exist, so ticking it must fail by returning false and not
    // by reaching into an empty grid.
    FormRig rig(0);
    rig.form.Load(rig.d);
    EXPECT_EQ(rig.form.SpreadBaseList.maxRows(), 0);
    EXPECT_FALSE(rig.form.HasCheckedRow());
    EXPECT_FALSE(rig.form.SetTick(1, true));
}

} // namespace
