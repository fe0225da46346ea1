// Prices of hand-computed patterns with the generated cost data files (values in
// tests/fixtures/gen_cost.py).
//
// The two-row pattern (per anchor: PC strands 4 × 1000 yen/m, φ90, free 8 m + bond 4 m +
// surplus 1 m, Td 350 kN = load class 1, 12 m drilled = length class 2; 4 anchors per 10 m
// in each row):
//   row 1: 9 m in soil code 3 (class 1), 3 m in soil code 8 (class 4)
//   row 2: 10 m in soil code 2 (class 1), 2 m in soil code 8 (class 4)
// per 10 m of slope width:
//   削孔 class 1      (9 + 10) × 4 = 76.00 m   × 10000 = 760000   76 / 25 = 3.04 days
//   削孔 class 4      (3 + 2) × 4  = 20.00 m   × 15000 = 300000   20 / 20 = 1.00
//   アンカー鋼材       13 × 8       = 104.00 m  × 4000  = 416000
//   加工・組立・挿入   8 本                      × 20000 = 160000   8 / 5   = 1.60
//   グラウト          π/4·0.09²·((9+10)·1.25 + (3+2)·1.10)·4 = 0.74432 → 0.744 m3
//                                              × 50000 = 37200    0.744/4 = 0.186
//   頭部材            8 組 × 30000 = 240000
//   緊張・定着         8 本 × 20000 = 160000                       8 / 8   = 1.00
//   頭部処理          8 本 × 10000 = 80000
//   total 2153200 yen, 6.826 days
#include "costfixture.h"

#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "platform/messages.h"
#include "screenstandins.h"
#include "engines/cost/estimator.h"
#include "engines/cost/gaisancalc.h"
#include "platform/vberror.h"

#include "platform/vbnum.h"

#include <numbers>

using namespace Ostrel16;

namespace {

constexpr float kPatternDays = 6.826f;

const GaisanRow* findLine(const GaisanTable& t, int16_t group, const QString& name, const QString& specPart = {})
{
    for (int16_t i = 1; i <= t.ItemCount(group); ++i) {
        const auto row = t.Item(group, i);
        if (row->Field1 == name && row->Field2.contains(specPart))
            return row.get();
    }
    return nullptr;
}

} // namespace

TEST_F(CostTest, HandComputedAnchorPattern)
{
    twoRowPattern();
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.WorkKind, 0);
    EXPECT_EQ(r.AnchorCost, kPatternTotal);
    EXPECT_NEAR(r.AnchorDays, kPatternDays, 1e-4);
    EXPECT_EQ(r.MissingCount, 0);
    EXPECT_FLOAT_EQ(r.DrillLength, 96.0f);
    EXPECT_NEAR(r.GroutVolume, 0.744322, 1e-5);

    // Every line item: quantity × unit price = amount, and the days.
    struct Line {
        const char* name;
        const char* spec;
        const char* unit;
        float qty;
        int32_t price;
        int32_t amount;
        float output; // -1: no output of its own
        float days;
    };
    const Line expected[] = {
        {"削孔", "単管 φ90 粘性土・砂質土", "m", 76.0f, 10000, 760000, 25.0f, 3.04f},
        {"削孔", "単管 φ90 軟岩", "m", 20.0f, 15000, 300000, 20.0f, 1.0f},
        {"アンカー鋼材", "PC鋼より線 4本", "m", 104.0f, 4000, 416000, -1.0f, -1.0f},
        {"鋼材加工・組立・挿入", "現場組立加工 設計荷重(400kN未満) 削孔長(10m超過、20m以下)", "本", 8.0f, 20000,
         160000, 5.0f, 1.6f},
        {"グラウト注入", "セメントミルク", "m3", 0.744f, 50000, 37200, 4.0f, 0.186f},
        {"アンカー頭部材", "くさび定着 設計荷重(400kN未満)", "組", 8.0f, 30000, 240000, -1.0f, -1.0f},
        {"緊張・定着", "設計荷重(400kN未満)", "本", 8.0f, 20000, 160000, 8.0f, 1.0f},
        {"頭部処理", "設計荷重(400kN未満)", "本", 8.0f, 10000, 80000, -1.0f, -1.0f},
    };
    const auto table = calc.GetList();
    ASSERT_EQ(table->ItemCount(GaisanTable::kGroupAnchor), 8);
    int32_t sum = 0;
    for (int16_t i = 1; i <= 8; ++i) {
        const Line& e = expected[i - 1];
        const auto row = table->Item(GaisanTable::kGroupAnchor, i);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(row->Field1, QString::fromUtf8(e.name));
        EXPECT_EQ(row->Field2, QString::fromUtf8(e.spec));
        EXPECT_EQ(row->Field3, QString::fromUtf8(e.unit));
        EXPECT_FLOAT_EQ(row->Field4, e.qty);
        EXPECT_EQ(row->Field5, e.price);
        EXPECT_EQ(row->Field6, e.amount);
        EXPECT_EQ(row->Field7, QString());
        EXPECT_FLOAT_EQ(row->Field8, e.output);
        EXPECT_NEAR(row->Field9, e.days, 1e-5);
        sum += row->Field6;
    }
    EXPECT_EQ(sum, r.AnchorCost);

    // One anchor of each row: row 1 90000 + 45000 + 52000 + 20000 + 0.093 m3 × 50000 + 30000
    // + 20000 + 10000; row 2 with 100000 + 30000 and 0.094 m3.
    ASSERT_EQ(r.AnchorRowCosts.size(), 2u);
    EXPECT_EQ(r.AnchorRowCosts[0], 271650);
    EXPECT_EQ(r.AnchorRowCosts[1], 266700);
    ASSERT_EQ(r.AnchorRowDays.size(), 2u);
    // Row 1 per 10 m: 36/25 + 12/20 + 4/5 + 4·0.092563/4 + 4/8.
    EXPECT_NEAR(r.AnchorRowDays[0], 1.44 + 0.6 + 0.8 + 0.092563 + 0.5, 1e-4);
}

