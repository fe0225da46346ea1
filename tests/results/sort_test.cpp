// Sorting the result list by up to three keys, the mirror grids rebuilt after it, the ticked
// row followed, the text table in the shown order, and the sort dialog's keys.
#include "resultsrig.h"

#include "platform/drawsurface.h"
#include "results/kekkaform.h"
#include "results/sortdialog.h"

#include <gtest/gtest.h>

using resultstest::Rig;
using namespace results;

namespace {

KekkaSortKeySet keys(int16_t k1, int16_t o1, int16_t k2 = 99, int16_t o2 = 0, int16_t k3 = 99, int16_t o3 = 0)
{
    KekkaSortKeySet s;
    s.Key = {0, k1, k2, k3};
    s.Order = {0, o1, o2, o3};
    return s;
}

// A list grid of rows written by hand: column 24 the row before sorting, column 19 its index.
struct HandGrid {
    Rig rig{0};
    KekkaForm& form = rig.form;

    explicit HandGrid(const std::vector<std::vector<std::pair<int, const char*>>>& rows)
    {
        rig.d.Results.KekkaCount = static_cast<int16_t>(rows.size());
        form.SetGridHeaders(rig.d);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            form.SpreadBaseList.setNumber(col::RowBefore, r, r);
            form.SpreadBaseList.setNumber(col::ResultIndex, r, r - 1);
            for (const auto& [c, t] : rows[i])
                form.SpreadBaseList.setText(c, r, QString::fromUtf8(t));
        }
    }

    std::vector<int> order() const
    {
        std::vector<int> out;
        for (int r = 1; r <= form.SpreadBaseList.maxRows(); ++r)
            out.push_back(static_cast<int>(vb::Val(form.SpreadBaseList.text(col::RowBefore, r))));
        return out;
    }
};

} // namespace

// Numbers compare as numbers, other texts follow them, empty cells come last in both
// directions, equal rows keep the order of the search; keys of 99 are skipped.
TEST(ResultListSort, KeysAndCellKinds)
{
    // Column 14 (text cells), column 15 (whole amounts), column 2 (rows).
    const std::vector<std::vector<std::pair<int, const char*>>> rows = {
        {{14, "10.50"}, {15, "1,200"}, {2, "3"}},
        {{14, "9.00"}, {15, ""}, {2, "4"}},
        {{14, ""}, {15, "95"}, {2, "3"}},
        {{14, "-"}, {15, "1,200"}, {2, "4"}},
        {{14, "9.00"}, {15, "8"}, {2, "3"}},
    };
    struct Case {
        KekkaSortKeySet k;
        std::vector<int> order;
    };
    const Case cases[] = {
        {keys(14, 0), {2, 5, 1, 4, 3}},                  // 9.0 before 10.5, "-" then empty
        {keys(14, 1), {1, 2, 5, 4, 3}},                  // descending: empty still last
        {keys(99, 0, 15, 0, 99, 0), {5, 3, 1, 4, 2}},    // a single key in priority 2
        {keys(99, 0, 99, 0, 99, 0), {1, 2, 3, 4, 5}},    // no key: the order stays
        {keys(2, 1, 15, 1, 99, 0), {4, 2, 1, 3, 5}},     // rows descending, then amount descending
        {keys(15, 0, 14, 1), {5, 3, 1, 4, 2}},           // equal amounts: 10.5 before "-"
        {keys(40, 0), {1, 2, 3, 4, 5}},                  // a column the grid lacks is no key
    };
    for (const Case& c : cases) {
        HandGrid g(rows);
        g.form.ApplySort(c.k);
        EXPECT_EQ(g.order(), c.order) << c.k.Key[1] << " " << c.k.Key[2] << " " << c.k.Key[3];
    }
}

