// The side roads of the main window, on the sample project as the program starts it (its own
// design, windows, reports and engines' screens installed by its start), each click timed from
// the button to the window it opens shown and painted once (target under 300 ms each):
//
// - 反力体計算: the reaction-body calculation up to its result window (反力体計算結果);
// - its 計算書: the reaction-body report in the print preview, first page shown;
// - 反力体設定 and アンカー設定: the engines' settings screens;
// - アンカー工計算 → 計算: the single anchor calculation up to its results (the window
//   アンカー工計算 itself is opened before the clock starts).
//
// The first iteration of each is the first click of the process; the median counter is the
// steady click. The program folder, home, documents and temporary files lie in a folder of the
// benchmark's own.
#include "windowbench.h"

#include "../support/previewpaint.h"
#include "../support/singledesignwalk.h"

#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "reports/ui/enginereportsui.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/vireoviewer.h"
#include "shell/engineobjects.h"
#include "shell/program.h"
#include "shell/programstate.h"
#include "shell/projectaccess.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using singledesign::whenModal;

// The program started on a copy of the sample project, its main window shown.
struct SideRoads {
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    Design& d = shell::programDesign();
    shell::ProgramState& s = shell::programState();
    shell::ProjectFiles files;
    std::unique_ptr<shellui::ProgramWindows> windows;
    QString error;

    SideRoads()
    {
        const QString home = dir.path() + QStringLiteral("/home");
        for (const QString& sub : {QStringLiteral("/Documents"), QStringLiteral("/.config"), QStringLiteral("/.cache"),
                                   QStringLiteral("/.local/share"), QStringLiteral("/現場")})
            QDir().mkpath(home + sub);
        QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
        QDir().mkpath(programFolder());
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
        qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toLocal8Bit());
        qputenv("TMPDIR", (dir.path() + QStringLiteral("/tmp")).toLocal8Bit());
        qputenv("TELVOR_ASSETS", QByteArray(TELVOR_BUILT_ASSETS_DIR));
        appfolder::setAppPath(programFolder());
        const QString project = home + QStringLiteral("/現場/斜面サンプル.tw16");
        QFile::copy(QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16"), project);
        QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        static const auto bridge = [] {
            auto l = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH));
            links::TrelInLibrary::setShared(l);
            return l;
        }();
        if (!bridge) {
            error = QStringLiteral("the bridge library did not load");
            return;
        }
        d = Design();
        s = shell::ProgramState();
        files.soilColors = &s.LayerColorDefaults;
        windows = std::make_unique<shellui::ProgramWindows>(d, s, files);
        if (!shell::StartProgram(d, s, *windows, QLatin1Char('"') + project + QLatin1Char('"'))) {
            error = QStringLiteral("the start failed");
            return;
        }
        QApplication::processEvents();
        if (!main() || !main()->isVisible())
            error = QStringLiteral("no main window");
    }

    QString programFolder() const { return dir.path() + QStringLiteral("/program/"); }
    shellui::frmMainMenu* main() const { return windows ? windows->mainWindow() : nullptr; }
    // The program's outputs and folder in force again (the clicks after a search of this program
    // install their own).
    void reinstall()
    {
        appfolder::setAppPath(programFolder());
        windows->installOutputs();
        messages.clear();
    }
};

SideRoads& sideRoads()
{
    windowbench::app();
    static SideRoads* f = new SideRoads; // kept to the end of the process
    return *f;
}

bool sideReady(benchmark::State& state)
{
    SideRoads& f = sideRoads();
    if (!f.error.isEmpty()) {
        static std::string reason; // the library keeps the pointer
        reason = f.error.toStdString();
        state.SkipWithError(reason.c_str());
        return false;
    }
    f.reinstall();
    return true;
}

// The times of the iterations: the first click of the process and the median.
struct Clicks {
    std::vector<double> ms;
    void add(benchmark::State& state, double seconds)
    {
        ms.push_back(seconds * 1e3);
        state.SetIterationTime(seconds);
    }
    void report(benchmark::State& state)
    {
        if (ms.empty())
            return;
        state.counters["first_ms"] = ms.front();
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_ms"] = sorted[sorted.size() / 2];
    }
};

