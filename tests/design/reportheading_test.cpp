// The heading of the reaction-body report made from the project's own records on every road and
// after an open, a new project or an older file: what each road leaves in the records names the
// anchor, a field the records cannot give stays empty, and a heading set earlier in the process
// gives way to the records.
#include "../engines/anchor/anchor_support.h"

#include "design/singlebody.h"
#include "engines/reaction/hanreportinfo.h"
#include "model/design.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A design over the test master whose ground rises 10 m over 20 m between points 2 and 3 and
// whose slope range 1 lies there (gradient 1 : 2.00).
Design headingDesign()
{
    Design d;
    d.AncEngine = anchortest::makeEngine();
    const std::array<ZahyouPoint, 3> ground{{{0, 0}, {10, 0}, {30, 10}}};
    for (size_t i = 0; i < ground.size(); ++i)
        d.ZahyouXY.at(0, static_cast<int>(i)) = ground[i];
    d.ZahyouCount[0] = 3;
    d.NorimenRanges[0].TopIndex = 3;
    d.NorimenRanges[0].BottomIndex = 2;
    return d;
}

void setTendonCodes(Design& d, std::array<int16_t, 4> codes, int32_t group = HanAuxRecord::kSlopeAnchorGroup)
{
    for (int k = 1; k <= 4; ++k)
        d.HanAuxInput.setGroupValue(group, k, codes[static_cast<size_t>(k - 1)]);
}

// What the roads leave in the records.
enum class Road {
    None,
    Single,          // the single design: its plate twice, its drilling diameter 115
    Range,           // a range's hand-over: no plate, no diameter
    SingleRetaining, // the single design, then the earth-retaining take-over (its own 135 hole)
    RangeRetaining,  // a range's hand-over, then the earth-retaining take-over
};

void leave(Design& d, Road road)
{
    if (road == Road::None)
        return;
    setTendonCodes(d, {1, 10, 1, 1});
    const bool single = road == Road::Single || road == Road::SingleRetaining;
    d.HanInput.setTakenTendonValue(single ? 200.0f : 0.0f);
    d.HanInput.setGroupValue(1, single ? 200.0f : 0.0f);
    d.HanInput.setTakenSpans(single ? 115.0f : 0.0f);
    if (road == Road::SingleRetaining || road == Road::RangeRetaining) {
        setTendonCodes(d, {1, 10, 1, 1}, HanAuxRecord::kEarthRetainingGroup);
        d.HanInput.setTakenSpans(135.0f);
        d.HanInput.setWaleDrillDiameter(135.0f);
        d.HanInput.setGroupValue(1, 250.0f);
        d.HanInput.setWalePlateSide(250.0f);
    }
}

// The anchor record as the single design leaves it (20° to 30° by 5°, 3 rows at 2.5 m), or with
// a case of the search laid out over it (30°, 6 rows at 3.0 m).
void anchorRecord(Design& d, bool searchCase)
{
    d.AutoRangeA = {2.0, 3.0, 0.5};
    d.AutoRangeRows = {2, 6, 1};
    AncDesignRecord& anc = d.AncInput;
    anc.setInclination(searchCase ? 30.0f : 20.0f);
    anc.setInclinationEnd(30.0f);
    anc.setInclinationPitch(searchCase ? 1.0f : 5.0f);
    anc.setRows(searchCase ? 6 : 3);
    anc.setHorizontalSpacing(searchCase ? 3.0f : 2.5f);
}

} // namespace

