// The CAD export: the sheet table, the three annotation primitives and the build of the
// layered drawing on a recording CAD control, with a small stand-in for the section screen.
#include "drawing/cadexport.h"

#include "cadexport_case.h"

#include "model/design.h"
#include "platform/cadsink.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace drawing;

namespace {

// ---- reading the recording ----

std::vector<cad::CadEntity> ofKind(const cad::CadDocument& c, int layer, cad::EntityKind kind)
{
    std::vector<cad::CadEntity> out;
    for (const auto& e : c.layer(layer).entities)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

std::vector<cad::CadEntity> texts(const cad::CadDocument& c, int layer)
{
    return ofKind(c, layer, cad::EntityKind::Text);
}

// The text entity of `layer` that reads `s`; fails the test when there is none.
cad::CadEntity textOf(const cad::CadDocument& c, int layer, const QString& s)
{
    for (const auto& e : texts(c, layer))
        if (e.text == s)
            return e;
    ADD_FAILURE() << "no text " << s.toStdString() << " on layer " << layer;
    return {};
}

// Text entity values: x, y, width, height, oblique, angle.
double tx(const cad::CadEntity& e) { return e.values.size() > 0 ? e.values[0] : NAN; }
double ty(const cad::CadEntity& e) { return e.values.size() > 1 ? e.values[1] : NAN; }
double tsize(const cad::CadEntity& e) { return e.values.size() > 3 ? e.values[3] : NAN; }
double tangle(const cad::CadEntity& e) { return e.values.size() > 5 ? e.values[5] : NAN; }

size_t entityCount(const cad::CadDocument& c)
{
    size_t n = 0;
    for (int l = 0; l < kCadLayerCount; ++l)
        n += c.layer(l).entities.size();
    return n;
}

std::vector<QString> callsStartingWith(const cad::RecordingCad& c, const QString& prefix)
{
    std::vector<QString> out;
    for (const QString& s : c.calls())
        if (s.startsWith(prefix))
            out.push_back(s);
    return out;
}

// ---- the section screen stand-in ----

struct Host : CadExportHost {
    Design& d;
    CadExportState& state;
    cad::CadControl* cad = nullptr; // the hidden control, for the case drawing's lines
    DrawViewRecord view{0, 100, 0, 60, 1};
    std::vector<PointXY> labels;
    int recognitions = 0;
    int redraws = 0;
    std::vector<int16_t> arcStylesSeen;
    std::function<void()> onRedraw;

    Host(Design& design, CadExportState& s) : d(design), state(s) {}
    void RecogniseStrata() override { ++recognitions; }
    void RedrawCase() override
    {
        ++redraws;
        if (onRedraw)
            onRedraw();
    }
    int16_t CadSuberiLine(cad::CadControl& c, int16_t arcStyle) override
    {
        arcStylesSeen.push_back(arcStyle);
        c.CreateLine();
        c.AddPoint(0, 40);
        c.AddPoint(100, 10);
        c.EntryShape();
        return 2;
    }
    int16_t CadTeityakuLine(cad::CadControl& c, int16_t arcStyle) override
    {
        arcStylesSeen.push_back(arcStyle);
        c.CreateLine();
        c.AddPoint(0, 30);
        c.AddPoint(100, 0);
        c.EntryShape();
        return 2;
    }
    PointXY StratumLabelPoint(int i) const override
    {
        return i < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(i)] : PointXY{};
    }
    DrawViewRecord DrawView() const override { return view; }
    std::vector<std::pair<PointXY, PointXY>> ShownAnchors() const override { return anchors; }
    savefolders::SaveFolders* SaveFolders() override { return nullptr; }
    std::vector<std::pair<PointXY, PointXY>> anchors;
};

// The slip surface (line 1) falling toward +x, or toward -x.
void slipFallsRight(Design& d, bool right)
{
    d.ZahyouCount[1] = 2;
    d.ZahyouXY.at(1, 0) = {0, right ? 30.0 : 10.0};
    d.ZahyouXY.at(1, 1) = {50, right ? 10.0 : 30.0};
}

struct Export : ::testing::Test {
    Design d;
    CadExportState state;
    Host host{d, state};
    CadExportSettings settings;
    cad::RecordingCad cad;
    cad::RecordingCad preview;
    QTemporaryDir dir;
    QString previewFile;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previewFile = dir.filePath(QStringLiteral("preview.") + cad::CadDocument::DocumentExtension());
        host.cad = &cad;
        settings.layerList.fill(0);
        settings.title = QStringLiteral("標準断面図");
        settings.dl = 120;
    }
    void only(std::initializer_list<int> layers)
    {
        settings.layerList.fill(0);
        for (int n : layers)
            settings.layerList[static_cast<size_t>(n)] = 1;
    }
    void build(int16_t paper = 1, int16_t scale = 3, int16_t newDrawing = -1, int16_t zoomAll = -1)
    {
        ExportDrawing(d, state, host, settings, cad, preview, previewFile, paper, scale, newDrawing, zoomAll);
    }
    // Four strata with soil codes 2, -1, 5, 8.
    void fourStrata()
    {
        d.TisouCount = 4;
        const int16_t codes[] = {2, -1, 5, 8};
        const char* names[] = {"盛土", "空", "粘性土", "砂礫"};
        for (int i = 0; i < 4; ++i) {
            d.TisouTishitu[static_cast<size_t>(i)] = codes[i];
            d.TisouName[static_cast<size_t>(i)] = QString::fromUtf8(names[i]);
            host.labels.push_back({10.0 + i, 20.0 - i});
        }
    }
};

} // namespace

