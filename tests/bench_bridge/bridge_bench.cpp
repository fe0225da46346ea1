// Speed of the bridge library's polygon building and of the crossings of one anchor line,
// which the layout search asks for every row of every pattern.
#include "bridge/trelin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A slope of 400 ground points and 20 stratum lines of 400 points each, wavy so that every
// line has 400 distinct vertices.
void addSection()
{
    std::vector<double> x(400), y(400);
    for (int i = 0; i < 400; ++i) {
        x[static_cast<std::size_t>(i)] = i * 0.5;
        y[static_cast<std::size_t>(i)] = 100 - 0.2 * i + 0.3 * std::sin(i * 0.37);
    }
    TrelIn_AddShape(0, 400, x.data(), y.data());
    for (int k = 0; k < 20; ++k) {
        for (int i = 0; i < 400; ++i) {
            x[static_cast<std::size_t>(i)] = -1 + i * (202.0 / 399);
            y[static_cast<std::size_t>(i)] = 96 - 0.4 * x[static_cast<std::size_t>(i)] - 3.0 * k + 0.4 * std::sin(i * 0.21 + k);
        }
        TrelIn_AddShape(1, 400, x.data(), y.data());
    }
}

void BM_CreatePolygon(benchmark::State& state)
{
    TrelIn_Init();
    addSection();
    for (auto _ : state)
        benchmark::DoNotOptimize(TrelIn_CreatePolygon(-50, 0));
    state.counters["polygons"] = TrelIn_CreatePolygon(-50, 0);
    TrelIn_Exit();
}
BENCHMARK(BM_CreatePolygon)->Unit(benchmark::kMillisecond);

void BM_CrossPointsOfOneAnchor(benchmark::State& state)
{
    TrelIn_Init();
    addSection();
    TrelIn_CreatePolygon(-50, 0);
    double xs[TRELIN_CROSS_POINTS], ys[TRELIN_CROSS_POINTS];
    int n = 0;
    for (auto _ : state) {
        // an anchor of 30 m from the ground at x = 60 down at 45 degrees
        n = TrelIn_GetCrossPointsByPolygon(60, 76, 60 + 21.21, 76 - 21.21, xs, ys);
        benchmark::DoNotOptimize(n);
    }
    state.counters["points"] = n;
    TrelIn_Exit();
}
BENCHMARK(BM_CrossPointsOfOneAnchor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
