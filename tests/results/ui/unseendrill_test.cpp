// Ground below the edge the layers were recognised at that no recognised layer holds stops only
// the patterns whose anchors drill it. A section whose anchors drill none of it searches without
// a word and is priced, cell for cell, as the same section without that ground; where some
// patterns' anchors drill it, those patterns are "計算不能" (never priced as the soil of the layer
// above), the engineer is told the ground and the patterns with what to do, and every other
// pattern is priced as the search that recognised the ground as a layer of its own prices it.
#include "resultlist_support.h"
#include "sectionlines.h"
#include "shippedsample.h"

#include "autodesign/flow.h"
#include "layout/search.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"
#include "strata/unseenground.h"

#include "screenstandins.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A search of `d` priced as the result list prices it, with what the search told.
struct UnseenDrillSearch {
    std::vector<QByteArray> priced;
    layout::SearchOutcome outcome;
};

UnseenDrillSearch unseenDrillSearch(Design& d)
{
    UnseenDrillSearch s;
    msg::ScriptedMessages quiet;
    s.outcome = layout::Calc_AllCases(d);
    EXPECT_TRUE(s.outcome.Error.isEmpty()) << s.outcome.Error.toStdString();
    results::KekkaForm form;
    form.Load(d, true);
    s.priced = resultlisttest::pricedResults(d);
    return s;
}

// 自動計算 on `d`: the messages shown before the conditions would open, and whether they opened.
std::vector<QString> unseenDrillFlowMessages(Design& d, bool& opened)
{
    d.NorimenRangesWork = d.NorimenRanges;
    standins::SilentSectionScreen screen;
    autodesign::AutoDesignFlow flow(d, screen);
    opened = false;
    flow.Hooks.openConditions = [&](int32_t, int32_t) { return opened = true, int16_t(0); };
    msg::ScriptedMessages messages;
    flow.FlowButton(2);
    std::vector<QString> out;
    for (const auto& call : messages.calls())
        out.push_back(call.text);
    return out;
}

// The soil of each point given to the layer whose ground holds it (the section's lines closed at
// the recognition's edge, polygon i being layer i).
void unseenDrillSoilsAt(Design& d, const std::vector<std::pair<ZahyouPoint, int16_t>>& soils)
{
    const auto lib = links::TrelInLibrary::sharedQuietly();
    ASSERT_TRUE(lib);
    links::TrelInSession session(*lib);
    ASSERT_GT(resultlisttest::closeSectionLines(*lib, d, d.Recognised.Bottom), 0);
    for (const auto& [p, soil] : soils) {
        const int i = lib->FindPolygon(p.X, p.Y);
        ASSERT_TRUE(i >= 0 && i < kStratumEntries) << p.X << ", " << p.Y;
        d.TisouTishitu[static_cast<size_t>(i)] = soil;
    }
}

// The sample typed 100 m higher with its second stratum line bent into a bench and a third line
// from the bench's foot at x 35 down to 190, recognised at `edge` under the view up to `top`; its
// soils by the ground: ① 崩積土, ② 軟岩, the block under the bench's right 中硬岩, the left 砂質土.
void unseenDrillBench(Design& d, double edge, double top)
{
    sectionlines::lift(d, 100);
    sectionlines::setLine(d, 4, {{0, 199}, {35, 199}, {40, 205}, {50, 205}, {51, 191}, {75, 191}});
    sectionlines::setLine(d, 5, {{35, 199}, {35, 190}});
    d.DrawRange.Ystart = edge;
    d.DrawRange.Yend = top;
    strata::RecordLayers(d, edge);
    ASSERT_EQ(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), 4u);
    unseenDrillSoilsAt(d, {{{60, 216}, 4}, {{60, 200}, 8}, {{45, 200}, 9}, {{10, 196}, 3}});
}

// A section with ground below its recognition's edge, and the same section without it.
struct UnseenDrillCase {
    const char* name;
    std::function<void(Design&)> without;
    std::function<void(Design&)> with;
    // The ground is no recognised layer's and lies within the reach the search measures down to
    // (earlier versions refused the search for it).
    bool unseenWithinReach;
};

