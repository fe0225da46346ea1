// The world-to-view transform and the primitives that draw world points through it.
#include "geometry/viewtransform.h"

#include "platform/drawsurface.h"
#include "testsupport.h"

using namespace basDrawAshiba;

TEST(ViewTransform, ResetLeavesAnEmptyBoxThatTheFirstPointFills)
{
    DrawViewRecord v;
    ResetDrawRange(v);
    // The box starts inside out, with the minimum above the maximum, so that the first point
    // lowers one and raises the other and both land on it.
    EXPECT_EQ(v.Xmin, 9999.999);
    EXPECT_EQ(v.Ymin, 9999.999);
    EXPECT_EQ(v.Xmax, -9999.999);
    EXPECT_EQ(v.Ymax, -9999.999);
    WidenDrawRange(v, 2, 3);
    EXPECT_EQ(v.Xmin, 2);
    EXPECT_EQ(v.Xmax, 2);
    EXPECT_EQ(v.Ymin, 3);
    EXPECT_EQ(v.Ymax, 3);
    // This point lies left of and above the one-point box, so it moves Xmin and Ymax.
    WidenDrawRange(v, -1, 7);
    EXPECT_EQ(v.Xmin, -1);
    EXPECT_EQ(v.Ymax, 7);
}

TEST(ViewTransform, ConversionsBothWays)
{
    // The order is Xmin, Xmax, Ymin, Ymax, Scale. A view coordinate is the distance from the
    // minimum times the scale: (22.5 - 12.5) · 50 = 500 and (0 + 40) · 50 = 2000. Y is not
    // flipped.
    const DrawViewRecord v{12.5, 112.5, -40, 60, 50};
    EXPECT_EQ(WorldToViewX(v, v.Xmin), 0);
    EXPECT_EQ(ViewToWorldX(v, 0), v.Xmin);
    EXPECT_EQ(WorldToViewY(v, v.Ymin), 0);
    EXPECT_EQ(WorldToViewX(v, 22.5), 500);
    EXPECT_EQ(WorldToViewY(v, 0), 2000);
    // The way back divides by the scale, so the round trip is exact only up to rounding. -250 lies
    // outside the box and is not clamped.
    for (double x : {0.0, 1.0, 1234.567, 4999.999, -250.0})
        EXPECT_NEAR(WorldToViewX(v, ViewToWorldX(v, x)), x, 1e-9);
    // A record without a scale does not divide by zero.
    const DrawViewRecord none{3, 3, 4, 4, 0};
    EXPECT_EQ(ViewToWorldX(none, 100), 3);
    EXPECT_EQ(ViewToWorldY(none, 100), 4);
}

TEST(ViewTransform, PrimitivesMapWorldPoints)
{
    const DrawViewRecord v{10, 0, -5, 0, 999}; // the record's own scale is not used
    draw::RecordingDrawSurface s;
    // (12 - 10) · 50 and (-3 + 5) · 50 give the end (100, 100).
    DrawLine(s, v, 10, -5, 12, -3, 50);
    DrawLineTo(s, v, 14, -5, 50);
    DrawMarker(s, v, 11, -4, 10, 50);
    DrawMarker(s, v, 11, -4, 10, 5000); // the marker keeps its logical radius
    // The arc's radius is a world length and is scaled, 2 · 50 = 100, unlike the marker's; the
    // angles pass unchanged.
    DrawArc(s, v, 12, -5, 2, 0.5, 2.5, 50);
    DrawText(s, v, 11, -4, QStringLiteral("A"), 1, 50);
    // The offset is added after scaling, in logical units: 50 - 3 = 47 and 50 + 7 = 57.
    DrawTextOfs(s, v, 11, -4, -3, 7, QStringLiteral("B"), 4, 50);
    DrawText(s, v, 123, 456, QStringLiteral("C"), 1, 0); // scale 0: logical (0, 0)
    const std::vector<QString> want = {
        QStringLiteral("Line 0 0 100 100"),
        QStringLiteral("LineTo 200 0"),
        QStringLiteral("Circle 50 50 10"),
        QStringLiteral("Circle 5000 5000 10"),
        QStringLiteral("Arc 100 0 100 0.5 2.5"),
        QStringLiteral("CurrentX 50"),
        QStringLiteral("CurrentY 50"),
        QStringLiteral("TextAlign 1"),
        QStringLiteral("Text A"),
        QStringLiteral("CurrentX 47"),
        QStringLiteral("CurrentY 57"),
        QStringLiteral("TextAlign 4"),
        QStringLiteral("Text B"),
        QStringLiteral("CurrentX 0"),
        QStringLiteral("CurrentY 0"),
        QStringLiteral("TextAlign 1"),
        QStringLiteral("Text C"),
    };
    EXPECT_EQ(s.calls(), want);
    // The line-to continues from the end of the previous line.
    EXPECT_EQ(s.items()[1].p1, QPointF(100, 100));
}

TEST(ViewTransform, PrimitivesSetNoPen)
{
    const DrawViewRecord v{0, 100, 0, 100, 50};
    draw::RecordingDrawSurface s;
    s.setPenColor(0x123456);
    s.setPenWidth(3);
    // Clearing the log removes the two pen settings made above, so a pen entry found below can
    // only come from the primitives.
    s.clearCalls();
    DrawLine(s, v, 0, 0, 1, 1, 50);
    DrawMarker(s, v, 0, 0, 10, 50);
    for (const QString& c : s.calls())
        EXPECT_FALSE(c.startsWith(QStringLiteral("Pen"))) << c.toStdString();
    // Item 1 is the marker, drawn after the line; it must still carry the pen the caller set.
    EXPECT_EQ(s.styleOf(s.items()[1]).penColor, 0x123456);
    EXPECT_EQ(s.styleOf(s.items()[1]).penWidth, 3);
}

TEST(ViewTransform, WorldViewLeavesPointsWhereTheyAre)
{
    // The stand-in of a drawing without a view: (world - 0) * 1.
    draw::RecordingDrawSurface s;
    DrawLine(s, kWorldView, -2.5, 7, 3, -1.25, kWorldView.Scale);
    // These coordinates are exact in binary, so the logged text shows them without rounding
    // digits.
    EXPECT_EQ(s.calls(), std::vector<QString>{QStringLiteral("Line -2.5 7 3 -1.25")});
    EXPECT_EQ(WorldToViewX(kWorldView, 12.75), 12.75);
    EXPECT_EQ(ViewToWorldY(kWorldView, -3.5), -3.5);
}
