// The print preview on the offscreen platform: it opens on a built report with the zoom 100
// as ReportScale, turns pages with its label and buttons, zooms, prints through the print
// dialog's PDF printer under the wait window, and ends with a message naming a report it
// cannot build or a file it cannot print to.
#include "../briefshape.h"
#include "../reports_support.h"
#include "pdfcheck.h"
#include "previewpages.h"
#include "model/commands.h"
#include "platform/messages.h"
#include "platform/savefolders.h"
#include "platform/widgets/waitwindow.h"
#include "platform/windowrect.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/reportrender.h"
#include "reports/ui/vireoviewer.h"
#include "screens_support.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QKeyEvent>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QScrollBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace reports;
using pdfcheck::pdfPages;
using reporttest::fixture;

namespace {

struct Rig {
    BuilderTable table;
    int16_t scaleSeen = 0;
    msg::ScriptedMessages messages;
    Rig(int rows = 101)
    {
        table.setBuilder(0, [this, rows](Vireolib80::Report& r, const BuildArgs& a) {
            scaleSeen = a.ReportScale;
            return briefshape::build(r, rows, fixture(QStringLiteral("picture.png")));
        });
    }
};

// A report of one page: the rows form drawn once.
int16_t onePage(Vireolib80::Report& r, const BuildArgs&)
{
    r.setFormName(fixture(QStringLiteral("rows.vfm")));
    r.Start();
    r.DrawForm();
    r.NewPage();
    r.End();
    return 1;
}

frmPreview::PrinterChooser previewPdfPrinter(const QString& path)
{
    return [path](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

} // namespace

TEST(Preview, OpensOnABuiltReportAndTurnsItsPages)
{
    Rig rig;
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("印刷プレビュー"));
    EXPECT_EQ(rig.scaleSeen, 100);
    EXPECT_EQ(w.ReportScale(), 100);
    EXPECT_EQ(w.VireoViewCtrl1->previewWidget()->pageCount(), 4);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/4"));
    EXPECT_FALSE(w.cmdPrev->isEnabled());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_EQ(w.cboScale->currentIndex(), kZoomWholePage);
    for (int i = 0; i < 3; ++i)
        w.cmdNext->click();
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.4/4"));
    EXPECT_EQ(w.VireoViewCtrl1->previewWidget()->currentPage(), 4);
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.cmdPrev->isEnabled());
    w.cmdPrev->click();
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.3/4"));
    EXPECT_EQ(w.VireoViewCtrl1->previewWidget()->currentPage(), 3);
    EXPECT_TRUE(rig.messages.calls().empty());
}

TEST(Preview, AOnePageReportDisablesBothButtons)
{
    BuilderTable table;
    table.setBuilder(5, onePage);
    frmPreview w(table);
    ASSERT_TRUE(w.LoadReport(-1, 5, 0, 0));
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/1"));
    EXPECT_FALSE(w.cmdPrev->isEnabled());
    EXPECT_FALSE(w.cmdNext->isEnabled());
}

TEST(Preview, ZoomEntriesAndTheResizeRule)
{
    Rig rig(10);
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    // The viewer follows the resize rule: 200, 700 twips; width less 700, height less 1250.
    EXPECT_EQ(w.VireoViewCtrl1->geometry(), QRect(px(200), px(700), px(1200 * 15 - 700), px(800 * 15 - 1250)));
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), *w.CalcFitZoom(1));
    w.cboScale->setCurrentIndex(2);
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), 75.0);
    w.cboScale->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), 150.0);
    w.cboScale->setCurrentIndex(kZoomPageWidth);
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), *w.CalcFitZoom(0));
    EXPECT_GE(*w.CalcFitZoom(0), *w.CalcFitZoom(1));
    // A larger window refits the chosen entry.
    const double before = w.VireoViewCtrl1->shownZoom();
    w.resize(1340, 700);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), *w.CalcFitZoom(0));
    EXPECT_NE(w.VireoViewCtrl1->shownZoom(), before);
}

