#include "autodesign/ui/autodesignparts.h"

#include "autodesign/ui/resultpane.h"
#include "conditions/ui/autocal.h"
#include "model/design.h"
#include "platform/widgets/drawview.h"
#include "platform/windowrect.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionviewwidget.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

namespace autodesignui {

using sectionui::coordinate_INPUT;
using sectionui::SectionScreenHooks;

AutoDesignParts::AutoDesignParts(coordinate_INPUT& screen, Design& d)
    : QObject(&screen), screen_(screen), d_(d), flow_(d, *this), search_(d, *this)
{
    setObjectName(QStringLiteral("AutoDesignParts"));
    // The screen's left column is never made narrower than the pane needs, also while the
    // progress strip under the view asks for more room: the pane is not cut at its right.
    // (The result area is hidden until a result is shown, so the pane, made later, takes no
    // part in this width.)
    if (QWidget* column = screen.resultPane()->parentWidget())
        column->setMinimumWidth(std::max(column->minimumWidth(), column->minimumSizeHint().width()));
    // The pane is made when it is first needed (shown, written, asked for), or between events
    // once the screen was first painted: the opening paints what the screen shows first.
    screen.installEventFilter(this);

    // The conditions window, modal over the screen at the screen's place; the search and the
    // case drawing on the screen's view.
    Design* design = &d;
    flow_.Hooks.openConditions = [this, design](int32_t left, int32_t top) {
        return condui::Auto_Cal::ShowForm(*design, left, top, &screen_, screen_.sectionShell().SaveFolders);
    };
    search_.Connect(flow_);

    SectionScreenHooks& hooks = screen.hooks;
    hooks.FlowButton = [this](int index) { flow_.FlowButton(index); };
    hooks.ReplacePane = [this](int index) { flow_.CmdReplace_Click(index); };
    hooks.ClearKekkaList = [this] { flow_.ClearKekkaList(); };
    hooks.ShowKekkaList = [this] { flow_.ShowKekkaList(); };
    hooks.ShowAdoptedResult = [this] { flow_.ShowAdoptedResult(); };
    hooks.ReDrawKekka = [this] { flow_.ReDrawKekka(); };
    hooks.QuitCalc = [this] { flow_.QuitCalc_Click(); };
    hooks.BusyChanged = [this](bool busy) {
        busy_ = busy;
        if (pane_)
            pane_->setBusy(busy);
    };
    hooks.CoordinateTables = [this](int index) { flow_.CoordinateTables(index); };
    // The mouse takes points only while the coordinate pane is shown.
    if (SectionViewWidget* v = view())
        v->Link.isZahyouPaneVisible = [this] { return screen_.IsZahyouPaneVisible() == -1; };
}

KekkaPaneWidget& AutoDesignParts::pane()
{
    if (pane_)
        return *pane_;
    pane_ = new KekkaPaneWidget(screen_.resultPane());
    screen_.resultPane()->layout()->addWidget(pane_);
    if (screen_.resultPane()->isVisible())
        pane_->show();
    screen_.CmdReplace[1] = pane_->CmdReplace1;
    pane_->applyUnitSystem(d_.UnitSystem);
    if (busy_)
        pane_->setBusy(true);
    pane_->stepClicked = [this](int which) { flow_.StepButton_Click(which); };
    pane_->redrawClicked = [this] { flow_.ReDrawKekka(); };
    pane_->explanationClicked = [this] { flow_.ShowErrorExplanation(); };
    pane_->coordinatesClicked = [this] { flow_.CmdReplace_Click(1); };
    pane_->printClicked = [this](int index) { flow_.CmdPrint_Click(index); };
    pane_->printWordClicked = [this] { flow_.CmdPrintWord_Click(); };
    return *pane_;
}

bool AutoDesignParts::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == &screen_ && e->type() == QEvent::Paint && !pane_ && !paneQueued_) {
        // After the screen's first paint: the pane, between events.
        paneQueued_ = true;
        QTimer::singleShot(kPaneAfterPaintMs, this, [this] { pane(); });
    }
    return QObject::eventFilter(watched, e);
}

AutoDesignParts::~AutoDesignParts()
{
    if (busyPointer_)
        QApplication::restoreOverrideCursor();
}

SectionViewWidget* AutoDesignParts::view() const { return screen_.drawArea()->findChild<SectionViewWidget*>(); }

draw::DrawSurface* AutoDesignParts::surface() const
{
    SectionViewWidget* v = view();
    return v ? &v->surface() : nullptr;
}

void AutoDesignParts::SelectZahyouTab(int16_t tab) { screen_.SSTab1->setCurrentIndex(tab); }

