/*
 * Puts the section drawing in a Qt widget and stands between the drawing surface, the mouse logic
 * and the surrounding screen. Press, move and release signals go from the drawing control to the
 * mouse object, which calls back through the private host methods; these pass the question or
 * result on through the callbacks in Link, or use a default. Link is read at each call, so the
 * screen can fill it after construction. A change of display range needs the fit first and the
 * redraw second.
 */
#include "section/ui/sectionviewwidget.h"

#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/savefolders.h"
#include "platform/widgets/drawview.h"
#include "platform/windowrect.h"
#include "section/ui/displayrangedialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>


SectionViewWidget::SectionViewWidget(Design& design, QWidget* parent)
    : QWidget(parent), design_(design), surface_(std::make_unique<draw::DrawSurface>())
{
    view_ = std::make_unique<sectionview::SectionView>(design_, *surface_);
    // The host base is private, so this conversion works only inside the class. The mouse object
    // takes the view by reference and is therefore built after it.
    mouse_.reset(new sectionmouse::SectionMouse(design_, *view_, static_cast<sectionmouse::SectionMouseHost&>(*this)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    drawView_ = new DrawSurfaceView(this);
    drawView_->setSurface(surface_.get());
    // The usable view size follows the drawing control's own size, so its resize events are
    // watched here, not this widget's.
    drawView_->installEventFilter(this);
    layout->addWidget(drawView_);

    // The Shift hint: a pale-yellow band with a border over the top left corner.
    hint_ = new QFrame(drawView_);
    hint_->setObjectName(QStringLiteral("LblShiftZahyou1"));
    // The selector names the frame because QLabel is itself a QFrame; a bare QFrame rule would
    // give the text label a border too.
    hint_->setStyleSheet(QStringLiteral("QFrame#LblShiftZahyou1 { background: #FFFFC0; border: 1px solid #FF8080; }"));
    auto* hl = new QHBoxLayout(hint_);
    hl->setContentsMargins(4, 2, 4, 2);
    auto* text = new QLabel(QStringLiteral("Shiftキーを押しながらクリックすると一番近い点を取得します"), hint_);
    text->setStyleSheet(QStringLiteral("color: #C04000; background: transparent; border: none;"));
    hl->addWidget(text);
    hint_->move(2, 2);
    // No layout manages the band, so it has to be sized to its text by hand.
    hint_->adjustSize();
    hint_->hide();

    popup_ = new QMenu(this);
    connect(popup_->addAction(QStringLiteral("地形図コピー")), &QAction::triggered, this, &SectionViewWidget::copyPicture);
    connect(popup_->addAction(QStringLiteral("地形図ファイル出力")), &QAction::triggered, this,
            &SectionViewWidget::savePictureFile);
    connect(popup_->addAction(QStringLiteral("画面印刷")), &QAction::triggered, this, &SectionViewWidget::printPicture);

    connect(drawView_, &DrawSurfaceView::mousePressed, this, [this](int b, int s, float x, float y) {
        mouse_->mousePress(static_cast<int16_t>(b), static_cast<int16_t>(s), x, y);
    });
    connect(drawView_, &DrawSurfaceView::mouseMoved, this, [this](int b, int s, float x, float y) {
        mouse_->mouseMove(static_cast<int16_t>(b), static_cast<int16_t>(s), x, y);
    });
    connect(drawView_, &DrawSurfaceView::mouseReleased, this, [this](int b, int s, float x, float y) {
        mouse_->mouseRelease(static_cast<int16_t>(b), static_cast<int16_t>(s), x, y);
    });
    FitDrawRange();
}

SectionViewWidget::~SectionViewWidget()
{
    // The control is a child widget, deleted by the QWidget base after the members are gone.
    // Without this it would hold a pointer to a destroyed surface in between.
    drawView_->setSurface(nullptr);
}

void SectionViewWidget::FitDrawRange() { view_->FitDrawRange(design_.DrawRange); }

void SectionViewWidget::ALL_Redraw()
{
    // The order matters: the section is cleared and drawn first, then the screen draws over it,
    // and listeners to the signal come last. An afterRedraw callback must not call this method
    // again, or it recurses.
    view_->ALL_Redraw(currentLine());
    if (Link.afterRedraw)
        Link.afterRedraw();
    emit redrawn();
}

int SectionViewWidget::ShowDisplayRange()
{
    DisplayRangeDialog dlg(this);
    const int result = dlg.ShowForm(design_.DrawRange);
    // The dialog works on the design's own range. The fit comes before the redraw so that the
    // section is drawn with the new transform.
    if (result == -1) {
        FitDrawRange();
        ALL_Redraw();
    }
    return result;
}

bool SectionViewWidget::zoomIn()
{
    // When no further step can be armed, the pointer keeps its shape and the caller gets false.
    if (!mouse_->armZoom())
        return false;
    const QString cur = appfolder::appPath() + QStringLiteral("TelvorAuto/Magnify.cur");
    const QPixmap pm(cur);
    // A cursor file that can't be loaded leaves the pixmap null, and a cross stands in for it.
    // resetPointer() later brings back the arrow.
    drawView_->setPointerShape(pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm));
    return true;
}

void SectionViewWidget::resetZoom() { mouse_->resetZoom(); }

void SectionViewWidget::copyPicture()
{
    drawView_->copyToClipboard();
    msg::MsgBox(QStringLiteral("地形をクリップボードにコピーしました。"), msg::vbInformation);
}

void SectionViewWidget::savePictureFile()
{
    // Cancelling, or a failure on the way, ends the command without a message.
    using savefolders::Kind;
    savefolders::SaveFolders none;
    // The local object spares the code below a null case; what it remembers is lost on return.
    savefolders::SaveFolders& folders = Link.saveFolders ? *Link.saveFolders : none;
    const QString path = QFileDialog::getSaveFileName(this, QString(), folders.StartPath(Kind::SectionPicture, QStringLiteral("地形図")),
                                                      QStringLiteral("地形図ファイル (*.wfm)"));
    if (path.isEmpty())
        return;
    folders.Remember(Kind::SectionPicture, path);
    // A typed "slope" becomes "slope.wfm", while a name that has a suffix, such as "slope.v2", is
    // kept as it is.
    const QString target = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".wfm") : path;
    drawView_->savePicture(target);
}

