#pragma once
// The window of a drawing surface (platform/drawsurface.h): paints the surface's display
// list with QPainter, zooms and scrolls as the surface says, reports mouse events in the
// surface's logical coordinates, and copies, saves, prints and exports the picture.
//
// The picture is the surface's page size (twips; the window's size when none is set) times
// its zoom. Changes to the surface schedule one repaint, however many primitives a rebuild
// adds.
#include "platform/drawsurface.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <optional>

class QPainter;
class QPrinter;

namespace drawview {

// Paints the display list into `target` (device units of the painter): the coordinate
// window fills the target, the back colour fills it first.
void paintSurface(QPainter& painter, const draw::DrawSurface& surface, const QRectF& target);
// The picture as an image of the given pixel size.
QImage renderImage(const draw::DrawSurface& surface, QSize size);
// The window that shows the whole drawing in a picture of `size` at one scale for both axes,
// centred, with `margin` (a fraction of the picture) on each side; none for an empty drawing.
std::optional<draw::CoordWindow> fittedWindow(const draw::DrawSurface& surface, QSize size, double margin);
// The drawing itself filling a picture of the given pixel size (the section pictures of the
// reports, the comparison workbook and the movie): fittedWindow with a small margin; the
// coordinate window as it is for an empty drawing.
QImage renderFittedImage(const draw::DrawSurface& surface, QSize size);
// The same picture painted into `image` (ARGB32_Premultiplied, at its own size), white first:
// for a caller that keeps the memory of its picture from one drawing to the next.
void paintFittedImage(const draw::DrawSurface& surface, QImage& image);
// The drawing fitted as renderFittedImage, as a JPEG image of the given pixel size (a frame of
// the search's movie); false with `reason` set when Qt's JPEG writer fails.
bool renderJpeg(const draw::DrawSurface& surface, QSize size, QByteArray& jpeg, QString& reason);
// The picture as SVG text of the given size (pixels).
QByteArray renderSvg(const draw::DrawSurface& surface, QSize size);

// Saves the picture as PNG or SVG; the file is replaced whole or not at all. False with
// `reason` set when it cannot be written.
bool savePng(const draw::DrawSurface& surface, QSize size, const QString& path, QString* reason = nullptr);
bool saveSvg(const draw::DrawSurface& surface, QSize size, const QString& path, QString* reason = nullptr);

} // namespace drawview

class DrawSurfaceView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DrawSurfaceView(QWidget* parent = nullptr);
    ~DrawSurfaceView() override;

    // The surface shown (not owned); nullptr shows nothing.
    void setSurface(draw::DrawSurface* surface);
    draw::DrawSurface* surface() const { return surface_; }

    // Size of the picture at the current zoom, pixels.
    QSize pictureSize() const;
    // View point (the viewport's pixels) → logical coordinates of the surface.
    QPointF toLogical(QPoint viewportPos) const;
    // Logical coordinates → viewport pixels.
    QPointF toViewport(QPointF logical) const;

    // The picture at 100 % as an image (the page size, or the window's size).
    QImage pictureImage() const;
    void copyToClipboard() const;
    bool savePicture(const QString& path, QString* reason = nullptr) const; // the surface's own file
    bool exportPng(const QString& path, QString* reason = nullptr) const;
    bool exportSvg(const QString& path, QString* reason = nullptr) const;
    // Prints the picture on one page, fitted to the page with its proportions kept.
    void print(QPrinter& printer) const;

    // Shape of the mouse pointer over the picture.
    void setPointerShape(const QCursor& cursor);

signals:
    // Mouse events in logical coordinates: button 1 left, 2 right, 4 middle; shift a mask
    // of 1 Shift, 2 Ctrl, 4 Alt.
    void mousePressed(int button, int shift, float x, float y);
    void mouseMoved(int button, int shift, float x, float y);
    void mouseReleased(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static void surfaceChanged(void* self);
    void syncFromSurface();
    QSize basePictureSize() const;

    draw::DrawSurface* surface_ = nullptr;
    uint64_t shownRevision_ = 0;
    bool syncing_ = false;
};
