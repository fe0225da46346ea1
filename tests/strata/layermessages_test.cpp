// What the program says of the layers is true of the layers it built: the layer ground of no
// recognised layer lies under (the one over its top edge, not one that only touches its highest
// point), the number of layers a closed line's inside makes, and a line that parts no layer from
// another told at 「地層認識」.
#include "layout/unseenstop.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/messages.h"
#include "section/pointstore.h"
#include "strata/groundmap.h"
#include "strata/idlelines.h"
#include "strata/layerpolygons.h"
#include "strata/unseenground.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct LayerMessagesTest : linkstest::WithLibrary {};

// 「地層認識」 with the view's lower edge at `edge`; the messages it showed.
std::vector<msg::Request> layerMessagesRecognise(Design& d, double edge)
{
    msg::ScriptedMessages said;
    const DrawViewRecord view{.Xmin = 0, .Ymin = edge, .Scale = 10};
    auto buf = std::make_unique<links::TrelBuffers>();
    (void)strata::MakeTisouPolygon(d, view, *buf, true);
    return said.calls();
}

Design layerMessagesSection()
{
    Design d;
    sectionlines::setLine(d, 0, {{0, 20}, {40, 20}});
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 40;
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 30;
    return d;
}

// The layer (0-based) whose inner point lies at p's side of everything: the one whose polygon of
// the map holds p.
int layerMessagesLayerAt(const strata::GroundMap& map, const ZahyouPoint& p)
{
    const strata::GroundPolygons& g = map.Polygons();
    for (size_t j = 0; j < g.Outlines.size(); ++j)
        if (sectionlines::insideRing(g.Outlines[j], p.X, p.Y))
            return g.LayerOf[j];
    return -1;
}

} // namespace

// 地層線① dips from both sides to (20,-1), below the edge at 0, where 地層線② runs on down to the
// right and 地層線③ down to the left: the ground under ② and ③ holds no layer's point. Its highest
// point (20,-1) touches the rock above ① there (the point above it lies in the rock's wedge), but
// the ground lies under ② and ③, under the soft rock either side of the wedge: so the stop says.
TEST_F(LayerMessagesTest, StoppedGroundIsNamedUnderTheLayerOverItsTopEdgeNotOneThatTouchesItsTop)
{
    Design d = layerMessagesSection();
    sectionlines::setLine(d, 3, {{0, 10}, {20, -1}, {40, 10}});
    sectionlines::setLine(d, 4, {{20, -1}, {40, -3}});
    sectionlines::setLine(d, 5, {{20, -1}, {0, -3}});
    (void)layerMessagesRecognise(d, 0);
    ASSERT_TRUE(d.Recognised.Inner);
    ASSERT_EQ(d.Recognised.Inner->size(), 3u);
    const std::shared_ptr<const strata::GroundMap> map = strata::GroundMapOf(d);
    const int rock = layerMessagesLayerAt(*map, {20, 15});
    const int left = layerMessagesLayerAt(*map, {2, 5});
    const int right = layerMessagesLayerAt(*map, {38, 5});
    ASSERT_GE(rock, 0);
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    d.TisouName[static_cast<size_t>(rock)] = QStringLiteral("崩積土");
    d.TisouName[static_cast<size_t>(left)] = QStringLiteral("軟岩");
    d.TisouName[static_cast<size_t>(right)] = QStringLiteral("軟岩");

    const strata::GroundPolygons& built = map->Polygons();
    const std::vector<strata::UnseenPolygon> polygons =
        strata::UnseenPolygonsOf(built.Outlines, built.LayerOf, &built.Primary, map->Parts.LayersBottom);
    const auto ground = std::find_if(polygons.begin(), polygons.end(), [](const strata::UnseenPolygon& g) {
        return g.Unseen && g.OtherLayer < 0;
    });
    ASSERT_NE(ground, polygons.end());
    EXPECT_EQ(ground->Top, -1.0);
    EXPECT_TRUE(ground->Over == left || ground->Over == right) << ground->Over;
    const int line = strata::LineUnder(d, *ground);
    EXPECT_TRUE(line == 4 || line == 5) << line;

    strata::UnseenDrilled drilled;
    drilled.Ground = *ground;
    drilled.Results = {0};
    drilled.Patterns = {QStringLiteral("段数 1")};
    const QString text = layout::UnseenDrilledMessage(d, {drilled});
    EXPECT_TRUE(text.contains(QStringLiteral("の下、標高 -1.000 m 以深（「軟岩」の下）"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("「崩積土」の下"))) << text.toStdString();
}

// A closed line says how many layers its inside makes: one where nothing crosses it, two where
// 地層線① runs through it, as recognised and before the next recognition alike.
TEST_F(LayerMessagesTest, AClosedLinesNoteCountsTheLayersItsInsideMakes)
{
    const std::vector<ZahyouPoint> ring{{10, 16}, {30, 16}, {30, 8}, {10, 8}, {10, 16}};
    const struct {
        const char* what;
        std::vector<ZahyouPoint> through;
        const char* says;
    } cases[] = {
        {"nothing crosses it", {{0, 4}, {40, 4}}, "囲まれた部分（地表面より下）が一つの地層になります。"},
        {"地層線① runs through it", {{0, 12}, {40, 12}},
         "囲まれた部分（地表面より下）は、中を通るほかの線で分かれて2つの地層になります。"},
    };
    for (const auto& c : cases) {
        for (const bool recognised : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (recognised ? ", recognised" : ", typed since"));
            Design d = layerMessagesSection();
            sectionlines::setLine(d, 3, c.through);
            if (recognised) {
                sectionlines::setLine(d, 4, ring);
                (void)layerMessagesRecognise(d, 0);
            } else {
                (void)layerMessagesRecognise(d, 0);
                sectionlines::setLine(d, 4, ring);
            }
            const QString note = section::LineEntryNote(d, 4, 0);
            EXPECT_TRUE(note.contains(QString::fromUtf8(c.says))) << note.toStdString();
        }
    }
}

