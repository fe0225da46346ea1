#include "reports/ui/vireoviewer.h"

#include "reports/ui/reportrender.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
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
    // A page scrolled into the view is drawn then, once the scrolling has settled.
    if (auto* view = preview_->findChild<QGraphicsView*>())
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (viewCheckQueued_ || drawing_)
                return;
            viewCheckQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                viewCheckQueued_ = false;
                drawPagesInView();
            });
        });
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
    const double shownDpi = std::max(preview_->zoomFactor() * preview_->logicalDpiY() * preview_->devicePixelRatioF(), 24.0);
    const size_t count = doc_.pages.size();
    std::vector<bool> draw(count, pagesKept_ <= 0);
    outputs::Outcome outcome = outputs::Outcome::Failed;
    if (pagesKept_ <= 0) {
        outcome = reports::RenderDocument(*printer, doc_, {}, shownDpi);
    } else {
        for (int page : kept_)
            if (page >= 1 && static_cast<size_t>(page) <= count)
                draw[static_cast<size_t>(page - 1)] = true;
        outcome = reports::RenderChosenPages(*printer, doc_, draw, shownDpi);
    }
    // Pages the preview could not draw on are not drawn: none is told as shown.
    if (outcome != outputs::Outcome::Done)
        draw.assign(count, false);
    drawn_ = draw;
    for (size_t i = 0; i < count; ++i)
        if (draw[i])
            emit pageDrawn(static_cast<int>(i) + 1);
}

void Viewer::drawPages()
{
    drawing_ = true;
    preview_->updatePreview();
    preview_->setCurrentPage(current_);
    drawing_ = false;
}

bool Viewer::isPageDrawn(int page) const
{
    return page >= 1 && static_cast<size_t>(page) <= drawn_.size() && drawn_[static_cast<size_t>(page - 1)];
}

bool Viewer::want(const std::vector<int>& pages)
{
    bool missing = false;
    for (int page : pages) {
        if (page < 1 || page > doc_.pageCount())
            continue;
        missing = missing || !isPageDrawn(page);
        kept_.erase(std::remove(kept_.begin(), kept_.end(), page), kept_.end());
        kept_.push_back(page);
    }
    const size_t keep = std::max(static_cast<size_t>(std::max(pagesKept_, 1)), pages.size());
    for (auto it = kept_.begin(); kept_.size() > keep && it != kept_.end();) {
        if (std::find(pages.begin(), pages.end(), *it) == pages.end())
            it = kept_.erase(it);
        else
            ++it;
    }
    return missing;
}

void Viewer::redraw()
{
    if (!preview_->isVisible()) {
        stale_ = true; // drawn when shown
        return;
    }
    // The view stays where it was: only the pages' drawings change.
    auto* view = preview_->findChild<QGraphicsView*>();
    const int v = view ? view->verticalScrollBar()->value() : 0;
    const int h = view ? view->horizontalScrollBar()->value() : 0;
    drawing_ = true;
    preview_->updatePreview();
    if (view) {
        view->verticalScrollBar()->setValue(v);
        view->horizontalScrollBar()->setValue(h);
    }
    drawing_ = false;
}

std::vector<int> Viewer::pagesInView() const
{
    std::vector<int> shown;
    auto* view = preview_->findChild<QGraphicsView*>();
    if (!view)
        return shown;
    const QRect area = view->viewport()->rect();
    for (int page = 1; page <= doc_.pageCount(); ++page) {
        const QRect r = pageRectInView(page);
        if (!r.isNull() && r.intersects(area))
            shown.push_back(page);
    }
    return shown;
}

void Viewer::drawPagesInView()
{
    if (!preview_->isVisible() || stale_ || pagesKept_ <= 0)
        return;
    if (want(pagesInView()))
        redraw();
}

void Viewer::setDocument(const reports::ReportDocument& doc)
{
    doc_ = doc;
    current_ = 1;
    kept_.clear();
    drawn_.clear();
    want({1});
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
    drawPagesInView();
}

int Viewer::CurrentPage() const
{
    return current_;
}

void Viewer::setCurrentPage(int page)
{
    current_ = page;
    if (want({page}))
        redraw();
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
        if (preview_->isVisible()) {
            drawing_ = true;
            preview_->updatePreview(); // the pictures for the new zoom
            drawing_ = false;
        } else {
            stale_ = true; // drawn when shown
        }
    }
    preview_->setCurrentPage(current_);
    showPageTop();
    drawPagesInView(); // a smaller zoom may show more of the pages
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
