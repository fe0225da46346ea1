// The result list workbook of 500 patterns, all 24 columns, written to a file (target under
// 1 s), the comparison template with seven copied cost rows and three more sheets, and the
// comparison workbook of twelve proposals (four sheets, a drawing and a product picture each,
// a cost list of 30 rows).
#include "engines/cost/gaisantable.h"
#include "results/hikakusheet.h"
#include "results/kekkaxlsx.h"
#include "results/xlsxtemplate.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each row gets 32 cells, index 0 to 31, and cell c of row i holds c * 1.25 + i with two decimals:
// cell 4 of row 2 reads "7.00".
kekkaxlsx::ResultListTable table(int rows)
{
    kekkaxlsx::ResultListTable t;
    for (int i = 0; i < rows; ++i) {
        QStringList r;
        for (int c = 0; c <= 31; ++c)
            r << QString::number(c * 1.25 + i, 'f', 2);
        // Assignment by index needs the cell to exist, so the number loop must have filled the row
        // up to index 31 first.
        r[6] = QStringLiteral("永久アンカー");
        r[7] = QStringLiteral("SEEE F70TA");
        r[31] = QStringLiteral("300×300");
        t.rows.push_back(r);
    }
    // Integer division: 500 rows give row 250.
    t.checkedRow = rows / 2;
    t.hanType = 1;
    return t;
}

void BM_ResultList500Rows(benchmark::State& state)
{
    // The folder and the workbook in it are removed when this object goes out of scope, after the
    // timed loop.
    QTemporaryDir dir;
    // Built before the loop, so that the time measured is that of writing alone.
    const auto t = table(500);
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    for (auto _ : state) {
        QString error;
        if (kekkaxlsx::writeResultList(t, path, &error) != outputs::Outcome::Done)
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ResultList500Rows)->Unit(benchmark::kMillisecond);

void BM_ComparisonTemplateFourSheets(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString tpl = QStringLiteral(TELVOR_ASSETS_DIR) + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx");
    const QString path = dir.filePath(QStringLiteral("hikaku.xlsx"));
    // The edits change the book, so each pass opens the template afresh; opening, editing and
    // saving are all timed.
    for (auto _ : state) {
        xlsx::TemplateBook book;
        QString error;
        bool ok = book.open(tpl, &error);
        // Only a result above zero counts as success, and the first failure ends this loop and
        // keeps the later steps from running.
        for (int s = 2; s <= 4 && ok; ++s)
            ok = book.copySheet(1, s - 1, QString::number(s), &error) > 0;
        for (int s = 1; s <= 4 && ok; ++s) {
            // The copies go in before the cells are set, so rows 19 to 50 are numbered as they
            // stand after the insertion. That makes 32 cells a sheet, from "19000" to "50000".
            ok = book.insertRowCopies(s, 19, 7, &error);
            for (int row = 19; row <= 50 && ok; ++row)
                ok = book.setCell(s, row, 8, QString::number(row * 1000), &error);
        }
        // After a failed step the short circuit skips the save.
        if (!ok || book.save(path, &error) != outputs::Outcome::Done)
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ComparisonTemplateFourSheets)->Unit(benchmark::kMillisecond);

void BM_ComparisonWorkbookTwelveProposals(benchmark::State& state)
{
    QTemporaryDir dir;
    hikaku::SheetSettings s;
    s.templatePath = QStringLiteral(TELVOR_ASSETS_DIR) + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx");
    s.pictureFolder = QStringLiteral(TELVOR_ASSETS_DIR) + QStringLiteral("/HanData/BMP/");
    s.hanImage = QStringLiteral("KTBクロス.bmp");
    s.pr = 150.0f;
    results::ProposalSet p;
    p.Title = QStringLiteral("アンカー工法による比較表");
    p.SlotCount = 12;
    for (int k = 0; k < 12; ++k) {
        results::ProposalSlot& slot = p.Slots[static_cast<size_t>(k)];
        slot.Used = -1;
        slot.Index = static_cast<int16_t>(k);
        slot.AncMethod = QStringLiteral("永久アンカー工法");
        slot.HanryokuName = QStringLiteral("KTB");
        slot.HanryokuYobina = QStringLiteral("KTB-%1").arg(k);
        // Cycles through 3, 4, 5 and 6, so slot 5 gets 4.
        slot.Dan = static_cast<int16_t>(3 + k % 4);
        slot.kakudo = 30;
        slot.TateKankaku = 2.5;
        slot.SuiheiKankaku = 2.0;
        slot.Sakukoukei = 115;
        slot.La = 7;
        slot.Td = 412.5;
        slot.HanMoney = 1234567;
        slot.HanDay = 2.5;
        slot.Iji = 25000;
    }
    // A section drawing of the size the program renders (1100 px square).
    QImage image(1100, 1100, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&image);
        // The remainder keeps the end point inside the picture: i = 37 gives 1110, drawn at 10.
        for (int i = 0; i < 40; ++i)
            painter.drawLine(20 * i, 1100 - 25 * i, 1100 - 10 * i, 30 * i % 1100);
    }
    QByteArray png;
    // The buffer writes straight into png, which must outlive it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto costs = std::make_shared<Ostrel16::GaisanTable>();
    for (int j = 1; j < 30; ++j) {
        Ostrel16::GaisanRow r;
        r.Field1 = QStringLiteral("項目%1").arg(j);
        r.Field2 = QStringLiteral("規格%1").arg(j);
        // Amounts grow with j: j = 4 gives 40000 here and 1.0 in Field9.
        r.Field6 = 10000 * j;
        r.Field8 = 1.5f;
        r.Field9 = 0.25f * static_cast<float>(j);
        costs->AddItem(Ostrel16::GaisanTable::kGroupAnchor, r);
    }
    hikaku::WriteHooks hooks;
    // The index is ignored, so every call returns the same PNG, encoded once outside the timing.
    // The capture is by reference, so png must live as long as the hooks.
    hooks.picture = [&png](int) {
        hikaku::ProposalDrawing d;
        d.png = png;
        d.shortest = 12.5;
        d.longest = 14.26;
        return d;
    };
    // Hands out another owner of the one table, not a copy of its rows.
    hooks.cost = [&costs](int) { return costs; };
    const QString path = dir.filePath(QStringLiteral("hikaku12.xlsx"));
    for (auto _ : state) {
        QString error;
        if (hikaku::WriteComparisonWorkbook(p, s, path, hooks, &error) != outputs::Outcome::Done)
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ComparisonWorkbookTwelveProposals)->Unit(benchmark::kMillisecond);

} // namespace
