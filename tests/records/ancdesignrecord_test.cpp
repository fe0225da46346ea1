// AncDesignRecord: its field table against the fixture, its index rules and its engine data.
#include "recordfixtures.h"
#include "recordtest.h"

#include "records/designrecords.h"

#include <gtest/gtest.h>

#include <functional>

using namespace recordfixtures;
using namespace recordtest;
using testsupport::errorOf;

namespace {

// The field file is included between two helper headers that turn its entries into probes, and
// TF_RECORD names the record they are for. It must be defined before these includes and is removed
// after them, so the name does not leak into later code.
#define TF_RECORD AncDesignRecord
const std::vector<Probe> kProbes = {
#include "probes_begin.h"
#include "records/ancdesignrecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD

// The places of the fields as the engines see them.
const std::vector<Expected> kExpected = {
    {"SiteName", 0},
    {"SurveyLineName", 4},
    {"Remarks", 8},
    {"DesignKind", 12},
    {"DesignStandard", 13},
    {"Pr", 16, 2, 4},
    {"SlipGradient", 24},
    {"HorizontalSpacing", 28},
    {"Rows", 32},
    {"Inclination", 36},
    {"InclinationEnd", 40},
    {"InclinationPitch", 44},
    {"DrillOption", 48},
    {"FixedDrillDiameter", 50},
    {"TdSiteiFlag", 52},
    {"TdSitei", 56},
    {"TdLimitFlag", 60},
    {"TdLimit", 64},
    {"VerticalGiven", 68},
    {"VerticalSpacing", 72},
    {"EntryFlag", 80, 2, 8},
    {"EntryValue", 84, 2, 8},
    {"StepValue", 96},
    {"PlannedSafetyFactor", 100},
    {"RetainingFreeLength", 104},
    {"RetainingSoil", 108},
    {"FormulaKind", 116},
    {"PullEffect", 124},
    {"TighteningEffect", 125},
    {"FrictionKind", 126},
    {"TanPhi", 128},
    {"TendonGroup", 132, 33, 32},
    {"TendonMethod", 134, 33, 32},
    {"TendonType", 136, 33, 32},
    {"TendonValue", 140, 33, 32, 2, 4},
    {"TendonText", 148, 33, 32, 2, 4},
    {"TendonCostValue", 156, 33, 32},
    {"TendonMaintenance", 158, 33, 32, 2, 2},
    {"TendonCount", 1188},
    {"AnchorRank", 1190},
    {"SkinFriction", 1192, 2, 16},
    {"AllowableFriction", 1196, 2, 16},
    {"EntrySafetyFactor", 1200, 2, 16},
    {"RestraintSetting", 1224},
    {"FrictionIncreaseRate", 1232, 33, 60},
    {"SakukoukeiType", 3220},
    {"SakukoukeiValue", 3222},
    {"TendonEngineValue", 1240, 33, 60},
};


} // namespace

TEST(AncDesignRecord, FieldsLieWhereTheEnginesReadThem)
{
    // An expected place is an offset, followed by pairs of count and stride for arrays.
    // TendonValue, at 140 with 33 x 32 and 2 x 4, puts value 1 of entry 2 at 140 + 64 + 4 = 208.
    const AncDesignRecord fromFile = readFixture<AncDesignRecord>("anc");
    checkRecordFields<AncDesignRecord>(kProbes, kExpected, &fromFile);
}

TEST(AncDesignRecord, UnitPairsTakeAnyOtherUnitSystemAsSI)
{
    AncDesignRecord r;
    // Unit system 2 is neither 0 nor 1 and lands in slot 1, so slot 0 keeps its 0.
    r.setPr(2, 150.0f);
    r.setSkinFriction(3, 0.5f);
    EXPECT_EQ(r.pr(1), 150.0f);
    EXPECT_EQ(r.pr(0), 0.0f);
    EXPECT_EQ(r.skinFriction(1), 0.5f);
    EXPECT_EQ(AncDesignRecord::unitIndex(0), 0);
    EXPECT_EQ(AncDesignRecord::unitIndex(-1), 1);
    // Fs of the design is the one of the first entry.
    r.setEntrySafetyFactor(0, 2.5f);
    r.setEntrySafetyFactor(1, 3.0f);
    EXPECT_EQ(r.safetyFactor(), 2.5f);
}

TEST(AncDesignRecord, IndexesOutsideTheTablesRaise9)
{
    AncDesignRecord r;
    // Entries run from 0 to 32 and pairs from 0 to 1, and 3224 is the first offset past the
    // record. Raw access is checked against the fields too: offset 14 falls between DesignStandard
    // at 13 and Pr at 16, and 138 lies between TendonType at 136 and TendonValue at 140.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"tendon 33", [&] { r.tendonGroup(33); }},
        {"tendon -1", [&] { r.setTendonType(-1, 1); }},
        {"tendon value 2", [&] { r.tendonValue(0, 2); }},
        {"tendon text 2", [&] { r.tendonText(0, 2); }},
        {"maintenance 2", [&] { r.tendonMaintenance(0, 2); }},
        {"entry 2", [&] { r.entryFlag(2); }},
        {"engine entry 33", [&] { r.tendonEngineData(33); }},
        {"offset 3224", [&] { r.u8(3224); }},
        {"padding at 14", [&] { r.i16(14); }},
        {"padding of a tendon entry", [&] { r.i16(132 + 6); }},
        {"padding of an engine entry", [&] { r.u8(1232 + 18); }},
    };
    for (const auto& [what, fn] : cases)
        EXPECT_EQ(errorOf(fn), vb::ErrSubscript) << what;
}

