#pragma once
// The approximate cost of a design (`bas_Gaisan`): the cost engine's input rows filled from
// a per-tendon record of the anchor engine and the reaction-body groups of a pattern, the run
// parameters, and the runs of the cost engine in its three modes.
//
// The rows are the engine's byte records held by the design (`Design::GaisanInput`), filled
// in place: one anchor row per anchor row of the design, one reaction-body row per
// reaction-body group of the pattern. Two sources (the kind):
//   kind 1  a pattern of the automatic design: per-tendon record p of `AncRecords` with
//           result p's own tables (its master result record, strata lengths, row free
//           lengths, reaction-body groups and group row counts);
//   kind 2  a per-tendon record of the last engine run (`AncHanRecords`); anchor rows only.
//
// Every request writes the rows and run parameters it needs; the rest keep their last values.
// `ddeServer` tells the fills that the program runs as DDE server (start mode 2): the
// drilling lengths are then the requester's and only their negative values are cleared.
#include "records/ancrecords.h"
#include "records/gaisanrecords.h"
#include "records/hangrouprecord.h"

#include <QString>

#include <cstdint>

class Design;

namespace bas_Gaisan {

// The unset scaffold area of an anchor row.
inline constexpr double kNoScaffoldArea = -1E+308;

// ---- the rows ----

// All 500 anchor rows to 0, except the anchorage method (+164) := 1; the restraint setting
// (+28) and the row count (+128) keep their values. The reaction-body rows are never cleared.
void ClearGaisanRows(Design& d);
// The drilling lengths of anchor rows 1 to `count`: in DDE-server mode only the negative ones
// become 0; otherwise the lengths of soil codes 1 to 10 and the head length become 0. In both
// cases the scaffold area becomes unset.
void ClearSakukouTyo(Design& d, int count, bool ddeServer);

// Anchor rows 1 to GaisanMode +4 from the record `r`, as a pattern (kind 1, result p) or a
// record of the last run (kind 2).
void SetAncGaisanRows(Design& d, int p, const AncTendonResult& r, uint8_t kind, bool ddeServer);
// One row as kind 2, row number 1 (the DDE cost request).
void SetAncGaisanRow(Design& d, const AncTendonResult& r, Ostrel16::GaisanAncRow& row, bool ddeServer);
// The spacing block and the fill of one anchor row.
void SetAncPitch(Ostrel16::GaisanAncRow& row, const AncTendonResult& r, uint8_t kind);
void FillAncGaisanRow(Design& d, const AncTendonResult& r, Ostrel16::GaisanAncRow& row, int i, int p, uint8_t kind,
                      bool ddeServer);
// The free lengths of rows 1 to GaisanMode +4: result p's rounded free lengths (kind 1) or 0.
void SetJiyuutyou(Design& d, uint8_t kind, int p);

// The steel fields of a row: the cost tables' steel code, the two sizes (and, for PC bars,
// the restraint setting), the count of strands.
void SetKouzaiCode(Ostrel16::GaisanAncRow& row, const AncTendonResult& r);
void SetKouzaiSize(Ostrel16::GaisanAncRow& row, const AncTendonResult& r);
// The count: the strands of a strand tendon as its master row gives them (`strands`, 0 when
// not known), else by the steel code and sizes.
void SetKouzaiNum(Ostrel16::GaisanAncRow& row, int16_t strands = 0);

// Reaction-body rows 1 to GaisanMode +6 of result p (kind 1).
void SetHanGaisanRows(Design& d, int p, const AncTendonResult& r);
// One reaction-body row from group record `g` of the pattern, after its row count (+8) is
// written; a group without rows is written with every count 0.
void SetHanGaisanRow(Design& d, Ostrel16::GaisanHanRow& row, const Pavek16::HanGroupRecord& g,
                     const AncTendonResult& r);
// The pitch block: +132 := 1; with a spacing `a` other than 0 the spacing, the anchors per
// 10 m of slope width and the rounded row count.
void SetHanPitch(Ostrel16::GaisanHanRow& row, float a);
// The slope-protection block from the design's slope-protection item and the area (m²).
void SetNorimenHogo(const Design& d, Ostrel16::GaisanHanRow& row, double area);
// The class and number of the reaction-body cost type (+0) of the row.
void SetHanKikaku(const Design& d, Ostrel16::GaisanHanRow& row, const Pavek16::HanGroupRecord& g,
                  const AncTendonResult& r);
// The reaction-body cost type of each anchor row's group (kind 1): the groups take
// consecutive rows in group order, as far as the m rows go; rows left over get 0.
void SetAncHanType(Design& d);

// The reaction-body cost type of the reaction-body engine's type number (-1 for none).
int16_t ToGaisanHanType(int16_t t);
// The corrosion-protection kind of a tendon (-1 none, 0 simple, 1 double).
int16_t GetBousyokuType(int16_t steel, int16_t method, int16_t standard);

// ---- the runs ----

// GaisanMode +8 := 1; +1 := the record's Td choice.
void InitGaisanMode(Design& d, const AncTendonResult& r);
// The run parameters taken from a record and the cost settings.
void SetGaisanMode(Design& d, const AncTendonResult& r);

// Fills the rows and the run parameters for p and runs the engine: kind 1 (any run mode)
// prices pattern p (1 to 500); kind 2 with run mode 1 or 2 prices record p of the last run,
// one of the records it filled (1 to `AncHanRecordCount`). Any other combination, and a
// number outside the patterns or the filled records, does nothing; false then.
bool SetGaisanData(Design& d, int p, uint8_t runMode, int16_t option, uint8_t kind, bool ddeServer = false);
// The engine calls: mode 0 the three results of a pattern (GaisanCalcObject), mode 1 the cost
// sheet (AncDBObject), mode 2 the cost list (AncDBObject). Error 91 without the object the
// mode needs.
void RunGaisan(Design& d, uint8_t mode);
// What the price of a design of the single calculation or of the earth-retaining anchors is
// of, as its result screen and cost list say it: one anchor of each of its rows, in yen,
// drilled with the cost settings' method.
QString PriceBasisText(const Design& d);
// The drilling method of the cost settings and where it comes from, as a price or the quantity
// conditions say it after "削孔方式：": "単管（概算工事費の設定）", or "二重管（概算工事費の設定）".
QString SettingsDrillingBasis(const Design& d);
// The anchor rows and run parameters of record p of the last run (kind 2, rows 1 to the
// record's rows) without running the engine: what a cost calculation of the record prices and
// what the quantity hand-over of the single calculation takes over.
void SetLastRunRows(Design& d, int p, bool ddeServer = false);
// The rows' free lengths, drilling lengths by soil code and head lengths from the layout of
// record p of the single anchor calculation on the section (`Design::LastRunLengths`), as a
// pattern's rows take them from its result; nothing when the record was not laid out.
void SetLaidOutLengths(Design& d, int p);
// The rows of record p of an earth-retaining run (`Design::LastRunLengths`, which the pricing
// and the quantity hand-over of the record take): each of its rows one whole anchor of the
// free length the settings give (`DodomeAncInput` +104) and the record's La, drilled over both
// in the given ground (+108), no head length outside it. False (and the entry says why) when
// the free length or the ground is not given or the record has no La.
bool SetRetainingLengths(Design& d, int p);

// The drilling method of pattern p (GaisanCalcObject): the pattern's anchor rows and complete
// run parameters, then the engine's drilling information, whose method is given back in
// `drillingKind` (when asked for). The quantity conditions are not touched: the hand-over makes
// them once the soil classes are answered "数量計算へ" (results::MakeSuuryouJyouken), their method
// by the rule the engine's drilling information applies (Ostrel16::DrillingMethodOfRows).
// False when p names no pattern.
bool SetSakukouType(Design& d, int p, bool ddeServer = false, int16_t* drillingKind = nullptr);

// The cost objects of a request.
void CreateGaisanCalc(Design& d);
void ReleaseGaisanCalc(Design& d);
// A new cost database object, handed the design's cost settings.
void CreateGaisanDB(Design& d);
void ReleaseGaisanDB(Design& d);

} // namespace bas_Gaisan
