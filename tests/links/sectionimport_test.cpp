// The section imports through the bridge library and the data-exchange command: limits,
// point transfer, display range, strata settings, and that nothing changes the section
// before the source was read whole and the user agreed.
#include "links/sectionimport.h"
#include "model/layernames.h"
#include "strata/recordlayers.h"

#include "platform/messages.h"

#include "sectionlines.h"
#include "speakingnotices.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace links;
using sectionlines::line;

namespace {

struct Shape {
    std::vector<ZahyouPoint> points;
    std::vector<int> styles;
};

// A bridge library with a scripted model; it refuses, as the library does, a shape of more
// points than the caller's buffer.
struct ScriptedBridge : BridgeApi {
    int answer = 1;
    std::vector<Shape> terrain, strata, slide;
    std::vector<TisoProperty> props;
    std::vector<bool> propMissing;
    std::vector<std::pair<double, double>> inner;
    bool hasCase = false;
    CaseRange range;
    int inits = 0, exits = 0;
    std::vector<int> cadArgs;

    void init() override { ++inits; }
    void exit() override { ++exits; }
    int openCadFile(const QString&, int a, int b, int c, int d, int e, int f, int g, int h) override
    {
        cadArgs = {a, b, c, d, e, f, g, h};
        return answer;
    }
    int openSelect() override { return answer; }
    const std::vector<Shape>* shapes(int kind) const
    {
        return kind == 0 ? &terrain : kind == 1 ? &strata : kind == 3 ? &slide : nullptr;
    }
    int getShapeCount(int kind) override
    {
        if (kind == 6)
            return static_cast<int>(props.size());
        const auto* s = shapes(kind);
        return s ? static_cast<int>(s->size()) : -1;
    }
    int getCoordinats(int kind, int index, double* x, double* y, int* style) override
    {
        const auto* s = shapes(kind);
        if (!s || index < 0 || index >= static_cast<int>(s->size()))
            return -1;
        const Shape& sh = (*s)[static_cast<size_t>(index)];
        if (sh.points.size() > static_cast<size_t>(kBridgeLineCapacity))
            return -1;
        for (size_t i = 0; i < sh.points.size(); ++i) {
            x[i] = sh.points[i].X;
            y[i] = sh.points[i].Y;
            if (style && kind == 3)
                style[i] = i < sh.styles.size() ? sh.styles[i] : 0;
        }
        return static_cast<int>(sh.points.size());
    }
    int getTisoProperty(int index, TisoProperty& p) override
    {
        if (index < static_cast<int>(propMissing.size()) && propMissing[static_cast<size_t>(index)])
            return -1;
        p = props[static_cast<size_t>(index)];
        return 0;
    }
    int getPolyInner(int index, double& x, double& y) override
    {
        if (index >= static_cast<int>(inner.size()))
            return 0;
        x = inner[static_cast<size_t>(index)].first;
        y = inner[static_cast<size_t>(index)].second;
        return 1;
    }
    bool getCasePac(CaseRange& r) override
    {
        if (hasCase)
            r = range;
        return hasCase;
    }
};

Shape straight(int n, double x0 = 0, double y0 = 0)
{
    Shape s;
    for (int i = 0; i < n; ++i)
        s.points.push_back({x0 + i, y0 + (i % 3)});
    return s;
}

// Hooks that record the screen operations.
struct Screen {
    ScriptedBridge bridge;
    std::vector<QString> calls;
    std::vector<ZahyouPoint> recognisedInner;
    int16_t geologyAnswer = -1;
    std::array<int16_t, 21> geologyChoice{};
    GeologyRows lastRows;
    int16_t chooser = DataExchangeChoice::Closed;
    QString openPath;

    // データ互換 answered with 地形データ読み込み and the file `path`.
    void readTikei(const QString& path)
    {
        chooser = DataExchangeChoice::ReadTikei;
        openPath = path;
    }

    SectionHooks hooks(Design& d)
    {
        SectionHooks h;
        h.bridge = &bridge;
        h.showChooser = [this] { return chooser; };
        h.setStrataNotifications = [this](bool on) { calls.push_back(on ? "notify on" : "notify off"); };
        h.askOpenPath = [this] { return openPath; };
        h.recordLayers = [](Design& design, double bottom) { strata::RecordLayers(design, bottom); };
        h.clearResults = [this] { calls.push_back("clearResults"); };
        h.resetTisouTable = [this] { calls.push_back("resetTisou"); };
        h.clearZahyouData = [this, &d] {
            calls.push_back("clearZahyou");
            d.ZahyouCount = {};
        };
        h.showReadTikei = [this] { calls.push_back("showReadTikei"); };
        h.showImported = [this] { calls.push_back("showImported"); };
        h.recogniseStrata = [this](int16_t nonMessage) {
            calls.push_back(QStringLiteral("recognise %1").arg(nonMessage));
            return recognisedInner;
        };
        h.moveSheetEnd = [this] { calls.push_back("sheetEnd"); };
        h.showCoordinatePane = [this] { calls.push_back("coordinatePane"); };
        h.showGeologyDialog = [this](GeologyRows& rows) {
            calls.push_back("geology");
            rows.selected = geologyChoice;
            lastRows = rows;
            return geologyAnswer;
        };
        return h;
    }
};

Design sectionWithContent()
{
    Design d;
    d.ZahyouXY.at(0, 0) = {1, 1};
    d.ZahyouXY.at(0, 1) = {2, 2};
    d.ZahyouCount[0] = 2;
    d.DrawRange.Xend = 55;
    return d;
}

} // namespace

