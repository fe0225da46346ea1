// The cost engine's input rows: the anchor rows of a pattern and of a last-run record compared
// byte for byte with rows generated from the record tables (tests/fixtures/gen_cost_rows.py),
// the clearing rules, the steel fields, the reaction-body rows and their classes.
#include "costrig.h"

#include "platform/vbnum.h"

#include <gtest/gtest.h>

using namespace costtest;
using Ostrel16::GaisanAncRow;
using Ostrel16::GaisanHanRow;

namespace {

const testsupport::FixtureFolder fixture("cost_rows");

QByteArray expectedRow(const char* kind, int i)
{
    return fixture(QStringLiteral("anc_%1_row%2.bin").arg(QLatin1String(kind)).arg(i));
}

// The fields that differ, for a readable failure.
std::string differingOffsets(const QByteArray& got, const QByteArray& want)
{
    std::string out;
    for (int k = 0; k < std::min(got.size(), want.size()); ++k) {
        if (got[k] != want[k])
            out += std::to_string(k) + " ";
    }
    return out;
}

} // namespace

// A pattern of the automatic design is priced from its own per-tendon record and its own
// tables: the bond length, scaffold area and spacing of its master record (the working list
// says otherwise), the strata and free lengths of its rows, the cost type of its groups.
TEST(CostRows, PatternRowsAreTheGeneratedBytes)
{
    CostRig r;
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 0, 1, 1));
    for (int i = 1; i <= 3; ++i) {
        const QByteArray got = rowBytes(r.d.GaisanInput.anc(i));
        const QByteArray want = expectedRow("k1", i);
        EXPECT_EQ(got, want) << "row " << i << ", bytes at " << differingOffsets(got, want);
    }
    // Row 4 is no row of the pattern: as cleared.
    EXPECT_EQ(r.d.GaisanInput.anc(4).PitchFilled, 0);
    EXPECT_EQ(r.d.GaisanInput.anc(4).AnchorageMethod, 1);
}

TEST(CostRows, LastRunRecordRowsAreTheGeneratedBytes)
{
    CostRig r;
    r.d.AncHanRecords[3] = tendonFrom(fixture(QStringLiteral("tendon_k2.bin")));
    r.d.AncHanRecordCount = 3;
    bas_Gaisan::CreateGaisanDB(r.d);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 3, 1, 0, 2));
    for (int i = 1; i <= 2; ++i) {
        const QByteArray got = rowBytes(r.d.GaisanInput.anc(i));
        const QByteArray want = expectedRow("k2", i);
        EXPECT_EQ(got, want) << "row " << i << ", bytes at " << differingOffsets(got, want);
    }
}

// A record of the earth-retaining run is priced as the whole anchor its settings give: the free
// length lf = 4.0 m and the record's La = 5.0 m drilled in 砂質土 (soil code 3), so every row
// drills 4.0 + 5.0 = 9.0 m of code 3 and nothing else, without head length. Without a free
// length nothing is laid out and the entry says where it is given.
TEST(CostRows, EarthRetainingRowsAreTheWholeAnchorOfItsSettings)
{
    CostRig r;
    AncTendonResult t = tendonFrom(fixture(QStringLiteral("tendon_k2.bin")));
    t.setBondLength(5.0f);
    r.d.AncHanRecords[3] = t;
    r.d.AncHanRecordCount = 3;
    r.d.DodomeAncInput.setRetainingFreeLength(4.0f);
    r.d.DodomeAncInput.setRetainingSoil(3);
    ASSERT_TRUE(bas_Gaisan::SetRetainingLengths(r.d, 3));
    bas_Gaisan::SetLastRunRows(r.d, 3);
    ASSERT_EQ(r.d.GaisanMode.anchorRowCount(), t.rows());
    ASSERT_GE(t.rows(), 1);
    for (int i = 1; i <= t.rows(); ++i) {
        SCOPED_TRACE(i);
        const GaisanAncRow& row = r.d.GaisanInput.anc(i);
        EXPECT_EQ(row.FreeLength, 4.0f);
        EXPECT_EQ(row.BondLength, 5.0f);
        EXPECT_EQ(row.HeadLength, 0.0f);
        for (int s = 1; s <= 10; ++s)
            EXPECT_EQ(row.DrillLengths[s], s == 3 ? 9.0f : 0.0f) << "soil " << s;
    }

    r.d.DodomeAncInput.setRetainingFreeLength(0.0f);
    EXPECT_FALSE(bas_Gaisan::SetRetainingLengths(r.d, 3));
    EXPECT_TRUE(r.d.LastRunLengths[3].Why.contains(QStringLiteral("土留めアンカー工 設計条件")));
    bas_Gaisan::SetLastRunRows(r.d, 3);
    EXPECT_EQ(r.d.GaisanInput.anc(1).FreeLength, 0.0f);
}

