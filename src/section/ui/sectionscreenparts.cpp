#include "section/ui/sectionscreenparts.h"

#include "platform/widgets/spreadgrid.h"

#include "geometry/viewtransform.h"
#include "platform/angles.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "ranges/rangepickhost.h"
#include "ranges/ui/norimenselect.h"
#include "platform/windowrect.h"
#include "section/layerlabels.h"
#include "section/sectionview.h"
#include "section/strata_bridge.h"
#include "section/viewsetup.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionimporthooks.h"
#include "section/ui/sectionviewwidget.h"
#include "section/ui/tanenkohost.h"

#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sectionui {

namespace {

// The strata recognition's drawing calls on the section view.
class ViewStrataCanvas final : public section::StrataCanvas {
public:
    explicit ViewStrataCanvas(SectionViewWidget& view) : view_(view) {}
    void Clear() override { view_.surface().Clear(); }
    void ResetPens() override
    {
        draw::DrawSurface& s = view_.surface();
        s.setPenColor(0);
        s.setPenStyle(draw::PenStyle::Solid);
        s.setPenWidth(0);
        s.setFillStyle(draw::FillStyle::Solid);
        s.setTextColor(0);
        s.setTextAlign(draw::TextAlign::LeftTop);
    }
    // The layers reach below the view's lower edge: they are filled, and named, inside the
    // frame only. The fill has no pen: the outline is drawn over it without the cut that joins
    // a lens to the layer around it, which nobody typed.
    void FillPolygon(int32_t color, const QString& drawPoints) override
    {
        view_.view().DrawInFrame([&](draw::DrawSurface& s) {
            s.setFillColor(color);
            s.setFillStyle(draw::FillStyle::Solid);
            s.setPenStyle(draw::PenStyle::None);
            s.DrawPolygonText(drawPoints);
            s.setPenStyle(draw::PenStyle::Solid);
            for (const std::vector<QPointF>& run : section::LayerOutlineRuns(drawPoints))
                s.DrawPolyline(run);
        });
    }
    void LayerLabel(const QString& name, double x, double y) override
    {
        const DrawViewRecord& v = view_.view().DrawView;
        view_.view().DrawInFrame([&](draw::DrawSurface& s) {
            basDrawAshiba::DrawText(s, v, x, y, name, draw::TextAlign::CenterTop, v.Scale);
        });
    }
    // The names placed inside their own layers as the view shows them, over no other name and
    // off the slip surface and the anchorage ground; a name with no room in its layer is left
    // out (the strata table names it).
    void LayerLabels(const std::vector<LayerName>& names) override
    {
        sectionview::SectionView& view = view_.view();
        const DrawViewRecord& v = view.DrawView;
        const sectionview::ViewBox& box = view.Box;
        section::LayerLabelRoom room;
        room.frame = {basDrawAshiba::WorldToViewX(v, box.left), basDrawAshiba::WorldToViewX(v, box.right),
                      basDrawAshiba::WorldToViewY(v, box.bottom), basDrawAshiba::WorldToViewY(v, box.top)};
        room.textSize = view_.surface().textSize();
        if (!(v.Scale > 0) || room.frame.right <= room.frame.left || room.frame.top <= room.frame.bottom) {
            LabelEachAtItsPoint(names);
            return;
        }
        room.lines = linesOverLayers();
        std::vector<section::LayerLabelRequest> requests;
        for (const LayerName& n : names)
            requests.push_back({n.name, section::LayerOutlinePoints(n.drawPoints),
                                QPointF(basDrawAshiba::WorldToViewX(v, n.x), basDrawAshiba::WorldToViewY(v, n.y))});
        const std::vector<std::optional<section::PlacedLayerLabel>> at = section::PlaceLayerLabels(requests, room);
        view.DrawInFrame([&](draw::DrawSurface& s) {
            const float size = s.textSize();
            for (size_t i = 0; i < names.size(); ++i) {
                if (!at[i])
                    continue;
                s.setTextSize(static_cast<float>(at[i]->textSize));
                s.setCurrentX(at[i]->at.x());
                s.setCurrentY(at[i]->at.y());
                s.setTextAlign(draw::TextAlign::CenterTop);
                s.DrawText(names[i].name);
            }
            s.setTextSize(size);
        });
    }
    void DrawSlipAndAnchorage() override
    {
        view_.view().DrawSuberimen(view_.surface(), 0x0000FF); // red
        view_.view().DrawTeityakuJiban(view_.surface(), 0);
    }
    void DrawGridAxes() override { view_.view().DrawGridAxes(view_.surface()); }
    void DrawRanges() override
    {
        view_.view().DrawRanges(view_.surface());
    }

private:
    // The slip surface and the anchorage ground as the view draws them, as segments (arcs in
    // short chords), in the view's logical units.
    std::vector<std::pair<QPointF, QPointF>> linesOverLayers()
    {
        draw::DrawSurface scratch;
        view_.view().DrawSuberimen(scratch, 0);
        view_.view().DrawTeityakuJiban(scratch, 0);
        std::vector<std::pair<QPointF, QPointF>> lines;
        for (const draw::DrawItem& it : scratch.items()) {
            switch (it.kind) {
            case draw::PrimKind::Line: lines.emplace_back(it.p1, it.p2); break;
            case draw::PrimKind::Polyline:
            case draw::PrimKind::Polygon: {
                const std::vector<QPointF> pts = scratch.pointsOf(it);
                for (size_t k = 1; k < pts.size(); ++k)
                    lines.emplace_back(pts[k - 1], pts[k]);
                break;
            }
            case draw::PrimKind::Circle: {
                if (!it.arc)
                    break;
                double span = it.a1 - it.a0;
                if (span <= 0)
                    span += 2 * angles::kPi;
                const int chords = std::max(4, static_cast<int>(std::ceil(span / (2 * angles::kPi) * 128)));
                const auto on = [&](int k) {
                    const double a = it.a0 + span * k / chords;
                    return QPointF(it.p1.x() + it.r * std::cos(a), it.p1.y() + it.r * std::sin(a));
                };
                for (int k = 1; k <= chords; ++k)
                    lines.emplace_back(on(k - 1), on(k));
                break;
            }
            default: break;
            }
        }
        return lines;
    }

