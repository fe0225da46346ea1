#include "platform/widgets/drawview.h"

#include "platform/angles.h"
#include "platform/savefile.h"
#include "platform/widgets/perfontcache.h"
#include "platform/widgets/vbcolor.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScrollBar>
#include <QStaticText>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace drawview {

namespace {

QColor colorOf(int32_t c)
{
    QColor q = vbcolor::toQColor(c);
    return q.isValid() ? q : QColor(Qt::black);
}

Qt::PenStyle penStyleOf(int32_t s)
{
    switch (s) {
    case draw::PenStyle::Dash: return Qt::DashLine;
    case draw::PenStyle::Dot: return Qt::DotLine;
    case draw::PenStyle::DashDot: return Qt::DashDotLine;
    case draw::PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case draw::PenStyle::None: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QBrush brushOf(const draw::DrawStyle& st)
{
    static constexpr Qt::BrushStyle kHatch[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::BDiagPattern,  Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const int i = st.fillStyle;
    if (i < 0 || i > 7 || i == draw::FillStyle::Transparent)
        return Qt::NoBrush;
    return QBrush(colorOf(st.fillColor), kHatch[i]);
}

// The mapping of logical coordinates onto the target.
struct Mapper {
    double left, top, sx, sy, tx, ty;
    QPointF operator()(QPointF p) const { return QPointF(tx + (p.x() - left) * sx, ty + (p.y() - top) * sy); }
};

// The baseline origin of a text of width `w` aligned at `at`.
QPointF textOrigin(QPointF at, const QFontMetricsF& fm, double w, int32_t align)
{
    const int h = ((align % 3) + 3) % 3;
    const int v = align / 3;
    double x = at.x();
    if (h != 0)
        x -= h == 1 ? w / 2 : w;
    double y = at.y();
    switch (v) {
    case 0: y += fm.ascent(); break;                          // top
    case 1: y -= fm.descent(); break;                         // bottom
    case 3: y += (fm.ascent() - fm.descent()) / 2; break;     // middle
    default: break;                                           // baseline
    }
    return QPointF(x, y);
}

} // namespace

namespace {

// The shapes in list order.
void paintShapes(QPainter& painter, const draw::DrawSurface& s, const Mapper& map)
{
    const double unit = std::abs(map.sx);
    // A window whose axes are mirrored once (Y upwards) shows anticlockwise angles
    // anticlockwise; otherwise the angles turn the other way on the device.
    const double angleSign = map.sx * map.sy > 0 ? -1.0 : 1.0;
    const auto& styles = s.styles();
    const auto& pts = s.points();
    uint32_t shownStyle = UINT32_MAX;
    QBrush brush;
    for (const draw::DrawItem& it : s.items()) {
        if (it.kind == draw::PrimKind::Text)
            continue;
        if (it.style != shownStyle) {
            shownStyle = it.style;
            const draw::DrawStyle& st = styles[it.style];
            const double pw = st.penWidth * unit;
            QPen pen(colorOf(st.penColor), pw < 1.0 ? 0.0 : pw, penStyleOf(st.penStyle));
            pen.setCosmetic(pw < 1.0);
            painter.setPen(pen);
            brush = brushOf(st);
        }
        switch (it.kind) {
        case draw::PrimKind::Line:
            painter.drawLine(map(it.p1), map(it.p2));
            break;
        case draw::PrimKind::Circle: {
            const QPointF c = map(it.p1);
            const double rx = std::abs(it.r * map.sx);
            const double ry = std::abs(it.r * map.sy);
            const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
            if (!it.arc) {
                painter.setBrush(brush);
                painter.drawEllipse(box);
                break;
            }
            double span = it.a1 - it.a0;
            if (span <= 0)
                span += 2 * angles::kPi;
            const double toSixteenth = angles::RadToDeg(1.0) * 16.0;
            painter.drawArc(box, static_cast<int>(std::lround(angleSign * it.a0 * toSixteenth)),
                            static_cast<int>(std::lround(angleSign * span * toSixteenth)));
            break;
        }
        case draw::PrimKind::Polygon:
        case draw::PrimKind::Polyline: {
            QPolygonF poly;
            poly.reserve(it.count);
            for (int32_t k = 0; k < it.count; ++k)
                poly << map(pts[static_cast<size_t>(it.first + k)]);
            if (it.kind == draw::PrimKind::Polygon) {
                painter.setBrush(brush);
                painter.drawPolygon(poly);
            } else {
                painter.drawPolyline(poly);
            }
            break;
        }
        case draw::PrimKind::Text:
            break;
        }
    }
}

// The layouts of the texts drawn so far, per font: each text is laid out once and then drawn
// from its layout.
using TextLayouts = widgets::PerFontCache<QStaticText>;

TextLayouts& textLayouts()
{
    static thread_local TextLayouts layouts;
    // The layouts hold fonts: they go with the application, before Qt's font database.
    static thread_local const bool registered = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine([] { textLayouts().clear(); });
        return true;
    }();
    (void)registered;
    return layouts;
}

// The texts in list order, above the shapes.
void paintTexts(QPainter& painter, const draw::DrawSurface& s, const Mapper& map)
{
    const auto& styles = s.styles();
    uint32_t shownStyle = UINT32_MAX;
    int shownPixelSize = -1;
    QFont font = painter.font();
    QFontMetricsF fm(font);
    QString fontKey;
    TextLayouts& layouts = textLayouts();
    painter.setBrush(Qt::NoBrush);
    for (const draw::DrawItem& it : s.items()) {
        if (it.kind != draw::PrimKind::Text)
            continue;
        const draw::DrawStyle& st = styles[it.style];
        if (it.style != shownStyle) {
            shownStyle = it.style;
            painter.setPen(colorOf(st.textColor));
            const int px = std::max(1, static_cast<int>(std::lround(static_cast<double>(st.textSize) * std::abs(map.sy))));
            if (px != shownPixelSize) {
                shownPixelSize = px;
                font.setPixelSize(px);
                painter.setFont(font);
                fm = QFontMetricsF(font);
                fontKey = font.key();
            }
        }
        const QString& shownText = s.textOf(it);
        const QStaticText& laidOut = layouts.get(fontKey, shownText, [&] {
            QStaticText st(shownText);
            st.setPerformanceHint(QStaticText::AggressiveCaching);
            st.prepare(QTransform(), font);
            return st;
        });
        const QPointF base = textOrigin(map(it.p1), fm, laidOut.size().width(), st.textAlign);
        painter.drawStaticText(QPointF(base.x(), base.y() - fm.ascent()), laidOut);
    }
}

} // namespace

namespace {

void paintWindow(QPainter& painter, const draw::DrawSurface& s, const draw::CoordWindow& w, const QRectF& target)
{
    if (w.width == 0 || w.height == 0 || target.isEmpty())
        return;
    const Mapper map{w.left, w.top, target.width() / w.width, target.height() / w.height, target.left(), target.top()};
    painter.save();
    painter.setClipRect(target);
    painter.fillRect(target, colorOf(s.backColor()));
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintShapes(painter, s, map);
    paintTexts(painter, s, map);
    painter.restore();
}

} // namespace

void paintSurface(QPainter& painter, const draw::DrawSurface& s, const QRectF& target)
{
    paintWindow(painter, s, s.coordinateWindow(), target);
}

std::optional<draw::CoordWindow> fittedWindow(const draw::DrawSurface& s, QSize size, double margin)
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    const draw::CoordWindow& w = s.coordinateWindow();
    if (size.isEmpty() || w.width == 0 || w.height == 0 || !s.bounds(xmin, ymin, xmax, ymax))
        return std::nullopt;
    const double bw = xmax - xmin, bh = ymax - ymin;
    if (!(bw > 0 || bh > 0) || !std::isfinite(bw) || !std::isfinite(bh))
        return std::nullopt;
    // One scale for both axes: the drawing's larger side fills the picture less the margin
    // on each side; the other side is centred.
    const double k = std::max(bw / size.width(), bh / size.height()) / (1.0 - 2.0 * margin);
    const double width = k * size.width(), height = k * size.height();
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    draw::CoordWindow f;
    // The axes keep their directions (Y upwards when the window's height is negative).
    f.width = w.width > 0 ? width : -width;
    f.left = cx - f.width / 2;
    f.height = w.height > 0 ? height : -height;
    f.top = cy - f.height / 2;
    return f;
}

QImage renderFittedImage(const draw::DrawSurface& s, QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    paintFittedImage(s, img);
    return img;
}

void paintFittedImage(const draw::DrawSurface& s, QImage& img)
{
    if (img.isNull())
        return;
    const QRectF target(QPointF(0, 0), QSizeF(img.size()));
    const std::optional<draw::CoordWindow> w = fittedWindow(s, img.size(), 0.03);
    img.fill(Qt::white);
    QPainter p(&img);
    if (w)
        paintWindow(p, s, *w, target);
    else
        paintSurface(p, s, target);
    p.end();
}

QImage renderImage(const draw::DrawSurface& s, QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    paintSurface(p, s, QRectF(QPointF(0, 0), QSizeF(img.size())));
    p.end();
    return img;
}

bool renderJpeg(const draw::DrawSurface& s, QSize size, QByteArray& jpeg, QString& reason)
{
    const QImage picture = renderFittedImage(s, size);
    jpeg.clear();
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    if (writer.write(picture))
        return true;
    reason = writer.errorString();
    return false;
}

QByteArray renderSvg(const draw::DrawSurface& s, QSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buffer);
    gen.setSize(size);
    gen.setViewBox(QRect(QPoint(0, 0), size));
    QPainter p(&gen);
    paintSurface(p, s, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return bytes;
}

bool savePng(const draw::DrawSurface& s, QSize size, const QString& path, QString* reason)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!renderImage(s, size).save(&buffer, "PNG")) {
        if (reason)
            *reason = QStringLiteral("PNG画像を作成できませんでした。");
        return false;
    }
    return savefile::save(path, bytes, reason) == savefile::Failure::None;
}

