// Drawing one computed case of 10 rows with cast-in-place frames (Draw_Kekka): the rows laid
// out, the engine's answer and the fit come from scripted stand-ins, so the figure is the
// drawing's own share: rounding, free lengths, bond bodies, the frame piece under every
// head, the height order, the grids, the frame band along the range and the scaffold. It
// must stay well under the search's per-case budget (500 patterns in 100 ms: 200 µs a case).
// Measured on the recording surface of the tests (which also writes every call as text) and
// on the plain surface the program draws the search on.
#include "drawing/casedraw.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "layout/search.h"
#include "model/design.h"
#include "platform/drawsurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <type_traits>

namespace {

using namespace drawing;

struct NullForm : CaseFormSink {
    void ShowCaseGrids(const CaseGridValues&) override {}
    void ShowBondLength(double, int32_t) override {}
    void ShowVerticalPitch(double) override {}
    void ShowRowCountColor(int32_t) override {}
};

struct TenRowCase {
    Design d;
    cad::RecordingCad cad;
    CadExportState cadState;
    DrawViewRecord view{0, 200, 0, 120, 100};
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    Ostrel16::FakeAncCalc::CaseScript script;
    NullForm form;
    CaseDrawHooks hooks;
    DrawnCase drawn;

    TenRowCase()
    {
        // Ground falling toward -x along y = 10 + 0.75x in eight segments; the slip surface
        // below it falls the same way.
        d.ZahyouCount[0] = 9;
        for (int k = 0; k < 9; ++k)
            d.ZahyouXY.at(0, k) = ZahyouPoint{k * 5.0, 10.0 + k * 3.75};
        d.ZahyouCount[1] = 2;
        d.ZahyouXY.at(1, 0) = {0, 5};
        d.ZahyouXY.at(1, 1) = {60, 40};
        d.NorimenRanges[0].BottomIndex = 1;
        d.NorimenRanges[0].TopIndex = 9;
        d.NorimenRanges[0].LineType = 1;
        d.HanSectionObjects.Uragome = std::make_shared<Pavek16::Uragome>();
        auto han = std::make_shared<Pavek16::FakeHanCalc>();
        han->setType(1); // cast-in-place frames
        d.HanEngine = han;
        d.AncEngine = anc;
        anc->limits.setFreeLengthMin(4.0f);
        anc->limits.setFreeLengthMax(45.0f);
        anc->limits.setBondLengthMax(10.0f);
        KekkaRecord r;
        r.setBondLength(4.5f);
        r.setInclination(36.9f);
        r.setHorizontalSpacing(2.5f);
        script.results = {r};
        anc->onCalculate = [this](AncDesignRecord&) { anc->scriptCase(script); };
        d.Results.KekkaList = {r};
        d.Results.CaseRowFreeLengths.resize(2);
        d.VPitchFactor = 1.2;
        d.ThetaValue = 30;
        hooks.fillForm = true;
        hooks.layoutCase = [](const Design&, layout::CaseWork& w) {
            w.RowsPlaced = 10;
            w.AnchorAngle = std::atan2(-0.6, 0.8);
            w.GroupCounts[0] = 10;
            for (size_t r = 0; r < 10; ++r) {
                const double x = 2.2 + static_cast<double>(r) * 3.5;
                const PointXY head{x, 10.0 + x * 0.75};
                w.RowHeadPoints[r] = w.RowHeadPointsSorted[r] = head;
                w.RowFreeLengths[r] = 6.0 + 0.3 * static_cast<double>(r);
                w.RowSlipAngles[r] = 30;
                w.HaichiWorkArrays[r] = {head.X, head.Y, 36.9, 0};
                w.KouzoubutsuList[0].push_back(head);
            }
        };
        hooks.fitBodies = [](const Design&, const CaseFitInput&, const KekkaRecord&, CaseBodies& out) {
            out.RowSections.fill({300, 300});
            out.Groups[0] = {0.5, 0.5, 300.0f, 300.0f, QString(), {3.0, 2.5}};
            out.FitResult = 0;
            return int16_t(0);
        };
    }
};

template <class Surface>
void BM_DrawOneCaseOfTenRows(benchmark::State& state)
{
    TenRowCase c;
    Surface surface;
    CaseCanvas canvas{c.d, surface, c.view, c.cad, c.cadState, 0};
    for (auto _ : state) {
        surface.Clear();
        if constexpr (std::is_same_v<Surface, draw::RecordingDrawSurface>)
            surface.clearCalls();
        c.cad.clearCalls();
        c.anc->calls.clear();
        if (Draw_Kekka(c.d, canvas, CaseDrawArgs{0, 2.5f, 10, 36.87f, false}, c.hooks, c.drawn))
            ShowCaseForm(c.form, c.drawn.Form);
        benchmark::DoNotOptimize(surface.items().size());
    }
    state.counters["lines"] = static_cast<double>(surface.items().size());
}
BENCHMARK_TEMPLATE(BM_DrawOneCaseOfTenRows, draw::RecordingDrawSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DrawOneCaseOfTenRows, draw::DrawSurface)->Unit(benchmark::kMicrosecond);

} // namespace
