// Sorting, moving, naming and merging the anchor types of the quantity conditions grid.
#include "quantity/ancrows.h"
#include "quantity/ancnamedialog.h"
#include "quantity/tougoudialog.h"
#include "data/suuryoujyouken.h"
#include "platform/messages.h"
#include "quantity/suuryouform.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace quantity;
using testsupport::u8;

// One grid row as typed: name, count, thickness, drilling lengths of classes 1 to 5, remarks.
struct RowIn {
    QString name;
    QString count;
    QString plate;
    std::array<QString, 5> soil;
    QString bikou;
};

void fill(AncGrid& g, const std::vector<RowIn>& rows)
{
    g.setRowCount(static_cast<int>(rows.size()));
    g.clearAll();
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        const RowIn& in = rows[static_cast<size_t>(r) - 1];
        g.setText(ColName, r, in.name);
        g.setText(ColHonsuu, r, in.count);
        g.setText(ColPlate, r, in.plate);
        for (int k = 0; k < 5; ++k)
            g.setText(ColSoil1 + k, r, in.soil[static_cast<size_t>(k)]);
        g.setText(ColBikou, r, in.bikou);
    }
}

// Every column of a row as shown.
QStringList rowTexts(const AncGrid& g, int r)
{
    QStringList out;
    for (int c = 1; c <= kAncColumns; ++c)
        out << g.text(c, r);
    return out;
}

QStringList names(const AncGrid& g)
{
    QStringList out;
    for (int r = 1; r <= g.rowCount(); ++r)
        out << g.text(ColName, r);
    return out;
}

struct Form {
    SuuryouForm f;
    Form()
    {
        f.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
        f.box(Box::Yotyou) = QStringLiteral("1.5");
        f.box(Box::La) = QStringLiteral("3.0");
        f.box(Box::Sakukoukei) = QStringLiteral("135");
        f.box(Box::Loss) = QStringLiteral("0.1");
    }
};

// ---- sort --------------------------------------------------------------------------------

struct SortCase {
    const char* what;
    bool ascending;
    // name, total length (column 3), count, class 1, class 5
    std::vector<std::array<const char*, 5>> rows;
    QStringList expected;
};

class SortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTable, RowsInKeyOrder)
{
    const SortCase& c = GetParam();
    Form form;
    AncGrid& g = form.f.grid;
    g.setRowCount(static_cast<int>(c.rows.size()));
    for (int r = 1; r <= g.rowCount(); ++r) {
        const auto& in = c.rows[static_cast<size_t>(r) - 1];
        g.setText(ColName, r, QString::fromUtf8(in[0]));
        g.setText(ColTotalLength, r, QString::fromUtf8(in[1]));
        g.setText(ColHonsuu, r, QString::fromUtf8(in[2]));
        g.setText(ColSoil1, r, QString::fromUtf8(in[3]));
        g.setText(ColSoil5, r, QString::fromUtf8(in[4]));
        g.setText(ColBikou, r, QStringLiteral("note ") + QString::fromUtf8(in[0]));
    }
    CmdSort(form.f, c.ascending ? 0 : 1);
    EXPECT_EQ(names(g), c.expected) << c.what;
    // Whole rows move: the remark stays with its name.
    for (int r = 1; r <= g.rowCount(); ++r)
        EXPECT_EQ(g.text(ColBikou, r), QStringLiteral("note ") + g.text(ColName, r)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortTable,
    ::testing::Values(
        SortCase{"length then count, ascending", true,
                 {{"A", "12.5", "4", "", ""}, {"B", "10.3", "9", "", ""}, {"C", "12.5", "2", "", ""}},
                 {"B", "C", "A"}},
        SortCase{"length then count, descending", false,
                 {{"A", "12.5", "4", "", ""}, {"B", "10.3", "9", "", ""}, {"C", "12.5", "2", "", ""}},
                 {"A", "C", "B"}},
        SortCase{"lengths compare as numbers, not as texts", true,
                 {{"A", "10.3", "1", "", ""}, {"B", "9.5", "1", "", ""}, {"C", "100.25", "1", "", ""}},
                 {"B", "A", "C"}},
        SortCase{"class 1 then class 5 decide equal lengths and counts", true,
                 {{"A", "12.5", "3", "4.0", "2.0"}, {"B", "12.5", "3", "3.0", "9.0"}, {"C", "12.5", "3", "4.0", "1.0"}},
                 {"B", "C", "A"}},
        SortCase{"empty lengths last, ascending", true,
                 {{"A", "", "1", "", ""}, {"B", "11.0", "1", "", ""}, {"C", "9.0", "1", "", ""}},
                 {"C", "B", "A"}},
        SortCase{"empty lengths last, descending", false,
                 {{"A", "", "1", "", ""}, {"B", "9.0", "1", "", ""}, {"C", "11.0", "1", "", ""}},
                 {"C", "B", "A"}},
        SortCase{"equal rows keep their order, descending", false,
                 {{"A", "9.0", "2", "", ""}, {"B", "9.0", "2", "", ""}, {"C", "11.0", "1", "", ""}},
                 {"C", "A", "B"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AncRowSort, DerivedCellsMoveWithTheirRowsWithoutRecalculation)
{
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, {{"A", "2", "0.3", {"12.0"}, ""}, {"B", "1", "0.3", {"8.0"}, ""}});
    RecalcAnchorRows(form.f);
    const QStringList a = rowTexts(g, 1);
    const QStringList b = rowTexts(g, 2);
    form.f.box(Box::Yotyou) = QStringLiteral("2.0"); // a recalculation would change column 3
    CmdSort(form.f, 0);
    EXPECT_EQ(rowTexts(g, 1), b);
    EXPECT_EQ(rowTexts(g, 2), a);
}

// ---- move --------------------------------------------------------------------------------

struct MoveCase {
    const char* what;
    int activeRow;
    int16_t direction;
    QStringList expected;
    int expectedActiveRow;
};

class MoveTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTable, SwapsTheActiveRowWithItsNeighbour)
{
    const MoveCase& c = GetParam();
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, {{"A", "1", "0.3", {"9.7"}, "a"}, {"B", "2", "0.4", {"", "5.6"}, "b"}, {"C", "3", "0.5", {"", "", "7.5"}, "c"}});
    RecalcAnchorRows(form.f);
    g.setActiveCell(2, c.activeRow);
    MoveAnchorRow(form.f, c.direction);
    EXPECT_EQ(names(g), c.expected) << c.what;
    EXPECT_EQ(g.activeRow(), c.expectedActiveRow) << c.what;
    EXPECT_EQ(g.activeCol(), 2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Directions, MoveTable,
                         ::testing::Values(MoveCase{"up on row 1", 1, 0, {"A", "B", "C"}, 1},
                                           MoveCase{"down on the last row", 3, 1, {"A", "B", "C"}, 3},
                                           MoveCase{"down on row 2", 2, 1, {"A", "C", "B"}, 3},
                                           MoveCase{"up on row 3", 3, 0, {"A", "C", "B"}, 2},
                                           MoveCase{"any other value moves down", 1, 7, {"B", "A", "C"}, 2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AncRowMove, EveryCellFollowsAndTheDerivedCellsAreRecalculated)
{
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, {{"A", "1", "0.3", {"9.7"}, "a"}, {"B", "", "0.4", {"", "5.6", "", "", "1.0"}, "b"}});
    RecalcAnchorRows(form.f);
    const QStringList a = rowTexts(g, 1);
    const QStringList b = rowTexts(g, 2);
    g.setActiveCell(1, 2);
    MoveAnchorRow(form.f, 0);
    EXPECT_EQ(rowTexts(g, 1), b);
    EXPECT_EQ(rowTexts(g, 2), a);
    // The empty count stays empty after the move.
    EXPECT_EQ(g.text(ColHonsuu, 1), QString());

    // Moving twice brings the same anchor type back; a change of the surplus length in
    // between shows in both rows' total lengths, so the rows are recalculated.
    form.f.box(Box::Yotyou) = QStringLiteral("2.0");
    MoveAnchorRow(form.f, 1);
    EXPECT_EQ(names(g), (QStringList{"A", "B"}));
    EXPECT_EQ(g.text(ColTotalLength, 1), QStringLiteral("12.0"));
    EXPECT_EQ(g.text(ColTotalLength, 2), QStringLiteral("9.0"));
    EXPECT_EQ(form.f.LblSouHonsuu, QStringLiteral("1"));
}

// ---- bulk naming -------------------------------------------------------------------------

struct NameCase {
    const char* what;
    int16_t basis;
    const char* suffix;
    const char* yotyou;
    QStringList expected;
};

class NameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTable, NamesEveryRowFromItsLength)
{
    const NameCase& c = GetParam();
    Form form;
    form.f.box(Box::Yotyou) = QString::fromUtf8(c.yotyou);
    AncGrid& g = form.f.grid;
    fill(g, {{"A", "1", "0.3", {"12.0"}, ""}, {"B", "1", "", {"9.25"}, ""}, {"C", "1", "", {}, ""}});
    RecalcAnchorRows(form.f);
    int16_t seenBasis = -9;
    QString seenSuffix;
    form.f.hooks.showAncName = [&](int16_t& basis, QString& suffix) -> int16_t {
        seenBasis = basis;
        seenSuffix = suffix;
        basis = c.basis;
        suffix = QString::fromUtf8(c.suffix);
        return -1;
    };
    CmbSetAncName(form.f);
    EXPECT_EQ(seenBasis, 1) << "new conditions name from the total length";
    EXPECT_EQ(seenSuffix, u8(" タイプ"));
    EXPECT_EQ(names(g), c.expected) << c.what;
    EXPECT_EQ(form.f.WorkJyouken->InputType(), c.basis);
    EXPECT_EQ(form.f.WorkJyouken->InputAddString(), QString::fromUtf8(c.suffix));
    EXPECT_EQ(form.f.HeaderTypeWork, c.basis);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, NameTable,
    ::testing::Values(
        NameCase{"anchor length, one decimal", 0, " タイプ", "1.25", {u8("12.3m タイプ"), u8("9.3m タイプ"), "C"}},
        NameCase{"total length with the surplus length's decimals", 1, " タイプ", "1.25",
                 {u8("13.55m タイプ"), u8("10.55m タイプ"), "C"}},
        NameCase{"total length, surplus of three decimals", 1, "", "1.125", {"13.425m", "10.425m", "C"}},
        NameCase{"total length without a surplus length names nothing", 1, "-X", "", {"A", "B", "C"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AncRowNaming, CancelLeavesNamesAndChoices)
{
    Form form;
    form.f.WorkJyouken->setInputType(0);
    form.f.WorkJyouken->setInputAddString(QStringLiteral("-T"));
    form.f.HeaderTypeWork = 0;
    AncGrid& g = form.f.grid;
    fill(g, {{"A", "1", "0.3", {"12.0"}, ""}});
    RecalcAnchorRows(form.f);
    // The dialog writes its choices back also when it was cancelled.
    form.f.hooks.showAncName = [](int16_t& basis, QString& suffix) -> int16_t {
        basis = 1;
        suffix = QStringLiteral("changed");
        return 0;
    };
    CmbSetAncName(form.f);
    EXPECT_EQ(names(g), QStringList{"A"});
    EXPECT_EQ(form.f.WorkJyouken->InputType(), 0);
    EXPECT_EQ(form.f.WorkJyouken->InputAddString(), QStringLiteral("-T"));
    EXPECT_EQ(form.f.HeaderTypeWork, 0);
}

// ---- merge -------------------------------------------------------------------------------

// The merged row: count, thickness and the five class texts.
struct Merged {
    QString count;
    QString plate;
    std::array<QString, 5> soil;
};

struct MergeCase {
    const char* what;
    std::vector<RowIn> block;
    Merged expected;
};

class MergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTable, WeightedAveragesClosedToTheAnchorLength)
{
    const MergeCase& c = GetParam();
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, c.block);
    RecalcAnchorRows(form.f);
    g.setActiveCell(4, 1);
    g.setSelection({1, 1, 14, static_cast<int>(c.block.size())});
    form.f.hooks.showTougou = [](const QString&, CDataAncTyouList&, CDataAncTyouList&) -> int16_t { return -1; };
    msg::ScriptedMessages messages;
    MergeAncTyou(form.f);
    EXPECT_TRUE(messages.calls().empty()) << c.what;
    ASSERT_EQ(g.rowCount(), 1) << c.what;
    EXPECT_EQ(g.text(ColHonsuu, 1), c.expected.count) << c.what;
    EXPECT_EQ(g.text(ColPlate, 1), c.expected.plate) << c.what;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(g.text(ColSoil1 + k, 1), c.expected.soil[static_cast<size_t>(k)]) << c.what << " class " << k + 1;
    EXPECT_EQ(g.text(ColAncLength, 1), QStringLiteral("10.0")) << c.what;
    EXPECT_EQ(g.text(ColName, 1), c.block.front().name);
    EXPECT_EQ(g.text(ColBikou, 1), c.block.front().bikou);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MergeTable,
    ::testing::Values(
        MergeCase{"one class",
                  {{"A", "3", "0.3", {"9.7"}, "ra"}, {"B", "1", "0.7", {"9.3"}, "rb"}},
                  {"4", "0.4", {"9.6", "", "", "", ""}}},
        MergeCase{"tie of the largest classes: the lower class takes the difference",
                  {{"A", "3", "0.3", {"3.0", "3.3", "3.4"}, ""}, {"B", "2", "0.3", {"3.1", "3.4", "3.2"}, ""}},
                  {"5", "0.3", {"3.0", "3.4", "3.3", "", ""}}},
        MergeCase{"a class of one row only counts 0 m in the others",
                  {{"A", "1", "0.3", {"5.2", "4.5"}, ""}, {"B", "3", "0.3", {"9.7"}, ""}},
                  {"4", "0.3", {"8.6", "1.1", "", "", ""}}},
        MergeCase{"a row of 0 anchors adds nothing",
                  {{"A", "0", "0.9", {"", "", "", "9.1"}, ""}, {"B", "2", "0.3", {"", "", "", "", "9.7"}, ""}},
                  {"2", "0.3", {"", "", "", "0.0", "9.7"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct RefusalCase {
    const char* what;
    std::vector<RowIn> rows;
    int activeRow;
    AncBlock block;
    QString message; // empty: none
};

class MergeRefusalTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MergeRefusalTable, GridUnchangedAndSelectionCleared)
{
    const RefusalCase& c = GetParam();
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, c.rows);
    RecalcAnchorRows(form.f);
    std::vector<QStringList> before;
    for (int r = 1; r <= g.rowCount(); ++r)
        before.push_back(rowTexts(g, r));
    g.setActiveCell(4, c.activeRow);
    g.setSelection(c.block);
    bool dialogOpened = false;
    form.f.hooks.showTougou = [&](const QString&, CDataAncTyouList&, CDataAncTyouList&) -> int16_t {
        dialogOpened = true;
        return -1;
    };
    msg::ScriptedMessages messages;
    MergeAncTyou(form.f);
    EXPECT_FALSE(dialogOpened) << c.what;
    if (c.message.isEmpty()) {
        EXPECT_TRUE(messages.calls().empty()) << c.what;
    } else {
        ASSERT_EQ(messages.calls().size(), 1u) << c.what;
        EXPECT_EQ(messages.calls()[0].text, c.message) << c.what;
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation) << c.what;
    }
    ASSERT_EQ(g.rowCount(), static_cast<int>(before.size()));
    for (int r = 1; r <= g.rowCount(); ++r)
        EXPECT_EQ(rowTexts(g, r), before[static_cast<size_t>(r) - 1]) << c.what << " row " << r;
    EXPECT_TRUE(g.selection().empty()) << c.what;
}

const RowIn kTen3{"A", "3", "0.3", {"9.7"}, ""};
const RowIn kTen1{"B", "1", "0.7", {"9.3"}, ""};

std::vector<RowIn> manyRows(int n)
{
    std::vector<RowIn> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("R%1").arg(i + 1), "999", "0.3", {"9.7"}, ""});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, MergeRefusalTable,
    ::testing::Values(
        RefusalCase{"active row without an anchor length", {kTen3, {"E", "", "", {}, ""}, kTen1}, 2, {1, 1, 14, 3}, {}},
        RefusalCase{"a block of one row", {kTen3, kTen1}, 1, {2, 1, 6, 1}, u8("統合するアンカー長の範囲選択をして下さい。")},
        RefusalCase{"no block at all", {kTen3, kTen1}, 1, {}, u8("統合するアンカー長の範囲選択をして下さい。")},
        RefusalCase{"count before thickness, first failing row decides",
                    {kTen3, {"B", "", "0.3", {"9.7"}, ""}, {"C", "2", "", {"10.0"}, ""}},
                    1,
                    {1, 1, 14, 3},
                    u8("選択している範囲に、アンカー本数が未入力のものが含まれています。\rもう一度確認して下さい。")},
        RefusalCase{"no thickness",
                    {kTen3, {"C", "2", "", {"10.0"}, ""}},
                    1,
                    {1, 1, 14, 2},
                    u8("選択している範囲に、反力体等の厚さが未入力のものが含まれています。\rもう一度確認して下さい。")},
        RefusalCase{"10.0 and 10.1",
                    {kTen3, {"C", "2", "0.4", {"9.7"}, ""}},
                    1,
                    {1, 1, 14, 2},
                    u8("選択している範囲に、異なった長さのアンカー長が含まれています。\rもう一度確認して下さい。")},
        RefusalCase{"a thickness without drilling lengths",
                    {kTen3, {"C", "2", "10.0", {}, ""}},
                    1,
                    {1, 1, 14, 2},
                    u8("選択している範囲に、異なった長さのアンカー長が含まれています。\rもう一度確認して下さい。")},
        RefusalCase{"no anchors in the block", {{"A", "0", "0.3", {"9.7"}, ""}, {"B", "0", "0.7", {"9.3"}, ""}}, 1, {1, 1, 14, 2}, {}},
        RefusalCase{"more anchors than a row can count", manyRows(33), 1, {1, 1, 14, 33},
                    u8("選択している範囲の、アンカー本数の合計が32767本を超えています。\rもう一度確認して下さい。")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AncRowMerge, JustBelowTheCountLimitMerges)
{
    Form form;
    AncGrid& g = form.f.grid;
    std::vector<RowIn> rows = manyRows(32);
    rows.push_back({"X", "799", "0.3", {"9.7"}, ""}); // 32 × 999 + 799 = 32767
    fill(g, rows);
    g.setSelection({1, 1, 14, 33});
    form.f.hooks.showTougou = [](const QString&, CDataAncTyouList&, CDataAncTyouList&) -> int16_t { return -1; };
    msg::ScriptedMessages messages;
    MergeAncTyou(form.f);
    EXPECT_TRUE(messages.calls().empty());
    ASSERT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.text(ColHonsuu, 1), QStringLiteral("32767"));
}

std::vector<RowIn> eightRows()
{
    return {{"T1", "1", "0.3", {"8.7"}, "r1"},  {"T2", "2", "0.3", {"9.0"}, "r2"},
            {"T3", "3", "0.3", {"9.7"}, "r3"},  {"T4", "1", "0.7", {"9.3"}, "r4"},
            {"T5", "4", "0.3", {"5.0", "4.7"}, "r5"}, {"T6", "6", "0.3", {"1.0"}, "r6"},
            {"T7", "7", "0.3", {"2.0"}, "r7"},  {"T8", "8", "0.3", {"3.0"}, "r8"}};
}

TEST(AncRowMerge, ConfirmedMergeReplacesTheBlockByOneRow)
{
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, eightRows());
    form.f.AncRowCount = 8;
    RecalcAnchorRows(form.f);
    const QStringList row6 = rowTexts(g, 6);
    g.setActiveCell(4, 4);
    g.setSelection({1, 3, 14, 5});

    QString seenTendon;
    QStringList seenSource;
    QString seenMerged;
    form.f.hooks.showTougou = [&](const QString& tendon, CDataAncTyouList& source, CDataAncTyouList& merged) -> int16_t {
        seenTendon = tendon;
        for (int i = 1; i <= source.count(); ++i)
            seenSource << source.item(i)->AncName();
        if (merged.count() == 1)
            seenMerged = merged.item(1)->AncName() + QStringLiteral("/") + QString::number(merged.item(1)->AncHonsuu());
        return -1;
    };
    MergeAncTyou(form.f);

    EXPECT_EQ(seenTendon, QStringLiteral("11.5"));
    EXPECT_EQ(seenSource, (QStringList{"T3", "T4", "T5"}));
    EXPECT_EQ(seenMerged, QStringLiteral("T3/8"));
    EXPECT_EQ(names(g), (QStringList{"T1", "T2", "T3", "T6", "T7", "T8"}));
    EXPECT_EQ(form.f.AncRowCount, 6);
    EXPECT_EQ(g.text(ColBikou, 3), QStringLiteral("r3"));
    // (3·0.3 + 0.7 + 4·0.3) / 8 = 0.35 → 0.4; class 1 (29.1 + 9.3 + 20.0) / 8 = 7.3, class 2
    // 18.8 / 8 = 2.35 → 2.4 → closed to 10.0 − 0.4 − 2.4 = 7.2.
    EXPECT_EQ(g.text(ColHonsuu, 3), QStringLiteral("8"));
    EXPECT_EQ(g.text(ColPlate, 3), QStringLiteral("0.4"));
    EXPECT_EQ(g.text(ColSoil1, 3), QStringLiteral("7.2"));
    EXPECT_EQ(g.text(ColSoil1 + 1, 3), QStringLiteral("2.4"));
    EXPECT_EQ(g.text(ColAncLength, 3), QStringLiteral("10.0"));
    EXPECT_EQ(g.text(ColDrillLength, 3), QStringLiteral("9.6"));
    // The derived cells of the new rows are recalculated.
    EXPECT_EQ(g.text(ColTotalLength, 3), QStringLiteral("11.5"));
    EXPECT_EQ(g.text(ColFreeLength, 3), QStringLiteral("7.0"));
    EXPECT_FALSE(g.text(ColGrout, 3).isEmpty());
    EXPECT_EQ(rowTexts(g, 4), row6);
    EXPECT_EQ(form.f.LblSouHonsuu, QStringLiteral("32"));
    EXPECT_EQ(form.f.LblAncCount, u8("アンカータイプ数 ：  6"));
    EXPECT_TRUE(g.selection().empty());
}

TEST(AncRowMerge, CancelKeepsGridAndSelection)
{
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, eightRows());
    RecalcAnchorRows(form.f);
    std::vector<QStringList> before;
    for (int r = 1; r <= 8; ++r)
        before.push_back(rowTexts(g, r));
    g.setActiveCell(4, 3);
    const AncBlock block{1, 3, 14, 5};
    g.setSelection(block);
    int calls = 0;
    form.f.hooks.showTougou = [&](const QString&, CDataAncTyouList&, CDataAncTyouList&) -> int16_t {
        ++calls;
        return 0;
    };
    MergeAncTyou(form.f);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(g.rowCount(), 8);
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(rowTexts(g, r), before[static_cast<size_t>(r) - 1]) << r;
    EXPECT_EQ(g.selection().row1, block.row1);
    EXPECT_EQ(g.selection().row2, block.row2);
}

// A count the grid cannot hold in a row (written past the typing limits) is reported, not
// swallowed, and nothing changes.
TEST(AncRowMerge, ARunTimeErrorIsReported)
{
    Form form;
    AncGrid& g = form.f.grid;
    fill(g, {kTen3, kTen1, {"Z", "40000", "0.3", {"9.7"}, ""}});
    const QStringList before = rowTexts(g, 3);
    g.setSelection({1, 1, 14, 2});
    bool opened = false;
    form.f.hooks.showTougou = [&](const QString&, CDataAncTyouList&, CDataAncTyouList&) -> int16_t {
        opened = true;
        return -1;
    };
    msg::ScriptedMessages messages;
    MergeAncTyou(form.f);
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
    EXPECT_FALSE(messages.calls()[0].text.isEmpty());
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(rowTexts(g, 3), before);
}

// ---- the two dialogs without their windows ----------------------------------------------

TEST(AncNameDialogState, ResultBasisAndSuffix)
{
    AncNameDialog d(1, u8(" タイプ"));
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(d.basisLabel(), u8("全長(テンドン長)"));
    d.optionClicked(0);
    EXPECT_EQ(d.basisLabel(), u8("アンカー長"));
    EXPECT_EQ(d.suffix(), u8(" タイプ"));
    d.inputClicked(QString());
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(d.basis(), 0);
    EXPECT_EQ(d.suffix(), QString());
    EXPECT_EQ(AncNameBasisLabel(7), u8("全長(テンドン長)"));
}

// Unset values show empty, the two sums add the texts as shown, and the dialog keeps copies:
// a change of the caller's lists after the opening does not reach it.
TEST(MergeDialogState, RowTextsFromCopies)
{
    CDataAncTyouList source;
    auto a = source.AddNew();
    a->setAncName(QStringLiteral("A"));
    a->setAncHonsuu(vb::kUnsetInt);
    a->setHanPlateAtusa(vb::kUnsetDouble);
    a->setSakukouList(std::make_shared<SakukouLengths>(
        std::array<double, 5>{vb::kUnsetDouble, 2.25, vb::kUnsetDouble, 3.0, vb::kUnsetDouble}));
    CDataAncTyouList merged;
    auto m = merged.AddNew();
    m->setAncName(QStringLiteral("M"));
    m->setAncHonsuu(5);
    m->setHanPlateAtusa(0.35);
    m->setSakukouList(std::make_shared<SakukouLengths>(std::array<double, 5>{9.64, 0, 0, 0, 0}));
    m->setBikou(QStringLiteral("note"));

    TougouDialog d(QStringLiteral("12.35"), source, merged);
    a->setAncName(QStringLiteral("changed"));
    m->setAncHonsuu(1);
    EXPECT_EQ(d.result(), 0);
    ASSERT_EQ(d.sourceCount(), 1);
    EXPECT_EQ(d.sourceRow(1), (QStringList{"A", "", "12.35", "5.3", "", "5.3", "", "2.3", "", "3.0", "", ""}));
    EXPECT_EQ(d.mergedRow(), (QStringList{"M", "5", "12.35", "10.0", "0.4", "9.6", "9.6", "0.0", "0.0", "0.0", "0.0", "note"}));
    d.ok();
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(tougouColumn(4).formula, QStringLiteral("E#+F#"));
    EXPECT_EQ(tougouColumn(6).formula, QStringLiteral("G#+H#+I#+J#+K#"));
}

} // namespace
