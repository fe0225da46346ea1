// The bottom the stratum polygons are closed at for every measurement, worked by hand, and the
// strata recognition that numbers its layers on it while the view keeps its own picture.
#include "links/tikeixml.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/messages.h"
#include "strata/layerpolygons.h"
#include "strata/stratabottom.h"
#include "strata/continuations.h"
#include "strata/recordlayers.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace links;
using namespace strata;
using sectionlines::setLine;

namespace {

// Ground (0, 120)–(30, 140), anchorage ground (0, 100)–(30, 110): the box 30 × 40 m, its
// diagonal 50 m, the lowest point 100 m; no engine, so the limits are the defaults (minimum
// free length 4 m, La limit 10 m, class-6 la limit 10 m, minimum La 3 m).
Design handSection()
{
    Design d;
    setLine(d, 0, {{0, 120}, {30, 140}});
    setLine(d, 2, {{0, 100}, {30, 110}});
    setLine(d, 3, {{5, 50}}); // a line of one point takes no part
    d.DrawRange.Ystart = 90;
    d.DrawRange.Yend = 150;
    d.AnchorageAllowanceOption = 1; // 1.0 m
    return d;
}

} // namespace

TEST(StrataBottom, TheLowestPointLessTheLongestAnchorOrTheViewsEdgeWhenLower)
{
    Design d = handSection();
    StrataBottomParts p = StrataBottomOf(d);
    EXPECT_DOUBLE_EQ(p.ViewBottom, 90);
    EXPECT_DOUBLE_EQ(p.Lowest, 100);
    EXPECT_DOUBLE_EQ(p.Extent, 50);
    EXPECT_DOUBLE_EQ(p.Allowance, 1.0);
    // 50 + 3 × 1.0 + 10 = 63; + 10 = 73; 100 − 73 = 27, below the view's 90.
    EXPECT_DOUBLE_EQ(p.FreeLength, 63);
    EXPECT_DOUBLE_EQ(p.BondLength, 10);
    EXPECT_DOUBLE_EQ(p.Reach, 27);
    EXPECT_DOUBLE_EQ(StrataBottom(d), 27);
    // The view's Y start changes nothing above 27 (also given the other way round) …
    d.DrawRange.Ystart = 150;
    d.DrawRange.Yend = 100;
    EXPECT_DOUBLE_EQ(StrataBottom(d), 27);
    // … and is the bottom below it.
    d.DrawRange.Ystart = 20;
    EXPECT_DOUBLE_EQ(StrataBottom(d), 20);
    // The user's allowance 2.5 m: 50 + 7.5 + 10 = 67.5; 100 − 77.5 = 22.5.
    d.DrawRange.Ystart = 90;
    d.AnchorageAllowanceOption = 2;
    d.AnchorageAllowance = 2.5;
    EXPECT_DOUBLE_EQ(StrataBottom(d), 22.5);
    // The whole section 200 m down: the bottom follows it, whatever the view.
    for (int line : {0, 2})
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(line)]; ++i)
            d.ZahyouXY.at(line, i).Y -= 200;
    EXPECT_DOUBLE_EQ(StrataBottom(d), -177.5);
    // Without a section the view's edge stays.
    Design empty;
    empty.DrawRange.Ystart = 5;
    empty.DrawRange.Yend = 50;
    EXPECT_DOUBLE_EQ(StrataBottom(empty), 5);
}

namespace {

struct StrataBottomLibrary : linkstest::WithLibrary {};

// Ground at 10 m, strata lines at 6, 2 and −2 m over 40 m: four layers.
Design layeredSection(double viewBottom)
{
    Design d;
    setLine(d, 0, {{0, 10}, {40, 10}});
    setLine(d, 3, {{0, 6}, {40, 6}});
    setLine(d, 4, {{0, 2}, {40, 2}});
    setLine(d, 5, {{0, -2}, {40, -2}});
    d.DrawRange.Ystart = viewBottom;
    d.DrawRange.Yend = 20;
    return d;
}

} // namespace