TEST(SectionImport, CadLimitsRefuseAbove400PointsAndLeaveTheSection)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedBridge&)> setup;
        const char* message; // empty: imported
    };
    const Case cases[] = {
        {"ground of 400", [](ScriptedBridge& b) { b.terrain = {straight(400)}; }, ""},
        {"ground of 401", [](ScriptedBridge& b) { b.terrain = {straight(401)}; },
         "CADデータ(地形)の座標点が400点を超えているため、読み込みできません。"},
        {"ground the library refused", [](ScriptedBridge& b) { b.terrain = {straight(402)}; },
         "CADデータ(地形)の座標点が400点を超えているため、読み込みできません。"},
        {"second stratum line of 401",
         [](ScriptedBridge& b) {
             b.terrain = {straight(3)};
             b.strata = {straight(3), straight(401)};
         },
         "CADデータ(地層)の座標点が400点を超えているため、読み込みできません。"},
        {"slip surface of 401",
         [](ScriptedBridge& b) {
             b.terrain = {straight(3)};
             b.slide = {straight(401)};
         },
         "CADデータ(すべり面)の座標点が400点を超えているため、読み込みできません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        c.setup(screen.bridge);
        Design d = sectionWithContent();
        const Design before = d;
        msg::ScriptedMessages messages;
        Import_CadData(d, screen.hooks(d));
        EXPECT_EQ(screen.bridge.inits, 1);
        EXPECT_EQ(screen.bridge.exits, 1);
        EXPECT_EQ(screen.bridge.cadArgs, (std::vector<int>{-1, -1, 0, -1, -1, -1, 0, -1}));
        ASSERT_EQ(messages.calls().size(), 1u);
        if (*c.message) {
            EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
            EXPECT_EQ(d.ZahyouCount, before.ZahyouCount);
            EXPECT_EQ(d.ZahyouXY, before.ZahyouXY);
            EXPECT_TRUE(screen.calls.empty());
        } else {
            EXPECT_TRUE(messages.calls()[0].text.startsWith(
                QStringLiteral("現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n")));
            EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("配置条件"))); // what stays
            EXPECT_EQ(messages.calls()[0].style, msg::vbOKCancel + msg::vbInformation);
            EXPECT_EQ(d.ZahyouCount[0], 400);
        }
    }
}

TEST(SectionImport, DecliningTheQuestionOrCancellingTheDialogChangesNothing)
{
    for (const bool cancelDialog : {true, false}) {
        Screen screen;
        screen.bridge.answer = cancelDialog ? 0 : 1;
        screen.bridge.terrain = {straight(5)};
        Design d = sectionWithContent();
        const Design before = d;
        msg::ScriptedMessages messages;
        messages.queue(msg::vbCancel);
        Import_CadData(d, screen.hooks(d));
        EXPECT_EQ(d.ZahyouXY, before.ZahyouXY);
        EXPECT_EQ(d.ZahyouCount, before.ZahyouCount);
        EXPECT_EQ(d.DrawRange, before.DrawRange);
        EXPECT_TRUE(screen.calls.empty());
        EXPECT_EQ(screen.bridge.exits, 1);
    }
}