TEST(Preview, OpensAtTheTopOfPageOneAtEveryZoom)
{
    Rig rig;
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.resize(1366, 740);
    w.show();
    QApplication::processEvents();
    const QWidget* viewport = w.VireoViewCtrl1->previewWidget()->findChild<QAbstractScrollArea*>()->viewport();
    // The zoom of the opening, then the entries that make the page taller than the view.
    for (int entry : {int(kZoomWholePage), int(kZoomPageWidth), 0, 1, int(kZoomWholePage)}) {
        w.cboScale->setCurrentIndex(entry);
        QApplication::processEvents();
        const QRect page = w.VireoViewCtrl1->pageRectInView(1);
        ASSERT_FALSE(page.isNull());
        EXPECT_GE(page.top(), 0) << "entry " << entry << ": the page's top is above the view";
        EXPECT_LT(page.top(), viewport->height() / 4) << "entry " << entry;
        EXPECT_LE(page.left(), std::max(0, (viewport->width() - page.width()) / 2) + 1) << "entry " << entry;
    }
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/4"));
    saveSnapshot(&w, QStringLiteral("frmPreview_top"));
}

// A report loaded before the window shows draws its first page once, at the zoom the window
// opens with (not first at 100 and again at the fitted zoom), and no other page: a page is
// drawn when it is turned to (with the pages kept), and a page kept is shown again without
// drawing. A zoom
// asked for draws the pages drawn again, the same zoom does not, and a report loaded into the
// shown window is drawn at once from its first page.
TEST(Preview, OpensWithItsFirstPageDrawnOnceAndDrawsAPageWhenItIsTurnedTo)
{
    Rig rig(101);
    frmPreview w(rig.table);
    previewpages::DrawCount draws(w);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    EXPECT_EQ(draws.total(), 0);
    w.resize(1366, 740);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(draws.byPage, (std::map<int, int>{{1, 1}}));
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), *w.CalcFitZoom(1));
    EXPECT_EQ(w.VireoViewCtrl1->previewWidget()->pageCount(), 4); // the pages not drawn keep their place
    EXPECT_FALSE(w.VireoViewCtrl1->pageRectInView(1).isNull());
    EXPECT_TRUE(w.VireoViewCtrl1->isPageDrawn(1));
    EXPECT_FALSE(w.VireoViewCtrl1->isPageDrawn(2));
    w.cboScale->setCurrentIndex(kZoomWholePage);
    QApplication::processEvents();
    EXPECT_EQ(draws.total(), 1);
    w.cmdNext->click();
    QApplication::processEvents();
    EXPECT_EQ(w.VireoViewCtrl1->previewWidget()->currentPage(), 2);
    // The viewer's pages are drawn together: the page kept is drawn again with the new one.
    EXPECT_EQ(draws.byPage, (std::map<int, int>{{1, 2}, {2, 1}}));
    EXPECT_TRUE(w.VireoViewCtrl1->isPageDrawn(1));
    EXPECT_FALSE(w.VireoViewCtrl1->isPageDrawn(3));
    // Back to a page drawn before: nothing is drawn.
    const int before = draws.total();
    w.cmdPrev->click();
    w.cmdNext->click();
    QApplication::processEvents();
    EXPECT_EQ(draws.total(), before);
    // Another zoom draws the pages kept for it, none other.
    w.cboScale->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.VireoViewCtrl1->shownZoom(), 100.0);
    EXPECT_EQ(draws.byPage, (std::map<int, int>{{1, 3}, {2, 2}}));
    // Loaded again while shown: drawn at once, from page 1.
    draws.byPage.clear();
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(draws.byPage, (std::map<int, int>{{1, 1}}));
    EXPECT_EQ(w.VireoViewCtrl1->previewWidget()->currentPage(), 1);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/4"));
}

