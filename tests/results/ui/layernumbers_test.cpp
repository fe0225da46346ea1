// The layers keep the numbers, and so the soils, of the recognition the engineer saw, whatever the
// view, the insertion allowance or the bottom the lengths are measured on. Each section below is
// the sample changed as the engineer would type it, recognised under the view it is typed in, its
// soils set on the layers that recognition numbers; then searched and priced under that view and
// after each later change: every pattern keeps its status, tendon, prices and its lengths by soil
// row by row.
#include "resultlist_support.h"
#include "shippedsample.h"

#include "layout/search.h"
#include "links/stratabottom.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/kekkaform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The first strata line (3 to 22) without points.
int layerNumbersFreeLine(const Design& d)
{
    for (int line = 3; line <= 22; ++line)
        if (d.ZahyouCount[static_cast<size_t>(line)] == 0)
            return line;
    return -1;
}

void layerNumbersSetLine(Design& d, int line, const std::vector<ZahyouPoint>& pts)
{
    for (size_t i = 0; i < pts.size(); ++i)
        d.ZahyouXY.at(line, static_cast<int>(i)) = pts[i];
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(pts.size());
}

// The layer (0-based) whose recognised inner point lies in the box, -1 for none.
int layerNumbersLayerIn(const Design& d, double x0, double y0, double x1, double y1)
{
    const std::vector<ZahyouPoint>& inner = d.Recognised.Inner.value();
    for (size_t i = 0; i < inner.size(); ++i)
        if (inner[i].X > x0 && inner[i].X < x1 && inner[i].Y > y0 && inner[i].Y < y1)
            return static_cast<int>(i);
    return -1;
}

struct LayerNumbersCase {
    const char* name;
    // The section as typed, before its recognition.
    std::function<void(Design&)> type;
    double viewBottom; // the view's Y start it is typed and recognised under
    int layers;        // the layers that recognition gives
    // The soils set on those layers.
    std::function<void(Design&)> soils;
    // What the engineer changes afterwards.
    std::vector<std::pair<const char*, std::function<void(Design&)>>> afterwards;
};

// The sample typed as `c` says, recognised, its soils set, then `change`d: its search, pattern by
// pattern (status, tendon, prices and the lengths by soil of every row).
std::vector<QByteArray> layerNumbersRun(const LayerNumbersCase& c, const std::function<void(Design&)>& change,
                                        bool reopen, int* layers = nullptr)
{
    std::vector<QByteArray> out;
    resultlisttest::ShippedSample sample;
    EXPECT_TRUE(sample.ok);
    if (!sample.ok)
        return out;
    Design& d = sample.d;
    c.type(d);
    d.DrawRange.Ystart = c.viewBottom;
    links::RecordLayers(d, c.viewBottom); // the recognition the typing causes
    if (layers)
        *layers = static_cast<int>(d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size());
    c.soils(d);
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
        EXPECT_EQ(d.Recognised.Bottom, c.viewBottom);
    }
    change(d);
    msg::ScriptedMessages quiet;
    const layout::SearchOutcome o = layout::Calc_AllCases(d);
    EXPECT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
    results::KekkaForm form;
    form.Load(d, true);
    for (QByteArray& b : resultlisttest::pricedResults(d))
        out.push_back(std::move(b));
    return out;
}

const LayerNumbersCase kLayerNumbersCases[] = {
    // The second strata line bent into a bench, a third line from it down to the view's edge at
    // 90: two bottom blocks side by side, the fourth layer 砂質土.
    {"bench",
     [](Design& d) {
         layerNumbersSetLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
         layerNumbersSetLine(d, layerNumbersFreeLine(d), {{35, 99}, {35, 90}});
     },
     90, 4, [](Design& d) { d.TisouTishitu[3] = 3; },
     {{"view from -50", [](Design& d) { d.DrawRange.Ystart = -50; }},
      {"view from -100", [](Design& d) { d.DrawRange.Ystart = -100; }},
      {"view from -500", [](Design& d) { d.DrawRange.Ystart = -500; }},}},
    // A lens of another rock inside the lowest layer, away from every anchor.
    {"lens",
     [](Design& d) {
         layerNumbersSetLine(d, layerNumbersFreeLine(d), {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}});
     },
     90, 4,
     [](Design& d) {
         const int lens = layerNumbersLayerIn(d, 48, 92, 56, 94);
         ASSERT_GE(lens, 0);
         d.TisouTishitu[static_cast<size_t>(lens)] = 7;
     },
     {{"view from -100", [](Design& d) { d.DrawRange.Ystart = -100; }},
      {"view from 95", [](Design& d) { d.DrawRange.Ystart = 95; }},}},
    // A line ending on the view's lower edge at 100 divides a fourth layer; the view moved to 90
    // afterwards keeps it.
    {"line on the view's edge",
     [](Design& d) { layerNumbersSetLine(d, layerNumbersFreeLine(d), {{45, 107.571}, {50, 100}}); }, 100, 4,
     [](Design& d) {
         for (int i = 0; i < 4; ++i)
             if (d.TisouTishitu[static_cast<size_t>(i)] == 0)
                 d.TisouTishitu[static_cast<size_t>(i)] = 3;
     },
     {{"view from 90", [](Design& d) { d.DrawRange.Ystart = 90; }},
      {"view from -500", [](Design& d) { d.DrawRange.Ystart = -500; }}}},
};

} // namespace

TEST(LayerNumbers, EverySoilStaysOnItsGroundWhateverTheViewTheAllowanceOrTheMeasuringBottom)
{
    for (const LayerNumbersCase& c : kLayerNumbersCases) {
        SCOPED_TRACE(c.name);
        int layers = 0;
        const std::vector<QByteArray> typed = layerNumbersRun(c, [](Design&) {}, false, &layers);
        EXPECT_EQ(layers, c.layers);
        ASSERT_FALSE(typed.empty());
        // Saved and opened again, under the view it was saved with.
        EXPECT_EQ(layerNumbersRun(c, [](Design&) {}, true), typed);
        for (const auto& [what, change] : c.afterwards) {
            SCOPED_TRACE(what);
            const std::vector<QByteArray> got = layerNumbersRun(c, change, false);
            ASSERT_EQ(got.size(), typed.size());
            for (size_t k = 0; k < got.size(); ++k)
                EXPECT_EQ(got[k], typed[k]) << "result " << k;
            // The same after the project was saved and opened again, then changed.
            EXPECT_EQ(layerNumbersRun(c, change, true), typed);
        }
    }
}
