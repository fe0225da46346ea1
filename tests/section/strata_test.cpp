// Strata recognition against a scripted bridge: its refusals in order (closed ground line,
// missing ground, more than 20 layers, a layer without soil type), the failed build, the
// layer drawing, and the strata table's soil choice, names and colours.
#include "model/design.h"
#include "model/layernames.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "section/strata.h"

#include <fakes/fakestrata.h>
#include <testsupport.h>

#include <gtest/gtest.h>

using namespace section;
using fakes::FakeStrataPolygons;
using fakes::RecordingStrataCanvas;

namespace {

void ground(Design& d, std::vector<ZahyouPoint> pts)
{
    for (size_t i = 0; i < pts.size(); ++i)
        d.ZahyouXY.at(0, static_cast<int>(i)) = pts[i];
    d.ZahyouCount[0] = static_cast<int16_t>(pts.size());
}

struct Rig {
    Design d;
    FakeStrataPolygons bridge;
    RecordingStrataCanvas canvas;
    std::vector<int16_t> tabs;
    int mouseOff = 0;
    msg::ScriptedMessages messages;
    StrataRecognition strata{d, &bridge, {[this](int16_t t) { tabs.push_back(t); }, [this] { ++mouseOff; }}};
    Rig() { ground(d, {{0, 10}, {10, 5}, {20, 0}}); }
};

} // namespace

TEST(Strata, ClosedGroundLineIsRefusedBeforeAnyRecognition)
{
    const std::vector<std::vector<ZahyouPoint>> closed = {{{0, 0}, {5, 5}, {0, 0}}, {{3, 3}}};
    for (const auto& line : closed) {
        Rig r;
        ground(r.d, line);
        int16_t rows = 7;
        EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, -1, rows), 0);
        EXPECT_EQ(r.bridge.calls, 0);
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("地表面の入力が間違っています。地表面は囲む必要がありません。\n"
                                                             "地表面のみとして下さい。"));
        EXPECT_EQ(r.tabs, (std::vector<int16_t>{0}));
    }
}

TEST(Strata, MissingGroundLineDrawsGridAndRangesOnly)
{
    Rig r;
    r.d.ZahyouCount[0] = 0;
    r.d.TisouCount = 4;
    int16_t rows = 3;
    EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, 0, rows), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(r.bridge.calls, 0);
    EXPECT_EQ(r.d.TisouCount, 0);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("地表線が入力されていません。"));
    EXPECT_EQ(r.canvas.count(QStringLiteral("fill")), 0);
    EXPECT_EQ(r.canvas.count(QStringLiteral("ranges")), 1);
    // The quiet call of the tab change gives no message.
    r.messages.clear();
    EXPECT_EQ(r.strata.Tisou_Ninshiki(r.canvas, -1), 0);
    EXPECT_TRUE(r.messages.calls().empty());
}

TEST(Strata, LayersWithSoilTypesAreUsableAndDrawnInOrder)
{
    Rig r;
    r.bridge.count = 2;
    r.d.TisouTishitu[0] = 2;
    r.d.TisouTishitu[1] = 9;
    r.d.TisouColor[0] = 0x96FAFA;
    r.d.TisouColor[1] = 0xD2FFFF;
    r.d.TisouName[0] = QStringLiteral("①層 粘性土");
    int16_t rows = 0;
    EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, -1, rows), -1);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(r.d.TisouCount, 2);
    EXPECT_EQ(r.mouseOff, 1);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_TRUE(r.tabs.empty());
    const QStringList expected = {QStringLiteral("clear"),       QStringLiteral("clear"),
                                  QStringLiteral("pens"),        QStringLiteral("fill 96fafa p0"),
                                  QStringLiteral("fill d2ffff p1"), QStringLiteral("label ①層 粘性土 10 20"),
                                  QStringLiteral("label  11 21"), QStringLiteral("slip"),
                                  QStringLiteral("grid"),        QStringLiteral("ranges")};
    EXPECT_EQ(r.canvas.calls, expected);
}

TEST(Strata, ALayerWithoutSoilTypeIsRefusedOnlyWhenAsked)
{
    Rig r;
    r.bridge.count = 3;
    r.d.TisouTishitu = {};
    r.d.TisouTishitu[0] = 2;
    r.d.TisouTishitu[2] = 3;
    int16_t rows = 0;
    EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, 0, rows), -1);
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, -1, rows), 0);
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("未設定の地質があります。地質の設定を行ってください。"));
    EXPECT_EQ(r.tabs, (std::vector<int16_t>{4}));
}

TEST(Strata, MoreThanTwentyLayersAreRefusedAndTwentyDrawn)
{
    Rig r;
    r.bridge.count = 21;
    r.d.TisouTishitu.fill(1);
    int16_t rows = 0;
    EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, -1, rows), 0);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(r.d.TisouCount, 20);
    EXPECT_EQ(r.canvas.count(QStringLiteral("fill")), 20);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text,
              QStringLiteral("21 層の地層が作成されました。20層以下になるよう地層線を変更してください。"));
    EXPECT_EQ(r.tabs, (std::vector<int16_t>{1}));
}

