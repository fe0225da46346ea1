// Timing of one fit call of the reaction-body engine (catalogues loaded once, before the loop).
#include "../support/allocationcount.h"
#include "engines/reaction/hancalc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <cstddef>

using namespace Pavek16;

namespace {

// The allocations of one fit: `fit` run 100 more times after the timed ones (so that what a
// first fit builds once is not counted), per run.
template <class Fit>
double allocationsPerFit(Fit&& fit)
{
    constexpr int kRuns = 100;
    // Count is given the whole batch of 100 calls, not one, so an allocation made in only some of
    // the fits still shows up in the average.
    const long allocations = allocationcount::Count([&] {
        for (int i = 0; i < kRuns; ++i)
            fit();
    });
    // The cast comes before the division so that fractions survive: 250 allocations over 100 runs
    // give 2.5, where whole-number division would give 2.
    return static_cast<double>(allocations) / kRuns;
}

// Everything a fit call needs besides its own input and output records. Each bench builds one
// ahead of its timed loop, so the setup stays out of the measured time.
struct Engine {
    HanCalc calc;
    HanDesignRecord record;
    HanAuxRecord aux;
    HanInputSet set;
    explicit Engine(int16_t typeCode)
    {
        calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
        calc.ResetRecords(record, aux);
        // Set after ResetRecords, so that the reset cannot overwrite the type or the flag, and
        // before PutRecord, so that the engine is handed the finished record.
        record.setHanTypeIndex(typeCode);
        record.setQaFlag(0);
        calc.PutRecord(record);
        // Only type codes up to 4 take a frame from the catalogue. The benches for codes 5 and 6
        // call fits that have no set parameter.
        if (typeCode <= 4)
            set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(hanEngineType(typeCode)));
        set.SeinouKeisuu()->Reset();
    }
};

// Takes any input record with these setters, here the frame and the continuous plate. The first
// count is given in rows and stored as the gaps between them, the second is stored as given: 6 and
// 3 become 5 and 3, 20 and 19 become 19 and 19.
void fillGrid(auto& in, int rows, int spans)
{
    in.setPitches(0, 2.5f);
    in.setPitches(1, 2.5f);
    in.setSpans(0, static_cast<int16_t>(rows - 1));
    in.setSpans(1, static_cast<int16_t>(spans));
    for (int i = 0; i < 2; ++i) {
        in.setOverhangA(i, 1.0f);
        in.setOverhangB(i, 1.0f);
    }
}

