// The first preview of a freshly started program (target under 300 ms from the click to the
// first page painted): every iteration starts a fresh process of bench_firstpreview_child
// (child/firstpreview_child.cpp), which starts as the program does, searches the sample project
// and clicks the brief report (簡易報告書) or the cost list (工事費一覧表) `delay_ms` after
// the start's end: 0, the engineer clicks as soon as the search's list is there, and 1500, a
// first click after the project was loaded and looked at. The time is the child's own figure
// from the click to the first page painted (manual time); the process's start, the search and
// the wait are not in it.
//
// The side roads of the main window (反力体計算 to its result, its 計算書 to the preview's first
// page, 反力体設定, アンカー設定, アンカー工計算 → 計算 to its results) run the same way on the
// sample project without a search; their times end at the window painted. The first opening of
// the section screen (自動計算) runs the same way, to the screen painted with the section.
//
// Counters: ready_ms, the start's end to the click (the search runs in it, so a click due at
// 0 comes when the list is ready); fonts, the report font copies registered at the click
// (2 when the start's thread had made and registered them, 0 when the preview waited for them);
// pages, the report's pages; median_ms, the median of the iterations' times; user_ms, system_ms
// and faults, the child's processor time and minor page faults from the click to the paint (on
// a virtual machine a fresh page of memory costs far more than the instructions that fill it);
// peak_mb, the child's peak resident memory (MiB) when it ends.
//
// The child runs with its home, temporary and program folders in one folder made for the run
// (the program folder filled by a first start before the measured ones, as on the engineer's
// machine), on the offscreen platform unless a platform is named.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct ChildFolders {
    QTemporaryDir root;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString project;
    bool primed = false;

    ChildFolders()
    {
        const QString home = root.path() + QStringLiteral("/home");
        const QString program = root.path() + QStringLiteral("/program/");
        const QString run = root.path() + QStringLiteral("/run");
        for (const QString& d : {home + QStringLiteral("/Documents"), home + QStringLiteral("/.config"),
                                 home + QStringLiteral("/.local/share"), home + QStringLiteral("/.cache"),
                                 root.path() + QStringLiteral("/tmp"), run, program, home + QStringLiteral("/現場")})
            QDir().mkpath(d);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        env.insert(QStringLiteral("TMPDIR"), root.path() + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("TELVOR_HOME"), program);
        env.insert(QStringLiteral("TELVOR_ASSETS"), QStringLiteral(TELVOR_BUILT_ASSETS_DIR));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        project = home + QStringLiteral("/現場/斜面サンプル.tw16");
        QFile::copy(QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16"), project);
        QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

ChildFolders& folders()
{
    static ChildFolders f;
    return f;
}

// One child run: its figures by name, or the failure in `error`.
std::map<std::string, double> runChild(const char* report, int delayMs, std::string& error)
{
    ChildFolders& f = folders();
    QProcess p;
    p.setProcessEnvironment(f.env);
    p.start(QStringLiteral(TELVOR_FIRSTPREVIEW_CHILD),
            {QString::fromLatin1(report), QString::number(delayMs), f.project});
    std::map<std::string, double> figures;
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        error = "the child did not finish";
        return figures;
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = "the child failed: " + QString::fromUtf8(p.readAllStandardError()).right(400).toStdString();
        return figures;
    }
    static const QRegularExpression figure(QStringLiteral("(\\w+)=([-0-9.]+)"));
    for (auto it = figure.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        figures[m.captured(1).toStdString()] = m.captured(2).toDouble();
    }
    if (!figures.count("painted_ms"))
        error = "the child gave no figure: " + out.toStdString();
    return figures;
}

void firstPreview(benchmark::State& state, const char* report)
{
    const int delay = static_cast<int>(state.range(0));
    std::string error;
    if (!folders().primed) { // the program folder filled by a first start
        runChild(report, 0, error);
        folders().primed = true;
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    std::vector<double> painted;
    std::map<std::string, double> sums;
    double pages = 0;
    for (auto _ : state) {
        const auto figures = runChild(report, delay, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        painted.push_back(figures.at("painted_ms"));
        state.SetIterationTime(painted.back() / 1000.0);
        for (const char* name : {"ready_ms", "fonts", "user_ms", "system_ms", "faults", "peak_mb"})
            sums[name] += figures.count(name) ? figures.at(name) : 0;
        pages = figures.count("pages") ? figures.at("pages") : 0;
    }
    if (painted.empty())
        return;
    const double n = static_cast<double>(painted.size());
    for (const auto& [name, sum] : sums)
        state.counters[name] = sum / n;
    state.counters["pages"] = pages;
    // The median beside the mean: one child slowed by the machine's other work moves the mean.
    std::sort(painted.begin(), painted.end());
    state.counters["median_ms"] = painted[painted.size() / 2];
}

void BM_FirstPreviewBriefReport(benchmark::State& state) { firstPreview(state, "brief"); }
BENCHMARK(BM_FirstPreviewBriefReport)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstPreviewCostList(benchmark::State& state) { firstPreview(state, "costlist"); }
BENCHMARK(BM_FirstPreviewCostList)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The side roads of the main window on the sample project, without a search: the click to the
// window it opens painted (the reaction-body report: to its preview's first page shown).
void BM_FirstReactionBodyResult(benchmark::State& state) { firstPreview(state, "reactionresult"); }
BENCHMARK(BM_FirstReactionBodyResult)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstReactionBodyReport(benchmark::State& state) { firstPreview(state, "reactionreport"); }
BENCHMARK(BM_FirstReactionBodyReport)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstReactionBodySettings(benchmark::State& state) { firstPreview(state, "reactionsettings"); }
BENCHMARK(BM_FirstReactionBodySettings)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstAnchorSettings(benchmark::State& state) { firstPreview(state, "anchorsettings"); }
BENCHMARK(BM_FirstAnchorSettings)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstAnchorCalcRun(benchmark::State& state) { firstPreview(state, "anchorcalc"); }
BENCHMARK(BM_FirstAnchorCalcRun)
    ->ArgName("delay_ms")->Arg(0)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The first opening of the section screen from the main window's 自動計算: the click to the
// screen shown and painted with the project's section (target under 300 ms): at 0, before the
// main window has even painted; at 300, the quickest click of an engineer who saw it; at 1500.
void BM_FirstSectionScreen(benchmark::State& state) { firstPreview(state, "sectionscreen"); }
BENCHMARK(BM_FirstSectionScreen)
    ->ArgName("delay_ms")->Arg(0)->Arg(300)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