// Every page turned to on demand, with the buttons and by jumps to the first, the last and
// any page, shows what the viewer drawing all pages at once shows there; also when it keeps
// fewer pages than the report has, so that pages given up are drawn again when they return.
TEST(Preview, PagesDrawnWhenTurnedToAreThePagesDrawnAllAtOnce)
{
    using previewpages::Turn;
    Rig rig(101);
    const std::vector<Turn> turns = {{Turn::Next}, {Turn::Next}, {Turn::Next}, {Turn::Prev}, {Turn::Jump, 1},
                                     {Turn::Jump, 4},  {Turn::Prev}, {Turn::Jump, 2}, {Turn::Jump, 1}, {Turn::Next}};
    for (int kept : {Vireovw80::Viewer::kPagesKept, 8, 1}) {
        SCOPED_TRACE(kept);
        previewpages::expectSamePagesOnDemand(
            rig.table, [](frmPreview& w) { return w.LoadReport(-1, 0, 0, 0); }, kept, turns);
    }
}

// A page scrolled into the view is drawn once the scrolling settles; pages scrolled past
// without being seen are not.
TEST(Preview, APageScrolledIntoTheViewIsDrawn)
{
    Rig rig(101);
    frmPreview w(rig.table);
    previewpages::DrawCount draws(w);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.resize(1366, 740);
    w.show();
    w.cboScale->setCurrentIndex(1);
    QApplication::processEvents();
    auto* bar = w.VireoViewCtrl1->previewWidget()->findChild<QAbstractScrollArea*>()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(w.VireoViewCtrl1->isPageDrawn(4));
    EXPECT_EQ(draws.byPage[4], 1);
    EXPECT_EQ(draws.byPage.count(2), 0u);
    const QImage scrolled = previewpages::shown(w);
    // The same view as the viewer that drew every page at once.
    frmPreview all(rig.table);
    all.VireoViewCtrl1->setPagesKept(0);
    ASSERT_TRUE(all.LoadReport(-1, 0, 0, 0));
    all.resize(1366, 740);
    all.show();
    all.cboScale->setCurrentIndex(1);
    QApplication::processEvents();
    auto* allBar = all.VireoViewCtrl1->previewWidget()->findChild<QAbstractScrollArea*>()->verticalScrollBar();
    allBar->setValue(allBar->maximum());
    EXPECT_EQ(previewpages::shown(all), scrolled);
}

