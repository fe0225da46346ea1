#pragma once
// The slope ranges of the open design (範囲1 … 範囲10 in slots 0 to 9) and every transfer
// between their two copies: the committed copy `NorimenRanges`, which the layout search, the
// drawings and the project file read, and the working copy `NorimenRangesWork`, which the
// section drawing shows and the range dialog and the range-end pick edit.
//
// The four fields without a program-wide working copy (`MaxAnc`, `SeigenType`,
// `SeigenKeisuu`, `SeigenLength`) are held by the range dialog while it is open
// (`RangeLimitSet`) and committed with the rest on OK.
//
// Slot 10 is stored and saved but no operation here reads or writes it as a range.
#include "model/design.h"

#include <QString>

#include <array>
#include <cstdint>

namespace ranges {

// Number of slots that are ranges (0 to 9); slot 10 is storage only.
constexpr int kRangeCount = 10;

// Start rules (HaitiType).
enum HaitiRule : int16_t { HaitiCentre = 0, HaitiTopMetres = 1, HaitiBottomMetres = 2, HaitiTopTimes = 3, HaitiBottomTimes = 4 };
// Restriction rules (SeigenType).
enum SeigenRule : int16_t { SeigenSameAsStart = 0, SeigenTimesSpacing = 1, SeigenFixedLength = 2 };
// Ground-line kinds (LineType).
enum LineKind : int16_t { LineChord = 0, LineGround = 1 };

// The "not entered" value of MaxAnc, SeigenKeisuu and SeigenLength.
constexpr int16_t kNoValue = -32768;

// The range dialog's own copy of the fields that the working copy lacks.
struct RangeLimits {
    int16_t MaxAnc = kNoValue;
    int16_t SeigenType = SeigenTimesSpacing;
    double SeigenKeisuu = 0.5;
    double SeigenLength = kNoValue;
    friend bool operator==(const RangeLimits&, const RangeLimits&) = default;
};
using RangeLimitSet = std::array<RangeLimits, kNorimenSlots>;

// A copy of the ranges taken at one moment: the working fields of every slot together with
// the dialog's own fields (MaxAnc and the restriction), the source of a priority reorder.
using RangeSnapshot = NorimenRangeSet;

// True when both end indexes of the slot are set, i.e. the slot is a range.
bool IsSet(const NorimenRange& r);
// True when exactly one end index is set.
bool IsIncomplete(const NorimenRange& r);

// The dialog's own copy of the four fields, from the committed copy (slots 0 to 10).
RangeLimitSet TakeLimits(const NorimenRangeSet& committed);

// Committed → working for slots 0 to 9: end indexes, HaitiValue elements 1 to 4, HaitiType,
// JyogaiFlag, the three exclusion values, LineType, Memo. Loads the section screen and the
// range dialog.
void CopyNorimenSet(Design& d);

// OK of the range dialog, slots 0 to 9: every working field into the committed copy (the
// exclusion values as 0 where JyogaiFlag is 0; HaitiValue element 0, which has no meaning,
// stays as stored) and MaxAnc and the restriction fields from the dialog's copy.
void CommitRanges(Design& d, const RangeLimitSet& limits);

// Cancel of the range dialog, slots 0 to 9: each end whose committed index is set goes back
// into the working copy together with the committed LineType of its slot; nothing else.
void RestoreRanges(Design& d);

// Clear of one slot (0 to 9) in the dialog: the working slot to an empty range with the
// default start rule, the dialog's copy to no maximum, restriction rule 0, coefficient 0.5
// and no fixed length. Error 9 outside slots 0 to 9.
void ClearRange(Design& d, RangeLimitSet& limits, int slot);

// Snapshots: all slots 0 to 10 of the committed copy, or slots 0 to 9 of the working copy
// with the dialog's own fields (slot 10 then stays empty).
RangeSnapshot SnapshotCommitted(const Design& d);
RangeSnapshot SnapshotWorking(const Design& d, const RangeLimitSet& limits);

// Check on OK over slots 0 to 9; the first failure gives its code:
//   4 a set or incomplete slot behind an empty one, 1 an incomplete slot,
//   2 a negative effective length, 3 a start rule 1 to 4 without its value, restriction
//   rule 2 without its length, or restriction rule 1 without its coefficient.
// The value checks apply to every slot, set or not. 0 when every slot passes.
int16_t CheckRanges(const Design& d, const RangeLimitSet& limits);
// The message of a check code 1 to 4 (shown with the warning icon); empty for 0.
QString CheckMessage(int16_t code);

// A priority order: for each range 0 to 9 the slot it moves to.
using PriorityOrder = std::array<int16_t, kRangeCount>;
// True when the order holds each slot 0 to 9 exactly once.
bool IsPermutation(const PriorityOrder& order);
// Moves every range i of the snapshot into slot order[i] of the working copy and of the
// dialog's copy: end indexes, start rule and values 1 to 4, exclusions, effective length,
// LineType, Memo, and MaxAnc with the restriction fields. An order that is not a permutation
// changes nothing and gives false.
bool ApplyPriority(Design& d, RangeLimitSet& limits, const RangeSnapshot& snapshot, const PriorityOrder& order);

} // namespace ranges
