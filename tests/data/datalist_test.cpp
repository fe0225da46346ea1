#include "data/coords.h"
#include "data/datalist.h"

#include "datatest_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using datatest::lineOf;
using testsupport::expectError;

namespace {

// An item that counts how often it is compared.
struct ProbeItem {
    static inline int compared = 0;
    int value = 0;
    void InitData() { value = 0; }
    void Copy(const ProbeItem& v) { value = v.value; }
    bool CheckModify(const ProbeItem& v) const
    {
        ++compared;
        return value != v.value;
    }
};

} // namespace

TEST(DataItem, NewItemsHoldUnsetValues)
{
    CDataXY xy;
    EXPECT_EQ(xy.Xvalue(), -1E+308);
    EXPECT_EQ(xy.Yvalue(), -1E+308);
    CDataPoint pt;
    EXPECT_EQ(pt.PtX(), -1E+308);
    EXPECT_EQ(pt.PtY(), -1E+308);
    xy.setXvalue(1);
    xy.setYvalue(2);
    xy.InitData();
    EXPECT_EQ(xy.Xvalue(), -1E+308);
    EXPECT_EQ(xy.Yvalue(), -1E+308);
}

TEST(DataItem, CheckModifyComparesEveryFieldExactly)
{
    struct Case {
        const char* name;
        std::function<void(CDataXY&, CDataPoint&)> change;
    };
    const Case cases[] = {
        {"X to 0", [](CDataXY& a, CDataPoint&) { a.setXvalue(0); }},
        {"Y to 0", [](CDataXY& a, CDataPoint&) { a.setYvalue(0); }},
        {"PtX to 0", [](CDataXY&, CDataPoint& p) { p.setPtX(0); }},
        {"PtY to 0", [](CDataXY&, CDataPoint& p) { p.setPtY(0); }},
        {"X next double", [](CDataXY& a, CDataPoint&) { a.setXvalue(std::nextafter(-1E+308, 0.0)); }},
    };
    for (const Case& c : cases) {
        CDataXY a, b;
        CDataPoint p, q;
        EXPECT_FALSE(a.CheckModify(b));
        EXPECT_FALSE(p.CheckModify(q));
        c.change(a, p);
        EXPECT_TRUE(a.CheckModify(b) || p.CheckModify(q)) << c.name;
        EXPECT_TRUE(b.CheckModify(a) || q.CheckModify(p)) << c.name;
        a.Copy(b);
        p.Copy(q);
        EXPECT_FALSE(a.CheckModify(b)) << c.name;
        EXPECT_FALSE(p.CheckModify(q)) << c.name;
    }
}

TEST(DataList, NewListIsEmptyAndPositionsOutsideRaise9)
{
    CDataXYList l;
    EXPECT_EQ(l.count(), 0);
    expectError([&] { l.item(1); }, 9);
    auto l3 = lineOf({{1, 1}, {2, 2}, {3, 3}});
    for (int bad : {0, -1, 4, 32767}) {
        expectError([&] { l3->item(bad); }, 9);
        expectError([&] { l3->itemDelete(bad); }, 9);
    }
    ASSERT_EQ(l3->count(), 3);
    EXPECT_EQ(l3->item(3)->Xvalue(), 3);
}

TEST(DataList, CopyFromEmptySourceEmptiesTarget)
{
    auto target = lineOf({{1, 1}, {2, 2}});
    CDataXYList empty;
    target->Copy(empty);
    EXPECT_EQ(target->count(), 0);
}

TEST(DataList, CopyMakesSeparateItemsAddShares)
{
    auto b = lineOf({{1, 2}});
    CDataXYList a;
    a.Copy(*b);
    ASSERT_EQ(a.count(), 1);
    EXPECT_FALSE(a.CheckModify(*b));
    EXPECT_NE(a.item(1).get(), b->item(1).get());
    a.item(1)->setXvalue(99);
    EXPECT_EQ(b->item(1)->Xvalue(), 1);

    CDataXYList c;
    c.Add(b->item(1));
    c.item(1)->setXvalue(42);
    EXPECT_EQ(b->item(1)->Xvalue(), 42);
    EXPECT_EQ(c.item(1).get(), b->item(1).get());
}

TEST(DataList, CopyDropsTheTargetsOwnItemsFirst)
{
    auto a = lineOf({{7, 7}, {8, 8}, {9, 9}});
    auto b = lineOf({{1, 2}, {3, 4}});
    auto kept = a->item(1);
    a->Copy(*b);
    ASSERT_EQ(a->count(), 2);
    EXPECT_EQ(a->item(1)->Xvalue(), 1);
    EXPECT_EQ(a->item(2)->Yvalue(), 4);
    EXPECT_EQ(kept->Xvalue(), 7); // the dropped item itself is untouched
}

