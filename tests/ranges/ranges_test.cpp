/*
 * Exercises the slope ranges of a design: moving them between the committed and working copies,
 * checking, reordering and measuring them, and picking their ends on the ground line. Row limit
 * and restriction are kept beside the working copy in a RangeLimitSet taken from the committed
 * ranges, so commit, clear, check and reorder receive both. Ends are stored as point numbers from
 * 1, with 0 for no end, while slots and the point store count from 0. Picking also depends on
 * state left by the previous pick: two flags in the design and the cursor of the EndSheet.
 */
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "ranges/norimenrecords.h"
#include "ranges/priority.h"
#include "ranges/rangemeasure.h"
#include "ranges/rangepick.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace ranges;

namespace {

// Writes from index 0 and then sets the count. Points of an earlier, longer line stay in the store
// behind the new count, so the count alone says where the line ends.
void setLine(Design& d, int line, std::initializer_list<ZahyouPoint> pts)
{
    int k = 0;
    for (const ZahyouPoint& p : pts)
        d.ZahyouXY.at(line, k++) = p;
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(k);
}

// Returns a reference into the design, so assigning through it edits the design itself. Slot 0 is
// the range the messages call range 1.
NorimenRange& work(Design& d, int slot) { return d.NorimenRangesWork[static_cast<size_t>(slot)]; }
NorimenRange& committed(Design& d, int slot) { return d.NorimenRanges[static_cast<size_t>(slot)]; }

// A design after the reset of a new design's slope ranges, loaded into the working copy.
Design freshDesign()
{
    Design d;
    InitLayerDefaults(d);
    for (NorimenRange& r : d.NorimenRanges)
        r.MaxAnc = vb::kUnsetInt;
    // Has to come after the defaults are in the committed ranges, because the working copy is
    // filled from them. The check tests rely on the result: an untouched design passes with code
    // 0, and emptying a single value is enough to make it fail.
    CopyNorimenSet(d);
    return d;
}

// Takes point numbers counted from 1; passing 0 leaves that end unset. Only the working copy
// changes, so a committed range keeps its ends until CommitRanges runs.
void setEnds(Design& d, int slot, int16_t top, int16_t bottom)
{
    work(d, slot).TopIndex = top;
    work(d, slot).BottomIndex = bottom;
}

} // namespace

// ---- transfers between the two copies ----

TEST(RangeRecords, CopyNorimenSetLoadsTheWorkingFieldsOfTheTenRangesOnly)
{
    // A plain Design rather than freshDesign: its working copy is still empty, so a field that
    // reads 0 after the load was not copied. The ends differ from slot to slot, which also shows
    // up a load from the wrong slot.
    Design d;
    for (int i = 0; i < kNorimenSlots; ++i) {
        NorimenRange& c = committed(d, i);
        c.TopIndex = static_cast<int16_t>(i + 1);
        c.BottomIndex = static_cast<int16_t>(i + 2);
        c.HaitiType = 2;
        c.HaitiValue = {7, 1, 2, 3, 4};
        c.JyogaiFlag = 1;
        c.JyogaiTop = 0.5;
        c.JyogaiBottom = 0.25;
        c.YuukouNorinaga = 9;
        c.LineType = 1;
        c.Memo = QStringLiteral("メモ%1").arg(i);
        c.MaxAnc = 3;
        c.SeigenType = 2;
        c.SeigenKeisuu = 4;
        c.SeigenLength = 5;
    }
    CopyNorimenSet(d);
    for (int i = 0; i < kRangeCount; ++i) {
        const NorimenRange& w = work(d, i);
        EXPECT_EQ(w.TopIndex, i + 1);
        EXPECT_EQ(w.BottomIndex, i + 2);
        EXPECT_EQ(w.HaitiType, 2);
        EXPECT_EQ(w.HaitiValue, (std::array<double, 5>{0, 1, 2, 3, 4})) << "element 0 is not loaded";
        EXPECT_EQ(w.JyogaiFlag, 1);
        EXPECT_EQ(w.JyogaiTop, 0.5);
        EXPECT_EQ(w.JyogaiBottom, 0.25);
        EXPECT_EQ(w.YuukouNorinaga, 9);
        EXPECT_EQ(w.LineType, 1);
        EXPECT_EQ(w.Memo, QStringLiteral("メモ%1").arg(i));
        EXPECT_EQ(w.MaxAnc, 0) << "the working copy holds no row limit";
        EXPECT_EQ(w.SeigenType, 0);
    }
    // The loop above filled the committed slot 10 too, so an empty working slot 10 proves that the
    // load stops after the ten ranges.
    EXPECT_EQ(work(d, 10), NorimenRange()) << "slot 10 is never loaded";
}

