// The drilling classes of the soil types without the window (soilclass::SoilClassForm).
#include "design/soilclass.h"
#include "model/design.h"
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
