// The drawing surface: settings taken by later primitives only, the current position of
// lines and texts, polygons from text, the coordinate window with Y upwards, the picture
// file, the change notification, the marks that bring back an earlier picture and the
// recording of calls.
#include "platform/drawsurface.h"

#include "testsupport.h"

#include <QRectF>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

using draw::DrawSurface;
using draw::PrimKind;

TEST(DrawSurface, SettingsApplyToLaterPrimitivesOnly)
{
    DrawSurface s;
    s.setPenColor(255);
    s.setPenWidth(2.0);
    s.DrawLine(0, 0, 10, 10);
    s.DrawLine(1, 1, 2, 2); // same settings: same style entry
    s.setPenColor(0);
    s.DrawCircle(5, 5, 10);
    ASSERT_EQ(s.items().size(), 3u);
    EXPECT_EQ(s.styleOf(s.items()[0]).penColor, 255);
    EXPECT_EQ(s.styleOf(s.items()[0]).penWidth, 2.0);
    EXPECT_EQ(s.items()[0].style, s.items()[1].style);
    EXPECT_EQ(s.styleOf(s.items()[2]).penColor, 0);
    EXPECT_EQ(s.styleOf(s.items()[2]).penWidth, 2.0);
    // Clear empties the picture and keeps the settings.
    s.Clear();
    EXPECT_TRUE(s.isEmpty());
    s.DrawLine(0, 0, 1, 1);
    EXPECT_EQ(s.styleOf(s.items()[0]).penColor, 0);
    EXPECT_EQ(s.styleOf(s.items()[0]).penWidth, 2.0);
}

TEST(DrawSurface, LinesAndTextsUseTheCurrentPosition)
{
    DrawSurface s;
    s.DrawLine(0, 0, 10, 20);
    s.LineTo(30, 40);
    s.LineTo(50, 0);
    ASSERT_EQ(s.items().size(), 3u);
    EXPECT_EQ(s.items()[1].p1, QPointF(10, 20));
    EXPECT_EQ(s.items()[2].p1, QPointF(30, 40));
    EXPECT_EQ(s.items()[2].p2, QPointF(50, 0));
    s.setCurrentX(7);
    s.setCurrentY(8);
    s.setTextAlign(draw::TextAlign::CenterTop);
    s.DrawText(QStringLiteral("12"));
    const draw::DrawItem& t = s.items().back();
    EXPECT_EQ(t.kind, PrimKind::Text);
    EXPECT_EQ(t.p1, QPointF(7, 8));
    EXPECT_EQ(s.textOf(t), QStringLiteral("12"));
    EXPECT_EQ(s.styleOf(t).textAlign, 1);
}

TEST(DrawSurface, PolygonFromText)
{
    struct Case {
        const char* text;
        bool ok;
        int points;
    };
    const Case cases[] = {
        {"0 0 100 0 100 50 ", true, 3},
        {"-10 20 30 -40", true, 2},
        {"0 0 100", false, 0},     // odd count of numbers
        {"0 0 1.5 2 3 3", false, 0}, // not an integer
        {"0 0 x 2", false, 0},
        {"5 5", true, 0},          // one point: nothing drawn
    };
    for (const Case& c : cases) {
        DrawSurface s;
        EXPECT_EQ(s.DrawPolygonText(QString::fromLatin1(c.text)), c.ok) << c.text;
        if (c.points == 0) {
            EXPECT_TRUE(s.isEmpty()) << c.text;
            continue;
        }
        ASSERT_EQ(s.items().size(), 1u) << c.text;
        EXPECT_EQ(s.items()[0].kind, PrimKind::Polygon);
        EXPECT_EQ(s.pointsOf(s.items()[0]).size(), static_cast<size_t>(c.points)) << c.text;
    }
    DrawSurface s;
    s.DrawPolygonText(QStringLiteral("0 0 100 0 100 50 "));
    EXPECT_EQ(s.pointsOf(s.items()[0])[2], QPointF(100, 50));
}

TEST(DrawSurface, CoordinateWindowWithYUpwards)
{
    DrawSurface s;
    s.setCoordinateWindow(-250, 5500, 5250, -5500);
    // The window's corners are the picture's corners; Y grows upwards.
    EXPECT_EQ(s.toPicture(QPointF(-250, 5250), 550, 550), QPointF(0, 0));
    EXPECT_EQ(s.toPicture(QPointF(5250, -250), 550, 550), QPointF(550, 550));
    EXPECT_EQ(s.toPicture(QPointF(0, 0), 550, 550), QPointF(25, 525));
    const QPointF back = s.fromPicture(s.toPicture(QPointF(1234.5, 678.25), 800, 600), 800, 600);
    EXPECT_NEAR(back.x(), 1234.5, 1e-9);
    EXPECT_NEAR(back.y(), 678.25, 1e-9);
}