// The reaction-body rows of a pattern take the spacing of its master record when the record
// has none of its own, and every value of its own groups.
TEST(CostRows, GroupRowsUseThePatternsOwnSpacing)
{
    CostRig r;
    r.d.AncRecords[2].setSpacing(0);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 0, 1, 1));
    const GaisanHanRow& g1 = r.d.GaisanInput.han(1);
    EXPECT_FLOAT_EQ(g1.anchorSpacing(), 2.0f);
    EXPECT_FLOAT_EQ(g1.anchorsPer10m(), 10.0f); // 10 / 2.0 × 2 rows
    EXPECT_EQ(g1.roundedRows(), 2);
    EXPECT_FLOAT_EQ(r.d.GaisanInput.han(2).groupRows(), 1.0f);
    EXPECT_EQ(r.d.GaisanMode.hanRowCount(), 2);
}

TEST(CostRows, ClearingKeepsRestraintAndRowCountAndSetsTheAnchorageMethod)
{
    CostRig r;
    GaisanAncRow& row = r.d.GaisanInput.anc(500);
    row.RestraintSetting = 1;
    row.Rows = 6;
    row.Td[1] = 300;
    row.DrillLengths[12] = 2;
    row.ScaffoldArea = 5;
    row.AnchorageMethod = 0;
    bas_Gaisan::ClearGaisanRows(r.d);
    GaisanAncRow expected;
    expected.RestraintSetting = 1;
    expected.Rows = 6;
    expected.AnchorageMethod = 1;
    EXPECT_EQ(rowBytes(row), rowBytes(expected));
}

TEST(CostRows, ClearingTheDrillingLengthsInDdeAndNormalMode)
{
    struct Case {
        bool dde;
        float length3, length5, head;
    };
    const Case cases[] = {
        {true, 2.5f, 0.0f, 0.75f},  // the requester's lengths stay, the negative one becomes 0
        {false, 0.0f, 0.0f, 0.0f},  // all lengths and the head length become 0
    };
    for (const Case& c : cases) {
        CostRig r;
        for (int i = 1; i <= 3; ++i) {
            GaisanAncRow& row = r.d.GaisanInput.anc(i);
            row.DrillLengths[3] = 2.5f;
            row.DrillLengths[5] = -1.0f;
            row.DrillLengths[11] = 4.0f; // beyond the soil codes: never touched
            row.HeadLength = 0.75f;
            row.ScaffoldArea = 12.0;
        }
        bas_Gaisan::ClearSakukouTyo(r.d, 2, c.dde);
        for (int i = 1; i <= 2; ++i) {
            const GaisanAncRow& row = r.d.GaisanInput.anc(i);
            EXPECT_EQ(row.DrillLengths[3], c.length3) << c.dde;
            EXPECT_EQ(row.DrillLengths[5], c.length5) << c.dde;
            EXPECT_EQ(row.DrillLengths[11], 4.0f) << c.dde;
            EXPECT_EQ(row.HeadLength, c.head) << c.dde;
            EXPECT_EQ(row.ScaffoldArea, bas_Gaisan::kNoScaffoldArea) << c.dde;
        }
        // Row 3 is beyond the count.
        EXPECT_EQ(r.d.GaisanInput.anc(3).DrillLengths[5], -1.0f);
        EXPECT_EQ(r.d.GaisanInput.anc(3).ScaffoldArea, 12.0);
    }
}

