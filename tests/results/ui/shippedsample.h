#pragma once
// The shipped program folder and the sample project opened on it, for the result-list tests.
#include "../../layout/layout_support.h"
#include "../../quantity/quantitymaster_support.h"

#include "design/anchorcalc.h"
#include "design/singlerun.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costdata.h"
#include "strata/recordlayers.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "projectfile/projectfile.h"
#include "results/handover.h"
#include "sectionlines.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace resultlisttest {

// The shipped program folder: the master databases built as the program builds them, the
// shipped cost files, the anchor engine reading that master as the program's does.
struct ShippedFolder {
    quantitytest::MasterFolder master{quantitytest::MasterFolder::Shipped};

    ShippedFolder()
    {
        const QString cost = master.dir.path() + QStringLiteral("/AncEsty/");
        QDir().mkpath(cost);
        for (const char* name : {"Tanka.t160", "Bugakari.b160"})
            QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + QString::fromLatin1(name),
                        cost + QString::fromLatin1(name));
        Ostrel16::CostDataCache::instance().clear();
    }
    ~ShippedFolder() { Ostrel16::CostDataCache::instance().clear(); }
    ShippedFolder(const ShippedFolder&) = delete;
    ShippedFolder& operator=(const ShippedFolder&) = delete;

    bool loadInto(Ostrel16::IAncCalc& engine) const
    {
        engine.SetDataFolder(master.dir.path() + QStringLiteral("/TelvorData/"));
        engine.SetDBFolder(QStringLiteral("AncDB00/"));
        int16_t ok = 0;
        engine.LoadMasterDB(ok);
        EXPECT_EQ(ok, -1) << engine.LastError().toStdString();
        return ok == -1;
    }
};

// The sample project (or the project `path`) as it opens in a shipped program folder of its
// own, the cost master on the shipped assets. Not searched: a test changes what it needs and
// then searches.
struct ShippedSample {
    ShippedFolder folder;
    Design d;
    bool ok = false;

    explicit ShippedSample(const QString& path = QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16"))
    {
        if (!folder.master.ok || !layouttest::bridge())
            return;
        layouttest::attachEngines(d);
        ResetNewDesign(d);
        if (!projectfile::Load_AncFile(d, path).loaded)
            return;
        const bool loaded = folder.loadInto(*d.AncEngine);
        auto costMaster = std::make_shared<Ostrel16::AncDB>();
        costMaster->SetAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        d.AncMasterDB = costMaster;
        ancrecords::ensureLists(d);
        ok = loaded;
    }
    ~ShippedSample()
    {
        if (d.AncEngine)
            d.AncEngine->Run().setPresenter(nullptr);
    }
    ShippedSample(const ShippedSample&) = delete;
    ShippedSample& operator=(const ShippedSample&) = delete;
};

// The single design's result screen: hands design `take` over to the quantities once, and
// closes the run if it is asked again (a hand-over that was refused).
struct QuantityHandOverPresenter : Ostrel16::IRunPresenter {
    int16_t take = 1;
    bool handed = false;
    Ostrel16::RunChoice choose(const Ostrel16::SingleRun&) override
    {
        if (handed)
            return {Ostrel16::RunChoice::Cancel, 0};
        handed = true;
        return {Ostrel16::RunChoice::QuantityHandOver, take};
    }
    void showCostList(const Ostrel16::SingleRun&, int16_t) override {}
};

// The detailed design of result `idx`, already handed to アンカー工計算: 計算 with the pattern's
// own tendon handed on to the quantities (the soil classes answered "数量計算へ").
inline uint8_t designToQuantities(Design& d, const std::shared_ptr<QuantityHandOverPresenter>& presenter,
                                            int idx)
{
    presenter->take = results::PatternOf(d, idx).Spec;
    presenter->handed = false;
    d.AncEngine->Run().setPresenter(presenter);
    singlerun::RunContext context;
    context.soilDialog = [](int16_t&) { return commands::SoilDialogAnswer::ToQuantity; };
    anchorcalc::AnchorCalcInputs inputs;
    singlerun::AnchorCalcCommands single(d, inputs, context);
    single.Begin();
    single.cmdButton_Click(2);
    d.AncEngine->Run().setPresenter(nullptr);
    return single.result();
}

// The sample typed 110 m lower and recognised at the default view (Y 0 to 100): the rock under
// its second stratum line lies wholly below that edge, no layer the engineer saw.
inline void lowerBelowItsView(Design& d)
{
    sectionlines::lift(d, -110);
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 100;
    strata::RecordLayers(d, 0);
}

} // namespace resultlisttest