namespace {

// A section with every part an import may touch: all three lines with shape codes, two stratum
// lines with their layers, two slope ranges, the single circle, the site texts and the results
// of a search.
Design sectionWithEveryPart()
{
    Design d;
    InitLayerDefaults(d);
    sectionlines::setLine(d, 0, {{0, 10}, {10, 10}, {20, 15}, {30, 25}, {40, 25}});
    sectionlines::setLine(d, 1, {{5, 10}, {20, 5}, {35, 25}});
    d.SuberiKeijyou[0] = 1;
    sectionlines::setLine(d, 2, {{0, 2}, {40, 12}});
    d.TeityakuKeijyou[1] = 3;
    sectionlines::setLine(d, 3, {{0, 8}, {40, 20}});
    sectionlines::setLine(d, 4, {{0, 5}, {40, 15}});
    for (size_t k = 0; k < 3; ++k) {
        d.TisouTishitu[k] = static_cast<int16_t>(3 + k);
        d.TisouName[k] = QStringLiteral("層%1").arg(k + 1);
        d.TisouColor[k] = 0x405060;
    }
    d.NorimenRanges[0].TopIndex = 4; // (30, 25)
    d.NorimenRanges[0].BottomIndex = 2; // (10, 10)
    d.NorimenRanges[0].Memo = QStringLiteral("上段");
    d.NorimenRanges[1].TopIndex = 3; // (20, 15)
    d.NorimenRanges[1].BottomIndex = 1;
    d.NorimenRanges[1].Memo = QStringLiteral("下段");
    for (size_t k = 0; k < 10; ++k)
        d.NorimenRangesWork[k] = d.NorimenRanges[k];
    d.TanenkoParam = {20, 40, 30};
    d.AncInput.setSiteName(QStringLiteral("地区"));
    d.AncInput.setSurveyLineName(QStringLiteral("測線"));
    d.AncInput.setRemarks(QStringLiteral("備考"));
    d.Results.KekkaCount = 2;
    d.Results.KekkaMasterCount = 2;
    return d;
}

std::vector<ZahyouPoint> lineSlots(const Design& d, int l)
{
    std::vector<ZahyouPoint> pts;
    for (int i = 0; i < ZahyouTable::kPoints; ++i)
        pts.push_back(d.ZahyouXY.at(l, i));
    return pts;
}

const QString kConditionsStay = QStringLiteral("配置条件（アンカー配置・反力体形状・アンカー箱抜径など）");

} // namespace

// データ互換 → CAD読み込み with some of the dialog's layers chosen: each line the drawing gives
// replaces the old one whole, every other line stays slot for slot with the anchorage ground
// (a drawing has none), the site texts and the layout conditions. A new ground keeps the slope
// ranges whose ends are points of it; a kept ground keeps them all. The layer table goes with
// replaced stratum lines, the single circle with a replaced slip surface, the search's results
// with any line. The question names what is replaced, what goes and what stays.
TEST(SectionImport, ACadDrawingReplacesOnlyTheLinesItGives)
{
    Shape ground;
    ground.points = {{0, 10}, {10, 10}, {25, 20}, {30, 25}, {40, 25}}; // (20, 15) gone
    Shape slip;
    slip.points = {{4, 10}, {22, 4}, {36, 25}};
    slip.styles = {0, 1, 0};
    struct Case {
        const char* what;
        bool ground, slide, strata;
        const char* question;
    };
    const Case cases[] = {
        {"地形 alone", true, false, false,
         "現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n"
         "置き換えるもの：地表面、表示範囲（読み込んだ断面に合わせます）\n"
         "消去するもの：配置のり面の範囲2の端点（新しい地表面上にありません）、計算結果\n"
         "そのまま残るもの：すべり面、定着地盤、地層線、地質（土質・名称・色）、地区名、測線名、備考、"
         "配置のり面の範囲1、配置のり面の範囲2の端点以外の設定（端点は選び直してください）、単円弧の設定、"
         "配置条件（アンカー配置・反力体形状・アンカー箱抜径など）\n"
         "よろしいですか？"},
        {"すべり面 alone", false, true, false,
         "現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n"
         "置き換えるもの：すべり面、表示範囲（読み込んだ断面に合わせます）\n"
         "消去するもの：単円弧の設定、計算結果\n"
         "そのまま残るもの：地表面、定着地盤、地層線、地質（土質・名称・色）、地区名、測線名、備考、"
         "配置のり面の範囲1・範囲2、配置条件（アンカー配置・反力体形状・アンカー箱抜径など）\n"
         "よろしいですか？"},
        {"地層 alone", false, false, true,
         "現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n"
         "置き換えるもの：地層線、表示範囲（読み込んだ断面に合わせます）\n"
         "消去するもの：計算結果\n"
         "そのまま残るもの：地表面、すべり面、定着地盤、"
         "地質（土質・名称・色。読み込んだ地層線の各地層が、その地盤にあった地層のものを引き継ぎます）、"
         "地区名、測線名、備考、配置のり面の範囲1・範囲2、"
         "単円弧の設定、配置条件（アンカー配置・反力体形状・アンカー箱抜径など）\n"
         "よろしいですか？"},
        {"all three", true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        if (c.ground)
            screen.bridge.terrain = {ground};
        if (c.slide)
            screen.bridge.slide = {slip};
        if (c.strata)
            screen.bridge.strata = {straight(3, 0, 7)};
        Design d = sectionWithEveryPart();
        const Design before = d;
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK);
        Import_CadData(d, screen.hooks(d));
        ASSERT_EQ(messages.calls().size(), 1u);
        if (c.question) {
            EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.question));
        }

        // Lines: the given ones replaced whole, the others slot for slot as before.
        EXPECT_EQ(line(d, 0), c.ground ? ground.points : line(before, 0));
        if (!c.ground) {
            EXPECT_EQ(lineSlots(d, 0), lineSlots(before, 0));
        }
        EXPECT_EQ(line(d, 1), c.slide ? slip.points : line(before, 1));
        std::array<int16_t, ZahyouTable::kPoints> codes{};
        codes[1] = 1;
        EXPECT_EQ(d.SuberiKeijyou, c.slide ? codes : before.SuberiKeijyou);
        EXPECT_EQ(lineSlots(d, 2), lineSlots(before, 2)); // the anchorage ground: no drawing gives it
        EXPECT_EQ(d.TeityakuKeijyou, before.TeityakuKeijyou);
        EXPECT_EQ(line(d, 3), c.strata ? straight(3, 0, 7).points : line(before, 3));
        EXPECT_EQ(d.ZahyouCount[4], c.strata ? 0 : 2); // the old second stratum line goes with the first
        // The strata table stays: the recognition that follows places each soil on its ground.
        EXPECT_EQ(d.TisouTishitu, before.TisouTishitu);
        EXPECT_EQ(d.TisouName, before.TisouName);
        EXPECT_EQ(d.TanenkoParam[0] == before.TanenkoParam[0], !c.slide);
        EXPECT_EQ(d.AncInput.bytes(), before.AncInput.bytes());

        // Slope ranges: all kept with the ground; with a new ground the one whose end (20, 15)
        // is gone loses its ends and keeps its settings, the other is kept whole.
        if (c.ground) {
            EXPECT_EQ(d.NorimenRanges[0], before.NorimenRanges[0]);
            NorimenRange lower = before.NorimenRanges[1];
            lower.TopIndex = lower.BottomIndex = 0;
            EXPECT_EQ(d.NorimenRanges[1], lower);
            EXPECT_EQ(d.NorimenRangesWork[1], lower);
        } else {
            EXPECT_EQ(d.NorimenRanges, before.NorimenRanges);
            EXPECT_EQ(d.NorimenRangesWork, before.NorimenRangesWork);
        }
        // Every line given replaced lines the results were made on.
        EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), QStringLiteral("clearResults")), 1);
        EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), QStringLiteral("resetTisou")), 0);
    }
}

