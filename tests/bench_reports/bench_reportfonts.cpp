// The report fonts of a process's first preview: the copies without radical aliases made
// (read and rewritten, the work of the start's thread) and, from a process without fonts, its
// first page of mincho and gothic text drawn with them made on first use (as before the start
// made them ahead) or after the start's thread made and registered them. Each iteration
// forgets the fonts first, as a fresh process has none.
#include "reports/fontaliases.h"
#include "reports/ui/reportfontfiles.h"
#include "reports/ui/reportrender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "benchapp.h"

namespace {

QByteArray fontBenchFile(const char* path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page of a report's texts in both families, as a preview's first page draws them.
reports::ReportPage fontBenchPage()
{
    reports::ReportPage page;
    const QString words[] = {QStringLiteral("自由長"), QStringLiteral("アンカー工"), QStringLiteral("設計荷重 (kN)"),
                             QStringLiteral("定着長"), QStringLiteral("工事費一覧表")};
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 5; ++col) {
            reports::PageText t;
            t.box = {1000.0 + col * 3800, 1500.0 + row * 600, 3600, 500};
            t.text = words[(row + col) % 5] + QString::number(row);
            t.font.name = col % 2 ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ 明朝");
            page.texts.push_back(t);
        }
    return page;
}

void drawFontBenchPage(const reports::ReportPage& page)
{
    // The page at about the preview's fitted zoom.
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    reports::RenderPage(p, page, 794.0 / page.width);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
}

bool fontBenchFontsInstalled(benchmark::State& state)
{
    if (fontBenchFile("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf").isEmpty()) {
        state.SkipWithError("IPAex fonts are not installed");
        return false;
    }
    return true;
}

// The start's thread: both font files read and their copies made.
void BM_ReportFontCopiesMade(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray mincho = reports::FontWithoutRadicalAliases(
            fontBenchFile("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf"), QStringLiteral("IPAexMincho TELVOR"));
        const QByteArray gothic = reports::FontWithoutRadicalAliases(
            fontBenchFile("/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"), QStringLiteral("IPAexGothic TELVOR"));
        benchmark::DoNotOptimize(mincho.size() + gothic.size());
    }
}
BENCHMARK(BM_ReportFontCopiesMade)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The start's registration of the made copies on the application's thread, between two events:
// the one moment of the making that the windows wait for.
void BM_ReportFontCopiesRegistered(benchmark::State& state)
{
    benchreports::app();
    const QByteArray mincho = reports::FontWithoutRadicalAliases(
        fontBenchFile("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf"), QStringLiteral("IPAexMincho TELVOR"));
    const QByteArray gothic = reports::FontWithoutRadicalAliases(
        fontBenchFile("/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"), QStringLiteral("IPAexGothic TELVOR"));
    if (mincho.isEmpty() || gothic.isEmpty()) {
        state.SkipWithError("IPAex fonts are not installed");
        return;
    }
    for (auto _ : state) {
        const int a = QFontDatabase::addApplicationFontFromData(mincho);
        const int b = QFontDatabase::addApplicationFontFromData(gothic);
        state.PauseTiming();
        QFontDatabase::removeApplicationFont(a);
        QFontDatabase::removeApplicationFont(b);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReportFontCopiesRegistered)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The fonts made, registered and drawn with on the preview's own thread, as the first preview
// of a process did while nothing made them ahead.
void BM_FirstPreviewFontsMadeOnFirstUse(benchmark::State& state)
{
    benchreports::app();
    const reports::ReportPage page = fontBenchPage();
    if (!fontBenchFontsInstalled(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        reports::ForgetReportFonts();
        state.ResumeTiming();
        drawFontBenchPage(page);
    }
}
BENCHMARK(BM_FirstPreviewFontsMadeOnFirstUse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same first page once the start's thread has made the copies and they were registered
// between two events.
void BM_FirstPreviewFontsAfterTheStartMadeThem(benchmark::State& state)
{
    benchreports::app();
    const reports::ReportPage page = fontBenchPage();
    if (!fontBenchFontsInstalled(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        reports::ForgetReportFonts();
        reports::PrepareReportFonts();
        QElapsedTimer t;
        t.start();
        while (reports::ReportFontRegistrations() == 0 && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        state.ResumeTiming();
        drawFontBenchPage(page);
    }
}
BENCHMARK(BM_FirstPreviewFontsAfterTheStartMadeThem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same page with the process's fonts long in use: what every later preview pays.
void BM_PreviewFontsInUse(benchmark::State& state)
{
    benchreports::app();
    const reports::ReportPage page = fontBenchPage();
    if (!fontBenchFontsInstalled(state))
        return;
    drawFontBenchPage(page);
    for (auto _ : state)
        drawFontBenchPage(page);
}
BENCHMARK(BM_PreviewFontsInUse)->Unit(benchmark::kMillisecond);

} // namespace
