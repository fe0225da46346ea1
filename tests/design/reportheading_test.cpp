// The heading of the reaction-body report made from the project's own records, as after an open,
// a new project or an older file: what each road leaves in the records names the anchor, a field
// the records cannot give stays empty, and a heading a road made in this process stays.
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

void setTendonCodes(Design& d, std::array<int16_t, 4> codes)
{
    for (int k = 1; k <= 4; ++k)
        d.HanAuxInput.setGroupValue(HanAuxRecord::kSlopeAnchorGroup, k, codes[static_cast<size_t>(k - 1)]);
}

} // namespace

TEST(ReportHeading, MadeFromTheRecordsOfTheRoadThatHandedTheBodyOver)
{
    struct Case {
        const char* road;
        std::array<int16_t, 4> codes; // steel, method, standard, tendon number
        float drill;                  // the drilling diameter recorded with the body
        const char* method;
        const char* tendon;
        const char* angle;
        const char* diameter;
        const char* gradient; // of slope range 1
    };
    const Case cases[] = {
        // The single design's take-over: its tendon, its inclination and drilling diameter.
        {"single design", {1, 10, 1, 1}, 115, "グラウンドアンカー工", "2S15.2", "20", "115", "2.00"},
        // A range's hand-over records the tendon only: no inclination is guessed.
        {"range hand-over", {1, 10, 1, 1}, 0, "グラウンドアンカー工", "2S15.2", "", "", "2.00"},
        // A tendon the master does not know is not named.
        {"unknown tendon", {1, 10, 7, 1}, 135, "グラウンドアンカー工", "", "20", "135", "2.00"},
        // Nothing designed: the records name no anchor, and nothing is made.
        {"new project", {0, 0, 0, 0}, 0, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Design d = headingDesign();
        setTendonCodes(d, c.codes);
        d.HanInput.setTakenSpans(c.drill);
        d.AncInput.setInclination(20.0f);
        singlebody::MakeReportHeading(d);
        ASSERT_TRUE(d.HanReportData);
        const Pavek16::HanReportInfo& h = *d.HanReportData;
        EXPECT_EQ(h.AncInfo, QString::fromUtf8(c.method));
        EXPECT_EQ(h.TendonSpec, QString::fromUtf8(c.tendon));
        EXPECT_EQ(h.Angle, QString::fromUtf8(c.angle));
        EXPECT_EQ(h.DrillDiameter, QString::fromUtf8(c.diameter));
        EXPECT_EQ(h.SlopeGradient, QString::fromUtf8(c.gradient));
    }
}

// The heading the road of this process set for the body it handed over (here a range's pattern
// at 27.5°) is the report's: the records do not replace it.
TEST(ReportHeading, AHeadingMadeInThisProcessStays)
{
    Design d = headingDesign();
    setTendonCodes(d, {1, 10, 1, 1});
    d.HanInput.setTakenSpans(115);
    d.AncInput.setInclination(20.0f);
    d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    d.HanReportData->AncInfo = QStringLiteral("グラウンドアンカー工");
    d.HanReportData->TendonSpec = QStringLiteral("4S12.7");
    d.HanReportData->Angle = QStringLiteral("27.5");
    d.HanReportData->DrillDiameter = QStringLiteral("135");
    d.HanReportData->SlopeGradient = QStringLiteral("1.50");
    const Pavek16::HanReportInfo before = *d.HanReportData;
    singlebody::MakeReportHeading(d);
    EXPECT_EQ(d.HanReportData->TendonSpec, before.TendonSpec);
    EXPECT_EQ(d.HanReportData->Angle, before.Angle);
    EXPECT_EQ(d.HanReportData->DrillDiameter, before.DrillDiameter);
    EXPECT_EQ(d.HanReportData->SlopeGradient, before.SlopeGradient);
}
