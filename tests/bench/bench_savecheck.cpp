// What a window's save over its own project file costs with the question whether another
// program changed the file since, and what the start's sweep of the folders costs:
// - BM_SaveOverKnownFile: the save as the File commands make it (the file on the disk compared
//   with what the window last read or wrote of it, the write, the mark of the bytes written),
//   of the bundled sample (argument 0) and of a project of at least 1.5 MiB (argument 1: the
//   sample with anchor types of the quantity conditions added, 1.6 MB);
// - BM_OpenWithMark: the open of the same files with the mark of the bytes read;
// - BM_StartSweep: the start's sweep of what killed programs left (shell::RemoveLeftovers) with
//   ten recent projects in one folder of 10,000 files, and, for comparison, with the recent
//   projects in ten folders of their own.
#include "../projectfile/sample_design.h"
#include "platform/filemark.h"
#include "platform/messages.h"
#include "platform/vbfile.h"
#include "projectfile/projectfile.h"
#include "projectfile/projectitems.h"
#include "shell/projectaccess.h"
#include "shell/recentfiles.h"
#include "shell/startup.h"
#include "shell/programstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString savecheckAssets() { return QStringLiteral(TELVOR_ASSETS_DIR); }

// The sample project read into `d` (engines attached); with `large`, anchor types of the
// quantity conditions added until the file written is at least 1.5 MiB.
bool savecheckProject(Design& d, bool large)
{
    sample::attachEngines(d, savecheckAssets());
    ResetNewDesign(d);
    msg::ScriptedMessages quiet;
    if (!projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded)
        return false;
    if (!large)
        return true;
    for (int k = 0;; ++k) {
        if (k % 500 == 0) {
            vb::ScopedFile f{QByteArray()};
            projectfile::WriteProjectItems(d, f.number());
            if (f.file().bytes().size() >= 1536 * 1024)
                return true;
        }
        auto row = d.SuuryouJyouken->AnctyouList()->AddNew();
        row->setAncName(QStringLiteral("追加タイプ%1").arg(k + 1));
        row->setAncHonsuu(3);
        row->SetSakukouList(9.5, 1);
    }
}

// The project of the bench (the sample, or the large one) saved at path once before the timing.
bool savecheckSaved(benchmark::State& state, Design& d, shell::ProjectFiles& files, const QString& path)
{
    if (!savecheckProject(d, state.range(0) != 0)) {
        state.SkipWithError("the sample could not be read");
        return false;
    }
    if (files.SaveDesign(d, path) != 0) {
        state.SkipWithError("save failed");
        return false;
    }
    return true;
}

void BM_SaveOverKnownFile(benchmark::State& state)
{
    msg::ScriptedMessages quiet;
    Design d;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tw16"));
    shell::ProjectFiles files;
    if (!savecheckSaved(state, d, files, path))
        return;
    filemark::Mark known = files.FileMark(path);
    for (auto _ : state) {
        if (filemark::Compare(known) != filemark::State::Same)
            state.SkipWithError("the file changed");
        if (files.SaveDesign(d, path) != 0)
            state.SkipWithError("save failed");
        known = files.FileMark(path);
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_SaveOverKnownFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenWithMark(benchmark::State& state)
{
    msg::ScriptedMessages quiet;
    Design source;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tw16"));
    shell::ProjectFiles files;
    if (!savecheckSaved(state, source, files, path))
        return;
    Design d;
    sample::attachEngines(d, savecheckAssets());
    ResetNewDesign(d);
    for (auto _ : state) {
        int16_t older = 0;
        if (files.LoadDesign(d, path, older) == 0)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(files.FileMark(path).valid());
    }
}
BENCHMARK(BM_OpenWithMark)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument 0: ten recent projects in one folder of 10,000 files; 1: in ten folders of 1,000
// files each. The temporary, private, program and kept folders are empty ones of the bench.
void BM_StartSweep(benchmark::State& state)
{
    QTemporaryDir root;
    const QDir r(root.path());
    for (const char* sub : {"tmp", "runtime", "program", "config"})
        r.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(r.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(r.filePath(QStringLiteral("tmp"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(r.filePath(QStringLiteral("runtime"))));
    const bool oneFolder = state.range(0) == 0;
    shell::ProgramState s;
    s.RecentFileList = shell::RecentFiles(r.filePath(QStringLiteral("config/recent.ini")));
    for (int folder = 0; folder < (oneFolder ? 1 : 10); ++folder) {
        const QString at = r.filePath(QStringLiteral("projects/%1").arg(folder));
        r.mkpath(at);
        for (int i = 0; i < (oneFolder ? 10000 : 1000); ++i) {
            QFile f(QDir(at).filePath(QStringLiteral("現場%1.tw16").arg(i, 5, 10, QLatin1Char('0'))));
            if (!f.open(QIODevice::WriteOnly)) {
                state.SkipWithError("the folder could not be filled");
                return;
            }
        }
    }
    for (int k = 0; k < 10; ++k)
        s.RecentFileList.AddRecentFile(
            r.filePath(QStringLiteral("projects/%1/現場%2.tw16").arg(oneFolder ? 0 : k).arg(k * 7, 5, 10, QLatin1Char('0'))));
    const QString program = r.filePath(QStringLiteral("program"));
    for (auto _ : state)
        benchmark::DoNotOptimize(shell::RemoveLeftovers(s, program));
    qputenv("TMPDIR", tmpBefore);
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}
BENCHMARK(BM_StartSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