// Every line of the steel-code table, with standard position 3 and nominal-name position 6,
// and the sizes and count each code gets.
TEST(CostRows, SteelCodeSizesAndCountOfEveryLine)
{
    struct Case {
        int16_t steel, method, standard;
        int16_t code, size1, size2, count;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 3, 6, 6},     {1, 2, 5, 2, 3, 6, 6},     {1, 3, 0, 3, 3, 6, -1},   {1, 6, 0, 4, 3, 6, 12},
        {1, 7, 0, 5, 3, 6, 9},     {1, 4, 0, 6, 6, 0, 6},     {1, 5, 0, 7, 6, 0, 6},    {2, 1, 0, 8, 6, 0, -1},
        {2, 1, 1, 9, 6, 0, -1},    {2, 1, 2, 85, 6, 1, -1},   {2, 1, 3, 86, 6, 1, -1},  {3, 1, 0, 13, 6, 0, -1},
        {3, 2, 0, 14, 6, 0, -1},   {3, 3, 0, 15, 6, 0, -1},   {3, 4, 0, 16, 6, 0, -1},  {4, 1, 0, 17, 1, 6, 1},
        {5, 1, 0, 18, 3, 6, -1},   {1, 8, 0, 55, 3, 6, 6},    {1, 9, 0, 56, 3, 6, 6},   {1, 10, 0, 59, 3, 6, 6},
        {1, 11, 0, 61, -1, -1, -1}, {1, 12, 0, 62, -1, -1, -1}, {1, 13, 0, 63, 6, 0, 6}, {1, 14, 0, 64, 3, 6, 6},
        {1, 15, 0, 70, 3, 6, 9},   {1, 16, 0, 71, 3, 6, 1},   {1, 17, 0, 77, 1, 6, -1}, {1, 17, 1, 78, 1, 6, -1},
        {1, 18, 0, 84, 3, 6, 6},   {1, 19, 0, 88, 3, 6, 6},   {1, 20, 0, 89, 3, 6, 1},
        // combinations outside the table
        {2, 1, 4, -1, 6, 0, -1},   {1, 17, 2, -1, 1, 6, -1},  {1, 21, 0, -1, -1, -1, -1}, {2, 2, 0, -1, 6, 0, -1},
        {6, 1, 0, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        AncTendonResult r;
        r.setSteelCode(c.steel);
        r.setMethodCode(c.method);
        r.setStandardCode(c.standard);
        r.setStandardPosition(3);
        r.setNamePosition(6);
        r.setRestraintSetting(1);
        GaisanAncRow row;
        bas_Gaisan::SetKouzaiCode(row, r);
        bas_Gaisan::SetKouzaiSize(row, r);
        bas_Gaisan::SetKouzaiNum(row);
        const std::string at = std::to_string(c.steel) + "/" + std::to_string(c.method) + "/" + std::to_string(c.standard);
        EXPECT_EQ(row.SteelCode, c.code) << at;
        EXPECT_EQ(row.SteelSize1, c.size1) << at;
        EXPECT_EQ(row.SteelSize2, c.size2) << at;
        EXPECT_EQ(row.SteelCount, c.count) << at;
        // The restraint setting goes with PC bars only.
        EXPECT_EQ(row.RestraintSetting, c.steel == 2 ? 1 : 0) << at;
    }
}

// The counts that depend on the sizes themselves.
TEST(CostRows, SteelCountsThatDependOnTheSizes)
{
    struct Case {
        int16_t code, size1, size2, count;
    };
    // Steel code 17, the 19-wire strands, is one strand whatever the sizes.
    const Case cases[] = {{5, 1, 7, 1}, {70, 1, 7, 1}, {70, 2, 7, 10}, {17, 2, 1, 1}, {17, 2, 2, 1}, {17, 1, 1, 1}};
    for (const Case& c : cases) {
        GaisanAncRow row;
        row.SteelCode = c.code;
        row.SteelSize1 = c.size1;
        row.SteelSize2 = c.size2;
        bas_Gaisan::SetKouzaiNum(row);
        EXPECT_EQ(row.SteelCount, c.count) << c.code << " " << c.size1 << " " << c.size2;
    }
}

