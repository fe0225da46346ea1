// Opening the result list right after a search of 500 patterns: every pattern priced by the
// real cost engine on the shipped cost files (maintenance and construction days included),
// the three grids filled, sorted by the default keys, the first row ticked; the logic alone
// and the result window on the offscreen platform. Target: under 200 ms an opening.
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "fakes/fakehancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/vbnum.h"
#include "results/kekkaform.h"
#include "results/ui/frmkekka.h"
#include "platform/widgets/spreadgrid.h"
#include "searchfill.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

constexpr int kPatterns = 500;

// A search over spacing, rows and inclination: each pattern with its rows in soils 2 to 8,
// its free lengths, one to three reaction-body groups and its lengths per 10 m; one in seven
// failed (status 3), one in eleven with its reaction body not placed (status 9).
void fillSearch(Design& d)
{
    ancrecords::ensureLists(d);
    d.Results.StartSearch(kPatterns);
    for (int p = 1; p <= kPatterns; ++p) {
        const int16_t m = static_cast<int16_t>(3 + p % 6);
        const float a = 2.0f + 0.25f * static_cast<float>(p % 5);
        CaseResult c;
        c.Record.setRows(m);
        c.Record.setHorizontalSpacing(a);
        c.Record.setInclination(30.0f + static_cast<float>(p % 4) * 5.0f);
        c.Record.setTd(350.0f + static_cast<float>(p % 7) * 25.0f);
        c.Record.setAnchorKind(QStringLiteral("永久アンカー"));
        c.Record.setTendonName(QStringLiteral("4S15.2"));
        c.Record.setLsa(3.5f);
        c.Record.setLa(5.25f);
        c.Record.setBondLength(3.0f + 0.5f * static_cast<float>(p % 4));
        c.Record.setScaffoldArea(20.0 * m);
        const int16_t status = p % 7 == 0 ? 3 : p % 11 == 0 ? 9 : 0;
        c.Record.setStatus(status);
        const double freeLength = testsupport::fillPatternRows(c, p, m);
        const double bond = c.Record.bondLength() * m;
        c.Cost.setFreeLength(freeLength);
        c.Cost.setBondLength(bond);
        c.Cost.setSectionLength(freeLength + bond);
        c.Cost.setLengthPer10m(10.0 / a * (freeLength + bond));
        testsupport::fillPatternGroups(c, p, m, a);
        c.PatternSpec = HanPatternSpec{1.5f, 0, status == 9 ? 0.0f : 300.0f, 300.0f, {}, status == 9 ? int16_t(0) : int16_t(-1)};
        d.Results.Append(c);

        testsupport::fillPatternTendon(d, p, m, a);
    }
    d.Results.KekkaCount = static_cast<int16_t>(kPatterns);
    d.Results.TakeMasterCopy();
    d.Results.ResetSortKeys();
}

// The design of a finished search of 500 patterns with the real cost engine on the shipped
// cost files, maintenance and construction days worked out.
struct SearchDesign {
    Design d;
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    Ostrel16::GaisanEngine engine;

    SearchDesign()
    {
        appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        Ostrel16::CostDataCache::instance().clear();
        han->setType(1);
        d.HanEngine = han;
        int16_t option = 0;
        engine.Reset(d.CostSettings, option);
        d.CostSettings.setMaintenanceOn(-1);
        d.CostSettings.setConstructionDaysOn(-1);
        d.SlopeProtection.Use = 1;
        d.SlopeProtection.Tanka = 5;
        d.SlopeProtection.DailyOutput = 200.0f;
        fillSearch(d);
    }
    ~SearchDesign() { appfolder::setAppPath({}); }
};

// The opening after a search (`priced` 1) or a later one (0: the grids only).
void BM_OpenResultList(benchmark::State& state)
{
    const bool priced = state.range(0) != 0;
    SearchDesign s;
    Design& d = s.d;
    results::KekkaForm form;
    for (auto _ : state) {
        d.GaisanFlags[1] = priced ? 1 : 0;
        form.Load(d, true);
        benchmark::DoNotOptimize(form.CheckedRow);
    }
    state.counters["rows"] = form.SpreadBaseList.maxRows();
    const QString firstTotal = form.SpreadBaseList.text(results::col::TotalCost, 1);
    state.counters["firstTotal"] = vb::IsNumeric(firstTotal) ? vb::CDbl(firstTotal) : 0.0;
    state.counters["pricedAnchor0"] = d.Results.KekkaMasterCostList[0].anchorCost();
}
BENCHMARK(BM_OpenResultList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The window's application, on the offscreen platform.
QApplication& windowApp()
{
    static int argc = 1;
    static char name[] = "bench_results";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: destroyed among the exit handlers it would outlive the font
    // database of Qt's own statics.
    static QApplication& app = *new QApplication(argc, argv);
    // The first window of the process loads the fonts and the style: not part of an opening.
    static const bool warm = [] {
        Design empty;
        resultsui::frmKekka w(empty, nullptr);
        w.Form_Load(false);
        w.show();
        QCoreApplication::processEvents();
        return true;
    }();
    (void)warm;
    return app;
}

// The same opening into the result window: the logic's load (priced or not) and the three
// grids filled, the window shown and painted once.
void BM_OpenResultWindow(benchmark::State& state)
{
    const bool priced = state.range(0) != 0;
    windowApp();
    SearchDesign s;
    Design& d = s.d;
    int rows = 0;
    for (auto _ : state) {
        d.GaisanFlags[1] = priced ? 1 : 0;
        resultsui::frmKekka w(d, nullptr);
        w.Form_Load(true);
        w.show();
        QCoreApplication::processEvents();
        rows = w.SpreadBaseList->maxRows();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenResultWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