    SectionViewWidget& view_;
};

// The range dialog's host on the section view: the ranges it draws over the section (the
// selected one highlighted) stay inside the frame as the view's own drawing does.
class FramedRangeHost final : public ranges::SurfaceHost {
public:
    FramedRangeHost(const Design& d, sectionview::SectionView& view, std::function<void()> redraw,
                    std::function<void()> enableControls)
        : SurfaceHost(d, view.surface(), [&view] { return view.DrawView; }, std::move(redraw), std::move(enableControls)),
          view_(view)
    {
    }
    float NorimenLine(int16_t slot, int16_t isSelect) override
    {
        float length = 0;
        view_.DrawInFrame([&](draw::DrawSurface&) { length = SurfaceHost::NorimenLine(slot, isSelect); });
        return length;
    }

private:
    sectionview::SectionView& view_;
};

// Lives as a child of the screen, so the view, the dialog and the host end with it.
class Parts final : public QObject {
public:
    Parts(coordinate_INPUT& screen, Design& d, section::BridgeStrataPolygons* strata)
        : QObject(&screen), screen_(screen), d_(d)
    {
        QLayout* layout = screen.drawArea()->layout();
        if (!layout) {
            layout = new QVBoxLayout(screen.drawArea());
            layout->setContentsMargins(0, 0, 0, 0);
        }
        view_ = new SectionViewWidget(d, screen.drawArea());
        layout->addWidget(view_);

        SectionScreenLink& link = view_->Link;
        link.saveFolders = screen.sectionShell().SaveFolders;
        link.currentLine = [this] { return screen_.GetZahyouLine(); };
        link.mouseInputChecked = [this] { return screen_.Check2 && screen_.Check2->isChecked(); };
        // A disabled "マウス入力" (the range dialog open, the screen busy) turns clicks into range
        // end picks.
        link.mouseInputEnabled = [this] { return !screen_.Check2 || screen_.Check2->isEnabled(); };
        // A point entered by a click shows in the sheet of its line at once, and the cell after
        // it becomes the active one: typing goes on after it, never over it unseen (a row that
        // waited below it goes into the line as when the point is typed).
        link.setPointCells = [this](int16_t line, int, double, double, bool) {
            if (line == screen_.GetZahyouLine())
                screen_.SetZahyouSheet();
        };
        link.setActiveCell = [this](int16_t line, int col, int row) {
            if (line != screen_.GetZahyouLine())
                return;
            SpreadGrid* g = screen_.vaSpread3[line <= 2 ? static_cast<size_t>(line) : 3u];
            // Past the rows that followed the point into the line.
            row = std::max(row, screen_.design().ZahyouCount[static_cast<size_t>(line)] + 1);
            if (row >= 1 && row <= g->maxRows())
                g->setActiveCell(col, row);
        };
        link.pickRangeEnd = [this](double x, double y, int16_t) {
            if (ranges_ && ranges_->isVisible())
                ranges_->PickClick(x, y);
        };

        // The strata polygons in the view's transform.
        canvas_ = std::make_unique<ViewStrataCanvas>(*view_);
        if (strata) {
            strata->viewTransform = [this] { return view_->view().DrawView; };
        }

        SectionScreenHooks& hooks = screen.hooks;
        hooks.StrataCanvas = canvas_.get();
        hooks.ALL_Redraw = [this] { view_->ALL_Redraw(); };
        hooks.FitView = [this] { view_->FitDrawRange(); };
        hooks.ViewCommand = [this](int command) { viewCommand(command); };
        hooks.OpenRangeDialog = [this] { openRanges(); };
        tanenko_ = std::make_unique<ScreenTanenkoHost>(screen, *view_);
        hooks.OpenCircleSlip = [this] {
            OpenCircleSlip(screen_, *tanenko_);
            // The rows typed below the slip surface's points stay with it, below the arc's.
            screen_.SetZahyouSheet();
        };
        links::TrelBuffers& lineBuffers = AttachImportHooks(screen, d_, [this] { view_->FitDrawRange(); });
        // The view as every drawing of the section on a surface of its own sets it up: its
        // lines with arcs, and the slope ranges over it, whose measured direction of the slip
        // surface is the screen's.
        sectionview::SetUpSectionView(d_, view_->view(), lineBuffers, screen_.Slope_flag);

        rangeHost_ = std::make_unique<FramedRangeHost>(
            d_, view_->view(), [this] { view_->ALL_Redraw(); }, [this] { screen_.Form_EnabledCtrl(-1); });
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
        case 5:
            // On the 地質 tab the picture is the layers recognised in the new view, as showing
            // the tab paints it (the view's redraw alone leaves them unpainted).
            if (view_->ShowDisplayRange() == -1)
                screen_.RefreshShownStrata();
            break;
        default: break;
        }
    }

    void openRanges()
    {
        if (!ranges_)
            ranges_ = new ranges::ui::Norimen_Select(d_, *rangeHost_, &screen_);
        // Beside the screen's right edge, on the ground line.
        const QRect g = screen_.frameGeometry();
        ranges_->ShowForm(toTwips(g.right()), toTwips(g.top()), 0);
    }

    coordinate_INPUT& screen_;
    Design& d_;
    SectionViewWidget* view_ = nullptr;
    std::unique_ptr<ViewStrataCanvas> canvas_;
    std::unique_ptr<FramedRangeHost> rangeHost_;
    QPointer<ranges::ui::Norimen_Select> ranges_;
    std::unique_ptr<ScreenTanenkoHost> tanenko_;
};

} // namespace

void AttachSectionParts(coordinate_INPUT& screen, Design& d, section::BridgeStrataPolygons* strata)
{
    new Parts(screen, d, strata);
}

} // namespace sectionui
