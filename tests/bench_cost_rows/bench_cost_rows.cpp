// Pricing every pattern of a search of 500 patterns as the results window does on opening
// (SetGaisanData(i, 0, 1, 1) for each, maintenance cost included), through the real cost
// engine and the shipped cost files. The files are parsed once (counter "parses").
#include "design/bas_gaisan.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "fakes/fakehancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "searchfill.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPatterns = 500;

// A search over spacing, rows and inclination with four tendon specifications: each pattern
// with its rows in soils 2 to 8, its free lengths and one to three reaction-body groups.
void fillSearch(Design& d)
{
    ancrecords::ensureLists(d);
    d.Results.StartSearch(kPatterns);
    for (int p = 1; p <= kPatterns; ++p) {
        const int16_t m = static_cast<int16_t>(3 + p % 6);
        const float a = 2.0f + 0.25f * static_cast<float>(p % 5);
        CaseResult c;
        c.Record.setHorizontalSpacing(a);
        c.Record.setBondLength(3.0f + 0.5f * static_cast<float>(p % 4));
        c.Record.setScaffoldArea(20.0 * m);
        testsupport::fillPatternRows(c, p, m);
        testsupport::fillPatternGroups(c, p, m, a);
        d.Results.Append(c);

        testsupport::fillPatternTendon(d, p, m, a);
    }
    d.Results.KekkaCount = static_cast<int16_t>(kPatterns);
    d.Results.TakeMasterCopy();
}

void BM_PriceAllPatterns(benchmark::State& state)
{
    appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    Ostrel16::CostDataCache::instance().clear();
    Design d;
    auto han = std::make_shared<Pavek16::FakeHanCalc>();
    han->setType(1);
    d.HanEngine = han;
    Ostrel16::GaisanEngine engine;
    int16_t option = 0;
    engine.Reset(d.CostSettings, option);
    d.CostSettings.setMaintenanceOn(-1);
    d.SlopeProtection.Use = 1;
    d.SlopeProtection.Tanka = 5;
    d.SlopeProtection.DailyOutput = 200.0f;
    fillSearch(d);

    int64_t total = 0;
    for (auto _ : state) {
        bas_Gaisan::CreateGaisanCalc(d);
        for (int i = 1; i <= kPatterns; ++i) {
            bas_Gaisan::SetGaisanData(d, i, 0, 1, 1);
            total += d.GaisanResult0.AnchorCost;
        }
        bas_Gaisan::ReleaseGaisanCalc(d);
    }
    benchmark::DoNotOptimize(total);
    state.counters["parses"] = Ostrel16::CostDataCache::instance().parseCount();
    state.counters["lastAnchorCost"] = d.GaisanResult0.AnchorCost;
    state.counters["lastHanCost"] = d.GaisanResult1.HanCost;
    state.counters["lastMaintCost"] = d.GaisanResultMaint.MaintCost;
    appfolder::setAppPath({});
}
BENCHMARK(BM_PriceAllPatterns)->Unit(benchmark::kMillisecond);

} // namespace
