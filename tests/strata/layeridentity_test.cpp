// A layer is the ground between the lines that bound it: a table of acts (a boundary thickened,
// thinned, moved, reshaped point by point) on small sections worked by hand (a 1 m band, a block,
// a lens, a valley, a step), each layer found by a point known by hand to lie in it and its soil
// compared with the one the engineer gave it; then the acts that change no line (a recognition
// at a lower and a higher view, twenty recognitions, a save and a reopen), a soil set between a
// correction and its putting back, and a line added, deleted and typed again.
#include "model/design.h"
#include "model/layernames.h"
#include "platform/vbfile.h"
#include "projectfile/extensions.h"
#include "strata/layercarry.h"
#include "strata/layerkey.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace links;
using namespace strata;
using sectionlines::setLine;

namespace {

struct LayerIdentity : linkstest::WithLibrary {};

// A layer of a section: a point inside it (before any act) and the soil the engineer gave it.
struct IdentityLayer {
    ZahyouPoint Probe;
    int16_t Soil = 0;
    bool Top = false; // the layer under the ground line: stays where it is when the lines move up
};

// A section: its strata lines by slot, its layers, the line the acts edit and its thickness.
struct IdentitySection {
    std::string Name;
    std::vector<std::pair<int, std::vector<ZahyouPoint>>> Lines;
    std::vector<IdentityLayer> Layers;
    int Edited = 4;      // the slot of the line the acts move
    bool Sideways = false; // the edited line is moved along X (a block line), else along Y
    double Thickness = 1;
};

std::vector<IdentitySection> identitySections()
{
    std::vector<IdentitySection> s;
    s.push_back({"1 m band", {{3, {{0, 12}, {20, 12}, {40, 12}}}, {4, {{0, 11}, {20, 11}, {40, 11}}}},
                 {{{20, 19}, 4, true}, {{20, 11.75}, 3}, {{20, 0.5}, 8}}, 4, false, 1});
    s.push_back({"block", {{3, {{0, 12}, {40, 12}}}, {4, {{10, 12}, {10, 0}}}},
                 {{{20, 19}, 4, true}, {{5, 6}, 3}, {{38, 6}, 9}}, 4, true, 2});
    s.push_back({"lens", {{3, {{0, 12}, {40, 12}}}, {4, {{10, 6}, {20, 8}, {30, 6}, {20, 4}, {10, 6}}}},
                 {{{20, 19}, 4, true}, {{20, 6.5}, 6}, {{38, 2}, 8}}, 4, false, 0.4});
    s.push_back({"valley", {{3, {{0, 16}, {20, 12}, {40, 16}}}, {4, {{0, 15}, {20, 11}, {40, 15}}}},
                 {{{20, 19}, 4, true}, {{20, 11.75}, 3}, {{38, 1}, 8}}, 4, false, 1});
    s.push_back({"step", {{3, {{0, 16}, {20, 16}, {20, 12}, {40, 12}}}, {4, {{0, 15}, {18, 15}, {18, 11}, {40, 11}}}},
                 {{{30, 19}, 4, true}, {{5, 15.75}, 3}, {{30, 11.75}, 3}, {{30, 1}, 8}}, 4, false, 1});
    return s;
}

Design identityDesign(const IdentitySection& s)
{
    Design d;
    setLine(d, 0, {{0, 20}, {40, 20}});
    for (const auto& [slot, pts] : s.Lines)
        setLine(d, slot, pts);
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    return d;
}

// The layer (0-based) whose ground holds `p`, -1 for none.
int identityLayerAt(const Design& d, const ZahyouPoint& p)
{
    const std::vector<GroundShape> ground = LayerGroundsOf(d, d.Recognised);
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i].Holds(p))
            return static_cast<int>(i);
    return -1;
}

// Recognised at 0, each layer given its soil through the strata table (found by its point).
Design identityRecognised(const IdentitySection& s)
{
    Design d = identityDesign(s);
    (void)RecogniseLayers(d, 0);
    for (const IdentityLayer& l : s.Layers) {
        const int i = identityLayerAt(d, l.Probe);
        EXPECT_GE(i, 0) << s.Name;
        if (i >= 0)
            d.TisouTishitu[static_cast<size_t>(i)] = l.Soil;
    }
    return d;
}

