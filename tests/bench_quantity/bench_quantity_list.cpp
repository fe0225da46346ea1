// The quantity workbooks of 100 anchor types with 40 material rows each: the list (eight
// pages of fourteen types, two blocks a page; target under 1 s) and the sheets (a summary,
// 100 calculation sheets and the aggregate), each written to a file.
#include "quantity/suuryououtput.h"

#include "../quantity/suuryoureport_fixture.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTypes = 100;
constexpr int kRows = 40;

void BM_QuantityListWorkbook100Types(benchmark::State& state)
{
    QTemporaryDir dir;
    const Design::SuuryouReportTables report = qtyfixture::makeReport(kTypes, kRows);
    const QString path = dir.filePath(QStringLiteral("数量計算一覧表.xlsx"));
    for (auto _ : state) {
        QString error;
        if (!quantity::WriteIchiranWorkbook(report, 0, path, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_QuantityListWorkbook100Types)->Unit(benchmark::kMillisecond);

void BM_QuantitySheetsWorkbook100Types(benchmark::State& state)
{
    QTemporaryDir dir;
    Design::SuuryouReportTables report = qtyfixture::makeReport(kTypes, kRows);
    quantity::SuuryouList list(report);
    list.ShowForm(-1, 0);
    quantity::SetPrintTargets(list);
    const QString path = dir.filePath(QStringLiteral("数量計算書.xlsx"));
    for (auto _ : state) {
        QString error;
        if (!quantity::WriteSuuryouWorkbook(report, path, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_QuantitySheetsWorkbook100Types)->Unit(benchmark::kMillisecond);

} // namespace
