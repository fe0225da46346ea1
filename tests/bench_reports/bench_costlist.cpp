// The cost list's figure: 500 patterns (21 pages) built on the shipped forms and written as
// PDF (target under 1 s), and the build alone.
#include "../reports/costlistcase.h"
#include "platform/appfolder.h"
#include "reports/costlist.h"
#include "reports/ui/reportrender.h"
#include "reports/vireolib.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "benchapp.h"

namespace {

void BM_CostList500PatternsToPdf(benchmark::State& state)
{
    benchreports::app();
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    const reports::CostListContext c = costlistcase::make(500);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("costlist.pdf"));
    for (auto _ : state) {
        Vireolib80::Report r;
        int16_t scale = 100, withDays = 1;
        if (reports::PrintCostList(r, c, scale, withDays) != 21 || r.failed())
            state.SkipWithError("report failed");
        const reports::OutputResult out = reports::WritePdf(r.Document(), pdf);
        if (!out.ok)
            state.SkipWithError("PDF not written");
    }
    appfolder::setAppPath(QString());
}
BENCHMARK(BM_CostList500PatternsToPdf)->Unit(benchmark::kMillisecond);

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
