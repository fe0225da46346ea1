#include "section/ui/sectionscreenparts.h"

#include "model/design.h"
#include "ranges/rangepickhost.h"
#include "ranges/ui/norimenselect.h"
#include "section/sectionview.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionviewwidget.h"

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

namespace sectionui {

namespace {

// Lives as a child of the screen, so the view, the dialog and the host end with it.
class Parts final : public QObject {
public:
    Parts(coordinate_INPUT& screen, Design& d) : QObject(&screen), screen_(screen), d_(d)
    {
        auto* layout = new QVBoxLayout(screen.drawArea());
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new SectionViewWidget(d, screen.drawArea());
        layout->addWidget(view_);

        SectionScreenLink& link = view_->Link;
        link.currentLine = [this] { return screen_.GetZahyouLine(); };
        link.mouseInputChecked = [this] { return screen_.Check2 && screen_.Check2->isChecked(); };
        link.pickRangeEnd = [this](double x, double y, int16_t) {
            if (ranges_ && ranges_->isVisible())
                ranges_->PickClick(x, y);
        };

        SectionScreenHooks& hooks = screen.hooks;
        hooks.ALL_Redraw = [this] { view_->ALL_Redraw(); };
        hooks.FitView = [this] { view_->FitDrawRange(); };
        hooks.ViewCommand = [this](int command) { viewCommand(command); };
        hooks.OpenRangeDialog = [this] { openRanges(); };

        rangeHost_ = std::make_unique<ranges::SurfaceHost>(
            d_, view_->surface(),
            [this] {
                const DrawViewRecord& v = view_->view().DrawView;
                return ranges::ViewOrigin{v.Xmin, v.Ymin, v.Scale};
            },
            [this] { view_->ALL_Redraw(); }, [this] { screen_.Form_EnabledCtrl(-1); });
    }

private:
    void viewCommand(int command)
    {
        switch (command) {
        case 0: view_->copyPicture(); break;
        case 1: view_->savePictureFile(); break;
        case 2: view_->printPicture(); break;
        case 3: view_->zoomIn(); break;
        case 4: view_->resetZoom(); break;
        case 5: view_->ShowDisplayRange(); break;
        default: break;
        }
    }

    void openRanges()
    {
        if (!ranges_)
            ranges_ = new ranges::ui::Norimen_Select(d_, *rangeHost_, &screen_);
        // Beside the screen's right edge, on the ground line.
        const QRect g = screen_.frameGeometry();
        ranges_->ShowForm(static_cast<int32_t>(g.right()) * 15, static_cast<int32_t>(g.top()) * 15, 0);
    }

    coordinate_INPUT& screen_;
    Design& d_;
    SectionViewWidget* view_ = nullptr;
    std::unique_ptr<ranges::SurfaceHost> rangeHost_;
    QPointer<ranges::ui::Norimen_Select> ranges_;
};

} // namespace

void AttachSectionParts(coordinate_INPUT& screen, Design& d)
{
    new Parts(screen, d);
}

} // namespace sectionui