TEST(CostRows, OptionCodeOfTheSlopeAnchorKinds)
{
    struct Case {
        int16_t method, standard, expected;
    };
    const Case cases[] = {{15, 0, 5}, {15, 3, 5}, {16, 0, 6}, {16, 1, 7}, {16, 2, 7}, {14, 0, 42}};
    for (const Case& c : cases) {
        CostRig r;
        AncTendonResult t;
        t.setSteelCode(1);
        t.setMethodCode(c.method);
        t.setStandardCode(c.standard);
        GaisanAncRow row;
        row.OptionCode = 42;
        bas_Gaisan::FillAncGaisanRow(r.d, t, row, 1, 0, 2, false);
        EXPECT_EQ(row.OptionCode, c.expected) << c.method << " " << c.standard;
    }
}

// Kind 2 counts one anchor per 10 m whatever the spacing; kind 1 leaves the count when the
// spacing is 0.
TEST(CostRows, AnchorsPer10mByKindAndSpacing)
{
    AncTendonResult t;
    t.setSpacing(4.0f);
    GaisanAncRow row;
    bas_Gaisan::SetAncPitch(row, t, 2);
    EXPECT_EQ(row.AnchorsPer10m, 1.0f);
    bas_Gaisan::SetAncPitch(row, t, 1);
    EXPECT_EQ(row.AnchorsPer10m, 2.5f);
    t.setSpacing(0);
    bas_Gaisan::SetAncPitch(row, t, 1);
    EXPECT_EQ(row.AnchorsPer10m, 2.5f);
    EXPECT_EQ(row.Spacing, 0.0f);
}

// A record without rows reaching the scaffold area of a pattern divides by nothing: the area
// stays unset.
TEST(CostRows, NoRowsLeaveTheScaffoldAreaUnset)
{
    CostRig r;
    AncTendonResult t = r.d.AncRecords[2];
    t.setRows(0);
    GaisanAncRow row;
    row.ScaffoldArea = 3.0;
    bas_Gaisan::FillAncGaisanRow(r.d, t, row, 1, 2, 1, false);
    EXPECT_EQ(row.ScaffoldArea, bas_Gaisan::kNoScaffoldArea);

    // And the cost types of no rows: nothing written, nothing divided.
    r.d.GaisanMode.setAnchorRowCount(0);
    r.d.GaisanInput.anc(1).HanCostType = 9;
    bas_Gaisan::SetAncHanType(r.d);
    EXPECT_EQ(r.d.GaisanInput.anc(1).HanCostType, 9);
}

// Groups take consecutive anchor rows in group order; rows left over get 0; groups beyond the
// m rows write nothing past them.
TEST(CostRows, CostTypesOfTheAnchorRowsFollowTheirGroups)
{
    struct Case {
        std::vector<float> groupRows;
        int16_t m;
        std::vector<int16_t> expected; // rows 1 to m + 1
    };
    const Case cases[] = {
        {{2, 3, 1}, 7, {11, 11, 12, 12, 12, 13, 0, 77}},
        {{4, 4}, 7, {11, 11, 11, 11, 12, 12, 12, 77}},
        {{0, 2}, 3, {12, 12, 0, 77}},
    };
    for (const Case& c : cases) {
        Design d;
        for (size_t g = 0; g < c.groupRows.size(); ++g) {
            d.GaisanInput.han(static_cast<int>(g) + 1).setGroupRows(c.groupRows[g]);
            d.GaisanInput.han(static_cast<int>(g) + 1).setCostType(static_cast<int16_t>(11 + g));
        }
        d.GaisanMode.setAnchorRowCount(c.m);
        d.GaisanMode.setHanRowCount(static_cast<int16_t>(c.groupRows.size()));
        for (int i = 1; i <= 10; ++i)
            d.GaisanInput.anc(i).HanCostType = 77;
        bas_Gaisan::SetAncHanType(d);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(d.GaisanInput.anc(static_cast<int>(i) + 1).HanCostType, c.expected[i]) << "row " << i + 1;
    }
}

