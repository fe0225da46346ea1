// The reaction-body group record: its field table and what a copy and a clear keep.
#include "recordtest.h"

#include "records/hangrouprecord.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

#define TF_RECORD Pavek16::HanGroupRecord
const std::vector<Probe> kGroupProbes = {
#include "probes_begin.h"
#include "records/hangrouprecord.fields"
#include "records/fields_end.h"
};
#undef TF_RECORD

const std::vector<Expected> kGroup = {
    {"Reserved0", 0},
    {"TateSpan", 2},
    {"YokoSpan", 4},
    {"Length1", 8},
    {"Length2", 16},
    {"SectionYoko", 24},
    {"SectionTate", 28},
    {"Spec1Name", 32},
    {"Spec1No", 36},
    {"Spec2Name", 40},
    {"Spec2No", 44},
    {"ScreenValues", 48, 4, 4},
    {"SectionCode", 76},
    {"SectionValues", 80, 2, 4},
    {"RebarValue1", 88},
    {"RebarValue2", 90},
    {"ProductName", 92},
    {"TatePitch", 96},
    {"YokoPitch", 104},
    {"RemainLength", 112},
    {"GroupCount", 120},
    {"HaridashiLeftValue", 124},
    {"HaridashiRightValue", 132},
    {"ProductType", 140},
    {"ProductCode", 142},
    {"ProductName2", 144},
    {"ProductSizes", 148, 2, 4},
    {"ProductValue1", 156},
    {"ProductValue2", 160},
    {"ProductValue3", 164},
    {"ProductFlag", 168},
    {"ProductOption", 170},
    {"ProductValue4", 172},
    {"TendonValue", 180},
    {"TdValue", 188},
    {"Type17Value1", 196},
    {"Type17Value2", 200},
    {"Type17Code", 204},
    {"Type17Length", 208},
};

} // namespace

TEST(HanGroupRecord, FieldsLieWhereTheReadersTakeThem)
{
    EXPECT_EQ(Pavek16::HanGroupRecord::recordLayout().memorySize(), 212);
    checkRecordFields<Pavek16::HanGroupRecord>(kGroupProbes, kGroup);
}

TEST(HanGroupRecord, ClearEmptiesTextsReferencesAndMembers)
{
    Pavek16::HanGroupRecord g;
    g.setTateSpan(3);
    g.setSpec1Name(QStringLiteral("D13"));
    g.setRemainLength(12.5);
    g.Members = {1, 2, 3};
    g.Refs.DanmenCommonRef = std::make_shared<Pavek16::DanmenCommon>();

    Pavek16::HanGroupRecord copy = g;
    EXPECT_EQ(copy.Spec1Name(), QStringLiteral("D13"));
    EXPECT_EQ(copy.Members.size(), 3u);
    EXPECT_EQ(copy.Refs.DanmenCommonRef, g.Refs.DanmenCommonRef); // shared, not copied

    g.Clear();
    EXPECT_EQ(g.TateSpan(), 0);
    EXPECT_TRUE(g.Spec1Name().isEmpty());
    EXPECT_EQ(g.RemainLength(), 0.0);
    EXPECT_TRUE(g.Members.empty());
    EXPECT_FALSE(g.Refs.DanmenCommonRef);
    EXPECT_EQ(copy.TateSpan(), 3); // the copy keeps its own values
}
