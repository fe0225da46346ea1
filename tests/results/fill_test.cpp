// Filling the result list from the results: every column as displayed, the status colours,
// the sentinels, the thousands of yen, the cost flags, and the pricing on the first opening
// after a search.
#include "resultsrig.h"

#include "fakes/fakecost.h"
#include "model/ancrecords.h"
#include "results/kekkaform.h"

#include <gtest/gtest.h>

using resultstest::Rig;
using namespace results;

namespace {

struct CellCase {
    int result;
    int column;
    const char* text;
    uint32_t color = kBlack;
};

} // namespace

// The cells of the five fixture results, both cost flags on.
TEST(ResultListFill, CellsAsDisplayed)
{
    Rig rig;
    rig.form.Load(rig.d, true);
    const CellCase cases[] = {
        // 0: designed and placed.
        {0, 2, "3"}, {0, 3, "2.50"}, {0, 4, "35.0"}, {0, 5, "567.4"}, {0, 6, "永久アンカー"},
        {0, 7, "4S15.2"}, {0, 8, "3.71"}, {0, 9, "6.54"}, {0, 10, "7.0"}, {0, 11, "24.50"}, {0, 12, "21.0"},
        {0, 13, "45.50"}, {0, 14, "182.00"},
        {0, 15, "1"},     // 1 999 yen: thousands cut down
        {0, 16, "12.50"}, {0, 17, "2,500"},
        {0, 26, "2"},     // 2 500 yen: halves to even
        {0, 18, "2,503"}, // 1 + 2 500 + 2
        {0, 27, "3.5"}, {0, 28, "3.5"}, {0, 29, "1.5"}, {0, 30, "5.0"}, {0, 31, "300×350"}, {0, 20, "1.50"},
        {0, 22, "300.00"}, {0, 24, "1"},
        // 1: status 3, its text in red, no lengths, no costs, no reaction body.
        {1, 7, "配置不可2", kRed}, {1, 8, ""}, {1, 11, ""}, {1, 14, ""}, {1, 15, ""}, {1, 16, ""},
        {1, 18, ""}, {1, 27, ""}, {1, 28, ""}, {1, 31, ""}, {1, 24, "2"},
        // 2: status 7 with a reaction body: "角度OUT " in red, no body cost or days.
        {2, 5, ""}, {2, 15, "123"}, {2, 16, "角度OUT ", kRed}, {2, 17, ""}, {2, 29, ""}, {2, 30, ""},
        {2, 28, "2.5"}, {2, 26, "10"}, {2, 18, ""},
        // 3: status 9 without a reaction body: its status in column 31, red.
        {3, 31, "許容規格なし", kRed}, {3, 8, "-"}, {3, 15, "50"}, {3, 17, ""}, {3, 18, ""}, {3, 27, "-1.0"},
        {3, 28, ""},
        // 4: days without a value: stored as they are in 27, shown nowhere else.
        {4, 15, "2"}, {4, 26, ""}, {4, 18, "3"}, {4, 27, "-90000000000.0"}, {4, 28, ""}, {4, 29, ""}, {4, 30, ""},
        {4, 31, "   -   "}, {4, 16, "10.00"},
    };
    for (const CellCase& c : cases) {
        const int row = rig.rowOf(c.result);
        ASSERT_GT(row, 0) << c.result;
        const GridCell& cell = rig.form.SpreadBaseList.cell(c.column, row);
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text)) << "result " << c.result << " column " << c.column;
        EXPECT_EQ(cell.foreColor, c.color) << "result " << c.result << " column " << c.column;
    }
    // The mirror grids show the hidden columns: "-" for anchor days of -1, the red quantity.
    EXPECT_EQ(rig.form.SpreadKekka.text(9, rig.rowOf(3)), QStringLiteral("-"));
    EXPECT_EQ(rig.form.SpreadKekka.text(9, rig.rowOf(0)), QStringLiteral("3.5"));
    EXPECT_EQ(rig.form.SpreadKekka.cell(10, rig.rowOf(2)).foreColor, kRed);
    EXPECT_EQ(rig.form.SpreadKekka.text(10, rig.rowOf(2)), QStringLiteral("角度OUT "));
    EXPECT_EQ(rig.form.SpreadTotal.text(1, rig.rowOf(0)), QStringLiteral("2,503"));
    EXPECT_EQ(rig.form.SpreadTotal.text(2, rig.rowOf(0)), QStringLiteral("5.0"));
    // Only the check boxes take input; the hidden columns are 8 to 30.
    EXPECT_FALSE(rig.form.SpreadBaseList.cell(1, 2).locked);
    EXPECT_TRUE(rig.form.SpreadBaseList.cell(2, 2).locked);
    EXPECT_TRUE(rig.form.SpreadBaseList.cell(31, 2).locked);
    EXPECT_TRUE(rig.form.SpreadKekka.cell(13, 2).locked);
    EXPECT_TRUE(rig.form.SpreadTotal.cell(1, 2).locked);
    for (int c = 1; c <= col::kListColumns; ++c)
        EXPECT_EQ(rig.form.SpreadBaseList.columnHidden(c), c >= 8 && c <= 30) << c;

    // What the fill leaves in the results: no lengths and no anchor cost for status 3, the
    // status text of 9 in the summary; the master rows keep what the search stored.
    EXPECT_EQ(rig.d.Results.KekkaCostList[1].lengthPer10m(), 0.0);
    EXPECT_EQ(rig.d.Results.KekkaCostList[1].anchorCost(), -1);
    EXPECT_EQ(rig.d.Results.KekkaMasterCostList[1].anchorCost(), 5000);
    EXPECT_EQ(rig.d.Results.PatternSpecs[3].Text, QStringLiteral("許容規格なし"));
}