TEST(RangeRecords, CommitWritesWorkingFieldsAndTheDialogsOwnCopy)
{
    Design d = freshDesign();
    committed(d, 10).Memo = QStringLiteral("予備");
    // A marker for element 0 of the start values. The working copy holds 0 there, so finding 42
    // after the commit shows that only elements 1 to 4 are written back.
    committed(d, 0).HaitiValue[0] = 42;
    NorimenRange& w0 = work(d, 0);
    w0.TopIndex = 2;
    w0.BottomIndex = 5;
    w0.HaitiType = 1;
    w0.HaitiValue = {0, 1.5, 0, 0.5, 0.5};
    w0.JyogaiFlag = 1;
    w0.JyogaiTop = 0.5;
    w0.JyogaiBottom = 1;
    w0.YuukouNorinaga = 3.2;
    w0.LineType = 1;
    w0.Memo = QStringLiteral("上段");
    NorimenRange& w1 = work(d, 1);
    setEnds(d, 1, 6, 8);
    // With the flag at 0 the commit writes 0 for both exclusion values and for the effective
    // length, whatever the working copy still holds: 4, 5 and 6 all become 0.
    w1.JyogaiFlag = 0;
    w1.JyogaiTop = 4; // left over from an unticked box
    w1.JyogaiBottom = 5;
    w1.YuukouNorinaga = 6;
    RangeLimitSet limits = TakeLimits(d.NorimenRanges);
    // The fields in order are row limit, restriction type, coefficient and length. The commit
    // takes these four from here and not from the working range, which has no row limit of its
    // own.
    limits[0] = {4, SeigenFixedLength, 0.5, 2.5};
    limits[1] = {kNoValue, SeigenSameAsStart, 0.75, kNoValue};

    CommitRanges(d, limits);

    const NorimenRange& c0 = committed(d, 0);
    EXPECT_EQ(c0.TopIndex, 2);
    EXPECT_EQ(c0.BottomIndex, 5);
    EXPECT_EQ(c0.HaitiType, 1);
    EXPECT_EQ(c0.HaitiValue, (std::array<double, 5>{42, 1.5, 0, 0.5, 0.5}));
    EXPECT_EQ(c0.JyogaiTop, 0.5);
    EXPECT_EQ(c0.JyogaiBottom, 1);
    EXPECT_EQ(c0.YuukouNorinaga, 3.2);
    EXPECT_EQ(c0.LineType, 1);
    EXPECT_EQ(c0.Memo, QStringLiteral("上段"));
    EXPECT_EQ(c0.MaxAnc, 4);
    EXPECT_EQ(c0.SeigenType, SeigenFixedLength);
    EXPECT_EQ(c0.SeigenLength, 2.5);
    const NorimenRange& c1 = committed(d, 1);
    EXPECT_EQ(c1.JyogaiTop, 0);
    EXPECT_EQ(c1.JyogaiBottom, 0);
    EXPECT_EQ(c1.YuukouNorinaga, 0);
    EXPECT_EQ(c1.SeigenType, SeigenSameAsStart);
    EXPECT_EQ(c1.SeigenKeisuu, 0.75);
    EXPECT_EQ(committed(d, 10).Memo, QStringLiteral("予備"));
}

// Ends are restored one by one, and a committed end of 0 is skipped rather than copied. In slot 1
// the committed pair is (0, 9) and the working pair (4, 5), which gives (4, 9). A caller therefore
// cannot count on this to undo picks in a range that was empty when last committed.
TEST(RangeRecords, RestoreBringsBackCommittedEndsAndTheirLineTypeOnly)
{
    Design d = freshDesign();
    committed(d, 0).TopIndex = 3;
    committed(d, 0).BottomIndex = 7;
    committed(d, 0).LineType = 1;
    committed(d, 1).BottomIndex = 9; // an incomplete committed range: its one end comes back
    CopyNorimenSet(d);
    setEnds(d, 0, 1, 2);
    work(d, 0).LineType = 0;
    work(d, 0).Memo = QStringLiteral("edited");
    setEnds(d, 1, 4, 5);
    setEnds(d, 2, 6, 8); // picked for a range that had none committed
    work(d, 2).LineType = 1;

    RestoreRanges(d);

    EXPECT_EQ(work(d, 0).TopIndex, 3);
    EXPECT_EQ(work(d, 0).BottomIndex, 7);
    EXPECT_EQ(work(d, 0).LineType, 1);
    EXPECT_EQ(work(d, 0).Memo, QStringLiteral("edited")) << "nothing else is restored";
    EXPECT_EQ(work(d, 1).TopIndex, 4);
    EXPECT_EQ(work(d, 1).BottomIndex, 9);
    EXPECT_EQ(work(d, 2).TopIndex, 6) << "ends of an uncommitted range stay until the next load";
    EXPECT_EQ(work(d, 2).BottomIndex, 8);
    EXPECT_EQ(work(d, 2).LineType, 1);
}