// ---- sheets ----

TEST(CadPaper, SheetsOutsideTheTableHaveNoSize)
{
    struct Case {
        int16_t index;
        int16_t w, h;
    };
    for (const Case c : {Case{13, 0, 0}, Case{-1, 0, 0}, Case{5, 1030, 728}, Case{1, 841, 594}, Case{12, 353, 250}}) {
        EXPECT_EQ(GetPaperWidth(c.index), c.w) << c.index;
        EXPECT_EQ(GetPaperHeight(c.index), c.h) << c.index;
    }
    EXPECT_EQ(CadPaperSize()[5].listText, QStringLiteral("JIS B1 1030 × 728"));
    EXPECT_EQ(CadScale()[3].listText, QStringLiteral("1:100"));
    EXPECT_EQ(CadScale()[0].factor, 0.1);
}

// ---- primitives ----

TEST(CadPrimitives, TheLeaderShoulderFollowsTheCp932ByteCount)
{
    struct Case {
        QString text1;
        double m;
    };
    const Case cases[] = {
        {QString(), 0},                                  // 0 bytes
        {QStringLiteral("abcde"), 1},                    // 5 bytes: 2.5 → 2 (half to even)
        {QStringLiteral("abc漢字"), 2},                  // 7 bytes: 3.5 → 4
        {QStringLiteral("あいうえおかきくけこ"), 5},     // 20 bytes
    };
    for (const Case& c : cases) {
        Design d;
        d.CadOutMode = -1;
        cad::RecordingCad cad;
        DrawLeader(d, cad, 10, 20, 3.0, 2.0, 1, 1, 3.5, c.text1, QStringLiteral("L=5.0m"));
        const auto leaders = ofKind(cad, 0, cad::EntityKind::Leader);
        ASSERT_EQ(leaders.size(), 1u) << c.text1.toStdString();
        const auto& p = leaders[0].points;
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[0], (cad::CadPoint{10, 20}));
        EXPECT_EQ(p[1], (cad::CadPoint{13, 18}));
        EXPECT_EQ(p[2], (cad::CadPoint{10 + c.m, 18})) << c.text1.toStdString();
        EXPECT_EQ(leaders[0].text, c.text1);
        const auto t = texts(cad, 0);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, QStringLiteral("L=5.0m"));
        EXPECT_DOUBLE_EQ(tx(t[0]), 13);
        EXPECT_DOUBLE_EQ(ty(t[0]), 17.7);
        EXPECT_EQ(t[0].align, 16);
    }
}

TEST(CadPrimitives, ALeaderToTheLeftAboveItsPointWithoutSecondText)
{
    Design d;
    d.CadOutMode = -1;
    cad::RecordingCad cad;
    DrawLeader(d, cad, 10, 20, 3.0, 2.0, 0, 0, 3.5, QStringLiteral("あいうえおかきくけこ"), QString());
    const auto leaders = ofKind(cad, 0, cad::EntityKind::Leader);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0].points[1], (cad::CadPoint{7, 22}));
    EXPECT_EQ(leaders[0].points[2], (cad::CadPoint{5, 22}));
    EXPECT_TRUE(texts(cad, 0).empty());
    // With a second text, to the left: code 18.
    DrawLeader(d, cad, 10, 20, 3.0, 2.0, 0, 0, 3.5, QString(), QStringLiteral("x"));
    const auto t = texts(cad, 0);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].align, 18);
    EXPECT_DOUBLE_EQ(tx(t[0]), 7);
    EXPECT_DOUBLE_EQ(ty(t[0]), 21.7);
}