// The cost flags: the total with and without maintenance, hidden mirror columns, the column
// made active with the ticked row.
TEST(ResultListFill, CostFlags)
{
    struct Case {
        int16_t maint;
        int16_t days;
        int32_t maintCost; // of result 0
        const char* total;
        bool mirror13Hidden;
        bool daysHidden; // mirror 9 and 12, total 2
        int lastCol;
    };
    const Case cases[] = {
        {-1, -1, 2500, "2,503", false, false, 13},
        {-1, -1, -1, "", false, false, 13}, // a missing maintenance cost: no total
        {0, -1, 2500, "2,501", true, false, 12},
        {0, 0, -1, "2,501", true, true, 11},
        {-1, 0, 2500, "2,503", false, true, 13},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.d.CostSettings.setMaintenanceOn(c.maint);
        rig.d.CostSettings.setConstructionDaysOn(c.days);
        rig.d.Results.KekkaCostList[0].setMaintenanceCost(c.maintCost);
        rig.form.Load(rig.d, true);
        const int row = rig.rowOf(0);
        EXPECT_EQ(rig.form.SpreadBaseList.text(col::TotalCost, row), QString::fromUtf8(c.total)) << c.maint << c.days;
        EXPECT_EQ(rig.form.SpreadKekka.columnHidden(13), c.mirror13Hidden);
        EXPECT_EQ(rig.form.SpreadKekka.columnHidden(9), c.daysHidden);
        EXPECT_EQ(rig.form.SpreadKekka.columnHidden(12), c.daysHidden);
        EXPECT_EQ(rig.form.SpreadTotal.columnHidden(2), c.daysHidden);
        EXPECT_EQ(rig.form.KekkaLastCol, c.lastCol);
        EXPECT_EQ(rig.form.SpreadKekka.activeCol(), c.lastCol);
        EXPECT_EQ(rig.form.Labels.DaysOptionVisible, c.days == -1);
    }
}

