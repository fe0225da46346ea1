// The quantity conditions window's timer tick while nothing arrives: the slot open, no
// message waiting. Target: under 1 ms a tick (the window ticks every 100 ms).
#include "quantity/mailslot.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void BM_IdleTick(benchmark::State& state)
{
    QTemporaryDir folder;
    quantity::MailslotOptions options;
    options.Folder = folder.path();
    options.LocalAddress = [] { return QStringLiteral("192.0.2.1"); };
    int files = 0;
    quantity::MailslotReceiver receiver([&files](const QString&) { ++files; }, options);
    receiver.Tick(); // opens the slot
    if (!receiver.IsOpen()) {
        state.SkipWithError("the slot did not open");
        return;
    }
    for (auto _ : state)
        receiver.Tick();
    benchmark::DoNotOptimize(files);
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

} // namespace