TEST(RangeRecords, ClearEmptiesOneRangeAndSetsTheDialogsCopy)
{
    Design d = freshDesign();
    NorimenRange& w = work(d, 3);
    w = {};
    w.TopIndex = 4;
    w.BottomIndex = 6;
    w.HaitiType = 1;
    // Element 0 is a marker again: clearing resets elements 1 to 4 to their defaults and leaves
    // the 9 in place.
    w.HaitiValue = {9, 9, 9, 9, 9};
    w.JyogaiFlag = 1;
    w.JyogaiTop = 1;
    w.JyogaiBottom = 1;
    w.YuukouNorinaga = 1;
    w.LineType = 1;
    w.Memo = QStringLiteral("x");
    RangeLimitSet limits = TakeLimits(d.NorimenRanges);
    limits[3] = {5, SeigenFixedLength, 2, 3};
    // A copy by value, taken before the call, so the comparison below would notice a clear that
    // spills into the next slot.
    const NorimenRange neighbour = work(d, 4);

    ClearRange(d, limits, 3);

    EXPECT_EQ(w.TopIndex, 0);
    EXPECT_EQ(w.BottomIndex, 0);
    EXPECT_EQ(w.LineType, 0);
    EXPECT_EQ(w.JyogaiFlag, 0);
    EXPECT_EQ(w.JyogaiTop, 0);
    EXPECT_EQ(w.JyogaiBottom, 0);
    EXPECT_EQ(w.YuukouNorinaga, 0);
    EXPECT_EQ(w.Memo, QString());
    EXPECT_EQ(w.HaitiType, 4);
    EXPECT_EQ(w.HaitiValue, (std::array<double, 5>{9, 0, 0, 0.5, 0.5}));
    EXPECT_EQ(limits[3], (RangeLimits{kNoValue, SeigenSameAsStart, 0.5, kNoValue}));
    EXPECT_EQ(work(d, 4), neighbour);
    // Slot 10 exists in both arrays but is not one of the ten ranges, so clearing it raises the
    // same subscript error as -1 does.
    testsupport::expectError([&] { ClearRange(d, limits, 10); }, vb::ErrSubscript);
    testsupport::expectError([&] { ClearRange(d, limits, -1); }, vb::ErrSubscript);
}

TEST(RangeRecords, DesignResetEmptiesTheEndsOfBothCopiesAndThePickFlags)
{
    Design d;
    for (int i = 0; i < kNorimenSlots; ++i) {
        committed(d, i).TopIndex = 3;
        work(d, i).TopIndex = 4;
        work(d, i).BottomIndex = 5;
    }
    // -1 is the value a successful pick leaves in these flags. If they outlived the reset, the
    // next design would start as if both ends had already been picked.
    d.NoriPickTop = -1;
    d.NoriPickBottom = -1;
    ResetDesignData(d);
    for (int i = 0; i < kNorimenSlots; ++i) {
        EXPECT_EQ(committed(d, i).TopIndex, 0);
        EXPECT_EQ(work(d, i).TopIndex, 0) << i;
        EXPECT_EQ(work(d, i).BottomIndex, 0) << i;
    }
    EXPECT_EQ(d.NoriPickTop, 0);
    EXPECT_EQ(d.NoriPickBottom, 0);
}

// ---- the check on OK ----

