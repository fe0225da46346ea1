#include "shell/ui/proposalpicture.h"

#include "autodesign/screensearch.h"
#include "layout/searchgeometry.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"

#include <QBuffer>
#include <QImage>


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
} // namespace

QImage SurfacePicture(const draw::DrawSurface& surface)
{
    // Memory of its own, freed with the last holder of the picture (the preview, the print, the
    // Word report): 6.9 MB kept for the next picture would be held through every later output.
    QImage image(kSurfacePicturePixels, kSurfacePicturePixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    drawview::paintFittedImage(surface, image);
    image.setDotsPerMeterX(kPictureDotsPerMetre);
    image.setDotsPerMeterY(kPictureDotsPerMetre);
    // A PNG of a premultiplied picture reads back as ARGB32 (its colours divided by their
    // alpha); converted in place, without a second picture.
    image.convertTo(QImage::Format_ARGB32);
    return image;
}

} // namespace shellui