bool saveSvg(const draw::DrawSurface& s, QSize size, const QString& path, QString* reason)
{
    return savefile::save(path, renderSvg(s, size), reason) == savefile::Failure::None;
}

} // namespace drawview

// ---- the window ----

DrawSurfaceView::DrawSurfaceView(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

DrawSurfaceView::~DrawSurfaceView()
{
    if (surface_)
        surface_->setChangeListener(nullptr, nullptr);
}

void DrawSurfaceView::setSurface(draw::DrawSurface* surface)
{
    if (surface_)
        surface_->setChangeListener(nullptr, nullptr);
    surface_ = surface;
    if (surface_) {
        surface_->setChangeListener(&DrawSurfaceView::surfaceChanged, this);
        surface_->acknowledgeChanges();
    }
    syncFromSurface();
    viewport()->update();
}

void DrawSurfaceView::surfaceChanged(void* self)
{
    auto* view = static_cast<DrawSurfaceView*>(self);
    view->viewport()->update();
}

QSize DrawSurfaceView::basePictureSize() const
{
    if (surface_ && surface_->pageWidth() > 0 && surface_->pageHeight() > 0) {
        const double px = surface_->pageWidth() * logicalDpiX() / 1440.0;
        const double py = surface_->pageHeight() * logicalDpiY() / 1440.0;
        return QSize(std::max(1, static_cast<int>(std::lround(px))), std::max(1, static_cast<int>(std::lround(py))));
    }
    return viewport()->size().expandedTo(QSize(1, 1));
}

QSize DrawSurfaceView::pictureSize() const
{
    const QSize base = basePictureSize();
    const double z = surface_ ? surface_->zoom() / 100.0 : 1.0;
    return QSize(std::max(1, static_cast<int>(std::lround(base.width() * z))),
                 std::max(1, static_cast<int>(std::lround(base.height() * z))));
}

void DrawSurfaceView::syncFromSurface()
{
    syncing_ = true;
    const QSize pic = pictureSize();
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, pic.width() - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, pic.height() - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    if (surface_) {
        horizontalScrollBar()->setValue(static_cast<int>(std::lround(surface_->scrollX())));
        verticalScrollBar()->setValue(static_cast<int>(std::lround(surface_->scrollY())));
        shownRevision_ = surface_->revision();
    }
    syncing_ = false;
}

QPointF DrawSurfaceView::toLogical(QPoint pos) const
{
    if (!surface_)
        return {};
    const QSize pic = pictureSize();
    const QPointF p(pos.x() + horizontalScrollBar()->value(), pos.y() + verticalScrollBar()->value());
    return surface_->fromPicture(p, pic.width(), pic.height());
}

QPointF DrawSurfaceView::toViewport(QPointF logical) const
{
    if (!surface_)
        return {};
    const QSize pic = pictureSize();
    const QPointF p = surface_->toPicture(logical, pic.width(), pic.height());
    return p - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void DrawSurfaceView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!surface_)
        return;
    surface_->acknowledgeChanges();
    if (shownRevision_ != surface_->revision())
        syncFromSurface();
    const QSize pic = pictureSize();
    const QRectF target(QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()), QSizeF(pic));
    drawview::paintSurface(p, *surface_, target);
}