// A range without anchors (group table entry -1) writes no negative count, length or area.
TEST(CostRows, AGroupWithoutRowsWritesNoNegativeQuantities)
{
    CostRig r;
    r.d.Results.CaseHanGroups[1][0].setGroupCount(3);
    r.d.Results.GroupRowTable[1][2] = -1;
    r.d.Results.CaseHanGroups[1][2].setYokoSpan(0);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 0, 1, 1));
    const GaisanHanRow& row = r.d.GaisanInput.han(3);
    EXPECT_EQ(row.groupRows(), 0.0f);
    EXPECT_EQ(row.rowsLessOne(), 0);
    EXPECT_EQ(row.roundedRows(), 0);
    EXPECT_EQ(row.anchorsPer10m(), 0.0f);
    EXPECT_EQ(row.spanCount(), 0.0f);
    // The rows of the pattern stay with groups 1 and 2.
    EXPECT_EQ(r.d.GaisanInput.anc(3).HanCostType, 4);
}

// The groups of a pattern are numbered over the ranges with anchors, while the group table keeps
// the rows by range: a range without anchors between two others leaves each group its own
// range's rows.
TEST(CostRows, ARangeWithoutAnchorsShiftsNoGroupOntoAnotherRangesRows)
{
    CostRig r;
    auto& table = r.d.Results.GroupRowTable[1];
    table.fill(-1);
    table[0] = 2; // range 1: group 1
    table[2] = 1; // range 3: group 2 (range 2 has no anchors)
    r.d.Results.CaseHanGroups[1][0].setGroupCount(2);
    r.d.Results.CaseHanGroups[1][1].setGroupCount(2);
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 0, 1, 1));
    EXPECT_EQ(r.d.GaisanInput.han(1).groupRows(), 2.0f);
    EXPECT_EQ(r.d.GaisanInput.han(2).groupRows(), 1.0f);
    // The three anchor rows go to groups 1, 1 and 2.
    EXPECT_EQ(r.d.GaisanInput.anc(3).HanCostType, r.d.GaisanInput.han(2).costType());
}

TEST(CostRows, ReactionBodyCostTypes)
{
    const std::pair<int16_t, int16_t> cases[] = {{0, -1}, {1, 1},   {2, 2},   {3, 4},   {4, 3},   {5, 5},  {6, 12},
                                                 {7, 6},  {12, 11}, {13, 13}, {24, 24}, {25, -1}, {-1, -1}};
    for (const auto& [t, expected] : cases)
        EXPECT_EQ(bas_Gaisan::ToGaisanHanType(t), expected) << t;
}