// Column 31 by the record's type code and the engine's type number.
TEST(ResultListFill, ReactionBodySpecification)
{
    struct Case {
        int16_t typeCode;
        int16_t engineType;
        float p1, p2, p3, p4;
        const char* text;
        const char* header4;
    };
    const Case cases[] = {
        {5, 6, 0.3f, 0.05f, 150, 0.4f, "RC0415,BP3050", "-"},
        {5, 6, 0.3f, 0.05f, 0, 0.4f, "", "-"},
        {0, 1, 1.5f, 0, 300, 350, "300×350", "(mm)"},
        {1, 2, 1.5f, 0, 0, 0, "   -   ", "(mm)"},
        {2, 3, 1.2f, 0.8f, 100, 0, "1.20×0.80", "(m)"},
        {4, 5, 2.0f, 0, 250, 300, "250×300", "(mm)"},
        {0, 1, 0, 0, 300, 350, "", "(mm)"},
        {7, 8, 0, 0, 0, 0, "KP-2", "-"}, // a product: its name
    };
    for (const Case& c : cases) {
        Rig rig(1);
        rig.d.HanInput.setHanTypeIndex(c.typeCode);
        rig.han->setType(c.engineType);
        HanPatternSpec& p = rig.d.Results.PatternSpecs[0];
        p = HanPatternSpec{c.p1, c.p2, c.p3, c.p4, QStringLiteral("KP-2"), -1};
        rig.form.Load(rig.d, true);
        EXPECT_EQ(rig.form.SpreadBaseList.text(col::BodySpec, 1), QString::fromUtf8(c.text)) << c.typeCode;
        EXPECT_EQ(rig.form.SpreadBaseList.header(4, col::BodySpec), QString::fromUtf8(c.header4));
    }
}

// The first opening after a search prices every pattern and keeps what the status allows;
// the sentinels are compared as Singles.
TEST(ResultListFill, PricesEveryPatternOnTheFirstOpening)
{
    Rig rig;
    ancrecords::ensureLists(rig.d);
    auto calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    rig.d.NewGaisanCalc = [calc] { return calc; };
    // Each pattern its own anchor result; pattern 5 without construction days.
    int priced = 0;
    calc->onCalc = [&](const Ostrel16::GaisanMode& mode, const Ostrel16::GaisanInput&) {
        if (mode.workKind() != 0)
            return;
        ++priced;
        calc->results[0].AnchorCost = 1000 * priced + 999;
        calc->results[0].AnchorDays = priced == 5 ? -9E10f : 2.0f;
    };
    calc->results[1].HanCost = 5000;
    calc->results[1].HanQuantity = 4.0f;
    calc->results[1].HanDays = 1.0f;
    calc->results[2].MaintCost = 2500;
    rig.d.GaisanFlags[1] = 1;
    rig.form.Load(rig.d, true);

    EXPECT_EQ(priced, 5);
    EXPECT_EQ(rig.d.GaisanFlags[1], 0);
    EXPECT_EQ(rig.d.GaisanCalcObject, nullptr);
    struct Row {
        int32_t anchor, body, maint;
        float anchorDays, bodyDays, totalDays;
    };
    const Row expected[] = {
        {1999, 5000, 2500, 2.0f, 1.0f, 3.0f},    // status 0
        {-1, -1, 2500, -1.0f, -1.0f, -9E10f},    // status 3: nothing of the anchor
        {3999, -1, 2500, 2.0f, -1.0f, 3.0f},     // status 7: the anchor, no reaction body
        {4999, -1, 2500, 2.0f, -1.0f, 3.0f},     // status 9
        {5999, 5000, 2500, -9E10f, 1.0f, -9E10f}, // no days
    };
    for (int i = 0; i < 5; ++i) {
        const KekkaCostRecord& m = rig.d.Results.KekkaMasterCostList[static_cast<size_t>(i)];
        EXPECT_EQ(m.anchorCost(), expected[i].anchor) << i;
        EXPECT_EQ(m.bodyCost(), expected[i].body) << i;
        EXPECT_EQ(m.maintenanceCost(), expected[i].maint) << i;
        EXPECT_EQ(m.bodyQuantity(), 4.0f) << i;
        EXPECT_EQ(m.anchorDays(), expected[i].anchorDays) << i;
        EXPECT_EQ(m.bodyDays(), expected[i].bodyDays) << i;
        EXPECT_EQ(m.totalDays(), expected[i].totalDays) << i;
    }
    // The lengths stay as the search stored them.
    EXPECT_EQ(rig.d.Results.KekkaMasterCostList[0].lengthPer10m(), 182.0);
    // Shown: 1 999 yen as 1, the total of anchor, reaction body and maintenance.
    EXPECT_EQ(rig.form.SpreadBaseList.text(col::AnchorCost, rig.rowOf(0)), QStringLiteral("1"));
    EXPECT_EQ(rig.form.SpreadBaseList.text(col::TotalCost, rig.rowOf(0)), QStringLiteral("8"));

    // A second opening without a search prices nothing.
    rig.form.Load(rig.d, false);
    EXPECT_EQ(priced, 5);
}

