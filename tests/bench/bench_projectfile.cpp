// Saving and opening a realistic project: the sample project with a full ground line (400
// points), ten strata lines, every tendon row registered, quantity rows and thicknesses.
#include "../projectfile/sample_design.h"
#include "platform/messages.h"
#include "platform/vbfile.h"
#include "projectfile/projectfile.h"
#include "projectfile/projectitems.h"
#include "shell/projectaccess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString assetsDir()
{
    return QStringLiteral(TELVOR_ASSETS_DIR);
}

void buildLargeProject(Design& d)
{
    sample::attachEngines(d, assetsDir());
    sample::build(d);
    for (int p = 0; p < 400; ++p)
        d.ZahyouXY.at(0, p) = {p * 0.25, 100.0 + p * 0.0625};
    d.ZahyouCount[0] = 400;
    for (int line = 3; line < 13; ++line) {
        for (int p = 0; p < 100; ++p)
            d.ZahyouXY.at(line, p) = {p * 1.0, 90.0 + line + p * 0.2};
        d.ZahyouCount[static_cast<size_t>(line)] = 100;
        d.TisouTishitu[static_cast<size_t>(line - 3)] = static_cast<int16_t>(line - 1);
        d.TisouName[static_cast<size_t>(line - 3)] = QStringLiteral("地層%1").arg(line - 2);
    }
    for (int i = 0; i < AncDesignRecord::kTendonEntries; ++i) {
        d.AncInput.setTendonGroup(i, 1);
        d.AncInput.setTendonMethod(i, static_cast<int16_t>(1 + i % 14));
        d.AncInput.setTendonText(i, 0, QStringLiteral("永久アンカー（標準型）"));
        d.AncInput.setTendonText(i, 1, QStringLiteral("φ15.2"));
        d.ThicknessList->AddNew()->setThickness(static_cast<int16_t>(10 + i));
    }
    d.AncInput.setTendonCount(AncDesignRecord::kTendonEntries);
    for (int k = 0; k < 20; ++k) {
        auto row = d.SuuryouJyouken->AnctyouList()->AddNew();
        row->setAncName(QStringLiteral("タイプ%1").arg(k + 1));
        row->setAncHonsuu(static_cast<int16_t>(k + 2));
        row->SetSakukouList(8.5 + k, 1);
    }
}

void BM_SaveProject(benchmark::State& state)
{
    msg::ScriptedMessages quiet;
    Design d;
    buildLargeProject(d);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tw16"));
    const projectfile::SaveEnvironment env = sample::environment();
    for (auto _ : state) {
        if (projectfile::Save_AncFile(d, path, env) != projectfile::kSaved)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// The file built in memory only: what a save costs besides the write to disk and its flush.
void BM_WriteItemsInMemory(benchmark::State& state)
{
    Design d;
    buildLargeProject(d);
    for (auto _ : state) {
        vb::ScopedFile f{QByteArray()};
        projectfile::WriteProjectItems(d, f.number());
        benchmark::DoNotOptimize(f.file().bytes().size());
    }
}
BENCHMARK(BM_WriteItemsInMemory)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state)
{
    msg::ScriptedMessages quiet;
    Design source;
    buildLargeProject(source);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tw16"));
    projectfile::Save_AncFile(source, path, sample::environment());
    Design d;
    sample::attachEngines(d, assetsDir());
    ResetNewDesign(d);
    for (auto _ : state) {
        if (!projectfile::Load_AncFile(d, path).loaded)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// The question about unsaved work before 終了, New, Open and a recent file: the design data a
// save would write, made in memory and compared with those of the design as last saved. The
// argument is the number of anchor types of the quantity conditions beyond the large project's
// 20 (a long list of types is the largest part of a project a user can grow). Target: well under
// 300 ms.
void BM_UnsavedChangesQuestion(benchmark::State& state)
{
    Design d;
    buildLargeProject(d);
    for (int64_t k = 0; k < state.range(0); ++k) {
        auto row = d.SuuryouJyouken->AnctyouList()->AddNew();
        row->setAncName(QStringLiteral("追加タイプ%1").arg(k + 1));
        row->setAncHonsuu(3);
        row->SetSakukouList(9.5, 1);
    }
    shell::ProjectFiles files;
    const std::optional<QByteArray> stored = files.DesignImage(d);
    if (!stored) {
        state.SkipWithError("the design could not be written");
        return;
    }
    for (auto _ : state) {
        const std::optional<QByteArray> now = files.DesignImage(d);
        benchmark::DoNotOptimize(now && *now != *stored);
    }
    state.counters["design_bytes"] = static_cast<double>(stored->size());
}
BENCHMARK(BM_UnsavedChangesQuestion)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

// Opening an older file, conversions and upgrades included: the files of the version families
// written by the fixture generator (the 10.000 family with all 33 tendon rows among them; the
// 1.00 file in the 1056-byte layout, which a cost engine that finds neither price file valid,
// as here, chooses).
void BM_LoadOldProject(benchmark::State& state)
{
    msg::ScriptedMessages quiet;
    static QTemporaryDir dir;
    static const bool generated = [] {
        const QString script = QStringLiteral(TELVOR_SOURCE_DIR "/tests/fixtures/gen_oldproject.py");
        return QProcess::execute(QStringLiteral("python3"), {script, dir.path()}) == 0;
    }();
    if (!generated) {
        state.SkipWithError("generator failed");
        return;
    }
    static const char* const kNames[] = {"v100_1056", "v400", "v603", "v7002", "v10000_33rows", "v13002", "v14021"};
    const QString path = dir.filePath(QStringLiteral("oldproject/%1.tw").arg(QLatin1String(kNames[state.range(0)])));
    Design d;
    sample::attachEngines(d, assetsDir());
    ResetNewDesign(d);
    for (auto _ : state) {
        if (!projectfile::Load_AncFile(d, path).loaded)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadOldProject)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace
