// The search through the program's section screen, which draws every case on its view while the
// search measures it, comes to the figures of the same search without a screen, result for
// result: every result of the sample with φ12.7 registered beside φ15.2, of the realistic cut
// slope with two tendons and of the sample typed with a bench, a lens and a line on the view's
// edge. Earlier versions redrew the whole section inside the measuring bracket of the first case,
// and the slip surface read for that drawing emptied the bridge library's measuring polygons:
// every later result of that case had every length by soil 0 and lost its drilling price.
#include "../../layout/layout_support.h"
#include "../../results/ui/shippedsample.h"
#include "../../results/ui/typedsections.h"
#include "searchfigures.h"
#include "sectionlines.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "engines/cost/ancdb.h"
#include "layout/search.h"
#include "layout/unseenstop.h"
#include "model/design.h"
#include "platform/messages.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"
#include "strata/unseenground.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Registers the tendon `type` of the first specification's group and method beside it, as the
// anchor settings register another standard of the method.
void screenFiguresRegisterBeside(Design& d, int16_t type)
{
    AncDesignRecord& r = d.AncInput;
    const int n = r.tendonCount();
    r.setTendonGroup(n, r.tendonGroup(0));
    r.setTendonMethod(n, r.tendonMethod(0));
    r.setTendonType(n, type);
    for (int k = 0; k < 2; ++k) {
        r.setTendonValue(n, k, r.tendonValue(0, k));
        r.setTendonText(n, k, r.tendonText(0, k));
        r.setTendonMaintenance(n, k, r.tendonMaintenance(0, k));
    }
    r.setTendonCostValue(n, r.tendonCostValue(0));
    r.setTendonEngineData(n, AncDesignRecord::newTendonEngineData());
    r.setTendonCount(static_cast<int16_t>(n + 1));
}

// The standard of the first specification's method whose name holds `name`; -1 for none.
int16_t screenFiguresStandardNamed(const Design& d, const QString& name)
{
    const AncDesignRecord& r = d.AncInput;
    for (int16_t type = 0; type < 40; ++type) {
        QString plate, method, standard;
        int16_t flag = 0;
        if (d.AncEngine->GetTendonInfo(r.tendonGroup(0), r.tendonMethod(0), type, plate, method, standard, flag)
            && standard.contains(name))
            return type;
    }
    return -1;
}

// The search of design `d` through the section screen: 自動計算 (配置条件) with the conditions
// standing confirmed; the result list's opening is only recorded. The messages shown are kept in
// `shown`; without it none may be shown.
void screenFiguresSearchOnScreen(Design& d, std::vector<QString>* shown = nullptr)
{
    shell::ProgramState state;
    state.WindowSizes = {0, 8895, 12630, 0};
    shellui::SectionScreen screen(d, state);
    screen.ShowModeless();
    ASSERT_NE(screen.window(), nullptr);
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*screen.window());
    ASSERT_NE(parts, nullptr);
    autodesign::AutoDesignFlow& flow = parts->flow();
    flow.Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
    int opened = 0;
    flow.Later.openResultList = [&opened](int16_t) { ++opened; };
    msg::ScriptedMessages messages;
    flow.FlowButton(2);
    if (shown) {
        for (const auto& call : messages.calls())
            shown->push_back(call.text);
    } else {
        ASSERT_TRUE(messages.calls().empty()) << messages.calls().front().text.toStdString();
    }
    EXPECT_EQ(opened, 1) << "the search did not end in the result list";
    ASSERT_GT(d.Results.KekkaCount, 0);
}

// Searched through the screen, then again without it on the same design: the same figures.
void screenFiguresCompare(Design& d, const std::string& what)
{
    ASSERT_GT(d.AncInput.tendonCount(), 1) << what << ": each case is to be designed with two tendons";
    ASSERT_NO_FATAL_FAILURE(screenFiguresSearchOnScreen(d));
    const std::vector<testsupport::ResultFigures> onScreen = testsupport::pricedSearchFigures(d);
    msg::ScriptedMessages quiet;
    const layout::SearchOutcome out = layout::Calc_AllCases(d);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    const std::vector<testsupport::ResultFigures> without = testsupport::pricedSearchFigures(d);
    testsupport::expectSameFigures(without, onScreen, d, what);
    int designed = 0;
    for (int k = 0; k < d.Results.KekkaMasterCount; ++k)
        designed += d.Results.KekkaMasterList[static_cast<size_t>(k)].status() == 0 ? 1 : 0;
    std::cout << "  " << what << ": " << without.size() << " results, " << designed << " designed\n";
}

} // namespace

