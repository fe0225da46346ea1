// The automatic design search headless on one core: the realistic cut slope of the search
// tests over 500 patterns (a 2.0–3.0 m by 0.25, 4 to 12 rows by 2, α 16° to 35° by 1°), every
// case laid out, traced, designed by our anchor engine, fitted with frames and completed.
// Target: under 25 ms for the whole search, and under three times that on the same section
// with ground and slip lines of 400 points and with every line at 400 points; with every case drawn as the section screen draws
// it (the screen's own observer: the pane and its sheets, the section with its arcs and ranges
// once per case, the rows and bodies of every result, one paint of the view per case) under
// 150 ms through that observer on a view of its own, and under 40 ms through the section
// screen itself (painted at most once per frame of the display), under 100 ms for the first
// search of a freshly opened screen; with the movie recorded as well (one JPEG frame of 600 ×
// 600 per result into the AVI file) under 3 s. The recognised section (its polygons numbered by
// the layers, as the program searches) and the section just opened, its layers' points still to
// be found, cost within a few per cent of the section without a recognition.
#include "../layout/layout_support.h"
#include "../support/allocationcount.h"

#include "autodesign/flow.h"
#include "autodesign/screensearch.h"
#include "autodesign/ui/autodesignparts.h"
#include "conditions/patterncount.h"
#include "drawing/anchorrows.h"
#include "drawing/cadlayers.h"
#include "layout/search.h"
#include "links/trelinlink.h"
#include "model/ancrecords.h"
#include "platform/aviwriter.h"
#include "platform/cadsink.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/widgets/drawview.h"
#include "ranges/rangedraw.h"
#include "section/sectionview.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionimporthooks.h"
#include "section/viewsetup.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The allocations of one more search of `d` per case run (after the timed ones, so that what
// a first search builds once is not counted).
double allocationsPerCase(Design& d)
{
    layout::SearchOutcome out;
    const long allocations = allocationcount::Count([&] { out = layout::Calc_AllCases(d); });
    return out.CasesRun > 0 ? static_cast<double>(allocations) / out.CasesRun : 0.0;
}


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
    state.counters["allocs/case"] = allocationsPerCase(d);
}
BENCHMARK(BM_Search500Patterns)->Unit(benchmark::kMillisecond);

