/*
 * Checks an area with its outline of points, and the list that adds up such areas and carries one
 * direction flag for all of them. Items and outlines are handed out as shared pointers, so the
 * tests compare the pointers to tell sharing from copying. CheckModify answers false for equal
 * contents, and errors are expected as Visual Basic numbers, 9 for a bad index and 91 for a
 * missing object.
 */
#include "data/ashiba.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::expectError;

namespace {

// The corners are added through the pointer the item hands out, so they land in the item's own
// outline. Without corners the outline stays empty.
std::shared_ptr<CDataAshibaItem> area(double a, std::initializer_list<std::pair<double, double>> corners = {})
{
    auto it = std::make_shared<CDataAshibaItem>();
    it->setArea(a);
    for (auto [x, y] : corners) {
        auto p = it->AshibaPoints()->AddNew();
        p->setPtX(x);
        p->setPtY(y);
    }
    return it;
}

} // namespace

TEST(AshibaItem, StartsWithAnEmptyOutlineAndNoArea)
{
    CDataAshibaItem a;
    ASSERT_TRUE(a.AshibaPoints());
    EXPECT_EQ(a.AshibaPoints()->count(), 0);
    EXPECT_EQ(a.Area(), -1E+308);
    // The old outline is held on purpose: InitData gives the item a new one and does not clear the
    // old, so a pointer taken earlier no longer leads to the item's points.
    auto outline = a.AshibaPoints();
    outline->AddNew();
    a.setArea(3);
    a.InitData();
    EXPECT_NE(a.AshibaPoints(), outline);
    EXPECT_EQ(a.AshibaPoints()->count(), 0);
    EXPECT_EQ(a.Area(), -1E+308);
}

// The setter takes over the caller's list itself, so points added to it later appear in the item.
// A null is refused and the former outline stays.
TEST(AshibaItem, OutlineIsTheItemsOwnAndReplacedWhole)
{
    CDataAshibaItem a;
    a.AshibaPoints()->AddNew()->setPtX(1);
    EXPECT_EQ(a.AshibaPoints()->item(1)->PtX(), 1);

    auto shared = std::make_shared<CDataPointList>();
    a.setDataAshibaPoints(shared);
    EXPECT_EQ(a.AshibaPoints(), shared); // shared, not copied
    shared->AddNew()->setPtY(4);
    EXPECT_EQ(a.AshibaPoints()->item(1)->PtY(), 4);

    expectError([&] { a.setDataAshibaPoints(nullptr); }, 91);
    EXPECT_EQ(a.AshibaPoints(), shared);
}

// Copy fills the outline the item already has, in contrast to the setter, so a pointer to it stays
// good. Areas are compared without tolerance: 1.0000001 counts as a change from 1.0.
TEST(AshibaItem, CopyIsDeepAndCheckModifyIsExact)
{
    auto b = area(1.0, {{0, 0}, {2, 0}, {2, 1}});
    CDataAshibaItem a;
    auto ownOutline = a.AshibaPoints();
    a.Copy(*b);
    EXPECT_EQ(a.AshibaPoints(), ownOutline); // filled, not replaced
    EXPECT_FALSE(a.CheckModify(*b));
    a.AshibaPoints()->item(2)->setPtX(3);
    EXPECT_EQ(b->AshibaPoints()->item(2)->PtX(), 2);
    EXPECT_TRUE(a.CheckModify(*b));

    auto c = area(1.0, {{0, 0}});
    auto d = area(1.0000001, {{0, 0}});
    EXPECT_TRUE(c->CheckModify(*d));
    d->setArea(1.0);
    EXPECT_FALSE(c->CheckModify(*d));
}

TEST(AshibaList, NewListIsEmptyFacingRightWithNoArea)
{
    CDataAshibaList l;
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.IsDirectRight(), -1);
    EXPECT_EQ(l.GetTotalArea(), 0.0);
    expectError([&] { l.item(1); }, 9);
    l.setIsDirectRight(0);
    l.AddNew();
    // The reset covers the direction as well as the rows, bringing 0 back to -1.
    l.InitData();
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.IsDirectRight(), -1);
}

