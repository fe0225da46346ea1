// The ground map of a recognition: one object for every reader of the layers (the search, the
// single design and a stored case through layout::StrataShapes, the picture and the CAD export
// through the screen's polygons, the common terrain file, the keys), each of its buildings of
// polygons made once and read by all of them (the library's buildings counted at its export), a
// new one when a line, the recognition or the measuring bottom changes, and a building that fails
// told as failed ground.
// The section: the ground (0,20)–(40,20), 地層線① (0,12)–(40,12), 地層線② (0,6)–(40,6),
// recognised at 0.
#include "layout/casepipeline.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "strata/groundarea.h"
#include "strata/groundmap.h"
#include "strata/layercarry.h"
#include "strata/layerkey.h"
#include "strata/layerpolygons.h"
#include "strata/unseenground.h"
#include "strata/tikeilayers.h"

#include "../links/links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct GroundMapTest : linkstest::WithLibrary {};

const DrawViewRecord kGroundMapView{.Xmin = 0, .Ymin = 0, .Scale = 10};

Design groundMapSection()
{
    Design d;
    sectionlines::setLine(d, 0, {{0, 20}, {40, 20}});
    sectionlines::setLine(d, 3, {{0, 12}, {40, 12}});
    sectionlines::setLine(d, 4, {{0, 6}, {40, 6}});
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 40;
    return d;
}

// The screen's recognition (「地層認識」 with anew) or its redraw after an edit.
int16_t groundMapRecognise(Design& d, bool anew, const DrawViewRecord& view = kGroundMapView)
{
    auto buf = std::make_unique<links::TrelBuffers>();
    return strata::MakeTisouPolygon(d, view, *buf, anew);
}

// Every building of polygons the library is asked for, by its bottom, while an instance lives: a
// stand-in of the library's export that counts and calls the library.
class CountedBuildings {
public:
    explicit CountedBuildings(links::TrelInLibrary& lib) : lib_(lib)
    {
        original = lib.CreatePolygon;
        bottoms.clear();
        lib.CreatePolygon = &counted;
    }
    ~CountedBuildings() { lib_.CreatePolygon = original; }
    CountedBuildings(const CountedBuildings&) = delete;
    CountedBuildings& operator=(const CountedBuildings&) = delete;

    static inline decltype(links::TrelInExports::CreatePolygon) original = nullptr;
    static inline std::vector<double> bottoms;

private:
    static int counted(double bottom, int showMessage)
    {
        bottoms.push_back(bottom);
        return original(bottom, showMessage);
    }
    links::TrelInLibrary& lib_;
};

std::string listed(const std::vector<double>& bottoms)
{
    std::string out;
    for (double b : bottoms)
        out += std::to_string(b) + " ";
    return out;
}

} // namespace

TEST_F(GroundMapTest, EveryReaderOfOneRecognitionTakesTheOneMapMadeForIt)
{
    Design d = groundMapSection();
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    const std::size_t made = strata::GroundMapsMade();
    const std::shared_ptr<const strata::GroundMap> map = strata::GroundMapOf(d);
    ASSERT_TRUE(map->Layers);
    EXPECT_EQ(map->Layers->size(), 3u);
    EXPECT_EQ(map->LineX.size(), 2u);
    EXPECT_EQ(map->Parts.LayersBottom, 0.0);

    // The search, a stored case and the single design build their polygons from StrataShapes.
    EXPECT_EQ(layout::StrataShapes(d).map, map);
    // A view of the design that is only read (the section drawn on a surface of its own, the
    // CAD export's picture, the terrain file's layers).
    auto buf = std::make_unique<links::TrelBuffers>();
    strata::ViewLayers shown;
    ASSERT_EQ(strata::MakeTisouPolygon(std::as_const(d), kGroundMapView, *buf, &shown), 3);
    EXPECT_EQ(shown.Map, map);
    // The screen's redraw with the lines unchanged, the terrain file and the report of unseen
    // ground make none either.
    ASSERT_EQ(groundMapRecognise(d, false), 3);
    (void)strata::PlanTikeiLayers(d);
    (void)strata::UnseenGroundOf(d);
    EXPECT_EQ(strata::GroundMapOf(d), map);
    EXPECT_EQ(strata::GroundMapsMade(), made);
}