// The ticked row is found again at its new place; the mirror grids are rebuilt from the sorted
// rows, with "-" for anchor days of -1.
TEST(ResultListSort, TickedRowAndMirrorsFollow)
{
    HandGrid g({
        {{18, "300"}, {27, "-1.0"}, {28, ""}, {8, "1.00"}},
        {{18, "100"}, {27, "2.5"}, {28, "2.5"}, {8, "2.00"}},
        {{18, "200"}, {27, "-9E10"}, {28, ""}, {8, "3.00"}},
    });
    g.form.KekkaLastCol = 12;
    g.form.SpreadBaseList.setChecked(1, true);
    g.form.CheckedRow = 1;
    g.form.SpreadBaseList.cell(col::Lsa, 1).foreColor = kRed;
    g.form.SortAfterDialog(keys(18, 0), -1);

    EXPECT_EQ(g.order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(g.form.CheckedRow, 3);
    EXPECT_EQ(g.rig.ticked(), (std::vector<int>{3}));
    EXPECT_EQ(g.rig.highlighted(), (std::vector<int>{3}));
    EXPECT_EQ(g.form.SpreadBaseList.activeRow(), 3);
    EXPECT_EQ(g.form.SpreadKekka.activeRow(), 3);
    EXPECT_EQ(g.form.SpreadKekka.activeCol(), 12);
    EXPECT_EQ(g.form.SpreadTotal.activeRow(), 3);
    EXPECT_EQ(g.form.SpreadKekka.cell(1, 3).backColor, kHighlight);
    // Mirrors by row.
    EXPECT_EQ(g.form.SpreadKekka.text(1, 1), QStringLiteral("2.00"));
    EXPECT_EQ(g.form.SpreadKekka.text(1, 3), QStringLiteral("1.00"));
    EXPECT_EQ(g.form.SpreadKekka.cell(1, 3).foreColor, kRed);
    EXPECT_EQ(g.form.SpreadKekka.text(9, 1), QStringLiteral("2.5"));
    EXPECT_EQ(g.form.SpreadKekka.text(9, 2), QString());
    EXPECT_EQ(g.form.SpreadKekka.text(9, 3), QStringLiteral("-"));
    EXPECT_EQ(g.form.SpreadKekka.cell(9, 3).align, HAlign::Right);
    EXPECT_EQ(g.form.SpreadTotal.text(1, 1), QStringLiteral("100"));

    // Cancelled dialog: nothing moves.
    g.form.SortAfterDialog(keys(18, 1), 0);
    EXPECT_EQ(g.order(), (std::vector<int>{2, 3, 1}));
}

// Under the default keys a pattern without a total is never the row ticked after a search.
TEST(ResultListSort, DefaultKeysTickAPricedPattern)
{
    Rig rig;
    rig.form.Load(rig.d, true);
    // Totals: result 4 "3", result 0 "2,503"; results 1, 2, 3 have none.
    EXPECT_EQ(rig.form.CheckedRow, 1);
    EXPECT_EQ(rig.form.SpreadBaseList.text(col::ResultIndex, 1), QStringLiteral("4"));
    EXPECT_EQ(rig.form.SpreadBaseList.text(col::ResultIndex, 2), QStringLiteral("0"));
    EXPECT_EQ(rig.ticked(), (std::vector<int>{1}));
    EXPECT_EQ(rig.highlighted(), (std::vector<int>{1}));
    EXPECT_EQ(rig.form.SpreadBaseList.cell(1, 1).backColor, kWhite); // the check box stays white
    EXPECT_EQ(rig.shown, (std::vector<int>{4}));

    // Reopening without a search ticks the row ticked last, which shows the same result.
    rig.form.ClickCheckBox(3);
    const QString index = rig.form.SpreadBaseList.text(col::ResultIndex, 3);
    rig.form.Load(rig.d, false);
    EXPECT_EQ(rig.form.CheckedRow, 3);
    EXPECT_EQ(rig.form.SpreadBaseList.text(col::ResultIndex, 3), index);
    EXPECT_EQ(rig.ticked(), (std::vector<int>{3}));
}

// The text table follows the shown order: after a descending sort on the total the most
// expensive pattern comes first.
TEST(ResultListSort, GridTextInShownOrder)
{
    Rig rig;
    rig.d.Results.KekkaSortKeys = keys(18, 1);
    rig.form.Load(rig.d, true);
    rig.form.FillGridText();
    const auto& t = rig.form.KekkaGridText;
    ASSERT_EQ(t.size(), 32u);
    ASSERT_EQ(t[0].size(), 6u);
    EXPECT_EQ(t[18][0], QStringLiteral("2,503"));
    EXPECT_EQ(t[19][0], QStringLiteral("0"));
    EXPECT_EQ(t[18][1], QStringLiteral("3"));
    EXPECT_EQ(t[19][1], QStringLiteral("4"));
    EXPECT_EQ(t[18][2], QString());
    EXPECT_EQ(t[31][0], QStringLiteral("300×350"));
    for (size_t r = 0; r < 6; ++r) {
        EXPECT_TRUE(t[0][r].isEmpty());
        EXPECT_TRUE(t[1][r].isEmpty());
    }
    for (size_t c = 0; c < 32; ++c)
        EXPECT_TRUE(t[c][5].isEmpty());
}

// The sort dialog: the keys offered by the flags, keys not offered open as "なし", only OK
// writes the keys.
TEST(ResultSortDialog, OffersStoresAndDefaults)
{
    struct Case {
        int16_t days, maint;
        size_t items;
    };
    for (const Case& c : {Case{-1, -1, 16}, Case{0, 0, 12}, Case{-1, 0, 15}, Case{0, -1, 13}})
        EXPECT_EQ(SortKeyItems(c.days == -1, c.maint == -1).size(), c.items);

    Rig rig(0);
    rig.d.CostSettings.setConstructionDaysOn(0);
    rig.d.CostSettings.setMaintenanceOn(0);
    rig.d.Results.KekkaSortKeys = keys(28, 1, 26, 0, 15, 1);
    const KekkaSortKeySet stored = rig.d.Results.KekkaSortKeys;

    SortDialog dlg(rig.d);
    EXPECT_EQ(dlg.Items[static_cast<size_t>(dlg.Selected[0])].Text, QStringLiteral("なし"));
    EXPECT_EQ(dlg.Items[static_cast<size_t>(dlg.Selected[2])].Text, QStringLiteral("アンカー金額（10m当り）"));
    dlg.Defaults(); // then Cancel: nothing stored
    EXPECT_EQ(rig.d.Results.KekkaSortKeys, stored);
    EXPECT_EQ(dlg.Keys, (std::array<int16_t, 3>{18, 5, 6}));
    EXPECT_EQ(dlg.Orders, (std::array<int16_t, 3>{0, 0, 0}));

    SortDialog unchanged(rig.d);
    unchanged.Accept(rig.d.Results.KekkaSortKeys);
    EXPECT_EQ(unchanged.Result, -1);
    EXPECT_EQ(rig.d.Results.KekkaSortKeys, keys(99, 1, 99, 0, 15, 1));

    SortDialog none(rig.d);
    for (int box = 0; box < 3; ++box)
        none.SelectItem(box, FindKeyIndex(none.Items, 99));
    none.Accept(rig.d.Results.KekkaSortKeys);
    EXPECT_EQ(rig.d.Results.KekkaSortKeys.Key, (std::array<int16_t, 4>{0, 99, 99, 99}));
}
