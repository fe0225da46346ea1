// The CAD export of a realistic case, built and written as DXF: 23 section lines of 300
// points each (the ground, the slip surface, the anchorage ground and twenty strata lines),
// ten rows with frames and scaffolding, every layer on, A1 at 1:100.
#include "../drawing/cadexport_case.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void fillLines(cadtest::RealisticCadCase& c)
{
    constexpr int kPoints = 300;
    for (int line = 0; line < 23; ++line) {
        if (line == 1)
            continue; // the slip surface keeps its arcs
        c.d.ZahyouCount[static_cast<size_t>(line)] = kPoints;
        for (int i = 0; i < kPoints; ++i) {
            const double x = -10.0 + 70.0 * i / (kPoints - 1);
            const double ground = x < 0 ? 10.0 : (x > 40 ? 40.0 : 10.0 + 0.75 * x);
            const double y = line == 0 ? ground : ground - 1.5 * line + 0.3 * std::sin(x * 0.7 + line);
            c.d.ZahyouXY.at(line, i) = {x, y};
        }
    }
    // The ranges keep to the slope part of the finer ground line.
    c.d.NorimenRanges[0].BottomIndex = 50;
    c.d.NorimenRanges[0].TopIndex = 120;
    c.d.NorimenRanges[1].BottomIndex = 130;
    c.d.NorimenRanges[1].TopIndex = 200;
}

void BM_CadExportToDxf(benchmark::State& state)
{
    cadtest::RealisticCadCase c;
    fillLines(c);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("section.dxf"));
    for (auto _ : state) {
        c.cad.clearCalls();
        c.preview.clearCalls();
        c.build(1, 3);
        if (c.cad.SaveFile(path) == 0)
            state.SkipWithError("the DXF file was not written");
    }
}
BENCHMARK(BM_CadExportToDxf)->Unit(benchmark::kMillisecond);

} // namespace
