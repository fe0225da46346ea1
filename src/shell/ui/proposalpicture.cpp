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

} // namespace shellui
