// Throughput of the anchor engine's case design: one case designs all 33 registered tendon
// specifications from the master held in memory.
#include "engines/anchor/anccalc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {


// 33 series of 12 strand tendons each (three strand sizes over eleven methods).
std::shared_ptr<Ostrel16::MemoryTendonMaster> makeMaster()
{
    auto master = std::make_shared<Ostrel16::MemoryTendonMaster>();
    const struct {
        double d, tus, tys;
    } strands[] = {{12.7, 183.0, 156.0}, {15.2, 261.0, 222.0}, {17.8, 387.0, 330.0}};
    for (int16_t method = 1; method <= 11; ++method) {
        for (int16_t type = 0; type < 3; ++type) {
            Ostrel16::TendonSeries s;
            s.group = 1;
            s.method = method;
            s.type = type;
            s.kindName = QStringLiteral("PC鋼より線");
            s.methodName = QStringLiteral("工法%1").arg(method);
            s.standardName = QStringLiteral("φ%1").arg(strands[type].d);
            for (int n = 1; n <= 12; ++n) {
                Ostrel16::TendonRow t;
                t.name = QStringLiteral("%1S").arg(n);
                t.number = static_cast<int16_t>(n - 1);
                t.tus = n * strands[type].tus;
                t.tys = n * strands[type].tys;
                t.perimeter = n * std::numbers::pi * strands[type].d;
                t.diameter = strands[type].d;
                t.strands = static_cast<int16_t>(n);
                t.drillDiameter = n <= 4 ? 115 : n <= 7 ? 135 : 165;
                s.tendons.push_back(t);
            }
            master->add(std::move(s));
        }
    }
    return master;
}

AncDesignRecord makeRecord(Ostrel16::AncCalc& engine)
{
    AncDesignRecord r;
    engine.ResetRecord(r);
    r.setPr(1, 300.0f);
    r.setHorizontalSpacing(3.0f);
    r.setRows(2);
    r.setInclination(30.0f);
    r.setSlipGradient(25.0f);
    r.setTanPhi(static_cast<float>(std::tan(15.0 * std::numbers::pi / 180.0)));
    r.setTighteningEffect(1);
    r.setSkinFriction(1, 0.6f);
    r.setSafetyFactor(2.5f);
    r.setTendonCount(33);
    int i = 0;
    for (int16_t method = 1; method <= 11; ++method) {
        for (int16_t type = 0; type < 3; ++type, ++i) {
            r.setTendonGroup(i, 1);
            r.setTendonMethod(i, method);
            r.setTendonType(i, type);
        }
    }
    return r;
}

void BM_CalculateCase33(benchmark::State& state)
{
    Ostrel16::AncCalc engine;
    engine.SetMaster(makeMaster());
    AncDesignRecord r = makeRecord(engine);
    Ostrel16::CheckSet checks;
    int16_t arg1 = 0, arg2 = 1;
    float alpha = 20.0f;
    for (auto _ : state) {
        r.setInclination(alpha); // a new case every time, as the search writes it
        alpha = alpha >= 45.0f ? 20.0f : alpha + 1.0f;
        engine.setErrorCode(0);
        engine.CalculateCase(r, arg2, arg1, checks);
        benchmark::DoNotOptimize(engine.ResultCount());
    }
    state.SetItemsProcessed(state.iterations() * 33);
    state.counters["tendon_designs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 33, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculateCase33);

// The search also takes the 33 result records of every case.
void BM_CalculateCaseAndResults33(benchmark::State& state)
{
    Ostrel16::AncCalc engine;
    engine.SetMaster(makeMaster());
    AncDesignRecord r = makeRecord(engine);
    Ostrel16::CheckSet checks;
    int16_t arg1 = 0, arg2 = 1;
    std::vector<KekkaRecord> results(34);
    for (auto _ : state) {
        engine.setErrorCode(0);
        engine.CalculateCase(r, arg2, arg1, checks);
        engine.GetResults(results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * 33);
}
BENCHMARK(BM_CalculateCaseAndResults33);

} // namespace