const UnseenDrillCase kUnseenDrillCases[] = {
    // A closed lens (48,80)–(56,84) below the sample's edge at 90, which no anchor reaches.
    {"the lens below the edge", [](Design&) {},
     [](Design& d) {
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{48, 80}, {56, 80}, {56, 84}, {48, 84}, {48, 80}});
         strata::RecordLayers(d, d.DrawRange.Ystart);
     },
     true},
    // A bedrock line some 60 m below every anchor.
    {"the deep line", [](Design&) {},
     [](Design& d) {
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{0, 20}, {70, 25}});
         strata::RecordLayers(d, d.DrawRange.Ystart);
     },
     true},
    // The bench typed at 190–330, recognised at 195–220: its ground below 195 is cut off from
    // the view, each layer going on down as its lines run.
    {"the section typed at 190-330 recognised at 195-220", [](Design& d) { unseenDrillBench(d, 190, 330); },
     [](Design& d) { unseenDrillBench(d, 195, 220); }, false},
};

} // namespace

TEST(UnseenDrill, GroundNoAnchorDrillsIsSearchedWithoutAWordAsIfItWereNotThere)
{
    for (const UnseenDrillCase& c : kUnseenDrillCases) {
        SCOPED_TRACE(c.name);
        UnseenDrillSearch without;
        {
            resultlisttest::ShippedSample sample;
            ASSERT_TRUE(sample.ok);
            ASSERT_NO_FATAL_FAILURE(c.without(sample.d));
            ASSERT_TRUE(strata::UnseenGroundOf(sample.d).empty());
            without = unseenDrillSearch(sample.d);
        }
        resultlisttest::ShippedSample sample;
        ASSERT_TRUE(sample.ok);
        Design& d = sample.d;
        ASSERT_NO_FATAL_FAILURE(c.with(d));
        EXPECT_EQ(strata::UnseenGroundOf(d).empty(), !c.unseenWithinReach);

        bool opened = false;
        EXPECT_TRUE(unseenDrillFlowMessages(d, opened).empty());
        EXPECT_TRUE(opened) << "自動計算 stopped before its conditions";

        const UnseenDrillSearch with = unseenDrillSearch(d);
        EXPECT_TRUE(with.outcome.UnseenDrilled.empty());
        ASSERT_FALSE(with.priced.empty());
        ASSERT_EQ(with.priced.size(), without.priced.size());
        for (size_t k = 0; k < with.priced.size(); ++k)
            EXPECT_EQ(with.priced[k], without.priced[k]) << "result " << k + 1;
    }
}

// A pattern the search stopped for the ground its anchors drill says so where a hand-over refuses
// it; the engine's own "計算不能" keeps its explanation.
TEST(UnseenDrill, APatternStoppedForTheGroundItDrillsSaysSoWhereAHandOverRefusesIt)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    resultlisttest::lowerBelowItsView(d);
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 6;
    const UnseenDrillSearch s = unseenDrillSearch(d);
    ASSERT_EQ(s.outcome.UnseenDrilled.size(), 1u);
    ASSERT_FALSE(s.outcome.UnseenDrilled[0].Results.empty());
    const KekkaRecord stopped = d.Results.At(s.outcome.UnseenDrilled[0].Results[0]).Record;
    EXPECT_FALSE(results::IsDesigned(stopped));
    const QString said = results::NotDesignedMessage(results::NoQuantityMessage(), stopped);
    EXPECT_TRUE(said.contains(QStringLiteral("テンドン規格「") + stopped.tendonName().trimmed()
                              + QStringLiteral("」（認識外）：アンカーが地層認識の下端より下の、"
                                               "認識された地層に属さない地盤を削孔する場合。")))
        << said.toStdString();
    EXPECT_NE(stopped.tendonName(), QStringLiteral("計算不能"));

    KekkaRecord engine;
    engine.setStatus(KekkaStatus::NotComputable);
    engine.setTendonName(KekkaStatus::text(KekkaStatus::NotComputable));
    EXPECT_EQ(StatusExplanation(engine), KekkaStatus::explanation(KekkaStatus::NotComputable));
    engine.setTd(12000.0f);
    engine.setBondLength(6.0f);
    EXPECT_EQ(StatusExplanation(engine), KekkaStatus::explanation(KekkaStatus::NotComputable));
}