TEST(Preview, APrinterThatCannotPrintPointsToThePdfOfThePreview)
{
    Rig rig(3);
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.setDirectPrinterChooser([](QPrinter& printer, QWidget*) {
        printer.setPrinterName(QStringLiteral("存在しないプリンタ"));
        return true;
    });
    EXPECT_FALSE(w.NotShowForm(0, 0, 0));
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    const QString text = rig.messages.calls()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("プリンタ「"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("印刷プレビューの「印刷」"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PDF"))) << text.toStdString();
}

TEST(Preview, APictureShownSmallKeepsItsThinLines)
{
    // A section picture of 1800 pixels with a slanting line, in a 10 cm frame, shown at 96 dpi
    // (about the whole page on the screen): every row of the frame crossed by the line shows it
    // in its own colour, where taking every fifth pixel would leave dots and an average would
    // fade a line of one pixel into the white. The fitted section picture draws its lines one
    // pixel wide, its anchors blue.
    struct Case {
        const char* what;
        double penWidth;
        QColor colour;
    };
    const Case cases[] = {{"black, 3 pixels", 3, Qt::black}, {"black, 1 pixel", 1, Qt::black}, {"blue, 1 pixel", 1, Qt::blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture(1800, 1800, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter p(&picture);
            p.setPen(QPen(c.colour, c.penWidth));
            p.drawLine(QPointF(100, 300), QPointF(1700, 1500));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        ReportPage page;
        page.images.push_back({Box{1000, 1000, 10000, 10000}, png, QStringLiteral("Picture"), QImage()});

        const double dpi = 96.0;
        QImage screen(qRound(kA4Short / kUnitsPerInch * dpi), qRound(kA4Long / kUnitsPerInch * dpi),
                      QImage::Format_RGB32);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            RenderPage(p, page, dpi / kUnitsPerInch, dpi);
        }
        const double px = dpi / kUnitsPerInch;
        const int left = qRound(1000 * px), width = qRound(10000 * px);
        // The line runs from 1/6 to 5/6 of the picture's height (300 to 1500 of 1800).
        const int first = qRound(1000 * px + width * 320.0 / 1800), last = qRound(1000 * px + width * 1480.0 / 1800);
        int missing = 0;
        for (int y = first; y <= last; ++y) {
            // The pixel of the row nearest the line's colour: no farther from it than a quarter
            // of the white's distance.
            const int white = (255 - c.colour.red()) + (255 - c.colour.green()) + (255 - c.colour.blue());
            int nearest = 1000;
            for (int x = left; x < left + width; ++x) {
                const QColor p = QColor::fromRgb(screen.pixel(x, y));
                nearest = std::min(nearest, std::abs(p.red() - c.colour.red()) + std::abs(p.green() - c.colour.green())
                                                + std::abs(p.blue() - c.colour.blue()));
            }
            if (4 * nearest > white)
                ++missing;
        }
        EXPECT_EQ(missing, 0) << "rows of " << (last - first + 1) << " without the line";
    }
}

TEST(Preview, APictureShownSmallIsReducedFromItsColoursAsQtMakesThemOpaque)
{
    // A picture of another format than RGB32 (a PNG with translucent pixels decodes to ARGB32,
    // one of few colours to an indexed picture) is reduced from its pixels as Qt converts them
    // to RGB32: on the screen it is the very picture its RGB32 conversion gives.
    QImage argb(900, 600, QImage::Format_ARGB32);
    argb.fill(Qt::transparent);
    {
        QPainter p(&argb);
        p.fillRect(QRect(0, 0, 900, 300), QColor(255, 255, 255));
        p.setPen(QPen(QColor(0, 0, 255, 128), 1));
        for (int x = 0; x < 900; x += 7)
            p.drawLine(QPoint(x, 0), QPoint(900 - x, 599));
        p.fillRect(QRect(100, 350, 300, 100), QColor(200, 30, 30, 60));
    }
    QImage indexed = argb.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    struct Case {
        const char* what;
        QImage picture;
    };
    const Case cases[] = {{"translucent ARGB32", argb}, {"indexed", indexed}};
    auto pngOf = [](const QImage& image) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    };
    auto shown = [](const QByteArray& png) {
        ReportPage page;
        page.images.push_back({Box{1000, 1000, 6000, 4000}, png, QStringLiteral("Picture"), QImage()});
        const double dpi = 96.0;
        QImage screen(qRound(9000 / kUnitsPerInch * dpi), qRound(6000 / kUnitsPerInch * dpi), QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter p(&screen);
        RenderPage(p, page, dpi / kUnitsPerInch, dpi);
        return screen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray png = pngOf(c.picture);
        ASSERT_NE(QImage::fromData(png).format(), QImage::Format_RGB32);
        const QImage opaque = QImage::fromData(png).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(opaque.format(), QImage::Format_RGB32);
        const QByteArray opaquePng = pngOf(opaque);
        ASSERT_EQ(QImage::fromData(opaquePng).format(), QImage::Format_RGB32);
        const QImage a = shown(png), b = shown(opaquePng);
        EXPECT_TRUE(a == b);
        // The picture is on the screen, reduced (not white).
        EXPECT_NE(a.pixel(qRound(2000 / kUnitsPerInch * 96), qRound(1500 / kUnitsPerInch * 96)), qRgb(255, 255, 255));
    }
}

TEST(Preview, APictureInMemoryIsDrawnAsItsPngFileWouldBe)
{
    // The brief report's section picture comes in memory, in the format its PNG reads back as:
    // on the screen (reduced, at two zooms, each twice: the reduction kept) and at full size (as
    // the print and the PDF draw it) the page is the very page its PNG gives.
    QImage picture(1800, 1800, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::blue, 1));
        for (int x = 0; x < 1800; x += 37)
            p.drawLine(QPointF(x, 0), QPointF(1800 - x, 1799));
        p.setPen(QPen(QColor(120, 60, 20), 3));
        p.drawEllipse(QPointF(900, 900), 500, 300);
    }
    picture.convertTo(QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    ASSERT_TRUE(QImage::fromData(png) == picture);
    auto shown = [](const PageImage& image, double dpi, double imageDpi) {
        ReportPage page;
        page.images.push_back(image);
        QImage screen(qRound(12000 / kUnitsPerInch * dpi), qRound(12000 / kUnitsPerInch * dpi), QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter p(&screen);
        RenderPage(p, page, dpi / kUnitsPerInch, imageDpi);
        return screen;
    };
    const PageImage fromFile{Box{1000, 1000, 10000, 10000}, png, QStringLiteral("IMAGE"), QImage()};
    const PageImage inMemory{Box{1000, 1000, 10000, 10000}, QByteArray(), QStringLiteral("IMAGE"), picture};
    for (const double dpi : {96.0, 150.0}) {
        SCOPED_TRACE(dpi);
        const QImage expected = shown(fromFile, dpi, dpi);
        EXPECT_TRUE(shown(inMemory, dpi, dpi) == expected);
        EXPECT_TRUE(shown(inMemory, dpi, dpi) == expected) << "drawn again from the kept reduction";
    }
    EXPECT_TRUE(shown(inMemory, 300, 0) == shown(fromFile, 300, 0));
}

TEST(Preview, ATextFarWiderThanItsFieldWrapsAtItsOwnSize)
{
    // The ink of a text drawn in a field as wide as the text, and in fields of 90 % and 40 %
    // of that: narrowed a little, it keeps its height; far wider than its field, it wraps onto
    // two lines at its own size (never smaller) and stays inside its field.
    const QString text = QStringLiteral("鋼材加工・組立・挿入（SEEE F70TA）");
    const double dpi = 300.0, px = dpi / kUnitsPerInch;
    const TextFont font{QStringLiteral("ＭＳ 明朝"), 10.0};
    const QFontMetricsF fm(ReportQFont(font));
    // The text's width in 0.01 mm, with a little room.
    const double full = fm.horizontalAdvance(text) / fm.fontDpi() * kUnitsPerInch * 1.05;
    auto ink = [&](double fieldWidth) {
        ReportPage page;
        PageText t;
        t.box = Box{500, 500, fieldWidth, 800};
        t.text = text;
        t.font = font;
        page.texts.push_back(t);
        QImage img(qRound(kA4Short * px), qRound(2000 * px), QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(dpi / 0.0254)); // the fonts in points at the page's resolution
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        img.fill(Qt::white);
        {
            QPainter p(&img);
            RenderPage(p, page, px);
        }
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect wide = ink(full), little = ink(full * 0.9), far = ink(full * 0.4);
    ASSERT_FALSE(wide.isEmpty());
    EXPECT_NEAR(little.height(), wide.height(), 2);
    EXPECT_LE(far.right(), qRound((500 + full * 0.4) * px) + 1);
    // Two lines of characters as tall as the text's own.
    EXPECT_GT(far.height(), wide.height() * 1.6);
    // Inside the field's height.
    EXPECT_GE(far.top(), qRound(500 * px));
    EXPECT_LE(far.bottom(), qRound(1300 * px));
}

TEST(Preview, PrintsThroughThePdfPrinterUnderTheWaitWindow)
{
    Rig rig;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("簡易報告書.pdf"));
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.show();
    w.cmdNext->click();
    w.setPrinterChooser(previewPdfPrinter(pdf));
    bool waited = false;
    QTimer::singleShot(0, [&waited] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<Hourglass2::WaitWindow*>(t) && t->isVisible())
                waited = true;
    });
    w.cmdPrint->click();
    EXPECT_TRUE(waited);
    EXPECT_EQ(pdfPages(pdf), 4);
    EXPECT_EQ(w.VireoViewCtrl1->CurrentPage(), 1);
    EXPECT_EQ(w.lblPage->text(), QStringLiteral("P.1/4"));
    EXPECT_TRUE(w.isVisible()); // printing leaves the window open
    EXPECT_TRUE(rig.messages.calls().empty());
}

TEST(Preview, CancelInTheWaitWindowLeavesNoFile)
{
    Rig rig;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.show();
    w.setPrinterChooser(previewPdfPrinter(pdf));
    QTimer::singleShot(0, [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<Hourglass2::WaitWindow*>(t); wait && wait->isVisible())
                wait->cancelButton()->click();
    });
    EXPECT_FALSE(w.PrintReport());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(rig.messages.calls().empty()) << "a cancel is no failure";
}