// A drilling class that only the second anchor row drills joins the drilling lines instead of
// standing after 頭部処理: row 1 drills 12 m of class 1, row 2 10 m of class 1 and 2 m of
// class 4 (4 anchors per 10 m each: 88.00 m and 8.00 m).
TEST_F(CostTest, TheDrillingLinesStandTogetherWhateverRowDrillsThem)
{
    input_.anc(1) = anchorRow(4, 90, 8.0f, 4.0f, 1.0f, {{3, 12.0f}}, 350.0f, 4.0f);
    input_.anc(2) = anchorRow(4, 90, 8.0f, 4.0f, 1.0f, {{2, 10.0f}, {8, 2.0f}}, 350.0f, 4.0f);
    mode_.setAnchorRowCount(2);
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    const auto table = calc.GetList();
    QStringList names;
    for (int16_t i = 1; i <= table->ItemCount(GaisanTable::kGroupAnchor); ++i)
        names << table->Item(GaisanTable::kGroupAnchor, i)->Field1;
    EXPECT_EQ(names, (QStringList{QStringLiteral("削孔"), QStringLiteral("削孔"), QStringLiteral("アンカー鋼材"),
                                  QStringLiteral("鋼材加工・組立・挿入"), QStringLiteral("グラウト注入"),
                                  QStringLiteral("アンカー頭部材"), QStringLiteral("緊張・定着"), QStringLiteral("頭部処理")}));
    EXPECT_EQ(table->Item(GaisanTable::kGroupAnchor, 1)->Field2, QStringLiteral("単管 φ90 粘性土・砂質土"));
    EXPECT_FLOAT_EQ(table->Item(GaisanTable::kGroupAnchor, 1)->Field4, 88.0f);
    EXPECT_EQ(table->Item(GaisanTable::kGroupAnchor, 2)->Field2, QStringLiteral("単管 φ90 軟岩"));
    EXPECT_FLOAT_EQ(table->Item(GaisanTable::kGroupAnchor, 2)->Field4, 8.0f);
}

TEST_F(CostTest, SettingsChangeTheAnchorPrice)
{
    // Each case changes one setting of the pattern and adds or changes what it prices.
    struct Case {
        const char* what;
        void (*apply)(GaisanSettings&, GaisanInput&);
        int32_t total;
        float days;
    };
    const Case cases[] = {
        {"as it is", [](GaisanSettings&, GaisanInput&) {}, kPatternTotal, kPatternDays},
        // Relocation over 40 m: 2 rows × 10 / 40 = 0.5 moves × 100000, 0.5 / 2 days.
        {"relocation",
         [](GaisanSettings& s, GaisanInput&) {
             s.setRelocationOn(-1);
             s.setRelocationLength(40.0);
         },
         kPatternTotal + 50000, kPatternDays + 0.25f},
        // Scaffold areas of 3 m2 per row: 6 m2 × 10 m = 60 空m3 × 2000, 60 / 100 days.
        {"scaffold from the search's areas",
         [](GaisanSettings& s, GaisanInput& in) {
             s.setScaffoldOn(-1);
             in.anc(1).ScaffoldArea = 3.0;
             in.anc(2).ScaffoldArea = 3.0;
         },
         kPatternTotal + 120000, kPatternDays + 0.6f},
        // No area from a search: width 2.0 m × height 1.5 m per row, 3 m2 per row as above.
        {"scaffold from width and height",
         [](GaisanSettings& s, GaisanInput& in) {
             s.setScaffoldOn(-1);
             s.setScaffoldWidth(2.0);
             s.setScaffoldHeight(1.5);
             in.anc(1).ScaffoldArea = vb::kUnsetDouble;
             in.anc(2).ScaffoldArea = vb::kUnsetDouble;
         },
         kPatternTotal + 120000, kPatternDays + 0.6f},
        // Pedestals used (-1, "使用する"): 8 × 25000, no days of their own; any other value: none.
        {"pedestal", [](GaisanSettings& s, GaisanInput&) { s.setPedestalOn(-1); }, kPatternTotal + 200000, kPatternDays},
        {"no pedestal", [](GaisanSettings& s, GaisanInput&) { s.setPedestalOn(0); }, kPatternTotal, kPatternDays},
        {"pedestal flag 1", [](GaisanSettings& s, GaisanInput&) { s.setPedestalOn(1); }, kPatternTotal, kPatternDays},
        // Factory assembly: 8 × (17000 - 20000).
        {"factory assembly", [](GaisanSettings& s, GaisanInput&) { s.setAssemblyKind(1); }, kPatternTotal - 24000,
         kPatternDays},
        // Wedge-nut heads: 8 × (40000 - 30000).
        {"wedge-nut",
         [](GaisanSettings&, GaisanInput& in) {
             in.anc(1).AnchorageMethod = 1;
             in.anc(2).AnchorageMethod = 1;
         },
         kPatternTotal + 80000, kPatternDays},
        // Double tube: 76 × 13000 + 20 × 19000 instead of 760000 + 300000; 76/20 + 20/16 days.
        {"double tube", [](GaisanSettings& s, GaisanInput&) { s.setDrillingKind(1); },
         kPatternTotal - 1060000 + 988000 + 380000, kPatternDays - 4.04f + 3.8f + 1.25f},
        // Days not worked out: no day value at all.
        {"days off", [](GaisanSettings& s, GaisanInput&) { s.setConstructionDaysOn(0); }, kPatternTotal,
         kNoQuantity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t option = 0;
        engine_.Reset(settings_, option);
        twoRowPattern();
        c.apply(settings_, input_);
        GaisanCalc calc;
        GaisanResult r;
        calc.Calc(settings_, mode_, input_, 0, r);
        EXPECT_EQ(r.AnchorCost, c.total);
        if (c.days == kNoQuantity) {
            EXPECT_EQ(r.AnchorDays, kNoQuantity);
        } else {
            EXPECT_NEAR(r.AnchorDays, c.days, 1e-4);
        }
    }
}

TEST_F(CostTest, TheTdChoiceAndTheRunTdPickTheLoadClass)
{
    twoRowPattern();
    // The second Td element, chosen by the run parameters, is 1500 kN: load class 3, for
    // which the fixture has no prices.
    input_.anc(1).Td[1] = 1500.0f;
    input_.anc(2).Td[1] = 1500.0f;
    mode_.setTdChoice(1);
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kNoAmount);
    // Without a Td in the rows the run's Td counts.
    input_.anc(1).Td[1] = 0.0f;
    input_.anc(2).Td[1] = 0.0f;
    mode_.setTd(380.0);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kPatternTotal);
}

