// The window of a drawing surface: painting the display list (Y upwards, colours, fills),
// mapping mouse positions to logical coordinates, zoom, and the PNG, SVG and picture files.
#include "platform/widgets/drawview.h"

#include "widgettest_support.h"

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// A surface whose window maps logical 0..100 onto the picture with Y upwards.
draw::DrawSurface yUpSurface()
{
    draw::DrawSurface s;
    s.setCoordinateWindow(0, 100, 100, -100);
    return s;
}

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

} // namespace

TEST(DrawViewPaint, FilledPolygonLandsWithYUpwards)
{
    draw::DrawSurface s = yUpSurface();
    s.setFillStyle(draw::FillStyle::Solid);
    s.setFillColor(255); // red, 0x00BBGGRR
    s.setPenColor(255);
    // The lower left quarter of the logical box.
    s.DrawPolygonText(QStringLiteral("0 0 50 0 50 50 0 50"));
    const QImage img = drawview::renderImage(s, QSize(200, 200));
    EXPECT_TRUE(isRed(img.pixel(50, 150)));   // lower left on the image
    EXPECT_TRUE(isWhite(img.pixel(50, 50)));  // upper left stays white
    EXPECT_TRUE(isWhite(img.pixel(150, 150)));
}

TEST(DrawViewPaint, BackColourAndLines)
{
    draw::DrawSurface s = yUpSurface();
    s.setBackColor(0x00FF00); // green
    s.setPenColor(0xFF0000);  // blue
    s.setPenWidth(4);         // 4 logical units = 8 pixels at 200 px
    s.DrawLine(0, 50, 100, 50);
    const QImage img = drawview::renderImage(s, QSize(200, 200));
    const QRgb bg = img.pixel(10, 10);
    EXPECT_GT(qGreen(bg), 200);
    EXPECT_LT(qRed(bg), 60);
    const QRgb line = img.pixel(100, 100);
    EXPECT_GT(qBlue(line), 200);
    EXPECT_LT(qGreen(line), 60);
}