TEST_F(GroundMapTest, TheMeasuringPolygonsAreBuiltOnceAndEveryReaderTakesThem)
{
    // A lens below the recognition's edge: ground of no layer, which the search's numbering, the
    // report of unseen ground and the ground of each layer all read off the same polygons.
    Design d = groundMapSection();
    sectionlines::setLine(d, 5, {{10, -2}, {20, -1}, {30, -2}, {10, -2}});
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    const std::shared_ptr<const strata::GroundMap> map = strata::GroundMapOf(d);
    const std::size_t before = strata::GroundPolygonBuildings();
    const strata::GroundPolygons& built = map->Polygons();
    ASSERT_TRUE(built.Built);
    ASSERT_EQ(built.Outlines.size(), static_cast<std::size_t>(built.Count));
    ASSERT_EQ(built.Primary.size(), 3u);
    const std::size_t once = strata::GroundPolygonBuildings();
    EXPECT_LE(once - before, 1u);

    // The search: its bracket builds the same polygons for the anchors' crossings and numbers them
    // as the map does.
    const layout::StrataShapes shapes(d);
    {
        layout::StrataBracket bracket(shapes, lib.get(), map->Parts.Bottom);
        ASSERT_NE(bracket.polygons(), nullptr);
        EXPECT_EQ(bracket.layers(), built.LayerOf);
        ASSERT_EQ(bracket.unseen().size(), built.Outlines.size());
        const auto unseen = std::count_if(bracket.unseen().begin(), bracket.unseen().end(),
                                          [](const strata::UnseenPolygon& g) { return g.Unseen; });
        EXPECT_EQ(unseen, 1); // the lens
    }
    // The report of unseen ground: the lens, under the layer it lies in.
    const strata::UnseenGroundReport report = strata::UnseenGroundOf(d);
    ASSERT_EQ(report.Unseen.size(), 1u);
    EXPECT_EQ(report.Unseen[0].Top, -1.0);
    EXPECT_EQ(report.Unseen[0].Layer, 2);
    // The ground of each layer: the outline of the polygon of its point.
    const std::vector<strata::GroundShape> grounds = strata::LayerGroundsOf(d, d.Recognised);
    ASSERT_EQ(grounds.size(), 3u);
    EXPECT_NEAR(grounds[0].Area(), 40 * 8, 1e-9);
    EXPECT_NEAR(grounds[1].Area(), 40 * 6, 1e-9);
    // The picture of the section, which the CAD export and the terrain file take too: numbered by
    // the map's polygons.
    auto buf = std::make_unique<links::TrelBuffers>();
    ASSERT_EQ(strata::MakeTisouPolygon(std::as_const(d), kGroundMapView, *buf), 3);
    // None of them built the polygons again.
    EXPECT_EQ(strata::GroundPolygonBuildings(), once);
}