// A pattern the cost engine cannot take gets no value, never the one of the pattern before.
TEST(ResultListFill, UnpricedPatternKeepsNoEarlierCost)
{
    Rig rig(2);
    rig.d.AncRecords.clear(); // no per-tendon record: nothing can be priced
    rig.d.NewGaisanCalc = [] { return std::make_shared<Ostrel16::FakeGaisanCalc>(); };
    rig.d.GaisanResult0.AnchorCost = 777000;
    rig.d.GaisanResult0.AnchorDays = 4.0f;
    rig.d.GaisanFlags[1] = 1;
    rig.form.Load(rig.d, true);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rig.d.Results.KekkaCostList[i].anchorCost(), -1) << i;
        EXPECT_EQ(rig.d.Results.KekkaCostList[i].totalDays(), -9E10f) << i;
    }
    EXPECT_EQ(rig.form.SpreadBaseList.text(col::AnchorCost, rig.rowOf(0)), QString());
}

// No results: no rows, no tick, nothing shown; headers and labels as usual.
TEST(ResultListFill, NoResults)
{
    Rig rig(0);
    rig.form.CheckedRow = 3;
    rig.form.Load(rig.d, true);
    EXPECT_EQ(rig.form.SpreadBaseList.maxRows(), 0);
    EXPECT_EQ(rig.form.CheckedRow, 0);
    EXPECT_TRUE(rig.shown.empty());
    EXPECT_EQ(rig.form.SpreadBaseList.corner(), QStringLiteral("No."));
    EXPECT_EQ(rig.form.ClipboardText(), QString());
}

// The labels above the grids: the required force of the unit system in use, the reaction-body
// name, the Td limit, and what the record's type code shows.
TEST(ResultListFill, Labels)
{
    Rig rig(1);
    rig.d.UnitSystem = 1;
    rig.d.AncInput.setPr(0, 15.0f);
    rig.d.AncInput.setPr(1, 147.15f);
    rig.d.AncInput.setTdLimitFlag(-1);
    rig.d.AncInput.setTdLimit(500.0f);
    rig.d.HanInput.setHanName(QStringLiteral("現場打コンクリートのり枠工"));
    rig.d.HanInput.setHanTypeIndex(7);
    rig.form.Load(rig.d, true);
    const KekkaLabels& l = rig.form.Labels;
    EXPECT_EQ(l.Pr, QStringLiteral("必要抑止力 = 147.2 (kN/m)"));
    EXPECT_EQ(l.FrameName, QStringLiteral("反力体種別 ( 現場打コンクリートのり枠工 )"));
    EXPECT_TRUE(l.TdLimitVisible);
    EXPECT_EQ(l.TdLimit, QStringLiteral("Td制限 500.0 (kN/本)"));
    EXPECT_TRUE(l.NijiListVisible);
    EXPECT_FALSE(l.GenbaCommentVisible);
    EXPECT_TRUE(l.MaintButtonEnabled);

    rig.d.HanInput.setHanTypeIndex(4);
    rig.d.AncInput.setTdLimitFlag(0);
    rig.form.Load(rig.d, false);
    EXPECT_FALSE(rig.form.Labels.NijiListVisible);
    EXPECT_TRUE(rig.form.Labels.GenbaCommentVisible);
    EXPECT_FALSE(rig.form.Labels.TdLimitVisible);
}