TEST(CadPrimitives, TheDimensionIsGivenTheOtherWayOnASlopeFallingRight)
{
    struct Case {
        bool right;
        double angle;
        std::array<double, 8> coords;
    };
    const Case cases[] = {
        {false, 0, {0, 0.8, 5, 0.8, 0, 0, 5, 0}},
        {true, 0, {5, 0.8, 0, 0.8, 5, 0, 0, 0}},
        {false, 90, {0.8, 0, 5.8, 0, 0, 0, 5, 0}},
        {true, 90, {4.2, 0, -0.8, 0, 5, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Design d;
        d.CadOutMode = -1;
        slipFallsRight(d, c.right);
        cad::RecordingCad cad;
        DrawSizeLine(d, cad, 0, 0, 5, 0, 3.5, 0.8, c.angle);
        const auto dims = ofKind(cad, 0, cad::EntityKind::LinearDim);
        ASSERT_EQ(dims.size(), 1u);
        const auto& v = dims[0].values;
        ASSERT_GE(v.size(), 8u);
        for (size_t k = 0; k < 8; ++k)
            EXPECT_NEAR(v[k], c.coords[k], 1e-9) << "right " << c.right << " angle " << c.angle << " value " << k;
        EXPECT_EQ(dims[0].flags, (std::vector<int16_t>{0, 0, 67}));
    }
}

TEST(CadPrimitives, OnlyTextIsWrittenOutsideAnExport)
{
    Design d;
    d.CadOutMode = 0;
    cad::RecordingCad cad;
    DrawLeader(d, cad, 10, 20, 3, 2, 1, 1, 3.5, QStringLiteral("a"), QStringLiteral("b"));
    DrawSizeLine(d, cad, 0, 0, 5, 0, 3.5, 0.8, 0);
    EXPECT_TRUE(cad.calls().empty());
    DrawText(cad, 1, 2, QStringLiteral("文字"), 3.5, 6);
    EXPECT_EQ(cad.calls(), (std::vector<QString>{QStringLiteral("CreateText 文字 1 2 3.5 3.5 0 0 6"),
                                                 QStringLiteral("EntryShape")}));
}

// ---- the build ----

TEST_F(Export, LayersAreDefinedInTheirOrderAndTheCaseIsRedrawnOnLayerEight)
{
    settings.layerList.fill(1);
    int16_t layerAtRedraw = -1;
    size_t callsAtRedraw = 0;
    int16_t modeAtRedraw = 0;
    host.onRedraw = [&] {
        layerAtRedraw = cad.currentLayer();
        callsAtRedraw = cad.calls().size();
        modeAtRedraw = d.CadOutMode;
    };
    build();

    std::vector<int> order;
    for (const QString& s : callsStartingWith(cad, QStringLiteral("SetLayerName ")))
        order.push_back(s.section(QLatin1Char(' '), 1, 1).toInt());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 9, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
    // No annotation was queued, so layer 6 is never made current.
    const auto current = callsStartingWith(cad, QStringLiteral("SetCurrentLayer "));
    EXPECT_EQ(current.size(), 15u);
    EXPECT_EQ(std::count(current.begin(), current.end(), QStringLiteral("SetCurrentLayer 6")), 0);

    // The redraw comes once, after layer 8 and before layer 10, with layer 8 current.
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(layerAtRedraw, 8);
    EXPECT_EQ(modeAtRedraw, -1);
    const std::vector<QString> before(cad.calls().begin(), cad.calls().begin() + static_cast<long>(callsAtRedraw));
    EXPECT_NE(std::find(before.begin(), before.end(), QStringLiteral("SetPropLineType -1")), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), QStringLiteral("SetLayerName 8 足場旗揚げ Asiba-Text")), before.end());
    EXPECT_EQ(std::find_if(before.begin(), before.end(), [](const QString& s) { return s.startsWith("SetLayerName 10 "); }),
              before.end());

    // Styles, sheet, window and scale before any layer; layer 15 coloured by the frame style.
    const auto& styles = cad.colorStyles();
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].name, QStringLiteral("円弧R"));
    EXPECT_EQ(styles[0].color1, 0xFF00FF);
    EXPECT_EQ(styles[1].name, QStringLiteral("枠線"));
    EXPECT_EQ(styles[1].color1, 0x00FFFF);
    const auto addColor = callsStartingWith(cad, QStringLiteral("AddColor "));
    ASSERT_EQ(addColor.size(), 2u);
    EXPECT_EQ(addColor[1], QStringLiteral("AddColor 枠線 0 4 65535 65535"));
    EXPECT_EQ(callsStartingWith(cad, QStringLiteral("SetPaper ")), (std::vector<QString>{"SetPaper 1 1 10 0 0"}));
    EXPECT_EQ(callsStartingWith(cad, QStringLiteral("SetWindow ")), (std::vector<QString>{"SetWindow 1 420.5 297 50 30"}));
    EXPECT_EQ(callsStartingWith(cad, QStringLiteral("SetScale ")), (std::vector<QString>{"SetScale 100"}));
    const auto colours = callsStartingWith(cad, QStringLiteral("SetLayerColor 15 "));
    ASSERT_EQ(colours.size(), 1u);
    int32_t frameCount = 0;
    EXPECT_EQ(cad.GetLayerName(15, frameCount), QStringLiteral("用紙枠"));
    EXPECT_EQ(colours[0], QStringLiteral("SetLayerColor 15 %1").arg(cad.layer(15).color));

    // The slip surface and the anchorage ground through the bridge, after a recognition each,
    // with the arc style, on their own layers.
    EXPECT_EQ(host.recognitions, 2);
    ASSERT_EQ(host.arcStylesSeen.size(), 2u);
    EXPECT_EQ(callsStartingWith(cad, QStringLiteral("AddColor 円弧R")).size(), 1u);
    EXPECT_EQ(cad.layer(2).entities.size(), 1u);
    EXPECT_EQ(cad.layer(3).entities.size(), 1u);
    EXPECT_EQ(d.CadOutMode, 0);
}

TEST_F(Export, ThePreviewIsSavedReopenedAndFitted)
{
    build(1, 3, -1, -1);
    EXPECT_EQ(preview.calls().front(), QStringLiteral("NewDrawing"));
    EXPECT_EQ(preview.calls()[1], QStringLiteral("SetViewOption -1"));
    EXPECT_EQ(cad.calls().front(), QStringLiteral("NewDrawing"));
    EXPECT_EQ(cad.calls()[1], QStringLiteral("PrepareDrawing"));
    const std::vector<QString> cadTail(cad.calls().end() - 3, cad.calls().end());
    EXPECT_EQ(cadTail, (std::vector<QString>{"ZoomAll", "Redraw", "SaveFile " + previewFile}));
    const std::vector<QString> previewTail(preview.calls().end() - 3, preview.calls().end());
    EXPECT_EQ(previewTail, (std::vector<QString>{"OpenFile " + previewFile, "ZoomAll", "Redraw"}));

    // A rebuild without fitting clears both drawings and does not zoom.
    cad.clearCalls();
    preview.clearCalls();
    build(1, 3, 0, 0);
    EXPECT_EQ(preview.calls().front(), QStringLiteral("ClearDrawing"));
    EXPECT_EQ(cad.calls().front(), QStringLiteral("ClearDrawing"));
    EXPECT_TRUE(callsStartingWith(cad, QStringLiteral("ZoomAll")).empty());
    EXPECT_TRUE(callsStartingWith(preview, QStringLiteral("ZoomAll")).empty());
    EXPECT_EQ(preview.calls().back(), QStringLiteral("Redraw"));
}