TEST(Preview, APrinterErrorEndsPrintingWithAMessageNamingIt)
{
    Rig rig(3);
    frmPreview w(rig.table);
    ASSERT_TRUE(w.LoadReport(-1, 0, 0, 0));
    w.setPrinterChooser(previewPdfPrinter(QStringLiteral("/nonexistent-folder/印刷.pdf")));
    EXPECT_FALSE(w.PrintReport());
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_TRUE(rig.messages.calls()[0].text.contains(QStringLiteral("印刷.pdf")))
        << rig.messages.calls()[0].text.toStdString();
}

TEST(Preview, AReportThatCannotBeBuiltIsNotShown)
{
    msg::ScriptedMessages messages;
    BuilderTable table;
    table.setBuilder(1, [](Vireolib80::Report& r, const BuildArgs&) -> int16_t {
        r.Start();
        r.setFormName(fixture(QStringLiteral("rows.vfm")));
        r.SetFieldText(QStringLiteral("HariHaba"), QStringLiteral("0.30"));
        r.End();
        return 1;
    });
    frmPreview w(table);
    EXPECT_FALSE(w.LoadReport(0, 1, 1, 0));
    EXPECT_FALSE(w.LoadReport(-1, 3, 0, 0)); // no builder yet
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("HariHaba")));
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("rows.vfm")));
    EXPECT_EQ(messages.calls()[1].text, QStringLiteral("座標一覧表を作成する処理が組み込まれていないため、印刷できません。"));
    // ShowForm refuses the same way and returns without showing the window.
    w.ShowForm(-1, 6, 0, 0);
    EXPECT_EQ(messages.calls().size(), 3u);
    EXPECT_FALSE(w.isVisible());
}

