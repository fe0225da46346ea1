// The scaffolding outlines on the real drawing objects: the section drawing surface (through
// the view transform) and the CAD document. The section is the worked slope: ground (0,20),
// (10,20), (30,0), (40,0), slip surface descending to the right, scaffold width 2.0 m and
// height 1.0 m below the heads (25,5) and (15,15). By hand: the lower platform runs
// (26,4)-(28,4) with its support down to the slope at (28,2); the upper one (16,14)-(18,14)
// down to (18,12); each outline is a right triangle of legs 2 and 2, area 2.0; total 4.0.
#include "section/ashibatargets.h"

#include "model/design.h"
#include "platform/drawsurface.h"

#include <gtest/gtest.h>

#include <array>

using namespace basDrawAshiba;

namespace {

std::unique_ptr<Design> workedSlope()
{
    auto d = std::make_unique<Design>();
    d->CostSettings.setScaffoldOn(-1);
    d->CostSettings.setScaffoldWidth(2.0);
    d->CostSettings.setScaffoldHeight(1.0);
    const std::array<ZahyouPoint, 4> ground{{{0, 20}, {10, 20}, {30, 0}, {40, 0}}};
    for (size_t i = 0; i < ground.size(); ++i)
        d->ZahyouXY.at(0, static_cast<int>(i)) = ground[i];
    d->ZahyouCount[0] = 4;
    return d;
}

const std::array<PointXY, 2> kHeads{{{15, 15}, {25, 5}}}; // highest first

} // namespace

TEST(AshibaTargets, OutlinesAreDrawnThroughTheViewTransformInTheScaffoldPen)
{
    auto d = workedSlope();
    // logical = (world - min) * scale: X from -10, Y from -5, 50 units a metre.
    const DrawViewRecord view{-10, 50, -5, 30, 50};
    draw::RecordingDrawSurface surface;
    cad::RecordingCad cad;
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    const double total = DrawAshibaOn(*d, ctx, surface, view, cad, kHeads, 2, -1);
    EXPECT_DOUBLE_EQ(total, 4.0);

    struct Seg {
        double x1, y1, x2, y2;
    };
    // Lower row first: platform and support; then the upper row.
    const std::vector<Seg> expected{{1800, 450, 1900, 450}, {1900, 450, 1900, 350},
                                    {1300, 950, 1400, 950}, {1400, 950, 1400, 850}};
    std::vector<Seg> lines;
    for (const draw::DrawItem& it : surface.items()) {
        ASSERT_EQ(it.kind, draw::PrimKind::Line);
        const draw::DrawStyle& st = surface.styleOf(it);
        EXPECT_EQ(st.penColor, kAshibaPenColor);
        EXPECT_DOUBLE_EQ(st.penWidth, kAshibaPenWidth);
        EXPECT_EQ(st.penStyle, kAshibaPenStyle);
        lines.push_back({it.p1.x(), it.p1.y(), it.p2.x(), it.p2.y()});
    }
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].x1, expected[i].x1, 1e-9) << i;
        EXPECT_NEAR(lines[i].y1, expected[i].y1, 1e-9) << i;
        EXPECT_NEAR(lines[i].x2, expected[i].x2, 1e-9) << i;
        EXPECT_NEAR(lines[i].y2, expected[i].y2, 1e-9) << i;
    }
    // Outside a CAD export the CAD control only has its layer selected.
    EXPECT_EQ(cad.calls(), std::vector<QString>{QStringLiteral("SetCurrentLayer 7")});
    EXPECT_TRUE(cad.layer(7).entities.empty());
}

TEST(AshibaTargets, ACadExportGetsOneClosedOutlinePerRowOnTheScaffoldLayer)
{
    auto d = workedSlope();
    d->CadOutMode = -1;
    const DrawViewRecord view{0, 40, 0, 40, 100};
    draw::RecordingDrawSurface surface;
    cad::RecordingCad cad;
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    ctx.CadLayerOutlines = 1;
    AshibaResult result;
    EXPECT_DOUBLE_EQ(DrawAshibaOn(*d, ctx, surface, view, cad, kHeads, 2, -1, &result), 4.0);

    const std::vector<cad::CadEntity>& shapes = cad.layer(kAshibaLayer).entities;
    ASSERT_EQ(shapes.size(), 2u);
    const std::vector<std::vector<std::pair<double, double>>> outlines{
        {{26, 4}, {28, 4}, {28, 2}, {26, 4}}, {{16, 14}, {18, 14}, {18, 12}, {16, 14}}};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(shapes[k].lineType, -1);
        ASSERT_EQ(shapes[k].points.size(), outlines[k].size()) << k;
        for (size_t i = 0; i < outlines[k].size(); ++i) {
            EXPECT_NEAR(shapes[k].points[i].x, outlines[k][i].first, 1e-9);
            EXPECT_NEAR(shapes[k].points[i].y, outlines[k][i].second, 1e-9);
        }
    }
    // The areas of the rows sum to the total.
    ASSERT_TRUE(result.list);
    EXPECT_DOUBLE_EQ(result.list->GetTotalArea(), 4.0);

    // Drawing off: the same total, nothing on the surface and no entity.
    draw::RecordingDrawSurface quiet;
    cad::RecordingCad quietCad;
    EXPECT_DOUBLE_EQ(DrawAshibaOn(*d, ctx, quiet, view, quietCad, kHeads, 2, 0), 4.0);
    EXPECT_TRUE(quiet.items().empty());
    EXPECT_TRUE(quietCad.layer(kAshibaLayer).entities.empty());
}
