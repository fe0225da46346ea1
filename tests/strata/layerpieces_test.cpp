// Pieces of one layer (the same lines bound them, on the same sides) each keep the soil the
// engineer gave them, told apart by the ground they hold and never by their order: a valley and a
// shallow dip of the line above the rock seen at two views, a piece appearing on either side by
// an edit, a second outcrop; a layer a high view cut off comes back with its soil whatever was
// typed in or beside it meanwhile; a project of an earlier version (its strata table numbered on
// the lines as typed) opens with each soil on its ground where a line's end now reaches another.
#include "model/design.h"
#include "model/layernames.h"
#include "platform/vbfile.h"
#include "projectfile/extensions.h"
#include "strata/earlierlayers.h"
#include "strata/layercarry.h"
#include "strata/layerkey.h"
#include "strata/recordlayers.h"
#include "strata/stratabottom.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace strata;
using sectionlines::setLine;

namespace {

struct LayerPieces : linkstest::WithLibrary {};

struct PiecesProbe {
    ZahyouPoint At;
    int16_t Soil;
};

int piecesLayerAt(const Design& d, const ZahyouPoint& p)
{
    const std::vector<GroundShape> ground = LayerGroundsOf(d, d.Recognised);
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i].Holds(p))
            return static_cast<int>(i);
    return -1;
}

int16_t piecesSoilAt(const Design& d, const ZahyouPoint& p)
{
    const int i = piecesLayerAt(d, p);
    return i < 0 ? int16_t(-1) : d.TisouTishitu[static_cast<size_t>(i)];
}

void piecesGive(Design& d, const std::vector<PiecesProbe>& probes)
{
    for (const PiecesProbe& p : probes) {
        const int i = piecesLayerAt(d, p.At);
        ASSERT_GE(i, 0) << "no layer at " << p.At.X << "," << p.At.Y;
        d.TisouTishitu[static_cast<size_t>(i)] = p.Soil;
    }
}

void piecesExpect(const Design& d, const std::vector<PiecesProbe>& probes, const std::string& after)
{
    for (const PiecesProbe& p : probes)
        EXPECT_EQ(piecesSoilAt(d, p.At), p.Soil) << after << ": the soil at " << p.At.X << "," << p.At.Y;
}

std::string piecesTold(const LayerCarry& c) { return c.Message.toStdString(); }

// The rock under 地層線② (slot 4) has a shallow dip at x 10 (down to 6) and a valley at x 25 (down
// to 2): recognised at 4 the valley parts the rock in two, the dip does not; at 7 the dip parts
// the left piece again.
Design piecesValley()
{
    Design d;
    setLine(d, 0, {{0, 20}, {40, 20}});
    setLine(d, 3, {{0, 14}, {40, 14}});
    setLine(d, 4, {{0, 8}, {5, 8.3}, {10, 6}, {15, 9}, {20, 10}, {25, 2}, {30, 10}, {40, 10}});
    d.DrawRange.Ystart = 4;
    d.DrawRange.Yend = 40;
    return d;
}

// Points of the valley section: the top, the sand, the rock left of the dip, between the dip and
// the valley, and right of the valley; the two left ones are one piece seen at 4.
const std::vector<PiecesProbe> kValleyProbes = {
    {{20, 17}, 4}, {{20, 12}, 3}, {{2, 7.5}, 9}, {{18, 8}, 9}, {{35, 8}, 8}};

} // namespace

// 「地層認識」 at 7 and back at 4, and at 7 again, no line changed: the rock left of the valley
// (中硬岩) and right of it (軟岩) keep their soils, also the sliver the dip parts off at 7 (told as
// parted from the left piece); nothing is told back at 4.
TEST_F(LayerPieces, PiecesOfTheRockKeepTheirSoilsWhenAViewPartsOneOfThemAgain)
{
    Design d = piecesValley();
    (void)RecogniseLayers(d, 4);
    ASSERT_EQ(d.Recognised.Inner->size(), 4u);
    piecesGive(d, kValleyProbes);
    piecesExpect(d, kValleyProbes, "given");
    for (int round = 0; round < 2; ++round) {
        const LayerCarry higher = RecogniseLayers(d, 7);
        ASSERT_EQ(d.Recognised.Inner->size(), 5u);
        piecesExpect(d, kValleyProbes, "at 7");
        EXPECT_FALSE(higher.Message.contains(QStringLiteral("未設定"))) << piecesTold(higher);
        const LayerCarry back = RecogniseLayers(d, 4);
        EXPECT_TRUE(back.Message.isEmpty()) << piecesTold(back);
        piecesExpect(d, kValleyProbes, "back at 4");
    }
}

