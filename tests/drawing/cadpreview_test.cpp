// The preview of a CAD drawing: each entity kind on the drawing surface in world metres, with
// the sizes of the drawing's scale, and the view that shows the whole drawing, zooms and pans.
#include "drawing/cadpreview.h"
#include "platform/drawsurface.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace drawing;

namespace {

// A drawing at 1:`scale` with layer 0 coloured 1 (red).
struct Doc {
    cad::CadDocument cad;
    // NewDrawing comes first so that the scale, layer and line type set after it belong to the new
    // drawing.
    explicit Doc(int16_t scale = 100)
    {
        cad.NewDrawing();
        cad.SetScale(scale);
        cad.SetLayerName(0, QStringLiteral("地形線"), QStringLiteral("Tikeisen"));
        cad.SetLayerColor(0, 1);
        cad.SetCurrentLayer(0);
        // With line type -1 a line shows the colour of its layer, as the polyline test checks; the
        // arc test replaces it with a style that has a colour of its own.
        cad.SetPropLineType(-1);
    }
    // Adds one polyline with its vertices in the given order. EntryShape ends the shape, so each
    // call gives a separate one, even with a single point.
    void line(std::initializer_list<QPointF> pts)
    {
        cad.CreateLine();
        for (const QPointF& p : pts)
            cad.AddPoint(p.x(), p.y());
        cad.EntryShape();
    }
};

// Picks the items of one kind in drawing order. The pointers lead into the surface's own items, so
// call this after the drawing is finished and use the result only while the surface lives.
std::vector<const draw::DrawItem*> itemsOf(const draw::DrawSurface& s, draw::PrimKind kind)
{
    std::vector<const draw::DrawItem*> out;
    for (const draw::DrawItem& it : s.items())
        if (it.kind == kind)
            out.push_back(&it);
    return out;
}

} // namespace

TEST(CadPreviewDrawing, PolylinesInWorldMetresAndNoneOfOnePoint)
{
    Doc doc;
    doc.line({{0, 10}, {20, 12.5}, {40, 8}});
    doc.line({{5, 5}});
    draw::DrawSurface s;
    DrawCadDocument(doc.cad, s);
    const auto lines = itemsOf(s, draw::PrimKind::Polyline);
    // Two shapes went in and one polyline comes out: a single point makes no line.
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<QPointF> pts = s.pointsOf(*lines[0]);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[1], QPointF(20, 12.5));
    // The lowest byte is red in this colour value, so 0x0000FF is red and not blue.
    EXPECT_EQ(s.styleOf(*lines[0]).penColor, 0x0000FF); // colour 1 on the black ground
    EXPECT_EQ(s.styleOf(*lines[0]).penStyle, draw::PenStyle::Solid);
    // Counts items of every kind, so the one-point line has not turned into a dot or some other
    // item either.
    EXPECT_EQ(s.items().size(), 1u);
}

TEST(CadPreviewDrawing, ArcsAndTheStyleColourOfTheirRadiusLines)
{
    Doc doc;
    const int32_t arcStyle = doc.cad.AddColor(QStringLiteral("円弧R"), 2, 1, 0xFF00FF, 0xFF00FF);
    doc.cad.CreateArc(10, 20, 5, 0.5, 2.0);
    doc.cad.EntryShape();
    // The number returned by AddColor serves as a line type. It is set after the arc is entered
    // and before the line is, so it is current for the radius line.
    doc.cad.SetPropLineType(static_cast<int16_t>(arcStyle));
    doc.line({{10, 20}, {14, 22}});
    draw::DrawSurface s;
    DrawCadDocument(doc.cad, s);
    const auto arcs = itemsOf(s, draw::PrimKind::Circle);
    ASSERT_EQ(arcs.size(), 1u);
    // An arc shares its kind with full circles and is told apart by this flag. Its angles are in
    // radians and arrive as they were given, 0.5 to 2.0.
    EXPECT_TRUE(arcs[0]->arc);
    EXPECT_EQ(arcs[0]->p1, QPointF(10, 20));
    EXPECT_DOUBLE_EQ(arcs[0]->r, 5);
    EXPECT_DOUBLE_EQ(arcs[0]->a0, 0.5);
    EXPECT_DOUBLE_EQ(arcs[0]->a1, 2.0);
    const auto radius = itemsOf(s, draw::PrimKind::Polyline);
    ASSERT_EQ(radius.size(), 1u);
    EXPECT_EQ(s.styleOf(*radius[0]).penColor, 0xFF00FF);
}

