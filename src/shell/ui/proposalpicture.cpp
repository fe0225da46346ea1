#include "shell/ui/proposalpicture.h"

#include "autodesign/screensearch.h"
#include "autodesign/ui/autodesignparts.h"
#include "drawing/cadlayers.h"
#include "drawing/casedraw.h"
#include "layout/norimenlayout.h"
#include "layout/searchgeometry.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/cadsink.h"
#include "platform/drawsurface.h"
#include "platform/widgets/drawview.h"
#include "section/sectionview.h"

#include <QBuffer>
#include <QImage>

namespace shellui {

namespace {

// Byte 0 of the cost flags set while the proposal is drawn, its old value back afterwards
// on every path.
class KeepTendonRecords {
public:
    explicit KeepTendonRecords(Design& d) : d_(d), old_(d.GaisanFlags[0]) { d_.GaisanFlags[0] = 1; }
    ~KeepTendonRecords() { d_.GaisanFlags[0] = old_; }
    KeepTendonRecords(const KeepTendonRecords&) = delete;
    KeepTendonRecords& operator=(const KeepTendonRecords&) = delete;

private:
    Design& d_;
    uint8_t old_;
};

} // namespace

hikaku::ProposalDrawing DrawProposalPicture(Design& d, autodesignui::AutoDesignParts* screen, int index, QSize size)
{
    hikaku::ProposalDrawing out;
    sectionview::SectionView* live = screen ? screen->sectionView() : nullptr;
    if (!live || index < 0 || static_cast<size_t>(index) >= d.Results.KekkaMasterList.size())
        return out;

    // The hidden drawing: the section view's transform, box, hooks and coordinate window.
    draw::DrawSurface surface;
    const draw::CoordWindow& w = live->surface().coordinateWindow();
    surface.setCoordinateWindow(w.left, w.width, w.top, w.height);
    surface.setBackColor(live->surface().backColor());
    sectionview::SectionView view(d, surface);
    view.DrawView = live->DrawView;
    view.Box = live->Box;
    view.Hooks = live->Hooks;

    // The same set-up as the screen's drawing of a chosen result.
    const int16_t slope = screen->SlopeFlag();
    const drawing::CaseDrawHooks hooks = autodesign::CaseDrawSetUp(view, slope, screen->DrawAshibaFlag());

    const KekkaRecord& master = d.Results.KekkaMasterList[static_cast<size_t>(index)];
    drawing::CaseDrawArgs args;
    args.index = index;
    args.interval = master.horizontalSpacing();
    args.rows = master.rows();
    args.inclination = master.inclination();
    args.noGrids = true;

    cad::CadDocument hiddenCad; // nothing reaches it outside a CAD export
    drawing::CadExportState cadState;
    drawing::CaseCanvas canvas{d, surface, view.DrawView, hiddenCad, cadState, slope};
    drawing::DrawnCase drawn;
    bool drawnOk = false;
    {
        KeepTendonRecords keep(d);
        drawnOk = drawing::Draw_Kekka(d, canvas, args, hooks, drawn);
    }
    if (!drawnOk)
        return out;
    const QImage image = drawview::renderFittedImage(surface, size);
    QBuffer buffer(&out.png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        out.png.clear();
    out.shortest = layout::GetMaxMinAnchorLength(drawn.Case.Work, 0);
    out.longest = layout::GetMaxMinAnchorLength(drawn.Case.Work, 1);
    return out;
}

hikaku::ProposalPicture ProposalPictureOf(Design& d, std::function<autodesignui::AutoDesignParts*()> screen)
{
    return [&d, screen = std::move(screen)](int index) {
        return DrawProposalPicture(d, screen ? screen() : nullptr, index);
    };
}

} // namespace shellui
