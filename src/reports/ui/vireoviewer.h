#pragma once
// The report viewer of the print preview: Qt's print-preview widget showing a built report one
// page at a time, with the operations the preview calls (CurrentPage, PageCount, Zoom,
// NextPage, PrevPage, Refresh).
#include "reports/reportpages.h"

#include <QRect>
#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace Vireovw80 {

class Viewer : public QWidget {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // The report to show (in place of the report file); from page 1.
    void setDocument(const reports::ReportDocument& doc);
    const reports::ReportDocument& document() const { return doc_; }

    int CurrentPage() const;
    void setCurrentPage(int page);
    int PageCount() const { return pageCount_; }
    void setPageCount(int count) { pageCount_ = count; }
    void setOptionA(int v) { optionA_ = v; }
    void setOptionB(int v) { optionB_ = v; }
    // Percent; takes effect at Refresh.
    int Zoom() const { return zoom_; }
    void setZoom(int percent) { zoom_ = percent; }
    void NextPage();
    void PrevPage();
    // Redraws at the zoom set.
    void Refresh();

    QPrintPreviewWidget* previewWidget() const { return preview_; }
    // The zoom the widget shows now (percent).
    double shownZoom() const;
    // Where the page (from 1) lies in the widget's view, in the view's pixels; empty when
    // there is no such page.
    QRect pageRectInView(int page) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void paintPages(QPrinter* printer);
    // Draws the pages at the zoom set and shows the current page.
    void drawPages();
    // Scrolls the view to the top of the current page.
    void showPageTop();

    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    reports::ReportDocument doc_;
    int pageCount_ = 0;
    int current_ = 1;
    int zoom_ = 100;
    int renderedZoom_ = -1; // the zoom the pages were last drawn for
    bool stale_ = false;    // a document set while hidden, drawn when shown
    int optionA_ = 0, optionB_ = 0;
};

} // namespace Vireovw80
