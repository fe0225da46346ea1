// The program's start up to a ready design, everything but the windows: engine objects and
// folders, the master files of the program folder, the master databases, the reset of a new
// design, the engines' Init and the settings files. Target: well under 1 s.
#include "platform/appfolder.h"
#include "startwithoutwindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

// The shipped assets of the source tree.
QString assetsFolder() { return QStringLiteral(TELVOR_ASSETS_DIR); }

// The plug-ins of the database driver need an application object.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// One start on `folder`: a new design and state, the start, the end.
bool startOnce(const QString& folder)
{
    shell::ProgramState s;
    s.RecentFileList = shell::RecentFiles(folder + QStringLiteral("recent.ini"));
    return testsupport::startWithoutWindows(s, QString());
}

// The everyday start: the program folder holds its files already.
void BM_StartProgram(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    appfolder::setAppPath(folder);
    appfolder::setAssetsPath(assetsFolder());
    if (!startOnce(folder)) {
        state.SkipWithError("the start failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(startOnce(folder));
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond);

// The first start: the shipped files are copied and the master databases built from SQL.
void BM_StartProgramFreshFolder(benchmark::State& state)
{
    ensureApplication();
    appfolder::setAssetsPath(assetsFolder());
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        const QString folder = dir->path() + QStringLiteral("/");
        appfolder::setAppPath(folder);
        state.ResumeTiming();
        if (!startOnce(folder))
            state.SkipWithError("the start failed");
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}
BENCHMARK(BM_StartProgramFreshFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
