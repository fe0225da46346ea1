// The fit records exchanged with the reaction-body engine: their field tables.
#include "recordtest.h"

#include "records/fitrecords.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

#define TF_RECORD Pavek16::FitFrameRecord
const std::vector<Probe> kFrameProbes = {
#include "probes_begin.h"
#include "records/fitframerecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Pavek16::FitHeibanRecord
const std::vector<Probe> kHeibanProbes = {
#include "probes_begin.h"
#include "records/fitheibanrecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Pavek16::FitJyujiRecord
const std::vector<Probe> kJyujiProbes = {
#include "probes_begin.h"
#include "records/fitjyujirecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Pavek16::FitRenzokuRecord
const std::vector<Probe> kRenzokuProbes = {
#include "probes_begin.h"
#include "records/fitrenzokurecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Pavek16::FitRcPlateRecord
const std::vector<Probe> kRcPlateProbes = {
#include "probes_begin.h"
#include "records/fitrcplaterecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD Pavek16::FitNijiRecord
const std::vector<Probe> kNijiProbes = {
#include "probes_begin.h"
#include "records/fitnijirecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD

const std::vector<Expected> kFrame = {
    {"BeamWidth", 0},
    {"BeamHeight", 2},
    {"Pitches", 4, 2, 4},
    {"Spans", 12, 2, 2},
    {"OverhangA", 16, 2, 4},
    {"OverhangB", 24, 2, 4},
    {"Td", 32},
    {"BoxOutD1", 36},
    {"HanOption", 40},
    {"Found", 42},
    {"Spec1Name", 44},
    {"Spec1No", 48},
    {"Spec2Name", 52},
    {"Spec2No", 56},
    {"SectionCode", 72},
    {"SectionValues", 76, 2, 4},
};

const std::vector<Expected> kHeiban = {
    {"SectionSize1", 0},
    {"TendonValue", 2},
    {"OverhangA", 4, 2, 4},
    {"OverhangB", 12, 2, 4},
    {"Td", 20},
    {"KasouhariType", 24},
    {"KasouhariLimit", 26},
    {"BoxOutD1", 28},
    {"HanOption", 32},
    {"Found", 34},
    {"SectionSize2", 36},
    {"Spec1Name", 40},
    {"Spec1No", 44},
    {"Spec2Name", 48},
    {"Spec2No", 52},
    {"SectionCode", 68},
    {"SectionValues", 72, 2, 4},
};

const std::vector<Expected> kJyuji = {
    {"SectionSize1", 0},
    {"SectionSize2", 2},
    {"OverhangA", 4, 2, 4},
    {"OverhangB", 12, 2, 4},
    {"Td", 20},
    {"BoxOutD1", 24},
    {"HanOption", 28},
    {"Found", 30},
    {"Spec1Name", 32},
    {"Spec1No", 36},
    {"Spec2Name", 40},
    {"Spec2No", 44},
    {"SectionCode", 60},
    {"SectionValues", 64, 2, 4},
};

const std::vector<Expected> kRenzoku = {
    {"SectionSize1", 0},
    {"TendonValue", 2},
    {"Pitches", 4, 2, 4},
    {"Spans", 12, 2, 2},
    {"OverhangA", 16, 2, 4},
    {"OverhangB", 24, 2, 4},
    {"Td", 32},
    {"KasouhariType", 36},
    {"KasouhariLimit", 38},
    {"BoxOutD1", 40},
    {"HanOption", 44},
    {"Found", 46},
    {"SectionSize2", 48},
    {"Spec1Name", 52},
    {"Spec1No", 56},
    {"Spec2Name", 60},
    {"Spec2No", 64},
    {"SectionCode", 80},
    {"SectionValues", 84, 2, 4},
};

const std::vector<Expected> kRcPlate = {
    {"RoomLength", 0},
    {"MaxSides", 4, 2, 4},
    {"HaichiType", 12},
    {"Flags", 14, 2, 2},
    {"TrialSides", 20, 2, 4},
    {"Td", 28},
    {"Found", 32},
    {"ProductCode", 34},
    {"ProductName2", 36},
    {"PlateLength", 40},
    {"PlateSize", 44},
    {"Spec1Name", 48},
    {"Spec1No", 52},
    {"Spec2Name", 56},
    {"Spec2No", 60},
    {"PlateLengths", 64, 2, 4},
    {"GroundPressure", 72},
};

const std::vector<Expected> kNiji = {
    {"RoomLength", 0},
    {"Spaces", 4, 2, 4},
    {"MaxSides", 12, 2, 4},
    {"HaichiType", 20},
    {"Flags", 22, 2, 2},
    {"TrialSides", 28, 2, 4},
    {"Td", 36},
    {"Found", 40},
    {"ProductCode", 42},
    {"ProductName", 44},
    {"ProductSizes", 48, 2, 4},
    {"PlateLengths", 56, 2, 4},
    {"ProductValue1", 64},
    {"ProductValue2", 68},
    {"PlateSize", 72},
    {"ProductValue3", 76},
    {"ProductFlag", 80},
    {"ProductValue4", 84},
    {"MinSizeUse", 88},
    {"MinSize", 92},
    {"NoneHaichi", 100},
    {"SemiSquare45", 102},
    {"MinByAnchorForce", 104},
    {"ResultCode", 106},
};

} // namespace

TEST(FitRecords, FieldsLieWhereTheEngineReadsThem)
{
    checkRecordFields<Pavek16::FitFrameRecord>(kFrameProbes, kFrame);
    checkRecordFields<Pavek16::FitHeibanRecord>(kHeibanProbes, kHeiban);
    checkRecordFields<Pavek16::FitJyujiRecord>(kJyujiProbes, kJyuji);
    checkRecordFields<Pavek16::FitRenzokuRecord>(kRenzokuProbes, kRenzoku);
    checkRecordFields<Pavek16::FitRcPlateRecord>(kRcPlateProbes, kRcPlate);
    checkRecordFields<Pavek16::FitNijiRecord>(kNijiProbes, kNiji);
}