void DrawSurfaceView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    syncFromSurface();
}

void DrawSurfaceView::scrollContentsBy(int, int)
{
    if (!syncing_ && surface_) {
        surface_->setScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        shownRevision_ = surface_->revision();
    }
    viewport()->update();
}

namespace {
int buttonOf(Qt::MouseButtons b)
{
    int v = 0;
    if (b & Qt::LeftButton)
        v |= 1;
    if (b & Qt::RightButton)
        v |= 2;
    if (b & Qt::MiddleButton)
        v |= 4;
    return v;
}
int shiftOf(Qt::KeyboardModifiers m)
{
    int v = 0;
    if (m & Qt::ShiftModifier)
        v |= 1;
    if (m & Qt::ControlModifier)
        v |= 2;
    if (m & Qt::AltModifier)
        v |= 4;
    return v;
}
} // namespace

void DrawSurfaceView::mousePressEvent(QMouseEvent* e)
{
    const QPointF l = toLogical(e->position().toPoint());
    emit mousePressed(buttonOf(e->button()), shiftOf(e->modifiers()), static_cast<float>(l.x()), static_cast<float>(l.y()));
}

void DrawSurfaceView::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF l = toLogical(e->position().toPoint());
    emit mouseMoved(buttonOf(e->buttons()), shiftOf(e->modifiers()), static_cast<float>(l.x()), static_cast<float>(l.y()));
}