TEST(CadPreviewDrawing, ATextOfSizeSStandsSTimesTheScaleOverAThousandMetres)
{
    struct Case {
        int16_t scale;
        double size;
        double metres;
    };
    // Metres are size × scale / 1000: 20 at 1:100 gives 20 × 100 / 1000 = 2.0, and 5 at 1:50 gives
    // 0.25. The first two cases reach the same 2.0 from different scales, so neither factor can be
    // left out.
    for (const Case& c : {Case{100, 20, 2.0}, Case{1000, 2.0, 2.0}, Case{100, 5, 0.5}, Case{50, 5, 0.25}}) {
        Doc doc(c.scale);
        doc.cad.CreateText(QStringLiteral("断面図"), 3, 4, c.size, c.size, 0, 0, 6);
        doc.cad.EntryShape();
        draw::DrawSurface s;
        DrawCadDocument(doc.cad, s);
        const auto texts = itemsOf(s, draw::PrimKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(s.textOf(*texts[0]), QStringLiteral("断面図"));
        EXPECT_EQ(texts[0]->p1, QPointF(3, 4));
        EXPECT_NEAR(s.styleOf(*texts[0]).textSize, c.metres, 1e-6) << c.scale << " " << c.size;
        EXPECT_EQ(s.styleOf(*texts[0]).textAlign, draw::TextAlign::CenterTop);
    }
}

TEST(CadPreviewDrawing, ALeaderIsItsVerticesAndItsTextOnTheShoulder)
{
    Doc doc;
    doc.cad.CreateLeader(QStringLiteral("アンカー"), 2.5, 2.5, 0.0);
    doc.cad.AddPoint(10, 20);
    doc.cad.AddPoint(13, 18);
    // The shoulder runs to the left, from x = 13 to x = 12 at y = 18, so its left end is the last
    // vertex. Text placed at the shoulder's first vertex would stand at 13 and fail below.
    doc.cad.AddPoint(12, 18);
    doc.cad.EntryShape();
    draw::DrawSurface s;
    DrawCadDocument(doc.cad, s);
    const auto lines = itemsOf(s, draw::PrimKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(s.pointsOf(*lines[0]).size(), 3u);
    const auto texts = itemsOf(s, draw::PrimKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(s.textOf(*texts[0]), QStringLiteral("アンカー"));
    EXPECT_EQ(texts[0]->p1, QPointF(12, 18)); // from the shoulder's left end, standing on it
    EXPECT_EQ(s.styleOf(*texts[0]).textAlign, draw::TextAlign::LeftBottom);
    // Text size 2.5 at the default scale of 1:100 is 2.5 × 100 / 1000 = 0.25 m.
    EXPECT_NEAR(s.styleOf(*texts[0]).textSize, 0.25, 1e-6);
}

TEST(CadPreviewDrawing, ALinearDimensionIsItsLinesAndItsLength)
{
    Doc doc;
    // The first four numbers are the ends of the dimension line, (0, 0.8) and (5, 0.8); the next
    // four are the measured points below them, (0, 0) and (5, 0).
    doc.cad.CreateLinearDim({0, 0.8, 5, 0.8, 0, 0, 5, 0}, {0, 0, 67}, {1.0, 2.0, 3.1, 10.0}, 2.5);
    doc.cad.EntryShape();
    draw::DrawSurface s;
    DrawCadDocument(doc.cad, s);
    const auto lines = itemsOf(s, draw::PrimKind::Line);
    // two extension lines, the dimension line and a tick at each end
    ASSERT_EQ(lines.size(), 5u);
    // Index 2 relies on the drawing order: both extension lines come before the dimension line.
    EXPECT_EQ(lines[2]->p1, QPointF(0, 0.8));
    EXPECT_EQ(lines[2]->p2, QPointF(5, 0.8));
    const auto texts = itemsOf(s, draw::PrimKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The text is the measured length with two decimals, placed at the middle of the dimension
    // line: (0 + 5) / 2 = 2.5.
    EXPECT_EQ(s.textOf(*texts[0]), QStringLiteral("5.00"));
    EXPECT_EQ(texts[0]->p1, QPointF(2.5, 0.8));
}

TEST(CadPreviewDrawing, AnAngleDimensionIsItsArmsAndTheArcBetweenThem)
{
    Doc doc;
    // Vertex (0, 0); arms toward +x and up at 45 degrees; near points at 1 m, far points at 2 m.
    const double c = std::sqrt(0.5);
    // The points are the vertex, the two near points, then the two far points. With c = √0.5, (c,
    // c) lies √(0.5 + 0.5) = 1 m from the vertex and (2c, 2c) lies 2 m from it.
    doc.cad.CreateAngleDim({0, 0, c, c, 1, 0, 2 * c, 2 * c, 2, 0}, {0, 1, 0}, QStringLiteral(" "), 2.5);
    doc.cad.EntryShape();
    draw::DrawSurface s;
    DrawCadDocument(doc.cad, s);
    EXPECT_EQ(itemsOf(s, draw::PrimKind::Line).size(), 2u);
    const auto arcs = itemsOf(s, draw::PrimKind::Circle);
    ASSERT_EQ(arcs.size(), 1u);
    // The arc passes through the near points, hence radius 1. It runs counterclockwise from the +x
    // arm at 0 to the other at π/4, although the 45 degree arm is given first.
    EXPECT_NEAR(arcs[0]->r, 1.0, 1e-9);
    EXPECT_NEAR(arcs[0]->a0, 0.0, 1e-9);
    EXPECT_NEAR(arcs[0]->a1, std::atan(1.0), 1e-9);
    EXPECT_TRUE(itemsOf(s, draw::PrimKind::Text).empty()); // the blank text draws nothing
}

TEST(CadPreviewView, TheFitShowsTheWholeDrawingCentredAndZoomKeepsThePointUnderThePointer)
{
    Doc doc;
    // A sheet frame 84.1 × 59.4 m about (10, 20) and a line inside it.
    doc.line({{52.05, 49.7}, {-32.05, 49.7}, {-32.05, -9.7}, {52.05, -9.7}, {52.05, 49.7}});
    doc.line({{0, 10}, {30, 25}});
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ASSERT_TRUE(CadDrawingExtents(doc.cad, xmin, ymin, xmax, ymax));
    EXPECT_NEAR(xmin, -32.05, 1e-9);
    EXPECT_NEAR(ymax, 49.7, 1e-9);

    const QSizeF px(800, 400);
    // The height decides the fit here: 59.4 m over 400 px needs at least 0.1485 m per pixel, while
    // 84.1 m over 800 px needs only about 0.105.
    const CadViewWindow v = FitCadView(doc.cad, px);
    EXPECT_NEAR(v.cx, 10, 1e-9);
    EXPECT_NEAR(v.cy, 20, 1e-9);
    draw::DrawSurface s;
    ApplyCadView(s, v, px);
    const draw::CoordWindow& w = s.coordinateWindow();
    EXPECT_LE(w.left, -32.05);
    EXPECT_GE(w.left + w.width, 52.05);
    // The top is the larger y and the height is negative, so top + height is the lower edge of the
    // window.
    EXPECT_GE(w.top, 49.7);
    EXPECT_LE(w.top + w.height, -9.7);
    EXPECT_LT(w.height, 0); // y upward
    EXPECT_NEAR(w.width / px.width(), -w.height / px.height(), 1e-12); // no distortion

    // The world point under the pointer stays there through a zoom.
    const QPointF at(600, 100);
    // Turns the pointer position into world coordinates for a view. Pixels count downward and
    // world y upward, hence the minus sign in y.
    const auto world = [&](const CadViewWindow& view) {
        return QPointF(view.cx + (at.x() - px.width() / 2) * view.metresPerPixel,
                       view.cy - (at.y() - px.height() / 2) * view.metresPerPixel);
    };
    // A factor of 2 halves the metres per pixel. The pointer is 200 px right of the centre, so cx
    // has to move right by 100 old pixels' worth of metres to keep the same point under it.
    const CadViewWindow z = ZoomCadView(v, px, at, 2.0);
    EXPECT_NEAR(z.metresPerPixel, v.metresPerPixel / 2, 1e-12);
    EXPECT_NEAR(world(z).x(), world(v).x(), 1e-9);
    EXPECT_NEAR(world(z).y(), world(v).y(), 1e-9);

    // A drag to the right and down moves the drawing with the pointer.
    const CadViewWindow p = PanCadView(v, QPointF(100, 50));
    EXPECT_NEAR(p.cx, v.cx - 100 * v.metresPerPixel, 1e-9);
    EXPECT_NEAR(p.cy, v.cy + 50 * v.metresPerPixel, 1e-9);
}

TEST(CadPreviewView, AnEmptyDrawingFitsToSomethingFinite)
{
    cad::CadDocument doc;
    // Nothing is drawn, so there is no extent to work the scale out from. A scale of zero would
    // put every pixel on the same world point, and an infinite one would spoil all positions
    // computed from it.
    const CadViewWindow v = FitCadView(doc, QSizeF(100, 100));
    EXPECT_TRUE(std::isfinite(v.metresPerPixel));
    EXPECT_GT(v.metresPerPixel, 0);
}