// A piece appearing by an edit, on the left of the kept piece or on its right: the dip typed
// below the edge, or a new dip typed into the right piece, parts a piece off; each part keeps the
// soil of the piece its ground came from, the other piece keeps its own, and typed back every
// piece has its soil and nothing is told.
TEST_F(LayerPieces, APieceAppearingByAnEditOnEitherSideTakesTheSoilOfItsGround)
{
    struct Case {
        const char* Name;
        std::vector<ZahyouPoint> Line;
        std::vector<PiecesProbe> Probes; // after the edit
    };
    const std::vector<ZahyouPoint> typed = piecesValley().ZahyouCount[4] > 0 ? sectionlines::line(piecesValley(), 4)
                                                                             : std::vector<ZahyouPoint>{};
    std::vector<ZahyouPoint> left = typed;
    left[2].Y = 3;
    std::vector<ZahyouPoint> right = typed;
    right.insert(right.begin() + 7, {{33, 10}, {35, 3}, {37, 10}});
    const Case cases[] = {
        {"a dip on the left", left, {{{20, 17}, 4}, {{2, 7.5}, 9}, {{18, 8}, 9}, {{35, 8}, 8}}},
        {"a dip on the right", right, {{{20, 17}, 4}, {{2, 7.5}, 9}, {{18, 8}, 9}, {{31, 8}, 8}, {{39, 8}, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Design d = piecesValley();
        (void)RecogniseLayers(d, 4);
        piecesGive(d, kValleyProbes);
        setLine(d, 4, c.Line);
        const LayerCarry edited = RecogniseLayers(d, 4);
        ASSERT_EQ(d.Recognised.Inner->size(), 5u);
        piecesExpect(d, c.Probes, "edited");
        EXPECT_TRUE(edited.Message.contains(QStringLiteral("分かれた地層"))) << piecesTold(edited);
        setLine(d, 4, typed);
        const LayerCarry back = RecogniseLayers(d, 4);
        EXPECT_TRUE(back.Message.isEmpty()) << piecesTold(back);
        piecesExpect(d, kValleyProbes, "typed back");
    }
}

// 地層線① lifted above the ground at x 28–32 parts the top layer in two (崩積土 left, 砂質土 right);
// a second outcrop typed at x 10–14 parts the left piece again, a piece appearing left of both:
// both parts of the left piece stay 崩積土 (neither takes the right piece's soil by its place in
// the order), the right piece 砂質土, the layer under ① (中硬岩) its own; taken away, the same.
TEST_F(LayerPieces, ASecondOutcropLeavesEveryPieceAndTheLayerUnderItsSoil)
{
    Design d;
    setLine(d, 0, {{0, 20}, {40, 20}});
    const std::vector<ZahyouPoint> one{{0, 18}, {28, 18}, {30, 22}, {32, 18}, {40, 18}};
    setLine(d, 3, one);
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    (void)RecogniseLayers(d, 0);
    ASSERT_EQ(d.Recognised.Inner->size(), 3u);
    const std::vector<PiecesProbe> probes = {{{5, 19}, 1}, {{20, 19}, 1}, {{36, 19}, 3}, {{20, 10}, 9}};
    piecesGive(d, {{{5, 19}, 1}, {{36, 19}, 3}, {{20, 10}, 9}});
    piecesExpect(d, probes, "given");
    setLine(d, 3, {{0, 18}, {10, 18}, {12, 22}, {14, 18}, {28, 18}, {30, 22}, {32, 18}, {40, 18}});
    const LayerCarry second = RecogniseLayers(d, 0);
    ASSERT_EQ(d.Recognised.Inner->size(), 4u);
    piecesExpect(d, probes, "a second outcrop");
    setLine(d, 3, one);
    const LayerCarry back = RecogniseLayers(d, 0);
    EXPECT_TRUE(back.Message.isEmpty()) << piecesTold(back);
    piecesExpect(d, probes, "taken away");
}

// The rock under 地層線② (at 8) cut off by a view at 9 is promised back. While it is not seen the
// engineer types a lens in it, a short line hanging into it, a block line dividing it, a line
// ending on the view's edge (carried on below it, parting the rock), or moves a point of ②: recognised at 0 again, the rock is 中硬岩 (the lens and the block's second part
// parted from it, told so), never the sand's soil and never unset.
TEST_F(LayerPieces, ALayerCutOffComesBackWithItsSoilWhateverWasTypedInItMeanwhile)
{
    struct Case {
        const char* Name;
        int Slot;
        std::vector<ZahyouPoint> Line;
        std::vector<PiecesProbe> Probes;
    };
    const std::vector<PiecesProbe> layers = {{{20, 17}, 4}, {{20, 10}, 3}, {{5, 2}, 9}, {{35, 2}, 9}};
    auto with = [&layers](std::vector<PiecesProbe> more) {
        std::vector<PiecesProbe> all = layers;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Case cases[] = {
        {"a lens in the rock", 5, {{15, 3}, {25, 3}, {25, 5}, {15, 5}, {15, 3}}, with({{{20, 4}, 9}})},
        {"a short line hanging into it", 5, {{20, 8}, {20, 4}}, layers},
        {"a block line dividing it", 5, {{30, 8}, {30, -20}}, with({{{32, 2}, 9}})},
        {"a point of ② moved", 4, {{0, 8}, {20, 7.5}, {40, 8}}, layers},
        {"a line ending on the high view's edge, carried on below it", 5, {{20, 12}, {20, 9}}, with({{{25, 2}, 9}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Design d;
        setLine(d, 0, {{0, 20}, {40, 20}});
        setLine(d, 3, {{0, 12}, {40, 12}});
        setLine(d, 4, {{0, 8}, {20, 8}, {40, 8}});
        d.DrawRange.Ystart = 0;
        d.DrawRange.Yend = 40;
        (void)RecogniseLayers(d, 0);
        piecesGive(d, layers);
        const LayerCarry cut = RecogniseLayers(d, 9);
        ASSERT_TRUE(cut.Message.contains(QStringLiteral("再び地層として認識されると"))) << piecesTold(cut);
        setLine(d, c.Slot, c.Line);
        (void)RecogniseLayers(d, 9);
        const LayerCarry back = RecogniseLayers(d, 0);
        piecesExpect(d, c.Probes, "seen again");
        EXPECT_FALSE(back.Message.contains(QStringLiteral("未設定"))) << piecesTold(back);
        EXPECT_FALSE(back.Message.contains(QStringLiteral("として測られていた"))) << piecesTold(back);
    }
}

namespace {

// The section of the reaching ends (tests/strata/layerreach_test.cpp): 地層線③'s end typed
// 0.45 mm short of ②. On the lines as typed (as an earlier version built them) the wedge between
// ② and ③ and the rock under both are one layer: three layers, the table 崩積土, 砂質土, 軟岩.
Design piecesEarlierProject()
{
    Design d;
    setLine(d, 0, {{0, 30}, {40, 30}});
    setLine(d, 3, {{0, 26}, {40, 28}});
    setLine(d, 4, {{0, 2}, {40, 22}});
    setLine(d, 5, {{40, 8}, {20.001, 12.000}});
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    d.TisouTishitu = {};
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 3;
    d.TisouTishitu[2] = 8;
    SettleOpenedLayers(d);
    return d;
}

} // namespace

// Opened, the four layers of the ends reaching: each takes the soil of the file's layer whose
// ground it lies on (the wedge and the rock both 軟岩, none unset), and the engineer is told to
// check the wedge. Saved, the file carries the block that says its table is this version's:
// opened again, nothing is placed anew and nothing told.
TEST_F(LayerPieces, AnEarlierProjectOpensWithEverySoilOnItsGroundWhereAnEndNowReaches)
{
    Design d = piecesEarlierProject();
    ASSERT_TRUE(EndsReach(d));
    const QString told = SettleEarlierVersionLayers(d);
    ASSERT_EQ(d.Recognised.Inner->size(), 4u);
    const std::vector<PiecesProbe> probes = {{{20, 29}, 4}, {{20, 20}, 3}, {{30, 14}, 8}, {{30, 5}, 8}, {{5, 1}, 8}};
    piecesExpect(d, probes, "opened");
    EXPECT_TRUE(told.contains(QStringLiteral("以前のバージョンで保存されました"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("3層から4層"))) << told.toStdString();
    const int wedge = piecesLayerAt(d, {30, 14});
    EXPECT_TRUE(told.contains(basZahyou::CircledNumber(wedge + 1) + QStringLiteral("層"))) << told.toStdString();

    // The same lines given those soils directly.
    Design direct = piecesEarlierProject();
    direct.Recognised = {};
    (void)RecogniseLayers(direct, 0);
    piecesGive(direct, probes);
    EXPECT_EQ(direct.TisouTishitu, d.TisouTishitu);

    vb::BinaryFile file;
    projectfile::WriteExtensions(d, file);
    Design opened = piecesEarlierProject();
    opened.TisouTishitu = d.TisouTishitu;
    vb::BinaryFile back(file.bytes());
    projectfile::ReadExtensions(opened, back);
    SettleOpenedLayers(opened);
    ASSERT_TRUE(opened.Recognised.Memory) << "the save wrote no LayerSoils block";
    EXPECT_TRUE(SettleEarlierVersionLayers(opened).isEmpty());
    EXPECT_EQ(opened.TisouTishitu, d.TisouTishitu);
}

// Where no end moves (or the layers are the same either way), an earlier project opens as it is.
TEST_F(LayerPieces, AnEarlierProjectWhoseLayersAreTheSameOpensUntouched)
{
    Design d = piecesEarlierProject();
    setLine(d, 5, {{40, 8}, {20, 12}});
    SettleOpenedLayers(d);
    const auto table = d.TisouTishitu;
    EXPECT_TRUE(SettleEarlierVersionLayers(d).isEmpty());
    EXPECT_EQ(d.TisouTishitu, table);
    EXPECT_FALSE(d.Recognised.Memory);
}

// A promise that cannot be kept is withdrawn aloud: the rock cut off by a view at 9, 地層線②
// (the rock's upper line) deleted meanwhile; the engineer is told at once that the rock's soil
// will not come back, and nothing is kept for it.
TEST_F(LayerPieces, APromiseThatCannotBeKeptIsWithdrawnAloud)
{
    Design d;
    setLine(d, 0, {{0, 20}, {40, 20}});
    setLine(d, 3, {{0, 12}, {40, 12}});
    setLine(d, 4, {{0, 8}, {20, 8}, {40, 8}});
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    (void)RecogniseLayers(d, 0);
    piecesGive(d, {{{20, 17}, 4}, {{20, 10}, 3}, {{5, 2}, 9}});
    (void)RecogniseLayers(d, 9);
    setLine(d, 4, {});
    const LayerCarry deleted = RecogniseLayers(d, 9);
    EXPECT_TRUE(deleted.Message.contains(QStringLiteral("中硬岩）は、その境界の地層線が削除されたため"))) << piecesTold(deleted);
    const LayerCarry back = RecogniseLayers(d, 0);
    EXPECT_FALSE(back.Message.contains(QStringLiteral("中硬岩）は、その境界"))) << piecesTold(back);
}

namespace {

// A project of the version before places were kept, as it opens: its lines, the edge and the
// earlier edges its layers were recognised at, its strata table by the numbers of those layers,
// and its kept layers known by their lines, sides and number among the pieces of those sides
// (counted left to right over the faces of the map and the layers of each face), without places.
struct PlacelessProject {
    const char* Name;
    std::vector<std::pair<int, std::vector<ZahyouPoint>>> Lines;
    double Edge;
    std::vector<double> Earlier;
    std::vector<PiecesProbe> Table;  // the strata table, by the layer holding each point at Edge
    std::vector<KeptLayerSoil> Kept; // as the block holds them
};

Design placelessOpened(const PlacelessProject& p)
{
    Design d;
    for (const auto& [slot, pts] : p.Lines)
        setLine(d, slot, pts);
    d.DrawRange.Ystart = p.Edge;
    d.DrawRange.Yend = p.Edge + 40;
    d.Recognised.Recorded = true;
    d.Recognised.Bottom = p.Edge;
    d.Recognised.Lines = StrataLinesPrint(d);
    d.Recognised.Earlier = p.Earlier;
    LayerSoilMemory m;
    m.Soils = p.Kept;
    d.Recognised.Memory = std::make_shared<const LayerSoilMemory>(m);
    SettleOpenedLayers(d);
    FindLayerPoints(d);
    piecesGive(d, p.Table);
    return d;
}

KeptLayerSoil placelessKept(std::vector<LayerSide> sides, int16_t order, int16_t layer, int16_t soil)
{
    return {{std::move(sides), order}, layer, soil, basZahyou::DefaultLayerName(layer + 1, soil), 0x909090, {}, {}};
}

// The rock under 地層線② (slot 4, below it: its right side) with a shallow dip at x 10 and a valley
// at x 25 down to 2, its right part rising to 13: recognised at 4 the valley parts it in two, the
// left (中硬岩) number 0 and the right (軟岩) number 1; the project saved at 11, where only the
// right piece is seen (its faces parted below the valley by the line carried on from the edge at
// 4: the left face number 0, the right piece 1), keeps the left piece as number 0.
const std::vector<std::pair<int, std::vector<ZahyouPoint>>> kPlacelessValley = {
    {0, {{0, 20}, {40, 20}}},
    {3, {{0, 14}, {40, 14}}},
    {4, {{0, 8}, {5, 8.3}, {10, 6}, {15, 9}, {20, 10}, {25, 2}, {30, 12}, {40, 13}}}};

// The layer above 地層線① (the ground line's right side and ①'s left) parted by ① lifted above the
// ground at x 29–31: the thin left piece (砂質土) number 0, the right one (崩積土) number 1. Saved at
// 21, which cuts the thin piece off whole: it is kept as number 0, the face it lies in.
const std::vector<std::pair<int, std::vector<ZahyouPoint>>> kPlacelessOutcrop = {
    {0, {{0, 20}, {28, 20}, {40, 26}}},
    {3, {{0, 18}, {28, 18}, {30, 24}, {32, 19}, {40, 19}}}};

} // namespace

// Opened, each kept piece is placed on the ground its number named on the file's own lines (at
// the file's edge, or the earlier edge where it was a layer last), nothing told; then recognised
// at other views and after an edit, every piece keeps the soil it was given and none takes a
// soil by its number: the valley's middle piece (left of it) stays 中硬岩, never the sand's soil
// above it, and the outcrop's piece a second outcrop parts off takes its own piece's 砂質土, never
// none.
TEST_F(LayerPieces, AnEarlierProjectsKeptPiecesArePlacedByTheirGroundNeverByTheirNumber)
{
    const std::vector<LayerSide> rock{{4, -1}}, top{{0, -1}, {3, 1}};
    {
        SCOPED_TRACE("the valley saved at 11");
        const PlacelessProject p{"valley", kPlacelessValley, 11, {4}, {{{20, 17}, 4}, {{20, 12}, 3}, {{35, 12}, 8}},
                                 {placelessKept(rock, 0, 2, 9)}};
        Design d = placelessOpened(p);
        const std::vector<LayerKey> keys = LayerKeysOf(d, d.Recognised, LayerSoilMemory{}.LineIds);
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(keys[static_cast<size_t>(piecesLayerAt(d, {35, 12}))], (LayerKey{rock, 1})) << "numbered otherwise";
        const QString told = PlaceEarlierKeptLayers(d);
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        ASSERT_EQ(d.Recognised.Memory->Soils.size(), 1u);
        const LayerPlace& at = d.Recognised.Memory->Soils[0].Place;
        ASSERT_TRUE(at.Known);
        EXPECT_LT(at.X0, 1);
        EXPECT_GT(at.X1, 20);
        EXPECT_LT(at.X1, 25) << "placed over the valley";
        const std::vector<PiecesProbe> at7{{{20, 17}, 4}, {{20, 12}, 3}, {{2, 7.8}, 9}, {{18, 8}, 9}, {{35, 12}, 8}};
        (void)RecogniseLayers(d, 7);
        piecesExpect(d, at7, "at 7");
        const LayerCarry back = RecogniseLayers(d, 4);
        piecesExpect(d, {{{20, 17}, 4}, {{20, 12}, 3}, {{2, 7}, 9}, {{18, 8}, 9}, {{35, 12}, 8}}, "at 4");
        EXPECT_FALSE(back.Message.contains(QStringLiteral("未設定"))) << piecesTold(back);
    }
    {
        SCOPED_TRACE("the outcrop saved at 21");
        const PlacelessProject p{"outcrop", kPlacelessOutcrop, 21, {}, {{{38, 23}, 4}, {{30.7, 21.2}, 9}},
                                 {placelessKept(top, 0, 0, 3)}};
        Design d = placelessOpened(p);
        const QString told = PlaceEarlierKeptLayers(d);
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        ASSERT_TRUE(d.Recognised.Memory->Soils[0].Place.Known);
        setLine(d, 3, {{0, 18}, {10, 18}, {12, 22}, {14, 18}, {28, 18}, {30, 24}, {32, 19}, {40, 19}});
        (void)RecogniseLayers(d, RecognitionEdge(d, 21));
        const LayerCarry low = RecogniseLayers(d, 0);
        piecesExpect(d, {{{5, 19}, 3}, {{20, 19}, 3}, {{38, 23}, 4}, {{20, 10}, 9}}, "a second outcrop, at 0");
        for (const ZahyouPoint& piece : {ZahyouPoint{5, 19}, ZahyouPoint{20, 19}}) {
            const QString layer = QStringLiteral("・") + basZahyou::CircledNumber(piecesLayerAt(d, piece) + 1) + QStringLiteral("層");
            for (const QString& line : low.Message.split(QLatin1Char('\n')))
                EXPECT_FALSE(line.startsWith(layer) && line.contains(QStringLiteral("未設定"))) << piecesTold(low);
        }
    }
}

// Where the file's lines no longer build the ground a kept piece's number named (the valley typed
// away before the save: the rock is one piece at every edge, and the block keeps the right piece
// as number 1), the piece is not kept and the engineer is told which layer to check: typed back,
// the right piece takes the rock's soil by its ground (told), never the kept 軟岩 by its number.
// A block with places is this version's: left as it is, nothing told.
TEST_F(LayerPieces, AnEarlierProjectsPieceItsLinesNoLongerBuildIsToldNotMatchedByNumber)
{
    const std::vector<LayerSide> rock{{4, -1}};
    const PlacelessProject p{"valley typed away",
                             {{0, {{0, 20}, {40, 20}}}, {3, {{0, 14}, {40, 14}}}, {4, {{0, 8}, {40, 12}}}},
                             4,
                             {},
                             {{{20, 17}, 4}, {{20, 12}, 3}, {{20, 6}, 9}},
                             {placelessKept(rock, 1, 3, 8)}};
    Design d = placelessOpened(p);
    const int rockLayer = piecesLayerAt(d, {20, 6});
    const QString told = PlaceEarlierKeptLayers(d);
    EXPECT_TRUE(told.startsWith(QStringLiteral("このプロジェクトは以前のバージョンで保存されました。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("計算の前に、地質タブで次の地層の地質を確認してください。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("・") + basZahyou::CircledNumber(rockLayer + 1) + QStringLiteral("層（中硬岩）")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("以前の④層（軟岩）"))) << told.toStdString();
    EXPECT_TRUE(d.Recognised.Memory->Soils.empty());
    setLine(d, 4, kPlacelessValley[2].second);
    const LayerCarry valley = RecogniseLayers(d, 4);
    piecesExpect(d, {{{2, 7}, 9}, {{35, 8}, 9}}, "the valley typed back");
    EXPECT_TRUE(valley.Message.contains(QStringLiteral("分かれた地層"))) << piecesTold(valley);

    Design placed = placelessOpened(p);
    auto m = std::make_shared<LayerSoilMemory>(*placed.Recognised.Memory);
    m->Soils[0].Place = {true, 25, 40, 4, 12};
    placed.Recognised.Memory = m;
    EXPECT_TRUE(PlaceEarlierKeptLayers(placed).isEmpty());
    EXPECT_EQ(*placed.Recognised.Memory, *m);
    EXPECT_EQ(placed.Recognised.Memory->Soils[0].Key.Order, 1);
}
