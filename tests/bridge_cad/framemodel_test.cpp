// The library's frame as the CAD import's model: a converted drawing is what the shape, slip
// and case exports answer afterwards, and a dialog closed without a conversion leaves the
// model the caller had.
#include "bridge_cad_support.h"
#include "bridge/frame.h"
#include "bridge/trelin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace trelcad;
using cadtest::fixturePath;

namespace {

// A bracket over the frame's own model (a test before may have installed another).
struct FrameModelBracket {
    FrameModelBracket()
    {
        trel::installFrameModel();
        TrelIn_Init();
    }
    ~FrameModelBracket() { TrelIn_Exit(); }
};

using Points = std::vector<std::pair<double, double>>;

Points shape(int kind, int index, std::vector<int>* styles = nullptr)
{
    std::vector<double> x(TRELIN_LINE_POINTS), y(TRELIN_LINE_POINTS);
    std::vector<int> s(TRELIN_LINE_POINTS, -7);
    const int n = TrelIn_GetCoordinats(kind, index, x.data(), y.data(), s.data());
    Points out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]);
    if (styles)
        styles->assign(s.begin(), s.begin() + std::max(n, 0));
    return out;
}

void chooseLayer(CadImportLogic& logic, LayerRole role, const char* name)
{
    const int index = static_cast<int>(logic.layerItems().indexOf(QString::fromUtf8(name)));
    ASSERT_GT(index, 0) << name;
    logic.selectLayer(role, index);
}

} // namespace

TEST(FrameModel, AConvertedDrawingIsWhatTheExportsAnswer)
{
    FrameModelBracket bracket;
    const double x[] = {100, 200}, y[] = {1, 2};
    ASSERT_EQ(TrelIn_AddShape(1, 2, x, y), 0); // a stratum line of the earlier model

    CadImportLogic logic{CadDialogSettings{}};
    QString message;
    ASSERT_TRUE(logic.openFile(fixturePath("section.dxf"), &message)) << message.toStdString();
    chooseLayer(logic, LayerRole::Terrain, "地形");
    chooseLayer(logic, LayerRole::Strata, "地層");
    chooseLayer(logic, LayerRole::Slide, "すべり");
    ASSERT_TRUE(logic.setScaleText(QStringLiteral("2")));
    ASSERT_TRUE(logic.convert(trel::frameCadSink()));

    EXPECT_EQ(TrelIn_GetShapeCount(0), 1);
    EXPECT_EQ(shape(0, 0), (Points{{0, 20}, {40, 24}, {80, 40}}));
    ASSERT_EQ(TrelIn_GetShapeCount(1), 2); // the earlier stratum line is gone
    EXPECT_EQ(shape(1, 0), (Points{{0, 10}, {80, 18}}));
    EXPECT_EQ(shape(1, 1), (Points{{0, 4}, {80, 6}}));
    std::vector<int> styles;
    EXPECT_EQ(shape(3, 0, &styles), (Points{{10, 20}, {20, 10}, {40, 8}, {50, 12}, {60, 30}}));
    EXPECT_EQ(styles, (std::vector<int>{0, 0, 0, 0, 0}));

    // The current slip drawing object is the converted face in corrected coordinates.
    ASSERT_EQ(TrelIn_GetSlidePointsCount(), 5);
    double px = 0, py = 0;
    int hasArc = -1;
    ASSERT_EQ(TrelIn_GetSlidePoint(4, &px, &py, &hasArc, nullptr), 1);
    EXPECT_EQ(px, 60);
    EXPECT_EQ(py, 30);
    EXPECT_EQ(hasArc, 0);

    // The case made by the conversion is the one the package describes.
    unsigned char pac[sizeof(TrelCasePac) + 8];
    std::memset(pac, 0xAB, sizeof pac);
    TrelIn_GetCasePac(reinterpret_cast<TrelCasePac*>(pac));
    EXPECT_EQ(pac[0], 0);      // the case has no name
    EXPECT_EQ(pac[1], 0xAB);   // the rest of the field is the caller's
    EXPECT_EQ(pac[82], 0);     // no survey line name
    EXPECT_EQ(pac[164], 0);    // no remarks
    for (size_t i = 248; i < sizeof(TrelCasePac); ++i)
        EXPECT_EQ(pac[i], 0) << i;
    for (size_t i = sizeof(TrelCasePac); i < sizeof pac; ++i)
        EXPECT_EQ(pac[i], 0xAB) << i;
}

TEST(FrameModel, PreviewChangesOnlyTheCurrentSlipAndAFailedOkKeepsTheModel)
{
    FrameModelBracket bracket;
    const double x[] = {0, 10, 20}, y[] = {5, 6, 7};
    ASSERT_EQ(TrelIn_AddShape(0, 3, x, y), 0);

    CadImportLogic logic{CadDialogSettings{}};
    QString message;
    ASSERT_TRUE(logic.openFile(fixturePath("section.dxf"), &message));
    chooseLayer(logic, LayerRole::Slide, "すべり");
    logic.previewSlide(trel::frameCadSink());
    EXPECT_EQ(TrelIn_GetSlidePointsCount(), 5);
    EXPECT_EQ(trel::frameCadSink().slideDrawPoints().size(), 5u);

    logic.selectLayer(LayerRole::Slide, 0); // back to "(未設定)": the preview removes the face
    logic.previewSlide(trel::frameCadSink());
    EXPECT_EQ(TrelIn_GetSlidePointsCount(), -1);

    EXPECT_FALSE(logic.convert(trel::frameCadSink())); // no chosen layer holds an entity
    EXPECT_EQ(shape(0, 0), (Points{{0, 5}, {10, 6}, {20, 7}}));
}

