// What a recognition over earlier layers gives each new layer, and what it tells, on a section
// small enough to work by hand: the ground (0,20)–(40,20), 地層線① (0,12)–(40,12), recognised at
// 0. ① above the line (40 × 8 = 320 m²) 崩積土 named by the program, ② below it (40 × 12 = 480 m²
// above 0) 軟岩 named 「岩盤」 by the engineer. Areas are compared above the lower of the two
// recognitions' edges. No engine: the measuring bottom lies far below 0.
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "model/layernames.h"
#include "strata/layercarry.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <vector>

using namespace links;
using namespace strata;
using sectionlines::setLine;

namespace {

struct GroundCarry : linkstest::WithLibrary {};

Design layerCarrySection()
{
    Design d;
    setLine(d, 0, {{0, 20}, {40, 20}});
    setLine(d, 3, {{0, 12}, {40, 12}});
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    (void)RecogniseLayers(d, 0);
    d.TisouTishitu[0] = 4;
    d.TisouName[0] = basZahyou::DefaultLayerName(1, 4);
    d.TisouColor[0] = 0x111111;
    d.TisouTishitu[1] = 8;
    d.TisouName[1] = QStringLiteral("岩盤");
    d.TisouColor[1] = 0x222222;
    return d;
}

size_t layerCarryCount(const Design& d) { return d.Recognised.Inner.value_or(std::vector<ZahyouPoint>{}).size(); }

} // namespace

TEST_F(GroundCarry, ABoundaryMovedMovesOnlyTheGroundBetweenAndTypedBackSaysNothing)
{
    Design d = layerCarrySection();
    ASSERT_EQ(layerCarryCount(d), 2u);
    // The line raised by 3 m: ① is still the ground between the ground line and 地層線①, ② the
    // ground below 地層線①: each keeps its soil, name and colour by its lines, and nothing truly
    // happened to tell.
    setLine(d, 3, {{0, 15}, {40, 15}});
    LayerCarry c = RecogniseLayers(d, 0);
    EXPECT_TRUE(c.Message.isEmpty()) << c.Message.toStdString();
    EXPECT_EQ(d.TisouTishitu[0], 4);
    EXPECT_EQ(d.TisouTishitu[1], 8);
    EXPECT_EQ(d.TisouName[1], QStringLiteral("岩盤"));
    EXPECT_EQ(d.TisouColor[1], 0x222222);
    EXPECT_TRUE(c.ByKey[0]);
    EXPECT_TRUE(c.ByKey[1]);
    // Typed back: both are their earlier ground again.
    setLine(d, 3, {{0, 12}, {40, 12}});
    c = RecogniseLayers(d, 0);
    EXPECT_TRUE(c.Message.isEmpty()) << c.Message.toStdString();
    EXPECT_EQ(d.TisouTishitu[0], 4);
    EXPECT_EQ(d.TisouTishitu[1], 8);
    EXPECT_TRUE(c.ByKey[0] && c.ByKey[1]);
}

