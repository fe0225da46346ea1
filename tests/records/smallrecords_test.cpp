// The smaller design records: HanAuxRecord, GaisanSettings and SaveEnvRecord.
#include "recordfixtures.h"
#include "recordtest.h"

#include "records/designrecords.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

using namespace recordfixtures;
using namespace recordtest;
using testsupport::errorOf;

namespace {

#define TF_RECORD HanAuxRecord
const std::vector<Probe> kAuxProbes = {
#include "probes_begin.h"
#include "records/hanauxrecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD GaisanSettings
const std::vector<Probe> kGaisanProbes = {
#include "probes_begin.h"
#include "records/gaisansettings.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD
#define TF_RECORD SaveEnvRecord
const std::vector<Probe> kSaveEnvProbes = {
#include "probes_begin.h"
#include "records/saveenvrecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD

const std::vector<Expected> kAux = {
    {"EngineValue", 0, 2, 4},
    {"EngineCode", 8},
    {"EngineReal", 12},
    {"EngineOption", 20},
    {"GroupValue", 22, 4, 12, 6, 2},
    {"ShapeCode22", 70},
    {"ShapeCode23", 72},
};

const std::vector<Expected> kGaisan = {
    {"OldAssociationMethod", 0},
    {"DrillingKind", 1},
    {"AssemblyKind", 2},
    {"ProductivityFile", 4},
    {"UnitPriceFile", 8},
    {"AnchorageMethod", 12},
    {"MaintenanceOn", 14},
    {"RunOptionA", 16},
    {"RunOptionB", 18},
    {"UnusedCodeA", 20},
    {"UnusedCodeB", 22},
    {"UnusedLong", 24},
    {"MaintenanceSetting", 28},
    {"UnusedCodeC", 30},
    {"UnusedRealA", 32},
    {"UnusedRealB", 40},
    {"AnchorScreenValueA", 48},
    {"AnchorScreenValueB", 50},
    {"RunSetting", 52},
    {"EngineText", 56},
    {"EngineLong", 60},
    {"RunCode", 64, 3, 2},
    {"ConstructionDaysOn", 70},
    {"UnusedCode", 72, 3, 2},
    {"UnusedSingle", 80},
    {"RelocationOn", 84},
    {"RelocationLength", 88},
    {"ScaffoldOn", 96},
    {"ScaffoldWidth", 100},
    {"ScaffoldHeight", 108},
    {"PedestalOn", 116},
};

const std::vector<Expected> kSaveEnv = {
    {"EnvText", 0, 5, 4},
    {"VersionText", 0},
    {"OsText", 4},
    {"MemoryLoadText", 8},
    {"TotalMemoryText", 12},
    {"FreeMemoryText", 16},
};


} // namespace

TEST(HanAuxRecord, FieldsLieWhereTheEnginesReadThem)
{
    const HanAuxRecord fromFile = readFixture<HanAuxRecord>("hanaux");
    checkRecordFields<HanAuxRecord>(kAuxProbes, kAux, &fromFile);
}

TEST(HanAuxRecord, GroupsAreCopiedWhole)
{
    HanAuxRecord r = readFixture<HanAuxRecord>("hanaux");
    r.copyGroup(HanAuxRecord::kEarthRetainingCopyGroup, HanAuxRecord::kEarthRetainingGroup);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(r.groupValue(3, k), 40 + k);
        EXPECT_EQ(r.groupValue(4, k), 40 + k);
        EXPECT_EQ(r.groupValue(2, k), 20 + k);
    }
    EXPECT_EQ(r.shapeCode22(), 1);
    EXPECT_EQ(errorOf([&] { r.groupValue(5, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { r.groupValue(1, 7); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { r.copyGroup(0, 1); }), vb::ErrSubscript);
    EXPECT_EQ(errorOf([&] { r.i16(74); }), vb::ErrSubscript); // trailing padding
}

TEST(GaisanSettings, FieldsLieWhereTheEnginesReadThem)
{
    const GaisanSettings fromFile = readFixture<GaisanSettings>("gaisan");
    checkRecordFields<GaisanSettings>(kGaisanProbes, kGaisan, &fromFile);
    EXPECT_EQ(fromFile.scaffoldHeight(), vb::kUnsetDouble);
}

TEST(SaveEnvRecord, FiveTexts)
{
    const SaveEnvRecord fromFile = readFixture<SaveEnvRecord>("saveenv");
    checkRecordFields<SaveEnvRecord>(kSaveEnvProbes, kSaveEnv, &fromFile);
    EXPECT_EQ(fromFile.envText(3), fromFile.totalMemoryText());
}