TEST(AncDesignRecord, EngineDataAndEntriesBeyondTheCountSurviveARoundTrip)
{
    AncDesignRecord r = readFixture<AncDesignRecord>("anc");
    ASSERT_EQ(r.tendonCount(), 3);
    // Entry 20 lies past the count of 3, so a write that stopped at the count would lose it.
    r.setTendonText(20, 1, QStringLiteral("未登録の行"));
    // Offset 1232 + 60 x 32 + 56 = 3208 is the last four-byte piece of the last engine entry.
    r.setRaw(1232 + 60 * 32 + 56, QByteArray("\x01\x02\x03\x04", 4));
    vb::BinaryFile f;
    r.write(f);
    // Writing leaves the position at the end, so it must be set back before reading.
    f.seek(0);
    AncDesignRecord back;
    back.read(f);
    EXPECT_EQ(back.tendonText(20, 1), QStringLiteral("未登録の行"));
    EXPECT_EQ(back.tendonGroup(32), r.tendonGroup(32));
    EXPECT_EQ(back.tendonEngineData(32)[2], QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(back.raw(1228, 4), r.raw(1228, 4));
    EXPECT_EQ(back, r);
}

// The engine data of a specification moves as a whole, its padding untouched.
TEST(AncDesignRecord, TendonEngineDataMovesWhole)
{
    const AncDesignRecord fromFile = readFixture<AncDesignRecord>("anc");
    AncDesignRecord r;
    r.setTendonEngineData(5, fromFile.tendonEngineData(1));
    // An engine entry takes 60 bytes and is compared in three pieces: 18 bytes at 0, 33 at 20 and
    // 4 at 56. The bytes between the pieces are padding and are left out.
    EXPECT_EQ(r.raw(1232 + 5 * 60, 18), fromFile.raw(1232 + 60, 18));
    EXPECT_EQ(r.raw(1232 + 5 * 60 + 20, 33), fromFile.raw(1232 + 60 + 20, 33));
    EXPECT_EQ(r.raw(1232 + 5 * 60 + 56, 4), fromFile.raw(1232 + 60 + 56, 4));
    // The entry before it must stay untouched, which a wrong stride would show.
    EXPECT_EQ(r.tendonEngineData(4), AncDesignRecord().tendonEngineData(4));

    // A new entry has a rate of 1 and zeros elsewhere. Once the rate is set to 0 the record equals
    // an empty one, which also proves that the data copied in above was fully replaced.
    r.setTendonEngineData(5, AncDesignRecord::newTendonEngineData());
    EXPECT_EQ(r.frictionIncreaseRate(5), 1.0f);
    r.setFrictionIncreaseRate(5, 0.0f);
    EXPECT_EQ(r, AncDesignRecord()); // everything else of a new entry is 0
}

TEST(AncDesignRecord, ANegativeTextCountHalfwayLeavesTheRecordAndPosition)
{
    const QByteArray bad = fixture(QStringLiteral("anc_negtext.img"));
    const AncDesignRecord before = readFixture<AncDesignRecord>("anc");
    // Starts with real content, so a field changed by the failed read would show in the
    // comparison.
    AncDesignRecord r = before;
    vb::BinaryFile f(bad);
    // A failed read must be all or nothing: the position goes back to 0 and the record keeps its
    // old values, so no half-read design is left.
    EXPECT_EQ(errorOf([&] { r.read(f); }), vb::ErrInputPastEnd);
    EXPECT_EQ(f.pos(), 0);
    EXPECT_EQ(r, before);
}
