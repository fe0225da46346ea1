// The drilling classes of the soil types without the window (soilclass::SoilClassForm).
#include "design/msubanchor.h"
#include "design/soilclass.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using soilclass::SoilClassForm;

SoilClassTable defaults()
{
    SoilClassTable t{};
    InitIndexTable(t);
    return t;
}

std::vector<int> choices(const SoilClassForm& f)
{
    std::vector<int> out;
    for (int r = 1; r <= soilclass::kSoilRows; ++r)
        out.push_back(f.choice(r));
    return out;
}

TEST(SoilClasses, TheStoredClassesAreShownInSoilOrder)
{
    const auto rows = std::make_unique<Ostrel16::GaisanInput>();
    const SoilClassForm f(defaults(), *rows, 0);
    EXPECT_EQ(choices(f), (std::vector<int>{0, 0, 1, 1, 1, 2, 3, 4, 4}));
    EXPECT_EQ(soilclass::ClassNames()[f.choice(6)], testsupport::u8("玉石混り土"));
    EXPECT_EQ(soilclass::SoilNames()[6], testsupport::u8("軟岩"));

    SoilClassTable odd = defaults();
    odd[5] = 0; // no class stored
    odd[6] = 9;
    EXPECT_EQ(SoilClassForm(odd, *rows, 0).choice(4), -1);
    EXPECT_EQ(SoilClassForm(odd, *rows, 0).choice(5), -1);
}

// Only confirming stores: the changed row, the others as shown; element 1 and element 0 stay.
TEST(SoilClasses, ConfirmStoresTheChoicesAndNothingElseDoes)
{
    const auto rows = std::make_unique<Ostrel16::GaisanInput>();
    SoilClassTable table = defaults();
    table[0] = 42;
    table[1] = 7;
    const SoilClassTable before = table;
    SoilClassForm f(table, *rows, 0);
    f.setChoice(7, 4); // 軟岩 → 硬岩
    f.setChoice(8, 9); // no such class: ignored
    f.setChoice(10, 0); // no such row: ignored
    EXPECT_EQ(table, before);
    EXPECT_EQ(f.result(), 0);
    f.Confirm(table);
    EXPECT_EQ(f.result(), -1);
    SoilClassTable expected = before;
    expected[8] = 5;
    EXPECT_EQ(table, expected);
}

TEST(SoilClasses, DefaultsAreShownAndStoredOnlyOnConfirm)
{
    const auto rows = std::make_unique<Ostrel16::GaisanInput>();
    SoilClassTable table{};
    for (int c = 2; c <= 10; ++c)
        table[static_cast<size_t>(c)] = 5;
    const SoilClassTable before = table;
    SoilClassForm f(table, *rows, 0);
    f.ResetDefaults();
    EXPECT_EQ(choices(f), (std::vector<int>{0, 0, 1, 1, 1, 2, 3, 4, 4}));
    EXPECT_EQ(table, before);
    f.Confirm(table);
    SoilClassTable expected = defaults();
    expected[1] = before[1];
    EXPECT_EQ(table, expected);
}

// The lengths of the rows shown, from the dialog's own copy: 3.2 m of clay and 5.0 m of soft
// rock fill columns 1 and 7; zero lengths stay empty; rows beyond the count are not there.
TEST(SoilClasses, DepthsOfTheAnchorRows)
{
    auto rows = std::make_unique<Ostrel16::GaisanInput>();
    rows->anc(1).DrillLengths[2] = 3.2f;
    rows->anc(1).DrillLengths[8] = 5.0f;
    rows->anc(1).DrillLengths[1] = 9.0f; // undrilled ground is not shown
    rows->anc(2).DrillLengths[10] = 0.5f;
    rows->anc(3).DrillLengths[2] = 1.0f;
    const SoilClassForm f(defaults(), *rows, 2);
    rows->anc(1).DrillLengths[2] = 7.0f; // the caller's rows change afterwards
    ASSERT_EQ(f.rowCount(), 2);
    EXPECT_NEAR(*f.depth(1, 1), 3.2, 1e-6);
    EXPECT_NEAR(*f.depth(1, 7), 5.0, 1e-9);
    for (int c : {2, 3, 4, 5, 6, 8, 9})
        EXPECT_FALSE(f.depth(1, c)) << c;
    EXPECT_NEAR(*f.depth(2, 9), 0.5, 1e-9);
    EXPECT_FALSE(f.depth(3, 1));
    EXPECT_FALSE(f.depth(1, 0));
    EXPECT_FALSE(f.depth(1, 10));

    EXPECT_EQ(SoilClassForm(defaults(), *rows, -3).rowCount(), 0);
    EXPECT_EQ(SoilClassForm(defaults(), *rows, 600).rowCount(), Ostrel16::kGaisanRowCount);
}

} // namespace