TEST_F(StrataBottomLibrary, TheLayersRecognisedUnderOneViewKeepTheirNumbersUnderAnotherAndDrawTheViewsPieces)
{
    // Recognised with the view down to −10 m, which shows every layer; then the view cut at 4 m,
    // which shows the top layer and the top of the second.
    Design d = layeredSection(-10);
    const DrawViewRecord wholeView{.Xmin = 0, .Ymin = -10, .Scale = 10};
    const DrawViewRecord cutView{.Xmin = 0, .Ymin = 4, .Scale = 10};
    auto a = std::make_unique<TrelBuffers>();
    auto b = std::make_unique<TrelBuffers>();
    ASSERT_EQ(MakeTisouPolygon(d, wholeView, *a, false), 4);
    EXPECT_TRUE(d.Recognised.Recorded);
    EXPECT_EQ(d.Recognised.Bottom, -10);
    d.DrawRange.Ystart = 4;
    ASSERT_EQ(MakeTisouPolygon(d, cutView, *b, false), 4);
    EXPECT_EQ(d.Recognised.Bottom, -10); // a redraw reuses the layers
    // The same layers in the same order: each label lies in its own band.
    const double bands[][2] = {{6, 10}, {2, 6}, {-2, 2}, {-100, -2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(a->TrelPolyInnerY[static_cast<size_t>(i)], bands[i][0]) << i;
        EXPECT_LT(a->TrelPolyInnerY[static_cast<size_t>(i)], bands[i][1]) << i;
    }
    // The picture: layer 0 whole (y 6 → (6 − 4) × 10 = 20 and 10 → 60), its label between 6
    // and 10; layer 1 as the piece the view shows, from 6 m down to the edge (view y 0), its
    // label in it; layers 2 and 3 lie below the view and keep their own outlines.
    EXPECT_EQ(b->TrelPolyDrawPoints[0], QStringLiteral("0 60 0 20 400 20 400 60 "));
    EXPECT_EQ(b->TrelPolyDrawPoints[1], QStringLiteral("0 20 0 0 400 0 400 20 "));
    EXPECT_GT(b->TrelPolyInnerY[1], 4);
    EXPECT_LT(b->TrelPolyInnerY[1], 6);
    EXPECT_LT(b->TrelPolyInnerY[3], -2);
    // A view below every layer draws them as they always were drawn: layer 3 to the edge.
    EXPECT_EQ(a->TrelPolyDrawPoints[3].split(QLatin1Char(' ')).at(3), QStringLiteral("0"));

    // The engineer's own recognition under the cut view: the two layers it shows.
    ASSERT_EQ(MakeTisouPolygon(d, cutView, *b, true), 2);
    EXPECT_EQ(d.Recognised.Bottom, 4);

    // The section moved 200 m down (its lines changed) under the view cut at 4 m: recognised
    // anew there, it lies wholly below the edge and has no layer.
    for (int line : {0, 3, 4, 5})
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(line)]; ++i)
            d.ZahyouXY.at(line, i).Y -= 200;
    auto c = std::make_unique<TrelBuffers>();
    EXPECT_EQ(MakeTisouPolygon(d, cutView, *c, false), 0);
    EXPECT_TRUE(messages.calls().empty());
}