TEST(DataList, CopyOntoItselfKeepsTheContent)
{
    auto a = lineOf({{1, 2}, {3, 4}});
    a->Copy(*a);
    ASSERT_EQ(a->count(), 2);
    EXPECT_EQ(a->item(2)->Xvalue(), 3);
}

TEST(DataList, ItemDeleteMovesTheRestUp)
{
    auto l = lineOf({{1, 0}, {2, 0}, {3, 0}});
    auto second = l->item(2);
    auto third = l->item(3);
    l->itemDelete(1);
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(l->item(1), second);
    EXPECT_EQ(l->item(2), third);
}

TEST(DataList, ClearRemovesEverythingAndDoesNothingOnEmpty)
{
    CDataXYList l;
    l.Clear();
    EXPECT_EQ(l.count(), 0);
    auto full = lineOf({{1, 0}, {2, 0}});
    full->Clear();
    EXPECT_EQ(full->count(), 0);
    expectError([&] { full->item(1); }, 9);
}

TEST(DataList, ItemIsTheListsOwnObjectAndMaySitTwice)
{
    CDataXYList l;
    auto p = l.AddNew();
    EXPECT_EQ(p->Xvalue(), -1E+308);
    l.Add(p);
    ASSERT_EQ(l.count(), 2);
    l.item(1)->setYvalue(5);
    EXPECT_EQ(l.item(2)->Yvalue(), 5);
    EXPECT_EQ(p->Yvalue(), 5);
}

TEST(DataList, AddOfNoObjectIsRefused)
{
    CDataXYList l;
    expectError([&] { l.Add(nullptr); }, 91);
    EXPECT_EQ(l.count(), 0);
}

TEST(DataList, CountBeyond32767RaisesOverflow)
{
    CDataXYList l;
    auto p = std::make_shared<CDataXY>();
    for (int i = 0; i < 32767; ++i)
        l.Add(p);
    EXPECT_EQ(l.count(), 32767);
    l.Add(p);
    expectError([&] { l.count(); }, 6);
}

TEST(DataList, CheckModifyByCountThenByItems)
{
    CDataXYList e1, e2;
    EXPECT_FALSE(e1.CheckModify(e2));

    data::DataList<ProbeItem> one, two;
    one.AddNew();
    two.AddNew();
    two.AddNew();
    ProbeItem::compared = 0;
    EXPECT_TRUE(one.CheckModify(two));
    EXPECT_EQ(ProbeItem::compared, 0); // counts differ: no item compared

    auto a = lineOf({{1, 2}});
    auto b = lineOf({{1, 2}});
    EXPECT_FALSE(a->CheckModify(*b));
    b->item(1)->setYvalue(2.5);
    EXPECT_TRUE(a->CheckModify(*b));
    EXPECT_TRUE(b->CheckModify(*a));
}

TEST(DataList, CheckModifyStopsAtTheFirstDifference)
{
    data::DataList<ProbeItem> a, b;
    for (int i = 0; i < 3; ++i) {
        a.AddNew()->value = i;
        b.AddNew()->value = i == 0 ? 9 : i;
    }
    ProbeItem::compared = 0;
    EXPECT_TRUE(a.CheckModify(b));
    EXPECT_EQ(ProbeItem::compared, 1);
}

TEST(DataList, ZahyouCopySharesNoLineAndNoPoint)
{
    CDataZahyouList src;
    src.Add(lineOf({{1, 2}, {3, 4}}));
    src.AddNew();
    src.Add(lineOf({{5, 6}}));

    CDataZahyouList copy;
    copy.AddNew()->AddNew(); // held before: dropped
    copy.Copy(src);
    ASSERT_EQ(copy.count(), 3);
    EXPECT_FALSE(copy.CheckModify(src));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(copy.item(i).get(), src.item(i).get());
        ASSERT_EQ(copy.item(i)->count(), src.item(i)->count());
        for (int j = 1; j <= src.item(i)->count(); ++j)
            EXPECT_NE(copy.item(i)->item(j).get(), src.item(i)->item(j).get());
    }
    copy.item(1)->item(2)->setXvalue(-8);
    EXPECT_EQ(src.item(1)->item(2)->Xvalue(), 3);
    EXPECT_TRUE(copy.CheckModify(src));
}

TEST(DataList, PointListFollowsThePattern)
{
    CDataPointList a;
    auto p = a.AddNew();
    p->setPtX(1.5);
    p->setPtY(-2);
    CDataPointList b;
    b.Copy(a);
    EXPECT_FALSE(b.CheckModify(a));
    b.item(1)->setPtY(0);
    EXPECT_TRUE(b.CheckModify(a));
    EXPECT_EQ(a.item(1)->PtY(), -2);
}