TEST(DrawSurface, BoundsTakeAnArcByThePartItDraws)
{
    // Arcs of radius 10 about (100, 50); angles anticlockwise from +x.
    constexpr double pi = 3.14159265358979323846;
    struct Case {
        const char* what;
        double a0, a1;
        double xmin, ymin, xmax, ymax;
    };
    const Case cases[] = {
        {"lower quarter about -pi/2", -0.75 * pi, -0.25 * pi, 100 - 7.0710678, 40, 100 + 7.0710678, 50 - 7.0710678},
        {"within one quadrant", 0.1, 0.2, 100 + 10 * std::cos(0.2), 50 + 10 * std::sin(0.1), 100 + 10 * std::cos(0.1),
         50 + 10 * std::sin(0.2)},
        {"across angle 0 given past 2pi", 1.9 * pi, 2.1 * pi, 100 + 10 * std::cos(0.1 * pi), 50 - 10 * std::sin(0.1 * pi),
         110, 50 + 10 * std::sin(0.1 * pi)},
        {"end before start wraps through 0", 0.5 * pi, 0.25 * pi, 90, 40, 110, 60},
        {"upper half", 0, pi, 90, 50, 110, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw::DrawSurface s;
        s.DrawArc(100, 50, 10, c.a0, c.a1);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(s.bounds(x0, y0, x1, y1));
        EXPECT_NEAR(x0, c.xmin, 1e-6);
        EXPECT_NEAR(y0, c.ymin, 1e-6);
        EXPECT_NEAR(x1, c.xmax, 1e-6);
        EXPECT_NEAR(y1, c.ymax, 1e-6);
    }
    // A full circle still counts whole; an empty surface has no bounds.
    draw::DrawSurface s;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_FALSE(s.bounds(x0, y0, x1, y1));
    s.DrawCircle(100, 50, 10);
    ASSERT_TRUE(s.bounds(x0, y0, x1, y1));
    EXPECT_EQ(QRectF(QPointF(x0, y0), QPointF(x1, y1)), QRectF(90, 40, 20, 20));
}

TEST(DrawSurface, PictureFileRoundTripAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("地形図.wfm"));
    DrawSurface s;
    s.setCoordinateWindow(-250, 5500, 5250, -5500);
    s.setBackColor(0xC0FFFF);
    s.setPenColor(255);
    s.DrawLine(1, 2, 3, 4);
    s.setFillStyle(draw::FillStyle::Solid);
    s.DrawArc(10, 10, 5, 0.5, 1.5);
    s.DrawPolyline({QPointF(0, 0), QPointF(5, 5), QPointF(9, 1)});
    s.DrawText(QStringLiteral("地表面"));
    ASSERT_TRUE(s.SaveDrawing(path));

    DrawSurface loaded;
    ASSERT_TRUE(loaded.LoadDrawing(path));
    EXPECT_EQ(loaded.coordinateWindow(), s.coordinateWindow());
    EXPECT_EQ(loaded.backColor(), 0xC0FFFF);
    ASSERT_EQ(loaded.items().size(), 4u);
    EXPECT_EQ(loaded.items()[1].arc, true);
    EXPECT_EQ(loaded.items()[1].a1, 1.5);
    EXPECT_EQ(loaded.styleOf(loaded.items()[1]).fillStyle, draw::FillStyle::Solid);
    EXPECT_EQ(loaded.pointsOf(loaded.items()[2]).size(), 3u);
    EXPECT_EQ(loaded.textOf(loaded.items()[3]), QStringLiteral("地表面"));

    // A cut file and a file of another kind are refused; the picture stays.
    const QByteArray whole = testsupport::readFile(path);
    const QString cut = dir.filePath(QStringLiteral("cut.wfm"));
    const QString other = dir.filePath(QStringLiteral("other.wfm"));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() - 10));
        QFile g(other);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("not a drawing at all");
    }
    for (const QString& bad : {cut, other, dir.filePath(QStringLiteral("missing.wfm"))}) {
        QString reason;
        EXPECT_FALSE(loaded.LoadDrawing(bad, &reason)) << bad.toStdString();
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(loaded.items().size(), 4u);
    }
}

TEST(DrawSurface, OneNotificationUntilAcknowledged)
{
    DrawSurface s;
    int calls = 0;
    s.setChangeListener([](void* c) { ++*static_cast<int*>(c); }, &calls);
    for (int i = 0; i < 1000; ++i)
        s.DrawLine(i, 0, i, 10);
    EXPECT_EQ(calls, 1);
    s.acknowledgeChanges();
    s.setZoom(200);
    s.setScroll(5, 6);
    EXPECT_EQ(calls, 2);
}

TEST(DrawSurface, ZoomStaysWithinItsLimits)
{
    DrawSurface s;
    s.setZoom(700);
    EXPECT_EQ(s.zoom(), 700);
    s.setZoom(0);
    EXPECT_EQ(s.zoom(), 10);
    s.setZoom(1e6);
    EXPECT_EQ(s.zoom(), 1000);
}