TEST(DrawViewPaint, AFittedPictureFillsItsFrameWithTheDrawingCentred)
{
    // A section drawn in the lower part of a square window, as the section view draws it: the
    // fitted picture shows it at one scale over the frame, centred, with a small margin.
    struct Case {
        const char* what;
        QSize size;
        QRectF drawn; // logical x, y (Y upwards), width, height of the red block
    };
    const Case cases[] = {{"wide drawing, square frame", {600, 600}, {10, 5, 80, 20}},
                          {"tall drawing, square frame", {600, 600}, {40, 0, 10, 40}},
                          {"wide drawing, wide frame", {800, 400}, {0, 0, 60, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw::DrawSurface s = yUpSurface();
        s.setFillStyle(draw::FillStyle::Solid);
        s.setFillColor(255);
        s.setPenColor(255);
        // A hairline edge: a pen of one logical unit would widen the block by its own
        // thickness, which grows with the fit.
        s.setPenWidth(0);
        const QRectF& r = c.drawn;
        s.DrawPolygonText(QStringLiteral("%1 %2 %3 %2 %3 %4 %1 %4")
                              .arg(r.left())
                              .arg(r.top())
                              .arg(r.right())
                              .arg(r.bottom()));
        const QImage img = drawview::renderFittedImage(s, c.size);
        ASSERT_EQ(img.size(), c.size);
        // The red block's extent on the image.
        int left = c.size.width(), right = -1, top = c.size.height(), bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (isRed(img.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        const double w = right - left + 1, h = bottom - top + 1;
        // One side fills the frame less the margins; the shape keeps its proportions.
        EXPECT_GE(std::max(w / c.size.width(), h / c.size.height()), 0.9);
        EXPECT_NEAR(w / h, r.width() / r.height(), 0.05 * r.width() / r.height());
        // Centred both ways.
        EXPECT_NEAR(left, c.size.width() - 1 - right, 3);
        EXPECT_NEAR(top, c.size.height() - 1 - bottom, 3);
    }
    // An empty drawing keeps the window as it is.
    draw::DrawSurface empty = yUpSurface();
    EXPECT_FALSE(drawview::fittedWindow(empty, QSize(100, 100), 0.03).has_value());
    EXPECT_EQ(drawview::renderFittedImage(empty, QSize(100, 100)).size(), QSize(100, 100));
}

TEST(DrawViewPaint, TextIsPaintedUpright)
{
    draw::DrawSurface s = yUpSurface();
    s.setTextSize(20);
    s.setCurrentX(50);
    s.setCurrentY(90);
    s.setTextAlign(draw::TextAlign::CenterTop);
    s.DrawText(QStringLiteral("88"));
    const QImage img = drawview::renderImage(s, QSize(200, 200));
    // Centred below (x 50, y 90): dark pixels only below image row 20, within the text's height
    // of about 40 pixels, and round the middle column.
    int inBand = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(img.pixel(x, y)) < 128)
                (y >= 20 && y <= 75 && x > 55 && x < 145 ? inBand : outside)++;
    EXPECT_GT(inBand, 20);
    EXPECT_EQ(outside, 0);
}

TEST(DrawViewExport, PngSvgAndPictureFiles)
{
    QTemporaryDir dir;
    draw::DrawSurface s = yUpSurface();
    s.DrawCircle(50, 50, 20);
    s.DrawArc(50, 50, 30, 0, 3.14159265358979 / 2);
    s.setCurrentX(10);
    s.setCurrentY(10);
    s.DrawText(QStringLiteral("地形"));
    const QString png = dir.filePath(QStringLiteral("a.png"));
    const QString svg = dir.filePath(QStringLiteral("a.svg"));
    ASSERT_TRUE(drawview::savePng(s, QSize(300, 300), png));
    ASSERT_TRUE(drawview::saveSvg(s, QSize(300, 300), svg));
    QImage read(png);
    EXPECT_EQ(read.size(), QSize(300, 300));
    const QByteArray svgText = testsupport::readFile(svg);
    EXPECT_TRUE(svgText.contains("<svg"));
    EXPECT_TRUE(svgText.contains("path") || svgText.contains("ellipse") || svgText.contains("circle"));
    // A path that cannot be written: false with a reason, nothing left behind.
    QString reason;
    EXPECT_FALSE(drawview::savePng(s, QSize(10, 10), dir.filePath(QStringLiteral("no/such/dir/x.png")), &reason));
    EXPECT_FALSE(reason.isEmpty());

    DrawSurfaceView view;
    view.resize(300, 300);
    view.setSurface(&s);
    const QString wfm = dir.filePath(QStringLiteral("地形図.wfm"));
    ASSERT_TRUE(view.savePicture(wfm));
    draw::DrawSurface back;
    ASSERT_TRUE(back.LoadDrawing(wfm));
    EXPECT_EQ(back.items().size(), s.items().size());
    ASSERT_TRUE(view.exportPng(dir.filePath(QStringLiteral("v.png"))));
    ASSERT_TRUE(view.exportSvg(dir.filePath(QStringLiteral("v.svg"))));
    EXPECT_FALSE(view.pictureImage().isNull());
}

TEST(DrawViewWindow, MousePositionsInLogicalCoordinatesAndZoom)
{
    draw::DrawSurface s = yUpSurface();
    DrawSurfaceView view;
    view.setFrameShape(QFrame::NoFrame);
    view.resize(200, 200);
    view.setSurface(&s);
    view.show();
    QApplication::processEvents();
    const QSize vp = view.viewport()->size();
    const QPointF centre = view.toLogical(QPoint(vp.width() / 2, vp.height() / 2));
    EXPECT_NEAR(centre.x(), 50, 1.0);
    EXPECT_NEAR(centre.y(), 50, 1.0);
    const QPointF topLeft = view.toLogical(QPoint(0, 0));
    EXPECT_NEAR(topLeft.x(), 0, 1e-9);
    EXPECT_NEAR(topLeft.y(), 100, 1e-9);

    struct Release {
        int button, shift;
        float x, y;
    };
    std::vector<Release> released;
    QObject::connect(&view, &DrawSurfaceView::mouseReleased,
                     [&](int b, int sh, float x, float y) { released.push_back({b, sh, x, y}); });
    QMouseEvent rel(QEvent::MouseButtonRelease, QPointF(0, 0), view.viewport()->mapToGlobal(QPointF(0, 0)),
                    Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(view.viewport(), &rel);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].button, 2);
    EXPECT_EQ(released[0].shift, 1);
    EXPECT_NEAR(released[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(released[0].y, 100.0f, 1e-3f);

    // Zoom 200 % with a scroll: the picture doubles and the scroll moves the mapping.
    s.setZoom(200);
    s.setScroll(vp.width() / 2.0, vp.height() / 2.0);
    view.grab(); // paints, which takes the surface's zoom and scroll
    EXPECT_EQ(view.pictureSize(), vp * 2);
    EXPECT_EQ(view.horizontalScrollBar()->value(), vp.width() / 2);
    const QPointF zoomedTopLeft = view.toLogical(QPoint(0, 0));
    EXPECT_NEAR(zoomedTopLeft.x(), 25, 1.0);
    EXPECT_NEAR(zoomedTopLeft.y(), 75, 1.0);
}