TEST(ReportHeading, MadeFromTheRecordsOfTheRoadThatHandedTheBodyOver)
{
    struct Case {
        const char* what;
        Road road;
        bool searchCase;     // a case of the search laid out over the anchor record since
        AutoRange alphas;    // the search's inclinations
        int16_t fixedDrill;  // the layout conditions' fixed drilling diameter, 0 none
        const char* angle;
        const char* diameter;
        const char* gradient; // of the slope ranges
    };
    const Case cases[] = {
        // The single design: the start of its inclination range and the diameter taken over.
        {"single design", Road::Single, false, {15, 30, 5}, 0, "20", "115", "2.00"},
        // A search case over its anchor record: the inclination is no longer known.
        {"single design, a search since", Road::Single, true, {15, 30, 5}, 0, "", "115", "2.00"},
        // The earth-retaining take-over wrote its 135 over the 115: the anchor record tells the
        // registered diameter of the tendon while it holds the single design's values ...
        {"single design, earth-retaining since", Road::SingleRetaining, false, {15, 30, 5}, 0, "20", "115", "2.00"},
        // ... and nothing once a search case lies over them.
        {"single design, earth-retaining and a search since", Road::SingleRetaining, true, {15, 30, 5}, 0, "", "",
         "2.00"},
        // A range's pattern: the registered diameter, the one inclination of the search ranges.
        {"range", Road::Range, true, {25, 25, 5}, 0, "25", "115", "2.00"},
        // Several inclinations searched: the pattern's is not kept; a fixed diameter is the pattern's.
        {"range, several inclinations", Road::Range, false, {15, 30, 5}, 135, "", "135", "2.00"},
        // The earth-retaining take-over after a range changes nothing of the slope body.
        {"range, earth-retaining since", Road::RangeRetaining, false, {25, 25, 5}, 0, "25", "115", "2.00"},
        // Nothing designed: the records name no anchor.
        {"new project", Road::None, false, {15, 30, 5}, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design d = headingDesign();
        leave(d, c.road);
        anchorRecord(d, c.searchCase);
        d.AutoRangeAlpha = c.alphas;
        d.AncInput.setSakukoukeiType(c.fixedDrill != 0 ? 1 : 0);
        d.AncInput.setSakukoukeiValue(c.fixedDrill);
        singlebody::MakeReportHeading(d);
        ASSERT_TRUE(d.HanReportData);
        const Pavek16::HanReportInfo& h = *d.HanReportData;
        const bool named = c.road != Road::None;
        EXPECT_EQ(h.AncInfo, named ? QStringLiteral("グラウンドアンカー工") : QString());
        EXPECT_EQ(h.TendonSpec, named ? QStringLiteral("2S15.2") : QString());
        EXPECT_EQ(h.Angle, QString::fromUtf8(c.angle));
        EXPECT_EQ(h.DrillDiameter, QString::fromUtf8(c.diameter));
        EXPECT_EQ(h.SlopeGradient, QString::fromUtf8(c.gradient));
    }
}

// Slope ranges of other gradients: a range's body cannot tell which was its own, the single
// design's is range 1's.
TEST(ReportHeading, ARangesBodyNamesTheGradientOnlyWhenTheSlopeRangesShareIt)
{
    for (const Road road : {Road::Single, Road::Range}) {
        Design d = headingDesign();
        // Range 2 over ground rising 10 m over 10 m beyond point 3 (1 : 1.00).
        d.ZahyouXY.at(0, 3) = {40, 20};
        d.ZahyouCount[0] = 4;
        d.NorimenRanges[1].TopIndex = 4;
        d.NorimenRanges[1].BottomIndex = 3;
        leave(d, road);
        anchorRecord(d, false);
        singlebody::MakeReportHeading(d);
        EXPECT_EQ(d.HanReportData->SlopeGradient, road == Road::Single ? QStringLiteral("2.00") : QString());
    }
}

// A heading a road set earlier in the process (here a range's pattern at 27.5°) gives way to the
// records when the report is made, as a program that opens the saved project makes it; a stale
// heading is cleared when the records name no anchor.
TEST(ReportHeading, AHeadingSetEarlierInTheProcessGivesWayToTheRecords)
{
    for (const Road road : {Road::Single, Road::None}) {
        Design d = headingDesign();
        leave(d, road);
        anchorRecord(d, false);
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
        d.HanReportData->AncInfo = QStringLiteral("グラウンドアンカー工");
        d.HanReportData->TendonSpec = QStringLiteral("4S12.7");
        d.HanReportData->Angle = QStringLiteral("27.5");
        d.HanReportData->DrillDiameter = QStringLiteral("135");
        d.HanReportData->SlopeGradient = QStringLiteral("1.50");
        d.HanReportData->AncValue = QStringLiteral("209.82");
        singlebody::MakeReportHeading(d);
        Design opened = headingDesign();
        leave(opened, road);
        anchorRecord(opened, false);
        singlebody::MakeReportHeading(opened);
        const Pavek16::HanReportInfo& h = *d.HanReportData;
        const Pavek16::HanReportInfo& o = *opened.HanReportData;
        EXPECT_EQ(h.AncInfo, o.AncInfo);
        EXPECT_EQ(h.TendonSpec, o.TendonSpec);
        EXPECT_EQ(h.Angle, o.Angle);
        EXPECT_EQ(h.DrillDiameter, o.DrillDiameter);
        EXPECT_EQ(h.SlopeGradient, o.SlopeGradient);
        EXPECT_EQ(h.AncValue, QStringLiteral("209.82")); // not a heading field: the engine's
    }
}