// 地層線② from the side at 8 to 1.2 mm short of 地層線① (a millimetre reaches; this does not):
// it parts nothing, and 「地層認識」 says so, naming the end and the gap. Typed 0.5 mm short it
// reaches 地層線①, divides the layer and nothing is said.
TEST_F(LayerMessagesTest, ALineThatPartsNoLayerIsToldAtTheRecognition)
{
    const struct {
        const char* what;
        double gap;
        bool told;
    } cases[] = {{"1.2 mm short", 0.0012, true}, {"0.5 mm short", 0.0005, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Design d = layerMessagesSection();
        sectionlines::setLine(d, 3, {{0, 12}, {40, 12}});
        sectionlines::setLine(d, 4, {{40, 8}, {20, 12 - c.gap}});
        const std::vector<msg::Request> said = layerMessagesRecognise(d, 0);
        const std::vector<strata::IdleLine> idle = strata::IdleLinesOf(d, *strata::GroundMapOf(d));
        if (!c.told) {
            EXPECT_TRUE(idle.empty());
            EXPECT_EQ(d.Recognised.Inner->size(), 3u);
            for (const msg::Request& r : said)
                EXPECT_FALSE(r.text.contains(QStringLiteral("地層を分けていません"))) << r.text.toStdString();
            continue;
        }
        EXPECT_EQ(d.Recognised.Inner->size(), 2u);
        ASSERT_EQ(idle.size(), 1u);
        EXPECT_EQ(idle[0].Line, 4);
        EXPECT_EQ(idle[0].First.Line, -1); // the side is no line
        EXPECT_EQ(idle[0].Last.Line, 3);
        EXPECT_NEAR(idle[0].Last.Gap, 0.0012, 1e-9);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].text.contains(QStringLiteral("・地層線②は地層を分けていません（終点が地層線①まで 1.2 mm 届いていません）。")))
            << said[0].text.toStdString();
    }
}