TEST_F(Export, A1AtOneToHundredFrameTitleAndRestrainingForce)
{
    only({11, 12, 15});
    d.AncInput.setPr(UnitSystemCode::SI, 150.0f);
    build(1, 3);
    const double cx = 50, cy = 30;
    const auto frame = ofKind(cad, 15, cad::EntityKind::Polyline);
    ASSERT_EQ(frame.size(), 1u);
    const std::vector<cad::CadPoint> corners{
        {cx + 42.05, cy + 29.7}, {cx - 42.05, cy + 29.7}, {cx - 42.05, cy - 29.7}, {cx + 42.05, cy - 29.7}, {cx + 42.05, cy + 29.7}};
    ASSERT_EQ(frame[0].points.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(frame[0].points[i].x, corners[i].x, 1e-9) << i;
        EXPECT_NEAR(frame[0].points[i].y, corners[i].y, 1e-9) << i;
    }
    const auto title = textOf(cad, 11, QStringLiteral("標準断面図"));
    EXPECT_DOUBLE_EQ(tx(title), cx);
    EXPECT_NEAR(ty(title), cy + 27.7, 1e-9);
    EXPECT_DOUBLE_EQ(tsize(title), 20);
    EXPECT_EQ(title.align, 6);
    const auto pr = textOf(cad, 12, QStringLiteral("必要抑止力 Pr = 150.0 (kN/m)"));
    EXPECT_NEAR(ty(pr), cy + 22.7, 1e-9);
    EXPECT_DOUBLE_EQ(tsize(pr), 5);
}

// The sheet (A1 at 1:100, 84.1 × 59.4 m) stays at the view's middle while the view, where the
// sheet there covers it, shows part of the slope: a stretch of a section line between the toe and
// the crest (the slope ranges, the slip surface and the anchors shown span them; without any, the
// ground that is not level), or an anchor of the result shown. Elsewhere it is moved to hold the
// section: along each axis where the sheet at the view's middle does not hold it already, onto
// the section's middle where the section fits the sheet, else onto the slope's middle.
TEST_F(Export, TheSheetStandsAtTheViewWhereItShowsTheSlopeAndHoldsTheSectionElsewhere)
{
    using Anchors = std::vector<std::pair<PointXY, PointXY>>;
    const std::vector<PointXY> levelBeyond{{-100, 0}, {0, 0}, {20, 10}, {200, 10}}; // the slope at x 0 … 20
    const Anchors anchor{{{20, 10}, {160, -5}}};
    const struct {
        const char* what;
        std::vector<PointXY> ground, slip;
        DrawViewRecord view;
        double cx, cy;
        std::pair<int16_t, int16_t> range = {0, 0}; // ground points (from 1) of a slope range
        Anchors anchors = {};
        int16_t shown = 0; // JyoukenKakuteiFlag: -1 with a result shown
        std::vector<PointXY> stratum = {};
    } cases[] = {
        {"a diagonal 1000 m line through the sheet", {{0, 0}, {1000, 1000}}, {}, {480, 520, 480, 520, 1}, 500, 500},
        {"a diagonal line passing beside the view", {{0, 0}, {1000, 1000}}, {}, {480, 520, -20, 20, 1}, 500, 500},
        // Before, the sheet stayed at the view: it showed 2 m of the line's end.
        {"a line's end on the sheet, beside the view", {{0, 0}, {100, 10}}, {}, {130, 150, 0, 10, 1}, 50, 5},
        {"a 100 m line beside the view", {{0, 0}, {100, 10}}, {}, {300, 400, 0, 10, 1}, 50, 5},
        {"the same on the other side", {{0, 0}, {100, 10}}, {}, {-300, -200, 0, 10, 1}, 50, 5},
        {"the same with a slip surface", {{0, 0}, {100, 10}}, {{20, 0}, {40, 5}}, {300, 400, 0, 10, 1}, 30, 5},
        {"a 60 m line below the view", {{0, 0}, {60, 10}}, {{20, 0}, {40, 5}}, {0, 60, 200, 300, 1}, 30, 5},
        {"a 60 m line just past the view's end", {{0, 0}, {60, 10}}, {}, {62, 100, 0, 10, 1}, 30, 5},
        {"a missing line (first point 99999999)", {{99999999.0, 0}}, {}, {300, 400, 0, 10, 1}, 350, 5},
        {"a view on the slope of a section longer than the sheet", levelBeyond, {}, {-10, 30, 0, 20, 1}, 10, 10},
        // Before, the sheet stayed at the view, on level ground only.
        {"a view on level ground beyond the crest", levelBeyond, {}, {150, 190, 0, 20, 1}, 10, 10},
        {"a view on level ground before the toe", levelBeyond, {}, {-90, -50, -10, 10, 1}, 10, 0},
        {"the same level ground within a slope range", levelBeyond, {}, {150, 190, 0, 20, 1}, 170, 10, {2, 4}},
        {"a view below the ground holding an anchor, no result shown", levelBeyond, {}, {100, 140, -20, 0, 1}, 10, -10,
         {0, 0}, anchor, 0},
        {"the same with the result shown", levelBeyond, {}, {100, 140, -20, 0, 1}, 120, -10, {0, 0}, anchor, -1},
        // A section deeper than the sheet: onto the height of the slope's ground, not the middle
        // of the deep stratum line.
        {"a view deep in a section taller than the sheet", levelBeyond, {}, {150, 190, -100, -80, 1}, 10, 5, {0, 0}, {}, 0,
         {{-100, -200}, {200, -200}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        d.ZahyouCount.fill(0);
        for (const auto& [line, points] : {std::pair{0, &k.ground}, std::pair{1, &k.slip}, std::pair{3, &k.stratum}}) {
            d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(points->size());
            for (size_t i = 0; i < points->size(); ++i)
                d.ZahyouXY.at(line, static_cast<int>(i)) = {(*points)[i].X, (*points)[i].Y};
        }
        d.NorimenRanges = {};
        d.NorimenRanges[0].BottomIndex = k.range.first;
        d.NorimenRanges[0].TopIndex = k.range.second;
        d.JyoukenKakuteiFlag = k.shown;
        host.anchors = k.anchors;
        only({15});
        host.view = k.view;
        build(1, 3);
        const auto frame = ofKind(cad, 15, cad::EntityKind::Polyline);
        ASSERT_EQ(frame.size(), 1u);
        ASSERT_EQ(frame[0].points.size(), 5u);
        EXPECT_NEAR(frame[0].points[1].x, k.cx - 42.05, 1e-9);
        EXPECT_NEAR(frame[0].points[1].y, k.cy + 29.7, 1e-9);
    }
}

TEST_F(Export, A3AtOneToThousandSizesAreATenth)
{
    only({4, 11, 15});
    fourStrata();
    build(3, 0);
    const auto frame = ofKind(cad, 15, cad::EntityKind::Polyline);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].points[0].x, 50 + 210, 1e-9);
    EXPECT_NEAR(frame[0].points[0].y, 30 + 148.5, 1e-9);
    EXPECT_NEAR(tsize(textOf(cad, 11, QStringLiteral("標準断面図"))), 2.0, 1e-12);
    EXPECT_NEAR(ty(textOf(cad, 11, QStringLiteral("標準断面図"))), 30 + 148.5 - 2, 1e-9);
    for (const auto& t : texts(cad, 4))
        EXPECT_NEAR(tsize(t), 0.5, 1e-12);
}