// Every layer of `s` holds the soil the engineer gave it, its point moved by `dy` (all but the top layer's).
void expectSoils(const Design& d, const IdentitySection& s, const std::string& act, double dy = 0)
{
    for (const IdentityLayer& l : s.Layers) {
        const ZahyouPoint p{l.Probe.X, l.Probe.Y + (l.Top ? 0 : dy)};
        const int i = identityLayerAt(d, p);
        ASSERT_GE(i, 0) << s.Name << ", " << act << ": no layer at " << p.X << "," << p.Y;
        EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(i)], l.Soil) << s.Name << ", " << act << " at " << p.X << "," << p.Y;
    }
}

// The edited line with its points moved by `by` (along X or Y), or only point `only`.
std::vector<ZahyouPoint> identityMoved(const IdentitySection& s, double by, int only = -1)
{
    std::vector<ZahyouPoint> pts;
    for (const auto& [slot, line] : s.Lines)
        if (slot == s.Edited)
            pts = line;
    const bool closed = pts.size() > 2 && pts.front() == pts.back();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (only >= 0 && static_cast<int>(i) != only && !(closed && only == 0 && i + 1 == pts.size()))
            continue;
        // A lens thickens by its lowest point alone; a block line moves whole along X.
        if (closed && only < 0 && !(pts[i].Y == 4))
            continue;
        (s.Sideways ? pts[i].X : pts[i].Y) += s.Sideways ? by : -by;
    }
    return pts;
}

std::string identityMessage(const LayerCarry& c) { return c.Message.toStdString(); }

} // namespace

// A boundary thickened ×1.5, ×3 and ×10, thinned, reshaped point by point and put back: every
// layer keeps its soil, nothing is told, and the memory keeps one entry a layer.
TEST_F(LayerIdentity, EveryBoundaryActLeavesEachLayerItsSoilOnEverySection)
{
    const std::vector<std::pair<std::string, double>> acts = {{"x1.5", 0.5}, {"x3", 2}, {"x10", 9}, {"thinned", -0.5}};
    for (const IdentitySection& s : identitySections()) {
        Design d = identityRecognised(s);
        expectSoils(d, s, "recognised");
        for (const auto& [act, k] : acts) {
            setLine(d, s.Edited, identityMoved(s, k * s.Thickness));
            const LayerCarry c = RecogniseLayers(d, 0);
            EXPECT_TRUE(c.Message.isEmpty()) << s.Name << ", " << act << ": " << identityMessage(c);
            expectSoils(d, s, act);
        }
        const std::vector<ZahyouPoint> typed = identityMoved(s, 0);
        const size_t points = typed.size() - (typed.front() == typed.back() ? 1 : 0);
        for (size_t i = 0; i < points; ++i) {
            setLine(d, s.Edited, identityMoved(s, 2 * s.Thickness, static_cast<int>(i)));
            const LayerCarry c = RecogniseLayers(d, 0);
            EXPECT_TRUE(c.Message.isEmpty()) << s.Name << ", point " << i << ": " << identityMessage(c);
            expectSoils(d, s, "point " + std::to_string(i));
        }
        setLine(d, s.Edited, identityMoved(s, 0));
        EXPECT_TRUE(RecogniseLayers(d, 0).Message.isEmpty()) << s.Name;
        expectSoils(d, s, "put back");
        ASSERT_TRUE(d.Recognised.Memory);
        EXPECT_EQ(d.Recognised.Memory->Soils.size(), s.Layers.size() - (s.Name == "step" ? 1 : 0)) << s.Name;
    }
}

// Every strata line moved up by 1 m at once (a block line's end on the edge stays there): the
// layers are the same ground between the same lines.
TEST_F(LayerIdentity, TheLinesMovedWhollyKeepEveryLayersSoil)
{
    for (const IdentitySection& s : identitySections()) {
        Design d = identityRecognised(s);
        for (const auto& [slot, pts] : s.Lines) {
            std::vector<ZahyouPoint> up = pts;
            for (ZahyouPoint& p : up)
                p.Y += p.Y == 0 ? 0 : 1;
            setLine(d, slot, up);
        }
        const LayerCarry c = RecogniseLayers(d, 0);
        EXPECT_TRUE(c.Message.isEmpty()) << s.Name << ": " << identityMessage(c);
        expectSoils(d, s, "moved up", 1);
    }
}

