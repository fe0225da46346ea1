// Readers given what no file of their kind can be: the anchor-calculation exchange file of
// 200 MB (sparse, starting with valid values), the source of a copy of 2 GB, and a FIFO without
// a writer. Each is refused before a byte past its head is read.
#include "model/ancmres.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace {

void makeSparse(const QString& path, const QByteArray& head, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(head) != head.size() || !f.resize(size))
        std::abort();
}

const QByteArray kValues("3,2.5,True,2.5,30,567.4,135,300,491.38,283.7\r\n1,10,1,3\r\n");

void BM_ExchangeFileOf200MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("~AncMRes.tmp"));
    for (auto _ : state) {
        state.PauseTiming();
        makeSparse(path, kValues, qint64(200) << 20);
        state.ResumeTiming();
        mdlMain::AncMResultValues r;
        HanAuxRecord aux;
        benchmark::DoNotOptimize(mdlMain::ReadAncMResFile(path, mdlMain::AncMResKind::SlopeAnchor, r, aux));
    }
}
BENCHMARK(BM_ExchangeFileOf200MB)->Unit(benchmark::kMicrosecond);

void BM_CopyOfTwoGigabytes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.dat"));
    makeSparse(source, kValues, qint64(2) << 30);
    const QString target = dir.filePath(QStringLiteral("target.dat"));
    for (auto _ : state)
        benchmark::DoNotOptimize(savefile::copyOver(source, target));
}
BENCHMARK(BM_CopyOfTwoGigabytes)->Unit(benchmark::kMicrosecond);

void BM_FifoWithoutAWriter(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.xml"));
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        std::abort();
    QByteArray bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(boundedfile::read(path, 16 * 1024 * 1024, &bytes));
}
BENCHMARK(BM_FifoWithoutAWriter)->Unit(benchmark::kMicrosecond);

} // namespace