TEST(ScreenFigures, TheSampleWithTwelveSevenBesideFifteenTwoHasOnScreenTheFiguresOfTheSearchWithoutIt)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    const int16_t twelveSeven = screenFiguresStandardNamed(sample.d, QStringLiteral("12.7"));
    ASSERT_GE(twelveSeven, 0) << "the master offers no φ12.7 of the sample's method";
    screenFiguresRegisterBeside(sample.d, twelveSeven);
    screenFiguresCompare(sample.d, "the sample, φ12.7 beside φ15.2");
}

TEST(ScreenFigures, TheRealisticSectionsWithTwoTendonsHaveOnScreenTheFiguresOfTheSearchWithoutIt)
{
    ASSERT_TRUE(layouttest::bridge());
    for (const double mirror : {1.0, -1.0}) {
        Design d;
        layouttest::buildRealistic(d, mirror);
        auto costMaster = std::make_shared<Ostrel16::AncDB>();
        costMaster->SetAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        d.AncMasterDB = costMaster;
        d.AutoRangeAlpha = {20, 35, 5};
        screenFiguresRegisterBeside(d, 0); // φ12.7 beside φ15.2 in the test master
        screenFiguresCompare(d, mirror > 0 ? "the realistic section" : "the realistic section mirrored");
    }
}

// The sample (its ground a slope with a berm) typed as the engineer would type it: a strata line
// bent into a bench, a lens, a line ending on the view's lower edge; each recognised under the
// view it is typed in, its soils set, φ12.7 registered beside φ15.2.
TEST(ScreenFigures, TheTypedSectionsHaveOnScreenTheFiguresOfTheSearchWithoutIt)
{
    for (const typedsections::LayerNumbersCase& c : typedsections::kLayerNumbersCases) {
        resultlisttest::ShippedSample sample;
        ASSERT_TRUE(sample.ok);
        Design& d = sample.d;
        const int16_t twelveSeven = screenFiguresStandardNamed(d, QStringLiteral("12.7"));
        ASSERT_GE(twelveSeven, 0);
        screenFiguresRegisterBeside(d, twelveSeven);
        c.type(d);
        d.DrawRange.Ystart = c.viewBottom;
        strata::RecordLayers(d, c.viewBottom); // the recognition the typing causes
        c.soils(d);
        screenFiguresCompare(d, c.name);
    }
}

// The sample typed 110 m lower and recognised at the default view (Y 0 to 100): the rock under
// its second stratum line lies wholly below that edge, no layer the engineer saw. Searched
// through the screen, the patterns whose anchors drill it are named in one message before the
// result list opens, and every figure is that of the search without the screen.
TEST(ScreenFigures, PatternsDrillingGroundOfNoLayerAreNamedOnScreenAndTheFiguresAreThoseOfTheSearchWithoutIt)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    resultlisttest::lowerBelowItsView(d);
    ASSERT_EQ(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), 2u);
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 6;
    std::vector<QString> shown;
    ASSERT_NO_FATAL_FAILURE(screenFiguresSearchOnScreen(d, &shown));
    const std::vector<testsupport::ResultFigures> onScreen = testsupport::pricedSearchFigures(d);
    msg::ScriptedMessages quiet;
    const layout::SearchOutcome out = layout::Calc_AllCases(d);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    ASSERT_EQ(out.UnseenDrilled.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], layout::UnseenDrilledMessage(d, out.UnseenDrilled));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("地層線 ②の下、標高 -3.333 m 以深"))) << shown[0].toStdString();
    const std::vector<testsupport::ResultFigures> without = testsupport::pricedSearchFigures(d);
    testsupport::expectSameFigures(without, onScreen, d, "the rock below the edge");
}