// 「地層認識」 at a lower and at a higher view with no line changed changes no soil; the layers a
// high view cuts off are told so, and take their soils back when seen again; after twenty
// recognitions, and through a save and a reopen, as well.
TEST_F(LayerIdentity, AViewDecidesNoSoilAndWhatItCutsOffComesBackAfterASaveAndAReopen)
{
    for (const IdentitySection& s : identitySections()) {
        Design d = identityRecognised(s);
        const LayerCarry lower = RecogniseLayers(d, -10);
        EXPECT_TRUE(lower.Message.isEmpty()) << s.Name << ": " << identityMessage(lower);
        expectSoils(d, s, "at -10");
        const LayerCarry higher = RecogniseLayers(d, 17.5);
        EXPECT_TRUE(higher.Message.contains(QStringLiteral("どの地層にも含まれなくなりました"))) << s.Name << ": " << identityMessage(higher);
        for (int k = 0; k < 20; ++k)
            (void)RecogniseLayers(d, 17.5 - 0.01 * k);

        // Saved and opened in a design of its own: the blocks after the items carry what is kept.
        vb::BinaryFile file;
        projectfile::WriteExtensions(d, file);
        Design opened = identityDesign(s);
        opened.TisouTishitu = d.TisouTishitu;
        opened.TisouName = d.TisouName;
        opened.TisouColor = d.TisouColor;
        opened.DrawRange.Ystart = 17.5 - 0.19;
        vb::BinaryFile back(file.bytes());
        projectfile::ReadExtensions(opened, back);
        SettleOpenedLayers(opened);
        ASSERT_TRUE(opened.Recognised.Memory) << s.Name;

        const LayerCarry again = RecogniseLayers(opened, 0);
        EXPECT_TRUE(again.Message.isEmpty()) << s.Name << ": " << identityMessage(again);
        expectSoils(opened, s, "seen again after a reopen");
    }
}

// The first act on a band: 地層線② corrected 3 m down, the band set to 礫質土 in the sheet,
// the points typed back: the band keeps 礫質土 (the engineer's last word), nothing is told.
TEST_F(LayerIdentity, ASoilSetBetweenACorrectionAndItsPuttingBackHolds)
{
    const IdentitySection s = identitySections().front();
    Design d = identityRecognised(s);
    setLine(d, 4, {{0, 8}, {20, 8}, {40, 11}});
    (void)RecogniseLayers(d, 0);
    const int band = identityLayerAt(d, {20, 11.75});
    ASSERT_GE(band, 0);
    d.TisouTishitu[static_cast<size_t>(band)] = 5;
    d.TisouName[static_cast<size_t>(band)] = QStringLiteral("礫まじり砂");
    setLine(d, 4, {{0, 11}, {20, 11}, {40, 11}});
    const LayerCarry c = RecogniseLayers(d, 0);
    EXPECT_TRUE(c.Message.isEmpty()) << identityMessage(c);
    const int now = identityLayerAt(d, {20, 11.75});
    ASSERT_GE(now, 0);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(now)], 5);
    EXPECT_EQ(d.TisouName[static_cast<size_t>(now)], QStringLiteral("礫まじり砂"));
    // Twenty edits between, each a new place of the line: the memory holds one entry a layer.
    for (int k = 1; k <= 20; ++k) {
        setLine(d, 4, {{0, 11.0 - 0.4 * k}, {20, 11}, {40, 11}});
        (void)RecogniseLayers(d, 0);
    }
    EXPECT_EQ(d.Recognised.Memory->Soils.size(), 3u);
}

// A block line ending on the recognition's edge: recognised lower, the line goes on dividing the
// blocks below the edge as it is measured, and neither block takes the other's soil.
TEST_F(LayerIdentity, ALineEndingOnTheEdgeGoesOnBelowItAtALowerRecognition)
{
    const IdentitySection s = identitySections()[1];
    Design d = identityRecognised(s);
    const LayerCarry c = RecogniseLayers(d, -20);
    EXPECT_TRUE(c.Message.isEmpty()) << identityMessage(c);
    EXPECT_EQ(d.Recognised.Inner->size(), 3u);
    EXPECT_EQ(d.Recognised.Earlier, std::vector<double>{0.0});
    expectSoils(d, s, "at -20");
    // Below the old edge each block is its own ground.
    EXPECT_EQ(identityLayerAt(d, {5, -10}), identityLayerAt(d, {5, 6}));
    EXPECT_EQ(identityLayerAt(d, {30, -10}), identityLayerAt(d, {38, 6}));
}

