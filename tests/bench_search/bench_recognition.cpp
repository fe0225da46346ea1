// The 地質 tab after a change of the lines: a point of a strata line moved 2 m, then the layers
// built as the tab builds them (strata::MakeTisouPolygon: the recognition of the changed lines
// with its soils, the picture and the measuring polygons). On 20 layers of 400 points each and
// on the realistic section of the search tests, after 1 and after 100 earlier edits (each a
// point typed to another place and the tab built again). Each iteration times that one edit on
// a copy of the design as the earlier edits left it (the copy made with the clock stopped), so
// the edits the benchmark itself makes never add to the earlier ones: "after 100" is the 101st
// edit of the design, "after 1" the second. Targets: under 150 ms of CPU on the 20 layers,
// under 10 ms on the realistic section, the same after 100 edits as after 1.
#include "../layout/layout_support.h"

#include "links/trelinlink.h"
#include "platform/messages.h"
#include "strata/layercarry.h"
#include "strata/layerpolygons.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// 20 strata lines of 400 points under a ground line of 400 points, 4 m apart: 21 layers.
void buildTwentyLayers(Design& d, double)
{
    layouttest::attachEngines(d);
    ResetNewDesign(d);
    for (int line = 0; line <= 22; ++line) {
        if (line == 1 || line == 2)
            continue;
        const int k = line == 0 ? 0 : line - 2;
        for (int i = 0; i < 400; ++i) {
            const double x = i * 0.5;
            d.ZahyouXY.at(line, i) = ZahyouPoint{x, 100 - k * 4 - x * 0.3 + 1.5 * std::sin(i * 0.1 + k)};
        }
        d.ZahyouCount[static_cast<size_t>(line)] = 400;
    }
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 200;
    d.DrawRange.Ystart = -50;
    d.DrawRange.Yend = 110;
}

DrawViewRecord recognitionView(const Design& d)
{
    DrawViewRecord view = kWorldView;
    view.Ymin = std::min(d.DrawRange.Ystart, d.DrawRange.Yend);
    return view;
}

// The point the edits move: the middle of the middle strata line.
constexpr int kEditedLine = 12;

void benchStrataTab(benchmark::State& state, void (*build)(Design&, double), int line)
{
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    Design d;
    build(d, 1);
    const DrawViewRecord view = recognitionView(d);
    links::TrelBuffers buf;
    (void)strata::MakeTisouPolygon(d, view, buf, true);
    const int point = d.ZahyouCount[static_cast<size_t>(line)] / 2;
    const double y = d.ZahyouXY.at(line, point).Y;
    // The earlier edits: the point typed to as many other places, each redrawn.
    for (int64_t k = 0; k < state.range(0); ++k) {
        d.ZahyouXY.at(line, point).Y = y - 0.01 * static_cast<double>(k + 1);
        (void)strata::MakeTisouPolygon(d, view, buf, false);
    }
    // The design as the earlier edits left it; each iteration edits a fresh copy of it once.
    Design before = d;
    for (auto _ : state) {
        state.PauseTiming();
        d = before;
        state.ResumeTiming();
        d.ZahyouXY.at(line, point).Y = y - 2;
        benchmark::DoNotOptimize(strata::MakeTisouPolygon(d, view, buf, false));
    }
    state.counters["earlier_edits"] = static_cast<double>(state.range(0));
    messages.clear();
}

void BM_StrataTabAfterALineChange20Layers400Points(benchmark::State& state)
{
    benchStrataTab(state, buildTwentyLayers, kEditedLine);
}
BENCHMARK(BM_StrataTabAfterALineChange20Layers400Points)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StrataTabAfterALineChangeRealistic(benchmark::State& state)
{
    benchStrataTab(state, layouttest::buildRealistic, 4);
}
BENCHMARK(BM_StrataTabAfterALineChangeRealistic)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StrataTabAfterALineChangeEveryLine400(benchmark::State& state)
{
    benchStrataTab(state, layouttest::buildEveryLine400, 4);
}
BENCHMARK(BM_StrataTabAfterALineChangeEveryLine400)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
