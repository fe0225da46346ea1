// A search on the realistic section with a third strata line, 地層線③ from (75,100) to 地層線②
// (y = 93 + x/5) at (40,101), the wedge between them 中硬岩 under ② 砂礫 and above 軟岩: typed
// 0.39 mm short of ② at (40.002, 101.000) (② runs through (40.002, 101.0004)), the search drills
// the same soils and prices every pattern as with the end on ②.
#include "layout_support.h"

#include "layout/search.h"
#include "strata/groundarea.h"
#include "strata/layercarry.h"
#include "model/design.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A point of each layer and the soil it is given.
struct ReachingLineProbe {
    ZahyouPoint At;
    int16_t Soil;
};
const ReachingLineProbe kReachingLineProbes[] = {{{60, 115}, 4}, {{60, 107}, 6}, {{60, 103}, 9}, {{60, 95}, 8}};

// The realistic section with ③ ending at `end`, recognised at the view's edge, each layer given
// its soil.
Design reachingLineDesign(const ZahyouPoint& end)
{
    Design d;
    layouttest::buildRealistic(d);
    layouttest::setLine(d, 5, {{75, 100}, {end.X, end.Y}});
    d.AutoRangeA = {2.0, 2.5, 0.5};
    d.AutoRangeRows = {4, 6, 2};
    d.AutoRangeAlpha = {20, 30, 5};
    (void)strata::RecogniseLayers(d, d.DrawRange.Ystart);
    const std::vector<strata::GroundShape> ground = strata::LayerGroundsOf(d, d.Recognised);
    EXPECT_EQ(ground.size(), 4u);
    for (const ReachingLineProbe& p : kReachingLineProbes)
        for (size_t i = 0; i < ground.size(); ++i)
            if (ground[i].Holds(p.At))
                d.TisouTishitu[i] = p.Soil;
    return d;
}

} // namespace

TEST(ReachingLine, AnEndTypedShortOfASlopingLineIsSearchedAsTheEndOnIt)
{
    ASSERT_TRUE(layouttest::bridge());
    msg::ScriptedMessages quiet;
    Design on = reachingLineDesign({40, 101});
    Design shortOf = reachingLineDesign({40.002, 101.000});
    EXPECT_EQ(shortOf.TisouTishitu, on.TisouTishitu);
    const layout::SearchOutcome a = layout::Calc_AllCases(on);
    const layout::SearchOutcome b = layout::Calc_AllCases(shortOf);
    ASSERT_TRUE(a.Error.isEmpty()) << a.Error.toStdString();
    ASSERT_TRUE(b.Error.isEmpty()) << b.Error.toStdString();
    ASSERT_GT(on.Results.KekkaList.size(), 0u);
    ASSERT_EQ(shortOf.Results.KekkaList.size(), on.Results.KekkaList.size());
    double wedge = 0;
    for (size_t k = 0; k < on.Results.KekkaList.size(); ++k) {
        EXPECT_TRUE(shortOf.Results.KekkaList[k] == on.Results.KekkaList[k]) << "result " << k + 1;
        EXPECT_TRUE(shortOf.Results.KekkaCostList[k] == on.Results.KekkaCostList[k]) << "result " << k + 1;
        const auto x = shortOf.Results.CaseStrataLengths[k], y = on.Results.CaseStrataLengths[k];
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(x[i], y[i], 1e-3) << "result " << k + 1 << " entry " << i;
        for (int r = 0; r < caseslots::kRowSlots; ++r)
            wedge += y[static_cast<size_t>(9 * caseslots::kRowSlots + r)];
    }
    // The anchors drill the wedge: the end that bounds it matters to the prices.
    EXPECT_GT(wedge, 0);
}