TEST(Strata, AFailedBuildIsNoSuccess)
{
    Rig r;
    r.bridge.count = -1;
    int16_t rows = 5;
    EXPECT_EQ(r.strata.RecogniseStrata(r.canvas, -1, rows), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(r.d.TisouCount, 0);
    EXPECT_EQ(r.canvas.count(QStringLiteral("fill")), 0);
}

TEST(Strata, LayersWithANegativeSoilCodeAreNotFilled)
{
    Rig r;
    r.bridge.count = 2;
    r.d.TisouTishitu[0] = -1;
    r.d.TisouTishitu[1] = 0;
    r.strata.Tisou_Ninshiki(r.canvas, 0);
    EXPECT_EQ(r.canvas.count(QStringLiteral("fill")), 1);
    EXPECT_EQ(r.canvas.count(QStringLiteral("label")), 1);
}

TEST(Strata, SoilChoiceNamesAndColoursTheLayer)
{
    Design d;
    LayerColorTable defaults{};
    for (size_t k = 0; k < defaults.size(); ++k)
        defaults[k] = static_cast<int32_t>(0x100 * (k + 1));
    // An empty name becomes the row's circled number, "層", a blank and the soil name.
    EXPECT_EQ(ChooseSoil(d, 2, 2, defaults, QString()), QStringLiteral("②層 粘性土"));
    EXPECT_EQ(d.TisouTishitu[1], 2);
    EXPECT_EQ(d.TisouColor[1], 0x300);
    EXPECT_EQ(d.TisouName[1], QStringLiteral("②層 粘性土"));
    // A name the program gave follows the soil: ②層 粘性土 over 砂質土 becomes ②層 砂質土, and
    // 未設定 empties it; 未設定 on an unnamed layer leaves it empty.
    EXPECT_EQ(ChooseSoil(d, 2, 3, defaults, QStringLiteral("②層 粘性土")), QStringLiteral("②層 砂質土"));
    EXPECT_EQ(d.TisouName[1], QStringLiteral("②層 砂質土"));
    EXPECT_EQ(ChooseSoil(d, 2, 0, defaults, QStringLiteral("②層 砂質土")), QString());
    EXPECT_EQ(ChooseSoil(d, 5, 0, defaults, QString()), QString());
    EXPECT_EQ(DefaultLayerName(20, 10), QStringLiteral("⑳層 硬岩"));
    // The 21st layer has no circled number in the code page the project is saved in: its number in
    // digits, so that its name says which layer it is and comes back whole from the file.
    EXPECT_EQ(ChooseSoil(d, 21, 9, defaults, QString()), QStringLiteral("21層 中硬岩"));
    EXPECT_EQ(d.TisouName[20], QStringLiteral("21層 中硬岩"));
    EXPECT_EQ(cp932::toUnicode(cp932::fromUnicode(d.TisouName[20])), d.TisouName[20]);
}

// A name that only says its soil, as a whole name (the soil's own name as the shipped sample
// names its layers, or the program's name under any number), follows the soil chosen; any other
// name is the engineer's and stays, also one that holds the new soil's name inside it.
TEST(Strata, ANameThatOnlySaysItsSoilFollowsTheSoilChosen)
{
    LayerColorTable defaults{};
    const struct {
        int row;
        int16_t soil;
        const char* name;
        int16_t chosen;
        const char* after;
    } kCases[] = {
        {3, 9, "中硬岩", 10, "硬岩"},            // the sample's rock made 硬岩
        {1, 4, "崩積土", 3, "砂質土"},           // the sample's top layer
        {1, 4, "崩積土", 0, ""},                 // 未設定 leaves no name
        {3, 8, "②層 軟岩", 3, "③層 砂質土"},     // the program's name under an earlier number
        {2, 2, "", 3, "②層 砂質土"},             // none
        {3, 10, "中硬岩", 3, "中硬岩"},          // 「中硬岩」 says nothing of 硬岩: typed
        {3, 9, "硬岩", 3, "硬岩"},               // another soil's name: typed
        {3, 9, "②層 粘性土", 10, "②層 粘性土"}, // another soil's program name: typed
        {4, 9, "表土", 10, "表土"},
        {4, 9, "中硬岩 風化部", 10, "中硬岩 風化部"},
        {5, 0, "軟岩", 8, "軟岩"},               // named so while it had no soil: typed
        {21, 9, "21層 中硬岩", 8, "21層 軟岩"},   // the 21st layer's program name
        {21, 9, "", 8, "21層 軟岩"},
        {20, 9, "21層 中硬岩", 8, "⑳層 軟岩"},   // the program's name under another number
        {21, 9, "221層 中硬岩", 8, "221層 中硬岩"}, // no number of the table: typed
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Design d;
        const auto i = static_cast<size_t>(c.row - 1);
        d.TisouTishitu[i] = c.soil;
        d.TisouName[i] = QString::fromUtf8(c.name);
        EXPECT_EQ(ChooseSoil(d, c.row, c.chosen, defaults, QString::fromUtf8(c.name)), QString::fromUtf8(c.after));
        EXPECT_EQ(d.TisouName[i], QString::fromUtf8(c.after));
        EXPECT_EQ(d.TisouTishitu[i], c.chosen);
    }
}

// A soil chosen back gives back the name and the colour the layer had with it: a colour of its own
// (picked, or read with the layer) as it was, the soil's default as the defaults are now. The same
// soil chosen again changes nothing, and a cleared table forgets.
TEST(Strata, ASoilChosenBackGivesBackItsNameAndColour)
{
    LayerColorTable defaults{};
    for (size_t k = 0; k < defaults.size(); ++k)
        defaults[k] = static_cast<int32_t>(0x100 * (k + 1));
    Design d;
    d.TisouTishitu[0] = 4;
    d.TisouName[0] = QStringLiteral("崩積土");
    d.TisouColor[0] = 0xABCDEF; // its own
    d.TisouTishitu[1] = 8;
    d.TisouName[1] = QStringLiteral("②層 軟岩");
    d.TisouColor[1] = defaults[8];

    EXPECT_EQ(ChooseSoil(d, 1, 3, defaults, QStringLiteral("崩積土")), QStringLiteral("砂質土"));
    EXPECT_EQ(d.TisouColor[0], defaults[3]);
    EXPECT_EQ(ChooseSoil(d, 1, 0, defaults, QStringLiteral("砂質土")), QString());
    EXPECT_EQ(ChooseSoil(d, 1, 4, defaults, QString()), QStringLiteral("崩積土"));
    EXPECT_EQ(d.TisouColor[0], 0xABCDEF);
    // Chosen again: its colour stays.
    EXPECT_EQ(ChooseSoil(d, 1, 4, defaults, QStringLiteral("崩積土")), QStringLiteral("崩積土"));
    EXPECT_EQ(d.TisouColor[0], 0xABCDEF);

    // The default colour it had comes back as the soil's default now.
    EXPECT_EQ(ChooseSoil(d, 2, 10, defaults, QStringLiteral("②層 軟岩")), QStringLiteral("②層 硬岩"));
    defaults[8] = 0x777777;
    EXPECT_EQ(ChooseSoil(d, 2, 8, defaults, QStringLiteral("②層 硬岩")), QStringLiteral("②層 軟岩"));
    EXPECT_EQ(d.TisouColor[1], 0x777777);

    // A name typed since stays when the soil is chosen back.
    ChooseSoil(d, 1, 3, defaults, QStringLiteral("崩積土"));
    d.TisouName[0] = QStringLiteral("表土");
    EXPECT_EQ(ChooseSoil(d, 1, 4, defaults, QStringLiteral("表土")), QStringLiteral("表土"));
    EXPECT_EQ(d.TisouColor[0], 0xABCDEF);

    ChooseSoil(d, 1, 3, defaults, QStringLiteral("表土"));
    ClearStrataTable(d);
    d.TisouTishitu[0] = 3;
    ChooseSoil(d, 1, 4, defaults, QString());
    EXPECT_EQ(d.TisouColor[0], defaults[4]);
    EXPECT_EQ(d.TisouName[0], QStringLiteral("①層 崩積土"));
}

// A layer in a message: its soil in brackets unless its whole name says it.
TEST(Strata, ALayerInAMessageShowsItsSoilUnlessItsWholeNameSaysIt)
{
    const struct {
        const char* name;
        int row;
        int16_t soil;
        const char* shown;
    } kCases[] = {
        {"中硬岩", 3, 10, "「中硬岩」（硬岩）"}, {"硬岩", 3, 10, "「硬岩」"},       {"③層 硬岩", 3, 10, "「③層 硬岩」"},
        {"", 2, 8, "②層（軟岩）"},             {"表土", 1, 2, "「表土」（粘性土）"}, {"崩積土", 1, 0, "「崩積土」（未設定）"},
        {"", 21, 9, "21層（中硬岩）"},          {"21層 中硬岩", 21, 9, "「21層 中硬岩」"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(basZahyou::LayerWithSoil(QString::fromUtf8(c.name), c.row, c.soil), QString::fromUtf8(c.shown)) << c.name;
}

TEST(Strata, ColourCellFollowsTheSoilType)
{
    Design d;
    LayerColorTable defaults{};
    defaults[0] = 0xFFFFFF;
    d.TisouTishitu[0] = 0;
    d.TisouColor[0] = 0x123456;
    d.TisouTishitu[1] = 3;
    d.TisouColor[1] = 0x654321;
    EXPECT_EQ(LayerCellColor(d, 1, defaults), 0xFFFFFF);
    EXPECT_EQ(LayerCellColor(d, 2, defaults), 0x654321);
    EXPECT_FALSE(LayerColorPickable(d, 1));
    EXPECT_TRUE(LayerColorPickable(d, 2));
    EXPECT_FALSE(LayerColorPickable(d, 22));
}
