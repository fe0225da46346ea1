// The layers keep the numbers, and so the soils, of the recognition the engineer saw, whatever the
// view, the insertion allowance or the bottom the lengths are measured on. Each section below is
// the sample changed as the engineer would type it, recognised under the view it is typed in, a
// soil of its own set on the ground of each layer; then searched and priced under that view and
// after each later change. Its reference is the same ground typed with the line that ends on the
// view's edge carried on down, recognised so deep that its polygons come in the order of the
// measuring ones (so no numbering can exchange them) and soiled on the same ground, under the
// same change: every pattern must keep the reference's status, tendon, prices and its lengths by
// soil row by row.
#include "resultlist_support.h"
#include "sectionlines.h"
#include "shippedsample.h"

#include "bridge/trelin.h"
#include "layout/search.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/kekkaform.h"
#include "strata/recordlayers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

namespace {

// The layer (0-based) of the recognition the design holds whose ground holds each point: the
// polygon of the section closed at the recognition's edge that holds it, in a bracket of its own;
// -1 outside every layer.
std::vector<int> layerNumbersLayersAt(const Design& d, const std::vector<ZahyouPoint>& points)
{
    std::vector<int> out(points.size(), -1);
    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib);
    if (!lib)
        return out;
    links::TrelInSession session(*lib);
    const int count = resultlisttest::closeSectionLines(*lib, d, d.Recognised.Bottom);
    for (size_t k = 0; k < points.size(); ++k) {
        const int j = lib->FindPolygon(points[k].X, points[k].Y);
        out[k] = j < count ? j : -1;
    }
    return out;
}

struct LayerNumbersCase {
    const char* name;
    // The section as typed, before its recognition.
    std::function<void(Design&)> type;
    double viewBottom; // the view's Y start it is typed and recognised under
    int layers;        // the layers that recognition gives
    // A point of the ground of each layer: each gets a soil of its own.
    std::vector<ZahyouPoint> ground;
    // The same ground typed for the reference: the line ending on the view's edge carried on
    // straight down below every anchor.
    std::function<void(Design&)> reference;
};

// The soils set on the ground: the layer holding ground point k gets the k-th soil (砂質土, 軟岩,
// 中硬岩, 硬岩, 崩積土).
void layerNumbersSoils(Design& d, const std::vector<ZahyouPoint>& ground)
{
    static constexpr int16_t kSoils[] = {3, 8, 9, 10, 4};
    const std::vector<int> layers = layerNumbersLayersAt(d, ground);
    for (size_t k = 0; k < ground.size(); ++k) {
        ASSERT_GE(layers[k], 0) << "ground point " << k << " lies in no layer";
        d.TisouTishitu[static_cast<size_t>(layers[k])] = kSoils[k % std::size(kSoils)];
    }
}

// The reference's recognition lies at this edge, 590 m below the section: its polygons, and the
// measuring ones closed lower still, are so tall that each is numbered by the height of its top
// alone, the same at either bottom, so that no numbering of the measuring polygons can exchange
// two of its layers.
constexpr double kLayerNumbersDeep = -500;

// The sample typed as `c` says (or its reference), recognised, its soils set, then `change`d:
// its search, pattern by pattern (status, tendon, prices and the lengths by soil of every row).
std::vector<QByteArray> layerNumbersRun(const LayerNumbersCase& c, const std::function<void(Design&)>& change,
                                        bool reopen, bool reference = false, int* layers = nullptr)
{
    std::vector<QByteArray> out;
    resultlisttest::ShippedSample sample;
    EXPECT_TRUE(sample.ok);
    if (!sample.ok)
        return out;
    Design& d = sample.d;
    (reference ? c.reference : c.type)(d);
    const double bottom = reference ? kLayerNumbersDeep : c.viewBottom;
    d.DrawRange.Ystart = bottom;
    strata::RecordLayers(d, bottom); // the recognition the typing causes
    if (layers)
        *layers = static_cast<int>(d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size());
    layerNumbersSoils(d, c.ground);
    if (reopen) {
        // Saved and opened again: the layers come back with the project.
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/layers.tw16");
        msg::ScriptedMessages quiet;
        EXPECT_EQ(projectfile::Save_AncFile(d, path), projectfile::kSaved);
        d.Recognised = {};
        d.DrawRange.Ystart = 0;
        EXPECT_TRUE(projectfile::Load_AncFile(d, path).loaded);
        EXPECT_TRUE(d.Recognised.Recorded);
        EXPECT_EQ(d.Recognised.Bottom, bottom);
    }
    change(d);
    return resultlisttest::searchAndPrice(d);
}

