#pragma once
// The single anchor calculation on the real engines: the worked example of the anchor engine
// (Pr 300 kN/m, a 3.0 m, 2 rows, α 30°, θ 25°, φ15.2 strands) under a cast-in-place frame,
// priced with the shipped cost data, the interchange file in a folder of its own.
#include "../engines/anchor/anchor_support.h"
#include "design/anchorcalc.h"
#include "design/singlerun.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/appfolder.h"

#include <QTemporaryDir>

#include <memory>

namespace designtest {

struct SingleRunRig {
    QTemporaryDir dir;
    Design d;
    anchorcalc::AnchorCalcInputs inputs;
    std::unique_ptr<singlerun::AnchorCalcCommands> cmd;

    // `newDesign`: the design reset first as the program resets a new one (every object that a
    // save writes made).
    explicit SingleRunRig(bool newDesign = false)
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        d.AncEngine = anchortest::makeEngine();
        auto han = std::make_shared<Pavek16::HanCalc>();
        han->SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/"));
        d.HanEngine = han;
        d.CostEngine = std::make_shared<Ostrel16::GaisanEngine>();
        auto master = std::make_shared<Ostrel16::AncDB>();
        master->SetAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        d.AncMasterDB = master;
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
        if (newDesign)
            ResetNewDesign(d);
        d.UnitSystem = 1;
        ancrecords::ensureLists(d);
        d.AncInput = anchortest::exampleRecord();
        d.HanInput.setHanTypeIndex(0);
        d.HanEngine->PutRecord(d.HanInput);
        int16_t option = 0;
        d.CostEngine->Reset(d.CostSettings, option);
        cmd = std::make_unique<singlerun::AnchorCalcCommands>(d, inputs, singlerun::RunContext{});
        cmd->Begin();
    }
    ~SingleRunRig() { appfolder::setAppPath({}); }
    SingleRunRig(const SingleRunRig&) = delete;
    SingleRunRig& operator=(const SingleRunRig&) = delete;
};

} // namespace designtest