TEST_F(Export, SoilTableRowsFollowTheStrataThatHaveASoil)
{
    fourStrata();
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left);
        only({4, 13});
        settings.soilTableLeft = left;
        build(1, 3);
        const double x0 = left ? 50 - 38.05 : 50 + 20.05;
        const double top = 30 + 29.7 - 2;
        const auto heading = textOf(cad, 13, QStringLiteral("土質定数"));
        EXPECT_NEAR(tx(heading), x0 + 9, 1e-9);
        EXPECT_NEAR(ty(heading), top - 4.3, 1e-9);
        // Row numbers in the first column (centre x0 + 1): 1, 3, 4, one row a metre.
        std::vector<std::pair<QString, double>> numbers;
        for (const auto& t : texts(cad, 13))
            if (std::abs(tx(t) - (x0 + 1)) < 1e-9 && t.text != QStringLiteral("No."))
                numbers.push_back({t.text, ty(t)});
        ASSERT_EQ(numbers.size(), 3u);
        const QString want[] = {"1", "3", "4"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(numbers[i].first, want[i]);
            EXPECT_NEAR(numbers[i].second, top - 7.8 - static_cast<double>(i), 1e-9);
        }
        EXPECT_EQ(textOf(cad, 13, QStringLiteral("砂礫")).align, 6);
        EXPECT_NEAR(tx(textOf(cad, 13, QStringLiteral("0.000"))), x0 + 18 - 0.4, 1e-9);
        // Cohesion is a stress: its unit under "C" (column 5, centre x0 + 13.75) is kN/m2.
        const auto unit = textOf(cad, 13, QStringLiteral("(kN/m2)"));
        EXPECT_NEAR(tx(unit), x0 + 13.75, 1e-9);
        EXPECT_NEAR(ty(unit), top - 6.9, 1e-9);
        // Every header line stays inside its cell, clear of the column lines and of the line
        // below it (sizes are paper millimetres: the heading's 5 is 0.5 m).
        const double f = tsize(heading) / 5;
        const double edges[] = {x0, x0 + 2, x0 + 7.5, x0 + 10, x0 + 12.5, x0 + 15, x0 + 18};
        std::map<int, std::vector<std::pair<double, double>>> lines; // column: (top, height)
        for (const auto& t : texts(cad, 13)) {
            if (ty(t) > top - 5.5 || ty(t) < top - 7.5)
                continue; // the title and the rows
            const double h = tsize(t) / (10 * f);
            const double w = static_cast<double>(cp932::byteLength(t.text)) / 2.0 * h;
            int k = 0;
            while (k < 6 && tx(t) > edges[k + 1])
                ++k;
            EXPECT_GE(tx(t) - w / 2, edges[k] + 0.1) << t.text.toStdString();
            EXPECT_LE(tx(t) + w / 2, edges[k + 1] - 0.1) << t.text.toStdString();
            EXPECT_GE(ty(t) - h, top - 7.5) << t.text.toStdString();
            lines[k].push_back({ty(t), h});
        }
        EXPECT_EQ(lines.size(), 6u);
        for (auto& [k, column] : lines)
            for (size_t i = 1; i < column.size(); ++i)
                EXPECT_GE(column[i - 1].first - column[i - 1].second - column[i].first, 0.1) << "column " << k;
        for (const auto& t : texts(cad, 13)) {
            if (t.text == QStringLiteral("(kN/m3)")) {
                EXPECT_LT(tx(t), x0 + 12) << "kN/m3 only under the two weights";
            }
        }
        // The seven column lines reach the last row line.
        const auto rules = ofKind(cad, 13, cad::EntityKind::Polyline);
        ASSERT_FALSE(rules.empty());
        EXPECT_NEAR(rules.back().points[1].y, top - 7.5 - 3, 1e-9);
        // Three stratum names on layer 4, at the label points.
        const auto names = texts(cad, 4);
        ASSERT_EQ(names.size(), 3u);
        EXPECT_EQ(names[1].text, QStringLiteral("粘性土"));
        EXPECT_DOUBLE_EQ(tx(names[1]), 12);
        EXPECT_DOUBLE_EQ(ty(names[1]), 18);
    }
}