TEST_F(CostTest, MissingPricesGiveTheSentinelNotZero)
{
    struct Case {
        const char* what;
        void (*apply)(GaisanSettings&, GaisanInput&);
        const char* line;    // the line that cannot be priced
        const char* remark;  // part of its remark
        bool daysStay;       // the days can still be worked out
    };
    const Case cases[] = {
        {"no price for φ135", [](GaisanSettings&, GaisanInput& in) { in.anc(1).DrillDiameter = 135; }, "削孔",
         "A.DRILL.1.1.135", true},
        {"diameter above every standard bit", [](GaisanSettings&, GaisanInput& in) { in.anc(1).DrillDiameter = 200; },
         "削孔", "φ200", true},
        {"grout listed without a value",
         [](GaisanSettings& s, GaisanInput&) { s.setUnitPriceFile(QStringLiteral("Tanka_novalue.t160")); },
         "グラウト注入", "A.GROUT", true},
        {"unknown steel code", [](GaisanSettings&, GaisanInput& in) { in.anc(2).SteelCode = 99; }, "アンカー鋼材",
         "鋼材コード99", true},
        {"no Td", [](GaisanSettings&, GaisanInput& in) { in.anc(2).Td[0] = 0.0f; }, "緊張・定着",
         "設計アンカー力がありません", false},
        {"no drilling lengths by soil",
         [](GaisanSettings&, GaisanInput& in) {
             for (float& l : in.anc(2).DrillLengths)
                 l = 0.0f;
         },
         "削孔", "土質別の削孔長がありません", false},
        {"relocation without its length", [](GaisanSettings& s, GaisanInput&) { s.setRelocationOn(-1); },
         "ボーリングマシン移設", "施工延長", true},
        {"scaffold without area, width and height",
         [](GaisanSettings& s, GaisanInput& in) {
             s.setScaffoldOn(-1);
             in.anc(1).ScaffoldArea = vb::kUnsetDouble;
         },
         "足場工", "足場の面積", true},
        {"unit-price file of another edition",
         [](GaisanSettings& s, GaisanInput&) { s.setUnitPriceFile(QStringLiteral("Tanka_H29.t160")); }, "削孔",
         "単価ファイルが使えません", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t option = 0;
        engine_.Reset(settings_, option);
        input_ = GaisanInput();
        twoRowPattern();
        c.apply(settings_, input_);
        GaisanCalc calc;
        GaisanResult r;
        calc.Calc(settings_, mode_, input_, 0, r);
        EXPECT_EQ(r.AnchorCost, kNoAmount);
        EXPECT_GT(r.MissingCount, 0);
        const GaisanRow* line = findLine(*calc.GetList(), GaisanTable::kGroupAnchor, QString::fromUtf8(c.line));
        ASSERT_NE(line, nullptr);
        bool found = false;
        for (int16_t i = 1; i <= calc.GetList()->ItemCount(1); ++i) {
            const auto row = calc.GetList()->Item(1, i);
            if (row->Field1 == QString::fromUtf8(c.line) && row->Field6 == kNoAmount
                && row->Field7.contains(QString::fromUtf8(c.remark)))
                found = true;
        }
        EXPECT_TRUE(found);
        if (c.daysStay) {
            EXPECT_GT(r.AnchorDays, 0.0f);
        } else {
            EXPECT_EQ(r.AnchorDays, kNoDays);
        }
    }
}

TEST_F(CostTest, MissingDailyOutputLeavesTheCostButNotTheDays)
{
    twoRowPattern();
    settings_.setProductivityFile(QStringLiteral("Bugakari_H29.b160"));
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    // The grout needs the loss ratios of the productivity file: it cannot be priced either.
    EXPECT_EQ(r.AnchorCost, kNoAmount);
    EXPECT_EQ(r.AnchorDays, kNoDays);
    const GaisanRow* drill = findLine(*calc.GetList(), 1, QStringLiteral("削孔"));
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->Field6, 760000);
    EXPECT_EQ(drill->Field8, kNoQuantity);
    EXPECT_EQ(drill->Field9, kNoQuantity);
}