// データ互換 → 読み込み of a terrain file: the question names what the file gives and what stays;
// a file that gives the site texts alone replaces no line, and the results of the search stay.
TEST(SectionImport, ATerrainFilesQuestionNamesWhatItReplacesAndWhatStays)
{
    struct Case {
        const char* file;
        const char* question;
        bool resultsGo;
    };
    const Case cases[] = {
        {"other_program.xml",
         "現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n"
         "置き換えるもの：地表面、すべり面、地区名、表示範囲・グリッド間隔\n"
         "消去するもの：配置のり面の範囲1・範囲2の端点（新しい地表面上にありません）、単円弧の設定、計算結果\n"
         "そのまま残るもの：定着地盤、地層線、地質（土質・名称・色）、測線名、備考、"
         "配置のり面の範囲1・範囲2の端点以外の設定（端点は選び直してください）、"
         "配置条件（アンカー配置・反力体形状・アンカー箱抜径など）\n"
         "よろしいですか？",
         true},
        {"strata_only.xml",
         "現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n"
         "置き換えるもの：地層線、表示範囲・グリッド間隔\n"
         "消去するもの：地質（土質・名称・色）、計算結果\n"
         "そのまま残るもの：地表面、すべり面、定着地盤、地区名、測線名、備考、配置のり面の範囲1・範囲2、"
         "単円弧の設定、配置条件（アンカー配置・反力体形状・アンカー箱抜径など）\n"
         "よろしいですか？",
         true},
        {"site_only.xml",
         "現在表示している地形データを、読み込むファイルの内容で次のとおり置き換えます。\n"
         "置き換えるもの：地区名、測線名、備考、表示範囲・グリッド間隔\n"
         "そのまま残るもの：地表面、すべり面、定着地盤、地層線、地質（土質・名称・色）、配置のり面の範囲1・範囲2、"
         "単円弧の設定、計算結果、配置条件（アンカー配置・反力体形状・アンカー箱抜径など）\n"
         "よろしいですか？",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Screen screen;
        screen.readTikei(QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + QString::fromUtf8(c.file));
        Design d = sectionWithEveryPart();
        const Design before = d;
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK);
        DataExchangeCommand(d, screen.hooks(d));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), QStringLiteral("clearResults")), c.resultsGo ? 1 : 0);
        EXPECT_EQ(lineSlots(d, 2), lineSlots(before, 2));
        EXPECT_EQ(d.AncDataBackup.bytes(), d.AncInput.bytes());
    }
}