namespace {

// True when two surfaces hold the same primitives with the same styles, points and texts, and
// the same settings, position and back colour for what comes next.
bool sameDisplayList(const DrawSurface& a, const DrawSurface& b)
{
    if (a.items().size() != b.items().size())
        return false;
    for (size_t i = 0; i < a.items().size(); ++i) {
        const draw::DrawItem& x = a.items()[i];
        const draw::DrawItem& y = b.items()[i];
        if (x.kind != y.kind || !(a.styleOf(x) == b.styleOf(y)) || x.p1 != y.p1 || x.p2 != y.p2 || x.r != y.r
            || (x.kind == PrimKind::Text ? a.textOf(x) != b.textOf(y) : a.pointsOf(x) != b.pointsOf(y)))
            return false;
    }
    return a.currentStyle() == b.currentStyle() && a.currentX() == b.currentX() && a.currentY() == b.currentY()
           && a.backColor() == b.backColor();
}

// The picture every case below starts from: a blue line and a text placed at x 3.
void drawMarkedPicture(DrawSurface& s)
{
    s.setPenColor(0x0000FF);
    s.DrawLine(0, 0, 10, 10);
    s.setCurrentX(3);
    s.DrawText(QStringLiteral("断面"));
}

} // namespace

// A mark brings back the picture of its moment: what was drawn after it goes, and the settings,
// the position and the back colour are those of the moment; drawing goes on from there as it
// would have gone on from the mark.
TEST(DrawSurface, RewindingToAMarkTakesAwayWhatWasDrawnAfterIt)
{
    DrawSurface s;
    drawMarkedPicture(s);
    const DrawSurface::Mark m = s.mark();
    DrawSurface before;
    drawMarkedPicture(before);

    s.setPenColor(0x00FF00);
    s.setBackColor(0x808080);
    s.DrawPolyline({{1, 1}, {2, 2}, {3, 1}});
    s.DrawText(QStringLiteral("ケース"));
    s.DrawCircle(5, 5, 2);
    const uint64_t revision = s.revision();
    ASSERT_TRUE(s.rewindTo(m));
    EXPECT_GT(s.revision(), revision);
    EXPECT_TRUE(sameDisplayList(s, before));
    EXPECT_EQ(s.points().size(), before.points().size());
    EXPECT_EQ(s.texts().size(), before.texts().size());

    s.DrawLine(1, 2, 3, 4);
    before.DrawLine(1, 2, 3, 4);
    s.setPenWidth(3);
    s.DrawPolygon({{0, 0}, {4, 0}, {4, 4}});
    before.setPenWidth(3);
    before.DrawPolygon({{0, 0}, {4, 0}, {4, 4}});
    EXPECT_TRUE(sameDisplayList(s, before));
    EXPECT_EQ(s.styles().size(), before.styles().size());
    // The same mark serves again.
    ASSERT_TRUE(s.rewindTo(m));
    DrawSurface again;
    drawMarkedPicture(again);
    EXPECT_TRUE(sameDisplayList(s, again));
}

// A mark of another surface, or one taken before the picture was cleared or replaced by a
// picture file, changes nothing.
TEST(DrawSurface, AMarkFromBeforeAClearingOrOfAnotherSurfaceChangesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.drw"));
    {
        DrawSurface saved;
        saved.DrawLine(0, 0, 1, 1);
        saved.DrawLine(0, 0, 2, 2);
        saved.DrawLine(0, 0, 3, 3);
        ASSERT_TRUE(saved.SaveDrawing(file));
    }
    const std::function<void(DrawSurface&)> changes[] = {
        [](DrawSurface& s) {
            s.Clear();
            s.DrawLine(0, 0, 1, 1);
            s.DrawLine(0, 0, 2, 2);
            s.DrawLine(0, 0, 3, 3);
        },
        [&file](DrawSurface& s) { ASSERT_TRUE(s.LoadDrawing(file)); },
    };
    for (const auto& change : changes) {
        DrawSurface s;
        drawMarkedPicture(s);
        const DrawSurface::Mark m = s.mark();
        change(s);
        const uint64_t revision = s.revision();
        EXPECT_FALSE(s.rewindTo(m));
        EXPECT_EQ(s.items().size(), 3u);
        EXPECT_EQ(s.revision(), revision);

        DrawSurface other;
        drawMarkedPicture(other);
        other.DrawLine(5, 5, 6, 6);
        EXPECT_FALSE(other.rewindTo(m));
        EXPECT_EQ(other.items().size(), 3u);
    }
}

TEST(RecordingDrawSurface, RecordsCallsInOrderAndKeepsTheList)
{
    draw::RecordingDrawSurface s;
    s.setPenColor(255);
    s.DrawLine(0, 0, 10, 10);
    s.LineTo(20, 0);
    s.setCurrentX(1);
    s.setCurrentY(2);
    s.DrawText(QStringLiteral("1"));
    const std::vector<QString> want = {
        QStringLiteral("PenColor 255"), QStringLiteral("Line 0 0 10 10"), QStringLiteral("LineTo 20 0"),
        QStringLiteral("CurrentX 1"),   QStringLiteral("CurrentY 2"),     QStringLiteral("Text 1"),
    };
    EXPECT_EQ(s.calls(), want);
    ASSERT_EQ(s.items().size(), 3u);
    EXPECT_EQ(s.items()[1].p1, QPointF(10, 10));
}