TEST_F(GroundCarry, ALayerDividedTwoLayersMadeOneGroundCutOffAndNewGroundAreToldWithTheirAreas)
{
    {
        SCOPED_TRACE("divided by a line from (15,12) to the edge");
        Design d = layerCarrySection();
        setLine(d, 4, {{15, 12}, {15, 0}});
        const LayerCarry c = RecogniseLayers(d, 0);
        ASSERT_EQ(layerCarryCount(d), 3u);
        // ② the left part (15 × 12 = 180 m²), ③ the right one (25 × 12 = 300 m²): ③ goes on as 「岩盤」, ② is the part divided off, named by the program.
        EXPECT_EQ(d.TisouTishitu[1], 8);
        EXPECT_EQ(d.TisouTishitu[2], 8);
        EXPECT_EQ(d.TisouName[2], QStringLiteral("岩盤"));
        EXPECT_EQ(d.TisouName[1], basZahyou::DefaultLayerName(2, 8));
        EXPECT_EQ(c.Message.count(QStringLiteral("\n・")), 1) << c.Message.toStdString();
        EXPECT_TRUE(c.Message.contains(
            QStringLiteral("・②層（180.0 m²）は以前の②層「岩盤」（軟岩）の地盤から分かれた地層のため、同じ地質としました。")))
            << c.Message.toStdString();
        // The line taken away: one layer again, its earlier ground, without a word.
        setLine(d, 4, {});
        const LayerCarry back = RecogniseLayers(d, 0);
        EXPECT_TRUE(back.Message.isEmpty()) << back.Message.toStdString();
        EXPECT_EQ(d.TisouName[1], QStringLiteral("岩盤"));
    }
    {
        SCOPED_TRACE("two layers made one: 地層線① taken away");
        Design d = layerCarrySection();
        setLine(d, 3, {});
        const LayerCarry c = RecogniseLayers(d, 0);
        ASSERT_EQ(layerCarryCount(d), 1u);
        // The one layer holds ① (320 m²) and ② (480 m²): 軟岩.
        EXPECT_EQ(d.TisouTishitu[0], 8);
        EXPECT_EQ(d.TisouName[0], QStringLiteral("岩盤"));
        EXPECT_TRUE(c.Message.contains(
            QStringLiteral("・以前の①層（崩積土）の地盤（320.0 m²）は以前の②層「岩盤」（軟岩）と一つの地層になり、①層の地質は軟岩です。")))
            << c.Message.toStdString();
    }
    {
        SCOPED_TRACE("cut off by a view at 14, and given back at 0");
        Design d = layerCarrySection();
        const LayerCarry c = RecogniseLayers(d, 14);
        ASSERT_EQ(layerCarryCount(d), 1u);
        EXPECT_EQ(d.TisouTishitu[0], 4);
        EXPECT_TRUE(c.Message.contains(QStringLiteral("・以前の②層「岩盤」（軟岩）の地盤（480.0 m²）は、どの地層にも含まれなくなりました。")))
            << c.Message.toStdString();
        const LayerCarry back = RecogniseLayers(d, 0);
        ASSERT_EQ(layerCarryCount(d), 2u);
        EXPECT_TRUE(back.Message.isEmpty()) << back.Message.toStdString();
        EXPECT_EQ(d.TisouTishitu[1], 8);
        EXPECT_EQ(d.TisouName[1], QStringLiteral("岩盤"));
        EXPECT_EQ(d.TisouColor[1], 0x222222);
    }
    {
        SCOPED_TRACE("ground new to every layer: the ground raised to 30 over a line at 20");
        Design d = layerCarrySection();
        setLine(d, 0, {{0, 30}, {40, 30}});
        setLine(d, 4, {{0, 20}, {40, 20}});
        const LayerCarry c = RecogniseLayers(d, 0);
        ASSERT_EQ(layerCarryCount(d), 3u);
        EXPECT_EQ(d.TisouTishitu[0], 0);
        EXPECT_EQ(d.TisouTishitu[1], 4);
        EXPECT_EQ(d.TisouTishitu[2], 8);
        EXPECT_EQ(d.TisouName[1], basZahyou::DefaultLayerName(2, 4));
        EXPECT_TRUE(c.Message.contains(QStringLiteral("・①層（400.0 m²）は以前のどの地層の地盤も含まないため、地質は未設定です。")))
            << c.Message.toStdString();
        EXPECT_EQ(c.Message.count(QStringLiteral("\n・")), 1) << c.Message.toStdString();
    }
}