// The bench of the second stratum line.
void layerNumbersBench(Design& d)
{
    sectionlines::setLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
}

const LayerNumbersCase kLayerNumbersCases[] = {
    // The second strata line bent into a bench, a third line from it down to the view's edge at
    // 90: two bottom blocks side by side, whose centroids change their order as they are closed
    // deeper.
    {"bench",
     [](Design& d) {
         layerNumbersBench(d);
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{35, 99}, {35, 90}});
     },
     90, 4, {{60, 116}, {60, 100}, {60, 90.5}, {10, 95}},
     [](Design& d) {
         layerNumbersBench(d);
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{35, 99}, {35, kLayerNumbersDeep}});
     }},
    // A lens of another rock inside the lowest layer, away from every anchor.
    {"lens",
     [](Design& d) {
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}});
     },
     90, 4, {{60, 116}, {60, 108}, {10, 92}, {52, 93}},
     [](Design& d) {
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}});
     }},
    // A line from 地層線① (typed 0.43 mm short of it, which it reaches) ending on the view's lower
    // edge at 100 divides the layer between the strata lines and a layer under them: five layers.
    {"line on the view's edge",
     [](Design& d) { sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{45, 107.571}, {50, 100}}); }, 100, 5,
     {{60, 116}, {40, 104}, {60, 108}, {60, 101}},
     [](Design& d) {
         sectionlines::setLine(d, sectionlines::freeStrataLine(d), {{45, 107.571}, {50, 100}, {50, kLayerNumbersDeep}});
     }},
};

// What the engineer changes afterwards: the view, the insertion allowance (which moves the
// measuring bottom), both.
const std::pair<const char*, std::function<void(Design&)>> kLayerNumbersLater[] = {
    {"as typed", [](Design&) {}},
    {"view from -50", [](Design& d) { d.DrawRange.Ystart = -50; }},
    {"view from -500", [](Design& d) { d.DrawRange.Ystart = -500; }},
    {"view from 95", [](Design& d) { d.DrawRange.Ystart = 95; }},
    {"allowance 2.0",
     [](Design& d) {
         d.AnchorageAllowanceOption = 2;
         d.AnchorageAllowance = 2.0;
     }},
    {"allowance 0.5, view from -100",
     [](Design& d) {
         d.AnchorageAllowanceOption = 0;
         d.DrawRange.Ystart = -100;
     }},
};

} // namespace

TEST(LayerNumbers, EverySoilStaysOnItsGroundWhateverTheViewTheAllowanceOrTheMeasuringBottom)
{
    for (const LayerNumbersCase& c : kLayerNumbersCases) {
        SCOPED_TRACE(c.name);
        int layers = 0;
        layerNumbersRun(c, [](Design&) {}, false, false, &layers);
        EXPECT_EQ(layers, c.layers);
        for (const auto& [what, change] : kLayerNumbersLater) {
            SCOPED_TRACE(what);
            const std::vector<QByteArray> want = layerNumbersRun(c, change, false, true);
            ASSERT_FALSE(want.empty());
            const std::vector<QByteArray> got = layerNumbersRun(c, change, false);
            ASSERT_EQ(got.size(), want.size());
            int differ = 0;
            for (size_t k = 0; k < got.size(); ++k)
                differ += got[k] != want[k] ? 1 : 0;
            EXPECT_EQ(differ, 0) << "patterns priced otherwise than on the reference's ground";
            // The same after the project was saved and opened again, then changed.
            EXPECT_EQ(layerNumbersRun(c, change, true), want);
        }
    }
}
