#pragma once
// The report viewer of the print preview: Qt's print-preview widget showing a built report one
// page at a time, with the operations the preview calls (CurrentPage, PageCount, Zoom,
// NextPage, PrevPage, Refresh). A page is drawn when it is shown (turned to, or scrolled into
// the view), not before: the others hold their place blank. The pages drawn stay drawn, the
// last few shown of them (PagesKept), until the zoom or the report changes.
#include "reports/reportpages.h"

#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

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

    // How many pages stay drawn (the last shown first kept); 0 draws every page at once. The
    // pages of the view are drawn together, each page kept again with a page turned to: two
    // (the page and the one before it) make turning back and forth cost nothing and a turn to a
    // new page cost two pages.
    static constexpr int kPagesKept = 2;
    void setPagesKept(int pages) { pagesKept_ = pages; }
    int PagesKept() const { return pagesKept_; }
    // Whether the page (from 1) is drawn in the view now.
    bool isPageDrawn(int page) const;

    QPrintPreviewWidget* previewWidget() const { return preview_; }
    // The zoom the widget shows now (percent).
    double shownZoom() const;
    // Where the page (from 1) lies in the widget's view, in the view's pixels; empty when
    // there is no such page.
    QRect pageRectInView(int page) const;

signals:
    // A page (from 1) was drawn for the view.
    void pageDrawn(int page);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void paintPages(QPrinter* printer);
    // Draws the pages at the zoom set and shows the current page.
    void drawPages();
    // Scrolls the view to the top of the current page.
    void showPageTop();
    // Marks the pages to be drawn (from 1) as the last shown; true when one of them is not
    // drawn yet. The pages beyond PagesKept that were shown longest ago give up their drawing,
    // never one of these.
    bool want(const std::vector<int>& pages);
    // Draws the pages wanted now when the view is shown (else when it shows).
    void redraw();
    // The pages the view shows now, from 1.
    std::vector<int> pagesInView() const;
    // After a scroll: the pages that came into the view are drawn.
    void drawPagesInView();

    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    reports::ReportDocument doc_;
    int pageCount_ = 0;
    int current_ = 1;
    int zoom_ = 100;
    int renderedZoom_ = -1; // the zoom the pages were last drawn for
    bool stale_ = false;    // a document set while hidden, drawn when shown
    int pagesKept_ = kPagesKept;
    std::vector<int> kept_;   // the pages to draw (from 1), the last shown last
    std::vector<bool> drawn_; // by index from 0: drawn in the view now
    bool viewCheckQueued_ = false;
    bool drawing_ = false;
    int optionA_ = 0, optionB_ = 0;
};

} // namespace Vireovw80