namespace {

// Ground at 20 m over 40 m; a stratum line across at 12 m; a second from (20, 12) down to
// (25, 0), ending on the view's lower edge at 0 m: three layers where the polygons are closed
// at that edge (the top one, the left and the right below 12 m). The section's lowest point is
// that end, so the measuring bottom lies at 0 − (√(40² + 20²) + 3 × 0.5 + 10 + 10) = −66.22…
Design edgeSection(double viewBottom)
{
    Design d;
    setLine(d, 0, {{0, 20}, {40, 20}});
    setLine(d, 3, {{0, 12}, {40, 12}});
    setLine(d, 4, {{20, 12}, {25, 0}});
    d.DrawRange.Ystart = viewBottom;
    d.DrawRange.Yend = 30;
    return d;
}

// Anchors from the ground down into the layers, every tip inside the view (above 0 m).
struct EdgeAnchor {
    double hx, hy, tx, ty;
};
constexpr EdgeAnchor kEdgeAnchors[] = {
    {5, 20, 15, 3}, {12, 20, 30, 1}, {30, 20, 38, 0.5}, {2, 20, 36, 10}, {18, 20, 23, 0.2},
};

// What one building measures: the number of layers and, for each anchor, its length in each
// layer (by number), cut as the search cuts it (crossings, the layer holding each piece's
// midpoint).
struct EdgeFigures {
    int layers = 0;
    std::vector<std::vector<double>> lengths;
};

EdgeFigures edgeMeasure(TrelInLibrary& lib, int layers)
{
    EdgeFigures f;
    f.layers = layers;
    for (const EdgeAnchor& a : kEdgeAnchors) {
        std::vector<double> perLayer(static_cast<size_t>(std::max(layers, 0)), 0.0);
        std::array<double, TRELIN_CROSS_POINTS> xs{}, ys{};
        const int n = lib.GetCrossPointsByPolygon(a.hx, a.hy, a.tx, a.ty, xs.data(), ys.data());
        EXPECT_GE(n, 2);
        for (int k = 0; k + 1 < n; ++k) {
            const auto i = static_cast<size_t>(k);
            const int layer = lib.FindPolygon((xs[i] + xs[i + 1]) / 2, (ys[i] + ys[i + 1]) / 2);
            EXPECT_GE(layer, 0);
            EXPECT_LT(layer, layers);
            if (layer >= 0 && layer < layers)
                perLayer[static_cast<size_t>(layer)] += std::hypot(xs[i + 1] - xs[i], ys[i + 1] - ys[i]);
        }
        f.lengths.push_back(std::move(perLayer));
    }
    return f;
}

// The polygons closed at the view's edge, as they always were built.
EdgeFigures edgeAtTheView(TrelInLibrary& lib, const Design& d, TrelBuffers& buf)
{
    const DrawViewRecord view{.Xmin = 0, .Ymin = d.DrawRange.Ystart, .Scale = 10};
    EXPECT_GT(MakeTisouPolygon(d, view, buf), 0); // fills the buffers' lines
    TrelInSession session(lib);
    const int count = CreateTisouPolygon(lib, d.DrawRange.Ystart, view, buf);
    return edgeMeasure(lib, count);
}

// The polygons as every measurement now builds them (the recognition's building).
EdgeFigures edgeMeasured(TrelInLibrary& lib, const Design& d, TrelBuffers& buf)
{
    const DrawViewRecord view{.Xmin = 0, .Ymin = d.DrawRange.Ystart, .Scale = 10};
    EXPECT_GT(MakeTisouPolygon(d, view, buf), 0);
    TrelInSession session(lib);
    const int count =
        CreateTisouPolygon(lib, StrataBottom(d), d.DrawRange.Ystart, StrataContinuations(d), nullptr, view, buf);
    return edgeMeasure(lib, count);
}

void expectSameFigures(const EdgeFigures& got, const EdgeFigures& want)
{
    ASSERT_EQ(got.layers, want.layers);
    ASSERT_EQ(got.lengths.size(), want.lengths.size());
    for (size_t a = 0; a < want.lengths.size(); ++a)
        for (size_t k = 0; k < want.lengths[a].size(); ++k)
            EXPECT_NEAR(got.lengths[a][k], want.lengths[a][k], 1e-9) << "anchor " << a << " layer " << k;
}

} // namespace

