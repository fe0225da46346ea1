// Redrawing a full section: 23 lines of 400 points, 20 filled strata, 10 slope ranges and
// the scaffolding outlines of 20 rows, built into the display list and painted on an
// offscreen image of 1000 x 1000 pixels. Target: under 30 ms.
#include "model/design.h"
#include "platform/widgets/drawview.h"
#include "section/sectionview.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Builds a synthetic section once and times its redraw at two depths: one benchmark stops at the
// surface's item list, the other also paints that list into an image. The constructor fills the
// design, fits the view, turns the ground lines into polygon text and installs the range-drawing
// hook. redraw() then works from that state on each iteration, so the setup stays outside the
// timed loops.
struct FullSection {
    Design d;
    draw::DrawSurface surface;
    // Declared after d and surface because members are initialised in that order and the view is
    // built from both.
    sectionview::SectionView view{d, surface};
    std::vector<QString> strata; // polygons as text, as the strata recognition gives them

    FullSection()
    {
        resetViewSettings(d.DrawRange);
        d.DrawRange.Xend = 200;
        d.DrawRange.Yend = 120;
        // Must come before the strata are built, as their text holds view coordinates taken from
        // view.DrawView.
        view.FitDrawRange(d.DrawRange);
        for (int line = 0; line <= 22; ++line) {
            for (int k = 0; k < 400; ++k) {
                const double x = k * 0.5;
                // Neighbouring lines never cross: they lie 4 apart and the shifted sines narrow
                // that by less than 2.
                const double y = 100 - line * 4 - x * 0.3 + 2 * std::sin(k * 0.1 + line);
                d.ZahyouXY.at(line, k) = ZahyouPoint{x, y};
            }
            d.ZahyouCount[static_cast<size_t>(line)] = 400;
        }
        for (int s = 0; s < 20; ++s) {
            QString text;
            for (int k = 0; k < 400; k += 4) {
                const ZahyouPoint& p = d.ZahyouXY.at(3 + s, k);
                text += QString::number(static_cast<int>(basDrawAshiba::WorldToViewX(view.DrawView, p.X))) +
                        QLatin1Char(' ') +
                        QString::number(static_cast<int>(basDrawAshiba::WorldToViewY(view.DrawView, p.Y))) +
                        QLatin1Char(' ');
            }
            // Two closing pairs, (5000, 0) and (0, 0), follow the 100 sampled points.
            text += QStringLiteral("5000 0 0 0 ");
            strata.push_back(text);
        }
        view.Hooks.drawRanges = [](const Design& d, const DrawViewRecord& drawView, draw::DrawSurface& s) {
            const double scale = drawView.Scale;
            // Ten slope ranges along the ground line.
            s.setPenWidth(30);
            s.setPenColor(0x00FF00);
            for (int r = 0; r < 10; ++r)
                for (int k = r * 40; k < r * 40 + 39; ++k) {
                    const ZahyouPoint& a = d.ZahyouXY.at(0, k);
                    const ZahyouPoint& b = d.ZahyouXY.at(0, k + 1);
                    basDrawAshiba::DrawLine(s, drawView, a.X, a.Y, b.X, b.Y, scale);
                }
            // Scaffolding outlines of 20 rows.
            s.setPenWidth(1);
            s.setPenColor(4013373);
            for (int row = 0; row < 20; ++row) {
                const ZahyouPoint& h = d.ZahyouXY.at(0, row * 20);
                basDrawAshiba::DrawLine(s, drawView, h.X, h.Y - 1, h.X + 2, h.Y - 1, scale);
                basDrawAshiba::DrawLineTo(s, drawView, h.X + 2, h.Y - 3, scale);
                basDrawAshiba::DrawLineTo(s, drawView, h.X, h.Y - 2, scale);
            }
        };
    }

    void redraw()
    {
        view.ALL_Redraw(0);
        surface.setFillStyle(draw::FillStyle::Solid);
        for (int s = 0; s < 20; ++s) {
            // The step keeps the 20 colours distinct; the low byte carries, so s = 1 gives
            // 0x80C201.
            surface.setFillColor(0x80C0FF + s * 0x000102);
            surface.DrawPolygonText(strata[static_cast<size_t>(s)]);
        }
        // Keeps the solid fill from carrying over into the next ALL_Redraw.
        surface.setFillStyle(draw::FillStyle::Transparent);
    }
};

void BM_BuildDisplayList(benchmark::State& state)
{
    FullSection f;
    for (auto _ : state) {
        f.redraw();
        benchmark::DoNotOptimize(f.surface.items().size());
    }
}
BENCHMARK(BM_BuildDisplayList)->Unit(benchmark::kMillisecond);

void BM_RedrawAndPaint(benchmark::State& state)
{
    FullSection f;
    QImage img(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        f.redraw();
        QPainter p(&img);
        drawview::paintSurface(p, f.surface, QRectF(0, 0, 1000, 1000));
        // Finishes painting before the pixels are read.
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_RedrawAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is constructed, so this must precede it; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
