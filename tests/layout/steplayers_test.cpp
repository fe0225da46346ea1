// Projects of a step section as the earlier version saved them (the generator's step16a and
// step16b: no block of the recognised layers), opened: each soil lies on the ground the stored
// view gives it, the same ground numbered the other way round in the two files, whatever view,
// allowance or measuring bottom follows; the picture labels each block with its own soil.
#include "layout_support.h"

#include "layout/casepipeline.h"
#include "layout/searchgeometry.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "strata/layerpolygons.h"
#include "strata/stratabottom.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The soil the search gives the point (x, y): the measuring polygons of the search's bracket,
// numbered by the recognised layers, and the soil of the layer holding a millimetre's segment
// there.
int16_t stepLayersSoilAt(const Design& d, double x, double y)
{
    const layout::StrataShapes shapes(d);
    layout::StrataBracket bracket(shapes, layouttest::bridge().get(), strata::StrataBottom(d));
    EXPECT_TRUE(bracket.polygons());
    if (!bracket.polygons())
        return -1;
    int16_t soil = -1;
    layout::SegmentSoilLength(d, *bracket.polygons(), soil, {x, y - 0.0005}, {x, y + 0.0005}, bracket.layers());
    return soil;
}

} // namespace

TEST(StepLayers, AnEarlierVersionsStepSectionOpensWithEachSoilOnTheGroundItsStoredViewGivesIt)
{
    ASSERT_TRUE(layouttest::bridge());
    QFile json(QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile/projectfile.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(json.readAll()).object();
    struct Later {
        const char* what;
        std::function<void(Design&)> change;
    };
    const Later later[] = {
        {"as stored", [](Design&) {}},
        {"the view from -200", [](Design& d) { d.DrawRange.Ystart = -200; }},
        {"the view from 15", [](Design& d) { d.DrawRange.Ystart = 15; }},
        {"the allowance 2.0",
         [](Design& d) {
             d.AnchorageAllowanceOption = 2;
             d.AnchorageAllowance = 2.0;
         }},
    };
    for (const char* name : {"step16a", "step16b"}) {
        SCOPED_TRACE(name);
        const QJsonObject file = info.value(QString::fromLatin1(name)).toObject();
        const double viewBottom = file.value(QStringLiteral("viewBottom")).toDouble();
        const int left = file.value(QStringLiteral("leftLayer")).toInt();
        const auto leftSoil = static_cast<int16_t>(file.value(QStringLiteral("leftSoil")).toInt());
        const auto rightSoil = static_cast<int16_t>(file.value(QStringLiteral("rightSoil")).toInt());
        for (const Later& l : later) {
            SCOPED_TRACE(l.what);
            msg::ScriptedMessages messages;
            Design d;
            layouttest::attachEngines(d);
            ResetNewDesign(d);
            ASSERT_TRUE(projectfile::Load_AncFile(d, QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile/")
                                                         + QString::fromLatin1(name) + QStringLiteral(".tw16"))
                            .loaded);
            EXPECT_TRUE(d.Recognised.Recorded);
            EXPECT_EQ(d.Recognised.Bottom, viewBottom);
            EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(left - 1)], leftSoil);
            l.change(d);
            // The measuring bottom lies below the stored view's edge, where the blocks' centroids
            // of step16a change places.
            EXPECT_LT(strata::StrataBottom(d), viewBottom - 30);
            // The left block: on the upper step, in the pocket of the lower step, and far below
            // the edge; the right block likewise.
            for (const ZahyouPoint p : {ZahyouPoint{5, 25}, ZahyouPoint{15, 8}, ZahyouPoint{5, viewBottom - 20}})
                EXPECT_EQ(stepLayersSoilAt(d, p.X, p.Y), leftSoil) << p.X << ", " << p.Y;
            for (const ZahyouPoint p : {ZahyouPoint{30, 20}, ZahyouPoint{25, 5}, ZahyouPoint{30, viewBottom - 20}})
                EXPECT_EQ(stepLayersSoilAt(d, p.X, p.Y), rightSoil) << p.X << ", " << p.Y;

            // The picture under the stored view: the left block's row is labelled inside it.
            auto buf = std::make_unique<links::TrelBuffers>();
            const DrawViewRecord view{.Xmin = -5, .Ymin = viewBottom, .Scale = 10};
            ASSERT_EQ(strata::MakeTisouPolygon(d, view, *buf), 2);
            EXPECT_LT(buf->TrelPolyInnerX[static_cast<size_t>(left - 1)], 20);
            EXPECT_GT(buf->TrelPolyInnerX[static_cast<size_t>(2 - left)], 20);
            EXPECT_TRUE(messages.calls().empty());
        }
    }
}