TEST_F(StrataBottomLibrary, ALineEndingOnTheViewsLowerEdgeStillSeparatesItsLayers)
{
    const Design d = edgeSection(0);
    ASSERT_LT(StrataBottom(d), -66);
    // The end on the edge is carried down to the measuring bottom; the ends at the sides are not.
    const std::vector<StrataContinuation> c = StrataContinuations(d);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].X, 25);
    EXPECT_EQ(c[0].Top, 0);
    EXPECT_EQ(c[0].Bottom, StrataBottom(d));

    auto before = std::make_unique<TrelBuffers>();
    const EdgeFigures old = edgeAtTheView(*lib, d, *before);
    ASSERT_EQ(old.layers, 3);
    // By hand: the second anchor runs from (12, 20) to (30, 1); it leaves the top layer at
    // y 12 (x 19.578…) and crosses the line (20, 12)–(25, 0) in the left layer.
    EXPECT_NEAR(old.lengths[1][0], std::hypot(18.0 * 8 / 19, 8), 1e-9);

    // The recognition: the same three layers in the same order, each anchor the same length in
    // each; inside the view each layer is drawn as it always was.
    auto now = std::make_unique<TrelBuffers>();
    expectSameFigures(edgeMeasured(*lib, d, *now), old);
    ASSERT_EQ(MakeTisouPolygon(d, DrawViewRecord{.Xmin = 0, .Ymin = 0, .Scale = 10}, *now), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(now->TrelPolyDrawPoints[i], before->TrelPolyDrawPoints[i]) << "layer " << i;
        EXPECT_EQ(now->TrelPolyInnerX[i], before->TrelPolyInnerX[i]) << "layer " << i;
        EXPECT_EQ(now->TrelPolyInnerY[i], before->TrelPolyInnerY[i]) << "layer " << i;
    }

    // The view's edge lowered further: the end is still the section's lowest point, and the
    // figures stay.
    for (double lower : {-0.5, -10.0, -100.0}) {
        SCOPED_TRACE(lower);
        const Design low = edgeSection(lower);
        ASSERT_EQ(StrataContinuations(low).size(), 1u);
        auto b = std::make_unique<TrelBuffers>();
        expectSameFigures(edgeMeasured(*lib, low, *b), old);
    }
    EXPECT_TRUE(messages.calls().empty());
}