// A terrain file names each layer by its soil alone: a layer whose soil the file keeps keeps the
// name the engineer gave it, a layer of another soil gets its soil's default name, and a layer
// the file no longer gives goes.
TEST(SectionImport, ALayerWhoseSoilTheTerrainFileKeepsKeepsItsName)
{
    Screen screen;
    screen.readTikei(QStringLiteral(TELVOR_FIXTURE_DIR "/links/layers_only.xml"));
    Design d = sectionWithEveryPart(); // 砂質土 "層1", 崩積土 "層2", 礫質土 "層3"
    msg::ScriptedMessages messages;
    messages.queue(msg::vbOK);
    DataExchangeCommand(d, screen.hooks(d)); // the file: 砂質土, 軟岩
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(d.TisouTishitu[0], 3);
    EXPECT_EQ(d.TisouName[0], QStringLiteral("層1"));
    EXPECT_EQ(d.TisouTishitu[1], 8);
    EXPECT_EQ(d.TisouName[1], QStringLiteral("②層 軟岩"));
    EXPECT_EQ(d.TisouTishitu[2], 0);
    EXPECT_TRUE(d.TisouName[2].isEmpty());
}

// A terrain file that moves the layers (another program redrew the section): each name the
// engineer gave goes with its soil to the row the file put it in, a soil that is there twice
// takes its names in the order of the rows, and a name that was only its old row's default
// name gives way to the default of the new row. The file: 礫質土, 砂質土, 軟岩, 砂質土.
TEST(SectionImport, ALayersNameGoesWithItsSoilWhereverTheTerrainFileMovesIt)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, QString>> before; // soil and name of rows 1, 2, …
        std::array<const char*, 4> after;
    };
    const Case cases[] = {
        {"names of the engineer in other rows",
         {{3, QStringLiteral("上の砂")}, {8, QStringLiteral("風化軟岩")}, {3, QStringLiteral("下の砂")},
          {5, basZahyou::DefaultLayerName(4, 5)}},
         {"①層 礫質土", "上の砂", "風化軟岩", "下の砂"}},
        {"a name whose soil the file no longer gives goes",
         {{3, QStringLiteral("層1")}, {4, QStringLiteral("層2")}, {5, QStringLiteral("層3")}},
         {"層3", "層1", "③層 軟岩", "④層 砂質土"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        screen.readTikei(QStringLiteral(TELVOR_FIXTURE_DIR "/links/layers_moved.xml"));
        Design d = sectionWithEveryPart();
        for (size_t k = 0; k < d.TisouTishitu.size(); ++k) {
            d.TisouTishitu[k] = k < c.before.size() ? c.before[k].first : int16_t{0};
            d.TisouName[k] = k < c.before.size() ? c.before[k].second : QString();
        }
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK);
        DataExchangeCommand(d, screen.hooks(d));
        ASSERT_EQ(messages.calls().size(), 1u);
        const int16_t soils[4] = {5, 3, 8, 3};
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(d.TisouTishitu[k], soils[k]) << "row " << k + 1;
            EXPECT_EQ(d.TisouName[k], QString::fromUtf8(c.after[k])) << "row " << k + 1;
        }
        EXPECT_EQ(d.TisouTishitu[4], 0);
        EXPECT_TRUE(d.TisouName[4].isEmpty());
    }
}

TEST(SectionImport, PointTransferFiltersRoundsAndDropsGroundRepeats)
{
    BridgeImport imp;
    imp.tikei.count = 5;
    imp.tikei.points = {{12.3456, 1}, {12.3456, 1}, {10000, 5}, {20, 2}, {30, 3}};
    ImportedLine stratum;
    stratum.count = 4;
    stratum.points = {{0, 0}, {0, 0}, {5, -10000}, {6, 1}};
    imp.tisou = {stratum};
    imp.suberi.count = 3;
    imp.suberi.points = {{1, 1}, {1, 1}, {2, 0.0004}};
    imp.suberi.styles = {1, 0, 2};
    Design d;
    TransferPoints(imp, d);
    EXPECT_EQ(line(d, 0), (std::vector<ZahyouPoint>{{12.346, 1}, {20, 2}, {30, 3}}));
    EXPECT_EQ(line(d, 3), (std::vector<ZahyouPoint>{{0, 0}, {0, 0}, {6, 1}}));
    EXPECT_EQ(line(d, 1), (std::vector<ZahyouPoint>{{1, 1}, {1, 1}, {2, 0}}));
    EXPECT_EQ(d.SuberiKeijyou[0], 1);
    EXPECT_EQ(d.SuberiKeijyou[2], 2);
    EXPECT_EQ(d.ZahyouCount[2], 0);
}

