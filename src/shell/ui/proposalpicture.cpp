#include "shell/ui/proposalpicture.h"

#include "autodesign/screensearch.h"
#include "layout/searchgeometry.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"

#include <QBuffer>
#include <QFile>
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
// The picture of the section: 6 inches square at 300 dpi.
constexpr int kPicturePixels = 1800;
} // namespace

bool SaveSurfacePicture(const draw::DrawSurface& surface, const QString& path, QString* reason)
{
    QImage image = drawview::renderFittedImage(surface, QSize(kPicturePixels, kPicturePixels));
    image.setDotsPerMeterX(kPictureDotsPerMetre);
    image.setDotsPerMeterY(kPictureDotsPerMetre);
    QFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")) {
        if (reason)
            *reason = QStringLiteral("断面図の画像を書き込めませんでした。\n%1").arg(path);
        file.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace shellui