TEST_F(Export, GridNumbersStartAtTheFirstIntervalInTheView)
{
    d.DrawRange.ScaleIntervalX = 20;
    d.DrawRange.ScaleIntervalY = 10;
    struct Case {
        double xmin;
        std::vector<QString> numbers;
    };
    for (const Case& c : {Case{0, {"0", "20", "40", "60", "80"}}, Case{10, {"20", "40", "60", "80"}}}) {
        only({10});
        host.view = {c.xmin, 90, 0, 30, 1};
        build();
        std::vector<QString> xs;
        for (const auto& t : texts(cad, 10)) {
            if (tangle(t) == 1.57) {
                xs.push_back(t.text);
                EXPECT_DOUBLE_EQ(tx(t), t.text.toDouble());
                EXPECT_DOUBLE_EQ(ty(t), -1.2);
                EXPECT_EQ(t.align, 18);
            }
        }
        EXPECT_EQ(xs, c.numbers) << c.xmin;
        EXPECT_EQ(texts(cad, 10).size(), c.numbers.size() + 4) << "y numbers 0, 10, 20, 30";
    }
}

// Where the sheet is moved away from a view beside the section, the grid goes with it: over the
// section's extent within the sheet (before, it stayed at the view, 300 m beside the frame).
TEST_F(Export, TheGridStandsOnAMovedSheet)
{
    d.DrawRange.ScaleIntervalX = 20;
    d.DrawRange.ScaleIntervalY = 10;
    d.ZahyouCount.fill(0);
    d.ZahyouCount[0] = 2;
    d.ZahyouXY.at(0, 0) = {0, 0};
    d.ZahyouXY.at(0, 1) = {60, 10};
    only({10, 15});
    host.view = {300, 400, 0, 10, 1};
    build(1, 3);
    const auto frame = ofKind(cad, 15, cad::EntityKind::Polyline);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(frame[0].points[1].x, 30 - 42.05, 1e-9);
    const auto grid = ofKind(cad, 10, cad::EntityKind::Polyline);
    ASSERT_GE(grid.size(), 2u);
    // The two axes along the section's extent.
    EXPECT_DOUBLE_EQ(grid[0].points[0].x, 0);
    EXPECT_DOUBLE_EQ(grid[0].points[1].x, 60);
    EXPECT_DOUBLE_EQ(grid[1].points[1].y, 10);
    for (const auto& line : grid)
        for (const auto& p : line.points) {
            EXPECT_GE(p.x, 30 - 42.05);
            EXPECT_LE(p.x, 30 + 42.05);
            EXPECT_GE(p.y, 5 - 29.7);
            EXPECT_LE(p.y, 5 + 29.7);
        }
    std::vector<QString> xs;
    for (const auto& t : texts(cad, 10))
        if (tangle(t) == 1.57)
            xs.push_back(t.text);
    EXPECT_EQ(xs, (std::vector<QString>{"0", "20", "40", "60"}));
}

TEST_F(Export, AGridIntervalThatCannotBeMeantDrawsNoTicksOnItsAxis)
{
    only({10});
    host.view = {0, 90, 0, 30, 1};
    d.DrawRange.ScaleIntervalY = 10;
    for (const double px : {0.0, -20.0, std::nan(""), double(INFINITY), 1e-6}) {
        d.DrawRange.ScaleIntervalX = px;
        build();
        // The two axis lines and the y axis's four ticks; numbers only on the y axis.
        EXPECT_EQ(ofKind(cad, 10, cad::EntityKind::Polyline).size(), 2u + 4u) << px;
        EXPECT_EQ(texts(cad, 10).size(), 4u) << px;
        EXPECT_EQ(d.CadOutMode, 0);
    }
}

