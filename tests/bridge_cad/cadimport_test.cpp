// The logic of the CAD import dialog: file filter, layer lists, coordinate correction,
// automatic bottom, slip-layer assembly and the conversion on OK.
#include "bridge_cad_support.h"
#include "bridge/cad_import.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trelcad;
using cadtest::fixturePath;

namespace {

// Records what the import does to the library's model.
struct FakeSink : CadModelSink {
    // Keeps copies of the coordinates, since the x and y pointers given to addShape belong to the
    // caller and may be gone when a test compares the values.
    struct Shape {
        int kind;
        std::vector<double> xs, ys;
    };
    int resets = 0;
    std::vector<Shape> shapes;
    std::vector<SlideShape> slideFaces;
    // Meaningful only while hasCurrent is true: neither resetModel nor clearCurrentSlide empties
    // it, so after either call it still holds the old face.
    SlideShape current;
    bool hasCurrent = false;
    int clears = 0;

    // Drops the recorded model but keeps both counters. A test can therefore put in a shape
    // beforehand and tell from its survival, together with resets, whether the model was replaced.
    void resetModel() override
    {
        ++resets;
        shapes.clear();
        slideFaces.clear();
        hasCurrent = false;
    }
    // Expects x and y to hold count values each. The result is a running index over all kinds
    // together, so a kind 1 shape added after one kind 0 shape gets 1.
    int addShape(int kind, int count, const double* x, const double* y) override
    {
        shapes.push_back({kind, std::vector<double>(x, x + count), std::vector<double>(y, y + count)});
        return static_cast<int>(shapes.size()) - 1;
    }
    void addSlideFace(const SlideShape& f) override { slideFaces.push_back(f); }
    void setCurrentSlide(const SlideShape& f) override
    {
        current = f;
        hasCurrent = true;
    }
    void clearCurrentSlide() override
    {
        ++clears;
        hasCurrent = false;
    }
    // No arcs are worked out here; the tests look at the points and codes handed to the sink, not
    // at what would be drawn from them.
    std::vector<SlideDrawPoint> slideDrawPoints() const override { return {}; }
};

// Uses EXPECT because gtest's ASSERT macros return without a value and so need a void function. If
// opening fails, the logic still comes back and the test runs on with it.
CadImportLogic openedSection()
{
    CadImportLogic logic(CadDialogSettings{});
    QString message;
    EXPECT_TRUE(logic.openFile(fixturePath("section.dxf"), &message)) << message.toStdString();
    return logic;
}

// indexOf gives -1 for a name not in the list, and index 0 is the entry for "not set", so both
// must be refused. A failed ASSERT leaves this helper but not the calling test, which goes on with
// the role unchanged.
void choose(CadImportLogic& logic, LayerRole role, const QString& name)
{
    const int index = static_cast<int>(logic.layerItems().indexOf(name));
    ASSERT_GT(index, 0) << name.toStdString();
    logic.selectLayer(role, index);
}

} // namespace

TEST(CadImport, FileFilterFollowsTheOfferFlags)
{
    struct Case {
        bool sxfStep, dwg;
        const char* filter;
    };
    // All four flag combinations. Each entry is a description and a pattern joined by "|", and a
    // double "|" closes the list. The sfc and p21 entries come and go together with one flag; the
    // qzv, dxf and all-files entries are present in every case.
    const Case cases[] = {
        {true, true,
         "VELDT5 ﾌｧｲﾙ(*.qzv)|*.qzv|DWG ﾌｧｲﾙ(*.dwg)|*.dwg|DXF ﾌｧｲﾙ(*.dxf)|*.dxf|SXF ﾌｧｲﾙ (*.sfc)|*.sfc|"
         "STEP AP202 ﾌｧｲﾙ (*.p21)|*.p21|全てのﾌｧｲﾙ(*.*)|*.*||"},
        {true, false,
         "VELDT5 ﾌｧｲﾙ(*.qzv)|*.qzv|DXF ﾌｧｲﾙ(*.dxf)|*.dxf|SXF ﾌｧｲﾙ (*.sfc)|*.sfc|STEP AP202 ﾌｧｲﾙ (*.p21)|*.p21|"
         "全てのﾌｧｲﾙ(*.*)|*.*||"},
        {false, true, "VELDT5 ﾌｧｲﾙ(*.qzv)|*.qzv|DWG ﾌｧｲﾙ(*.dwg)|*.dwg|DXF ﾌｧｲﾙ(*.dxf)|*.dxf|全てのﾌｧｲﾙ(*.*)|*.*||"},
        {false, false, "VELDT5 ﾌｧｲﾙ(*.qzv)|*.qzv|DXF ﾌｧｲﾙ(*.dxf)|*.dxf|全てのﾌｧｲﾙ(*.*)|*.*||"},
    };
    for (const Case& c : cases) {
        CadDialogSettings s;
        s.offerSxfStep = c.sxfStep;
        s.offerDwg = c.dwg;
        EXPECT_EQ(CadImportLogic(s).fileFilter(), QString::fromUtf8(c.filter));
    }
}

