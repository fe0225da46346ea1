#pragma once
// The hand-overs of the ticked pattern of the result list, without a window: the quantity
// conditions of the pattern ("数量計算（アンカー工）"), the reaction-body window by installation
// range ("反力体範囲別計算"), the cost detail of one work kind ("アンカー工", "反力体工",
// "維持管理工"), the detailed single anchor design ("アンカー設定へ（詳細計算）") and the anchor
// engine's design report.
//
// Each hand-over names its pattern by the result index of the ticked row (column 19), always
// read through ReadResultIndex: no ticked row, or an index that names no result, shows
// "選択エラー" and does nothing else. The quantity conditions and the detailed design need the
// pattern's design: a pattern the list shows without one (IsDesigned) is refused with their
// message and the list's reason, before anything is computed or asked. The per-tendon record
// that the pricing and the quantity conditions read is the search's record of that index
// (`AncRecords` entry index + 1).
//
// The figures of a pattern that are not stored with its result (the design record of the pattern,
// the face and attachment angles of its ranges, the lengths of its rows) are computed again from
// the design alone (layout::ComputeStoredCase, which only reads the design), the same whether a
// section screen is open or not and whatever it shows. A hand-over that cannot compute its
// pattern (no anchor engine, or an index the master list does not hold) prices nothing and hands
// nothing on: the quantity conditions, the cost detail and the detailed design say so with their
// message, the range window and the engine's report go on without the angles and lengths. A
// hand-over computes, prices and has its figures ready for the next step first; only then is the
// section screen, when one is open, asked to show the pattern handed over
// (KekkaHost::ShowOnSection), and its drawing changes nothing in the design
// (drawing::Draw_Kekka), so that what is handed on never depends on what the screen shows.
//
// Two hand-overs adopt their pattern as the project's design: the quantity conditions (once the
// soil classes are answered "数量計算へ") and the detailed design (once its question is answered
// Yes). Each puts the pattern's design record, computed again, into the design's (AdoptPattern)
// and raises the adoption flag, so that the section screen keeps that record when it closes. The
// other hand-overs (the range window, the cost detail, the engine's report) and every hand-over
// that stops before its adoption (a message, a cancelled soil dialog, an answer No) leave the
// design record as it was: looking at a pattern changes nothing.
//
// While a hand-over runs, byte 0 of `GaisanFlags` may be 1; it is 0 again when the hand-over
// ends, whichever way it ends (a refused choice, a message, an answer No, a cancelled dialog or
// a run-time error).
//
// What lies above the result list (the other windows, the pointer) is reached through the list's
// host (kekkahost.h).
#include "design/hanrept.h"
#include "design/msubanchor.h"
#include "model/adoptedpattern.h"
#include "results/kekkahost.h"
#include "records/hangrouprecord.h"
#include "records/kekkarecord.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Design;

namespace layout {
struct StoredCase;
}