// Just the exact unset value is left out, so 12.5 and 7.25 give 19.75. A negative area is counted,
// and so is one as large as -1E+307; a test for "very small" numbers would wrongly drop it.
TEST(AshibaList, TotalAreaSkipsOnlyTheUnsetValue)
{
    struct Case {
        std::vector<double> areas;
        double total;
    };
    const Case cases[] = {
        {{12.5, vb::kUnsetDouble, 7.25}, 19.75},
        {{12.5, -2.5}, 10.0},
        {{vb::kUnsetDouble}, 0.0},
        {{-1E+307, 1E+307}, 0.0}, // large but set
        {{0.1, 0.2}, 0.1 + 0.2},  // not rounded
    };
    for (const Case& c : cases) {
        CDataAshibaList l;
        for (double a : c.areas)
            l.AddNew()->setArea(a);
        EXPECT_EQ(l.GetTotalArea(), c.total);
    }
}

TEST(AshibaList, SettingAnItemReplacesItInPlace)
{
    CDataAshibaList l;
    auto first = area(1);
    auto second = area(2);
    auto third = area(3);
    l.Add(first);
    l.Add(second);
    l.Add(third);
    auto fresh = area(20);
    l.setItem(2, fresh);
    ASSERT_EQ(l.count(), 3);
    EXPECT_EQ(l.item(1), first);
    EXPECT_EQ(l.item(2), fresh);
    EXPECT_EQ(l.item(3), third);
    // The sum 1 + 20 + 3 shows that the replaced area of 2 no longer counts.
    EXPECT_EQ(l.GetTotalArea(), 24.0);

    // Index 4 is one past the three items: setting cannot be used to append.
    for (int bad : {0, 4, -1}) {
        expectError([&] { l.setItem(bad, area(5)); }, 9);
        EXPECT_EQ(l.count(), 3);
    }
    expectError([&] { l.setItem(1, nullptr); }, 91);
    EXPECT_EQ(l.item(1), first);
}

// The target's three rows give way to the two of the source, each with its own item and outline.
// The direction comes along too, even from an empty list, which turns 0 back into -1.
TEST(AshibaList, CopyIsDeepAndTakesTheDirection)
{
    CDataAshibaList b;
    b.setIsDirectRight(0);
    b.Add(area(4, {{0, 0}, {1, 0}, {1, 4}}));
    b.Add(area(vb::kUnsetDouble));
    CDataAshibaList a;
    a.AddNew();
    a.AddNew();
    a.AddNew();
    a.Copy(b);
    ASSERT_EQ(a.count(), 2);
    EXPECT_EQ(a.IsDirectRight(), 0);
    EXPECT_FALSE(a.CheckModify(b));
    EXPECT_NE(a.item(1), b.item(1));
    EXPECT_NE(a.item(1)->AshibaPoints(), b.item(1)->AshibaPoints());
    a.item(1)->AshibaPoints()->item(3)->setPtY(9);
    EXPECT_EQ(b.item(1)->AshibaPoints()->item(3)->PtY(), 4);
    EXPECT_TRUE(a.CheckModify(b));

    CDataAshibaList empty;
    a.Copy(empty);
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.IsDirectRight(), -1);
}

// Two empty lists already differ when their directions do. After that the row count, an area and a
// single corner are changed one at a time, with the earlier change undone first, so each
// difference is found on its own.
TEST(AshibaList, CheckModifyCoversCountAreasAndDirection)
{
    CDataAshibaList a, b;
    EXPECT_FALSE(a.CheckModify(b));
    b.setIsDirectRight(0);
    EXPECT_TRUE(a.CheckModify(b));
    b.setIsDirectRight(-1);

    a.Add(area(1.0, {{0, 0}}));
    EXPECT_TRUE(a.CheckModify(b));
    b.Add(area(1.0, {{0, 0}}));
    EXPECT_FALSE(a.CheckModify(b));
    b.item(1)->setArea(1.0000001);
    EXPECT_TRUE(a.CheckModify(b));
    b.item(1)->setArea(1.0);
    b.item(1)->AshibaPoints()->item(1)->setPtX(0.5);
    EXPECT_TRUE(a.CheckModify(b));
}
