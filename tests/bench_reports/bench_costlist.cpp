// The cost list's figure: 500 patterns (21 pages) built on the shipped forms and written as
// PDF (target under 1 s, the first of a process too), and the build alone.
#include "../reports/costlistcase.h"
#include "platform/appfolder.h"
#include "reports/costlist.h"
#include "reports/ui/reportfontfiles.h"
#include "reports/ui/reportrender.h"
#include "reports/vireolib.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "benchapp.h"

namespace {

// The counter first_ms is the first list of the process, whichever run of the bench made it:
// meaningful when the bench runs alone in its process (--benchmark_filter). Without the start's
// making of the report fonts that first list makes them; with it, the fonts were made as the
// program makes them on its start, before the engineer's first output.
void costListToPdf(benchmark::State& state, bool fontsMadeAtStart)
{
    benchreports::app();
    if (fontsMadeAtStart) {
        reports::PrepareReportFonts();
        reports::AwaitReportFontsMaking();
    }
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    const reports::CostListContext c = costlistcase::make(500);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("costlist.pdf"));
    static double firstMs = -1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Vireolib80::Report r;
        int16_t scale = 100, withDays = 1;
        if (reports::PrintCostList(r, c, scale, withDays) != 21 || r.failed())
            state.SkipWithError("report failed");
        const reports::OutputResult out = reports::WritePdf(r.Document(), pdf);
        if (!out.ok)
            state.SkipWithError("PDF not written");
        if (firstMs < 0)
            firstMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    state.counters["first_ms"] = firstMs;
    appfolder::setAppPath(QString());
}

void BM_CostList500PatternsToPdf(benchmark::State& state) { costListToPdf(state, false); }
BENCHMARK(BM_CostList500PatternsToPdf)->Unit(benchmark::kMillisecond);

void BM_CostList500PatternsToPdfFontsMadeAtStart(benchmark::State& state) { costListToPdf(state, true); }
BENCHMARK(BM_CostList500PatternsToPdfFontsMadeAtStart)->Unit(benchmark::kMillisecond);

void BM_CostList500PatternsBuild(benchmark::State& state)
{
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    const reports::CostListContext c = costlistcase::make(500);
    for (auto _ : state) {
        Vireolib80::Report r;
        int16_t scale = 100, withDays = 1;
        benchmark::DoNotOptimize(reports::PrintCostList(r, c, scale, withDays));
        if (r.failed())
            state.SkipWithError("report failed");
    }
    appfolder::setAppPath(QString());
}
BENCHMARK(BM_CostList500PatternsBuild)->Unit(benchmark::kMillisecond);

} // namespace