TEST(FrameModel, AnArcOfTheSlipLayerIsOneArcDrawnAsFiveChordsFromItsStart)
{
    FrameModelBracket bracket;
    CadImportLogic logic{CadDialogSettings{}};
    QString message;
    ASSERT_TRUE(logic.openFile(fixturePath("section.dxf"), &message));
    chooseLayer(logic, LayerRole::Slide, "円弧すべり"); // centre (10, 10), radius 5, 180 to 270 degrees
    logic.previewSlide(trel::frameCadSink());

    // The slip face (5, 10), the middle, (10, 5) with codes 1, 0, 0 is one arc to (10, 5).
    ASSERT_EQ(TrelIn_GetSlidePointsCount(), 2);
    double x = 0, y = 0;
    int hasArc = 0;
    TrelArc arc{};
    ASSERT_EQ(TrelIn_GetSlidePoint(0, &x, &y, &hasArc, &arc), 1);
    EXPECT_EQ(hasArc, 1);
    EXPECT_NEAR(arc.centerX, 10, 1e-6);
    EXPECT_NEAR(arc.centerY, 10, 1e-6);
    EXPECT_NEAR(arc.radius, 5, 1e-6);

    // The preview: five chords from the arc's start (5, 10) to its end (10, 5), each corner on
    // the circle and past the quarter of the arc that a straight line would cut.
    const std::vector<PreviewLine> lines = slidePreviewLines(trel::frameCadSink().slideDrawPoints());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NEAR(lines.front().x1, 5, 1e-6);
    EXPECT_NEAR(lines.front().y1, 10, 1e-6);
    EXPECT_NEAR(lines.back().x2, 10, 1e-6);
    EXPECT_NEAR(lines.back().y2, 5, 1e-6);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_NEAR(std::hypot(lines[k].x2 - 10, lines[k].y2 - 10), 5, 1e-6) << k;
        if (k > 0) {
            EXPECT_EQ(lines[k].x1, lines[k - 1].x2);
            EXPECT_EQ(lines[k].y1, lines[k - 1].y2);
        }
    }
}

TEST(FrameModel, PreviewLinesFollowThePenThroughPlainPointsAndArcs)
{
    // Straight to (0, 0) and (10, 0); an arc from (10, 0) counter-clockwise through angle 0
    // (centre (10, 5), from 270 to 90 degrees, to (10, 10)); then the pen is up at (10, 10)
    // and goes down there again for the line to (0, 10); a NaN point lifts it.
    constexpr double kPi = 3.14159265358979;
    std::vector<SlideDrawPoint> pts(6);
    pts[0] = {0, 0};
    pts[1] = {10, 0, true, 10, 5, 5, 1.5 * kPi, 0.5 * kPi};
    pts[2] = {10, 10};
    pts[3] = {0, 10};
    pts[4] = {std::nan(""), 0};
    pts[5] = {0, 20};
    const std::vector<PreviewLine> lines = slidePreviewLines(pts);
    ASSERT_EQ(lines.size(), 7u); // the line to the arc, five chords, the line to (0, 10)
    EXPECT_EQ(lines[0].x1, 0);
    EXPECT_EQ(lines[0].x2, 10);
    for (size_t k = 1; k <= 5; ++k)
        EXPECT_GE(lines[k].x2, 10 - 1e-9) << k; // right of the centre: through angle 0
    EXPECT_NEAR(lines[3].x2, 10 + 5 * std::cos(0.1 * kPi), 1e-9);
    EXPECT_NEAR(lines[5].y2, 10, 1e-9);
    EXPECT_EQ(lines[6].x1, 10);
    EXPECT_EQ(lines[6].y1, 10);
    EXPECT_EQ(lines[6].x2, 0);
}

TEST(FrameModel, PackageAndSiteNameNeedAModel)
{
    trel::installFrameModel();
    TrelIn_Exit();
    unsigned char pac[sizeof(TrelCasePac)];
    std::memset(pac, 0xAB, sizeof pac);
    TrelIn_GetCasePac(reinterpret_cast<TrelCasePac*>(pac));
    char site[4] = "abc";
    TrelIn_GetMainName(site);
    EXPECT_EQ(pac[0], 0xAB);
    EXPECT_STREQ(site, "abc");

    FrameModelBracket bracket; // a model without a case: the site name, but no package
    TrelIn_GetCasePac(reinterpret_cast<TrelCasePac*>(pac));
    TrelIn_GetMainName(site);
    EXPECT_EQ(pac[0], 0xAB);
    EXPECT_STREQ(site, "");
}
