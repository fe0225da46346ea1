// The heading of the reaction-body report made from the project's records on every road and
// after a reopening: the anchor that the road which handed the body over recorded with it (the
// single design, with or without a given design force and whatever the search ranges), kept
// through the roads that lay other values into the records since, saved with the project and
// read by a fresh design; nothing guessed for a project saved without it.
#include "singlerunrig.h"

#include "design/singlebody.h"
#include "engines/reaction/hanreportinfo.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "projectfile/projectfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <map>

namespace {

// The ground rises 10 m over 20 m between points 2 and 3, where slope range 1 lies (1 : 2.00),
// and 10 m over 10 m beyond point 3, where slope range 2 lies (1 : 1.00).
void giveSection(Design& d)
{
    const std::array<ZahyouPoint, 4> ground{{{0, 0}, {10, 0}, {30, 10}, {40, 20}}};
    for (size_t i = 0; i < ground.size(); ++i)
        d.ZahyouXY.at(0, static_cast<int>(i)) = ground[i];
    d.ZahyouCount[0] = 4;
    d.NorimenRanges[0].BottomIndex = 2;
    d.NorimenRanges[0].TopIndex = 3;
    d.NorimenRanges[1].BottomIndex = 3;
    d.NorimenRanges[1].TopIndex = 4;
}

using Heading = std::map<std::string, QString>;

// The five fields of the heading as the main window's 反力体計算 makes them.
Heading headingOf(Design& d)
{
    singlebody::MakeReportHeading(d);
    const Pavek16::HanReportInfo& h = *d.HanReportData;
    return {{"method", h.AncInfo},
            {"tendon", h.TendonSpec},
            {"angle", h.Angle},
            {"diameter", h.DrillDiameter},
            {"gradient", h.SlopeGradient}};
}

// The heading a fresh design on the same engines (shared, so taken writable) makes after it has
// opened the project saved.
Heading headingAfterAReopening(Design& d)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("heading.tw16"));
    Design saved = d;
    EXPECT_EQ(projectfile::Save_AncFile(saved, path), projectfile::kSaved);
    Design again;
    again.AncEngine = d.AncEngine;
    again.HanEngine = d.HanEngine;
    again.CostEngine = d.CostEngine;
    again.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    ResetNewDesign(again);
    EXPECT_TRUE(projectfile::Load_AncFile(again, path).loaded);
    return headingOf(again);
}

// What a road since the single design lays into the records.
enum class Since {
    Nothing,
    SearchCase, // a case of the search laid out in the anchor record (30°, 2 rows at 3.0 m, pitch 1)
    Retaining,  // the earth-retaining take-over: its tendon, its own 135 mm hole over the records
};

void roadSince(Design& d, Since since)
{
    switch (since) {
    case Since::Nothing: break;
    case Since::SearchCase: {
        AncDesignRecord& anc = d.AncInput;
        anc.setInclination(25.0f);
        anc.setInclinationEnd(25.0f);
        anc.setInclinationPitch(1.0f);
        anc.setRows(4);
        anc.setHorizontalSpacing(2.5f);
        break;
    }
    case Since::Retaining:
        for (int k = 1; k <= 4; ++k)
            d.HanAuxInput.setGroupValue(HanAuxRecord::kEarthRetainingGroup, k, d.HanAuxInput.groupValue(1, k));
        d.HanInput.setTakenSpans(135.0f);
        d.HanInput.setWaleDrillDiameter(135.0f);
        d.HanInput.setWaleInclination(45.0f);
        d.HanInput.setGroupValue(1, 250.0f);
        break;
    }
}

} // namespace