TEST_F(GroundMapTest, ALineEditedANewRecognitionOrANewBottomMakesANewMap)
{
    struct Act {
        const char* name;
        std::function<void(Design&)> act;
        std::function<void(const strata::GroundMap& before, const strata::GroundMap& after)> check;
    };
    const std::vector<Act> acts = {
        {"地層線①の点を1 mm上げる",
         [](Design& d) {
             d.ZahyouXY.at(3, 1).Y = 12.001;
             (void)groundMapRecognise(d, false);
         },
         [](const strata::GroundMap&, const strata::GroundMap& after) {
             ASSERT_EQ(after.LineY.size(), 2u);
             EXPECT_EQ(after.LineY[0][1], 12.001);
         }},
        {"地層線②を消す",
         [](Design& d) {
             d.ZahyouCount[4] = 0;
             (void)groundMapRecognise(d, false);
         },
         [](const strata::GroundMap&, const strata::GroundMap& after) {
             EXPECT_EQ(after.LineX.size(), 1u);
             ASSERT_TRUE(after.Layers);
             EXPECT_EQ(after.Layers->size(), 2u);
         }},
        {"表示範囲の下端 -10 で地層認識",
         [](Design& d) {
             DrawViewRecord low = kGroundMapView;
             low.Ymin = -10;
             (void)groundMapRecognise(d, true, low);
         },
         [](const strata::GroundMap&, const strata::GroundMap& after) { EXPECT_EQ(after.Parts.LayersBottom, -10.0); }},
        {"余裕長 5 m（測る下端が下がる）",
         [](Design& d) {
             d.AnchorageAllowanceOption = 2;
             d.AnchorageAllowance = 5;
         },
         [](const strata::GroundMap& before, const strata::GroundMap& after) {
             EXPECT_LT(after.Parts.Bottom, before.Parts.Bottom);
             EXPECT_EQ(after.Layers, before.Layers);
         }},
    };
    for (const Act& a : acts) {
        SCOPED_TRACE(a.name);
        Design d = groundMapSection();
        ASSERT_EQ(groundMapRecognise(d, true), 3);
        const std::shared_ptr<const strata::GroundMap> before = strata::GroundMapOf(d);
        a.act(d);
        const std::shared_ptr<const strata::GroundMap> after = strata::GroundMapOf(d);
        EXPECT_NE(after, before);
        a.check(*before, *after);
        // Every reader takes the new one.
        EXPECT_EQ(layout::StrataShapes(d).map, after);
        auto buf = std::make_unique<links::TrelBuffers>();
        strata::ViewLayers shown;
        (void)strata::MakeTisouPolygon(std::as_const(d), kGroundMapView, *buf, &shown);
        EXPECT_EQ(shown.Map, after);
    }
}

TEST_F(GroundMapTest, AnEditTypedBackGivesTheMapOfTheLinesAsTheyWere)
{
    Design d = groundMapSection();
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    const std::shared_ptr<const strata::GroundMap> first = strata::GroundMapOf(d);
    d.ZahyouXY.at(3, 0).Y = 15;
    ASSERT_EQ(groundMapRecognise(d, false), 3);
    d.ZahyouXY.at(3, 0).Y = 12;
    ASSERT_EQ(groundMapRecognise(d, false), 3);
    const std::shared_ptr<const strata::GroundMap> back = strata::GroundMapOf(d);
    EXPECT_EQ(back->GroundY, first->GroundY);
    EXPECT_EQ(back->LineY, first->LineY);
    EXPECT_EQ(back->Layers, first->Layers);
    EXPECT_EQ(back->Parts.Bottom, first->Parts.Bottom);
}

TEST_F(GroundMapTest, AGroundThatCannotBeBuiltIsFailedGroundNotNone)
{
    Design d = groundMapSection();
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    const RecognisedLayers recognised = d.Recognised;
    // The same layers on lines the library closes no polygon of: the ground line of one place.
    sectionlines::setLine(d, 0, {{10, 20}, {10, 20}});
    const std::vector<strata::GroundShape> grounds = strata::LayerGroundsOf(d, recognised);
    ASSERT_EQ(grounds.size(), 3u);
    for (const strata::GroundShape& g : grounds)
        EXPECT_TRUE(g.Failed());
}

