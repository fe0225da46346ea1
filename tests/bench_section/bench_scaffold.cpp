// Timing of the scaffolding area of one pattern, as the layout search computes it for every
// case result: a full ground line of 400 points with berms, ten single-line slope ranges and
// twenty anchor rows.
#include "model/design.h"
#include "ranges/scaffold.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace basDrawAshiba;

namespace {

struct Pattern {
    Design design;
    std::vector<PointXY> heads;
    Pattern()
    {
        design.CostSettings.setScaffoldOn(-1);
        design.CostSettings.setScaffoldWidth(2.0);
        design.CostSettings.setScaffoldHeight(1.0);
        // A slope descending toward +X at about 1:1.2, with a 1.5 m berm every 40 points.
        constexpr int n = 400;
        double x = 0, y = 200;
        for (int i = 0; i < n; ++i) {
            design.ZahyouXY.at(0, i) = {x, y};
            if (i % 40 == 39) {
                x += 1.5;
            } else {
                x += 0.6;
                y -= 0.5;
            }
        }
        design.ZahyouCount[0] = n;
        // Ten ranges over the faces between the berms, drawn as single lines.
        for (int r = 0; r < 10; ++r) {
            NorimenRange& range = design.NorimenRanges[static_cast<size_t>(r)];
            range.TopIndex = static_cast<int16_t>(r * 40 + 1);
            range.BottomIndex = static_cast<int16_t>(r * 40 + 39);
            range.LineType = 0;
        }
        // Twenty rows on the faces, highest first.
        for (int k = 0; k < 20; ++k) {
            const int i = k * 20 + 10;
            const ZahyouPoint& p = design.ZahyouXY.at(0, i);
            heads.push_back({p.X, p.Y});
        }
    }
};

void BM_ScaffoldAreaOfOnePattern(benchmark::State& state)
{
    Pattern pattern;
    NullAshibaPainter painter;
    NullAshibaCad cad;
    AshibaContext ctx;
    ctx.Slope_flag = 1;
    const int16_t drawFlag = static_cast<int16_t>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        total = DrawAshiba(pattern.design, ctx, painter, cad, pattern.heads,
                           static_cast<int16_t>(pattern.heads.size()), 1.0, drawFlag);
        benchmark::DoNotOptimize(total);
    }
    // The pattern's area, so that a run shows the outlines were really built.
    state.counters["area_m2"] = total;
}
BENCHMARK(BM_ScaffoldAreaOfOnePattern)->Arg(0)->Arg(-1)->Unit(benchmark::kMicrosecond);

} // namespace