TEST(RangeCheck, EveryCodeFiresAloneAndPassingRangesGiveZero)
{
    // Each case changes one fresh design and its limits, then names the code expected. The last
    // two cases break two rules at once and so fix the precedence: a gap in the order (4) wins
    // over a missing end (1), and a missing end wins over a negative length (2). Reordering the
    // checks would change which message the user sees.
    struct Case {
        const char* name;
        std::function<void(Design&, RangeLimitSet&)> change;
        int16_t code;
    };
    const std::vector<Case> cases = {
        {"every slot empty", [](Design&, RangeLimitSet&) {}, 0},
        {"two set ranges from the first", [](Design& d, RangeLimitSet&) { setEnds(d, 0, 1, 3); setEnds(d, 1, 4, 6); }, 0},
        {"only the upper end of range 1", [](Design& d, RangeLimitSet&) { setEnds(d, 0, 2, 0); }, 1},
        {"only the lower end of range 2", [](Design& d, RangeLimitSet&) { setEnds(d, 0, 1, 3); setEnds(d, 1, 0, 5); }, 1},
        {"ranges 1 and 3 with 2 empty", [](Design& d, RangeLimitSet&) { setEnds(d, 0, 1, 3); setEnds(d, 2, 4, 6); }, 4},
        {"an end behind a gap", [](Design& d, RangeLimitSet&) { setEnds(d, 1, 4, 0); }, 4},
        {"negative effective length", [](Design& d, RangeLimitSet&) { setEnds(d, 0, 1, 3); work(d, 0).YuukouNorinaga = -0.001; }, 2},
        {"negative effective length of an empty slot", [](Design& d, RangeLimitSet&) { work(d, 5).YuukouNorinaga = -1; }, 2},
        {"start rule 1 without metres", [](Design& d, RangeLimitSet&) { work(d, 7).HaitiType = 1; }, 3},
        {"start rule 4 without its factor", [](Design& d, RangeLimitSet&) { work(d, 0).HaitiValue[4] = 0; }, 3},
        {"start rule 0 needs no value", [](Design& d, RangeLimitSet&) { work(d, 0).HaitiType = 0; work(d, 0).HaitiValue.fill(0); }, 0},
        {"fixed length emptied", [](Design&, RangeLimitSet& l) { l[2].SeigenType = SeigenFixedLength; }, 3},
        {"fixed length given", [](Design&, RangeLimitSet& l) { l[2] = {kNoValue, SeigenFixedLength, 0.5, 1.5}; }, 0},
        {"coefficient emptied", [](Design&, RangeLimitSet& l) { l[9].SeigenKeisuu = kNoValue; }, 3},
        {"emptied coefficient of an unused rule", [](Design&, RangeLimitSet& l) { l[9] = {kNoValue, SeigenFixedLength, kNoValue, 2}; }, 0},
        {"slot 10 is not checked", [](Design& d, RangeLimitSet& l) { setEnds(d, 10, 1, 0); l[10].SeigenType = 2; }, 0},
        {"gap before incomplete reports the order", [](Design& d, RangeLimitSet&) { setEnds(d, 2, 0, 9); }, 4},
        {"incomplete before a bad value", [](Design& d, RangeLimitSet&) { setEnds(d, 0, 1, 0); work(d, 0).YuukouNorinaga = -1; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's change cannot make the next one fail or
        // pass.
        Design d = freshDesign();
        RangeLimitSet limits = TakeLimits(d.NorimenRanges);
        c.change(d, limits);
        EXPECT_EQ(CheckRanges(d, limits), c.code);
    }
}

TEST(RangeCheck, MessagesOfTheCodes)
{
    EXPECT_EQ(CheckMessage(0), QString());
    EXPECT_EQ(CheckMessage(1), QStringLiteral("のり面座標が入力されていません。"));
    EXPECT_EQ(CheckMessage(2), QStringLiteral("除外区間の指定が間違っています。入力しなおしてください。"));
    EXPECT_EQ(CheckMessage(3), QStringLiteral("アンカー配置方法の入力が足りません。入力しなおしてください。"));
    EXPECT_EQ(CheckMessage(4), QStringLiteral("のり面座標は、[範囲1]から順番に入力してください。"));
}

// ---- the priority reorder ----

TEST(RangeReorder, TypingAPlaceExchangesItWithTheRangeThatHeldIt)
{
    // The order has one entry per range, holding its place minus 1. After range 1 takes place 3,
    // range 3 gets place 1, so entries 0 and 2 read 2 and 0.
    PriorityPlaces p({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    p.Edit(1, 3);
    EXPECT_EQ(p.place(1), 3);
    EXPECT_EQ(p.place(3), 1);
    EXPECT_TRUE(p.CheckPriority());
    EXPECT_EQ(p.Order(), (PriorityOrder{2, 1, 0, 3, 4, 5, 6, 7, 8, 9}));
    p.Edit(2, 0); // an emptied cell keeps its place
    // 11 lies beyond the ten places and is ignored just like 0, so the places remain a permutation
    // after every edit.
    p.Edit(4, 11);
    EXPECT_EQ(p.place(2), 2);
    EXPECT_EQ(p.place(4), 4);
    // Place 1 now belongs to range 3, so range 3 moves to range 10's old place: entry 9 becomes 0
    // and entry 2 becomes 9. This three-way result, unlike a plain swap, tells a list of places
    // per range from a list of ranges per place.
    p.Edit(10, 1);
    EXPECT_EQ(p.Order(), (PriorityOrder{2, 1, 9, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_TRUE(p.CheckPriority());
    // Place 0 appears twice and 1 is missing, which no sequence of edits from a valid start
    // produces but a constructor argument can.
    EXPECT_FALSE(PriorityPlaces({0, 0, 2, 3, 4, 5, 6, 7, 8, 9}).CheckPriority());
}

TEST(RangeReorder, RangesMoveWithEveryValueIncludingRowLimitAndRestriction)
{
    Design d = freshDesign();
    RangeLimitSet limits = TakeLimits(d.NorimenRanges);
    setEnds(d, 0, 1, 3);
    work(d, 0).Memo = QStringLiteral("一");
    work(d, 0).HaitiType = 1;
    work(d, 0).HaitiValue[1] = 1.25;
    limits[0] = {3, SeigenFixedLength, 0.5, 2};
    setEnds(d, 1, 3, 5);
    work(d, 1).Memo = QStringLiteral("二");
    setEnds(d, 2, 5, 8);
    work(d, 2).Memo = QStringLiteral("三");
    work(d, 2).JyogaiFlag = 1;
    work(d, 2).JyogaiTop = 0.5;
    work(d, 2).YuukouNorinaga = 4;
    work(d, 2).LineType = 1;
    limits[2] = {kNoValue, SeigenTimesSpacing, 1.5, kNoValue};
    // Holds the working ranges and the limits together, as they were before the move.
    // ApplyPriority gets it as the source while it overwrites both, and the end of the test
    // compares against it.
    const RangeSnapshot snap = SnapshotWorking(d, limits);

    // This order swaps ranges 1 and 3 and is its own inverse, which is why applying it a second
    // time below must give the starting state. That second call needs a new snapshot, since the
    // old one would just repeat the first move.
    ASSERT_TRUE(ApplyPriority(d, limits, snap, {2, 1, 0, 3, 4, 5, 6, 7, 8, 9}));

    EXPECT_EQ(work(d, 0).Memo, QStringLiteral("三"));
    EXPECT_EQ(work(d, 0).TopIndex, 5);
    EXPECT_EQ(work(d, 0).BottomIndex, 8);
    EXPECT_EQ(work(d, 0).JyogaiTop, 0.5);
    EXPECT_EQ(work(d, 0).YuukouNorinaga, 4);
    EXPECT_EQ(work(d, 0).LineType, 1);
    EXPECT_EQ(limits[0], (RangeLimits{kNoValue, SeigenTimesSpacing, 1.5, kNoValue}));
    EXPECT_EQ(work(d, 2).Memo, QStringLiteral("一"));
    EXPECT_EQ(work(d, 2).TopIndex, 1);
    EXPECT_EQ(work(d, 2).HaitiType, 1);
    EXPECT_EQ(work(d, 2).HaitiValue[1], 1.25);
    EXPECT_EQ(limits[2], (RangeLimits{3, SeigenFixedLength, 0.5, 2})) << "the row limit travels with its range";
    EXPECT_EQ(work(d, 1).Memo, QStringLiteral("二"));

    // The same order again from a fresh snapshot brings everything back.
    ASSERT_TRUE(ApplyPriority(d, limits, SnapshotWorking(d, limits), {2, 1, 0, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(SnapshotWorking(d, limits), snap);
}

TEST(RangeReorder, AnOrderThatIsNoPermutationChangesNothing)
{
    Design d = freshDesign();
    RangeLimitSet limits = TakeLimits(d.NorimenRanges);
    setEnds(d, 0, 1, 3);
    const RangeSnapshot before = SnapshotWorking(d, limits);
    // The first order names 1 twice and leaves out 0; the second contains 10, one past the last
    // valid entry. Both must be refused before anything is written, as a partial move would lose a
    // range.
    EXPECT_FALSE(ApplyPriority(d, limits, before, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(ApplyPriority(d, limits, before, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(SnapshotWorking(d, limits), before);
    EXPECT_TRUE(ApplyPriority(d, limits, before, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(SnapshotWorking(d, limits), before) << "OK without a change moves nothing";
}

// ---- measuring ----

TEST(RangeMeasure, SlopeFlagFollowsTheSlipSurfaceInBothDirections)
{
    // The flag is 1 only when the surface is lower at its right end, whichever way the points are
    // stored. The level case falls from 5 to 2 before it rises again, so a decision based on the
    // first segment would wrongly give 1.
    struct Case {
        const char* name;
        std::vector<ZahyouPoint> slip;
        int16_t flag;
    };
    const std::vector<Case> cases = {
        {"descending to the right", {{0, 10}, {20, 0}}, 1},
        {"the same stored right to left", {{20, 0}, {0, 10}}, 1},
        {"rising to the right", {{0, 0}, {20, 10}}, 0},
        {"rising to the right stored right to left", {{20, 10}, {0, 0}}, 0},
        {"level end to end", {{0, 5}, {10, 2}, {20, 5}}, 0},
        {"no slip surface", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design d;
        for (size_t k = 0; k < c.slip.size(); ++k)
            d.ZahyouXY.at(1, static_cast<int>(k)) = c.slip[k];
        d.ZahyouCount[1] = static_cast<int16_t>(c.slip.size());
        EXPECT_EQ(IsSlopeDownRight(d), c.flag);
        // Both ends are unset here, and the trace still has to report the slope direction.
        setEnds(d, 0, 0, 0);
        EXPECT_EQ(TraceRange(d, 0).slopeFlag, c.flag);
    }
}

TEST(RangeMeasure, ChordAndGroundLengthsBetweenTheEnds)
{
    Design d;
    // Points 3 to 7 rise by 3-4-5 triangles (5 m each) and one 1 m step.
    setLine(d, 0, {{0, 0}, {1, 0}, {2, 0}, {5, 4}, {8, 8}, {11, 12}, {12, 12}, {20, 20}});
    setLine(d, 1, {{0, 30}, {30, 0}}); // slope descending to the right
    setEnds(d, 0, 3, 7);
    const RangeTrace chord = TraceRange(d, 0);
    EXPECT_TRUE(chord.set);
    EXPECT_EQ(chord.slopeFlag, 1);
    // A chord is a single pair with the lower end's number first, here point 7 and then point 3,
    // on a slope falling to the right. The ground line pieces below run in ascending order
    // instead.
    EXPECT_EQ(chord.pieces, (std::vector<std::pair<int, int>>{{7, 3}}));
    // From (2, 0) to (12, 12) the chord is √(10² + 12²) = √244, which is 15.620 to three decimals.
    // The expected value goes through the same text format as a displayed length, then back to a
    // number and to single precision.
    EXPECT_FLOAT_EQ(chord.length, static_cast<float>(vb::CDbl(vb::Format(std::sqrt(100.0 + 144.0), QStringLiteral("0.000")))));

    work(d, 0).LineType = 1;
    const RangeTrace ground = TraceRange(d, 0);
    EXPECT_EQ(ground.pieces, (std::vector<std::pair<int, int>>{{3, 4}, {4, 5}, {5, 6}, {6, 7}}));
    EXPECT_FLOAT_EQ(ground.length, 5 + 5 + 5 + 1);

    setEnds(d, 0, 7, 3); // exchanged indexes give the same result
    EXPECT_EQ(TraceRange(d, 0).pieces, ground.pieces);
    EXPECT_FLOAT_EQ(TraceRange(d, 0).length, ground.length);
    work(d, 0).LineType = 0;
    EXPECT_FLOAT_EQ(TraceRange(d, 0).length, chord.length);
}

// Each segment of 1.0004 m rounds to 1.000 before it is added, so the ground length is 3.000. The
// chord is rounded once, from 3.0012 to 3.001. Along a straight line the two line types can thus
// differ by a millimetre.
TEST(RangeMeasure, GroundLengthAddsSegmentsRoundedToTheMillimetre)
{
    Design d;
    setLine(d, 0, {{0, 0}, {1.0004, 0}, {2.0008, 0}, {3.0012, 0}});
    setEnds(d, 0, 1, 4);
    work(d, 0).LineType = 1;
    EXPECT_FLOAT_EQ(TraceRange(d, 0).length, 3.0f);
    work(d, 0).LineType = 0;
    EXPECT_FLOAT_EQ(TraceRange(d, 0).length, 3.001f);
}

TEST(RangeMeasure, ARangeWithOneEndMeasuresZeroAndDrawsNoLine)
{
    Design d;
    setLine(d, 0, {{0, 0}, {1, 1}, {2, 2}});
    setEnds(d, 0, 2, 0);
    const RangeTrace t = TraceRange(d, 0);
    EXPECT_FALSE(t.set);
    EXPECT_TRUE(t.pieces.empty());
    EXPECT_EQ(t.length, 0);
    // A slot outside the array is an error, whereas a range lacking an end, or with an end that is
    // no valid point number, is an ordinary result: not set, no pieces, length 0.
    testsupport::expectError([&] { TraceRange(d, 11); }, vb::ErrSubscript);
    setEnds(d, 0, 2, 600); // an end beyond the point store, as a damaged file could hold it
    EXPECT_FALSE(TraceRange(d, 0).set);
    EXPECT_EQ(TraceRange(d, 0).length, 0);
}

TEST(RangeMeasure, GradientOfTheChord)
{
    const double r30 = 30 * 3.14159265358979 / 180;
    struct Case {
        const char* name;
        ZahyouPoint upper, lower;
        double degrees;
    };
    // The angle carries no sign, so slopes rising to the left and to the right both give 30. The
    // upright case has no horizontal distance to divide by and must still give 90.
    const std::vector<Case> cases = {
        {"rising to the right", {10 * std::cos(r30), 10 * std::sin(r30)}, {0, 0}, 30.0},
        {"rising to the left", {-10 * std::cos(r30), 10 * std::sin(r30)}, {0, 0}, 30.0},
        {"upright", {0, 5}, {0, 0}, 90.0},
        {"just left of upright rounds to 90.0", {-0.0001, 10}, {0, 0}, 90.0},
        {"just right of upright", {0.0001, 10}, {0, 0}, 90.0},
        {"level", {5, 0}, {0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(SlopeGradient(c.upper, c.lower), c.degrees);
    }
    EXPECT_DOUBLE_EQ(SlopeGradient({2, 1}, {0, 0}), 26.6); // 26.565…° to one decimal
}

TEST(RangeMeasure, DistanceIsRoundedToTheMillimetre)
{
    EXPECT_EQ(GetDistance({0, 0}, {1.0004, 0}), 1.0);
    // An exact half goes up to 1.001; rounding halves to the even digit would give 1.000.
    EXPECT_EQ(GetDistance({0, 0}, {1.0005, 0}), 1.001);
    EXPECT_EQ(GetDistance({3, 4}, {0, 0}), 5.0);
}

// ---- picking the ends ----

namespace {

// Ground points 1 to 6 (the number a range end stores):
//   1 (0, 10)  2 (2, 9)  3 (4, 8)  4 (6, 8)  5 (8, 3)  6 (12.345, 1)
struct PickRig {
    Design d = freshDesign();
    EndSheet sheet;
    // The pick functions are not handed this object, yet their messages turn up in its calls(), so
    // it has to exist while they run.
    msg::ScriptedMessages messages;
    // Fills the ground line only. With no slip surface in the rig, the tests pass the slope flag
    // to PickClick themselves.
    PickRig() { setLine(d, 0, {{0, 10}, {2, 9}, {4, 8}, {6, 8}, {8, 3}, {12.345, 1}}); }
    QStringList texts() const
    {
        QStringList out;
        for (const msg::Request& r : messages.calls())
            out << r.text;
        return out;
    }
};

} // namespace

TEST(RangePick, TwoClicksSetBothEndsFarAwayClicksStillPick)
{
    PickRig r;
    // The two integers are the slope flag and then the slot. Row 1 of the sheet is the upper end
    // and row 2 the lower, with X in column 1 and Y in column 2. A click fills the active row and
    // moves the cursor to the other one, so the next click sets the other end.
    PickClick(r.d, 0, 0, r.sheet, 0.4, 10.3);
    EXPECT_EQ(work(r.d, 0).TopIndex, 1);
    EXPECT_EQ(r.sheet.cell(1, 1), 0.0);
    EXPECT_EQ(r.sheet.cell(1, 2), 10.0);
    EXPECT_EQ(r.d.NoriPickTop, -1);
    EXPECT_EQ(r.sheet.activeRow, 2);
    EXPECT_EQ(r.sheet.activeCol, 1);
    EXPECT_EQ(r.sheet.highlightRow, 2);

    PickClick(r.d, 0, 0, r.sheet, 500, -300); // far outside: the nearest point all the same
    EXPECT_EQ(work(r.d, 0).BottomIndex, 6);
    EXPECT_EQ(r.sheet.cell(2, 1), 12.345);
    EXPECT_EQ(r.d.NoriPickBottom, -1);
    EXPECT_EQ(r.sheet.activeRow, 1);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(work(r.d, 1).TopIndex, 0) << "only the dialog's current range changes";
}

TEST(RangePick, EqualDistancesGoByTheSlopeDirection)
{
    PickRig r;
    // (5, 8) lies 1 m from points 3 (4, 8) and 4 (6, 8).
    PickClick(r.d, 1, 0, r.sheet, 5, 8);
    EXPECT_EQ(work(r.d, 0).TopIndex, 4) << "descending to the right: scanned from the last point";
    // Puts the cursor back on the upper end; after the first click it stands on row 2, and the
    // next click would set a lower end.
    r.sheet = {};
    PickClick(r.d, 0, 1, r.sheet, 5, 8);
    EXPECT_EQ(work(r.d, 1).TopIndex, 3) << "otherwise from the first";
    EXPECT_EQ(NearestGroundPoint(Design(), 0, 1, 1), -1);
}

TEST(RangePick, AClickWithoutGroundPointsChangesNothing)
{
    Design d = freshDesign();
    EndSheet sheet;
    PickClick(d, 0, 0, sheet, 1, 1);
    EXPECT_EQ(work(d, 0).TopIndex, 0);
    EXPECT_EQ(d.NoriPickTop, 0);
    EXPECT_EQ(sheet.activeRow, 1);
    EXPECT_FALSE(sheet.cell(1, 1).has_value());
}

// Row 4 stands for neither end, so the highlighted row decides: 2 means the lower end. Afterwards
// the cursor goes to row 1, as after any pick of the lower end.
TEST(RangePick, APickWhileTheGradientRowIsActiveSetsTheHighlightedEnd)
{
    PickRig r;
    r.sheet.activeRow = 4;
    r.sheet.highlightRow = 2;
    PickClick(r.d, 0, 0, r.sheet, 8, 3);
    EXPECT_EQ(work(r.d, 0).BottomIndex, 5);
    EXPECT_EQ(work(r.d, 0).TopIndex, 0);
    EXPECT_EQ(r.sheet.activeRow, 1);
}

TEST(RangePick, TypedPairsMatchInSinglePrecision)
{
    struct Case {
        const char* name;
        float x, y;
        int16_t end;
    };
    const std::vector<Case> cases = {
        {"another notation of the same value", vb::CSng(vb::CDbl(QStringLiteral("12.3450"))), 1.0f, 6},
        {"one tenth of a millimetre off", vb::CSng(vb::CDbl(QStringLiteral("12.3451"))), 1.0f, 0},
        {"a point of the line", 2.0f, 9.0f, 2},
        {"X of one point with Y of another", 2.0f, 8.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickRig r;
        r.sheet.cell(2, 1) = c.x;
        r.sheet.cell(2, 2) = c.y;
        r.sheet.activeRow = 2;
        r.sheet.activeCol = 2;
        PickTyped(r.d, 0, 0, r.sheet, 2, c.x, c.y);
        EXPECT_EQ(work(r.d, 0).BottomIndex, c.end);
        EXPECT_EQ(r.sheet.activeRow, 2) << "the cursor stays";
        if (c.end != 0) {
            EXPECT_EQ(r.d.NoriPickBottom, -1);
            // The typed single-precision value is replaced by the stored double, which is why the
            // exact comparison holds.
            EXPECT_EQ(r.sheet.cell(2, 1), r.d.ZahyouXY.at(0, c.end - 1).X) << "the ground point's own value";
            EXPECT_TRUE(r.messages.calls().empty());
        } else {
            EXPECT_EQ(r.texts(), QStringList{MsgNotOnGround()});
            EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);
            EXPECT_FALSE(r.sheet.cell(2, 1).has_value());
            EXPECT_FALSE(r.sheet.cell(2, 2).has_value());
            EXPECT_EQ(r.d.NoriPickBottom, 0);
        }
    }
}

// Typing over one coordinate of a set end passes through a pair that matches no point, as (7, 3)
// does here when X of point 5 is changed. The end is dropped and the length emptied, since the
// range is no longer complete, but the coordinate just typed stays and only the other cell is
// emptied.
TEST(RangePick, AnUnknownPairForAnEndAlreadySetClearsItWithoutMessage)
{
    PickRig r;
    setEnds(r.d, 0, 1, 5);
    r.d.NoriPickTop = -1;
    r.d.NoriPickBottom = -1;
    r.sheet.cell(2, 1) = 7;
    r.sheet.cell(2, 2) = 3;
    r.sheet.length = 9.9;
    r.sheet.activeRow = 2;
    r.sheet.activeCol = 1; // X was typed last: Y is emptied
    PickTyped(r.d, 0, 0, r.sheet, 2, 7, 3);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(work(r.d, 0).BottomIndex, 0);
    EXPECT_EQ(r.sheet.cell(2, 1), 7.0);
    EXPECT_FALSE(r.sheet.cell(2, 2).has_value());
    EXPECT_FALSE(r.sheet.length.has_value());
    EXPECT_EQ(r.d.NoriPickBottom, -1) << "the pick flags stay";
    EXPECT_EQ(TraceRange(r.d, 0).length, 0);
}

TEST(RangePick, TheLowerEndOnTheUpperEndIsRefused)
{
    PickRig r;
    PickClick(r.d, 0, 0, r.sheet, 4, 8);
    // (4.1, 8) is 0.1 m from point 3 and 1.9 m from point 4, so it picks the upper end's point
    // again.
    PickClick(r.d, 0, 0, r.sheet, 4.1, 8);
    EXPECT_EQ(r.texts(), QStringList{MsgEndsOverlap()});
    EXPECT_EQ(work(r.d, 0).TopIndex, 3) << "the other end stays";
    EXPECT_EQ(work(r.d, 0).BottomIndex, 0);
    EXPECT_EQ(r.d.NoriPickBottom, 0);
    EXPECT_EQ(r.d.NoriPickTop, -1);
    EXPECT_FALSE(r.sheet.cell(2, 1).has_value());
    EXPECT_EQ(r.sheet.cell(1, 1), 4.0);
}

// Points 2 and 3 have different numbers but the same coordinates (3, 5). The overlap check must
// therefore compare coordinates, because comparing numbers would accept a range of zero length.
TEST(RangePick, TwoEqualPointsCountAsTheSamePoint)
{
    PickRig r;
    setLine(r.d, 0, {{0, 10}, {3, 5}, {3, 5}, {6, 0}});
    r.sheet.cell(1, 1) = 3;
    r.sheet.cell(1, 2) = 5;
    PickTyped(r.d, 0, 0, r.sheet, 1, 3, 5); // the first match: point 2
    // Typing leaves the cursor where it was, so the test itself moves it to the lower end before
    // clicking.
    r.sheet.activeRow = 2;
    PickClick(r.d, 1, 0, r.sheet, 3, 5);    // scanned from the end: point 3
    EXPECT_EQ(r.texts(), QStringList{MsgEndsOverlap()});
    EXPECT_EQ(work(r.d, 0).TopIndex, 2);
    EXPECT_EQ(work(r.d, 0).BottomIndex, 0);
}

// The swap exchanges the stored numbers and the sheet cells together, so the screen and the design
// still agree. It needs a strictly lower upper end: points 3 and 4 are both at Y 8 and keep the
// order in which they were picked.
TEST(RangePick, AnUpperEndBelowTheLowerEndIsSwappedEqualHeightsAreNot)
{
    PickRig r;
    PickClick(r.d, 0, 0, r.sheet, 8, 3);  // upper end at Y 3 (point 5)
    PickClick(r.d, 0, 0, r.sheet, 4, 8);  // lower end at Y 8 (point 3)
    EXPECT_EQ(r.texts(), QStringList{MsgEndsSwapped()});
    EXPECT_EQ(work(r.d, 0).TopIndex, 3);
    EXPECT_EQ(work(r.d, 0).BottomIndex, 5);
    EXPECT_EQ(r.sheet.cell(1, 1), 4.0);
    EXPECT_EQ(r.sheet.cell(1, 2), 8.0);
    EXPECT_EQ(r.sheet.cell(2, 1), 8.0);
    EXPECT_EQ(r.sheet.cell(2, 2), 3.0);

    PickRig same;
    PickClick(same.d, 0, 0, same.sheet, 4, 8);
    PickClick(same.d, 0, 0, same.sheet, 6, 8); // equal Y
    EXPECT_TRUE(same.messages.calls().empty());
    EXPECT_EQ(work(same.d, 0).TopIndex, 3);
    EXPECT_EQ(work(same.d, 0).BottomIndex, 4);
}

TEST(RangePick, ThePairCheckWaitsForBothPickFlags)
{
    PickRig r;
    // Setting the index directly leaves NoriPickTop at 0. The click then sets the lower end at Y
    // 10, above the upper end at Y 3, and nothing is swapped, because the two ends are compared
    // only once both flags are -1.
    setEnds(r.d, 0, 5, 0); // committed upper end below, not picked in this dialog
    r.sheet.activeRow = 2;
    PickClick(r.d, 0, 0, r.sheet, 0, 10);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(work(r.d, 0).TopIndex, 5);
    EXPECT_EQ(work(r.d, 0).BottomIndex, 1);
}
