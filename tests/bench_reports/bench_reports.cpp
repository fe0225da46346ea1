// The report engine's figures: a 101-row report of the brief report's shape built from its
// forms and written as PDF (target under 300 ms), the same for the brief design report's own
// builder from a design (target under 300 ms), one page turn in the print preview (target
// under 50 ms), and the coordinate tables of a 400-point section built on their forms (target
// under 300 ms).
#include "../reports/briefcase.h"
#include "../reports/briefshape.h"
#include "reports/briefreport.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/reportrender.h"
#include "reports/ui/vireoviewer.h"
#include "model/design.h"
#include "reports/zahyou.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "benchapp.h"

namespace {

void BM_BriefReport101RowsToPdf(benchmark::State& state)
{
    benchreports::app();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
    for (auto _ : state) {
        Vireolib80::Report r;
        briefshape::build(r, 101);
        const reports::OutputResult out = reports::WritePdf(r.Document(), pdf);
        if (!out.ok)
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_BriefReport101RowsToPdf)->Unit(benchmark::kMillisecond);

void BM_BriefReport101RowsBuild(benchmark::State& state)
{
    benchreports::app();
    for (auto _ : state) {
        Vireolib80::Report r;
        benchmark::DoNotOptimize(briefshape::build(r, 101));
    }
}
BENCHMARK(BM_BriefReport101RowsBuild)->Unit(benchmark::kMillisecond);

void BM_BriefDesignReport101RowsToPdf(benchmark::State& state)
{
    benchreports::app();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("brief.pdf"));
    briefcase::Case c(101, 1);
    briefcase::ProgramFolder folder(QStringLiteral(TELVOR_ASSETS_DIR));
    for (auto _ : state) {
        Vireolib80::Report r;
        int16_t zoom = 100;
        reports::PrintKaniReport(r, zoom, c.d, c.screen);
        const reports::OutputResult out = reports::WritePdf(r.Document(), pdf);
        if (!out.ok)
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_BriefDesignReport101RowsToPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewPageTurn(benchmark::State& state)
{
    benchreports::app();
    reports::BuilderTable table;
    table.setBuilder(0, [](Vireolib80::Report& r, const reports::BuildArgs&) { return briefshape::build(r, 101); });
    reports::frmPreview w(table);
    w.LoadReport(-1, 0, 0, 0);
    w.resize(1340, 680);
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        (w.cmdNext->isEnabled() ? w.cmdNext : w.cmdPrev)->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PreviewPageTurn)->Unit(benchmark::kMillisecond);

// Coordinate tables of a 400-point section: a ground line of 400 points, strata lines 1 to 5
// of 60, slip surface and anchorage ground of 40 and six layers.
void BM_CoordinateTables400Points(benchmark::State& state)
{
    benchreports::app();
    static Design d;
    auto fill = [](int line, int n) {
        d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i)
            d.ZahyouXY.at(line, i) = {i * 1.25, 50 - line - i * 0.1};
    };
    fill(0, 400);
    for (int line = 3; line <= 7; ++line)
        fill(line, 60);
    fill(1, 40);
    fill(2, 40);
    for (int i = 0; i < 6; ++i) {
        d.TisouTishitu[static_cast<size_t>(i)] = static_cast<int16_t>(i + 2);
        d.TisouName[static_cast<size_t>(i)] = QStringLiteral("層%1").arg(i + 1);
    }
    const QString forms = QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/");
    for (auto _ : state) {
        Vireolib80::Report r;
        benchmark::DoNotOptimize(basZahyou::PrintZahyouTable(r, d, -1, forms));
        if (r.failed())
            state.SkipWithError("report failed");
    }
}
BENCHMARK(BM_CoordinateTables400Points)->Unit(benchmark::kMillisecond);

} // namespace
