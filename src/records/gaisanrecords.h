#pragma once
// The records that cross between the program and the cost engine.
//
// The program fills the input rows (`GaisanInput`: anchor rows and reaction-body rows) and
// the run parameters (`GaisanMode`) and hands them to the engine by reference; the engine
// fills `GaisanResult`. Their byte offsets are the interface: `GaisanAncRow` holds no text and
// is an exact structure (the static checks below pin every offset); `GaisanHanRow` and
// `GaisanMode` hold texts and are record images (rec::RecordImage) whose fields the engine
// prices are declared in records/gaisanhanrow.fields and records/gaisanmode.fields.
//
// Unset and "cannot be computed" values: amounts -9999999 (kNoAmount), quantities and daily
// outputs -9E+10 (kNoQuantity), days -9E+10 for "no value at all" and -1 for "cannot be
// worked out", the scaffold area -1E+308.
#include "records/recordfields.h"
#include "platform/recordimage.h"
#include "platform/vbraise.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel16 {

// An amount in yen that cannot be computed.
constexpr int32_t kNoAmount = -9999999;
// A quantity, output or day count that has no value at all (single precision).
constexpr float kNoQuantity = -9E+10f;
// Days that could not be worked out.
constexpr float kNoDays = -1.0f;
// Largest amount a 32-bit result carries; anything above becomes kNoAmount.
constexpr double kMaxAmount = 999999999.0;

// Number of rows of each input array (rows 1 to 500).
constexpr int kGaisanRowCount = 500;

// ---------------------------------------------------------------------------------------------
// One anchor row of the design (184 bytes). Lengths in m unless the name says otherwise.
struct GaisanAncRow {
    int16_t SteelCode = 0;        // +0   steel code of the cost tables, -1 when none
    int16_t SteelSize1 = 0;       // +2
    int16_t SteelSize2 = 0;       // +4
    int16_t SteelCount = 0;       // +6   strands (elements) of the tendon, -1 when not countable
    uint8_t TendonFlag = 0;       // +8   byte of the tendon record, handed on
    uint8_t Padding1 = 0;
    int16_t DrillDiameter = 0;    // +10  mm
    float PlateThickness = 0;     // +12  bearing-plate thickness
    float TendonLengthA = 0;      // +16  lengths of the tendon record (m), handed on
    float TendonLengthB = 0;      // +20
    float TendonLengthC = 0;      // +24
    int16_t RestraintSetting = 0; // +28  anchorage-body restraint (0 standard, 1 long)
    int16_t Padding2 = 0;
    float SurplusLength = 0;      // +32  tensioning surplus length (extra tendon length)
    float FreeLength = 0;         // +36
    float BondLength = 0;         // +40  La
    int16_t HanCostType = 0;      // +44  reaction-body cost type of the row's group
    int16_t Padding3 = 0;
    float HeadLength = 0;         // +48  length outside the strata at the head (not drilled)
    float DrillLengths[13] = {};  // +52  drilling length per soil code 0..12 (1..10 used)
    uint8_t PitchFilled = 0;      // +104 1 once the spacing block is filled
    uint8_t Padding4[3] = {};
    float AnchorsPer10m = 0;      // +108 anchors per 10 m of slope width
    float Spacing = 0;            // +112 horizontal spacing
    float Unfilled = 0;           // +116 not filled
    float Td[2] = {};             // +120 design anchor force, kN; GaisanMode +1 picks one
    int16_t Rows = 0;             // +128 rows m of the design
    int16_t Padding5 = 0;
    uint8_t TendonCode = 0;       // +132 code of the tendon record, handed on
    uint8_t ExtensionKits = 0;    // +133
    int16_t Padding6 = 0;
    float CoreClosureLength = 0;  // +136
    float PlateWidth = 0;         // +140 bearing-plate width (side length)
    float TendonValueA = 0;       // +144 values of the tendon record, handed on
    int16_t OptionCode = 0;       // +148 option code of the tendon kind
    int16_t Padding7 = 0;
    float TendonValueB = 0;       // +152
    float TendonValueC = 0;       // +156
    float TendonValueD = 0;       // +160
    int16_t AnchorageMethod = 0;  // +164 0 wedge, 1 wedge-nut
    int16_t Padding8 = 0;
    float TendonValueE = 0;       // +168
    float WedgeRestraintLength = 0; // +172
    double ScaffoldArea = 0;      // +176 scaffold section area per row, m2; -1E+308 unset
};