// A button of the main window that opens a modal window of type D: timed from the click to the
// window shown and painted once; `close` closes it again.
template <class D>
void mainWindowClick(benchmark::State& state, int16_t which, bool settings, std::function<void(D&)> close)
{
    if (!sideReady(state))
        return;
    SideRoads& f = sideRoads();
    Clicks clicks;
    for (auto _ : state) {
        QElapsedTimer t;
        double seconds = -1;
        whenModal<D>([&](D& w) {
            windowbench::paintOnce(w);
            seconds = t.nsecsElapsed() / 1e9;
            close(w);
        });
        t.start();
        QToolButton* button = settings ? f.main()->cmdCommon[static_cast<size_t>(which)]
                                       : f.main()->cmdAnchor[static_cast<size_t>(which)];
        button->click();
        if (seconds < 0) {
            state.SkipWithError("the window was not shown");
            break;
        }
        clicks.add(state, seconds);
    }
    clicks.report(state);
}

void BM_SideReactionBodyResult(benchmark::State& state)
{
    mainWindowClick<Pavek16::ui::ResultDialog>(state, 3, false,
                                               [](Pavek16::ui::ResultDialog& r) { r.cmdClose->click(); });
}
BENCHMARK(BM_SideReactionBodyResult)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SideReactionBodySettings(benchmark::State& state)
{
    mainWindowClick<Pavek16::ui::SettingsDialog>(state, 1, true, [](Pavek16::ui::SettingsDialog& s) {
        s.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
}
BENCHMARK(BM_SideReactionBodySettings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SideAnchorSettings(benchmark::State& state)
{
    mainWindowClick<Ostrel16::screens::AncSettingsDialog>(
        state, 0, true,
        [](Ostrel16::screens::AncSettingsDialog& s) { s.button(QStringLiteral("キャンセル"))->click(); });
}
BENCHMARK(BM_SideAnchorSettings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// 反力体計算 → 計算書: the report's preview timed from the result window's button to its first
// page shown.
void BM_SideReactionBodyReportPreview(benchmark::State& state)
{
    if (!sideReady(state))
        return;
    SideRoads& f = sideRoads();
    // The sample's reaction body is designed under the single design's anchors: アンカー工計算 →
    // 計算 → OK once first, as the engineer does, and the result window it opens closed.
    singledesign::Run(*f.main());
    Clicks clicks;
    QElapsedTimer t;
    double seconds = -1;
    int pages = 0;
    f.windows->engineReportOutput().setPreviewShown([&](reports::frmPreview& p) {
        previewpaint::PaintFirstPage(p);
        seconds = t.nsecsElapsed() / 1e9;
        pages = p.VireoViewCtrl1->PageCount();
    });
    for (auto _ : state) {
        seconds = -1;
        whenModal<Pavek16::ui::ResultDialog>([&](Pavek16::ui::ResultDialog& r) {
            t.start();
            r.cmdReport->click();
            r.cmdClose->click();
        });
        f.main()->cmdAnchor[3]->click();
        if (seconds < 0) {
            state.SkipWithError("the preview was not shown");
            break;
        }
        clicks.add(state, seconds);
    }
    f.windows->engineReportOutput().setPreviewShown({});
    clicks.report(state);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SideReactionBodyReportPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// アンカー工計算 → 計算: from the button 計算 to the results shown and painted; the values the
// sample leaves empty are given first (2.5 m, 3 rows, 15° to 30° by 5°, a slip surface of 30°,
// 200 kN an anchor), as the side roads' walk gives them.
void BM_SideAnchorCalcRun(benchmark::State& state)
{
    if (!sideReady(state))
        return;
    SideRoads& f = sideRoads();
    Clicks clicks;
    for (auto _ : state) {
        double seconds = -1;
        whenModal<designui::frmAnchorCalc>([&](designui::frmAnchorCalc& a) {
            singledesign::GiveValues(a);
            auto t = std::make_shared<QElapsedTimer>();
            whenModal<Ostrel16::screens::RunResultDialog>([&seconds, t](Ostrel16::screens::RunResultDialog& r) {
                windowbench::paintOnce(r);
                seconds = t->nsecsElapsed() / 1e9;
                r.button(QStringLiteral("キャンセル"))->click();
            });
            t->start();
            a.cmdButton(2)->click();
            a.cmdButton(0)->click();
        });
        f.main()->cmdAnchor[2]->click();
        if (seconds < 0) {
            state.SkipWithError("計算 showed no results");
            break;
        }
        clicks.add(state, seconds);
    }
    clicks.report(state);
}
BENCHMARK(BM_SideAnchorCalcRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