TEST(CadImport, DefaultExtensionAndViewMode)
{
    CadDialogSettings s;
    EXPECT_EQ(CadImportLogic(s).initialFileName(), QStringLiteral("*.qzv"));
    s.defaultExt = QStringLiteral("dxf");
    EXPECT_EQ(CadImportLogic(s).defaultExtension(), QStringLiteral("dxf"));
    EXPECT_EQ(CadImportLogic(s).initialFileName(), QStringLiteral("*.dxf"));
    // The upper-case extension shows that the mode does not depend on the case of the file name.
    EXPECT_EQ(CadImportLogic::windowModeFor(QStringLiteral("/a/b.DXF")), 0);
    EXPECT_EQ(CadImportLogic::windowModeFor(QStringLiteral("/a/b.dwg")), 0);
    EXPECT_EQ(CadImportLogic::windowModeFor(QStringLiteral("/a/b.qzv")), 1);
}

TEST(CadImport, LayerListsHoldOnlyLayersWithEntities)
{
    CadImportLogic logic(CadDialogSettings{});
    // Before a drawing is opened the list already holds the "not set" entry, so index 0 is valid
    // for each role from the start.
    EXPECT_EQ(logic.layerItems(), QStringList{QStringLiteral("(未設定)")});
    ASSERT_TRUE(logic.openFile(fixturePath("layers_cp932.dxf"), nullptr));
    EXPECT_EQ(logic.layerItems(),
              (QStringList{"(未設定)", "GROUND", "地層", "SLIP", "CIRC", "BOX"})); // "0", "EMPTY" hold none
    // Opening a drawing assigns no layer by itself: every role stays on the "not set" entry.
    for (int r = 0; r < kRoleCount; ++r)
        EXPECT_EQ(logic.selectedIndex(static_cast<LayerRole>(r)), 0);
}

TEST(CadImport, AFileThatCannotBeReadKeepsTheDialogState)
{
    CadImportLogic logic = openedSection();
    // A layer is chosen first so that the failing calls below have a state they could lose.
    choose(logic, LayerRole::Terrain, QStringLiteral("地形"));
    const QStringList before = logic.layerItems();
    QString message;
    EXPECT_FALSE(logic.openFile(fixturePath("no_such_file.dxf"), &message));
    EXPECT_EQ(message, QStringLiteral("CADファイル「") + fixturePath("no_such_file.dxf")
                           + QStringLiteral("」を読み込めませんでした。\nファイルが見つかりませんでした。"));
    EXPECT_FALSE(logic.openFile(fixturePath("drawing.dwg"), &message));
    EXPECT_TRUE(message.contains(QStringLiteral("DWG形式")));
    EXPECT_EQ(logic.layerItems(), before);
    EXPECT_EQ(logic.selectedLayerName(LayerRole::Terrain), QStringLiteral("地形"));
}