TEST(Preview, NotShowFormPrintsWithoutShowingTheWindow)
{
    Rig rig(38);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("direct.pdf"));
    frmPreview w(rig.table);
    w.setDirectPrinterChooser(previewPdfPrinter(pdf));
    EXPECT_TRUE(w.NotShowForm(0, 0, 0));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rig.scaleSeen, 100);
    EXPECT_EQ(pdfPages(pdf), 3);
}

TEST(Preview, OpenedFromAModalWindowIsTheModalWindowOnTopAndItsButtonsWork)
{
    Rig rig;
    QDialog owner;
    owner.setWindowTitle(QStringLiteral("自動計算結果"));
    owner.resize(640, 480);
    QWidget* parent = nullptr;
    bool maximized = false;
    QString turned;
    bool ownerOnTopAfter = false;
    QTimer::singleShot(0, &owner, [&] {
        // Only a modal preview is the modal window on top; a preview left open is closed
        // so that a failing run ends.
        whenShown<frmPreview>([&](frmPreview* p) {
            parent = p->parentWidget();
            maximized = p->isMaximized();
            p->cmdNext->click();
            turned = p->lblPage->text();
            p->cmdClose->click();
        });
        QTimer::singleShot(10000, &owner, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<frmPreview*>(w); p && p->isVisible())
                    p->close();
        });
        frmPreview preview(rig.table, &owner);
        preview.ShowForm(-1, 0, 0, 0);
        ownerOnTopAfter = QApplication::activeModalWidget() == &owner;
        owner.reject();
    });
    owner.exec();
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(turned, QStringLiteral("P.2/4"));
    EXPECT_TRUE(ownerOnTopAfter);
}