TEST(CostRows, CorrosionProtectionKinds)
{
    struct Case {
        int16_t steel, method, standard, expected;
    };
    const Case cases[] = {{-1, 1, 0, -1}, {1, -1, 0, -1}, {1, 1, 7, 0}, {2, 1, 0, 0}, {2, 1, 1, 0}, {2, 1, 2, 1},
                          {2, 1, 3, 1},   {2, 1, 4, -1},  {3, 1, 0, 0}, {1, 2, 0, 1}, {4, 1, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(bas_Gaisan::GetBousyokuType(c.steel, c.method, c.standard), c.expected)
            << c.steel << "/" << c.method << "/" << c.standard;
}

// The slope-protection block: the quantity to 0.01 m² (ties to even), the unit price in yen,
// the amount; an amount above 999,999,999 yen is stored as cannot be computed.
TEST(CostRows, SlopeProtectionAmounts)
{
    struct Case {
        int16_t use;
        int16_t tanka;
        double area;
        float quantity;
        int32_t price, amount;
    };
    const Case cases[] = {
        {1, 5, 12.125, 12.12f, 5000, 60600},
        {1, 5, 12.375, 12.38f, 5000, 61900},
        {1, 9999, 101.0, 101.0f, 9999000, -9999999},
        {1, 9999, 100.0, 100.0f, 9999000, 999900000},
        {1, 32767, 1e6, 1e6f, 32767000, -9999999},
        {0, 5, 12.125, -9E+10f, -9999999, -9999999},
    };
    for (const Case& c : cases) {
        Design d;
        d.SlopeProtection.Use = c.use;
        d.SlopeProtection.Name = QStringLiteral("植生工");
        d.SlopeProtection.Tanka = c.tanka;
        d.SlopeProtection.DailyOutput = 250.0f;
        GaisanHanRow row;
        bas_Gaisan::SetNorimenHogo(d, row, c.area);
        EXPECT_EQ(row.protectionQuantity(), c.quantity) << c.area;
        EXPECT_EQ(row.protectionUnitPrice(), c.price) << c.area;
        EXPECT_EQ(row.protectionAmount(), c.amount) << c.area;
        EXPECT_EQ(row.protectionName(), c.use == 1 ? QStringLiteral("植生工") : QString());
        EXPECT_EQ(row.protectionUnit(), c.use == 1 ? QStringLiteral("m^2") : QString());
        EXPECT_EQ(row.protectionOutput(), c.use == 1 ? 250.0f : -9E+10f);
    }
}

// Class and number of each cost type, at the edges of their bands.
TEST(CostRows, ClassAndNumberAtTheBandEdges)
{
    struct Case {
        int16_t costType;
        int16_t selector; // the selector of the cost type in the reaction-body records
        int16_t n;
        int16_t cls, number;
    };
    const Case cases[] = {
        {1, 0, 9, 1, 0},    {4, 0, 9, 1, 0},
        {6, 0, 1, 1, 1},    {6, 0, 6, 1, 6},   {6, 0, 7, 2, 1},   {6, 1, 12, 5, 6},  {6, 2, 13, 9, 1},
        {6, 2, 18, 9, 6},   {6, 2, 19, -1, -1}, {6, 3, 1, -1, -1}, {6, 0, 0, -1, -1},
        {7, 0, 8, 1, 8},    {7, 0, 9, 2, 1},   {7, 0, 24, 3, 8},  {7, 0, 25, -1, -1}, {7, 1, 5, 4, 5},
        {7, 1, 6, 5, 1},    {7, 1, 15, 6, 5},  {7, 2, 1, 7, 1},   {7, 2, 11, 9, 1},  {7, 3, 1, -1, -1},
        {8, 0, 4, 1, 4},    {8, 0, 5, 2, 1},   {8, 0, 9, -1, -1}, {8, 1, 5, 3, 5},   {8, 1, 6, 4, 1},
        {8, 1, 11, -1, -1}, {8, 2, 1, -1, -1},
        {9, 0, 5, 1, 5},    {9, 0, 6, 2, 1},   {9, 0, 11, 2, 6},  {9, 0, 12, 3, 1},  {9, 0, 17, 3, 6},
        {9, 0, 18, 4, 1},   {9, 0, 19, 4, 2},  {9, 0, 20, -1, -1},
        {10, 0, 1, 1, 0},   {10, 0, 5, 5, 0},  {10, 0, 6, -1, -1},
        {11, 3, 7, 3, 7},
        {13, 3, 2, 4, 2},   {13, 4, 2, -1, -1}, {14, 3, 2, 4, 2}, {15, 1, 2, 2, 2},  {15, 2, 2, -1, -1},
        {16, 1, 2, 2, 2},   {16, 2, 2, -1, 2}, {17, 2, 3, 3, 3},  {17, 3, 3, -1, 3}, {18, 1, 4, 2, 4},
        {19, 1, 4, 2, 4},   {20, 1, 4, 2, 4},  {20, 2, 4, -1, -1}, {21, 0, 4, 1, 4}, {22, 0, 4, 1, 4},
        {23, 1, 4, 2, 4},   {24, 1, 4, 2, 4},  {24, -1, 4, -1, -1}, {25, 0, 1, -1, -1}, {-1, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        Design d;
        HanDesignRecord& h = d.HanInput;
        switch (c.costType) {
        case 6: h.setShapeCode6(c.selector); break;
        case 7: h.setShapeCode7(c.selector); break;
        case 8: h.setShapeCode8(c.selector); break;
        case 11: h.setShapeCode11(c.selector); break;
        case 13: h.setShapeCode12(c.selector); break;
        case 14: h.setShapeCode13(c.selector); break;
        case 15: h.setShapeCode14(c.selector); break;
        case 16: h.setShapeCode15(c.selector); break;
        case 17: h.setShapeCode16(c.selector); break;
        case 18: h.setShapeCode17(c.selector); break;
        case 19: h.setShapeCode18(c.selector); break;
        case 20: h.setShapeCode19(c.selector); break;
        case 23: d.HanAuxInput.setShapeCode22(c.selector); break;
        case 24: d.HanAuxInput.setShapeCode23(c.selector); break;
        default: break;
        }
        Pavek16::HanGroupRecord g;
        g.setProductCode(c.n);
        GaisanHanRow row;
        row.setCostType(c.costType);
        bas_Gaisan::SetHanKikaku(d, row, g, AncTendonResult());
        EXPECT_EQ(row.costClass(), c.cls) << c.costType << " k" << c.selector << " n" << c.n;
        EXPECT_EQ(row.costNumber(), c.number) << c.costType << " k" << c.selector << " n" << c.n;
    }
}

// Sprayed frames by their section (mm), the bought product of type 7 with its flag, and the
// RC pressure plate by the drilling diameter.
TEST(CostRows, ClassesBySectionFlagAndDiameter)
{
    struct Case {
        int16_t costType;
        float widthM, heightM;
        int16_t flag, diameter;
        int16_t cls, number;
    };
    const Case cases[] = {
        {2, 0.15f, 0.15f, 0, 0, 1, 0}, {2, 0.2f, 0.2f, 0, 0, 2, 0}, {2, 0.15f, 0.3f, 0, 0, 3, 0},
        {2, 0.6f, 0.6f, 0, 0, 6, 0},   {2, 0.7f, 0.7f, 0, 0, 0, 0}, {2, 0.0f, 0.3f, 0, 0, 0, 0},
        {7, 0, 0, 1, 0, -1, -1},       {12, 0, 0, 0, 100, 1, 0},    {12, 0, 0, 0, 101, 2, 0},
    };
    for (const Case& c : cases) {
        Design d;
        Pavek16::HanGroupRecord g;
        g.setProductCode(3);
        g.setProductFlag(c.flag);
        AncTendonResult t;
        t.setDrillDiameter(c.diameter);
        GaisanHanRow row;
        row.setCostType(c.costType);
        row.setSectionWidth(c.widthM);
        row.setSectionHeight(c.heightM);
        bas_Gaisan::SetHanKikaku(d, row, g, t);
        EXPECT_EQ(row.costClass(), c.cls) << c.costType << " " << c.widthM << "×" << c.heightM;
        EXPECT_EQ(row.costNumber(), c.number) << c.costType;
    }
}

// The back-fill items of a reaction-body row; a list shorter than five gives 0 for the rest.
TEST(CostRows, BackfillListsShorterThanFiveGiveZero)
{
    CostRig r;
    auto u = std::make_shared<Pavek16::Uragome>();
    u->setUseBackfill(1);
    u->setBackfillThicknessDirect(2);
    u->setBackfillThicknessClass(3);
    u->setBackfillThickness(4);
    u->setBackfillValue5(5);
    u->BackfillList1()->Clear();
    u->BackfillList1()->Add(11);
    u->BackfillList1()->Add(12);
    u->BackfillList2()->Clear();
    u->BackfillList3()->Clear();
    for (int k = 0; k < 6; ++k)
        u->BackfillList3()->Add(0.5f + static_cast<float>(k));
    r.d.HanSectionObjects.Uragome = u;
    ASSERT_TRUE(bas_Gaisan::SetGaisanData(r.d, 2, 0, 1, 1));
    const GaisanHanRow& row = r.d.GaisanInput.han(1);
    EXPECT_EQ(row.backfillValue1(), 1);
    EXPECT_EQ(row.backfillValue2(), 2);
    EXPECT_EQ(row.backfillValue3(), 3);
    EXPECT_EQ(row.backfillValue4(), 4);
    EXPECT_EQ(row.backfillValue5(), 5);
    const int32_t list1[] = {11, 12, 0, 0, 0};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(row.backfillList1(k), list1[k - 1]) << k;
        EXPECT_EQ(row.backfillList2(k), 0) << k;
        EXPECT_EQ(row.backfillList3(k), 0.5f + static_cast<float>(k - 1)) << k;
    }
}