// The datum-level marks stand at both ends of the view, within the sheet: on A0 at 1:100
// (118.9 m wide about x 50) the view 5 … 95 lies inside and the marks stand at its ends; on A1
// (84.1 m, 7.95 … 92.05) the view is wider than the sheet and the marks stand at the frame.
TEST_F(Export, DatumLevelAtBothEndsOfTheViewWithinTheSheet)
{
    const struct {
        int16_t paper;
        double xmin, xmax;
    } cases[] = {{0, 5, 95}, {1, 7.95, 92.05}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.paper);
        only({14});
        host.view = {5, 95, 0, 60, 1};
        build(k.paper, 3);
        const auto t = texts(cad, 14);
        ASSERT_EQ(t.size(), 2u);
        for (const auto& e : t) {
            EXPECT_EQ(e.text, QStringLiteral("DL = 120.0"));
            EXPECT_DOUBLE_EQ(ty(e), 120);
            EXPECT_DOUBLE_EQ(tsize(e), 5);
            EXPECT_EQ(e.align, 14);
        }
        EXPECT_NEAR(tx(t[0]), k.xmin + 2, 1e-9);
        EXPECT_NEAR(tx(t[1]), k.xmax - 2, 1e-9);
        const auto marks = ofKind(cad, 14, cad::EntityKind::Polyline);
        ASSERT_EQ(marks.size(), 2u);
        ASSERT_EQ(marks[0].points.size(), 2u);
        ASSERT_EQ(marks[1].points.size(), 2u);
        EXPECT_NEAR(marks[0].points[0].x, k.xmin, 1e-9);
        EXPECT_NEAR(marks[0].points[1].x, k.xmin + 4, 1e-9);
        EXPECT_NEAR(marks[1].points[0].x, k.xmax, 1e-9);
        EXPECT_NEAR(marks[1].points[1].x, k.xmax - 4, 1e-9);
        for (const auto& m : marks)
            for (const auto& p : m.points)
                EXPECT_DOUBLE_EQ(p.y, 120);
    }
}

TEST_F(Export, QueuedAnnotationsAreWrittenOnTheirLayersScaled)
{
    settings.layerList.fill(1);
    slipFallsRight(d, false);
    // The case drawing queues while the build runs (the lists are new at its start).
    host.onRedraw = [&] {
        auto font = state.notes.CadFontList->AddNew();
        font->setX(1), font->sety(2), font->setStringValue(QStringLiteral("①")), font->setTextAlign(16),
            font->setLayerNo(6);
        auto arrow = state.notes.CadArrowList->AddNew();
        arrow->setX(10), arrow->sety(20), arrow->setoffsetX(3), arrow->setoffsetY(2), arrow->setTextAlignH(1),
            arrow->setTextAlignV(1), arrow->setStringValue1(QStringLiteral("ab")), arrow->setLayerNo(8);
        auto dim = state.notes.CadSizeLineList->AddNew();
        dim->setX1(0), dim->setY1(0), dim->setX2(5), dim->setY2(0), dim->setdist(0.8), dim->setangle(0),
            dim->setLayerNo(6);
        for (const int16_t align : {int16_t{0}, int16_t{2}}) {
            auto a = state.notes.CadAngleList->AddNew();
            a->setX(0), a->sety(0), a->setTopLeftX(1), a->setTopLeftY(0), a->setTopRightX(0), a->setTopRightY(1);
            a->setBottomLeftX(4), a->setBottomLeftY(0), a->setBottomRightX(0), a->setBottomRightY(4);
            a->setAngleValue(QStringLiteral("30°")), a->setTextAlign(align), a->setLayerNo(6);
        }
    };
    build(1, 4); // 1:50, sizes doubled
    const auto font = textOf(cad, 6, QStringLiteral("①"));
    EXPECT_DOUBLE_EQ(tsize(font), 7);
    EXPECT_EQ(font.align, 16);
    const auto leaders = ofKind(cad, 8, cad::EntityKind::Leader);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0].points.back(), (cad::CadPoint{10, 18}));
    const auto dims = ofKind(cad, 6, cad::EntityKind::LinearDim);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_NEAR(dims[0].values[1], 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(dims[0].values.back(), 7);
    EXPECT_EQ(ofKind(cad, 6, cad::EntityKind::AngleDim).size(), 2u);
    // The chord from (4, 0) to (0, 4) has its middle at (2, 2): the value 0.3 m to its right
    // for TextAlign 0, to its left for 2.
    std::vector<double> xs;
    for (const auto& t : texts(cad, 6)) {
        if (t.text == QStringLiteral("30°")) {
            xs.push_back(tx(t));
            EXPECT_NEAR(ty(t), 2, 1e-9);
        }
    }
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], 2.3, 1e-9);
    EXPECT_NEAR(xs[1], 1.7, 1e-9);
    // Every replayed item made its layer current first.
    EXPECT_FALSE(callsStartingWith(cad, QStringLiteral("SetCurrentLayer 6")).empty());
}

TEST_F(Export, EveryFlagOffStillDefinesTheSixteenLayers)
{
    settings.layerList.fill(0);
    d.ZahyouCount[0] = 3;
    state.CadLayerFlags.fill(1);
    build();
    EXPECT_EQ(callsStartingWith(cad, QStringLiteral("SetLayerName ")).size(), 16u);
    EXPECT_EQ(state.CadLayerFlags, settings.layerList);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(host.recognitions, 0);
    EXPECT_EQ(entityCount(cad), 0u);
    EXPECT_EQ(state.notes.CadFontList->count() + state.notes.CadArrowList->count() +
                  state.notes.CadSizeLineList->count() + state.notes.CadAngleList->count(),
              0);
}

