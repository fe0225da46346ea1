// The bottom the stratum polygons are closed at for every measurement, worked by hand, and the
// strata recognition that numbers its layers on it while the view keeps its own picture.
#include "links/stratabottom.h"
#include "links/trelinlink.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"

#include "sectionlines.h"
#include <gtest/gtest.h>

#include <memory>

using namespace links;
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

struct StrataBottomLibrary : ::testing::Test {
    void SetUp() override
    {
        QString error;
        lib = TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        ASSERT_TRUE(lib) << error.toStdString();
        TrelInLibrary::setShared(lib);
    }
    void TearDown() override { TrelInLibrary::setShared(nullptr); }
    std::shared_ptr<TrelInLibrary> lib;
    msg::ScriptedMessages messages;
};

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

TEST_F(StrataBottomLibrary, TheRecognitionNumbersTheLayersBelowTheViewAndDrawsTheViewsPieces)
{
    // The view down to −10 m shows every layer; the view cut at 4 m shows the top layer and the
    // top of the second.
    const Design whole = layeredSection(-10);
    const Design cut = layeredSection(4);
    const DrawViewRecord wholeView{.Xmin = 0, .Ymin = -10, .Scale = 10};
    const DrawViewRecord cutView{.Xmin = 0, .Ymin = 4, .Scale = 10};
    auto a = std::make_unique<TrelBuffers>();
    auto b = std::make_unique<TrelBuffers>();
    ASSERT_EQ(MakeTisouPolygon(whole, wholeView, *a), 4);
    ASSERT_EQ(MakeTisouPolygon(cut, cutView, *b), 4);
    // The same four layers in metres, in the same order.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto r = static_cast<size_t>(i);
        ASSERT_EQ(b->TrelPolyPointCount[r], a->TrelPolyPointCount[r]);
        for (int j = 0; j < a->TrelPolyPointCount[r]; ++j) {
            EXPECT_EQ(b->polyX(i, j), a->polyX(i, j));
            EXPECT_EQ(b->polyY(i, j), a->polyY(i, j));
        }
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

    // The section 200 m down under the view cut at 4 m: the layers are built all the same.
    Design down = layeredSection(4);
    for (int line : {0, 3, 4, 5})
        for (int i = 0; i < down.ZahyouCount[static_cast<size_t>(line)]; ++i)
            down.ZahyouXY.at(line, i).Y -= 200;
    auto c = std::make_unique<TrelBuffers>();
    EXPECT_EQ(MakeTisouPolygon(down, cutView, *c), 4);
    EXPECT_TRUE(messages.calls().empty());
}