TEST_F(GroundMapTest, ATerrainFileOfLayersThatCannotBeBuiltIsRefusedNotWrittenWithout)
{
    Design d = groundMapSection();
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    // With the library the file holds the three layers.
    const ConectXML::TikeiWriteInput built = strata::PlanTikeiLayers(d);
    EXPECT_TRUE(built.refusal.isEmpty()) << built.refusal.toStdString();
    EXPECT_EQ(built.features.size(), 3u);
    // On a ground line the library closes no polygon of, nothing is known of the layers' ground:
    // refused, not written as if there were none.
    sectionlines::setLine(d, 0, {{10, 20}, {10, 20}});
    bool failed = false;
    EXPECT_TRUE(strata::TikeiReaderLayers(d, 0, nullptr, &failed).empty());
    EXPECT_TRUE(failed);
    const ConectXML::TikeiWriteInput unbuilt = strata::PlanTikeiLayers(d);
    EXPECT_TRUE(unbuilt.features.empty());
    EXPECT_TRUE(unbuilt.question.isEmpty());
    EXPECT_TRUE(unbuilt.refusal.contains(QStringLiteral("地層を作成できません"))) << unbuilt.refusal.toStdString();
    EXPECT_TRUE(unbuilt.refusal.contains(QStringLiteral("地表面と地層線の座標を確認して下さい。")));
}

TEST_F(GroundMapTest, EachBuildingOfTheLayersIsMadeOnceWhateverReadsIt)
{
    // A lens below the recognition's edge and a view whose edge lies above the measuring bottom,
    // so that the picture is a building of its own beside the measuring polygons.
    Design d = groundMapSection();
    sectionlines::setLine(d, 5, {{10, -2}, {20, -1}, {30, -2}, {10, -2}});
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    const std::shared_ptr<const strata::GroundMap> map = strata::GroundMapOf(d);
    DrawViewRecord shownView = kGroundMapView;
    shownView.Ymin = 4;
    DrawViewRecord cadView = shownView;
    cadView.Xmin = -5;
    cadView.Scale = 4;

    // Every reader of the recognition: the search (two cases, each in its bracket), the screen's
    // picture and its redraw, the CAD export's picture of another view, the common terrain file,
    // the keys.
    struct Reader {
        const char* name;
        std::function<void()> read;
    };
    const std::vector<Reader> readers = {
        {"探索", [&] {
             const layout::StrataShapes shapes(d);
             for (int c = 0; c < 2; ++c) {
                 layout::StrataBracket bracket(shapes, lib.get(), map->Parts.Bottom);
                 ASSERT_NE(bracket.polygons(), nullptr);
                 EXPECT_EQ(bracket.layers(), map->Polygons().LayerOf);
             }
         }},
        {"断面図", [&] {
             auto buf = std::make_unique<links::TrelBuffers>();
             EXPECT_EQ(strata::MakeTisouPolygon(std::as_const(d), shownView, *buf), 3);
             EXPECT_EQ(groundMapRecognise(d, false, shownView), 3);
         }},
        {"CAD書き出し", [&] {
             auto buf = std::make_unique<links::TrelBuffers>();
             EXPECT_EQ(strata::MakeTisouPolygon(std::as_const(d), cadView, *buf), 3);
         }},
        {"琉鷺共通地形XML", [&] {
             const ConectXML::TikeiWriteInput file = strata::PlanTikeiLayers(d);
             EXPECT_TRUE(file.refusal.isEmpty()) << file.refusal.toStdString();
             EXPECT_EQ(file.features.size(), 3u);
         }},
        {"地層のキー", [&] {
             EXPECT_EQ(strata::LayerKeysOf(d, d.Recognised, LayerSoilMemory::defaultLineIds()).size(), 3u);
         }},
    };
    const CountedBuildings counted(*lib);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "1回目" : "2回目");
        const std::size_t buildings = strata::GroundPolygonBuildings();
        const std::size_t holds = strata::GroundPolygonHolds();
        CountedBuildings::bottoms.clear();
        for (const Reader& r : readers) {
            SCOPED_TRACE(r.name);
            r.read();
        }
        // Every polygon the library built was the map's: a building of the map or the map's
        // measuring polygons held for the search's crossings.
        const std::size_t built = strata::GroundPolygonBuildings() - buildings;
        const std::size_t held = strata::GroundPolygonHolds() - holds;
        EXPECT_EQ(held, 2u);
        EXPECT_EQ(CountedBuildings::bottoms.size(), built + held) << listed(CountedBuildings::bottoms);
        for (double bottom : CountedBuildings::bottoms)
            if (bottom != map->Parts.Bottom)
                EXPECT_LE(std::count(CountedBuildings::bottoms.begin(), CountedBuildings::bottoms.end(), bottom), 2)
                    << listed(CountedBuildings::bottoms); // at most with carried pieces and without
        // The same readers again build nothing: each building was made once for the map.
        if (round == 1)
            EXPECT_EQ(built, 0u);
    }
    EXPECT_EQ(strata::GroundMapOf(d), map);
}