// The single design of the worked example (30°, 2 rows at 3.0 m) through the real engines: the
// heading names its inclination with or without 設計アンカー力を指定 (which stores the one angle at
// pitch 1, as a search case is stored) and whether or not the search ranges hold its a, rows and
// α, with the drilling diameter it was designed with and the gradient of slope range 1; a search
// case laid out over the anchor record since, or the earth-retaining take-over with its own hole,
// changes none of it; a fresh design that opens the saved project makes the same heading.
TEST(ReportHeading, TheSingleDesignsAnchorWhateverTheTickAndTheSearchRanges)
{
    struct Case {
        const char* what;
        bool ticked;       // 設計アンカー力を指定, 250 kN an anchor
        AutoRange alphas;  // the search's inclinations (a 2.0 to 3.0 m, 2 to 4 rows)
        Since since;
    };
    const Case cases[] = {
        {"30° to 35° by 5°", false, {25, 35, 5}, Since::Nothing},
        {"ticked, inside the search ranges", true, {25, 35, 5}, Since::Nothing},
        {"ticked, outside the search ranges", true, {15, 25, 5}, Since::Nothing},
        {"ticked, inside, a search case laid out since", true, {25, 35, 5}, Since::SearchCase},
        {"ticked, inside, the earth-retaining take-over since", true, {25, 35, 5}, Since::Retaining},
        {"30° to 35° by 5°, the earth-retaining take-over since", false, {25, 35, 5}, Since::Retaining},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        designtest::SingleRunRig r(true);
        giveSection(r.d);
        r.d.AutoRangeA = {2.0, 3.0, 0.5};
        r.d.AutoRangeRows = {2, 4, 1};
        r.d.AutoRangeAlpha = c.alphas;
        AncDesignRecord& anc = r.d.AncInput;
        if (c.ticked) {
            anc.setTdSiteiFlag(-1);
            anc.setTdSitei(250.0f);
        } else {
            anc.setInclinationEnd(35.0f);
            anc.setInclinationPitch(5.0f);
        }
        r.cmd->Begin();
        msg::ScriptedMessages messages;
        ASSERT_TRUE(r.cmd->cmdButton_Click(2));
        for (const msg::Request& m : messages.calls())
            ADD_FAILURE() << m.text.toStdString();
        ASSERT_EQ(r.d.AncEngine->Run().count(), 1);
        const Ostrel16::RunDesignRow& row = r.d.AncEngine->Run().row(1);
        ASSERT_TRUE(row.usable());
        roadSince(r.d, c.since);

        const Heading expected{{"method", QStringLiteral("グラウンドアンカー工")},
                               {"tendon", row.tendonName},
                               {"angle", QStringLiteral("30")},
                               {"diameter", vb::CStr(row.drillDiameter)},
                               {"gradient", QStringLiteral("2.00")}};
        EXPECT_FALSE(row.tendonName.isEmpty());
        EXPECT_EQ(headingOf(r.d), expected);
        EXPECT_EQ(headingAfterAReopening(r.d), expected);
    }
}

// A pattern's range recorded with its body: the pattern's inclination though several were
// searched, the drilling diameter the list shows (the conditions' fixed one over the pattern's),
// and the gradient of its own slope range though the ranges differ; in the process and after a
// reopening.
TEST(ReportHeading, ARangesAnchorWithItsOwnInclinationAndSlopeRange)
{
    for (const int16_t fixedDrill : {int16_t(0), int16_t(135)}) {
        SCOPED_TRACE(fixedDrill);
        designtest::SingleRunRig r(true);
        giveSection(r.d);
        r.d.AutoRangeAlpha = {15, 35, 5};
        r.d.AncInput.setSakukoukeiType(fixedDrill != 0 ? 1 : 0);
        r.d.AncInput.setSakukoukeiValue(fixedDrill);
        KekkaRecord k;
        k.setInclination(27.5f);
        k.setDrillDiameter(115);
        // The pattern's tendon as the range window's fill leaves it in the records.
        for (int32_t g : {HanAuxRecord::kSlopeAnchorGroup, HanAuxRecord::kSlopeAnchorCopyGroup}) {
            const std::array<int16_t, 4> codes{1, 10, 1, 1};
            for (int v = 1; v <= 4; ++v)
                r.d.HanAuxInput.setGroupValue(g, v, codes[static_cast<size_t>(v - 1)]);
        }
        singlebody::RecordRangeAnchor(r.d, k, 1);
        const Heading expected{{"method", QStringLiteral("グラウンドアンカー工")},
                               {"tendon", QStringLiteral("2S15.2")},
                               {"angle", QStringLiteral("27.5")},
                               {"diameter", fixedDrill != 0 ? QStringLiteral("135") : QStringLiteral("115")},
                               {"gradient", QStringLiteral("1.00")}};
        EXPECT_EQ(headingOf(r.d), expected);
        EXPECT_EQ(headingAfterAReopening(r.d), expected);
    }
}

