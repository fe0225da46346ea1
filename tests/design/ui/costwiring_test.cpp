// The program's windows install the cost preparation, and the earth-retaining run of the main
// window prices its steps through it.
#include "../../shell/mainmenu_rig.h"

#include "fakes/fakecost.h"
#include "shell/costpreparation.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"

#include <QCoreApplication>

using namespace shellrig;

TEST(CostWiring, TheProgramInstallsTheCostPreparation)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.Gaisan = nullptr; // the program's own
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    EXPECT_NE(dynamic_cast<shell::DesignCostPreparation*>(windows.laterWindows().Gaisan), nullptr);
    windows.showMainWindow();
    ASSERT_NE(windows.mainWindow(), nullptr);
    EXPECT_EQ(windows.mainWindow()->logic().later().Gaisan, windows.laterWindows().Gaisan);
}

TEST(CostWiring, TheProgramInstallsTheSingleCalculationAndTheSoilClassDialog)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.frmAnchorCalc = nullptr;
    later.DlgSuuryouDoshitsu = nullptr;
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    ASSERT_NE(windows.laterWindows().frmAnchorCalc, nullptr);
    ASSERT_NE(windows.laterWindows().DlgSuuryouDoshitsu, nullptr);
    windows.showMainWindow();
    ASSERT_NE(windows.mainWindow(), nullptr);
    // The main window's design steps and earth-retaining run reach the same objects.
    EXPECT_EQ(windows.mainWindow()->logic().later().frmAnchorCalc, windows.laterWindows().frmAnchorCalc);
    EXPECT_EQ(windows.mainWindow()->logic().later().DlgSuuryouDoshitsu, windows.laterWindows().DlgSuuryouDoshitsu);
}

TEST(CostWiring, TheDetailWindowsHandOverUnloadsTheResultAndSectionWindowsAfterwards)
{
    Rig r;
    shellui::ProgramWindows windows(r.d, r.s, r.files, r.later);
    hanrept::HanReptHost& host = windows.programSession().RangeHost();
    int unloaded = 0;
    windows.unloadResultsWindow = [&unloaded] { ++unloaded; };
    host.HandOver();
    // Nothing happens inside the detail window's handler ...
    EXPECT_EQ(unloaded, 0);
    // ... only once the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(unloaded, 1);
}

TEST(CostWiring, TheEarthRetainingRunPricesItsStepsThroughIt)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.Gaisan = nullptr;
    auto db = std::make_shared<Ostrel16::FakeAncDB>();
    r.d.NewAncDB = [db] { return db; };
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();

    // The engine's step 2 answers two per-tendon records; the first has 3 rows.
    r.d.AncInput.setTendonCount(2);
    Ostrel16::FakeAncCalc::CaseScript step;
    step.results.resize(2);
    step.ancRecords.resize(2);
    step.ancRecords[0].setRows(3);
    step.ancRecords[0].setSpacing(2.0f);
    step.ancRecords[1].setRows(5);
    r.anc->scriptCase(std::move(step));
    Ostrel16::CheckSet checks;
    int16_t a = 0, b = 0;
    r.anc->CalculateCase(r.d.AncInput, a, b, checks);

    // Settings → price, settings → cost list, calculation → done.
    auto states = std::make_shared<std::vector<int16_t>>(std::vector<int16_t>{0, 4, 2});
    auto next = std::make_shared<size_t>(0);
    auto take = [states, next, &r] {
        r.anc->state = (*states)[std::min(*next, states->size() - 1)];
        ++*next;
        r.anc->runIndexA = 1;
    };
    r.anc->onSettings = [take](const AncDesignRecord&, AncDesignRecord&, int16_t&, int16_t&) { take(); };
    r.anc->onRunCalculate = [take](Ostrel16::FakeAncCalc&, AncDesignRecord&, AncTendonResult&) { take(); };
    r.d.CostSettings.setScaffoldOn(0);
    r.d.CostSettings.setRelocationOn(0);
    windows.mainWindow()->logic().cmdDodome_Click(commands::RetainingWork::Anchors);

    std::vector<std::string> seen;
    for (const Ostrel16::CostCall& c : db->calls)
        seen.push_back(c.name + " " + std::to_string(c.workKind) + " " + std::to_string(c.anchorRows) + " "
                       + std::to_string(c.hanRows) + " " + std::to_string(c.patternRun));
    // The cost list takes the same three rows as the price.
    const std::vector<std::string> expected = {"SetSettings -1 0 0 0", "Calc 0 3 0 0", "SetSettings -1 0 0 0",
                                               "GetList 2 3 0 0"};
    EXPECT_EQ(seen, expected);
    // Each step's records are counted anew among the last run's entries: the two of the last
    // step. The search's per-tendon records are not the run's: none were collected, none are.
    EXPECT_EQ(r.d.AncHanRecordCount, 2);
    EXPECT_EQ(r.d.AncRecordCount, 0);
    // The priced rows are those of the step's first record.
    EXPECT_EQ(r.d.GaisanInput.anc(1).Rows, 3);
    EXPECT_EQ(r.d.GaisanInput.anc(1).AnchorsPer10m, 1.0f);
    // The object of each request is released after it.
    EXPECT_FALSE(r.d.AncDBObject);
}
