// The first preview of a freshly started program, as bench_firstpreview runs it once per
// iteration: the program's start as its main function makes it (the application object, the
// Japanese texts, the windows, the start on the project named on the command line, the main
// window shown, then the making of the report fonts' copies begun on their thread), the
// project's search from the section screen as the engineer runs it (conditions, search of every
// pattern, result list), and then, `delay` ms after the main window was shown, the one click
// measured:
//
//   brief     the brief report (簡易報告書) from the section screen's result pane, after a
//             pattern of the list was ticked and drawn;
//   costlist  the cost list (工事費一覧表) from the result list;
//
// or, without a search, a side road of the main window, timed from the click to the window it
// opens shown and painted once:
//
//   reactionresult    反力体計算 up to its result window;
//   reactionreport    the 計算書 of that result window, to its preview's first page shown (the
//                     single design run first, アンカー工計算 → 計算 → OK, and the result
//                     window opened, before the clock starts);
//   reactionsettings  反力体設定;
//   anchorsettings    アンカー設定;
//   anchorcalc        アンカー工計算 → 計算 up to its results (the window アンカー工計算 opened
//                     and the values the sample leaves empty given before the clock starts);
//   sectionscreen     自動計算 up to the section screen shown and painted with the project's
//                     section (the screen is made at this first click).
//
// Arguments: <report or side road> <delay ms> <project file>. The delay counts from the start's
// end, so the search runs inside it: a click due before the list is ready comes as soon as it is.
// Writes one line to stdout:
//
//   painted_ms=<click to the first page painted> ready_ms=<start's end to the click>
//   pages=<the report's pages> fonts=<report font copies registered at the click>
//   user_ms=, system_ms=, faults=<the process's user and system time and its minor page
//   faults from the click to the paint (every thread)> peak_mb=<the process's peak resident
//   memory, MiB, when the child ends>
//
// and exits 0, or names what failed on stderr and exits 1. With TELVOR_FIRSTPREVIEW_SNAPSHOT
// set to a file name, the preview (or the window of a side road) is saved there as a picture
// when it was painted.
// The click is the function firstPreviewClick (for callgrind's --toggle-collect): the preview's
// modal loop runs inside it until the first page was painted. The section screen's click
// returns once the screen is shown; its first paint is the function firstScreenPaint, so that
// --toggle-collect=firstPreviewClick --toggle-collect=firstScreenPaint counts both.
#include "../../support/gridclicks.h"
#include "../../support/previewpaint.h"
#include "../../support/singledesignwalk.h"
#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "conditions/ui/autocal.h"
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "links/trelinlibrary.h"
#include "platform/messages.h"
#include "platform/widgets/japaneseui.h"
#include "platform/widgets/spreadgrid.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/reportfontfiles.h"
#include "reports/ui/vireoviewer.h"
#include "results/kekkaform.h"
#include "results/ui/frmkekka.h"
#include "section/ui/coordinate_input.h"
#include "shell/engineobjects.h"
#include "shell/program.h"
#include "shell/programstate.h"
#include "shell/projectaccess.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "firstpreview: %s\n", what);
    return 1;
}

