// The automatic design search headless on one core: the realistic cut slope of the search
// tests over 500 patterns (a 2.0–3.0 m by 0.25, 4 to 12 rows by 2, α 16° to 35° by 1°), every
// case laid out, traced, designed by our anchor engine, fitted with frames and completed.
// Target: under 100 ms for the whole search; with every case drawn on the offscreen surface
// (the section once per case, the rows of every result, one paint per case) under 2 s; with
// the movie recorded as well (one JPEG frame of 600 × 600 per result into the AVI file) under
// 3 s.
#include "../layout/layout_support.h"

#include "conditions/patterncount.h"
#include "drawing/anchorrows.h"
#include "drawing/cadlayers.h"
#include "layout/search.h"
#include "model/ancrecords.h"
#include "platform/cadsink.h"
#include "platform/drawsurface.h"
#include "platform/aviwriter.h"
#include "platform/messages.h"
#include "platform/widgets/drawview.h"
#include "section/sectionview.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace {

void BM_Search500Patterns(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    if (cond::GetCaseCount(d.AutoRangeA, d.AutoRangeRows, d.AutoRangeAlpha, 1) != 500) {
        state.SkipWithError("the pattern count is not 500");
        return;
    }
    for (auto _ : state) {
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["patterns/s"] = benchmark::Counter(500.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Search500Patterns)->Unit(benchmark::kMillisecond);

// The collection of one case's per-tendon records (after every case of the search): the
// last run's list cleared and filled by the engine, the case's records appended.
void BM_AddAncRecordsPerCase(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeA = {2.0, 2.0, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {25, 25, 1};
    if (layouttest::bridge())
        layout::Calc_AllCases(d);
    for (auto _ : state) {
        d.AncRecordCount = 0;
        d.AncRecordPos = 0;
        AddAncRecords(d);
        benchmark::DoNotOptimize(d.AncRecordCount);
    }
}
BENCHMARK(BM_AddAncRecordsPerCase)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- the same search with every case drawn on the offscreen surface ----------------------------

namespace {

QGuiApplication* guiApplication()
{
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_search";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

// What the section screen does per case: the section redrawn once per case, the free length and
// bond body of every row of every result, and one paint of the picture per case (600 × 600).
class DrawingObserver final : public layout::SearchObserver {
public:
    DrawingObserver(Design& d, draw::DrawSurface& surface, sectionview::SectionView& view)
        : d_(d), surface_(surface), view_(view)
    {
    }
    void caseDrawn(const Design& d, const layout::SearchData&, const layout::ResultRows& rows) override
    {
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(rows.ResultIndex)];
        const std::array<double, 3> key{r.horizontalSpacing(), static_cast<double>(r.rows()), r.inclination()};
        if (key != last_) {
            last_ = key;
            view_.ALL_Redraw(0);
        }
        drawing::CaseCanvas c{d, surface_, view_.DrawView, cad_, cadState_, 0};
        for (int i = 0; i < rows.RowCount && i < layout::kRowSlots; ++i) {
            const layout::AnchorRowLine& row = rows.Rows[static_cast<size_t>(i)];
            const double angle = std::atan2(row.Tip.Y - row.Head.Y, row.Tip.X - row.Head.X);
            drawing::DrawAnchorRow(c, row.Head, angle, row.HeadExtra, row.FreeLength, row.BondLength, r.inclination());
        }
    }
    void yield() override
    {
        image_ = drawview::renderImage(surface_, QSize(600, 600));
        benchmark::DoNotOptimize(image_.constBits());
    }

private:
    Design& d_;
    draw::DrawSurface& surface_;
    sectionview::SectionView& view_;
    cad::RecordingCad cad_;
    drawing::CadExportState cadState_;
    std::array<double, 3> last_{-1, -1, -1};
    QImage image_;
};

// The realistic section with its 500 patterns on a fitted section view, as the screen shows
// the search. Skips the benchmark without the bridge library.
struct DrawnSearch {
    Design d;
    draw::DrawSurface surface;
    std::unique_ptr<sectionview::SectionView> view;

    bool prepare(benchmark::State& state)
    {
        guiApplication();
        if (!layouttest::bridge()) {
            state.SkipWithError("the bridge library did not load");
            return false;
        }
        layouttest::buildRealistic(d);
        d.AutoRangeRows = {4, 12, 2};
        d.AutoRangeAlpha = {16, 35, 1};
        view = std::make_unique<sectionview::SectionView>(d, surface);
        view->FitDrawRange(d.DrawRange);
        return true;
    }
};

void BM_Search500PatternsDrawn(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    DrawnSearch rig;
    if (!rig.prepare(state))
        return;
    Design& d = rig.d;
    draw::DrawSurface& surface = rig.surface;
    sectionview::SectionView& view = *rig.view;
    for (auto _ : state) {
        DrawingObserver observer(d, surface, view);
        const layout::SearchOutcome out = layout::Calc_AllCases(d, observer);
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["patterns/s"] = benchmark::Counter(500.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Search500PatternsDrawn)->Unit(benchmark::kMillisecond);

} // namespace

// ---- the same drawn search recording its movie -------------------------------------------------

namespace {

// As the screen records the movie: after every completed result the view's picture (600 × 600)
// encoded by Qt's JPEG writer and added to the movie file, which is closed at the end.
class MovieObserver final : public layout::SearchObserver {
public:
    MovieObserver(Design& d, draw::DrawSurface& surface, sectionview::SectionView& view, avi::MjpegWriter& movie)
        : drawing_(d, surface, view), surface_(surface), movie_(movie)
    {
    }
    void caseDrawn(const Design& d, const layout::SearchData& data, const layout::ResultRows& rows) override
    {
        drawing_.caseDrawn(d, data, rows);
        QByteArray jpeg;
        QString reason;
        if (drawview::renderJpeg(surface_, QSize(avi::kMovieWidth, avi::kMovieHeight), jpeg, reason))
            movie_.AddFrame(jpeg);
    }

private:
    DrawingObserver drawing_;
    draw::DrawSurface& surface_;
    avi::MjpegWriter& movie_;
};

void BM_Search500PatternsWithMovie(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    DrawnSearch rig;
    if (!rig.prepare(state))
        return;
    Design& d = rig.d;
    draw::DrawSurface& surface = rig.surface;
    sectionview::SectionView& view = *rig.view;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search.avi"));
    int frames = 0;
    for (auto _ : state) {
        avi::MjpegWriter movie;
        if (!movie.Open(path)) {
            state.SkipWithError("the movie file could not be made");
            return;
        }
        MovieObserver observer(d, surface, view, movie);
        const layout::SearchOutcome out = layout::Calc_AllCases(d, observer);
        frames = movie.FrameCount();
        if (!movie.Finish()) {
            state.SkipWithError("the movie file could not be written");
            return;
        }
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["frames"] = frames;
    state.counters["MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_Search500PatternsWithMovie)->Unit(benchmark::kMillisecond);

} // namespace
