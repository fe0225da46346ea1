/*
 * Moves slope ranges between the committed copy, the working copy and the range dialog's limits,
 * and checks them before they are committed. An editing session loads with CopyNorimenSet and
 * TakeLimits, then ends with CheckRanges and CommitRanges, or with RestoreRanges on cancel. A
 * reorder goes through a snapshot, which ApplyPriority writes back into the working copy and the
 * limits. An end index of 0 means that the end is not set.
 */
#include "ranges/norimenrecords.h"

#include "platform/messages.h"
#include "platform/vbraise.h"

namespace ranges {

namespace {

NorimenRange& slotOf(NorimenRangeSet& set, int slot) { return set[static_cast<size_t>(slot)]; }
const NorimenRange& slotOf(const NorimenRangeSet& set, int slot) { return set[static_cast<size_t>(slot)]; }

// The fields that the working copy holds, from one slot to another (HaitiValue 1 to 4).
void copyWorkingFields(const NorimenRange& from, NorimenRange& to)
{
    // MaxAnc and the restriction fields are left out on purpose: the working copy does not carry
    // them, so copying them here would overwrite the committed ones. They travel through putLimits
    // and limitsOf.
    to.TopIndex = from.TopIndex;
    to.BottomIndex = from.BottomIndex;
    for (size_t k = 1; k <= 4; ++k)
        to.HaitiValue[k] = from.HaitiValue[k];
    to.HaitiType = from.HaitiType;
    to.JyogaiFlag = from.JyogaiFlag;
    to.JyogaiTop = from.JyogaiTop;
    to.JyogaiBottom = from.JyogaiBottom;
    to.YuukouNorinaga = from.YuukouNorinaga;
    to.LineType = from.LineType;
    to.Memo = from.Memo;
}

void putLimits(const RangeLimits& l, NorimenRange& r)
{
    r.MaxAnc = l.MaxAnc;
    r.SeigenType = l.SeigenType;
    r.SeigenKeisuu = l.SeigenKeisuu;
    r.SeigenLength = l.SeigenLength;
}

RangeLimits limitsOf(const NorimenRange& r) { return {r.MaxAnc, r.SeigenType, r.SeigenKeisuu, r.SeigenLength}; }

} // namespace

bool IsSet(const NorimenRange& r) { return r.TopIndex != 0 && r.BottomIndex != 0; }

bool IsIncomplete(const NorimenRange& r) { return (r.TopIndex != 0) != (r.BottomIndex != 0); }

RangeLimitSet TakeLimits(const NorimenRangeSet& committed)
{
    RangeLimitSet out;
    for (int i = 0; i < kNorimenSlots; ++i)
        out[static_cast<size_t>(i)] = limitsOf(slotOf(committed, i));
    return out;
}

void CopyNorimenSet(Design& d)
{
    for (int i = 0; i < kRangeCount; ++i)
        copyWorkingFields(slotOf(d.NorimenRanges, i), slotOf(d.NorimenRangesWork, i));
}

void CommitRanges(Design& d, const RangeLimitSet& limits)
{
    for (int i = 0; i < kRangeCount; ++i) {
        NorimenRange& c = slotOf(d.NorimenRanges, i);
        copyWorkingFields(slotOf(d.NorimenRangesWork, i), c);
        // Only the committed copy is zeroed; the working slot keeps its exclusion values while the
        // flag is off.
        if (c.JyogaiFlag == 0) {
            c.JyogaiTop = 0;
            c.JyogaiBottom = 0;
            c.YuukouNorinaga = 0;
        }
        putLimits(limits[static_cast<size_t>(i)], c);
        // A range whose ends are picked again waits no longer.
        if (c.TopIndex != 0 && c.BottomIndex != 0)
            d.NorimenEndsTaken[static_cast<size_t>(i)] = false;
    }
}

void RestoreRanges(Design& d)
{
    for (int i = 0; i < kRangeCount; ++i) {
        const NorimenRange& c = slotOf(d.NorimenRanges, i);
        NorimenRange& w = slotOf(d.NorimenRangesWork, i);
        // The ends are restored separately. With committed ends 5 and 0, the working top returns
        // to 5 while the bottom keeps whatever was picked.
        if (c.TopIndex != 0) {
            w.TopIndex = c.TopIndex;
            w.LineType = c.LineType;
        }
        if (c.BottomIndex != 0) {
            w.BottomIndex = c.BottomIndex;
            w.LineType = c.LineType;
        }
    }
}

void ClearRange(Design& d, RangeLimitSet& limits, int slot)
{
    // Checked before anything changes, since slot indexes three arrays below.
    if (slot < 0 || slot >= kRangeCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("ClearRange"));
    NorimenRange& w = slotOf(d.NorimenRangesWork, slot);
    w.LineType = LineChord;
    w.TopIndex = 0;
    w.BottomIndex = 0;
    w.JyogaiFlag = 0;
    w.JyogaiTop = 0;
    w.JyogaiBottom = 0;
    w.YuukouNorinaga = 0;
    w.Memo.clear();
    d.NorimenEndsTaken[static_cast<size_t>(slot)] = false;
    // These defaults let a cleared slot pass the value checks of CheckRanges: rule 4 finds 0.5 in
    // element 4, and SeigenSameAsStart needs neither coefficient nor length.
    w.HaitiType = HaitiBottomTimes;
    w.HaitiValue[1] = 0;
    w.HaitiValue[2] = 0;
    w.HaitiValue[3] = 0.5;
    w.HaitiValue[4] = 0.5;
    limits[static_cast<size_t>(slot)] = {kNoValue, SeigenSameAsStart, 0.5, kNoValue};
}

RangeSnapshot SnapshotCommitted(const Design& d) { return d.NorimenRanges; }

RangeSnapshot SnapshotWorking(const Design& d, const RangeLimitSet& limits)
{
    // Value-initialised, so slot 10 and the fields not copied below have defined contents.
    RangeSnapshot s{};
    for (int i = 0; i < kRangeCount; ++i) {
        NorimenRange& r = slotOf(s, i);
        copyWorkingFields(slotOf(d.NorimenRangesWork, i), r);
        putLimits(limits[static_cast<size_t>(i)], r);
    }
    return s;
}

int16_t CheckRanges(const Design& d, const RangeLimitSet& limits)
{
    bool gap = false;
    for (int i = 0; i < kRangeCount; ++i) {
        const NorimenRange& w = slotOf(d.NorimenRangesWork, i);
        const RangeLimits& l = limits[static_cast<size_t>(i)];
        const bool any = w.TopIndex != 0 || w.BottomIndex != 0;
        // Tested before completeness: with slot 0 set, slot 1 empty and slot 2 holding only a top,
        // the answer is 4, not 1.
        if (gap && any)
            return 4;
        if (IsIncomplete(w))
            return 1;
        // Incomplete slots have already returned, so this marks a fully empty slot. The value
        // checks below still run for it.
        if (!IsSet(w))
            gap = true;
        if (w.YuukouNorinaga < 0)
            return 2;
        // A value of 0 counts as not entered. HaitiCentre takes no value, and the bounds also keep
        // the type a valid index.
        if (w.HaitiType >= 1 && w.HaitiType <= 4 && w.HaitiValue[static_cast<size_t>(w.HaitiType)] == 0)
            return 3;
        if (l.SeigenType == SeigenFixedLength && l.SeigenLength == kNoValue)
            return 3;
        // An emptied coefficient would reach the layout as -32768 times the vertical spacing.
        if (l.SeigenType == SeigenTimesSpacing && l.SeigenKeisuu == kNoValue)
            return 3;
    }
    return 0;
}

QString CheckMessage(int16_t code)
{
    switch (code) {
    case 1:
        return msg::NotEntered(QStringLiteral("のり面座標"), msg::StatementOnly);
    case 2:
        return QStringLiteral("除外区間の指定が間違っています。入力しなおしてください。");
    case 3:
        return QStringLiteral("アンカー配置方法の入力が足りません。入力しなおしてください。");
    case 4:
        return QStringLiteral("のり面座標は、[範囲1]から順番に入力してください。");
    default:
        return {};
    }
}

bool IsPermutation(const PriorityOrder& order)
{
    std::array<bool, kRangeCount> seen{};
    for (int16_t c : order) {
        // The range test comes first so that `seen` is never indexed outside its bounds. Ten
        // entries in range without a repeat must cover all ten slots.
        if (c < 0 || c >= kRangeCount || seen[static_cast<size_t>(c)])
            return false;
        seen[static_cast<size_t>(c)] = true;
    }
    return true;
}

bool ApplyPriority(Design& d, RangeLimitSet& limits, const RangeSnapshot& snapshot, const PriorityOrder& order)
{
    // Rejected before the first write, so a bad order leaves both targets untouched.
    if (!IsPermutation(order))
        return false;
    for (int i = 0; i < kRangeCount; ++i) {
        const int c = order[static_cast<size_t>(i)];
        const NorimenRange& from = slotOf(snapshot, i);
        // With order[0] = 2, the range from slot 0 lands in slot 2. Reading from the snapshot
        // keeps a range intact even after its old working slot has been overwritten.
        copyWorkingFields(from, slotOf(d.NorimenRangesWork, c));
        limits[static_cast<size_t>(c)] = limitsOf(from);
    }
    return true;
}

} // namespace ranges