static_assert(sizeof(GaisanAncRow) == 184);
static_assert(offsetof(GaisanAncRow, DrillDiameter) == 10);
static_assert(offsetof(GaisanAncRow, RestraintSetting) == 28);
static_assert(offsetof(GaisanAncRow, SurplusLength) == 32);
static_assert(offsetof(GaisanAncRow, HanCostType) == 44);
static_assert(offsetof(GaisanAncRow, HeadLength) == 48);
static_assert(offsetof(GaisanAncRow, DrillLengths) == 52);
static_assert(offsetof(GaisanAncRow, PitchFilled) == 104);
static_assert(offsetof(GaisanAncRow, AnchorsPer10m) == 108);
static_assert(offsetof(GaisanAncRow, Td) == 120);
static_assert(offsetof(GaisanAncRow, Rows) == 128);
static_assert(offsetof(GaisanAncRow, ExtensionKits) == 133);
static_assert(offsetof(GaisanAncRow, PlateWidth) == 140);
static_assert(offsetof(GaisanAncRow, OptionCode) == 148);
static_assert(offsetof(GaisanAncRow, AnchorageMethod) == 164);
static_assert(offsetof(GaisanAncRow, WedgeRestraintLength) == 172);
static_assert(offsetof(GaisanAncRow, ScaffoldArea) == 176);

// ---------------------------------------------------------------------------------------------
// One reaction-body group (300 bytes; texts at +160, +164, +168 and +188).
class GaisanHanRow : public rec::RecordImage {
public:
    GaisanHanRow();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

#include "records/fields_accessors.h"
#include "records/gaisanhanrow.fields"
#include "records/fields_end.h"
};

// ---------------------------------------------------------------------------------------------
// The run parameters of one call (48 bytes; a text at +28).
class GaisanMode : public rec::RecordImage {
public:
    GaisanMode();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();

#include "records/fields_accessors.h"
#include "records/gaisanmode.fields"
#include "records/fields_end.h"
};

// ---------------------------------------------------------------------------------------------
// The two input arrays, rows 1 to 500 each.
class GaisanInput {
public:
    GaisanInput();

    // Row i (1 to 500); error 9 outside.
    GaisanAncRow& anc(int i);
    const GaisanAncRow& anc(int i) const;
    GaisanHanRow& han(int i);
    const GaisanHanRow& han(int i) const;

private:
    std::vector<GaisanAncRow> anc_;
    std::vector<GaisanHanRow> han_;
};

// ---------------------------------------------------------------------------------------------
// One result of the cost engine (60 bytes in the engine's record; the five arrays are owned
// by the record and copied with it). Amounts are yen per 10 m of slope width.
struct GaisanResult {
    int16_t WorkKind = -1;            // +0  0 anchor, 1 reaction body, 2 maintenance
    int16_t MissingCount = 0;         // +2  line items without a price or output
    int32_t Reserved4 = 0;            // +4
    int32_t AnchorCost = kNoAmount;   // +8  anchor work
    std::vector<int32_t> AnchorRowCosts; // +12 cost of one anchor of each row, row order
    int32_t HanCost = kNoAmount;      // +16 reaction-body work
    std::vector<int32_t> HanGroupCosts; // +20 per reaction-body group
    float DrillLength = kNoQuantity;  // +24 drilled length per 10 m, m
    float GroutVolume = kNoQuantity;  // +28 grout per 10 m, m3
    float HanQuantity = kNoQuantity;  // +32 reaction-body quantity per 10 m (m of frame, m2 of plate or pieces)
    int32_t MaintCost = kNoAmount;    // +36 maintenance over the service period
    std::vector<int32_t> MaintGroupValues; // +40 maintenance of one anchor, per group
    float AnchorDays = kNoQuantity;   // +44
    std::vector<float> AnchorRowDays; // +48 days per row (per 10 m)
    float HanDays = kNoQuantity;      // +52
    std::vector<float> HanGroupDays;  // +56 days per group
};

// ---------------------------------------------------------------------------------------------
// One row of the cost settings screen per registered tendon specification: three texts
// filled by the anchor engine, then four 16-bit values (the first from the anchor engine,
// the second to fourth the tendon specification's values; the third and fourth are its maintenance
// values, -1 = not entered).
struct GaisanCostRow {
    QString Text1;
    QString Text2;
    QString Text3;
    int16_t Value1 = 0;
    int16_t Value2 = 0;
    int16_t Value3 = -1;
    int16_t Value4 = -1;
    friend bool operator==(const GaisanCostRow&, const GaisanCostRow&) = default;
};

} // namespace Ostrel16
