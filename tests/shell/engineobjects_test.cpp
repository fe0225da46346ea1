// The engine objects of the program: created in the start-up order, started on a program
// folder, released in the order of the end.
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"
#include "shell/engineobjects.h"

#include <testsupport.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(EngineObjects, StartOnAProgramFolder)
{
    QTemporaryDir dir;
    appfolder::setAppPath(dir.path() + QStringLiteral("/"));
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));

    Design d;
    QString error;
    EXPECT_FALSE(shell::StartEngines(d, dir.path(), &error)); // no master databases yet
    EXPECT_FALSE(error.isEmpty());

    ASSERT_TRUE(basDB::EnsureDefaultDatabases());
    testsupport::writeFile(dir.path() + QStringLiteral("/AncLimits.ini"), "[AncLimits]\r\nBondLengthMax=12\r\n");
    ASSERT_TRUE(shell::StartEngines(d, dir.path(), &error)) << error.toStdString();
    ASSERT_TRUE(d.AncEngine && d.HanEngine && d.CostEngine && d.AncMasterDB && d.AncCheckSet && d.HanReportData);
    auto* anc = dynamic_cast<Ostrel16::AncCalc*>(d.AncEngine.get());
    ASSERT_TRUE(anc);
    EXPECT_NE(anc->Master(), nullptr);
    EXPECT_EQ(anc->MasterFolder(), dir.path() + QStringLiteral("/TelvorData/AncDB00/"));
    EXPECT_FLOAT_EQ(anc->Limits().bondLengthMax(), 12.0f); // the limits of the folder
    EXPECT_EQ(d.AncCheckSet->CheckSetting1(), 0);
    EXPECT_EQ(d.CostSettings.productivityFile(), QStringLiteral("Bugakari.b160"));
    EXPECT_EQ(d.HanEngine->dataFolder(), dir.path() + QStringLiteral("/HanData/"));
    EXPECT_EQ(d.HanEngine->ancDB(), d.AncMasterDB); // the reaction-body engine shares the master object
    // The engine's own run designs with it; the cost engine reports to that run.
    EXPECT_NE(anc->Run().designer(), nullptr);
    // The reset of a new design ran: SI units, defaults of both anchor records.
    EXPECT_EQ(d.UnitSystem, UnitSystemCode::SI);
    EXPECT_EQ(d.AncInput.anchorRank(), 1);
    EXPECT_TRUE(d.HanSectionObjects.GenbaFrameList);
    EXPECT_NE(Ostrel16::costRunListener(), nullptr);

    shell::ReleaseEngines(d);
    EXPECT_FALSE(d.AncEngine || d.HanEngine || d.CostEngine || d.AncMasterDB || d.AncCheckSet);
    EXPECT_FALSE(d.HanSectionObjects.Uragome);
    EXPECT_EQ(Ostrel16::costRunListener(), nullptr);
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
}

TEST(EngineObjects, ObjectsAlreadyThereAreKeptAndReset)
{
    Design d;
    auto anc = std::make_shared<Ostrel16::FakeAncCalc>();
    auto cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    d.AncEngine = anc;
    d.CostEngine = cost;
    shell::CreateEngines(d, QStringLiteral("/prog"));
    EXPECT_EQ(d.AncEngine, anc);
    EXPECT_EQ(d.CostEngine, cost);
    ResetNewDesign(d);
    std::vector<std::string> names;
    for (const auto& c : anc->calls)
        names.push_back(c.name);
    // Folders first, then both records reset and the unit system handed over.
    const std::vector<std::string> expected{"SetAppPath", "SetDataFolder", "SetDBFolder", "ResetRecord",
                                            "ResetRecord", "SetUnitFlag"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(anc->calls.back().a, 1);
    EXPECT_EQ(cost->count("Reset"), 1);
    EXPECT_EQ(cost->count("SetSettings"), 1);
    shell::ReleaseEngines(d);
}

TEST(EngineObjects, CostResultsReachTheSingleRunThroughTheListener)
{
    Design d;
    shell::CreateEngines(d, QStringLiteral("/prog"));
    ASSERT_NE(Ostrel16::costRunListener(), nullptr);
    shell::ReleaseEngines(d);
    EXPECT_EQ(Ostrel16::costRunListener(), nullptr);
}

} // namespace
