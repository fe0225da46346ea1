/*
 * Exercises the thickness items and lists: starting values, comparison, the binary form handled by
 * the Serz classes, and RebuildThicknessList. An item joins three codes with a thickness, and the
 * rebuild uses the codes as a key to carry thicknesses over to a new set of specifications. The
 * serializer tests compare with fixtures and also feed in damaged counts, where the error number
 * and the state of the list afterwards both matter.
 */
#include "data/thickness.h"
#include "platform/vbfile.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::checkFixture;
using testsupport::expectError;
using testsupport::fixture;
using testsupport::readFrom;
using testsupport::writeOf;

namespace {

// The argument order, group, method, type, is also the order of the codes in the keys given to
// RebuildThicknessList.
std::shared_ptr<CDataThicknessItem> item(int16_t g, int16_t m, int16_t t, int16_t thickness)
{
    auto it = std::make_shared<CDataThicknessItem>();
    it->setAncGroup(g);
    it->setAncMethod(m);
    it->setAncType(t);
    it->setThickness(thickness);
    return it;
}

} // namespace

TEST(ThicknessItem, StartsUnsetAndComparesEveryField)
{
    CDataThicknessItem a;
    EXPECT_EQ(a.AncGroup(), -32768);
    EXPECT_EQ(a.AncMethod(), -32768);
    EXPECT_EQ(a.AncType(), -32768);
    EXPECT_EQ(a.Thickness(), -32768);
    // 0 is an ordinary value and must differ from the unset -32768, so setting a field to 0 has to
    // be seen as a change.
    const std::function<void(CDataThicknessItem&)> changes[] = {
        [](CDataThicknessItem& x) { x.setAncGroup(0); },
        [](CDataThicknessItem& x) { x.setAncMethod(0); },
        [](CDataThicknessItem& x) { x.setAncType(0); },
        [](CDataThicknessItem& x) { x.setThickness(0); },
    };
    for (const auto& change : changes) {
        CDataThicknessItem x, y;
        EXPECT_FALSE(x.CheckModify(y));
        change(x);
        EXPECT_TRUE(x.CheckModify(y));
        y.Copy(x);
        EXPECT_FALSE(y.CheckModify(x));
        x.InitData();
        EXPECT_FALSE(x.CheckModify(CDataThicknessItem()));
    }
}

TEST(SerzThickness, UnsetItemEndsIn0080)
{
    CDataThicknessItem unset;
    const QByteArray b = writeOf<SerzDataThicknessItem>(unset);
    ASSERT_EQ(b.size(), 8);
    // -32768 is 0x8000 in 16 bits, stored with the low byte first as 00 80. Four such fields make
    // the 8 bytes.
    EXPECT_EQ(b.right(2), QByteArray("\x00\x80", 2));
    EXPECT_EQ(b, fixture("thickness_item_unset.bin"));
}

TEST(SerzThickness, FixturesRoundTripAndTruncationsRaise62)
{
    checkFixture<SerzDataThicknessItem, CDataThicknessItem>("thickness_item_unset.bin");
    checkFixture<SerzDataThicknessItem, CDataThicknessItem>("thickness_item_values.bin");
    checkFixture<SerzDataThicknessList, CDataThicknessList>("thickness_list_empty.bin");
    checkFixture<SerzDataThicknessList, CDataThicknessList>("thickness_list_three.bin");
}

TEST(SerzThickness, ReadsTheFixtureValuesIntoTheSameList)
{
    CDataThicknessItem one;
    readFrom<SerzDataThicknessItem>(fixture("thickness_item_values.bin"), one);
    EXPECT_EQ(one.AncGroup(), 1);
    EXPECT_EQ(one.AncMethod(), 2);
    EXPECT_EQ(one.AncType(), 3);
    EXPECT_EQ(one.Thickness(), 15);

    CDataThicknessList list;
    // This item must be gone after reading: the list object is reused, but its contents are
    // replaced, not extended to four.
    auto old = list.AddNew();
    readFrom<SerzDataThicknessList>(fixture("thickness_list_three.bin"), list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_NE(list.item(1), old);
    // An unset thickness (-32768) and a code of -1 are legal stored values and must come through
    // unchanged.
    const int16_t expected[3][4] = {{1, 1, 2, 10}, {1, 2, 5, -32768}, {3, 0, -1, 25}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.item(i + 1)->AncGroup(), expected[i][0]);
        EXPECT_EQ(list.item(i + 1)->AncMethod(), expected[i][1]);
        EXPECT_EQ(list.item(i + 1)->AncType(), expected[i][2]);
        EXPECT_EQ(list.item(i + 1)->Thickness(), expected[i][3]);
    }
}

