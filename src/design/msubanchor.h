#pragma once
// Small procedures that several windows share (`msubAnchor`): the quantity conditions built
// from the result of a single anchor calculation, the copy of the committed slope ranges into
// their working set, and the length-prefixed text fields of the project file.
#include "model/adoptedpattern.h"
#include "records/ancrecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

#include <cstdint>

class CDataSuuryouJyouken;
class Design;

namespace msubAnchor {

// Rebuilds the design's quantity conditions (`SuuryouJyouken`, the same object, reset) from
// the per-tendon record `work` of a design and the first `count` anchor cost rows of
// `GaisanInput`, with the soil classes of `SuuryouDoshitsu`: one anchor type per row, its
// lengths to 0.1 m by CDataAncTyouItem::RoundLengthsToTenths, as the result list's hand-over
// gives the same pattern.
//
// The design load is the Td element that the record's choice byte (+45) names (+32 for 0,
// +36 otherwise), the one the engine designed with and the cost rows carry. The drilling
// method is the cost settings' one, raised to double tube when a row drills soil code 8 or
// above (7 or above for steel code 4). The conditions say where the method comes from
// (`SakukoutypeNote`, which the quantity window shows beside the method and the quantity sheets
// carry): a raise with RaisedDrillingNote, since the design's price drilled with the settings'
// method, else bas_Gaisan::SettingsDrillingBasis. A count outside 0 to 500 is
// taken as its nearest end. A design without quantity conditions gets a new record.
void SetSuuryouJyouken(Design& d, const AncTendonResult& work, int16_t count);
// The conditions SetSuuryouJyouken makes, into `q` (reset first), the design left as it is.
void FillConditions(const Design& d, const AncTendonResult& work, int16_t count, CDataSuuryouJyouken& q);

// The values of conditions `q` that a design gives them (QuantityDesignValues), as `q` holds them;
// WindowDesignValuesOf: as "数量計算の条件" shows them (CDataSuuryouJyouken::KeepAsTheWindowReadsThem).
QuantityDesignValues DesignValuesOf(const CDataSuuryouJyouken& q);
QuantityDesignValues WindowDesignValuesOf(const CDataSuuryouJyouken& q);
// What changed from the design values `from` to `to`, as the engineer is told it:
// 「設計荷重 346.4 kN → 380.0 kN」, 「アンカー体長 4.5 m → 5.0 m」, 「アンカータイプの長さ」 …
QStringList DesignValueChanges(const QuantityDesignValues& from, const QuantityDesignValues& to);
// The design values the engineer typed over in "数量計算の条件" (those of the conditions that are
// not the ones recorded with them, Design::QuantitiesDesign), by the window's names: 「設計荷重」,
// 「アンカー体長」, 「アンカータイプの長さ」 …; none when no values are recorded. Types deleted, added or
// merged are not among them (a rebuild tells what became of their counts).
QStringList TypedDesignValuesOf(const Design& d);
// The question asked before a road that confirms a design makes conditions holding `typed`
// (TypedDesignValuesOf) again from the design of tendon `tendonName`: はい makes them again, いいえ
// leaves them those of the earlier design.
QString ReplaceTypedDesignValuesQuestion(const QStringList& typed, const QString& tendonName);
// Whether the conditions hold a slope design whose design values are recorded.
bool QuantitiesMadeFromValues(const Design& d);

// What became of the anchor types the engineer had (their counts and remarks) when the quantity
// conditions were made again for a confirmed design (KeepTypedQuantities, MakeConfirmedQuantities).
struct TypedTypes {
    // The design has another number of types than the engineer had, or is of another case, and the
    // engineer had typed counts or remarks: each of the design's types took those of the engineer's
    // type of the same anchor length (to 0.1 m), where there was one.
    bool byLength = false;
    // The engineer's types with a count or a remark that no type of the design matches, named
    // with what could not be carried: 「12.0m タイプ（本数 5、備考 AA）」.
    QStringList notCarried;
    // The design's types that no type of the engineer's matches, left without a count (named only
    // when the engineer had given any count or remark).
    QStringList withoutCount;
    // The engineer's types whose count or remark a type of the design took.
    int carried = 0;
    // The conditions are of another case than the engineer's (another spacing, rows or inclination),
    // or the engineer's case is not known: the site's values were kept, and each of the design's
    // types took the count and remark of the engineer's type of the same anchor length, whatever the
    // number of types (set only when the engineer had given any count or remark).
    bool otherPattern = false;
    // With otherPattern: the engineer's case was not recorded (patternUnknown), else what of it
    // changed: 「水平間隔 3.00 m → 2.50 m」.
    bool patternUnknown = false;
    QString patternChange;
    // The conditions were the earth-retaining run's: made anew from the design, nothing of them
    // kept (what the engineer had typed in them was given up after asking).
    bool retainingReplaced = false;
    // The conditions were of the same tendon and case, made from other design values: what
    // changed (DesignValueChanges).
    QStringList designChanges;
    bool allKept() const { return notCarried.isEmpty() && withoutCount.isEmpty(); }
    // Whether the engineer is told before the conditions are shown: something could not be kept, or
    // the counts went to the types of another case.
    bool told() const { return !allKept() || otherPattern; }
};

// The quantity conditions of a design confirmed for the pattern, whichever road confirms it
// (the single design's OK, its 数量計算へ, the result list's アンカー設定へ and its 数量計算（アンカー工）):
// made in a new object from the per-tendon record `work` and the first `count` anchor cost rows as
// SetSuuryouJyouken makes them (the drilling method by its rule: the settings' one, double tube
// where a row drills soft rock or harder, with its reason), with the moves and scaffolding ticked
// as the cost settings say; with `typed` (the conditions the engineer had, TypedQuantitiesOf), what
// the engineer typed kept (KeepTypedQuantities: the anchor types' counts and remarks by their place
// while the conditions' case, Design::QuantitiesCase, is the design record's, else by their anchor
// length); with `noWindowFollows` (made again where no window shows them before they are kept),
// then in the form "数量計算の条件" keeps them (CDataSuuryouJyouken::KeepAsTheWindowReadsThem), as
// the window gives the conditions it confirms. The conditions' case becomes the design record's, and
// the design values they were made from are recorded (Design::QuantitiesDesign, as the window shows
// them).
TypedTypes MakeConfirmedQuantities(Design& d, const AncTendonResult& work, int16_t count,
                                   const CDataSuuryouJyouken* typed, bool noWindowFollows);

// The single design's chosen design confirmed by the engineer (its OK, or its quantity hand-over
// confirmed in 数量計算の条件), named by its tendon (steel, method and standard codes, tendon
// number). One pattern has one tendon: while the slope-anchor record holds the adopted pattern,
// that tendon becomes the pattern's (the next 計算 offers it first, the section screen opens on
// its result); on any case, the next 計算 of that case offers it first (Design::SingleConfirmed).
// One design has one set of quantity conditions: when `retakeQuantities` and the conditions hold
// a design handed over of another tendon, or of another case than the record's
// (Design::QuantitiesCase), on the adopted case or any other, they are made again from the
// confirmed design (its record of the last run laid out on the section, MakeConfirmedQuantities),
// keeping what the engineer typed. Conditions of this tendon and case whose design values are
// recorded (Design::QuantitiesDesign) are made again in the same way when the design confirmed gives
// other values (another Td, anchor length or reaction body; TypedTypes::designChanges says which);
// the same values change nothing and say nothing. Before design values the engineer typed over in
// the conditions (TypedDesignValuesOf) are replaced, the engineer is asked
// (ReplaceTypedDesignValuesQuestion: いいえ leaves the conditions as they are). Nothing changes when
// the run has no record of that tendon.
//
// Conditions the earth-retaining run handed over are of another work: they are made anew from the
// confirmed design, nothing of them kept; when they hold what the engineer typed, only after the
// engineer says so (MayReplaceRetainingQuantities: いいえ leaves them as they are).
struct ConfirmedTendon {
    bool adoptionChanged = false;
    bool quantitiesRetaken = false;
    QString tendonName; // the confirmed tendon as the anchor engine's master names it
    TypedTypes types;   // what became of the engineer's anchor types when retaken
};
ConfirmedTendon ConfirmSingleDesignTendon(Design& d, const std::array<int16_t, 4>& tendon, bool retakeQuantities);

// Whether the quantity conditions are the earth-retaining run's hand-over (they hold its design and
// Design::QuantitiesCase says so).
bool RetainingQuantities(const Design& d);

// Whether the quantity conditions hold a design handed over that is not the design `t` of the
// slope-anchor record's case (AncInput): the earth-retaining run's, one of another case than the
// record's (Design::QuantitiesCase; conditions whose case is not known are taken as the record's), or
// one of another tendon. Every road of the slope's anchors that confirms a design without showing
// the conditions makes such conditions again from it.
bool QuantitiesOfAnotherDesign(const Design& d, const AncTendonResult& t);

// Before a road of the slope's anchors replaces the earth-retaining run's conditions with those of
// the design of tendon `tendonName`: true at once when they hold nothing the engineer typed
// (TypedConditionsOf), else the engineer is asked (ReplaceRetainingConditionsQuestion) and true
// after はい. `toQuantities`: the road goes on to "数量計算の条件" only after はい.
bool MayReplaceRetainingQuantities(const Design& d, const QString& tendonName, bool toQuantities);
QString ReplaceRetainingConditionsQuestion(const QStringList& typed, const QString& tendonName, bool toQuantities);

// The conditions whose typed values a hand-over to the quantities keeps (MakeConfirmedQuantities):
// the design's quantity conditions while they hold a design handed over (of this pattern, another
// tendon of it, or another pattern of the same site); none otherwise (no conditions, conditions
// no design was handed to, which keep the cost settings' moves and scaffolding, or the
// earth-retaining run's, which keep nothing).
std::shared_ptr<const CDataSuuryouJyouken> TypedQuantitiesOf(const Design& d);

// The tendon of the last single-design run's record that the quantity conditions hold (its
// steel, method and standard codes and its name's place); none when no record of the run is
// theirs.
std::optional<std::array<int16_t, 4>> QuantityTendonOfLastRun(const Design& d);

// Whether the quantity conditions hold a design handed over (their steel code is set) whose tendon
// (steel, method and standard codes, the name's place) is not the tendon of record `t`.
bool QuantitiesHoldAnotherTendon(const CDataSuuryouJyouken& q, const AncTendonResult& t);

// What the engineer typed in the quantity conditions `typed` that no design gives, into the
// conditions `q` made again: what belongs to the site (the plate, the loss ratio, the moves and
// scaffolding), the corrosion protection, the print and naming settings, always; and each anchor
// type's count and remark: by its place while `q` is of the same pattern (`samePattern`) and has
// as many types as `typed`, else by the type's anchor length (to 0.1 m).
TypedTypes KeepTypedQuantities(const CDataSuuryouJyouken& typed, CDataSuuryouJyouken& q, bool samePattern = true);

// What the engineer is told when the quantity conditions were made again for the confirmed
// tendon `tendonName`: what was kept, where the anchor types' counts and remarks went and why (the
// case that changed), and truly which were not kept.
QString QuantitiesRetakenMessage(const QString& tendonName, const TypedTypes& types = {});

// What the engineer typed in the quantity conditions `q` that conditions made anew from a design
// would not hold, named as the window names it: 「プレート」, 「ロス率」, 「移設」, 「足場」, 「本数」,
// 「備考」, in that order; empty when there is none (a loss ratio of 2.2, the conditions' own, is none).
QStringList TypedConditionsOf(const CDataSuuryouJyouken& q);
// The question asked before the earth-retaining run's hand-over replaces conditions that hold
// `typed` (TypedConditionsOf): はい replaces them, いいえ leaves them as they are.
QString ReplaceTypedConditionsQuestion(const QStringList& typed);

// The site conditions of quantity conditions that came without them (a CAD program's hand-over
// holds none): the drilling method, the assembly, the anchorage and the angle pedestal take
// the cost settings' choices, as a hand-over of a design gives them; a condition that holds a
// choice keeps it.
void FillUnsetSiteConditions(const Design& d, CDataSuuryouJyouken& q);

// Why the drilling method became double tube, for rows drilling soil code `hardSoil` and above.
QString RaisedDrillingNote(int hardSoil);

// The committed slope ranges into their working copy (slots 0 to 9), as the section screen
// and the slope-range window do when they open.
void CopyNorimenSet(Design& d);

// One text field of the open binary file `fnum` at its current position: a signed 16-bit
// byte count, then the CP932 bytes, without terminator. A negative or too large count, or a
// field past the end of the file, raises error 62; a text over 32767 bytes raises error 6
// before anything is written.
QString GetLenStr(int16_t fnum);
void PutLenStr(int16_t fnum, const QString& text);

} // namespace msubAnchor