// Frame of 6 rows; Td 600 kN makes the search go through several sections.
void BM_FitFrame(benchmark::State& state)
{
    Engine e(HanTypeCode::FrameCastInPlace);
    // Argument 0 keeps the design method that ResetRecords left. The change reaches the fit
    // through e.record, which is passed with each call.
    if (state.range(0) == 1) {
        e.record.setDesignMethod(0); // limit states
    }
    FitFrameRecord in, out;
    fillGrid(in, 6, 3);
    in.setTd(600);
    in.setBoxOutD1(150);
    for (auto _ : state) {
        e.calc.FitFrame(e.record, e.aux, in, e.set, out);
        benchmark::DoNotOptimize(out.Found());
    }
    // As the search calls it: a new out record per fit, the answer's section objects kept.
    std::vector<SectionRefs> kept;
    // Room for more than the 100 answers pushed below, so that growth of the vector is not counted
    // as allocations of the fit.
    kept.reserve(200);
    // The second count is the cost of an empty answer record alone. If a fit with its record made
    // 30 allocations and the bare record 4, the counter would show 26.
    state.counters["allocs/fit"] = allocationsPerFit([&] {
        FitFrameRecord answer;
        e.calc.FitFrame(e.record, e.aux, in, e.set, answer);
        kept.push_back(answer.Refs);
    }) - allocationsPerFit([] { FitFrameRecord answer; benchmark::DoNotOptimize(answer.Found()); });
}
BENCHMARK(BM_FitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A large group: rows × spans anchors in one grid (the first section passes).
void BM_FitFrameLargeGrid(benchmark::State& state)
{
    Engine e(HanTypeCode::FrameCastInPlace);
    FitFrameRecord in, out;
    fillGrid(in, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    in.setTd(150);
    in.setBoxOutD1(150);
    for (auto _ : state) {
        e.calc.FitFrame(e.record, e.aux, in, e.set, out);
        benchmark::DoNotOptimize(out.Found());
    }
}
// Each pair is rows, then spans, read back through range(0) and range(1).
BENCHMARK(BM_FitFrameLargeGrid)->Args({20, 19})->Args({10, 99})->Args({100, 99})->Unit(benchmark::kMicrosecond);

void BM_FitContinuousPlate(benchmark::State& state)
{
    Engine e(HanTypeCode::ContinuousPlate);
    FitRenzokuRecord in, out;
    fillGrid(in, 6, 3);
    in.setTd(400);
    in.setTendonValue(250);
    in.setKasouhariType(1);
    for (auto _ : state) {
        e.calc.FitContinuousPlate(e.record, e.aux, in, e.set, out);
        benchmark::DoNotOptimize(out.Found());
    }
}
BENCHMARK(BM_FitContinuousPlate)->Unit(benchmark::kMicrosecond);

void BM_FitFlatBlock(benchmark::State& state)
{
    Engine e(HanTypeCode::FlatBlock);
    FitHeibanRecord in, out;
    for (int i = 0; i < 2; ++i) {
        in.setOverhangA(i, 0.75f);
        in.setOverhangB(i, 0.75f);
    }
    in.setTd(200);
    in.setTendonValue(250);
    in.setKasouhariType(3);
    for (auto _ : state) {
        e.calc.FitFlatBlock(e.record, e.aux, in, e.set, out);
        benchmark::DoNotOptimize(out.Found());
    }
}
BENCHMARK(BM_FitFlatBlock)->Unit(benchmark::kMicrosecond);

void BM_FitCrossBlock(benchmark::State& state)
{
    Engine e(HanTypeCode::CrossBlock);
    FitJyujiRecord in, out;
    for (int i = 0; i < 2; ++i) {
        in.setOverhangA(i, 0.75f);
        in.setOverhangB(i, 0.75f);
    }
    in.setTd(300);
    for (auto _ : state) {
        e.calc.FitCrossBlock(e.record, e.aux, in, e.set, out);
        benchmark::DoNotOptimize(out.Found());
    }
}
BENCHMARK(BM_FitCrossBlock)->Unit(benchmark::kMicrosecond);

void BM_FitRcPlate(benchmark::State& state)
{
    // Code 5 is above the limit in Engine, so no frame is copied.
    Engine e(5);
    FitRcPlateRecord in, out;
    in.setMaxSides(0, 3);
    in.setMaxSides(1, 3);
    in.setTrialSides(0, 2.0f);
    in.setTrialSides(1, 2.0f);
    in.setTd(600);
    for (auto _ : state) {
        e.calc.FitRcPlate(e.record, e.aux, in, out);
        benchmark::DoNotOptimize(out.Found());
    }
}
BENCHMARK(BM_FitRcPlate)->Unit(benchmark::kMicrosecond);

void BM_FitPlate(benchmark::State& state)
{
    Engine e(6);
    FitNijiRecord in, out;
    in.setRoomLength(4);
    in.setSpaces(0, 2.0f);
    in.setSpaces(1, 2.0f);
    in.setMaxSides(0, 2.0f);
    in.setMaxSides(1, 2.0f);
    in.setTd(400);
    for (auto _ : state) {
        e.calc.FitPlate(e.record, e.aux, in, out);
        benchmark::DoNotOptimize(out.Found());
    }
}
BENCHMARK(BM_FitPlate)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of using the library's ready-made main, because the Qt application object
// has to exist before the benches run and until they end. It keeps a reference to argc, which
// therefore must outlive it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
