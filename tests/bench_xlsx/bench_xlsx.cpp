// The result list workbook of 500 patterns, all 24 columns, written to a file (target under
// 1 s), and the comparison template with seven copied cost rows and three more sheets.
#include "results/kekkaxlsx.h"
#include "results/xlsxtemplate.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

kekkaxlsx::ResultListTable table(int rows)
{
    kekkaxlsx::ResultListTable t;
    for (int i = 0; i < rows; ++i) {
        QStringList r;
        for (int c = 0; c <= 31; ++c)
            r << QString::number(c * 1.25 + i, 'f', 2);
        r[6] = QStringLiteral("永久アンカー");
        r[7] = QStringLiteral("SEEE F70TA");
        r[31] = QStringLiteral("300×300");
        t.rows.push_back(r);
    }
    t.checkedRow = rows / 2;
    t.hanType = 1;
    return t;
}

void BM_ResultList500Rows(benchmark::State& state)
{
    QTemporaryDir dir;
    const auto t = table(500);
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    for (auto _ : state) {
        QString error;
        if (kekkaxlsx::writeResultList(t, path, &error) != kekkaxlsx::Written::Done)
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ResultList500Rows)->Unit(benchmark::kMillisecond);

void BM_ComparisonTemplateFourSheets(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString tpl = QStringLiteral(TELVOR_ASSETS_DIR) + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx");
    const QString path = dir.filePath(QStringLiteral("hikaku.xlsx"));
    for (auto _ : state) {
        xlsx::TemplateBook book;
        QString error;
        bool ok = book.open(tpl, &error);
        for (int s = 2; s <= 4 && ok; ++s)
            ok = book.copySheet(1, s - 1, QString::number(s), &error) > 0;
        for (int s = 1; s <= 4 && ok; ++s) {
            ok = book.insertRowCopies(s, 19, 7, &error);
            for (int row = 19; row <= 50 && ok; ++row)
                ok = book.setCell(s, row, 8, QString::number(row * 1000), &error);
        }
        if (!ok || book.save(path, &error) != xlsx::TemplateBook::Saved::Done)
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ComparisonTemplateFourSheets)->Unit(benchmark::kMillisecond);

} // namespace