// A project saved without a recorded anchor (by an earlier version): the method and the tendon
// of the records; the gradient only when every slope range has the same; the inclination and
// drilling diameter, which such a file does not hold, blank rather than guessed from the anchor
// record. Nothing at all for a project without a slope anchor in its records.
TEST(ReportHeading, AProjectSavedWithoutTheAnchorGuessesNothing)
{
    struct Case {
        const char* what;
        bool tendon;     // a slope anchor in the reaction-body records
        bool twoRanges;  // slope range 2 of another gradient
        const char* method;
        const char* gradient;
    };
    const Case cases[] = {
        {"one slope range", true, false, "グラウンドアンカー工", "2.00"},
        {"slope ranges of two gradients", true, true, "グラウンドアンカー工", ""},
        {"no slope anchor", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        designtest::SingleRunRig r(true);
        giveSection(r.d);
        if (!c.twoRanges)
            r.d.NorimenRanges[1] = NorimenRange();
        // The anchor record holds the single design's values as an earlier version left them.
        r.d.AncInput.setInclination(20.0f);
        r.d.AncInput.setInclinationEnd(30.0f);
        r.d.AncInput.setInclinationPitch(5.0f);
        r.d.HanInput.setTakenSpans(115.0f);
        r.d.HanInput.setTakenTendonValue(200.0f);
        r.d.HanInput.setGroupValue(1, 200.0f);
        if (c.tendon) {
            const std::array<int16_t, 4> codes{1, 10, 1, 1};
            for (int v = 1; v <= 4; ++v)
                r.d.HanAuxInput.setGroupValue(HanAuxRecord::kSlopeAnchorGroup, v, codes[static_cast<size_t>(v - 1)]);
        }
        ASSERT_FALSE(r.d.SlopeBodyAnchor.recorded());
        const Heading expected{{"method", QString::fromUtf8(c.method)},
                               {"tendon", c.tendon ? QStringLiteral("2S15.2") : QString()},
                               {"angle", QString()},
                               {"diameter", QString()},
                               {"gradient", QString::fromUtf8(c.gradient)}};
        EXPECT_EQ(headingOf(r.d), expected);
        EXPECT_EQ(headingAfterAReopening(r.d), expected);
    }
}

// A heading a road set earlier in the process (here a range's pattern at 27.5°) gives way to the
// records when the report is made; a stale heading is cleared when the records name no anchor.
// The report's other values are the engine's and stay.
TEST(ReportHeading, AHeadingSetEarlierInTheProcessGivesWayToTheRecords)
{
    designtest::SingleRunRig r(true);
    giveSection(r.d);
    r.d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    Pavek16::HanReportInfo& h = *r.d.HanReportData;
    h.AncInfo = QStringLiteral("グラウンドアンカー工");
    h.TendonSpec = QStringLiteral("4S12.7");
    h.Angle = QStringLiteral("27.5");
    h.DrillDiameter = QStringLiteral("135");
    h.SlopeGradient = QStringLiteral("1.50");
    h.AncValue = QStringLiteral("209.82");
    const Heading none{{"method", QString()}, {"tendon", QString()}, {"angle", QString()},
                       {"diameter", QString()}, {"gradient", QString()}};
    EXPECT_EQ(headingOf(r.d), none);
    EXPECT_EQ(r.d.HanReportData->AncValue, QStringLiteral("209.82"));
}