TEST(SectionImport, CadDisplayRangeGetsMarginsRoundedToTheGrid)
{
    Screen screen;
    Shape ground;
    ground.points = {{3.2, 101.4}, {57.9, 118.8}};
    screen.bridge.terrain = {ground};
    Design d;
    msg::ScriptedMessages messages;
    Import_CadData(d, screen.hooks(d));
    EXPECT_EQ(d.DrawRange.Xstart, 0);
    EXPECT_EQ(d.DrawRange.Xend, 70);
    EXPECT_EQ(d.DrawRange.Ystart, 90);
    EXPECT_EQ(d.DrawRange.Yend, 140);
    EXPECT_EQ(d.DrawRange.GridIntervalX, 10);
    EXPECT_EQ(d.DrawRange.ScaleIntervalY, 20);
    EXPECT_EQ(d.DrawRange.AxisFlag, 1);
    EXPECT_EQ(screen.calls, (std::vector<QString>{"clearResults", "showImported", "recognise -1", "sheetEnd", "coordinatePane"}));
}

// A drawing none of whose points a section can take replaces nothing: it says so, and the
// section stays as it was.
TEST(SectionImport, ADrawingWithoutAPointTheSectionTakesChangesNothing)
{
    Screen screen;
    Shape far;
    far.points = {{10000, 5}, {20000, 6}};
    screen.bridge.terrain = {far};
    screen.bridge.strata = {far};
    Design d = sectionWithContent();
    const Design before = d;
    msg::ScriptedMessages messages;
    Import_CadData(d, screen.hooks(d));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text,
              QStringLiteral("CADデータに読み込める座標点がありません（座標は±9999.999 mの範囲で読み込みます）。"));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(d.ZahyouXY, before.ZahyouXY);
    EXPECT_EQ(d.ZahyouCount, before.ZahyouCount);
    EXPECT_EQ(d.DrawRange, before.DrawRange);
}

TEST(SectionImport, OnlyTheFirst20StratumLinesAreRead)
{
    ScriptedBridge bridge;
    bridge.terrain = {straight(2)};
    for (int i = 0; i < 25; ++i)
        bridge.strata.push_back(straight(2, 0, i));
    BridgeImport imp;
    ASSERT_EQ(ReadCadData(bridge, imp), -1);
    EXPECT_EQ(imp.tisou.size(), 20u);
    EXPECT_EQ(imp.suberi.count, -1); // no slip surface
}

TEST(SectionImport, AStabilityDocumentWithMoreThan20PolygonsIsRefused)
{
    Screen screen;
    screen.bridge.terrain = {straight(3)};
    screen.bridge.props.resize(21, TisoProperty{QStringLiteral("層"), QStringLiteral("砂"), 0xFF});
    Design d = sectionWithContent();
    const Design before = d;
    msg::ScriptedMessages messages;
    Import_TrelData(d, screen.hooks(d));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("VorarIDOデータの地層が20を超えているため、読み込みできません。"));
    EXPECT_EQ(d.ZahyouXY, before.ZahyouXY);
    EXPECT_EQ(d.ZahyouCount, before.ZahyouCount);
}

TEST(SectionImport, APolygonWithoutPropertyDoesNotTakeTheNameOfTheOneBefore)
{
    ScriptedBridge bridge;
    bridge.props = {{QStringLiteral("表土"), QStringLiteral("砂質土"), 0x00FF00}, {}};
    bridge.propMissing = {false, true};
    BridgeImport imp;
    ASSERT_NE(ReadTrelFile(bridge, imp), 0);
    ASSERT_EQ(imp.polys.size(), 2u);
    EXPECT_EQ(imp.polys[0].property.name, QStringLiteral("表土"));
    EXPECT_TRUE(imp.polys[1].property.name.isEmpty());
    EXPECT_EQ(imp.polys[1].property.color, 0);
    EXPECT_EQ(bridge.inits, 1);
    EXPECT_EQ(bridge.exits, 1);
}