TEST_F(GroundMapTest, TheMapAnswersWhichPolygonHoldsAPointAsTheLibraryDoes)
{
    // Dips, a lens and a line ending on another: points on a grid that passes through vertices,
    // along shared edges and outside the section, asked of the map's buildings and of the library
    // holding the same building.
    Design d = groundMapSection();
    sectionlines::setLine(d, 3, {{0, 12}, {10, 9}, {15, 14}, {25, 8}, {40, 12}});
    sectionlines::setLine(d, 5, {{10, -2}, {20, -1}, {30, -2}, {10, -2}});
    sectionlines::setLine(d, 6, {{20, 20}, {22, 16}, {25, 8}});
    ASSERT_GT(groundMapRecognise(d, true), 0);
    const std::shared_ptr<const strata::GroundMap> map = strata::GroundMapOf(d);
    for (const double bottom : {map->Parts.Bottom, 4.0, strata::LayerKeyBottom(d, 0)}) {
        SCOPED_TRACE(bottom);
        const std::shared_ptr<const strata::GroundPolygons> held = map->PolygonsAt(bottom);
        const strata::GroundPolygons& built = *held;
        ASSERT_TRUE(built.Built);
        ASSERT_TRUE(built.Whole);
        links::TrelInSession session(*lib);
        ASSERT_EQ(map->HoldIn(*lib, bottom), built.Count);
        int asked = 0;
        for (double x = -1; x <= 41; x += 0.5)
            for (double y = bottom - 1; y <= 21; y += 0.5) {
                ASSERT_EQ(built.Find(x, y), lib->FindPolygon(x, y)) << x << ", " << y;
                ++asked;
            }
        EXPECT_EQ(built.Find(std::nan(""), 10), -1);
        EXPECT_EQ(built.Find(10, 2e9), -1);
        EXPECT_GT(asked, 1000);
    }
}

TEST_F(GroundMapTest, AViewMovedEdgeAfterEdgeKeepsTheMeasuringPolygonsAndNoPileOfPictures)
{
    Design d = groundMapSection();
    ASSERT_EQ(groundMapRecognise(d, true), 3);
    const std::shared_ptr<const strata::GroundMap> map = strata::GroundMapOf(d);
    const strata::GroundPolygons* measuring = &map->Polygons();
    ASSERT_TRUE(measuring->Built);
    // The screen scrolled down through twenty edges, each a picture of its own.
    auto buf = std::make_unique<links::TrelBuffers>();
    DrawViewRecord view = kGroundMapView;
    for (int k = 0; k < 20; ++k) {
        view.Ymin = 19 - k * 0.5;
        ASSERT_EQ(strata::MakeTisouPolygon(std::as_const(d), view, *buf), 3);
    }
    // The measuring polygons are the same, never built again.
    const std::size_t buildings = strata::GroundPolygonBuildings();
    EXPECT_EQ(&map->Polygons(), measuring);
    EXPECT_EQ(strata::GroundPolygonBuildings(), buildings);
    // The last edge's picture is kept; the first was let go, and is built again when asked.
    view.Ymin = 19 - 19 * 0.5;
    ASSERT_EQ(strata::MakeTisouPolygon(std::as_const(d), view, *buf), 3);
    EXPECT_EQ(strata::GroundPolygonBuildings(), buildings);
    view.Ymin = 19;
    ASSERT_EQ(strata::MakeTisouPolygon(std::as_const(d), view, *buf), 3);
    EXPECT_EQ(strata::GroundPolygonBuildings(), buildings + 1);
}