TEST_F(Export, TheModeIsBackToZeroWhenTheRedrawFails)
{
    settings.layerList.fill(1);
    host.onRedraw = [] { throw std::runtime_error("redraw failed"); };
    EXPECT_THROW(build(), std::runtime_error);
    EXPECT_EQ(d.CadOutMode, 0);
}

TEST_F(Export, SectionLinesOfOnePointOrMissingWriteNothing)
{
    only({0, 1});
    d.ZahyouCount[0] = 1;
    d.ZahyouXY.at(0, 0) = {0, 10};
    d.ZahyouCount[3] = 2; // a strata line marked missing
    d.ZahyouXY.at(3, 0) = {99999999, 0};
    d.ZahyouCount[4] = 3;
    d.ZahyouXY.at(4, 0) = {0, 5};
    d.ZahyouXY.at(4, 1) = {50, 4};
    d.ZahyouXY.at(4, 2) = {100, 3};
    build();
    EXPECT_TRUE(cad.layer(0).entities.empty());
    const auto strata = ofKind(cad, 1, cad::EntityKind::Polyline);
    ASSERT_EQ(strata.size(), 1u);
    EXPECT_EQ(strata[0].points.size(), 3u);
}

TEST_F(Export, SlopeRangesAreDrawnWhicheverWayTheirNumbersRun)
{
    only({9});
    d.ZahyouCount[0] = 5;
    for (int i = 0; i < 5; ++i)
        d.ZahyouXY.at(0, i) = {10.0 * i, 40.0 - 5 * i};
    auto& r = d.NorimenRanges;
    r[0] = {};
    r[0].TopIndex = 2, r[0].BottomIndex = 4, r[0].LineType = 1; // numbers run bottom to top upward
    r[1].TopIndex = 4, r[1].BottomIndex = 2, r[1].LineType = 1; // and downward
    r[2].TopIndex = 1, r[2].BottomIndex = 5, r[2].LineType = 0; // a single line: its two ends
    r[3].TopIndex = 3, r[3].BottomIndex = 3, r[3].LineType = 1; // one point: no entity
    r[4].TopIndex = 0, r[4].BottomIndex = 3, r[4].LineType = 1; // not set
    build();
    const auto lines = ofKind(cad, 9, cad::EntityKind::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, (std::vector<cad::CadPoint>{{30, 25}, {20, 30}, {10, 35}}));
    EXPECT_EQ(lines[1].points, (std::vector<cad::CadPoint>{{10, 35}, {20, 30}, {30, 25}}));
    EXPECT_EQ(lines[2].points, (std::vector<cad::CadPoint>{{0, 40}, {40, 20}}));
}

TEST(CadAutoDL, TheLowestPointRoundedDownToTenMetres)
{
    struct Case {
        double lowest;
        double dl;
    };
    for (const Case c : {Case{25.3, 20}, Case{-3.2, -10}, Case{30, 30}, Case{0.0, 0}}) {
        Design d;
        d.ZahyouCount[0] = 2;
        d.ZahyouXY.at(0, 0) = {0, 50};
        d.ZahyouXY.at(0, 1) = {10, 60};
        d.ZahyouCount[5] = 2;
        d.ZahyouXY.at(5, 0) = {0, c.lowest};
        d.ZahyouXY.at(5, 1) = {10, 999999}; // does not count
        EXPECT_DOUBLE_EQ(GetAutoDL(d), c.dl) << c.lowest;
    }
    EXPECT_EQ(GetAutoDL(Design{}), 0);
}

TEST(CadExportCase, TheRealisticSectionFillsEveryLayer)
{
    cadtest::RealisticCadCase c;
    c.build();
    EXPECT_EQ(c.redraws, 1);
    EXPECT_EQ(c.d.CadOutMode, 0);
    for (int layer = 0; layer < kCadLayerCount; ++layer)
        EXPECT_FALSE(c.cad.layer(layer).entities.empty()) << "layer " << layer;
    // Ten anchors with their bond bodies and frame pieces; their dimensions, row numbers and
    // leader on layer 6; the scaffold and its leader and dimension on 7 and 8.
    EXPECT_GE(ofKind(c.cad, 5, cad::EntityKind::Polyline).size(), 30u);
    EXPECT_EQ(ofKind(c.cad, 6, cad::EntityKind::LinearDim).size(), 30u);
    EXPECT_FALSE(ofKind(c.cad, 6, cad::EntityKind::Leader).empty());
    EXPECT_FALSE(ofKind(c.cad, 7, cad::EntityKind::Polyline).empty());
    EXPECT_FALSE(ofKind(c.cad, 8, cad::EntityKind::Leader).empty());
    EXPECT_EQ(ofKind(c.cad, 2, cad::EntityKind::Arc).size(), 1u);
    EXPECT_EQ(texts(c.cad, 4).size(), 3u);
    textOf(c.cad, 14, QStringLiteral("DL = 0.0"));
    // A rebuild at another sheet and scale starts again from empty lists.
    c.build(3, 0);
    EXPECT_EQ(ofKind(c.cad, 6, cad::EntityKind::LinearDim).size(), 30u);
}