// An earlier layer is told by its number, its name where the name says more than its soil, and
// its soil: a name that only says the soil (the program's under any number, or the soil's own,
// as the shipped sample names its layers) is not repeated; names are compared whole.
TEST_F(GroundCarry, AnEarlierLayerIsToldByItsNameOnlyWhereTheNameSaysMoreThanItsSoil)
{
    struct Case {
        const char* name;
        int16_t soil;
        const char* told;
    };
    const Case cases[] = {
        {"", 4, "以前の①層（崩積土）"},
        {"①層 崩積土", 4, "以前の①層（崩積土）"},
        {"③層 崩積土", 4, "以前の①層（崩積土）"},
        {"崩積土", 4, "以前の①層（崩積土）"},
        {"中硬岩", 9, "以前の①層（中硬岩）"},
        {"表土", 4, "以前の①層「表土」（崩積土）"},
        {"中硬岩", 10, "以前の①層「中硬岩」（硬岩）"},
        {"①層 砂質土", 4, "以前の①層「①層 砂質土」（崩積土）"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Design d = layerCarrySection();
        d.TisouName[0] = QString::fromUtf8(k.name);
        d.TisouTishitu[0] = k.soil;
        setLine(d, 3, {});
        const LayerCarry c = RecogniseLayers(d, 0);
        const QString line = QStringLiteral("・") + QString::fromUtf8(k.told)
                             + QStringLiteral("の地盤（320.0 m²）は以前の②層「岩盤」（軟岩）と一つの地層になり、①層の地質は軟岩です。");
        EXPECT_TRUE(c.Message.contains(line)) << c.Message.toStdString();
    }
}

// A block line (10,12)–(10,0) under 地層線①: the left block (10 × 12 = 120 m²) 砂質土, the right one
// (30 × 12 = 360 m²) 中硬岩. Moved to x 22, the left block holds 144 m² of the earlier right one and
// only 120 m² of its own earlier ground: each block is still the ground on its side of the block
// line and keeps its soil, name and colour without a word (by area the left one was once given the
// right one's soil). After 「地層認識」 pressed twenty times on the lines unchanged and the line
// put back, each block is as it was.
TEST_F(GroundCarry, ABlockLineMovedOrPutBackLeavesEachBlockItsOwnSoil)
{
    Design d = layerCarrySection();
    setLine(d, 4, {{10, 12}, {10, 0}});
    (void)RecogniseLayers(d, 0);
    ASSERT_EQ(layerCarryCount(d), 3u);
    // ② the right block (its centroid at 6 like the left one's: left to right, the left first).
    const int left = d.Recognised.Inner->at(1).X < 10 ? 1 : 2;
    const int right = 3 - left;
    d.TisouTishitu[static_cast<size_t>(left)] = 3;
    d.TisouName[static_cast<size_t>(left)] = QStringLiteral("砂層");
    d.TisouColor[static_cast<size_t>(left)] = 0x333333;
    d.TisouTishitu[static_cast<size_t>(right)] = 9;
    d.TisouName[static_cast<size_t>(right)] = basZahyou::DefaultLayerName(right + 1, 9);
    d.TisouColor[static_cast<size_t>(right)] = 0x999999;

    setLine(d, 4, {{22, 12}, {22, 0}});
    const LayerCarry moved = RecogniseLayers(d, 0);
    ASSERT_EQ(layerCarryCount(d), 3u);
    EXPECT_TRUE(moved.Message.isEmpty()) << moved.Message.toStdString();
    const int leftNow = d.Recognised.Inner->at(1).X < 22 ? 1 : 2;
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(leftNow)], 3);
    EXPECT_EQ(d.TisouName[static_cast<size_t>(leftNow)], QStringLiteral("砂層"));
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(3 - leftNow)], 9);
    for (int k = 0; k < 20; ++k)
        EXPECT_TRUE(RecogniseLayers(d, 0).Message.isEmpty());

    setLine(d, 4, {{10, 12}, {10, 0}});
    const LayerCarry back = RecogniseLayers(d, 0);
    EXPECT_TRUE(back.Message.isEmpty()) << back.Message.toStdString();
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(left)], 3);
    EXPECT_EQ(d.TisouName[static_cast<size_t>(left)], QStringLiteral("砂層"));
    EXPECT_EQ(d.TisouColor[static_cast<size_t>(left)], 0x333333);
    EXPECT_EQ(d.TisouTishitu[static_cast<size_t>(right)], 9);
    EXPECT_EQ(d.TisouName[static_cast<size_t>(right)], basZahyou::DefaultLayerName(right + 1, 9));
}
