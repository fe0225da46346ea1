#include "shell/ui/proposalpicture.h"

#include "autodesign/screensearch.h"
#include "layout/searchgeometry.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"

#include <QBuffer>
#include <QImage>

#include <mutex>
#include <thread>
#include <utility>

namespace shellui {

hikaku::ProposalDrawing DrawProposalPicture(Design& d, int index, QSize size)
{
    hikaku::ProposalDrawing out;
    draw::DrawSurface surface;
    drawing::DrawnCase drawn;
    if (!autodesign::DrawResultOnOwnSurface(d, index, surface, drawn))
        return out;
    const QImage image = drawview::renderFittedImage(surface, size);
    QBuffer buffer(&out.png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        out.png.clear();
    out.shortest = layout::GetMaxMinAnchorLength(drawn.Case.Work, 0);
    out.longest = layout::GetMaxMinAnchorLength(drawn.Case.Work, 1);
    return out;
}

hikaku::ProposalPicture ProposalPictureOf(Design& d)
{
    return [&d](int index) { return DrawProposalPicture(d, index); };
}

namespace {
// 300 dpi in dots per metre.
constexpr int kPictureDotsPerMetre = 11811;
// The picture of the section: 6 inches square at 300 dpi.
constexpr int kPicturePixels = 1800;

// The memory of the last section picture (13 MB), kept for the next one: a picture's first
// touch of fresh memory costs far more than painting it (on a virtual machine several times
// more). Never destroyed: the thread that prepares it may still run when the program ends.
struct PictureMemory {
    std::mutex lock;
    QImage image;
};

PictureMemory& pictureMemory()
{
    static auto* m = new PictureMemory;
    return *m;
}

// The kept memory when no picture handed out before still holds it; else a null picture.
QImage takePictureMemory()
{
    PictureMemory& m = pictureMemory();
    const std::lock_guard<std::mutex> hold(m.lock);
    if (m.image.isNull() || !m.image.isDetached() || m.image.size() != QSize(kPicturePixels, kPicturePixels))
        return {};
    return std::exchange(m.image, QImage());
}

void keepPictureMemory(const QImage& image)
{
    PictureMemory& m = pictureMemory();
    const std::lock_guard<std::mutex> hold(m.lock);
    m.image = image;
}
} // namespace

QImage SurfacePicture(const draw::DrawSurface& surface)
{
    QImage image = takePictureMemory();
    if (image.isNull())
        image = QImage(kPicturePixels, kPicturePixels, QImage::Format_ARGB32_Premultiplied);
    else // every pixel of a section picture is opaque: the same bytes in either format
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    drawview::paintFittedImage(surface, image);
    image.setDotsPerMeterX(kPictureDotsPerMetre);
    image.setDotsPerMeterY(kPictureDotsPerMetre);
    // A PNG of a premultiplied picture reads back as ARGB32 (its colours divided by their
    // alpha); converted in place, without a second picture.
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32);
    keepPictureMemory(image);
    return image;
}

namespace {
void makePictureMemory()
{
    QImage image(kPicturePixels, kPicturePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white); // every page touched here, not at the first picture
    PictureMemory& m = pictureMemory();
    const std::lock_guard<std::mutex> hold(m.lock);
    if (m.image.isNull())
        m.image = std::move(image);
}
} // namespace

void PrepareSurfacePictureMemory()
{
    static std::once_flag once;
    std::call_once(once, [] { std::thread(makePictureMemory).detach(); });
}

} // namespace shellui
