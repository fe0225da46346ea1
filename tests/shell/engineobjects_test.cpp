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

// Two designs for the run of the program's anchor engine; the presenter asks for the cost
// list of design 1 once, then cancels.
class TwoDesigns : public Ostrel16::IRunDesigner {
public:
    int16_t design(AncDesignRecord&, int16_t&, int16_t&, Ostrel16::CheckSet*, QString&) override { return 2; }
    Ostrel16::RunDesignRow row(int16_t index) const override
    {
        Ostrel16::RunDesignRow r;
        r.specName = QStringLiteral("規格%1").arg(index);
        r.td = 350.0f;
        r.la = 4.0f;
        r.tdAllowable = 400.0f;
        return r;
    }
    void copyRecord(int16_t, rec::RecordImage& work) const override { work = AncTendonResult{}; }
};

class ListOnceThenCancel : public Ostrel16::IRunPresenter {
public:
    std::vector<std::vector<QStringList>> listsShown;
    Ostrel16::RunChoice choose(const Ostrel16::SingleRun&) override
    {
        if (asked_++ == 0)
            return {Ostrel16::RunChoice::CostList, 1};
        return {Ostrel16::RunChoice::Cancel, 0};
    }
    void showCostList(const Ostrel16::SingleRun& run, int16_t index) override
    {
        listsShown.push_back(run.costList(index));
    }

private:
    int asked_ = 0;
};

// The listener the program connects in CreateEngines hands each report of the cost engine to
// the run of the design's own anchor engine: the price and days of the design being priced,
// why another has no price, and the lines of a cost-list request.
TEST(EngineObjects, CostResultsReachTheSingleRunThroughTheListener)
{
    QTemporaryDir dir;
    Design d;
    shell::CreateEngines(d, dir.path());
    auto* anc = dynamic_cast<Ostrel16::AncCalc*>(d.AncEngine.get());
    ASSERT_TRUE(anc);
    Ostrel16::CostRunListener* listener = Ostrel16::costRunListener();
    ASSERT_NE(listener, nullptr);
    Ostrel16::SingleRun& run = anc->Run();
    run.setDesigner(std::make_shared<TwoDesigns>());
    const auto presenter = std::make_shared<ListOnceThenCancel>();
    run.setPresenter(presenter);
    run.setInterchangePath(dir.path() + QStringLiteral("/~AncMRes.tmp"));

    AncDesignRecord input;
    input.setRows(2);
    int16_t a2 = 1, a1 = 0;
    AncTendonResult work;
    run.Calculate(input, a2, a1, nullptr, work);
    ASSERT_EQ(run.State(), Ostrel16::SingleRun::kStatePrice);
    run.step();
    ASSERT_EQ(run.servedRequest(false), 1);
    listener->postCurrentCost(1234567, 12.5f);
    run.Calculate(input, a2, a1, nullptr, work);
    ASSERT_EQ(run.State(), Ostrel16::SingleRun::kStatePrice);
    run.step();
    ASSERT_EQ(run.servedRequest(false), 2);
    listener->postCurrentCostReason(QStringLiteral("単価が登録されていません。"));
    run.Calculate(input, a2, a1, nullptr, work);
    ASSERT_EQ(run.State(), Ostrel16::SingleRun::kStateCostList);
    run.step();
    ASSERT_EQ(run.servedRequest(true), 1);
    const std::vector<QStringList> lines{{QStringLiteral("削孔"), QStringLiteral("760,000")}};
    listener->postCurrentCostList(lines);
    run.Calculate(input, a2, a1, nullptr, work);

    EXPECT_EQ(run.cost(1), 1234567);
    EXPECT_FLOAT_EQ(run.days(1), 12.5f);
    EXPECT_EQ(run.costReason(2), QStringLiteral("単価が登録されていません。"));
    ASSERT_EQ(presenter->listsShown.size(), 1u);
    EXPECT_EQ(presenter->listsShown[0], lines);

    run.setState(Ostrel16::SingleRun::kStateIdle);
    run.setPresenter(nullptr);
    shell::ReleaseEngines(d);
    EXPECT_EQ(Ostrel16::costRunListener(), nullptr);
}

} // namespace