TEST_F(CostTest, NextLargerStandardBitPricesADiameterBetween)
{
    // 12 m of clay at φ100: the φ115 price 12000 applies; the line shows φ100.
    input_.anc(1) = anchorRow(4, 100, 8.0f, 4.0f, 1.0f, {{2, 12.0f}}, 350.0f, 4.0f);
    mode_.setAnchorRowCount(1);
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    const GaisanRow* drill = findLine(*calc.GetList(), 1, QStringLiteral("削孔"));
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->Field2, QStringLiteral("単管 φ100 粘性土・砂質土"));
    EXPECT_FLOAT_EQ(drill->Field4, 48.0f);
    EXPECT_EQ(drill->Field6, 48 * 12000);
}

TEST_F(CostTest, RowsOutsideTheRunAndRowsWithoutAnchorsAreNotPriced)
{
    twoRowPattern();
    input_.anc(3) = anchorRow(4, 135, 8.0f, 4.0f, 1.0f, {{2, 12.0f}}, 350.0f, 4.0f); // no φ135 price
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kPatternTotal);
    // A row in use with no anchors per 10 m adds nothing per 10 m, but has its own price.
    input_.anc(3).DrillDiameter = 90;
    input_.anc(3).AnchorsPer10m = 0.0f;
    mode_.setAnchorRowCount(3);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kPatternTotal);
    ASSERT_EQ(r.AnchorRowCosts.size(), 3u);
    EXPECT_GT(r.AnchorRowCosts[2], 0);
}

TEST_F(CostTest, AnAmountBeyondTheRangeCannotBeComputed)
{
    // 5000 anchors per 10 m of a row: far beyond 999,999,999 yen.
    twoRowPattern();
    input_.anc(1).AnchorsPer10m = 5000.0f;
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kNoAmount);
}

// A unit price the file holds but no amount can carry (10^12 yen per m of strand) is said to
// be out of range, not to be missing from the file.
TEST_F(CostTest, APriceBeyondTheRangeIsSaidToBeOutOfRange)
{
    twoRowPattern();
    settings_.setUnitPriceFile(QStringLiteral("Tanka_huge.t160"));
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kNoAmount);
    const auto table = calc.GetList();
    bool seen = false;
    for (int16_t i = 1; i <= table->ItemCount(GaisanTable::kGroupAnchor); ++i) {
        const auto row = table->Item(GaisanTable::kGroupAnchor, i);
        if (row->Field1 != QStringLiteral("アンカー鋼材"))
            continue;
        seen = true;
        EXPECT_EQ(row->Field6, kNoAmount);
        // 4 strands at 10^12 yen per m each.
        EXPECT_EQ(row->Field7, QStringLiteral("単価が範囲外です(A.TENDON.1: 4000000000000円)"));
    }
    EXPECT_TRUE(seen);
}

// The cement of the grout fills the drilled hole: free length 8.0 + bond length 4.0 = 12.0 m
// counts the 0.5 m of reaction body above the hole, the drilled length is 9.0 + 2.5 = 11.5 m:
// π/4 · 0.09² · 11.5 · 1200 kg = 87.792 kg (not the 91.609 kg of 12.0 m).
TEST_F(CostTest, CementOfTheDrilledLengthNotTheAnchorLength)
{
    input_.anc(1) = anchorRow(4, 90, 8.0f, 4.0f, 1.0f, {{3, 9.0f}, {8, 2.5f}}, 350.0f, 4.0f);
    mode_.setAnchorRowCount(1);
    GaisanCalc calc;
    const auto list = calc.GetDrillInfo(settings_, mode_, input_, 1, 0);
    const auto cement = list->Item(1)->Item(5);
    ASSERT_EQ(cement->Syubetu, QStringLiteral("グラウト材(セメント)"));
    EXPECT_EQ(cement->SuuryouText, QStringLiteral("87.792"));
    EXPECT_NEAR(cement->Suuryou, std::numbers::pi / 4.0 * 0.0081 * 11.5 * 1200.0, 1e-3);

    // Without a drilled length, or without the cement per m³, the line stays and says why.
    input_.anc(1) = anchorRow(4, 90, 8.0f, 4.0f, 1.0f, {}, 350.0f, 4.0f);
    const auto none = calc.GetDrillInfo(settings_, mode_, input_, 1, 0)->Item(1)->Item(5);
    EXPECT_EQ(none->Suuryou, QtyTables::kNoQuantity);
    EXPECT_EQ(none->SuuryouText, QStringLiteral("－"));
    EXPECT_EQ(none->Bikou, QStringLiteral("削孔長がないため計算できません"));
}

// The row's lengths are Singles and stand for the lengths written: 13.1 + 11.1 m (held as
// 13.1000004 and 11.1000004) drill 24.2 m, π/4 · 0.09² · 24.2 · 1200 kg = 184.74450 kg, which
// shows 184.744 (the Singles' own sum, 24.2000008 m, gave 184.745). The quantity is the figure
// shown, in double.
TEST_F(CostTest, CementOfTheLengthsAsWrittenNotOfTheirSingles)
{
    input_.anc(1) = anchorRow(4, 90, 20.7f, 4.5f, 1.5f, {{3, 13.1f}, {8, 11.1f}}, 350.0f, 4.0f);
    mode_.setAnchorRowCount(1);
    GaisanCalc calc;
    const auto table = calc.GetDrillInfo(settings_, mode_, input_, 1, 0)->Item(1);
    const auto cement = table->Item(5);
    ASSERT_EQ(cement->Syubetu, QStringLiteral("グラウト材(セメント)"));
    EXPECT_EQ(cement->SuuryouText, QStringLiteral("184.744"));
    EXPECT_EQ(cement->Suuryou, 184.744);
    // The tendon: 20.7 + 4.5 + 1.5 m; the strands 4 × 26.7 m.
    EXPECT_EQ(table->Item(1)->SuuryouText, QStringLiteral("26.700"));
    EXPECT_EQ(table->Item(1)->Suuryou, 26.7);
    EXPECT_EQ(table->Item(2)->Suuryou, 106.8);
}