namespace {

// The anchors of an earth-retaining wall: the design knows no ground, the cost row drills
// nothing, and the engineer enters 12 m of 粘性土 for the designed anchor (La 5.0 m, 1.0 m of
// extra length). The anchor type the quantities take over: anchor length 0 + 12.0 = 12.0 m
// ("12.0m タイプ"), free length 12.0 − 5.0 = 7.0 m, total 12.0 + 1.0 = 13.0 m, the designed
// tendon; not a row with −5.0 m of free length, no name and no length.
AncTendonResult retainingAnchor()
{
    AncTendonResult work;
    work.setSteelCode(1);
    work.setMethodCode(10);
    work.setStandardCode(1);
    work.setNamePosition(3);
    work.setBondLength(5.0f);
    work.setSurplusLength(1000.0f);
    work.setDrillDiameter(115);
    return work;
}

} // namespace

// The refusal of rows without lengths names the anchors of the hand-over: the earth-retaining
// ones only on their own road.
TEST(SoilClasses, TheRefusalOfMissingLengthsNamesTheAnchorsOfItsRoad)
{
    struct Case {
        bool retaining;
        const char* named;
    };
    const Case cases[] = {{false, "アンカーの削孔長を"}, {true, "土留めアンカーの削孔長を"}};
    for (const Case& c : cases) {
        Design d;
        InitIndexTable(d.SuuryouDoshitsu);
        const soilclass::LengthEntry entry{c.retaining, 5.0};
        const SoilClassForm f(d.SuuryouDoshitsu, d.GaisanInput, 1, entry);
        const QString text = f.RefusedLengths();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.named))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("土留め")), c.retaining) << text.toStdString();
    }
}