TEST(SectionImport, StabilityImportMatchesLayersToPolygonsByInnerPoint)
{
    Screen screen;
    Shape ground;
    ground.points = {{0, 10}, {50, 30}};
    screen.bridge.terrain = {ground};
    screen.bridge.props = {{QStringLiteral("表土"), QStringLiteral("粘性土"), 0x1111},
                           {QStringLiteral("基盤"), QStringLiteral("軟岩"), 0x2222}};
    screen.bridge.inner = {{10, 5}, {20, -5}};
    screen.bridge.hasCase = true;
    screen.bridge.range = {QStringLiteral("case"), -20, 40, 60, -30};
    // Layers 0 and 2 lie near polygon 0, layer 1 near polygon 1; polygon 1 left at 未設定.
    screen.recognisedInner = {{10.5, 4.5}, {20.4, -5.5}, {9.6, 5.4}};
    screen.geologyChoice[1] = 3;
    Design d = sectionWithContent();
    d.TisouName[1] = QStringLiteral("旧");
    msg::ScriptedMessages messages;
    Import_TrelData(d, screen.hooks(d));

    EXPECT_EQ(screen.lastRows.count, 2);
    EXPECT_EQ(screen.lastRows.names[1], QStringLiteral("表土"));
    EXPECT_EQ(screen.lastRows.soilNames[2], QStringLiteral("軟岩"));
    EXPECT_EQ(screen.lastRows.colors, (std::vector<int32_t>{0x1111, 0x2222}));
    EXPECT_EQ(d.TisouName[0], QStringLiteral("表土"));
    EXPECT_EQ(d.TisouTishitu[0], 3);
    EXPECT_EQ(d.TisouColor[0], 0x1111);
    EXPECT_EQ(d.TisouName[1], QStringLiteral("基盤")); // the name only: no soil chosen
    EXPECT_EQ(d.TisouTishitu[1], 0);
    EXPECT_EQ(d.TisouColor[1], 0);
    // Two polygons only: the third layer is not matched although it lies near polygon 0.
    EXPECT_EQ(d.TisouTishitu[2], 0);
    // The display range is widened by the case's drawing range, without margins.
    EXPECT_EQ(d.DrawRange.Xstart, -20);
    EXPECT_EQ(d.DrawRange.Xend, 50);
    EXPECT_EQ(d.DrawRange.Ystart, -30);
    EXPECT_EQ(d.DrawRange.Yend, 60);
    EXPECT_EQ(screen.calls, (std::vector<QString>{"resetTisou", "clearZahyou", "showImported", "recognise 0",
                                                  "sheetEnd", "geology", "recognise 0"}));
}

TEST(SectionImport, DataExchangeReadsATerrainFileOnlyWhenItWasReadWhole)
{
    struct Case {
        const char* file;
        bool read;
    };
    const Case cases[] = {{"fails_halfway.xml", false}, {"ground_401.xml", false}, {"terrain_full.xml", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Screen screen;
        screen.readTikei(QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + QString::fromUtf8(c.file));
        Design d = sectionWithContent();
        const Design before = d;
        msg::ScriptedMessages messages;
        DataExchangeCommand(d, screen.hooks(d));
        if (c.read) {
            EXPECT_EQ(screen.calls,
                      (std::vector<QString>{"notify off", "clearResults", "resetTisou", "showReadTikei", "notify on"}));
            EXPECT_EQ(d.AncDataBackup.siteName(), QStringLiteral("現場A"));
            EXPECT_EQ(d.ZahyouCount[0], 4);
        } else {
            EXPECT_EQ(screen.calls, (std::vector<QString>{"notify off", "notify on"}));
            EXPECT_EQ(d.ZahyouXY, before.ZahyouXY);
            EXPECT_EQ(d.ZahyouCount, before.ZahyouCount);
        }
    }
}

// データ互換 → 保存 then 読み込み of that file: the save says where the file went, and the read
// gives back the section with its layers and its slope ranges (their point numbers follow the
// ground line read, whose repeated point is dropped); a range whose end is no point of the
// ground read is cleared.
TEST(SectionImport, SavingAndReadingATerrainFileKeepsLayersAndSlopeRanges)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/断面.xml");
    Design d;
    sectionlines::setLine(d, 0, {{0, 10}, {10, 10}, {10, 10}, {20, 15}, {30, 25}, {40, 25}});
    d.TisouTishitu[0] = 3;
    d.TisouName[0] = QStringLiteral("①層 砂質土");
    d.TisouColor[0] = 0xA0F0DC;
    d.NorimenRanges[0].TopIndex = 5;    // (30, 25)
    d.NorimenRanges[0].BottomIndex = 2; // (10, 10)
    d.NorimenRanges[0].Memo = QStringLiteral("上段");
    d.NorimenRanges[0].HaitiType = 1;
    d.NorimenRanges[0].HaitiValue[1] = 1.5;
    d.NorimenRanges[1].TopIndex = 4;
    d.NorimenRanges[1].BottomIndex = 3;
    d.NorimenRanges[1].Memo = QStringLiteral("下段");
    const Design saved = d;

    Screen screen;
    SectionHooks hooks = screen.hooks(d);
    hooks.askSavePath = [&path] { return path; };
    {
        screen.chooser = DataExchangeChoice::SaveTikei;
        testsupport::SpeakingNotices speaking;
        msg::ScriptedMessages messages;
        messages.queue(msg::vbNo); // not opened
        DataExchangeCommand(d, hooks);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("琉鷺共通地形XMLファイルを保存しました。\n")));
        EXPECT_TRUE(messages.calls()[0].text.contains(path));
        ASSERT_TRUE(QFileInfo::exists(path));
    }
    {
        screen.readTikei(path);
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK); // the section shown is erased
        DataExchangeCommand(d, hooks);
        ASSERT_EQ(messages.calls().size(), 1u);
    }
    EXPECT_EQ(line(d, 0), (std::vector<ZahyouPoint>{{0, 10}, {10, 10}, {20, 15}, {30, 25}, {40, 25}}));
    EXPECT_EQ(d.TisouTishitu[0], 3);
    EXPECT_EQ(d.TisouName[0], saved.TisouName[0]);
    EXPECT_EQ(d.TisouColor[0], saved.TisouColor[0]);
    NorimenRange upper = saved.NorimenRanges[0];
    upper.TopIndex = 4;
    upper.BottomIndex = 2;
    EXPECT_EQ(d.NorimenRanges[0], upper);
    NorimenRange lower = saved.NorimenRanges[1];
    lower.TopIndex = 3;
    lower.BottomIndex = 2;
    EXPECT_EQ(d.NorimenRanges[1], lower);
    // The ranges kept are the ranges in force: the working copy, which the drawing and the
    // check before the search read, holds them too.
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(d.NorimenRangesWork[k], d.NorimenRanges[k]) << k;
}

