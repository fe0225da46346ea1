// Round trips of the section coordinate block (23 lines of 500 points, 184 096 bytes)
// through the serializers, on in-memory files.
#include "data/serzcoords.h"
#include "platform/vbfile.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 23;
constexpr int kPoints = 500;
// 23 lines of 500 points with two 8-byte coordinates each make 184,000 bytes, which leaves 96 for
// everything else. Changing kLines or kPoints means updating this figure too, or the size checks
// in the write and read benchmarks fail.
constexpr qint64 kBlockBytes = 184096;

// Values depend only on the indices, so each call on an empty set gives the same block. The last
// point (i = 22, j = 499) gets X = 2200 + 62.375 = 2262.375 and Y = -11 + 0.499 = -10.501.
void fillBlock(CDataZahyouList& set)
{
    for (int i = 0; i < kLines; ++i) {
        auto line = set.AddNew();
        for (int j = 0; j < kPoints; ++j) {
            auto p = line->AddNew();
            p->setXvalue(i * 100.0 + j * 0.125);
            p->setYvalue(-i * 0.5 + j * 0.001);
        }
    }
}

// Serializes a filled set with mode 0, the writing direction, to give BM_ReadBlock its input.
QByteArray blockBytes()
{
    CDataZahyouList set;
    fillBlock(set);
    vb::ScopedFile f{QByteArray()};
    SerzDataZahyouList().Serialize(set, f.number(), 0, 0);
    return f.file().bytes();
}

void BM_WriteBlock(benchmark::State& state)
{
    CDataZahyouList set;
    // Filled before the loop, so that only file setup and serialization are timed.
    fillBlock(set);
    for (auto _ : state) {
        vb::ScopedFile f{QByteArray()};
        SerzDataZahyouList().Serialize(set, f.number(), 0, 0);
        if (f.file().size() != kBlockBytes)
            state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(f.file().bytes().constData());
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
}

void BM_ReadBlock(benchmark::State& state)
{
    const QByteArray bytes = blockBytes();
    CDataZahyouList set;
    for (auto _ : state) {
        vb::ScopedFile f(bytes);
        // Mode -1 reads. The set is reused by all iterations, so its construction is not timed.
        SerzDataZahyouList().Serialize(set, f.number(), -1, 0);
        if (f.file().pos() != kBlockBytes)
            state.SkipWithError("wrong size");
        // item() counts from 1, so this is the last point of the last line.
        benchmark::DoNotOptimize(set.item(kLines)->item(kPoints)->Yvalue());
    }
    state.SetBytesProcessed(state.iterations() * kBlockBytes);
}

void BM_WriteReadBlock(benchmark::State& state)
{
    CDataZahyouList source;
    fillBlock(source);
    CDataZahyouList back;
    for (auto _ : state) {
        vb::ScopedFile f{QByteArray()};
        SerzDataZahyouList().Serialize(source, f.number(), 0, 0);
        // Writing leaves the position at the end; the read has to start from the first byte.
        f.file().seek(0);
        SerzDataZahyouList().Serialize(back, f.number(), -1, 0);
        benchmark::DoNotOptimize(back.item(1)->item(1)->Xvalue());
    }
    // Doubled because each iteration writes the block and reads it back.
    state.SetBytesProcessed(state.iterations() * 2 * kBlockBytes);
}

// Building the block in memory the way the project writer does, for comparison.
void BM_FillBlock(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared inside the loop, so creating and destroying the set count towards the time.
        CDataZahyouList set;
        fillBlock(set);
        benchmark::DoNotOptimize(set.count());
    }
}

} // namespace

BENCHMARK(BM_WriteBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteReadBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillBlock)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
