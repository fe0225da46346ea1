// The program's start as the engineer sees it: from the command line to a shown main window
// on the sample project (engine objects, the program folder's files, the master databases,
// the reset, the splash, the main window built and shown, the project read), on the
// offscreen platform. Target: under 1 s.
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/widgets/japaneseui.h"
#include "shell/engineobjects.h"
#include "shell/projectaccess.h"
#include "shell/startup.h"
#include "shell/ui/programwindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication* application(double* setupMs = nullptr)
{
    static double firstSetup = 0;
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QElapsedTimer t;
        t.start();
        static int argc = 1;
        static char name[] = "bench_mainwindow";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        jpui::installJapaneseUi(*a);
        QApplication::setQuitOnLastWindowClosed(false);
        firstSetup = static_cast<double>(t.nsecsElapsed()) / 1e6;
        return a;
    }();
    if (setupMs)
        *setupMs = firstSetup;
    return app;
}

// One start with `commandLine` in the program folder `folder`; true when the main window shows.
bool startOnce(const QString& folder, const QString& commandLine)
{
    Design d;
    shell::ProgramState s;
    s.RecentFileList = shell::RecentFiles(folder + QStringLiteral("recent.ini"));
    shell::ProjectFiles files;
    bool shown = false;
    {
        shellui::ProgramWindows windows(d, s, files);
        const bool ok = shell::StartProgram(d, s, windows, commandLine);
        QApplication::processEvents();
        shown = ok && windows.mainWindow() && windows.mainWindow()->isVisible();
        shell::ReleaseEngines(d);
    }
    QApplication::processEvents();
    return shown;
}

void run(benchmark::State& state, const QString& commandLine)
{
    double setupMs = 0;
    application(&setupMs);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    appfolder::setAppPath(folder);
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    if (!startOnce(folder, commandLine)) { // the first start fills the program folder
        state.SkipWithError("the main window did not show");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(startOnce(folder, commandLine));
    // The application object and the Japanese texts, made once per process.
    state.counters["app_setup_ms"] = setupMs;
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}

void BM_StartToMainWindow(benchmark::State& state) { run(state, QString()); }
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond);

void BM_StartToMainWindowOnSample(benchmark::State& state)
{
    run(state, QStringLiteral("\"%1/examples/sample.tw16\"").arg(QStringLiteral(TELVOR_SOURCE_DIR)));
}
BENCHMARK(BM_StartToMainWindowOnSample)->Unit(benchmark::kMillisecond);

} // namespace
