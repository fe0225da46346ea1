// The print preview from the click to its first page shown (target under 300 ms each), for
// every report type through the program's own registrations: the brief report of a ten-row
// pattern, the selection conditions, the coordinate tables of a 400-point ground line, the cost
// list of 500 patterns, the quantity sheets and the quantity list of ten anchor types with 40
// rows each. Each iteration builds the report, hands it to the viewer, fits the zoom of the
// maximised window and paints the viewer once.
#include "../reports/briefcase.h"
#include "../quantity/suuryoureport_fixture.h"

#include "platform/messages.h"
#include "reports/ui/frmpreview.h"
#include "reports/ui/vireoviewer.h"
#include "records/checkset.h"
#include "results/kekkaform.h"
#include "../reports/reportinputs.h"
#include "sessionrig.h"
#include "shell/ui/programreports.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

#include "benchapp.h"

namespace {

// The design with something for every report type, made once for the process.
struct PreviewDesign {
    briefcase::Case c{10, 1};
    briefcase::ProgramFolder folder{QStringLiteral(TELVOR_ASSETS_DIR)};
    msg::ScriptedMessages messages;
    testsupport::TestSession program{c.d};
    results::KekkaForm list;
    std::unique_ptr<session::UsingResultList> listOpen;

    PreviewDesign()
    {
        Design& d = c.d;
        shellui::InstallReports(d, program.session);
        c.showOnScreen();
        program.session.SectionHost().Attach(
            {nullptr, &c.pane, &c.drawn, [this](QString*) { return c.screen.Picture(); }});

        d.ZahyouCount[0] = 400;
        for (int i = 0; i < 400; ++i)
            d.ZahyouXY.at(0, i) = {i * 1.25, 50 - i * 0.1};
        for (int line = 1; line <= 7; ++line) {
            d.ZahyouCount[static_cast<size_t>(line)] = 40;
            for (int i = 0; i < 40; ++i)
                d.ZahyouXY.at(line, i) = {i * 12.5, 45 - line - i * 0.8};
        }

        const int patterns = 500;
        d.Results.KekkaMasterCount = patterns;
        auto& grid = list.KekkaGridText;
        grid.assign(32, std::vector<QString>(patterns));
        const std::pair<int, const char*> cells[] = {
            {2, "3"},    {3, "2.50"},  {4, "30.0"},   {5, "350.0"}, {7, "F100"}, {10, "4.5"},
            {11, "8.0"}, {12, "4.5"},  {13, "12.5"},  {14, "37.5"}, {15, "1,200"}, {16, "12.5"},
            {17, "800"}, {20, "2.50"}, {21, "2.50"},  {22, "300"},  {23, "300"}};
        for (int r = 0; r < patterns; ++r) {
            for (const auto& [col, text] : cells)
                grid[static_cast<size_t>(col)][static_cast<size_t>(r)] = QString::fromUtf8(text);
            grid[18][static_cast<size_t>(r)] = QString::number(2000 + r);
        }

        reporttest::fillReportInputs(d, program.session, 10, 40);
        listOpen = std::make_unique<session::UsingResultList>(program.session, list);
    }
};

PreviewDesign& design()
{
    benchreports::app();
    static PreviewDesign* p = new PreviewDesign; // kept to the end of the process
    return *p;
}

// The preview loaded and shown at the size of a maximised window on a 1366 × 768 screen, its
// events handled; false (the bench failed) when the report did not load.
bool openedAsTheProgramOpensIt(reports::frmPreview& w, benchmark::State& state, int16_t type, int16_t tate,
                               int16_t reptNum)
{
    w.resize(1366, 740);
    // The request as the program gathers it when the report is asked for.
    const reports::ReportRequest request =
        design().program.session.Request(static_cast<commands::ReportType>(type), reptNum, 0);
    if (!w.LoadRequest(tate, request)) {
        state.SkipWithError("the preview did not load");
        return false;
    }
    w.show();
    QApplication::processEvents();
    return true;
}

// One preview opened as the program opens it, to its first page painted at the size of a
// maximised window on a 1366 × 768 screen.
void previewFirstPage(benchmark::State& state, int16_t type, int16_t tate, int16_t reptNum)
{
    PreviewDesign& p = design();
    QImage target(1366, 700, QImage::Format_RGB32);
    int pages = 0;
    for (auto _ : state) {
        reports::frmPreview w(p.program.session.Builders());
        if (!openedAsTheProgramOpensIt(w, state, type, tate, reptNum))
            break;
        QPainter painter(&target);
        w.VireoViewCtrl1->render(&painter);
        pages = w.VireoViewCtrl1->PageCount();
        w.close();
    }
    state.counters["pages"] = pages;
}

void BM_PreviewBriefReport(benchmark::State& state) { previewFirstPage(state, 0, -1, 0); }
BENCHMARK(BM_PreviewBriefReport)->Unit(benchmark::kMillisecond);

void BM_PreviewInstallationRanges(benchmark::State& state) { previewFirstPage(state, 1, 0, 1); }
BENCHMARK(BM_PreviewInstallationRanges)->Unit(benchmark::kMillisecond);

void BM_PreviewSelectionConditions(benchmark::State& state) { previewFirstPage(state, 2, -1, 0); }
BENCHMARK(BM_PreviewSelectionConditions)->Unit(benchmark::kMillisecond);

void BM_PreviewCoordinateTables(benchmark::State& state) { previewFirstPage(state, 3, -1, 0); }
BENCHMARK(BM_PreviewCoordinateTables)->Unit(benchmark::kMillisecond);

void BM_PreviewCostList500Patterns(benchmark::State& state) { previewFirstPage(state, 4, 0, 0); }
BENCHMARK(BM_PreviewCostList500Patterns)->Unit(benchmark::kMillisecond);

void BM_PreviewQuantitySheets(benchmark::State& state) { previewFirstPage(state, 5, -1, 0); }
BENCHMARK(BM_PreviewQuantitySheets)->Unit(benchmark::kMillisecond);

void BM_PreviewQuantityList(benchmark::State& state) { previewFirstPage(state, 6, -1, 0); }
BENCHMARK(BM_PreviewQuantityList)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A preview opened and turned through every page with the page button, each page painted as it
// is shown: the whole report seen, where the first page alone is what opening costs. Page turns
// draw the page turned to, so this is the sum the opening no longer pays.
void previewEveryPage(benchmark::State& state, int16_t type, int16_t tate, int16_t reptNum)
{
    PreviewDesign& p = design();
    QImage target(1366, 700, QImage::Format_RGB32);
    int pages = 0;
    for (auto _ : state) {
        reports::frmPreview w(p.program.session.Builders());
        if (!openedAsTheProgramOpensIt(w, state, type, tate, reptNum))
            break;
        pages = w.VireoViewCtrl1->PageCount();
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                w.cmdNext->click();
            QApplication::processEvents();
            QPainter painter(&target);
            w.VireoViewCtrl1->render(&painter);
        }
        w.close();
    }
    state.counters["pages"] = pages;
}

void BM_PreviewCostList500PatternsEveryPage(benchmark::State& state) { previewEveryPage(state, 4, 0, 0); }
BENCHMARK(BM_PreviewCostList500PatternsEveryPage)->Unit(benchmark::kMillisecond);

void BM_PreviewQuantitySheetsEveryPage(benchmark::State& state) { previewEveryPage(state, 5, -1, 0); }
BENCHMARK(BM_PreviewQuantitySheetsEveryPage)->Unit(benchmark::kMillisecond);

} // namespace
