#pragma once
// What a preview window shows, to compare a preview that draws its pages as they are turned to
// with one that draws every page at once when it opens.
#include "reports/ui/frmpreview.h"
#include "reports/ui/vireoviewer.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace previewpages {

// The view as it is on the screen, after the events waiting.
inline QImage shown(reports::frmPreview& w)
{
    QApplication::processEvents();
    return w.VireoViewCtrl1->previewWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A page turn of the window: the buttons, or a jump straight to a page (first, last, any).
struct Turn {
    enum Kind { Next, Prev, Jump } kind;
    int page = 0; // for Jump
};

inline void turn(reports::frmPreview& w, const Turn& t)
{
    if (t.kind == Turn::Next)
        w.cmdNext->click();
    else if (t.kind == Turn::Prev)
        w.cmdPrev->click();
    else
        w.VireoViewCtrl1->setCurrentPage(t.page);
}

// Counts the pages a window's viewer draws, by page.
struct DrawCount {
    std::map<int, int> byPage;
    explicit DrawCount(reports::frmPreview& w)
    {
        QObject::connect(w.VireoViewCtrl1, &Vireovw80::Viewer::pageDrawn, [this](int page) { ++byPage[page]; });
    }
    int total() const
    {
        int n = 0;
        for (const auto& [page, times] : byPage)
            n += times;
        return n;
    }
};

// Opens the report of `load` in two windows of the same size, one drawing its pages as they are
// shown (keeping `kept` of them) and one drawing them all at once, walks both through `turns`
// and expects the same page on the same place after each turn. The pages turned to must look
// different from each other, so that a wrong page shown is seen.
template <typename Load>
void expectSamePagesOnDemand(const reports::BuilderTable& builders, Load load, int kept,
                             const std::vector<Turn>& turns)
{
    reports::frmPreview onDemand(builders), atOnce(builders);
    onDemand.VireoViewCtrl1->setPagesKept(kept);
    atOnce.VireoViewCtrl1->setPagesKept(0);
    for (reports::frmPreview* w : {&onDemand, &atOnce}) {
        ASSERT_TRUE(load(*w));
        w->resize(1000, 700);
        w->show();
        w->cboScale->setCurrentIndex(1); // 100 %: the page is taller than the view
    }
    const int pages = atOnce.VireoViewCtrl1->PageCount();
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(shown(onDemand) == shown(atOnce)) << "opened";
    // A page shown looks like no other page, by the turns the test walks.
    std::map<int, QImage> each;
    for (size_t i = 0; i < turns.size(); ++i) {
        turn(onDemand, turns[i]);
        turn(atOnce, turns[i]);
        const int page = atOnce.VireoViewCtrl1->CurrentPage();
        SCOPED_TRACE(testing::Message() << "turn " << i << " to page " << page);
        EXPECT_EQ(onDemand.VireoViewCtrl1->CurrentPage(), page);
        EXPECT_EQ(onDemand.lblPage->text(), atOnce.lblPage->text());
        EXPECT_TRUE(onDemand.VireoViewCtrl1->isPageDrawn(page));
        const QImage seen = shown(onDemand);
        EXPECT_TRUE(seen == shown(atOnce));
        each.emplace(page, seen);
    }
    for (const auto& [a, imageA] : each) {
        for (const auto& [b, imageB] : each) {
            if (a < b) {
                EXPECT_FALSE(imageA == imageB) << "pages " << a << " and " << b << " look the same";
            }
        }
    }
}

} // namespace previewpages