TEST(CadImport, ScaleAndOriginTextsAreChecked)
{
    CadImportLogic logic(CadDialogSettings{});
    struct Case {
        const char* text;
        bool accepted;
    };
    // Both limits belong to the accepted range, 1E-8 and 1E+7, and each is paired with a value
    // just outside it. The accepted texts come first, so the scale read after the loop must have
    // outlived five refusals.
    const Case cases[] = {{"1e-8", true}, {"10000000", true}, {"0.000000009", false},
                          {"10000001", false}, {"0", false},      {"abc", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(logic.setScaleText(QString::fromUtf8(c.text)), c.accepted) << c.text;
    EXPECT_DOUBLE_EQ(logic.scale(), 10000000.0); // the last accepted value stays
    EXPECT_FALSE(logic.setX0Text(QStringLiteral("x")));
    // Blanks around the number are tolerated, and an origin may be negative.
    EXPECT_TRUE(logic.setX0Text(QStringLiteral(" -12.5 ")));
    EXPECT_DOUBLE_EQ(logic.x0(), -12.5);
}

TEST(CadImport, CoordinateCorrectionByScaleAndMinimum)
{
    CadImportLogic logic = openedSection();
    choose(logic, LayerRole::Terrain, QStringLiteral("P")); // from (10, 5) to (30, 25)
    ASSERT_TRUE(logic.measureExtents());
    EXPECT_DOUBLE_EQ(logic.extents().xmin, 10);
    EXPECT_DOUBLE_EQ(logic.extents().ymax, 25);
    ASSERT_TRUE(logic.setScaleText(QStringLiteral("2")));
    EXPECT_DOUBLE_EQ(logic.correctX(10), 20);
    EXPECT_DOUBLE_EQ(logic.correctY(5), 10);
    // From here the drawing's minimum is moved to the given origin: corrected = origin + (value -
    // minimum) * scale. With xmin 10, scale 2 and origin 100, X = 10 gives 100 and X = 30 gives
    // 100 + 20 * 2 = 140. Before this call the origin played no part and 10 became 20.
    logic.setSpecifyMinimum(true);
    ASSERT_TRUE(logic.setX0Text(QStringLiteral("100")));
    ASSERT_TRUE(logic.setY0Text(QStringLiteral("50")));
    EXPECT_DOUBLE_EQ(logic.correctX(10), 100);
    EXPECT_DOUBLE_EQ(logic.correctY(5), 50);
    EXPECT_DOUBLE_EQ(logic.correctX(30), 140);
}

TEST(CadImport, ExtentsComeFromTheFirstLayerThatGivesPoints)
{
    CadImportLogic logic = openedSection();
    EXPECT_FALSE(logic.measureExtents()); // nothing chosen: background only
    choose(logic, LayerRole::Strata, QStringLiteral("地層"));
    choose(logic, LayerRole::Slide, QStringLiteral("すべり"));
    ASSERT_TRUE(logic.measureExtents());
    EXPECT_DOUBLE_EQ(logic.extents().xmin, 0);
    EXPECT_DOUBLE_EQ(logic.extents().xmax, 40);
    EXPECT_DOUBLE_EQ(logic.extents().ymin, 2);
    // Of the four limits this one tells the layers apart: the slip layer's X from 5 to 30 and its
    // lowest Y of 4 lie inside the strata's extents, but its 15 would raise ymax.
    EXPECT_DOUBLE_EQ(logic.extents().ymax, 9); // the slip layer (down to 4, up to 15) is not measured
}

TEST(CadImport, AutomaticBottomIsHalfTheHeightBelowTheLowestPointCutTowardZero)
{
    struct Case {
        const char* layer;
        double yb;
    };
    // The negative result matters for the cut: toward zero, a value such as -5.5 becomes -5, where
    // rounding down would give -6.
    const Case cases[] = {{"B1", 8}, {"B2", 9}, {"B3", -5}};
    for (const Case& c : cases) {
        // A fresh logic for each layer, so a bottom left from the case before cannot pass for a
        // new result.
        CadImportLogic logic = openedSection();
        choose(logic, LayerRole::Terrain, QString::fromUtf8(c.layer));
        logic.measureExtents();
        ASSERT_TRUE(logic.runAutoBottom());
        EXPECT_DOUBLE_EQ(logic.yb(), c.yb) << c.layer;
    }
    CadImportLogic none = openedSection();
    EXPECT_FALSE(none.runAutoBottom());
    EXPECT_DOUBLE_EQ(none.yb(), 0);
}

TEST(CadImport, TwoSlipPolylinesBecomeOneFaceLeftToRightWithTheSharedPointOnce)
{
    CadImportLogic logic = openedSection();
    choose(logic, LayerRole::Slide, QStringLiteral("すべり"));
    const SlideShape f = assembleSlide(logic.chosenLayer(LayerRole::Slide));
    EXPECT_EQ(f.xs, (std::vector<double>{5, 10, 20, 25, 30}));
    EXPECT_EQ(f.ys, (std::vector<double>{10, 5, 4, 6, 15}));
    // One code per point, and with all of them 0 every piece is straight.
    EXPECT_EQ(f.styles, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(CadImport, AnArcOfTheSlipLayerStartsWithCodeOne)
{
    CadImportLogic logic = openedSection();
    choose(logic, LayerRole::Slide, QStringLiteral("円弧すべり"));
    const SlideShape f = assembleSlide(logic.chosenLayer(LayerRole::Slide));
    // Centre (10, 10), radius 5, from 180 to 270 degrees: (5, 10), the middle, (10, 5).
    ASSERT_EQ(f.xs.size(), 3u);
    EXPECT_NEAR(f.xs[0], 5, 1e-9);
    EXPECT_NEAR(f.ys[0], 10, 1e-9);
    // The middle lies at 225 degrees, so X = 10 + 5 * cos(225°), about 6.46.
    EXPECT_NEAR(f.xs[1], 10 - 5 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(f.xs[2], 10, 1e-6);
    EXPECT_NEAR(f.ys[2], 5, 1e-9);
    // Code 1 on the first point with 0 on the next two marks a single arc through all three.
    EXPECT_EQ(f.styles, (std::vector<int>{1, 0, 0}));
}

TEST(CadImport, PreviewReplacesOrRemovesTheCurrentSlipFace)
{
    CadImportLogic logic = openedSection();
    FakeSink sink;
    choose(logic, LayerRole::Slide, QStringLiteral("すべり"));
    logic.previewSlide(sink);
    EXPECT_TRUE(sink.hasCurrent);
    EXPECT_EQ(sink.current.xs.size(), 5u);
    logic.selectLayer(LayerRole::Slide, 0);
    logic.previewSlide(sink);
    EXPECT_FALSE(sink.hasCurrent);
    // The sink drops hasCurrent on a reset as well as on a clear, so this count is what shows that
    // the model was left alone.
    EXPECT_EQ(sink.resets, 0); // a preview never replaces the model
}

TEST(CadImport, OkWithoutADrawingOrWithoutALayerLeavesTheModel)
{
    FakeSink sink;
    // The temporary vectors live until the end of this statement, which is enough because the sink
    // copies the values during the call.
    sink.addShape(0, 2, std::vector<double>{0, 1}.data(), std::vector<double>{0, 1}.data());
    CadImportLogic noDrawing(CadDialogSettings{});
    EXPECT_FALSE(noDrawing.convert(sink));
    CadImportLogic noLayer = openedSection();
    EXPECT_FALSE(noLayer.convert(sink));
    EXPECT_EQ(sink.resets, 0);
    EXPECT_EQ(sink.shapes.size(), 1u);
}

TEST(CadImport, OkReplacesTheModelByTheCorrectedDrawing)
{
    CadImportLogic logic = openedSection();
    choose(logic, LayerRole::Terrain, QStringLiteral("地形"));
    choose(logic, LayerRole::Strata, QStringLiteral("地層"));
    choose(logic, LayerRole::Water, QStringLiteral("水位"));
    choose(logic, LayerRole::Slide, QStringLiteral("すべり"));
    ASSERT_TRUE(logic.setScaleText(QStringLiteral("2")));
    FakeSink sink;
    // A shape from before the conversion: if it survived, the count below would be 5 instead of 4.
    sink.addShape(1, 2, std::vector<double>{0, 1}.data(), std::vector<double>{0, 1}.data());
    ASSERT_TRUE(logic.convert(sink));
    EXPECT_EQ(sink.resets, 1);
    ASSERT_EQ(sink.shapes.size(), 4u); // the first terrain entity, both strata, the water level
    EXPECT_EQ(sink.shapes[0].kind, 0);
    // Without a specified minimum the correction is the scale alone, so these are the drawing's 0,
    // 20 and 40 doubled.
    EXPECT_EQ(sink.shapes[0].xs, (std::vector<double>{0, 40, 80}));
    EXPECT_EQ(sink.shapes[0].ys, (std::vector<double>{20, 24, 40}));
    EXPECT_EQ(sink.shapes[1].kind, 1);
    EXPECT_EQ(sink.shapes[2].kind, 1);
    EXPECT_EQ(sink.shapes[2].ys, (std::vector<double>{4, 6}));
    EXPECT_EQ(sink.shapes[3].kind, 2);
    ASSERT_EQ(sink.slideFaces.size(), 1u);
    EXPECT_EQ(sink.slideFaces[0].xs, (std::vector<double>{10, 20, 40, 50, 60}));
    // The reset drops the current face, so convert has to set it after resetModel, not before.
    EXPECT_TRUE(sink.hasCurrent);
    EXPECT_EQ(sink.current.ys, (std::vector<double>{20, 10, 8, 12, 30}));
}

TEST(CadImport, OkWithTheSlipLayerUnsetLeavesNoSlipFace)
{
    CadImportLogic logic = openedSection();
    choose(logic, LayerRole::Terrain, QStringLiteral("地形"));
    FakeSink sink;
    ASSERT_TRUE(logic.convert(sink));
    EXPECT_TRUE(sink.slideFaces.empty());
    EXPECT_FALSE(sink.hasCurrent);
    // The reset alone would already make hasCurrent false; the count shows that convert also
    // clears the current face explicitly.
    EXPECT_EQ(sink.clears, 1);
}

TEST(CadImport, OkRefusesCorrectedCoordinatesNoSectionCanHaveAndKeepsTheModel)
{
    struct Case {
        const char* scale;
        const char* x0;
        LayerRole role;
        const char* layer;
    };
    // Each text passes its own check, and the refusal comes from the corrected coordinates. In the
    // last case, with xmin 0, X = 40 becomes 700000000 + 40 * 10000000 = 1.1E+9.
    const Case cases[] = {
        {"1", "1e308", LayerRole::Terrain, "地形"},       // the origin moved beyond any section
        {"1", "1.5e9", LayerRole::Slide, "すべり"},       // only the slip face beyond the bound
        {"10000000", "700000000", LayerRole::Strata, "地層"}, // the scale carries X = 40 past 1E+9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        CadImportLogic logic = openedSection();
        choose(logic, c.role, QString::fromUtf8(c.layer));
        logic.setSpecifyMinimum(true);
        ASSERT_TRUE(logic.setScaleText(QString::fromUtf8(c.scale)));
        ASSERT_TRUE(logic.setX0Text(QString::fromUtf8(c.x0)));
        FakeSink sink;
        sink.addShape(1, 2, std::vector<double>{0, 1}.data(), std::vector<double>{0, 1}.data());
        QString message;
        EXPECT_FALSE(logic.convert(sink, &message));
        EXPECT_TRUE(message.contains(QStringLiteral("範囲"))) << message.toStdString();
        // The range has to be checked before resetModel is called, because after a reset the old
        // shapes could not be brought back.
        EXPECT_EQ(sink.resets, 0);
        EXPECT_EQ(sink.shapes.size(), 1u);
        EXPECT_TRUE(sink.slideFaces.empty());
    }
    // At the bound itself the drawing is taken.
    CadImportLogic logic = openedSection();
    choose(logic, LayerRole::Terrain, QStringLiteral("地形"));
    logic.setSpecifyMinimum(true);
    ASSERT_TRUE(logic.setX0Text(QStringLiteral("999999900")));
    FakeSink sink;
    QString message;
    EXPECT_TRUE(logic.convert(sink, &message));
    EXPECT_TRUE(message.isEmpty());
}
