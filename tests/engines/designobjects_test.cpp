// The engines' design objects: list positions, sub-objects held by reference, and the state
// of new objects that the project file readers rely on.
#include "records/checkset.h"
#include "platform/vberror.h"
#include "records/sectionobjects.h"
#include "records/uragome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Gives the number of the raised VbError, or 0 when nothing was raised. Other exceptions pass
// through and fail the test.
int32_t errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST(DesignObjects, PositionsAreOneBasedAndOutsideRaise9)
{
    Pavek16::DanmenList sections;
    Pavek16::GenbaFrameList frames;
    Ostrel16::FlagList flags;
    Pavek16::LongList longs;
    // The lists are still empty, so even position 1 is outside. The other calls use 0 or a
    // position past the end, such as 6 for Gamma6, whose last valid position 5 is used further
    // down.
    const std::vector<std::function<void()>> outside = {
        [&] { sections.Item(1); },
        [&] { frames.Item(0); },
        [&] { flags.Item(1); },
        [&] { flags.Remove(1); },
        [&] { longs.Item(1); },
        [&] { longs.Remove(0); },
        [] { Pavek16::GammaKeisuu().Gamma1(0); },
        [] { Pavek16::GammaKeisuu().Gamma5(3); },
        [] { Pavek16::GammaKeisuu().setGamma6(6, 1.0f); },
        [] { Ostrel16::CheckSet().GroupFlags(0); },
        [] { Ostrel16::CheckSet().GroupFlags(6); },
    };
    for (size_t i = 0; i < outside.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errorOf(outside[i]), vb::ErrSubscript);
    }

    auto a = std::make_shared<Pavek16::Danmen>();
    auto b = std::make_shared<Pavek16::Danmen>();
    sections.Add(a);
    sections.Add(b);
    EXPECT_EQ(sections.Count(), 2);
    // Compares pointers: the list returns the very object that was added, not a copy of it.
    EXPECT_EQ(sections.Item(1), a);
    EXPECT_EQ(sections.Item(2), b);
    EXPECT_EQ(errorOf([&] { sections.Item(3); }), vb::ErrSubscript);
    sections.Clear();
    EXPECT_EQ(sections.Count(), 0);

    Pavek16::GammaKeisuu g;
    g.setGamma6(5, 2.5f);
    g.setGamma3(2, 1.25f);
    EXPECT_EQ(g.Gamma6(5), 2.5f);
    EXPECT_EQ(g.Gamma3(2), 1.25f);
    // Position 1 was never set and still holds the unset value, so setting position 2 did not
    // touch its neighbour.
    EXPECT_EQ(g.Gamma3(1), -1E+38f);
}

TEST(DesignObjects, FlagListStoresBooleansAndRemovesByPosition)
{
    // Any nonzero value is stored as -1, so the list holds -1, 0, -1, -1.
    Ostrel16::FlagList l;
    for (int16_t v : {int16_t(1), int16_t(0), int16_t(-1), int16_t(7)})
        l.Add(v);
    // Takes out the single 0. Counting from 0 would remove the third entry instead and leave the 0
    // in place, which the check of Item(2) would catch.
    l.Remove(2);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Item(1), -1);
    EXPECT_EQ(l.Item(2), -1);
    EXPECT_EQ(l.Item(3), -1);

    Ostrel16::CheckSet c;
    EXPECT_EQ(c.GroupFlags(3), c.CheckFlags3());
    auto fresh = std::make_shared<Ostrel16::FlagList>();
    // The lookup by number has to follow when the list is replaced, so both ways still lead to the
    // same object.
    c.setCheckFlags3(fresh);
    EXPECT_EQ(c.GroupFlags(3), fresh);
    EXPECT_EQ(errorOf([&] { c.setCheckFlags3(nullptr); }), vb::ErrInvalidProcedureCall);
    // The refused null left the previous list in place.
    EXPECT_EQ(c.CheckFlags3(), fresh);
}

TEST(DesignObjects, NewObjectsHoldTheirSubObjectsByReference)
{
    Pavek16::Danmen d;
    ASSERT_TRUE(d.TekkinRange());
    ASSERT_TRUE(d.StirrupRange());
    d.TekkinRange()->setRebarValue2(6);
    EXPECT_EQ(d.TekkinRange()->RebarValue2(), 6); // changed through the owner's own object

    Pavek16::GenbaFrame f;
    ASSERT_TRUE(f.DanmenList());
    ASSERT_TRUE(f.DanmenCommon());
    EXPECT_EQ(f.DanmenList()->Count(), 0);

    Pavek16::SeinouKeisuu s;
    ASSERT_TRUE(s.GammaKeisuu());
    // The setter keeps the object it is given, and a null is refused, so the sub-object can be
    // used without a check.
    auto other = std::make_shared<Pavek16::GammaKeisuu>();
    s.setGammaKeisuu(other);
    EXPECT_EQ(s.GammaKeisuu(), other);
    EXPECT_EQ(errorOf([&] { s.setGammaKeisuu(nullptr); }), vb::ErrInvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { f.setDanmenList(nullptr); }), vb::ErrInvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { f.DanmenList()->Add(nullptr); }), vb::ErrInvalidProcedureCall);

    // Two new frames never share their sub-objects.
    Pavek16::GenbaFrame g;
    // Compares the pointers: a shared default object would let a change in one frame show up in
    // the other.
    EXPECT_NE(f.DanmenList(), g.DanmenList());
    EXPECT_NE(f.DanmenCommon(), g.DanmenCommon());
}

TEST(DesignObjects, NewBackfillHoldsFiveEntriesPerList)
{
    // The five entries exist from the start and hold the unset value, so positions 1 to 5 can be
    // set without adding entries first.
    Pavek16::Uragome u;
    EXPECT_EQ(u.BackfillList1()->Count(), 5);
    EXPECT_EQ(u.BackfillList2()->Count(), 5);
    EXPECT_EQ(u.BackfillList3()->Count(), 5);
    EXPECT_EQ(u.BackfillList3()->Item(5), -1E+38f);
    EXPECT_EQ(u.UseBackfill(), 0);
}

TEST(DesignObjects, BackfillValuesUnderTheirOtherNames)
{
    Pavek16::Uragome u;
    // Eight different values, so two names that were mixed up would show. The switch returns the 1
    // it was given; it is not turned into -1 as in FlagList.
    u.setUseBackfill(1);
    u.setBackfillThicknessDirect(2);
    u.setBackfillThicknessClass(3);
    u.setBackfillThickness(4);
    u.setBackfillValue5(5);
    u.setBackfillValue6(6);
    u.setBackfillValue7(7);
    u.setBackfillValue8(8);
    const std::vector<std::pair<int16_t, int16_t>> pairs = {
        {u.Enabled(), 1},        {u.Value1(), 1},          {u.ThicknessGiven(), 2},
        {u.Value2(), 2},         {u.ThicknessClass(), 3},  {u.Value3(), 3},
        {u.ThicknessCm(), 4},    {u.Value4(), 4},          {u.Value5(), 5},
        {u.HeadOffsetOn(), 6},   {u.HeadOffsetGiven(), 7}, {u.HeadOffsetMm(), 8},
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pairs[i].first, pairs[i].second);
    }
    // Both names must return the same list object, so that a change made under one name is seen
    // under the other.
    EXPECT_EQ(u.List1(), u.BackfillList1());
    EXPECT_EQ(u.List2(), u.BackfillList2());
    EXPECT_EQ(u.List3(), u.BackfillList3());
}

} // namespace