void BM_Search500Patterns400PointLines(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    Design d;
    layouttest::buildRealistic400(d);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    int results = 0;
    for (auto _ : state) {
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        results = d.Results.KekkaCount;
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["results"] = results;
}
BENCHMARK(BM_Search500Patterns400PointLines)->Unit(benchmark::kMillisecond);

// The same search with every line of the section at about 400 points: the anchorage ground and
// the strata lines as well (target: under three times the realistic section).
void BM_Search500PatternsEveryLine400Points(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    Design d;
    layouttest::buildEveryLine400(d);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    int results = 0;
    for (auto _ : state) {
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        results = d.Results.KekkaCount;
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["results"] = results;
    state.counters["allocs/case"] = allocationsPerCase(d);
}
BENCHMARK(BM_Search500PatternsEveryLine400Points)->Unit(benchmark::kMillisecond);

// The program's search is the search of a recognised section: its polygons numbered by the
// layers' inner points. `opened` leaves the points to be found, as after an open before the
// first recognition (found again at every search: a fresh open each time).
void benchRecognisedSearch(benchmark::State& state, void (*build)(Design&, double), bool opened)
{
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    Design d;
    build(d, 1);
    d.AutoRangeRows = {4, 12, 2};
    d.AutoRangeAlpha = {16, 35, 1};
    strata::RecordLayers(d, std::min(d.DrawRange.Ystart, d.DrawRange.Yend));
    if (!strata::LayerPoints(d) || strata::LayerPoints(d)->empty()) {
        state.SkipWithError("the section's layers were not recognised");
        return;
    }
    for (auto _ : state) {
        if (opened)
            d.Recognised.Inner.reset();
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["patterns/s"] = benchmark::Counter(500.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

void BM_Search500PatternsRecognised(benchmark::State& state)
{
    benchRecognisedSearch(state, layouttest::buildRealistic, false);
}
BENCHMARK(BM_Search500PatternsRecognised)->Unit(benchmark::kMillisecond);

void BM_Search500PatternsRecognised400PointLines(benchmark::State& state)
{
    benchRecognisedSearch(state, layouttest::buildRealistic400, false);
}
BENCHMARK(BM_Search500PatternsRecognised400PointLines)->Unit(benchmark::kMillisecond);

void BM_Search500PatternsOpenedNotRecognised(benchmark::State& state)
{
    benchRecognisedSearch(state, layouttest::buildRealistic, true);
}
BENCHMARK(BM_Search500PatternsOpenedNotRecognised)->Unit(benchmark::kMillisecond);

void BM_Search500PatternsOpenedNotRecognised400PointLines(benchmark::State& state)
{
    benchRecognisedSearch(state, layouttest::buildRealistic400, true);
}
BENCHMARK(BM_Search500PatternsOpenedNotRecognised400PointLines)->Unit(benchmark::kMillisecond);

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

QApplication* guiApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_search";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return app;
}

// The section screen's side of the search without its window: the pane is kept, the bar and
// the message loop do nothing.
class BenchLink final : public autodesign::SearchLink {
public:
    void SetProgressBarVisible(int16_t) override {}
    void SetPatternCount(int32_t) override {}
    void SetResultCount(int32_t) override {}
    autodesign::KekkaPane& Pane() override { return pane_; }
    void PaneChanged() override {}
    void DoEvents() override {}
    int16_t& StopRequest() override { return stop_; }
    int16_t DrawAshibaFlag() const override { return 0; }

private:
    autodesign::KekkaPane pane_;
    int16_t stop_ = 0;
};

// The screen's view: a section view whose slip and anchorage lines are drawn with their arcs
// through the bridge and whose ranges are drawn over the section, as on the screen; a refresh
// paints the whole picture at 600 × 600.
class BenchCaseView final : public autodesign::CaseView {
public:
    BenchCaseView(draw::DrawSurface& surface, sectionview::SectionView& view) : surface_(surface), view_(view)
    {
        view_.Hooks.lineBuffers = &buffers_;
        view_.Hooks.drawArcLine = [](const Design& dd, const DrawViewRecord& v, links::TrelBuffers* buf,
                                     draw::DrawSurface& s, int line, double scale) {
            sectionview::DrawArcLine(dd, s, v, line, scale, *buf);
        };
        view_.Hooks.drawRanges = [](const Design& dd, const DrawViewRecord& v, draw::DrawSurface& s) {
            int16_t slopeFlag = 0;
            ranges::Draw_NorimenRanges(s, dd, v, slopeFlag);
        };
    }
    sectionview::SectionView* sectionView() override { return &view_; }
    void RefreshView() override
    {
        image_ = drawview::renderImage(surface_, QSize(600, 600));
        benchmark::DoNotOptimize(image_.constBits());
    }
    bool SaveMovieFrame(QByteArray& jpeg, QString& reason) override
    {
        return drawview::renderJpeg(surface_, QSize(avi::kMovieWidth, avi::kMovieHeight), jpeg, reason);
    }
    int16_t SlopeFlag() const override { return 0; }
    int16_t DrawAshibaFlag() const override { return 0; }

private:
    draw::DrawSurface& surface_;
    sectionview::SectionView& view_;
    links::TrelBuffers buffers_;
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
    BenchCaseView caseView(rig.surface, *rig.view);
    BenchLink link;
    drawing::CadExportState cadState;
    cad::CadDocument cad;
    for (auto _ : state) {
        autodesign::ScreenObserver observer(link, caseView, cadState, cad, 0);
        observer.design = &d;
        const layout::SearchOutcome out = layout::Calc_AllCases(d, observer);
        observer.showLast();
        benchmark::DoNotOptimize(out.CasesRun);
    }
    state.counters["patterns/s"] = benchmark::Counter(500.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Search500PatternsDrawn)->Unit(benchmark::kMillisecond);

} // namespace

// ---- the same drawn search recording its movie -------------------------------------------------

namespace {

void BM_Search500PatternsWithMovie(benchmark::State& state)
{
    msg::ScriptedMessages messages;
    DrawnSearch rig;
    if (!rig.prepare(state))
        return;
    Design& d = rig.d;
    draw::DrawSurface& surface = rig.surface;
    sectionview::SectionView& view = *rig.view;
    BenchCaseView caseView(surface, view);
    BenchLink link;
    drawing::CadExportState cadState;
    cad::CadDocument cad;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search.avi"));
    int frames = 0;
    for (auto _ : state) {
        avi::MjpegWriter movie;
        if (!movie.Open(path)) {
            state.SkipWithError("the movie file could not be made");
            return;
        }
        autodesign::ScreenObserver observer(link, caseView, cadState, cad, 0);
        observer.design = &d;
        observer.movie = &movie;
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

// ---- the search on the section screen itself -----------------------------------------------------

namespace {

// The realistic section on a freshly opened section screen, its conditions standing as confirmed
// and no result list opened: `flow` is its automatic design, null when the screen did not open.
struct SearchScreen {
    Design d;
    shell::ProgramState s;
    std::unique_ptr<shellui::SectionScreen> screen;
    autodesign::AutoDesignFlow* flow = nullptr;

    SearchScreen()
    {
        layouttest::buildRealistic(d);
        d.AutoRangeRows = {4, 12, 2};
        d.AutoRangeAlpha = {16, 35, 1};
        s.WindowSizes = {0, 8895, 12630, 0};
        screen = std::make_unique<shellui::SectionScreen>(d, s);
        screen->ShowModeless();
        sectionui::coordinate_INPUT* w = screen->window();
        autodesignui::AutoDesignParts* parts = w ? autodesignui::FindAutoDesign(*w) : nullptr;
        if (!parts)
            return;
        flow = &parts->flow();
        flow->Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
        flow->Later.openResultList = [](int16_t) {};
        QCoreApplication::processEvents();
    }
};

// The section screen of the program with the realistic section: the search started by its
// flow's start button, everything the screen shows drawn and painted by the screen's own code
// (the conditions stand as confirmed; the result list is not opened).
void BM_Search500PatternsOnTheScreen(benchmark::State& state)
{
    guiApplication();
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    SearchScreen on;
    if (!on.flow) {
        state.SkipWithError("the section screen did not open");
        return;
    }
    for (auto _ : state) {
        on.flow->FlowButton(2);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(on.d.Results.KekkaCount);
    }
    state.counters["results"] = on.d.Results.KekkaCount;
}
BENCHMARK(BM_Search500PatternsOnTheScreen)->Unit(benchmark::kMillisecond);

// The first search of a freshly opened section screen: each iteration opens the screen anew on a
// design of its own and times its first "計算開始" only (manual time); first_ms is the first of
// the process, median_ms the median of the iterations.
void BM_FirstSearchOnAFreshScreen(benchmark::State& state)
{
    guiApplication();
    msg::ScriptedMessages messages;
    if (!layouttest::bridge()) {
        state.SkipWithError("the bridge library did not load");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        SearchScreen on;
        if (!on.flow) {
            state.SkipWithError("the section screen did not open");
            return;
        }
        QElapsedTimer t;
        t.start();
        on.flow->FlowButton(2);
        QCoreApplication::processEvents();
        const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
        ms.push_back(seconds * 1e3);
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(on.d.Results.KekkaCount);
        on.screen->Unload();
    }
    if (ms.empty())
        return;
    state.counters["first_ms"] = ms.front();
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_FirstSearchOnAFreshScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