void AutoDesignParts::SetZahyouPaneVisible(int16_t bVisible)
{
    if (bVisible == 0)
        pane(); // the result area shows the pane
    screen_.SetZahyouPaneVisible(bVisible);
}

void AutoDesignParts::UncheckMouseInput() { screen_.Check2->setChecked(false); }

void AutoDesignParts::Form_EnabledCtrl(int16_t flag) { screen_.Form_EnabledCtrl(flag); }

void AutoDesignParts::SetProgressBarVisible(int16_t bVisible)
{
    // The bar is shown for the whole of a search: while it is, the pane and the bar are written
    // only when the screen is painted; hiding it shows them as the search left them.
    searching_ = bVisible != 0;
    if (!searching_)
        showPending();
    screen_.SetProgressBarVisible(bVisible);
}

void AutoDesignParts::SetProgress(int32_t maximum, int32_t value)
{
    // During a search the bar takes its value when the screen is painted.
    if (searching_) {
        pendingProgress_ = {maximum, value};
        return;
    }
    showProgress(maximum, value);
}

void AutoDesignParts::showProgress(int32_t maximum, int32_t value)
{
    // The bar would paint the window at once for every new value; it is painted with the
    // rest of the screen at the next pass of the message loop instead.
    QProgressBar* bar = screen_.ProgressBar1;
    const bool updates = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    bar->setRange(0, maximum);
    bar->setValue(value);
    bar->setUpdatesEnabled(updates);
    if (updates)
        bar->update();
}

int16_t AutoDesignParts::RecogniseStrata(int16_t checkSoil)
{
    const int16_t ok = screen_.RecogniseStrata(checkSoil);
    screen_.SetTisouRows(screen_.TisouRowCount);
    screen_.FillTisouRows();
    return ok;
}

void AutoDesignParts::RedrawSection() { screen_.ALL_Redraw(); }

void AutoDesignParts::OpenRangeDialog()
{
    if (screen_.hooks.OpenRangeDialog)
        screen_.hooks.OpenRangeDialog();
    else
        screen_.Form_EnabledCtrl(-1); // no dialog to hand the controls back
}

void AutoDesignParts::SetBusyPointer(bool busy)
{
    if (busy == busyPointer_)
        return;
    busyPointer_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void AutoDesignParts::DoEvents()
{
    showPending();
    QCoreApplication::processEvents();
}

void AutoDesignParts::PaneChanged(const autodesign::KekkaPane& pane)
{
    // A search changes the pane twice a case but paints the screen only once per frame of the
    // display: its boxes, sheets and bar are written before each paint, not for every case.
    pendingPane_ = &pane;
    if (!searching_)
        showPending();
}

void AutoDesignParts::showPending()
{
    if (pendingProgress_) {
        const auto [maximum, value] = *pendingProgress_;
        pendingProgress_.reset();
        showProgress(maximum, value);
    }
    if (!pendingPane_)
        return;
    const autodesign::KekkaPane& pane = *pendingPane_;
    pendingPane_ = nullptr;
    KekkaPaneWidget& widgets = this->pane();
    widgets.applyUnitSystem(d_.UnitSystem);
    widgets.showPane(pane);
}

int16_t AutoDesignParts::DrawAshibaFlag() const { return screen_.ChkDrawAshiba->isChecked() ? int16_t(-1) : int16_t(0); }

int32_t AutoDesignParts::LeftTwips() const { return toTwips(screen_.frameGeometry().left()); }

int32_t AutoDesignParts::TopTwips() const { return toTwips(screen_.frameGeometry().top()); }

sectionview::SectionView* AutoDesignParts::sectionView()
{
    SectionViewWidget* v = view();
    return v ? &v->view() : nullptr;
}

void AutoDesignParts::RefreshView()
{
    if (SectionViewWidget* v = view())
        v->update();
}

bool AutoDesignParts::SaveMovieFrame(QByteArray& jpeg, QString& reason)
{
    SectionViewWidget* v = view();
    if (!v) {
        reason = QStringLiteral("断面図の画面がありません。");
        return false;
    }
    return drawview::renderJpeg(v->surface(), QSize(avi::kMovieWidth, avi::kMovieHeight), jpeg, reason);
}

int16_t AutoDesignParts::SlopeFlag() const { return screen_.Slope_flag; }

AutoDesignParts& AttachAutoDesign(coordinate_INPUT& screen, Design& d) { return *new AutoDesignParts(screen, d); }

AutoDesignParts* FindAutoDesign(const coordinate_INPUT& screen)
{
    return screen.findChild<AutoDesignParts*>(QStringLiteral("AutoDesignParts"), Qt::FindDirectChildrenOnly);
}

} // namespace autodesignui
