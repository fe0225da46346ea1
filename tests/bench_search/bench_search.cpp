// The automatic design search headless on one core: the realistic cut slope of the search
// tests over 500 patterns (a 2.0–3.0 m by 0.25, 4 to 12 rows by 2, α 16° to 35° by 1°), every
// case laid out, traced, designed by our anchor engine, fitted with frames and completed.
// Target: under 100 ms for the whole search.
#include "../layout/layout_support.h"

#include "conditions/patterncount.h"
#include "layout/search.h"
#include "platform/messages.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Search500Patterns(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    if (cond::GetCaseCount(d.AutoRangeA, d.AutoRangeRows, d.AutoRangeAlpha, 1) != 500) {
        state.SkipWithError("the pattern count is not 500");
        return;
    }
    for (auto _ : state) {
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["patterns/s"] = benchmark::Counter(500.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Search500Patterns)->Unit(benchmark::kMillisecond);

} // namespace