void SectionViewWidget::printPicture()
{
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    // The dialog writes the user's choices into the printer object, so printing comes after
    // acceptance and uses that same object.
    if (dlg.exec() == QDialog::Accepted)
        drawView_->print(printer);
}

void SectionViewWidget::setShiftHintVisible(bool on)
{
    hint_->setVisible(on);
    if (on)
        hint_->raise();
}

// Asks for the band's own hidden flag: isVisible() would also be false while a parent window is
// not shown.
bool SectionViewWidget::shiftHintVisible() const { return !hint_->isHidden(); }

bool SectionViewWidget::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == drawView_ && e->type() == QEvent::Resize)
        SetViewSize();
    // The event is passed on, so the control still handles its own resize.
    return QWidget::eventFilter(watched, e);
}

void SectionViewWidget::SetViewSize()
{
    // Pixels are turned into twips first: at 15 twips a pixel, a control of 800 by 600 is passed
    // as 12000 by 9000. The single result serves as both width and height.
    viewSize_ = view_->SetViewSize(drawView_->width() * static_cast<double>(kTwipsPerPixel),
                                   drawView_->height() * static_cast<double>(kTwipsPerPixel));
}

// ---- the screen's side, with its defaults ----

bool SectionViewWidget::isGeologyTab() const { return Link.isGeologyTab && Link.isGeologyTab(); }
// The negated test makes an empty callback answer true here and in mouseInputEnabled(), whereas
// isGeologyTab() and mouseInputChecked() answer false.
bool SectionViewWidget::isZahyouPaneVisible() const { return !Link.isZahyouPaneVisible || Link.isZahyouPaneVisible(); }
bool SectionViewWidget::mouseInputEnabled() const { return !Link.mouseInputEnabled || Link.mouseInputEnabled(); }
bool SectionViewWidget::mouseInputChecked() const { return Link.mouseInputChecked && Link.mouseInputChecked(); }
int16_t SectionViewWidget::currentLine() const { return Link.currentLine ? Link.currentLine() : int16_t{0}; }

int SectionViewWidget::activeRow(int16_t line) const
{
    // The line is clamped before it indexes the counts, so an out-of-range value reads the nearest
    // valid line. With 4 points stored the answer is 5.
    if (Link.activeRow)
        return Link.activeRow(line);
    // Without a sheet the next point is appended.
    return design_.ZahyouCount[static_cast<size_t>(std::clamp<int>(line, 0, ZahyouTable::kLines - 1))] + 1;
}

void SectionViewWidget::setActiveCell(int16_t line, int col, int row)
{
    if (Link.setActiveCell)
        Link.setActiveCell(line, col, row);
}

void SectionViewWidget::setPointCells(int16_t line, int row, double X, double Y, bool newPoint)
{
    if (Link.setPointCells)
        Link.setPointCells(line, row, X, Y, newPoint);
}

void SectionViewWidget::redraw() { ALL_Redraw(); }

void SectionViewWidget::pickRangeEnd(double X, double Y, int16_t inputFg)
{
    if (Link.pickRangeEnd)
        Link.pickRangeEnd(X, Y, inputFg);
}

void SectionViewWidget::checkDuplicate(int16_t line)
{
    if (Link.checkDuplicate)
        Link.checkDuplicate(line);
}

void SectionViewWidget::showReadout(const QString& text)
{
    if (Link.showReadout)
        Link.showReadout(text);
}

void SectionViewWidget::showPopup(float x, float y)
{
    // The point goes from surface coordinates to the viewport and then to the screen. popup()
    // returns at once, without waiting for a choice.
    const QPointF at = drawView_->toViewport(QPointF(x, y));
    popup_->popup(drawView_->viewport()->mapToGlobal(at.toPoint()));
}

void SectionViewWidget::viewGeometry(double& W, double& H, double& w, double& h) const
{
    // The capitals receive the visible area in pixels, the small letters the size of the surface's
    // coordinate window.
    W = drawView_->viewport()->width();
    H = drawView_->viewport()->height();
    w = surface_->coordinateWindow().width;
    h = surface_->coordinateWindow().height;
}

void SectionViewWidget::applyZoom(const sectionmouse::ZoomResult& z)
{
    surface_->setZoom(z.zoom);
    // Negative offsets are cut to zero: a scroll of -40 becomes 0.
    surface_->setScroll(std::max(0.0, z.scrollX), std::max(0.0, z.scrollY));
}

void SectionViewWidget::resetPointer() { drawView_->setPointerShape(QCursor(Qt::ArrowCursor)); }
