#include "reports/ui/vireoviewer.h"

#include "reports/ui/reportrender.h"

#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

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
    reports::RenderDocument(*printer, doc_);
}

void Viewer::setDocument(const reports::ReportDocument& doc)
{
    doc_ = doc;
    current_ = 1;
    preview_->updatePreview();
    preview_->setCurrentPage(1);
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
    preview_->setCurrentPage(current_);
}

double Viewer::shownZoom() const
{
    return preview_->zoomFactor() * 100.0;
}

} // namespace Vireovw80