TEST(SerzThickness, DamagedCounts)
{
    // More items announced than the file holds: 62 before anything is allocated.
    CDataThicknessList list;
    list.AddNew();
    expectError([&] { readFrom<SerzDataThicknessList>(fixture("thickness_list_count_huge.bin"), list); }, 62);
    EXPECT_EQ(list.count(), 0);

    // A count beyond the 16-bit range: overflow, after the list was cleared.
    list.AddNew();
    expectError([&] { readFrom<SerzDataThicknessList>(fixture("thickness_list_count_overflow.bin"), list); }, 6);
    EXPECT_EQ(list.count(), 0);

    // A count of 0 or less leaves the list empty.
    for (int32_t n : {0, -1, INT32_MIN}) {
        // An item is added before each round, so a count of 0 afterwards proves that the reader
        // cleared the list. The 4 bytes of the count are consumed even when it is negative.
        list.AddNew();
        QByteArray b(reinterpret_cast<const char*>(&n), 4);
        EXPECT_EQ(readFrom<SerzDataThicknessList>(b, list), 4);
        EXPECT_EQ(list.count(), 0);
    }
}

TEST(ThicknessRebuild, FollowsTheRegisteredSpecifications)
{
    // A, B, C with 10, unset, 25, edited to C, A.
    CDataThicknessList old;
    old.Add(item(1, 1, 1, 10));
    old.Add(item(1, 2, 1, vb::kUnsetInt));
    old.Add(item(2, 1, 3, 25));
    // The keys decide both content and order: {2, 1, 3} finds 25 and comes first, {1, 1, 1} finds
    // 10, and the entry {1, 2, 1} is dropped because no key asks for it.
    const auto fresh = RebuildThicknessList(old, {{2, 1, 3}, {1, 1, 1}});
    ASSERT_NE(fresh.get(), &old);
    ASSERT_EQ(fresh->count(), 2);
    EXPECT_EQ(fresh->item(1)->AncGroup(), 2);
    EXPECT_EQ(fresh->item(1)->AncMethod(), 1);
    EXPECT_EQ(fresh->item(1)->AncType(), 3);
    EXPECT_EQ(fresh->item(1)->Thickness(), 25);
    EXPECT_EQ(fresh->item(2)->AncGroup(), 1);
    EXPECT_EQ(fresh->item(2)->Thickness(), 10);
    EXPECT_EQ(old.count(), 3); // the old list is left as it was
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NE(fresh->item(i), old.item(j));
}

TEST(ThicknessRebuild, MatchesAllThreeCodesAndTakesTheLastMatch)
{
    CDataThicknessList old;
    old.Add(item(1, 1, 1, 10));
    old.Add(item(1, 1, 1, 12)); // the same specification twice: the last counts
    old.Add(item(1, 1, 2, 30));
    old.Add(item(5, 5, 5, 40));
    old.Add(item(5, 5, 5, vb::kUnsetInt)); // a later unset entry wins as well
    // The keys {1, 2, 1}, {2, 1, 1} and {1, 1, 2} each differ from {1, 1, 1} in one code, so a
    // comparison that skips a code would find a wrong thickness. The first two have no entry and
    // become unset; the third finds its own 30. A repeated key gives a repeated item, 12 both
    // times.
    const auto fresh = RebuildThicknessList(old, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {1, 1, 2}, {5, 5, 5}, {1, 1, 1}});
    ASSERT_EQ(fresh->count(), 6);
    const int16_t expected[] = {12, vb::kUnsetInt, vb::kUnsetInt, 30, vb::kUnsetInt, 12};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fresh->item(i + 1)->Thickness(), expected[i]) << i + 1;

    EXPECT_EQ(RebuildThicknessList(old, {})->count(), 0);
    // With nothing to carry over, each key still yields an item, its thickness unset.
    const auto fromEmpty = RebuildThicknessList(CDataThicknessList(), {{1, 1, 1}});
    ASSERT_EQ(fromEmpty->count(), 1);
    EXPECT_EQ(fromEmpty->item(1)->Thickness(), vb::kUnsetInt);
}