// A lens below the recognition's edge is no layer; recognised at a view that shows it, it is a
// layer of its own with the soil of the layer it lay in as it was measured, and the engineer is
// told so.
TEST_F(LayerIdentity, ALensNewlySeenBelowTheEdgeTakesTheSoilItWasMeasuredIn)
{
    IdentitySection s = identitySections()[2];
    s.Lines[1].second = {{10, 3}, {20, 5}, {30, 3}, {20, 1}, {10, 3}};
    Design d = identityDesign(s);
    (void)RecogniseLayers(d, 6);
    ASSERT_EQ(d.Recognised.Inner->size(), 2u);
    d.TisouTishitu = {};
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 8;
    const LayerCarry c = RecogniseLayers(d, 0);
    ASSERT_EQ(d.Recognised.Inner->size(), 3u);
    const int lens = identityLayerAt(d, {20, 3});
    ASSERT_GE(lens, 0);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(lens)], 8);
    EXPECT_TRUE(c.Message.contains(QStringLiteral("の地盤として測られていたため、同じ地質としました。"))) << identityMessage(c);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(identityLayerAt(d, {38, 2}))], 8);
}

// A line added in a layer divides it (told). Deleted, the lines that bound the layer changed: it
// takes the soil of the earlier layer it shares the most ground with (the lower part, 5 m against
// 3 m), and the engineer is told the upper part's soil became one with it. Typed again into the
// same slot it is a new line: the soil chosen for the upper part while it was there does not come
// back, and the engineer is told.
TEST_F(LayerIdentity, ALineAddedDeletedAndTypedAgainIsToldAndBringsNoOldSoilBack)
{
    const IdentitySection s = identitySections().front();
    Design d = identityRecognised(s);
    setLine(d, 5, {{0, 17}, {40, 17}});
    const LayerCarry added = RecogniseLayers(d, 0);
    EXPECT_TRUE(added.Message.contains(QStringLiteral("分かれた地層"))) << identityMessage(added);
    const int upper = identityLayerAt(d, {20, 18});
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(upper)], 4);
    d.TisouTishitu[static_cast<size_t>(upper)] = 1;

    setLine(d, 5, {});
    const LayerCarry deleted = RecogniseLayers(d, 0);
    expectSoils(d, s, "deleted");
    EXPECT_TRUE(deleted.Message.contains(QStringLiteral("と一つの地層になり"))) << identityMessage(deleted);
    EXPECT_NE(d.Recognised.Memory->LineIds[5], 5);

    setLine(d, 5, {{0, 17}, {40, 17}});
    const LayerCarry again = RecogniseLayers(d, 0);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(identityLayerAt(d, {20, 18}))], 4) << "the deleted line's soil came back";
    EXPECT_TRUE(again.Message.contains(QStringLiteral("分かれた地層"))) << identityMessage(again);
}

// The sides of a ring along typed lines, by hand: a square under a line typed left to right lies
// on its right, over one typed left to right on its left; a side of the section names nothing.
TEST(LayerKeys, ARingNamesTheLinesItRunsAlongAndTheSideOfEach)
{
    const std::vector<std::vector<ZahyouPoint>> lines = {{{0, 10}, {10, 10}}, {{0, 0}, {5, 0}, {10, 0}}};
    // Counter-clockwise: along the bottom left to right (with the second line), up the right
    // side, along the top right to left (against the first line), down the left side.
    // (The library nodes a ring at every point of the lines it runs along.)
    const std::vector<ZahyouPoint> ring = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<LayerSide> sides = RingSides(ring, lines, {7, 9});
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0], (LayerSide{7, -1}));
    EXPECT_EQ(sides[1], (LayerSide{9, 1}));
}

// A lens typed into a layer changes the lines that bound it: the layer goes on as itself (the
// lens is told as divided off). Its soil chosen then is its last word: the lens taken away
// again, the layer keeps that soil, not the one it had before the lens.
TEST_F(LayerIdentity, ALensTakenAwayLeavesItsHostTheSoilLastChosen)
{
    const IdentitySection s = identitySections().front();
    Design d = identityRecognised(s);
    setLine(d, 5, {{10, 3}, {20, 5}, {30, 3}, {20, 1}, {10, 3}});
    const LayerCarry lens = RecogniseLayers(d, 0);
    EXPECT_TRUE(lens.Message.contains(QStringLiteral("分かれた地層"))) << identityMessage(lens);
    const int host = identityLayerAt(d, {38, 2});
    ASSERT_GE(host, 0);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(host)], 8);
    d.TisouTishitu[static_cast<size_t>(host)] = 9;
    setLine(d, 5, {});
    (void)RecogniseLayers(d, 0);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(identityLayerAt(d, {38, 2}))], 9);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(identityLayerAt(d, {20, 3}))], 9);
}