TEST(SoilClasses, EnteredLengthsOfRowsThatDrillNothingAreHandedOver)
{
    Design d;
    InitIndexTable(d.SuuryouDoshitsu);
    SoilClassForm f(d.SuuryouDoshitsu, d.GaisanInput, 1);
    ASSERT_TRUE(f.lengthsEntered());
    // Nothing entered: the hand-over says what is missing.
    EXPECT_TRUE(f.RefusedLengths().contains(QStringLiteral("削孔長が入力されていません")));
    struct Case {
        int a, c;
        double metres;
        bool taken;
    };
    const Case cases[] = {
        {1, 1, 12.0, true},  {1, 2, -1.0, false}, {1, 2, 1000.0, false}, {2, 1, 3.0, false},
        {1, 10, 3.0, false}, {1, 0, 3.0, false},  {1, 3, 999.9, true},   {1, 3, 0.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.setDepth(c.a, c.c, c.metres), c.taken) << c.a << " " << c.c << " " << c.metres;
    EXPECT_EQ(f.depth(1, 1), 12.0);
    EXPECT_FALSE(f.depth(1, 2));
    EXPECT_FALSE(f.depth(1, 3));
    EXPECT_TRUE(f.RefusedLengths().isEmpty());
    f.Confirm(d.SuuryouDoshitsu);
    f.ConfirmLengths(d.GaisanInput);
    EXPECT_EQ(d.GaisanInput.anc(1).DrillLengths[2], 12.0f);

    msubAnchor::SetSuuryouJyouken(d, retainingAnchor(), 1);
    const CDataSuuryouJyouken& q = *d.SuuryouJyouken;
    ASSERT_EQ(q.AnctyouList()->count(), 1);
    const auto& type = *q.AnctyouList()->item(1);
    EXPECT_DOUBLE_EQ(type.AnchorTyou(), 12.0);
    EXPECT_EQ(type.AncName(), QStringLiteral("12.0m タイプ"));
    EXPECT_DOUBLE_EQ(type.AnchorTyou() - q.La(), 7.0);
    EXPECT_DOUBLE_EQ(type.TendonTyou(q.yotyou()), 13.0);
    EXPECT_EQ(q.KouzaiIndex(), 1);
    EXPECT_EQ(q.KouhouIndex(), 10);
    EXPECT_EQ(q.YobinaIndex(), 2);
    EXPECT_DOUBLE_EQ(q.fai(), 115.0);
}

// Rows that drill (a slope design laid out on its section) keep their lengths: nothing is
// entered and nothing is written back.
TEST(SoilClasses, RowsThatDrillKeepTheirLengths)
{
    Design d;
    d.GaisanInput.anc(1).DrillLengths[3] = 4.5f;
    SoilClassForm f(d.SuuryouDoshitsu, d.GaisanInput, 2);
    EXPECT_FALSE(f.lengthsEntered());
    EXPECT_FALSE(f.setDepth(2, 1, 12.0));
    EXPECT_TRUE(f.RefusedLengths().isEmpty());
    f.ConfirmLengths(d.GaisanInput);
    EXPECT_EQ(d.GaisanInput.anc(2).DrillLengths[2], 0.0f);
    EXPECT_EQ(d.GaisanInput.anc(1).DrillLengths[3], 4.5f);
}

// The earth-retaining anchors' lengths start from their design (free length 4.0 m + La 5.0 m =
// 9.0 m of 砂質土) and stay the engineer's to change; lengths whose sum is shorter than La are
// refused at once, naming both, and what was typed stays: an anchor length below La would hand
// over a negative free length (3.0 m − 5.0 m = −2.0 m).
TEST(SoilClasses, EnteredLengthsShorterThanTheAnchorBodyAreRefused)
{
    Design d;
    InitIndexTable(d.SuuryouDoshitsu);
    d.GaisanInput.anc(1).DrillLengths[3] = 9.0f;
    const soilclass::LengthEntry entry{true, 5.0};
    SoilClassForm f(d.SuuryouDoshitsu, d.GaisanInput, 1, entry);
    ASSERT_TRUE(f.lengthsEntered()) << "the design's lengths are the engineer's to change";
    EXPECT_EQ(f.depth(1, 2), 9.0);
    EXPECT_TRUE(f.RefusedLengths().isEmpty());

    struct Case {
        double clay, sand;
        bool refused;
    };
    // 4.999 m is short by a millimetre; 5.000 m (= La) is an anchor without free length, which
    // the quantities take (free length 0.000).
    for (const Case c : {Case{3.0, 0.0, true}, Case{0.0, 4.999, true}, Case{2.0, 3.0, false}, Case{0.0, 12.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.clay << " + " << c.sand);
        ASSERT_TRUE(f.setDepth(1, 1, c.clay));
        ASSERT_TRUE(f.setDepth(1, 2, c.sand));
        const QString why = f.RefusedLengths();
        EXPECT_EQ(!why.isEmpty(), c.refused) << why.toStdString();
        if (c.refused) {
            EXPECT_TRUE(why.contains(QStringLiteral("アンカー体長 La 5.0 m より短く"))) << why.toStdString();
            EXPECT_TRUE(why.contains(vb::Format(c.clay + c.sand, QStringLiteral("0.000")) + QStringLiteral(" m")))
                << why.toStdString();
            // Kept as typed.
            EXPECT_NEAR(f.depth(1, 1).value_or(0.0), c.clay, 1e-6);
            EXPECT_NEAR(f.depth(1, 2).value_or(0.0), c.sand, 1e-6);
        }
    }

    // Several rows: the refusal names the row.
    Design two;
    two.GaisanInput.anc(1).DrillLengths[3] = 9.0f;
    two.GaisanInput.anc(2).DrillLengths[3] = 9.0f;
    SoilClassForm g(two.SuuryouDoshitsu, two.GaisanInput, 2, entry);
    ASSERT_TRUE(g.setDepth(2, 2, 3.0));
    EXPECT_TRUE(g.RefusedLengths().startsWith(QStringLiteral("2段目の削孔長の合計 3.000 m"))) << g.RefusedLengths().toStdString();
}

// Outside an earth-retaining run nothing is entered: a slope design's rows keep their section's
// lengths.
TEST(SoilClasses, OnlyTheEarthRetainingRunEntersLengths)
{
    Design d;
    EXPECT_FALSE(soilclass::EntryOf(d).entered);
}

// The earth-retaining anchors were priced with the free length of their conditions (lf 4.0 m
// with La 5.0 m): lengths that would hand over a shorter free length are refused, naming the
// grid and lf, before anything is handed over; lf + La and more go through.
TEST(SoilClasses, EnteredLengthsThatShortenTheDesignsFreeLengthAreRefused)
{
    Design d;
    InitIndexTable(d.SuuryouDoshitsu);
    d.GaisanInput.anc(1).DrillLengths[3] = 9.0f;
    const soilclass::LengthEntry entry{true, 5.0, 4.0};
    SoilClassForm f(d.SuuryouDoshitsu, d.GaisanInput, 1, entry);
    EXPECT_TRUE(f.RefusedLengths().isEmpty());
    struct Case {
        double clay, sand;
        const char* told; // "" when taken
    };
    const Case cases[] = {
        {0.0, 5.0, "削孔土質情報の削孔長の合計 5.000 m では自由長が 0.000 m となり、設計の自由長 lf 4.0 m より短くなります。"},
        {4.0, 4.999, "削孔土質情報の削孔長の合計 8.999 m では自由長が 3.999 m となり、設計の自由長 lf 4.0 m より短くなります。"},
        {4.0, 5.0, ""},
        {0.0, 12.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clay << " + " << c.sand);
        ASSERT_TRUE(f.setDepth(1, 1, c.clay));
        ASSERT_TRUE(f.setDepth(1, 2, c.sand));
        const QString why = f.RefusedLengths();
        if (*c.told) {
            EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.told))) << why.toStdString();
            EXPECT_TRUE(why.contains(QStringLiteral("lf ＋ La = 9.0 m 以上"))) << why.toStdString();
        } else {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }
    // Nothing handed over while refused: the rows keep their lengths.
    ASSERT_TRUE(f.setDepth(1, 1, 0.0));
    ASSERT_TRUE(f.setDepth(1, 2, 5.0));
    ASSERT_FALSE(f.RefusedLengths().isEmpty());
    EXPECT_EQ(d.GaisanInput.anc(1).DrillLengths[3], 9.0f);
}
