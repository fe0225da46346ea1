// Drawing one computed case of 10 rows with frames onto the recording surface: the anchors
// (free length, bond body), the frame piece under every head and the frame band along the
// range, as the search draws every case. Must stay well under the search's per-case budget
// (500 patterns in 100 ms: 200 µs a case).
#include "drawing/anchorrows.h"
#include "drawing/headbody.h"
#include "drawing/structures.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <type_traits>

namespace {

using namespace drawing;

struct TenRowCase {
    Design d;
    cad::RecordingCad cad;
    CadExportState cadState;
    DrawViewRecord view{0, 200, 0, 120, 100};
    std::array<std::vector<PointXY>, kRangeSlots> lists{};
    std::array<HanGroupSizes, kRangeSlots> groups{};
    std::vector<PointXY> heads;
    const double anchorAngle = std::atan2(-0.6, 0.8);

    TenRowCase()
    {
        // Ground falling toward -x: (0, 10) … (40, 40) in eight segments, a slip surface below.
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
        for (int r = 0; r < 10; ++r)
            heads.push_back({2.2 + r * 3.5, 10.0 + (2.2 + r * 3.5) * 0.75});
        groups[0] = {0.5, 0.5, 300.0f, 300.0f, QString(), {2.5, 2.0}};
    }
    void refill()
    {
        lists[0] = heads;
    }
};

// Surface: the recording surface of the tests (it also writes every call as text), or the
// plain surface that the program draws the search on.
template <class Surface>
void BM_DrawOneCaseOfTenRows(benchmark::State& state)
{
    TenRowCase c;
    Surface surface;
    CaseCanvas canvas{c.d, surface, c.view, c.cad, c.cadState, 0};
    KekkaRecord rec;
    rec.setBondLength(4.5f);
    rec.setInclination(36.9f);
    for (auto _ : state) {
        surface.Clear();
        if constexpr (std::is_same_v<Surface, draw::RecordingDrawSurface>)
            surface.clearCalls();
        c.cad.clearCalls();
        c.refill();
        std::vector<RowNote> notes;
        for (const PointXY& h : c.heads) {
            const AnchorPoints p = DrawAnchorRow(canvas, h, c.anchorAngle, 0.3, 8.0, 4.5, 36.9f);
            Draw_AnchorHead(canvas, 1, c.groups[0], h, p.F, 36.87, 0.0, 0.3, 0.3);
            notes.push_back({h, 0.3, 8.0});
        }
        StructureInputs in{&c.lists, &c.groups, QString()};
        Draw_Kouzoubutsu(canvas, in);
        QueueRowNotes(canvas, notes, c.anchorAngle, rec);
        benchmark::DoNotOptimize(surface.items().size());
    }
}
BENCHMARK_TEMPLATE(BM_DrawOneCaseOfTenRows, draw::RecordingDrawSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DrawOneCaseOfTenRows, draw::DrawSurface)->Unit(benchmark::kMicrosecond);

} // namespace