TEST(StrataBottom, WhichEndsAreCarriedDown)
{
    struct Case {
        const char* name;
        std::vector<ZahyouPoint> line; // line 4 (line 3 runs across at 12 m)
        double viewBottom;
        std::vector<double> carried; // the X of each piece, left to right
        std::vector<ZahyouPoint> other = {}; // line 5
    };
    // The anchorage ground at −3 m is the section's lowest point unless the line reaches it.
    const Case cases[] = {
        {"on the edge", {{20, 12}, {25, 0}}, 0, {25}},
        {"either end, the line typed upwards", {{25, 0}, {20, 12}}, 0, {25}},
        {"half a millimetre above it", {{20, 12}, {25, 0.0005}}, 0, {25}},
        {"a millimetre below it", {{20, 12}, {25, -0.001}}, 0, {25}},
        {"a millimetre and a half above it", {{20, 12}, {25, 0.0015}}, 0, {}},
        {"inside the section, above the edge and the lowest point", {{20, 12}, {25, 5}}, 0, {}},
        {"on the lowest point under a lower view", {{20, 12}, {25, -3}}, -20, {25}},
        {"on the view's edge above the lowest point", {{20, 12}, {25, 8}}, 8, {25}},
        {"at a side (closed there already)", {{20, 12}, {40, 0}}, 0, {}},
        {"a millimetre inside a side", {{20, 12}, {39.999, 0}}, 0, {}},
        {"both ends on the edge", {{30, 0}, {20, 6}, {10, 0}}, 0, {10, 30}},
        // Below the edge the lines go on dividing the layers they divided at it.
        {"across the edge, ending below it", {{20, 12}, {25, -2}}, 0, {25}},
        {"across the edge, typed upwards", {{25, -2}, {20, 12}}, 0, {25}},
        {"a dip below the edge, from its lowest point", {{0, 6}, {15, -1}, {18, -2}, {30, -1}, {40, 6}}, 0, {18}},
        {"a dip touching the edge", {{0, 6}, {15, 0}, {40, 6}}, 0, {15}},
        {"two dips", {{0, 6}, {10, -1}, {20, 6}, {30, -2}, {40, 6}}, 0, {10, 30}},
        {"wholly below the edge (taken as it runs)", {{5, -1}, {35, -2}}, 0, {}},
        {"across the edge, ending on another line", {{20, 12}, {25, -2}}, 0, {}, {{0, -2}, {40, -2}}},
        {"a dip whose lowest point lies on another line", {{0, 6}, {15, -2}, {40, 6}}, 0, {}, {{0, -2}, {40, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design d;
        setLine(d, 0, {{0, 20}, {40, 20}});
        setLine(d, 2, {{0, -3}, {40, -3}});
        setLine(d, 3, {{0, 12}, {40, 12}});
        setLine(d, 4, c.line);
        if (!c.other.empty())
            setLine(d, 5, c.other);
        d.DrawRange.Ystart = c.viewBottom;
        d.DrawRange.Yend = 30;
        const std::vector<StrataContinuation> got = StrataContinuations(d);
        ASSERT_EQ(got.size(), c.carried.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].X, c.carried[i]);
            EXPECT_EQ(got[i].Bottom, StrataBottom(d));
            EXPECT_GT(got[i].Top, got[i].Bottom);
        }
    }
}

// A common terrain file of a step section, written as the file is documented (the generator's:
// polygons closed at the view's lower edge, in layer order), read back: each soil lands on the
// block it was written on, whatever bottom the lengths are then measured on; listed the other
// way round, the polygons still place each soil by its region. A feature whose outline holds no
// layer (an outline of another section) leaves the file's order, as earlier versions read it.
TEST_F(StrataBottomLibrary, ATerrainFileReadGivesEachLayerTheSoilOfTheRegionItWasWrittenOn)
{
    ConectXML::TikeiFileData data;
    ASSERT_TRUE(ConectXML::LoadTikeiXml(linkstest::fixturePath("step_section.xml"), data));
    ASSERT_EQ(data.layers.size(), 2u);
    {
        // Listed the other way round, the second outline 1 km aside: 砂質土 first, as listed.
        ConectXML::TikeiFileData file = data;
        std::swap(file.layers[0], file.layers[1]);
        for (ZahyouPoint& p : file.layers[1].outline)
            p.X += 1000;
        Design d;
        ConectXML::ApplyTikeiFile(file, d);
        RecordLayers(d, std::min(d.DrawRange.Ystart, d.DrawRange.Yend));
        ASSERT_TRUE(d.Recognised.Inner);
        ConectXML::PlaceTikeiLayers(file, *d.Recognised.Inner, d);
        EXPECT_EQ(d.TisouTishitu[0], 3);
        EXPECT_EQ(d.TisouTishitu[1], 8);
    }
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        ConectXML::TikeiFileData file = data;
        if (reversed)
            std::swap(file.layers[0], file.layers[1]);
        Design d;
        ConectXML::ApplyTikeiFile(file, d);
        RecordLayers(d, std::min(d.DrawRange.Ystart, d.DrawRange.Yend));
        ASSERT_TRUE(d.Recognised.Inner);
        ASSERT_EQ(d.Recognised.Inner->size(), 2u);
        ConectXML::PlaceTikeiLayers(file, *d.Recognised.Inner, d);
        for (size_t k = 0; k < 2; ++k) {
            const ZahyouPoint p = (*d.Recognised.Inner)[k];
            // The upper block (above 8 m) is 軟岩, the band below it 砂質土.
            EXPECT_EQ(d.TisouTishitu[k], p.Y > 8 ? 8 : 3) << "layer " << k;
        }
        // Measured on a bottom far below the view: a point in each block is in its own soil.
        d.DrawRange.Ystart = -200;
        auto buf = std::make_unique<TrelBuffers>();
        ASSERT_EQ(MakeTisouPolygon(d, DrawViewRecord{.Xmin = 0, .Ymin = -200, .Scale = 1}, *buf, false), 2);
        EXPECT_EQ(d.Recognised.Bottom, 0);
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(d.TisouTishitu[k], buf->TrelPolyInnerY[k] > 8 ? 8 : 3) << "layer " << k;
    }
    EXPECT_TRUE(messages.calls().empty());
}
