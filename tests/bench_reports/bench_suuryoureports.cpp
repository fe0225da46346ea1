// The quantity list of 100 anchor types and 40 quantity rows (8 blocks of two pages) built on
// its forms and written as PDF (target under 1 s), and the same list built alone.
#include "../quantity/suuryoureport_fixture.h"
#include "platform/appfolder.h"
#include "reports/suuryoureports.h"
#include "reports/ui/reportrender.h"
#include "reports/vireolib.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "benchapp.h"

namespace {

const Design::SuuryouReportTables& hundredTypes()
{
    static const Design::SuuryouReportTables t = qtyfixture::makeReport(100, 40);
    return t;
}

void BM_QuantityList100TypesToPdf(benchmark::State& state)
{
    benchreports::app();
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ichiran.pdf"));
    // The process's first PDF also sets up the report fonts (about 0.8 s, once for every
    // report); one page written before the timing keeps that out of the figure.
    {
        Vireolib80::Report r;
        int16_t header = 0;
        reports::PrintSuuryouIchiran(r, qtyfixture::makeReport(1, 1), header);
        reports::WritePdf(r.Document(), pdf);
    }
    for (auto _ : state) {
        Vireolib80::Report r;
        int16_t header = 0;
        if (reports::PrintSuuryouIchiran(r, hundredTypes(), header) != 16 || r.failed())
            state.SkipWithError("list not built");
        const reports::OutputResult out = reports::WritePdf(r.Document(), pdf);
        if (!out.ok)
            state.SkipWithError("PDF not written");
    }
    appfolder::setAppPath(QString());
}
BENCHMARK(BM_QuantityList100TypesToPdf)->Unit(benchmark::kMillisecond);

void BM_QuantityList100TypesBuild(benchmark::State& state)
{
    benchreports::app();
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR));
    for (auto _ : state) {
        Vireolib80::Report r;
        int16_t header = 0;
        benchmark::DoNotOptimize(reports::PrintSuuryouIchiran(r, hundredTypes(), header));
    }
    appfolder::setAppPath(QString());
}
BENCHMARK(BM_QuantityList100TypesBuild)->Unit(benchmark::kMillisecond);

} // namespace