// Calls `act` on the window of type D once it is the modal window on top (polled between events).
template <class D>
void whenOnTop(std::function<void(D*)> act, int seconds = 120)
{
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            act(d);
            return;
        }
        if (since->elapsed() > seconds * 1000) {
            std::fprintf(stderr, "firstpreview: a window did not come up\n");
            std::exit(1);
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Runs the events until `ms` have passed on `clock`.
void waitUntil(const QElapsedTimer& clock, qint64 ms)
{
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The process's peak resident memory so far, MiB.
double peakMb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

// The process's processor time (user and system, ms) and its minor page faults so far.
struct Usage {
    double userMs = 0, systemMs = 0;
    long faults = 0;
    static Usage now()
    {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        Usage u;
        u.userMs = static_cast<double>(r.ru_utime.tv_sec) * 1e3 + static_cast<double>(r.ru_utime.tv_usec) / 1e3;
        u.systemMs = static_cast<double>(r.ru_stime.tv_sec) * 1e3 + static_cast<double>(r.ru_stime.tv_usec) / 1e3;
        u.faults = r.ru_minflt;
        return u;
    }
};

// The preview's first page painted: its view painted with the current page drawn. Then the time
// is taken and the preview closed, between events.
class FirstPaint : public QObject {
public:
    FirstPaint(reports::frmPreview& preview, const QElapsedTimer& click, double& painted, Usage& atPaint)
        : preview_(&preview), click_(click), painted_(painted), atPaint_(atPaint)
    {
        if (auto* view = preview.VireoViewCtrl1->previewWidget()->findChild<QGraphicsView*>())
            view->viewport()->installEventFilter(this);
    }

    int pages() const { return pages_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_ && preview_) {
            Vireovw80::Viewer* v = preview_->VireoViewCtrl1;
            if (v->isVisible() && v->isPageDrawn(v->CurrentPage())) {
                seen_ = true;
                pages_ = v->PageCount();
                QTimer::singleShot(0, preview_, [this] { // after this paint
                    painted_ = static_cast<double>(click_.nsecsElapsed()) / 1e6;
                    atPaint_ = Usage::now();
                    if (const QByteArray shot = qgetenv("TELVOR_FIRSTPREVIEW_SNAPSHOT"); !shot.isEmpty())
                        preview_->grab().save(QString::fromLocal8Bit(shot));
                    preview_->cmdClose->click();
                });
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<reports::frmPreview> preview_;
    const QElapsedTimer& click_;
    double& painted_;
    Usage& atPaint_;
    bool seen_ = false;
    int pages_ = 0;
};

// The measured click: the preview's button pressed; returns once the preview has closed again.
__attribute__((noinline)) void firstPreviewClick(QAbstractButton* button, QElapsedTimer& click)
{
    click.start();
    button->click();
}

// A click on the tick box of a displayed row of the result list, as the mouse gives it.
void tickListRow(resultsui::frmKekka* list, int row)
{
    gridclicks::PressTickBox(*list->SpreadBaseList, row);
}

// The first displayed row whose pattern was designed without a status text.
int designedRow(resultsui::frmKekka* list, const Design& d)
{
    for (int row = 1; row <= list->SpreadBaseList->maxRows(); ++row) {
        const int index = list->SpreadBaseList->text(results::col::ResultIndex, row).toInt();
        if (index >= 0 && index < d.Results.KekkaMasterCount
            && d.Results.KekkaMasterList[static_cast<size_t>(index)].status() == 0)
            return row;
    }
    return 1;
}

// A window painted once into a picture of its size, as the screen would show it.
void paintWindowOnce(QWidget& w)
{
    QImage target(w.size(), QImage::Format_RGB32);
    QPainter painter(&target);
    w.render(&painter);
    painter.end();
    if (const QByteArray shot = qgetenv("TELVOR_FIRSTPREVIEW_SNAPSHOT"); !shot.isEmpty())
        target.save(QString::fromLocal8Bit(shot));
}

// The section screen's first paint after the click: what the click left queued for it (its first
// layout and paint) run, then the screen painted once and the time taken by `painted`.
__attribute__((noinline)) void firstScreenPaint(QWidget& screen, const std::function<void(QWidget&)>& painted)
{
    QApplication::processEvents();
    painted(screen);
}

// The side roads of the main window: the click `click` makes and the window it is timed to.
// `painted` takes the time from the click to the window painted; false when the road is unknown.
bool sideRoad(const QByteArray& road, shellui::ProgramWindows& windows, shellui::frmMainMenu& main,
              const std::function<void(QAbstractButton*)>& click, QElapsedTimer& clock, double& painted, Usage& atPaint)
{
    auto paintedNow = [&clock, &painted, &atPaint](QWidget& w) {
        paintWindowOnce(w);
        painted = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        atPaint = Usage::now();
    };
    if (road == "reactionresult") {
        whenOnTop<Pavek16::ui::ResultDialog>([=](Pavek16::ui::ResultDialog* r) {
            paintedNow(*r);
            r->cmdClose->click();
        });
        click(main.cmdAnchor[3]);
    } else if (road == "reactionreport") {
        windows.engineReportOutput().setPreviewShown([&clock, &painted, &atPaint](reports::frmPreview& p) {
            previewpaint::PaintFirstPage(p);
            painted = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            atPaint = Usage::now();
        });
        // The sample's reaction body is designed under the single design's anchors: that design
        // runs first, as the engineer runs it, before the clock starts.
        singledesign::Run(main);
        whenOnTop<Pavek16::ui::ResultDialog>([=](Pavek16::ui::ResultDialog* r) {
            click(r->cmdReport);
            r->cmdClose->click();
        });
        main.cmdAnchor[3]->click();
    } else if (road == "reactionsettings") {
        whenOnTop<Pavek16::ui::SettingsDialog>([=](Pavek16::ui::SettingsDialog* s) {
            paintedNow(*s);
            s->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        click(main.cmdCommon[1]);
    } else if (road == "anchorsettings") {
        whenOnTop<Ostrel16::screens::AncSettingsDialog>([=](Ostrel16::screens::AncSettingsDialog* s) {
            paintedNow(*s);
            s->button(QStringLiteral("キャンセル"))->click();
        });
        click(main.cmdCommon[0]);
    } else if (road == "sectionscreen") {
        // The screen is modeless: the click returns once it is shown; what the click left queued
        // for it (its first layout and paint) runs before it is painted once here.
        click(main.cmdAnchor[0]);
        auto* screen = dynamic_cast<shellui::SectionScreen*>(windows.laterWindows().coordinate_INPUT);
        QWidget* window = screen ? screen->window() : nullptr;
        if (window && window->isVisible())
            firstScreenPaint(*window, paintedNow);
    } else if (road == "anchorcalc") {
        whenOnTop<designui::frmAnchorCalc>([=](designui::frmAnchorCalc* a) {
            singledesign::GiveValues(*a);
            whenOnTop<Ostrel16::screens::RunResultDialog>([=](Ostrel16::screens::RunResultDialog* r) {
                paintedNow(*r);
                r->button(QStringLiteral("キャンセル"))->click();
            });
            click(a->cmdButton(2));
            a->cmdButton(0)->click();
        });
        main.cmdAnchor[2]->click();
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return fail("arguments: <brief|costlist|side road> <delay ms> <project file>");
    const QByteArray report = argv[1];
    const bool brief = report == "brief";
    const bool side = !brief && report != "costlist";
    const qint64 delay = QByteArray(argv[2]).toLongLong();

    // As the program's main function.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TELVOR16"));
    jpui::installJapaneseUi(app);
    QApplication::setQuitOnLastWindowClosed(false);
    msg::setAppTitle(QStringLiteral("TELVOR Version16"));
    // A message would wait for a hand on the offscreen platform: it is told and answered.
    msg::setPresenter([](const msg::Request& r) {
        std::fprintf(stderr, "firstpreview: message: %s\n", r.text.toUtf8().constData());
        return msg::defaultAnswer(r);
    });
    // The bridge library of the build, as the program finds its own beside it.
    auto bridge = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH));
    if (!bridge)
        return fail("the bridge library did not load");
    links::TrelInLibrary::setShared(bridge);

    Design& design = shell::programDesign();
    shell::ProgramState& state = shell::programState();
    shell::ProjectFiles projectFiles;
    projectFiles.soilColors = &state.LayerColorDefaults;
    shellui::ProgramWindows windows(design, state, projectFiles);
    QElapsedTimer click;
    double painted = -1;
    Usage atClick, atPaint;
    std::unique_ptr<FirstPaint> watcher;
    windows.preparePreview = [&](reports::frmPreview& p) {
        watcher = std::make_unique<FirstPaint>(p, click, painted, atPaint);
    };

    const QString commandLine = QLatin1Char('"') + QString::fromLocal8Bit(argv[3]) + QLatin1Char('"');
    if (!shell::StartProgram(design, state, windows, commandLine)) {
        shell::ReleaseEngines(design);
        return fail("the start failed");
    }
    reports::PrepareReportFonts();
    QElapsedTimer sinceStart;
    sinceStart.start();
    struct FontsMade {
        ~FontsMade() { reports::AwaitReportFontsMaking(); }
    } fontsMade;

    int rc = 0;
    qint64 ready = -1;
    int fonts = -1;
    auto clickNow = [&](QAbstractButton* button) {
        waitUntil(sinceStart, delay);
        ready = sinceStart.elapsed();
        fonts = reports::ReportFontRegistrations();
        atClick = Usage::now();
        firstPreviewClick(button, click);
    };

    shellui::frmMainMenu* main = windows.mainWindow();
    if (!main)
        return fail("no main window");
    if (side) {
        if (!sideRoad(report, windows, *main, clickNow, click, painted, atPaint))
            return fail("the report is brief or costlist, or a side road of the main window");
        if (painted < 0)
            rc = fail("the window was not painted");
        else
            std::printf("painted_ms=%.3f ready_ms=%lld pages=0 fonts=%d user_ms=%.1f system_ms=%.1f faults=%ld "
                        "peak_mb=%.1f\n",
                        painted, static_cast<long long>(ready), fonts, atPaint.userMs - atClick.userMs,
                        atPaint.systemMs - atClick.systemMs, atPaint.faults - atClick.faults, peakMb());
        std::fflush(stdout);
        if (design.AncEngine)
            shell::ReleaseEngines(design);
        return rc;
    }
    // The section screen from the main window's step "自動計算".
    main->cmdAnchor[0]->click();
    QApplication::processEvents();
    auto* screen = dynamic_cast<shellui::SectionScreen*>(windows.laterWindows().coordinate_INPUT);
    sectionui::coordinate_INPUT* window = screen ? screen->window() : nullptr;
    autodesignui::AutoDesignParts* parts = window ? autodesignui::FindAutoDesign(*window) : nullptr;
    if (!parts)
        return fail("the section screen did not open");

    // Conditions, "計算開始", the search, the result list.
    whenOnTop<condui::Auto_Cal>([](condui::Auto_Cal* c) {
        if (auto* calc = c->findChild<QPushButton*>(QStringLiteral("CmdCalc")))
            calc->click();
    });
    bool listed = false;
    auto inList = [&](resultsui::frmKekka* list) {
        listed = list->SpreadBaseList->maxRows() > 0;
        if (!brief && listed)
            clickNow(list->CmdIchiranPreview);
        else if (listed)
            tickListRow(list, designedRow(list, design));
        list->CmdClose->click(); // closing the list draws the ticked pattern
    };
    whenOnTop<resultsui::frmKekka>(inList, 600);
    window->DkFBFlow[2]->click();
    if (!listed)
        rc = fail("the search listed no pattern");
    else if (brief)
        clickNow(parts->pane().CmdPrint[0]);
    if (rc == 0 && painted < 0)
        rc = fail("the preview's first page was not painted");
    if (rc == 0) {
        const int pages = watcher ? watcher->pages() : -1;
        std::printf("painted_ms=%.3f ready_ms=%lld pages=%d fonts=%d user_ms=%.1f system_ms=%.1f faults=%ld "
                    "peak_mb=%.1f\n",
                    painted, static_cast<long long>(ready), pages, fonts, atPaint.userMs - atClick.userMs,
                    atPaint.systemMs - atClick.systemMs, atPaint.faults - atClick.faults, peakMb());
        std::fflush(stdout);
    }
    watcher.reset();
    if (design.AncEngine)
        shell::ReleaseEngines(design);
    return rc;
}
