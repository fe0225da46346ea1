// The layers keep the numbers, and so the soils, of the recognition the engineer saw, whatever the
// view, the insertion allowance or the bottom the lengths are measured on. Each section below is
// the sample changed as the engineer would type it, recognised under the view it is typed in, its
// soils set on the layers that recognition numbers; then searched and priced under that view and
// after each later change: every pattern keeps its status, tendon, prices and its lengths by soil
// row by row.
#include "resultlist_support.h"
#include "shippedsample.h"
#include "typedsections.h"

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

using namespace typedsections;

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