// A range keeps its slot: one whose ends are points of the new ground names those points, one
// with an end that is none loses both ends and keeps every other setting, a range with one end
// only is looked up by that end, an empty slot stays as it was.
TEST(SectionImport, ASlopeRangeWhoseEndIsNoPointOfTheGroundReadLosesItsEndsAlone)
{
    const std::vector<ZahyouPoint> before = {{0, 10}, {10, 10}, {20, 15}, {30, 25}};
    NorimenRangeSet ranges;
    const auto range = [](int16_t top, int16_t bottom, const QString& memo) {
        NorimenRange r;
        r.TopIndex = top;
        r.BottomIndex = bottom;
        r.Memo = memo;
        r.LineType = 1;
        r.HaitiType = 2;
        r.HaitiValue[2] = 1.5;
        r.SeigenType = 2;
        r.SeigenLength = 1.0;
        r.MaxAnc = 4;
        r.JyogaiFlag = 1;
        r.JyogaiTop = 0.5;
        return r;
    };
    ranges[0] = range(3, 1, QStringLiteral("消える")); // (20, 15) moved by 0.001
    ranges[1] = range(4, 2, QStringLiteral("残る"));   // (30, 25) within 0.0005
    ranges[2] = range(9, 1, QString());                // no such point (a damaged file)
    ranges[3] = range(0, 2, QStringLiteral("片側"));   // one end only, on the ground
    ranges[4] = range(0, 0, QStringLiteral("メモだけ"));
    ranges[10] = range(2, 1, QString());
    Design d;
    sectionlines::setLine(d, 0, {{0, 10}, {10, 10}, {20, 15.001}, {30, 25.0004}});
    const SlopeRangeOutcome outcome = SlopeRangesOnGround(ranges, before, line(d, 0));
    EXPECT_EQ(outcome.kept, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(outcome.dropped, (std::vector<size_t>{0, 2}));
    KeepSlopeRanges(ranges, before, d);
    const auto withEnds = [](NorimenRange r, int16_t top, int16_t bottom) {
        r.TopIndex = top;
        r.BottomIndex = bottom;
        return r;
    };
    EXPECT_EQ(d.NorimenRanges[0], withEnds(ranges[0], 0, 0));
    EXPECT_EQ(d.NorimenRanges[1], withEnds(ranges[1], 4, 2));
    EXPECT_EQ(d.NorimenRanges[2], withEnds(ranges[2], 0, 0));
    EXPECT_EQ(d.NorimenRanges[3], withEnds(ranges[3], 0, 2));
    EXPECT_EQ(d.NorimenRanges[4], ranges[4]);
    EXPECT_EQ(d.NorimenRanges[10].TopIndex, 0);
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(d.NorimenRangesWork[k], d.NorimenRanges[k]) << k;
}

TEST(SectionImport, TheTerrainFileDialogsOpenInTheProjectsFolder)
{
    QTemporaryDir dir;
    EXPECT_EQ(TikeiDialogFolder(dir.path() + QStringLiteral("/現場.tw16")), dir.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(TikeiDialogFolder(QString()), documents);
    EXPECT_EQ(TikeiDialogFolder(dir.path() + QStringLiteral("/gone/現場.tw16")), documents);
}

TEST(SectionImport, RoundDrawAreaRoundsOutwardToTheGrid)
{
    ViewSettingsRecord r;
    r.GridIntervalX = 10;
    r.GridIntervalY = 5;
    r.Xstart = -3;
    r.Xend = 70.04;
    r.Ystart = 12;
    r.Yend = 20.06;
    Round_DrawArea(r);
    EXPECT_EQ(r.Xstart, -10);
    EXPECT_EQ(r.Xend, 80); // just above a multiple goes up, so the whole section stays in view
    EXPECT_EQ(r.Ystart, 10);
    EXPECT_EQ(r.Yend, 25);
}