// The tendon kinds of the cost tables are the tendon master's steel kinds, named as the
// shipped master names them: a PC bar (steel kind 2, cost codes 8, 9, 85, 86) is "PC鋼棒".
TEST(CostClasses, TendonKindsAreTheMastersSteelKinds)
{
    struct Case {
        int steelCode;
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {1, 1, "PC鋼より線"}, {89, 1, "PC鋼より線"}, {8, 2, "PC鋼棒"}, {86, 2, "PC鋼棒"},
        {13, 3, "異形棒鋼"}, {16, 3, "異形棒鋼"}, {17, 4, "PC鋼より線（19本より）"}, {18, 5, "PC鋼棒（C種1号）"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tendonKind(c.steelCode), c.kind) << c.steelCode;
        GaisanSettings s;
        GaisanMode mode;
        mode.setAnchorRowCount(1);
        GaisanInput in;
        in.anc(1).SteelCode = static_cast<int16_t>(c.steelCode);
        const auto list = CostEstimator(s, mode, CostFiles{}).materialTables(in, 1);
        EXPECT_EQ(list->Item(1)->Item(9)->Saibetu, QString::fromUtf8(c.name)) << c.steelCode;
        EXPECT_EQ(list->Item(1)->Item(1)->Saibetu, QString::fromUtf8(c.name)) << c.steelCode;
    }
}

// Reaction bodies: group 1 sprayed frames 200 × 200 (class 2), 2 rows, b = a = 2.5 m,
// overhangs 1.0 and 0.5 m: covered length 4.0 m, beams 10·2 + 10·4.0/2.5 = 36 m × 7000 =
// 252000, 36/50 days, 36 m of frame; slope protection 12.12 m2 × 5000 = 60600, 12.12/100 days.
// Group 2 products of type 6, class 3, number 2: 50000 + 2·10000 + 5000 = 75000 per piece,
// 8 per 10 m = 600000, 8/10 days.
TEST_F(CostTest, HandComputedReactionBodies)
{
    GaisanHanRow& g1 = input_.han(1);
    g1.setCostType(2);
    g1.setCostClass(2);
    g1.setGroupRows(2);
    g1.setRoundedRows(2);
    g1.setVerticalPitch(2.5f);
    g1.setHorizontalPitch(2.5f);
    g1.setLength1(1.0f);
    g1.setLength2(0.5f);
    g1.setSectionWidth(0.2f);
    g1.setSectionHeight(0.2f);
    g1.setAnchorsPer10m(8.0f);
    g1.setProtectionName(QStringLiteral("植生基材吹付"));
    g1.setProtectionUnit(QStringLiteral("m^2"));
    g1.setProtectionQuantity(12.12f);
    g1.setProtectionUnitPrice(5000);
    g1.setProtectionOutput(100.0f);
    g1.setProtectionAmount(60600);
    GaisanHanRow& g2 = input_.han(2);
    g2.setCostType(6);
    g2.setCostClass(3);
    g2.setCostNumber(2);
    g2.setAnchorsPer10m(8.0f);
    g2.setProtectionQuantity(kNoQuantity);
    mode_.setWorkKind(1);
    mode_.setHanRowCount(2);

    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.WorkKind, 1);
    EXPECT_EQ(r.HanCost, 252000 + 60600 + 600000);
    ASSERT_EQ(r.HanGroupCosts.size(), 2u);
    EXPECT_EQ(r.HanGroupCosts[0], 312600);
    EXPECT_EQ(r.HanGroupCosts[1], 600000);
    EXPECT_FLOAT_EQ(r.HanQuantity, 44.0f); // 36 m of frame and 8 pieces
    EXPECT_NEAR(r.HanDays, 0.72f + 0.1212f + 0.8f, 1e-4);
    ASSERT_EQ(r.HanGroupDays.size(), 2u);
    EXPECT_NEAR(r.HanGroupDays[1], 0.8f, 1e-5);
    const GaisanRow* frame = findLine(*calc.GetList(), GaisanTable::kGroupHan, QStringLiteral("吹付のり枠"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->Field4, 36.0f);
    EXPECT_EQ(frame->Field5, 7000);

    // A section above the classes, or a product without a class, cannot be priced.
    g1.setCostClass(0);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.HanCost, kNoAmount);
    EXPECT_EQ(r.HanGroupCosts[0], kNoAmount);
    EXPECT_EQ(r.HanGroupCosts[1], 600000);
    g1.setCostClass(2);
    g2.setCostClass(-1);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.HanGroupCosts[1], kNoAmount);

    // The reaction-body rows belong to a pattern run only.
    g2.setCostClass(3);
    mode_.setPatternRun(0);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.HanCost, 0);
    EXPECT_TRUE(r.HanGroupCosts.empty());
}

