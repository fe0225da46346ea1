// The quantity report of 100 anchor types ("計算書作成" after the window's steps): the cost
// rows, the cost engine's material tables, the summary, the 100 calculation sheets, the
// aggregate and the 100 list tables. Budget: 300 ms for 100 types of 40 material rows.
//
// BM_QuantityBuildRealEngine: the real cost engine with the shipped cost files and the
// materials it gives. BM_QuantityBuild40Materials: the same engine's tables, each made 40
// material rows long (the engine's rows repeated under numbered kinds, one in five used by
// every other type only), the size the budget is set for.
#include "data/suuryoujyouken.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "quantity/suuryoubuilder.h"
#include "quantity/suuryoulist.h"
#include "quantity/suuryouform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr int kTypes = 100;
constexpr int kMaterialRows = 40;
constexpr double U = -1E+308;

// The real engine's tables, each padded to 40 material rows.
class FortyRows : public Ostrel16::GaisanCalc {
public:
    QtyTables::TableListPtr GetDrillInfo(const GaisanSettings& s, const Ostrel16::GaisanMode& mode,
                                         const Ostrel16::GaisanInput& input, int16_t rsi, uint8_t flag) override
    {
        QtyTables::TableListPtr real = Ostrel16::GaisanCalc::GetDrillInfo(s, mode, input, rsi, flag);
        auto out = std::make_shared<QtyTables::TableList>();
        out->SakukouType = real->SakukouType;
        for (int j = 1; j <= real->Count(); ++j) {
            const auto src = real->Item(j);
            auto t = out->Add();
            for (int r = 1; r <= kMaterialRows; ++r) {
                auto row = t->AddRow();
                row->CopyFrom(*src->Item((r - 1) % src->Count() + 1));
                row->Syubetu += QString::number(r);
                if (r % 5 == 0 && j % 2 == 0 && row->Suuryou != QtyTables::kKeepText)
                    row->Suuryou = QtyTables::kNotUsed;
            }
        }
        return out;
    }
};

struct Setup {
    Design d;
    quantity::SuuryouForm f;
    quantity::TendonValues tendon;

    Setup()
    {
        appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        Ostrel16::CostDataCache::instance().clear();
        int16_t option = 0;
        Ostrel16::GaisanEngine().Reset(d.CostSettings, option);
        f.design = &d;
        f.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
        CDataSuuryouJyouken& w = *f.WorkJyouken;
        w.setTd(450.0f);
        f.box(quantity::Box::Td) = QStringLiteral("450.0");
        w.setYotyou(1.5);
        f.box(quantity::Box::Yotyou) = QStringLiteral("1.500");
        w.setLa(4.0);
        f.box(quantity::Box::La) = QStringLiteral("4.0");
        w.setFai(115);
        f.box(quantity::Box::Sakukoukei) = QStringLiteral("115");
        w.setLossRitu(1.8f);
        w.setIsIsetu(-1);
        w.setIsetu(12.0f);
        f.CmbSakukouType.addItem(QStringLiteral("単管"));
        f.CmbSakukouType.listIndex = 0;
        f.CmbKumitate.addItem(QStringLiteral("現場組立加工"));
        f.CmbKumitate.listIndex = 0;
        f.CmbTeityaku.addItem(QStringLiteral("くさび定着"));
        f.CmbTeityaku.listIndex = 0;
        f.CmbKakudoDaiza.addItem(QStringLiteral("使用する"));
        f.CmbKakudoDaiza.listIndex = 0;
        f.CmbKouzai.addItem(QStringLiteral("PC鋼より線"), 1);
        f.CmbKouzai.listIndex = 0;
        f.CmbYobina.addItem(QStringLiteral("F-70TA"), 3);
        f.CmbYobina.listIndex = 0;
        f.KouzaiCode = 1;
        f.KouhouCode = 1;
        f.KikakuCode = 0;
        f.YobinaCode = 3;
        for (int i = 0; i < kTypes; ++i) {
            auto item = w.AnctyouList()->AddNew();
            item->setAncName(QStringLiteral("T-%1").arg(i + 1));
            item->setAncHonsuu(static_cast<int16_t>(1 + i % 9));
            item->setHanPlateAtusa(0.5);
            const double a = 3.0 + 0.25 * (i % 40);
            item->setSakukouList(std::make_shared<const SakukouLengths>(
                std::array<double, 5>{a, i % 3 == 0 ? 2.5 : U, U, i % 4 == 0 ? 4.0 : U, i % 7 == 0 ? 1.5 : U}));
        }
    }
    ~Setup() { appfolder::setAppPath({}); }

    // `withGrids`: the results window's four grids filled from each report as well.
    void run(benchmark::State& state, bool withGrids = false)
    {
        msg::ScriptedMessages quiet;
        int rows = 0;
        for (auto _ : state) {
            if (!quantity::BuildSuuryouReport(f, d, tendon)) {
                state.SkipWithError("the build was refused");
                return;
            }
            rows = d.SuuryouReport.SyuukeiHyou->Count();
            if (withGrids) {
                quantity::SuuryouList list(d.SuuryouReport);
                list.ShowForm(0, 0);
                benchmark::DoNotOptimize(list.grid);
            }
        }
        state.counters["aggregateRows"] = rows;
        state.counters["sheets"] = d.SuuryouReport.KeisanHyouList->Count();
        state.counters["listTables"] = d.SuuryouReport.IchiranHyouList->Count();
    }
};

void BM_QuantityBuildRealEngine(benchmark::State& state)
{
    Setup s;
    s.run(state);
}
BENCHMARK(BM_QuantityBuildRealEngine)->Unit(benchmark::kMillisecond);

void BM_QuantityBuild40Materials(benchmark::State& state)
{
    Setup s;
    s.d.NewGaisanCalc = [] { return std::make_shared<FortyRows>(); };
    s.run(state);
}
BENCHMARK(BM_QuantityBuild40Materials)->Unit(benchmark::kMillisecond);

// The target: 100 types × 40 material rows built and the results window's grids filled.
void BM_QuantityBuild40MaterialsWithGrids(benchmark::State& state)
{
    Setup s;
    s.d.NewGaisanCalc = [] { return std::make_shared<FortyRows>(); };
    s.run(state, true);
}
BENCHMARK(BM_QuantityBuild40MaterialsWithGrids)->Unit(benchmark::kMillisecond);

} // namespace