TEST(WaitWindow, CancelIsToldOnceAndEnterPressesNothing)
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    Hourglass2::WaitWindow wait;
    int told = 0;
    QObject::connect(&wait, &Hourglass2::WaitWindow::OnCancelButtonClicked, [&told] { ++told; });
    wait.Show(&owner);
    EXPECT_TRUE(wait.isVisible());
    wait.setProgress(2, 4);
    EXPECT_EQ(wait.progressBar()->value(), 2);
    EXPECT_EQ(wait.progressBar()->maximum(), 4);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&wait, &enter);
    EXPECT_EQ(told, 0);
    wait.cancelButton()->click();
    wait.cancelButton()->click();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(wait.cancelled());
    wait.Close();
    EXPECT_FALSE(wait.isVisible());
}

// The print dialog proposes the PDF in the project's folder under the report's name, then in
// the folder the last PDF went to, instead of its own choice of the working or home folder; a
// file the printer names already stays.
TEST(Preview, ThePrintDialogProposesThePdfInTheProjectsFolder)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("現場"));
    const QString out = dir.filePath(QStringLiteral("成果"));
    QDir().mkpath(project);
    QDir().mkpath(out);
    savefolders::SaveFolders folders;
    folders.projectFile = [&] { return project + QStringLiteral("/現場.tw16"); };
    const auto proposed = [&folders](QPrinter& printer) {
        QPrintDialog dialog(&printer);
        reports::ProposePdfFile(dialog, printer, folders);
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        return file ? file->text() : QStringLiteral("<no file box>");
    };
    QPrinter printer;
    printer.setDocName(QStringLiteral("工事費一覧表"));
    EXPECT_EQ(proposed(printer), project + QStringLiteral("/工事費一覧表.pdf"));
    folders.Remember(savefolders::Kind::Pdf, out + QStringLiteral("/前回.pdf"));
    EXPECT_EQ(proposed(printer), out + QStringLiteral("/工事費一覧表.pdf"));
    QPrinter named;
    named.setOutputFileName(dir.filePath(QStringLiteral("指定.pdf")));
    EXPECT_EQ(proposed(named), dir.filePath(QStringLiteral("指定.pdf")));
}

// The print dialog proposes the PDF under the report's name: the quantity list as its title and
// its workbook call it, 「数量計算一覧表」, the sheets 「数量計算書」.
TEST(Preview, TheQuantityReportsAreProposedUnderTheirTitles)
{
    const struct {
        int16_t type;
        QString name;
    } cases[] = {
        {static_cast<int16_t>(commands::ReportType::QuantitySheets), QStringLiteral("数量計算書")},
        {static_cast<int16_t>(commands::ReportType::QuantityList), QStringLiteral("数量計算一覧表")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        BuilderTable table;
        table.setBuilder(c.type, onePage);
        msg::ScriptedMessages messages;
        frmPreview w(table);
        ASSERT_TRUE(w.LoadReport(-1, c.type, 0, 0));
        QString proposed;
        w.setPrinterChooser([&proposed](QPrinter& printer, QWidget*) {
            proposed = printer.docName();
            return false; // the engineer cancels the dialog
        });
        w.cmdPrint->click();
        EXPECT_EQ(proposed, c.name);
        EXPECT_TRUE(messages.calls().empty());
    }
}