// The reaction-body quantity of the result list is the quantity its unit names, per 10 m like
// the amount beside it: frames ("(m)") in metres of beam. 6 rows at b = 3.0 m with overhangs
// 1.5 + 1.5 m cover S = 5·3.0 + 3.0 = 18 m; beams 10·6 + 10·18/a: a = 3.0 → 60 + 60 = 120 m,
// a = 2.0 → 60 + 90 = 150 m. Cast in place 300 × 300: 120 · 0.09 = 10.8 m³, 150 · 0.09 =
// 13.5 m³. Small beams every 1.0 m between rows: ⌈3.0/1.0⌉ − 1 = 2 per gap, 10·5·2 = 100 m
// more. Continuous plate ("(㎡)") 0.4 m wide along 6 rows: 10·6·0.4 = 24 m². Blocks ("(基)"):
// the anchors per 10 m.
TEST_F(CostTest, ReactionBodyQuantityIsWhatItsUnitNamesPer10m)
{
    struct Case {
        const char* what;
        int type;
        float a;
        float smallBeams; // spacing, 0 = none
        float width;
        double quantity;  // the result list's figure
        const char* line; // the priced line whose quantity it is (empty: none)
        double lineQuantity;
    };
    const Case cases[] = {
        {"sprayed, a 3.0", 2, 3.0f, 0.0f, 0.3f, 120.0, "吹付のり枠", 120.0},
        {"sprayed, a 2.0", 2, 2.0f, 0.0f, 0.3f, 150.0, "吹付のり枠", 150.0},
        {"cast in place, a 3.0", 1, 3.0f, 0.0f, 0.3f, 120.0, "現場打コンクリートのり枠", 10.8},
        {"cast in place, a 2.0", 1, 2.0f, 0.0f, 0.3f, 150.0, "現場打コンクリートのり枠", 13.5},
        {"sprayed with small beams, a 3.0", 2, 3.0f, 1.0f, 0.3f, 220.0, "小梁(吹付のり枠)", 100.0},
        {"continuous plate", 5, 3.0f, 0.0f, 0.4f, 24.0, "", 0},
        {"cross blocks", 3, 3.0f, 0.0f, 0.3f, 20.0, "十字ブロック", 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input_ = GaisanInput{};
        GaisanHanRow& g = input_.han(1);
        g.setCostType(static_cast<int16_t>(c.type));
        g.setCostClass(3);
        g.setGroupRows(6);
        g.setRoundedRows(6);
        g.setVerticalPitch(3.0f);
        g.setHorizontalPitch(c.a);
        g.setLength1(1.5f);
        g.setLength2(1.5f);
        g.setSectionWidth(c.width);
        g.setSectionHeight(0.3f);
        g.setSmallBeamSpacing(c.smallBeams);
        g.setSmallBeamWidth(c.smallBeams > 0 ? 0.2f : 0.0f);
        g.setSmallBeamHeight(c.smallBeams > 0 ? 0.2f : 0.0f);
        g.setAnchorsPer10m(20.0f);
        g.setProtectionQuantity(kNoQuantity);
        mode_.setWorkKind(1);
        mode_.setHanRowCount(1);
        GaisanCalc calc;
        GaisanResult r;
        calc.Calc(settings_, mode_, input_, 0, r);
        EXPECT_FLOAT_EQ(r.HanQuantity, static_cast<float>(c.quantity));
        if (*c.line) {
            const GaisanRow* line = findLine(*calc.GetList(), GaisanTable::kGroupHan, QString::fromUtf8(c.line));
            ASSERT_NE(line, nullptr);
            EXPECT_NEAR(line->Field4, c.lineQuantity, 1e-4);
        }
    }
}

TEST(CostClasses, SectionLoadAndLengthClasses)
{
    EXPECT_EQ(frameSectionClass(150, 150), 1);
    EXPECT_EQ(frameSectionClass(200, 200), 2);
    EXPECT_EQ(frameSectionClass(700, 700), 0);
    EXPECT_EQ(frameSectionClass(0, 300), 0);
    const double loads[] = {399.9, 400, 1299.9, 1300, 1999.9, 2000, 0};
    const int loadClasses[] = {1, 2, 2, 3, 3, 4, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(loadClass(loads[i]), loadClasses[i]) << loads[i];
    const double lengths[] = {10.0, 10.0000005, 10.001, 20.0, 20.001};
    const int lengthClasses[] = {1, 1, 2, 2, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lengthClass(lengths[i]), lengthClasses[i]) << lengths[i];
    const int soil[] = {0, 0, 1, 1, 2, 2, 2, 3, 4, 5, 5, 0};
    for (int s = 0; s <= 11; ++s)
        EXPECT_EQ(drillSoilClass(s), soil[s]) << s;
}

// Maintenance over 50 years, 8 anchors per 10 m: inspections every 10 years (5), lift-off
// tests on 20 % at each (1.0 per anchor), caps every 25 years (2):
// 40 × 5000 + 8 × 50000 + 16 × 10000 = 760000; one anchor 95000.
TEST_F(CostTest, HandComputedMaintenance)
{
    twoRowPattern();
    mode_.setHanRowCount(3);
    GaisanCalc calc;
    GaisanResult r;
    calc.CalcMaintenance(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.WorkKind, 2);
    EXPECT_EQ(r.MaintCost, 760000);
    EXPECT_EQ(r.MaintGroupValues, (std::vector<int32_t>{95000, 95000, 95000}));
    const GaisanRow* inspect = findLine(*calc.GetList(), GaisanTable::kGroupMaintenance, QStringLiteral("定期点検"));
    ASSERT_NE(inspect, nullptr);
    EXPECT_FLOAT_EQ(inspect->Field4, 40.0f);
    EXPECT_EQ(inspect->Field2, QStringLiteral("供用50年 10年毎 5回"));

    // A service period of 60 years: 6 inspections, 1.2 tests and 2 caps per anchor.
    settings_.setMaintenanceSetting(60);
    calc.CalcMaintenance(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.MaintCost, 8 * (6 * 5000 + 60000 + 2 * 10000));
    // No service period: cannot be computed.
    settings_.setMaintenanceSetting(-1);
    calc.CalcMaintenance(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.MaintCost, kNoAmount);
    EXPECT_EQ(r.MaintGroupValues[0], kNoAmount);
}

// The designed specification's maintenance values (run parameters +20, +22) replace the
// interval and share of the productivity file; an interval not entered (-1) or 0 falls back to
// the file. 50 years, 8 anchors per 10 m, caps every 25 years (2 per anchor, 16 × 10000).
TEST_F(CostTest, MaintenanceTakesTheSpecificationsValues)
{
    struct Case {
        int16_t interval, share;
        int32_t cost;
        const char* spec;
    };
    const Case cases[] = {
        {5, 10, 8 * (10 * 5000 + 1 * 50000) + 160000, "供用50年 5年毎 10回"},   // 10 inspections, 1 test
        {25, 0, 8 * (2 * 5000) + 160000, "供用50年 25年毎 2回"},                 // no lift-off tests
        {20, -1, 8 * (2 * 5000 + 20000) + 160000, "供用50年 20年毎 2回"}, // 2 × 20 % tests (file)
        {-1, 50, 760000, "供用50年 10年毎 5回"},                                  // the file's values
        {0, 50, 760000, "供用50年 10年毎 5回"},
    };
    twoRowPattern();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        mode_.setInspectionInterval(c.interval);
        mode_.setLiftOffShare(c.share);
        GaisanCalc calc;
        GaisanResult r;
        calc.CalcMaintenance(settings_, mode_, input_, 0, r);
        EXPECT_EQ(r.MaintCost, c.cost);
        const GaisanRow* inspect = findLine(*calc.GetList(), GaisanTable::kGroupMaintenance, QStringLiteral("定期点検"));
        ASSERT_NE(inspect, nullptr);
        EXPECT_EQ(inspect->Field2, QString::fromUtf8(c.spec));
    }
}

TEST_F(CostTest, CostTableGroupsAndHeadRow)
{
    twoRowPattern();
    settings_.setMaintenanceOn(-1);
    AncDB db;
    const auto t = db.GetList(settings_, mode_, input_);
    EXPECT_EQ(t->ItemCount(GaisanTable::kGroupList), 8);
    EXPECT_EQ(t->ItemCount(GaisanTable::kGroupAnchor), 8);
    EXPECT_EQ(t->ItemCount(GaisanTable::kGroupMaintenance), 3);
    EXPECT_EQ(t->Item(0, 0)->Count, 9);
    EXPECT_EQ(t->Item(0, 3), t->Item(1, 3));
    EXPECT_EQ(t->Item(0, 9), nullptr);
    EXPECT_EQ(t->Item(0, -1), nullptr);
    EXPECT_EQ(t->Item(7, 1), nullptr);
    EXPECT_EQ(t->ItemCount(7), 0);
    int32_t sum = 0;
    for (int16_t j = 1; j < t->Item(0, 0)->Count; ++j)
        sum += t->Item(0, j)->Field6;
    EXPECT_EQ(sum, kPatternTotal);
}

// The cost sheet of a calculation goes up through the cost screens to the output they were
// given; screens without one refuse it in a message; with no screens the object only computes.
TEST_F(CostTest, DatabaseObjectCalculatesTheWorkKindAndReportsIt)
{
    twoRowPattern();
    AncDB db;
    db.SetAppPath(tmp_.path());
    int16_t ready = 0;
    db.Init(ready);
    EXPECT_EQ(ready, -1);
    GaisanResult r;
    {
        msg::ScriptedMessages messages;
        db.Calc(settings_, mode_, input_, r); // no screens: priced, nothing said
        EXPECT_EQ(r.AnchorCost, kPatternTotal);
        EXPECT_TRUE(messages.calls().empty());
    }
    standins::CancellingCostScreens screens;
    standins::Installed<CostScreens> installed(screens, setCostScreens);
    {
        msg::ScriptedMessages messages;
        db.Calc(settings_, mode_, input_, r); // screens without an output: refused
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。"));
        EXPECT_EQ(screens.asked, std::vector<std::string>{"costReport"});
    }
    int calls = 0;
    int kind = -1;
    int16_t lines = 0;
    screens.reports = [&](const GaisanTable& t, const GaisanResult&, int k) {
        ++calls;
        kind = k;
        lines = t.ItemCount(GaisanTable::kGroupAnchor);
    };
    msg::ScriptedMessages messages;
    db.Calc(settings_, mode_, input_, r);
    EXPECT_EQ(r.AnchorCost, kPatternTotal);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(lines, 8);
    mode_.setWorkKind(9); // no such work
    db.Calc(settings_, mode_, input_, r);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.AnchorCost, kNoAmount);
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(CostTest, MaterialTablesOfTheAnchorTypes)
{
    twoRowPattern();
    input_.anc(1).PlateWidth = 0.2f;
    input_.anc(1).PlateThickness = 0.025f;
    input_.anc(2).SteelCode = 8; // a PC bar (steel kind 2): no strands
    input_.anc(2).SteelCount = -1;
    input_.anc(2).ExtensionKits = 2;
    settings_.setDrillingKind(1);
    GaisanCalc calc;
    const auto list = calc.GetDrillInfo(settings_, mode_, input_, 1, 0);
    EXPECT_EQ(list->SakukouType, 1);
    ASSERT_EQ(list->Count(), 2);
    const auto t1 = list->Item(1);
    const auto t2 = list->Item(2);
    ASSERT_EQ(t1->Count(), t2->Count());
    for (int i = 1; i <= t1->Count(); ++i)
        EXPECT_EQ(t1->Item(i)->Syubetu, t2->Item(i)->Syubetu) << i;

    struct Row {
        const char* kind;
        float q1;
        float q2;
    };
    // Tendon 13 m; strands 4 × 13 m; plate only in row 1; cement π/4·0.09²·12 m·1200 kg;
    // pedestal not used; extension kits only in row 2; the steel-kind row keeps its text.
    const float cement = static_cast<float>(std::numbers::pi / 4.0 * 0.0081 * 12.0 * 1200.0);
    const Row rows[] = {
        {"アンカー鋼材", 13.0f, 13.0f},
        {"より線", 52.0f, QtyTables::kNotUsed},
        {"アンカーヘッド", 1.0f, 1.0f},
        {"支圧板", 1.0f, QtyTables::kNotUsed},
        {"グラウト材(セメント)", cement, cement},
        {"頭部キャップ", 1.0f, 1.0f},
        {"角度調整台座", QtyTables::kNotUsed, QtyTables::kNotUsed},
        {"延長キット", QtyTables::kNotUsed, 2.0f},
        {"鋼材種別", QtyTables::kKeepText, QtyTables::kKeepText},
        {"注入孔", QtyTables::kNotUsed, QtyTables::kNotUsed},
    };
    ASSERT_EQ(t1->Count(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(rows[i].kind);
        EXPECT_EQ(t1->Item(i + 1)->Syubetu, QString::fromUtf8(rows[i].kind));
        EXPECT_NEAR(t1->Item(i + 1)->Suuryou, rows[i].q1, 1e-3);
        EXPECT_NEAR(t2->Item(i + 1)->Suuryou, rows[i].q2, 1e-3);
    }
    EXPECT_EQ(t1->Item(4)->Saibetu, QStringLiteral("□200×t25"));
    EXPECT_EQ(t1->Item(2)->SuuryouText, QStringLiteral("52.000"));
    EXPECT_EQ(t2->Item(2)->SuuryouText, QStringLiteral("－"));
    EXPECT_EQ(t2->Item(9)->Saibetu, QStringLiteral("PC鋼棒"));
    EXPECT_EQ(t2->Item(9)->SuuryouText, QStringLiteral("一式"));
}

// The injection-hole type gives the injection holes of the RSI tendons (cost steel codes 77
// and 78): one per 100 cm (type A) or 50 cm (type B) of the bond length, a part spacing
// counting whole; other tendons and an RSI row without a bond length do not use the row. The
// drilling method does not depend on it.
TEST_F(CostTest, InjectionHolesOfTheRsiTendonsByHoleType)
{
    twoRowPattern();
    input_.anc(1).SteelCode = 77;
    input_.anc(1).BondLength = 6.2f;
    input_.anc(2).SteelCode = 78;
    input_.anc(2).BondLength = 0.0f;
    const struct {
        int16_t holeType;
        float holes;
        const char* detail;
    } cases[] = {{0, 7.0f, "Aタイプ（100cm)"}, {1, 13.0f, "Bタイプ（50cm)"}, {-1, 13.0f, "Bタイプ（50cm)"}};
    GaisanCalc calc;
    const int16_t method = calc.GetDrillInfo(settings_, mode_, input_, 0, 0)->SakukouType;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holeType);
        const auto list = calc.GetDrillInfo(settings_, mode_, input_, c.holeType, 0);
        EXPECT_EQ(list->SakukouType, method);
        const auto t1 = list->Item(1);
        const auto t2 = list->Item(2);
        ASSERT_EQ(t1->Count(), 10);
        const auto holes = t1->Item(10);
        EXPECT_EQ(holes->Syubetu, QStringLiteral("注入孔"));
        EXPECT_EQ(holes->Saibetu, QString::fromUtf8(c.detail));
        EXPECT_EQ(holes->Tani, QStringLiteral("箇所"));
        EXPECT_FLOAT_EQ(holes->Suuryou, c.holes);
        EXPECT_EQ(t2->Item(10)->Suuryou, QtyTables::kNotUsed);
    }
    input_.anc(1).SteelCode = 1; // a strand tendon
    EXPECT_EQ(calc.GetDrillInfo(settings_, mode_, input_, 1, 0)->Item(1)->Item(10)->Suuryou, QtyTables::kNotUsed);
}

TEST(QtyTables, RowsAndTablesByIndex)
{
    QtyTables::TableList list;
    const auto t = list.Add();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1), t);
    const auto r = t->AddRow();
    EXPECT_EQ(r->Suuryou, QtyTables::kNoQuantity); // a new row has no quantity
    r->Syubetu = QStringLiteral("削孔");
    r->Suuryou = 3.5f;
    r->SuuryouText = QStringLiteral("3.5");
    const auto copy = t->AddRow();
    copy->CopyFrom(*r);
    EXPECT_EQ(copy->Syubetu, r->Syubetu);
    EXPECT_EQ(copy->Suuryou, 3.5f);
    EXPECT_NE(copy, r);
    EXPECT_THROW(t->Item(0), vb::VbError);
    EXPECT_THROW(t->Item(3), vb::VbError);
    EXPECT_THROW(list.Item(2), vb::VbError);
}