void DrawSurfaceView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF l = toLogical(e->position().toPoint());
    emit mouseReleased(buttonOf(e->button()), shiftOf(e->modifiers()), static_cast<float>(l.x()), static_cast<float>(l.y()));
}

QImage DrawSurfaceView::pictureImage() const
{
    if (!surface_)
        return {};
    return drawview::renderImage(*surface_, basePictureSize());
}

void DrawSurfaceView::copyToClipboard() const
{
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->setImage(pictureImage());
}

bool DrawSurfaceView::savePicture(const QString& path, QString* reason) const
{
    return surface_ && surface_->SaveDrawing(path, reason);
}

bool DrawSurfaceView::exportPng(const QString& path, QString* reason) const
{
    return surface_ && drawview::savePng(*surface_, basePictureSize(), path, reason);
}

bool DrawSurfaceView::exportSvg(const QString& path, QString* reason) const
{
    return surface_ && drawview::saveSvg(*surface_, basePictureSize(), path, reason);
}

void DrawSurfaceView::print(QPrinter& printer) const
{
    if (!surface_)
        return;
    QPainter p;
    if (!p.begin(&printer))
        return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const draw::CoordWindow& w = surface_->coordinateWindow();
    const double aspect = w.height != 0 ? std::abs(w.width / w.height) : 1.0;
    QSizeF size(page.width(), page.width() / aspect);
    if (size.height() > page.height())
        size = QSizeF(page.height() * aspect, page.height());
    drawview::paintSurface(p, *surface_, QRectF(QPointF(0, 0), size));
    p.end();
}

void DrawSurfaceView::setPointerShape(const QCursor& cursor) { viewport()->setCursor(cursor); }
