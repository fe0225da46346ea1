// The result records of the engines and the cost records: their field tables.
#include "recordtest.h"

#include "records/ancrecords.h"
#include "records/gaisanrecords.h"
#include "records/kekkarecord.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

#define TF_RECORD KekkaRecord
const std::vector<Probe> kKekkaProbes = {
#include "probes_begin.h"
#include "records/kekkarecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD KekkaCostRecord
const std::vector<Probe> kKekkaCostProbes = {
#include "probes_begin.h"
#include "records/kekkacostrecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Ostrel16::AncLimits
const std::vector<Probe> kLimitsProbes = {
#include "probes_begin.h"
#include "records/anclimits.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD AncTendonResult
const std::vector<Probe> kTendonResultProbes = {
#include "probes_begin.h"
#include "records/anctendonresult.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Ostrel16::GaisanHanRow
const std::vector<Probe> kHanRowProbes = {
#include "probes_begin.h"
#include "records/gaisanhanrow.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Ostrel16::GaisanMode
const std::vector<Probe> kModeProbes = {
#include "probes_begin.h"
#include "records/gaisanmode.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD

const std::vector<Expected> kKekka = {
    {"Rows", 0},
    {"HorizontalSpacing", 4},
    {"VerticalSpacing", 8},
    {"Inclination", 12},
    {"Td", 16},
    {"AnchorKind", 20},
    {"TendonName", 24},
    {"Lsa", 28},
    {"La", 32},
    {"BondLength", 36},
    {"OverLimitFlag", 40},
    {"StrandCount", 42},
    {"TendonDiameter", 44},
    {"AllowableForce", 48},
    {"Perimeter", 52},
    {"DrillDiameter", 60},
    {"ProductName", 68},
    {"CaptionPrefix", 72},
    {"AnchorMethod", 76},
    {"Tys", 80},
    {"Tus", 88},
    {"BondStress", 96},
    {"TysCoefficient", 104},
    {"TusCoefficient", 112},
    {"AnchorClass", 120},
    {"TendonNumber", 122},
    {"RankText", 124},
    {"TendonType", 128},
    {"FrictionUsed", 132},
    {"EffectText", 136},
    {"EffectFactor", 140},
    {"SafetyFactorUsed", 148},
    {"ScaffoldArea", 156},
    {"Status", 164},
    {"EntryIndex", 166},
    {"SlipAngle", 168},
    {"ValidFlag", 176},
};

const std::vector<Expected> kKekkaCost = {
    {"FreeLength", 0},
    {"BondLength", 8},
    {"SectionLength", 16},
    {"LengthPer10m", 24},
    {"AnchorCost", 32},
    {"BodyQuantity", 36},
    {"BodyCost", 40},
    {"MaintenanceCost", 44},
    {"AnchorDays", 48},
    {"BodyDays", 52},
    {"TotalDays", 56},
};

const std::vector<Expected> kLimits = {
    {"SearchAlphaMin", 0},
    {"SearchAlphaMax", 4},
    {"SingleAlphaMin", 8},
    {"SingleAlphaMax", 12},
    {"RetainingAlphaMin", 16},
    {"RetainingAlphaMax", 20},
    {"TdCalcLimit", 24},
    {"BondLengthMax", 32},
    {"BondLengthMin", 36},
    {"BondLengthUnit", 40},
    {"FreeLengthMin", 48},
    {"FreeLengthMax", 52},
    {"Class6LaMax", 72},
};

const std::vector<Expected> kTendonResult = {
    {"StandardPosition", 0},
    {"NamePosition", 2},
    {"Rows", 4},
    {"Spacing", 8},
    {"SteelCode", 12},
    {"MethodCode", 14},
    {"StandardCode", 16},
    {"TendonNumber", 18},
    {"StrandCount", 20},
    {"BondLength", 24},
    {"TendonFlag", 28},
    {"Td", 32, 2, 4},
    {"DrillDiameter", 42},
    {"RestraintSetting", 44},
    {"TdChoice", 45},
    {"SurplusLength", 48},
    {"CouplerMan", 52},
    {"CouplerRng", 56},
    {"PlateSide", 60},
    {"PlateThickness", 64},
    {"CouplerFix", 76},
    {"TendonCode", 80},
    {"ExtensionKits", 88},
    {"CoreClosureLength", 92},
    {"BearingBodies", 96},
    {"TendonValueB", 100},
    {"TendonValueC", 104},
    {"ReinjectionHoses", 108},
    {"OptionCode", 112},
    {"InspectionInterval", 114},
    {"LiftOffShare", 116},
    {"WedgeTipLength", 120},
    {"WedgeRestraintLength", 124},
};

const std::vector<Expected> kHanRow = {
    {"CostType", 0},
    {"CostClass", 2},
    {"CostNumber", 4},
    {"GroupRows", 8},
    {"SpanCount", 12},
    {"RowsLessOne", 16},
    {"VerticalPitch", 20},
    {"HorizontalPitch", 24},
    {"Length1", 28},
    {"Length2", 36},
    {"OverhangLeft", 32},
    {"OverhangRight", 40},
    {"SectionWidth", 44},
    {"SectionHeight", 48},
    {"ProductValue", 52},
    {"ProductSizeA", 56},
    {"ProductSizeB", 60},
    {"PlateLength2", 64},
    {"PlateSpecNo", 68},
    {"SmallBeamWidth", 100},
    {"SmallBeamHeight", 104},
    {"SmallBeamSpacing", 128},
    {"PitchFilled", 132},
    {"AnchorsPer10m", 136},
    {"AnchorSpacing", 140},
    {"RoundedRows", 156},
    {"ProtectionName", 160},
    {"ProtectionText", 164},
    {"ProtectionUnit", 168},
    {"ProtectionQuantity", 172},
    {"ProtectionUnitPrice", 176},
    {"ProtectionOutput", 180},
    {"ProtectionAmount", 184},
    {"ProtectionRemark", 188},
    {"Type17Value1", 192},
    {"Type17Value2", 196},
    {"Type17Code", 200},
    {"Type17Length", 204},
    {"ProductValue4", 208},
    {"ProductOption", 212},
    {"ProductValue2", 216},
    {"ReactionBodyOption", 220},
    {"BackfillValue1", 222},
    {"BackfillValue5", 224},
    {"BackfillValue4", 226},
    {"BackfillList1", 228, 5, 4},
    {"BackfillList2", 248, 5, 4},
    {"BackfillValue2", 268},
    {"BackfillValue3", 270},
    {"BackfillList3", 272, 5, 4},
    {"AuxReal", 292},
};

const std::vector<Expected> kMode = {
    {"WorkKind", 0},
    {"TdChoice", 1},
    {"PatternRun", 2},
    {"AnchorRowCount", 4},
    {"HanRowCount", 6},
    {"Version", 8},
    {"Td", 12},
    {"InspectionInterval", 20},
    {"LiftOffShare", 22},
    {"RunSetting", 24},
    {"EngineText", 28},
    {"EngineLong", 32},
    {"RunCode", 36, 3, 2},
    {"OptionCode", 42},
};

} // namespace

TEST(ResultRecords, FieldsLieWhereTheEnginesReadThem)
{
    checkRecordFields<KekkaRecord>(kKekkaProbes, kKekka);
    checkRecordFields<KekkaCostRecord>(kKekkaCostProbes, kKekkaCost);
    checkRecordFields<Ostrel16::AncLimits>(kLimitsProbes, kLimits);
    checkRecordFields<AncTendonResult>(kTendonResultProbes, kTendonResult);
    checkRecordFields<Ostrel16::GaisanHanRow>(kHanRowProbes, kHanRow);
    checkRecordFields<Ostrel16::GaisanMode>(kModeProbes, kMode);
}

// The two Td values of a tendon result: 0 the first, any other index the second.
TEST(ResultRecords, TendonResultTdPair)
{
    AncTendonResult t;
    t.setTd(0, 1.0f);
    t.setTd(3, 2.0f);
    EXPECT_EQ(t.td(0), 1.0f);
    EXPECT_EQ(t.td(1), 2.0f);
}
