#include "reports/ui/vireoviewer.h"

#include "reports/ui/reportrender.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Vireovw80 {

Viewer::Viewer(QWidget* parent) : QWidget(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printer_->setFullPage(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(1.0);
    v->addWidget(preview_);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &Viewer::paintPages);
}

Viewer::~Viewer()
{
    delete preview_; // before the printer it paints on
    preview_ = nullptr;
}

void Viewer::paintPages(QPrinter* printer)
{
    // The pictures at the resolution the pages are shown with, reduced from their full
    // resolution with every pixel counted: scaled down as the view draws, their thin lines
    // would break into dots.
    renderedZoom_ = qRound(preview_->zoomFactor() * 100.0);
    stale_ = false;
    const double shownDpi = preview_->zoomFactor() * preview_->logicalDpiY() * preview_->devicePixelRatioF();
    reports::RenderDocument(*printer, doc_, {}, std::max(shownDpi, 24.0));
}

void Viewer::drawPages()
{
    preview_->updatePreview();
    preview_->setCurrentPage(current_);
}

void Viewer::setDocument(const reports::ReportDocument& doc)
{
    doc_ = doc;
    current_ = 1;
    // A window loading its report before it shows draws the pages once, when shown, at the
    // zoom it shows them with.
    if (preview_->isVisible()) {
        drawPages();
    } else {
        stale_ = true;
        renderedZoom_ = -1;
    }
}

void Viewer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (stale_)
        drawPages();
    showPageTop();
}

int Viewer::CurrentPage() const
{
    return current_;
}

void Viewer::setCurrentPage(int page)
{
    current_ = page;
    preview_->setCurrentPage(page);
}

void Viewer::NextPage()
{
    if (current_ < doc_.pageCount())
        setCurrentPage(current_ + 1);
}

void Viewer::PrevPage()
{
    if (current_ > 1)
        setCurrentPage(current_ - 1);
}

void Viewer::Refresh()
{
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(zoom_ / 100.0);
    if ((renderedZoom_ != zoom_ && doc_.pageCount() > 0) || stale_) {
        if (preview_->isVisible())
            preview_->updatePreview(); // the pictures for the new zoom
        else
            stale_ = true; // drawn when shown
    }
    preview_->setCurrentPage(current_);
    showPageTop();
}

QRect Viewer::pageRectInView(int page) const
{
    auto* view = preview_->findChild<QGraphicsView*>();
    if (!view || !view->scene() || page < 1)
        return {};
    // The pages are the scene's top-level items, one under the other.
    std::vector<QGraphicsItem*> pages;
    for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem())
            pages.push_back(item);
    std::sort(pages.begin(), pages.end(),
              [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->pos().y() < b->pos().y(); });
    if (page > static_cast<int>(pages.size()))
        return {};
    const QGraphicsItem* item = pages[static_cast<size_t>(page - 1)];
    return view->mapFromScene(item->mapToScene(item->boundingRect())).boundingRect();
}

void Viewer::showPageTop()
{
    // The widget keeps the point it showed when the zoom changes, which leaves a new zoom in the
    // middle of the page: the shown page is scrolled to its top and left edge instead.
    auto* view = preview_->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return;
    const QRect shown = pageRectInView(current_);
    if (shown.isNull())
        return;
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    v->setValue(v->value() + shown.top());
    if (shown.width() > view->viewport()->width())
        h->setValue(h->value() + shown.left());
}

double Viewer::shownZoom() const
{
    return preview_->zoomFactor() * 100.0;
}

} // namespace Vireovw80