namespace results {

class KekkaForm;

// The messages of the hand-overs, byte for byte.
QString NoQuantityMessage();      // "計算不能なデータのため、[数量計算(アンカー工)]には進めません。"
QString NoHanryokutaiMessage();   // "計算不能なデータのため、[反力体範囲別計算]には進めません｡ "
QString NoSettingAnchorMessage(); // "計算不能なデータのため、[アンカー設定へ(詳細計算)]には進めません。"
QString NoGaisanMessage();        // "計算不能なデータのため、[概算工事費]には進めません。"
// "今すぐ計算結果を閉じ、選択している配置条件でアンカーの詳細計算を行いますか？" and a carriage return.
QString SettingAnchorQuestion();

// Whether the result list shows the pattern of `k` as designed: a design force, a bond length
// and a tendon in its tendon column, not a status text (「配置不可1」, 「La範囲外」 …; such a
// row has no lengths and no price). The hand-overs that need the pattern's design (the quantity
// conditions, the detailed design) refuse any other.
bool IsDesigned(const KekkaRecord& k);
// A hand-over's refusal `message` of the pattern of `k`, followed, for a pattern the list shows
// with a status text, by a line with that text as the list shows it and what it means:
// "テンドン規格「La範囲外」：アンカー体長(La)が上限値を超えた場合。".
QString NotDesignedMessage(const QString& message, const KekkaRecord& k);

// "選択対象がチェックされていません。１つ選択してください。", titled "選択エラー", warning icon.
void ShowNoCheckMessage();

// The result index of the ticked row (0 to KekkaCount − 1); -1 after "選択エラー" when no row is
// ticked or its index names no result.
int CheckedIndexOrMessage(const KekkaForm& form, const Design& d);

// The pattern of a result index: pattern number idx ÷ n (whole part) and the number of its tendon
// specification within the pattern idx − pattern · n + 1, n the registered tendon specifications
// of AncInput (taken as 1 when the record holds none).
struct PatternPosition {
    int32_t Pattern = 0;
    int16_t Spec = 1;
};
PatternPosition PatternOf(const Design& d, int idx);

// The quantity conditions of the pattern of record number `recordNumber` (result index + 1), made
// as every road that confirms a tendon makes them (msubAnchor::MakeConfirmedQuantities), in a new
// object: from its per-tendon record and its anchor cost rows (bas_Gaisan::SetSakukouType) with
// the soil classes, one anchor type per anchor row with the lengths rounded to 0.1 m so that the
// plate length and the class lengths add up to the rounded anchor length
// (CDataAncTyouItem::RoundLengthsToTenths); the drilling method by the design's rule, which the
// cost engine's drilling information applies too: the cost settings' method, double tube where a
// row drills soft rock or harder, with its reason (`SakukoutypeNote`,
// 「軟岩以上を削孔するため二重管（概算工事費の設定は単管）」 or 「単管（概算工事費の設定）」). What the
// engineer typed in the conditions the design held (msubAnchor::TypedQuantitiesOf) is kept: the
// site's values whatever the pattern, the anchor types' counts and remarks by their place when
// the conditions are of the case of AncInput (Design::QuantitiesCase) and the number of types is
// the same, else by their anchor length; the conditions' case becomes that of AncInput. What
// became of the engineer's anchor types; none, with nothing changed, when the number names no
// per-tendon record.
std::optional<msubAnchor::TypedTypes> MakeSuuryouJyouken(Design& d, int recordNumber);

// The quantity conditions made again for result `idx` (of tendon `tendonName`), just adopted, when
// they hold another design (msubAnchor::QuantitiesOfAnotherDesign: the earth-retaining run's, one of
// another case than the adopted one, or of another tendon): the pattern's rows as its hand-over to
// the quantities takes them, on the soil classes given before, made into conditions as every road
// that confirms a tendon for the pattern makes them (msubAnchor::MakeConfirmedQuantities: the
// drilling method by the design's rule, what the engineer typed kept, the anchor types' counts and
// remarks by their anchor length for another case, in the window's form), in an object of their
// own. The earth-retaining run's conditions are replaced whole, once the engineer says so when they
// hold what was typed (msubAnchor::MayReplaceRetainingQuantities). What became of the engineer's
// anchor types when they were made again; none, with nothing changed, otherwise (conditions of the
// adopted design, of no design, or the earth-retaining run's kept on いいえ).
std::optional<msubAnchor::TypedTypes> RetakeQuantitiesForAdoption(Design& d, int idx, const QString& tendonName);

// The texts of the result that head the reaction-body report (`HanReportData`).
void SetHanReportValues(Design& d, int idx);

// The pattern's three amounts in yen as the result list holds them in its cost row and shows
// them per 10 m of slope: -1 where the list shows none (an anchor cost without anchor length
// per 10 m, a maintenance cost while maintenance costs are off).
struct ListAmounts {
    int32_t Anchor = -1;
    int32_t Han = -1;
    int32_t Maint = -1;
};
ListAmounts ListAmountsOf(const Design& d, int idx);

// `total` shared over `weights` in proportion to them, in whole yen that add up to `total`
// exactly (the yen left by the whole parts go to the largest remainders, the first of equal
// ones first). A negative weight is a part that cannot be computed: its share is -9999999 and
// the others share the total. Weights that are all 0 share it equally; a negative total gives
// -9999999 everywhere.
std::vector<int32_t> ShareAmount(int32_t total, const std::vector<int64_t>& weights);

// The costs of the pattern's groups after a pricing of result `idx` (mode 0), on the result
// list's basis (yen per 10 m of slope): group g (1 to the group count of `groups`) gets its
// members' anchor costs, its reaction-body cost and its maintenance cost as shares of the
// list's amounts `totals`, so that every column of the range window adds up to the list's
// figure. The shares follow what the engine priced for each part per 10 m: a member's anchor
// cost (one anchor of its row) times the anchors of its row per 10 m, a group's reaction-body
// cost, a group's maintenance value (one anchor) times the anchors of its rows per 10 m; what
// the engine prices for the whole pattern only (relocation, scaffolding, the rounding of the
// summed quantities) is thereby spread in the same proportion. The members are taken in turn
// from one running position over all groups (the anchor rows of the cost input); a position
// past the end of the engine's list counts 0. A group's members are its rows in the group table
// of the result (at least one element, 0, when it has none).
void FillGroupCosts(const Design& d, int idx, Pavek16::HanGroupSet& groups, const ListAmounts& totals);

// The groups of `compact` (group g in record g − 1) placed by range: group g goes to the entry
// of the g-th range with a group-table entry of result `idx`. Entries without a group are empty.
Pavek16::HanGroupSet GroupsByRange(const Design& d, int idx, const Pavek16::HanGroupSet& compact);

// The adoption of a pattern computed again as the project's design: its design record (spacing,
// rows, inclination, vertical spacing, θ; pattern.Case.AncInput) becomes the design's, and the
// first adoption flag of the host is raised, so that the section screen keeps the record when
// it closes. The design records the adoption with the tendon of result `idx` (Design::Adopted,
// the tendon the single design then offers first). Every hand-over that adopts a pattern goes
// through here.
void AdoptPattern(Design& d, int idx, const layout::StoredCase& pattern, KekkaHost& host);

// CmdAncSuuryouList: the quantity conditions of the ticked pattern.
void AncSuuryouList(KekkaForm& form, Design& d, KekkaHost& host);
// CmdHanryokutai: the reaction-body window by installation range.
void Hanryokutai(KekkaForm& form, Design& d, KekkaHost& host);
// CmdGaisan: the cost detail of one work kind.
void Gaisan(KekkaForm& form, Design& d, commands::CostWorkKind kind, KekkaHost& host);
// CmdSettingAnchor: the detailed single anchor design.
void SettingAnchor(KekkaForm& form, Design& d, KekkaHost& host);
// CmdAnchorReport: the anchor engine's design report, printed, in the preview or in Word.
void AnchorReport(KekkaForm& form, Design& d, commands::EngineReportOutput output, KekkaHost& host);

} // namespace results
