// The cost database object reports its results to the single anchor calculation while that
// run asks for the price or the cost list of one of its designs, and only then; the cost
// engine's screens open through the screens the window layer installs.
#include "costfixture.h"

#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "fakes/fakecost.h"
#include "engines/cost/gaisancalc.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <testsupport.h>

#include <gtest/gtest.h>

using namespace Ostrel16;

namespace {

// The run of the tests (an engine's run, as the program's listener reaches it).
SingleRun& testRun()
{
    static SingleRun run;
    return run;
}

// The cost engine reports to the single run through the listener the program connects; the
// tests connect the same forwarding for their lifetime.
class ForwardToRun : public CostRunListener {
public:
    ForwardToRun() { previous_ = setCostRunListener(this); }
    ~ForwardToRun() override { setCostRunListener(previous_); }
    void postCurrentCost(int32_t cost, float days) override { testRun().postCurrentCost(cost, days); }
    void postCurrentCostList(std::vector<QStringList> rows) override
    {
        testRun().postCurrentCostList(std::move(rows));
    }
    void postCurrentCostReason(const QString& reason) override { testRun().postCurrentCostReason(reason); }

private:
    CostRunListener* previous_ = nullptr;
};
ForwardToRun forwarding;

// Two designs, both usable; the run asks for their prices and then for what the presenter
// chooses.
class TwoDesigns : public IRunDesigner {
public:
    int16_t design(AncDesignRecord&, int16_t&, int16_t&, CheckSet*, QString&) override { return 2; }
    RunDesignRow row(int16_t index) const override
    {
        RunDesignRow r;
        r.specName = QStringLiteral("規格%1").arg(index);
        r.tendonName = QStringLiteral("%1S15.2").arg(index + 3);
        r.td = 350.0f;
        r.la = 4.0f;
        r.tdAllowable = 400.0f;
        r.drillDiameter = 90;
        return r;
    }
    void copyRecord(int16_t index, rec::RecordImage& work) const override
    {
        AncTendonResult r;
        r.setStandardPosition(index);
        work = r;
    }
};

class ScriptedPresenter : public IRunPresenter {
public:
    std::vector<RunChoice> choices;
    std::vector<int32_t> costsSeen;
    std::vector<size_t> listSizes;
    RunChoice choose(const SingleRun& run) override
    {
        costsSeen = {run.cost(1), run.cost(2)};
        RunChoice c = choices.empty() ? RunChoice{RunChoice::Cancel, 0} : choices.front();
        if (!choices.empty())
            choices.erase(choices.begin());
        return c;
    }
    void showCostList(const SingleRun& run, int16_t index) override { listSizes.push_back(run.costList(index).size()); }
};

struct RunPostingTest : CostTest {
    void SetUp() override
    {
        CostTest::SetUp();
        run().setState(SingleRun::kStateIdle);
        run().setDesigner(std::make_shared<TwoDesigns>());
        run().setPresenter(presenter);
        run().setInterchangePath(tmp_.path() + QStringLiteral("/~AncMRes.tmp"));
        twoRowPattern();
    }
    void TearDown() override
    {
        run().setState(SingleRun::kStateIdle);
        run().setDesigner(nullptr);
        run().setPresenter(nullptr);
        run().setInterchangePath(QString());
        CostTest::TearDown();
    }
    static SingleRun& run() { return testRun(); }

    // The program's request loop: each price request is served by AncDB.Calc, each cost-list
    // request by AncDB.GetList.
    void serve()
    {
        AncDesignRecord input;
        input.setRows(2);
        int16_t a2 = 1, a1 = 0;
        run().Calculate(input, a2, a1, nullptr, work);
        int guard = 0;
        while ((run().State() == 0 || run().State() == 4) && ++guard < 100) {
            run().step();
            AncDB db;
            db.SetSettings(settings_);
            if (run().State() == 4) {
                mode_.setWorkKind(2);
                db.GetList(settings_, mode_, input_);
            } else {
                mode_.setWorkKind(0);
                GaisanResult r;
                db.Calc(settings_, mode_, input_, r);
            }
            run().Calculate(input, a2, a1, nullptr, work);
        }
    }

    std::shared_ptr<ScriptedPresenter> presenter = std::make_shared<ScriptedPresenter>();
    AncTendonResult work;
    msg::ScriptedMessages messages;
};

TEST_F(RunPostingTest, PricesAndTheCostListReachTheResultScreen)
{
    presenter->choices = {{RunChoice::CostList, 2}, {RunChoice::Accept, 2}};
    serve();
    // Both designs were priced by the cost engine before the screen showed them.
    EXPECT_EQ(presenter->costsSeen, (std::vector<int32_t>{kPatternTotal, kPatternTotal}));
    ASSERT_EQ(presenter->listSizes.size(), 1u);
    EXPECT_EQ(presenter->listSizes[0], 9u); // the eight anchor-work lines and their total
    const auto& list = run().costList(2);
    ASSERT_EQ(list.size(), 9u);
    // The total line is the amount the design is priced at.
    EXPECT_EQ(list[8][0], QStringLiteral("合計"));
    EXPECT_EQ(list[8][5], vb::Format(static_cast<double>(kPatternTotal), QStringLiteral("#,##0")));
    EXPECT_EQ(list[0][0], QStringLiteral("削孔"));
    EXPECT_EQ(list[0][3], QStringLiteral("76.00"));
    EXPECT_EQ(list[0][5], QStringLiteral("760,000"));
    EXPECT_EQ(list[4][3], QStringLiteral("0.744")); // grout in m3
    // Counts are whole numbers: 8 anchors, 8 sets of heads, not "8.00".
    EXPECT_EQ(list[3][2], QStringLiteral("本"));
    EXPECT_EQ(list[3][3], QStringLiteral("8"));
    EXPECT_EQ(list[5][2], QStringLiteral("組"));
    EXPECT_EQ(list[5][3], QStringLiteral("8"));
    EXPECT_TRUE(run().costList(1).empty());
    EXPECT_EQ(run().State(), SingleRun::kStateIdle);
}

TEST_F(RunPostingTest, NothingIsPostedOutsideARequest)
{
    AncDB db;
    GaisanResult r;
    mode_.setWorkKind(0);
    db.Calc(settings_, mode_, input_, r); // no run going on
    EXPECT_EQ(r.AnchorCost, kPatternTotal);
    EXPECT_FALSE(run().postCurrentCost(1, 1.0f));

    // A run that waits for a price takes it for the design asked, and a list only for a
    // cost-list request.
    AncDesignRecord input;
    int16_t a2 = 1, a1 = 0;
    run().Calculate(input, a2, a1, nullptr, work);
    ASSERT_EQ(run().State(), SingleRun::kStatePrice);
    run().step();
    EXPECT_EQ(run().servedRequest(false), 1);
    EXPECT_FALSE(run().postCurrentCostList({QStringList{QStringLiteral("x")}}));
    db.Calc(settings_, mode_, input_, r);
    EXPECT_EQ(run().cost(1), kPatternTotal);
    EXPECT_EQ(run().cost(2), kNoAmount);
    // Reaction-body work is not the anchor price.
    run().Calculate(input, a2, a1, nullptr, work);
    run().step();
    mode_.setWorkKind(1);
    db.Calc(settings_, mode_, input_, r);
    EXPECT_EQ(run().cost(2), kNoAmount);
}

TEST_F(RunPostingTest, DaysArePostedWithTheCost)
{
    presenter->choices = {{RunChoice::Cancel, 0}};
    serve();
    GaisanCalc calc;
    GaisanResult r;
    mode_.setWorkKind(0);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_FLOAT_EQ(run().days(1), r.AnchorDays);
    settings_.setConstructionDaysOn(0); // days not worked out: the sentinel reaches the run
    presenter->choices = {{RunChoice::Cancel, 0}};
    serve();
    EXPECT_EQ(run().days(1), kNoQuantity);
}

// ---------------------------------------------------------------------------------------------
// The cost engine's screens.
class RecordingScreens : public CostScreens {
public:
    RecordingScreens() { previous_ = setCostScreens(this); }
    ~RecordingScreens() override { setCostScreens(previous_); }
    std::vector<std::string> calls;
    int16_t answer = -1;
    int16_t settingsAnswer = 1;
    WindowRect rect;
    GaisanEngine* engineSeen = nullptr;

    int16_t costSettings(GaisanEngine& e, const WindowRect& r) override
    {
        engineSeen = &e;
        rect = r;
        calls.push_back("costSettings");
        return settingsAnswer;
    }
    int16_t unitPrices(GaisanEngine&, int16_t index) override { return note("unitPrices" + std::to_string(index)); }
    int16_t materialInfo(GaisanEngine&) override { return note("materialInfo"); }
    int16_t productivity(GaisanEngine&, ProductivityTable t) override
    {
        return note("productivity" + std::to_string(static_cast<int>(t)));
    }
    int16_t convertFile() override { return note("convertFile"); }
    int16_t rsiOptions() override { return note("rsiOptions"); }
    // No output of the cost sheets: the engine refuses them.
    bool costReport(const GaisanTable&, const GaisanResult&, int) override
    {
        calls.push_back("costReport");
        return false;
    }

private:
    int16_t note(const std::string& name)
    {
        calls.push_back(name);
        return answer;
    }
    CostScreens* previous_ = nullptr;
};

TEST(CostScreensHost, EveryScreenOfTheEngineOpensThroughTheInstalledScreens)
{
    GaisanEngine engine;
    int16_t result = 9;
    {
        // Without installed screens a screen is a run-time error that names the cause.
        CostScreens* before = setCostScreens(nullptr);
        EXPECT_THROW(engine.SettingsDialog(0, 0, 9000, 12000, result), vb::VbError);
        EXPECT_THROW(engine.TankaDialog(1), vb::VbError);
        EXPECT_TRUE(engine.GetDdeReply().isEmpty());
        setCostScreens(before);
    }
    RecordingScreens screens;
    struct Case {
        int16_t answer;
        const char* reply;
    };
    const Case cases[] = {{0, ""}, {1, "DIALOGOK"}, {2, "DIALOGOK"}};
    for (const Case& c : cases) {
        engine.SetDdeReply(QString());
        screens.settingsAnswer = c.answer;
        EXPECT_EQ(engine.SettingsDialog(10, 20, 9000, 12000, result), c.answer);
        EXPECT_EQ(result, c.answer);
        EXPECT_EQ(engine.GetDdeReply(), QString::fromUtf8(c.reply));
    }
    EXPECT_EQ(screens.engineSeen, &engine);
    EXPECT_EQ(screens.rect.top, 20);
    EXPECT_EQ(screens.rect.height, 9000);

    screens.calls.clear();
    EXPECT_EQ(engine.TankaDialog(2), -1);
    engine.MaterialInfoDialog();
    engine.BugakariMlitDialog();
    engine.BugakariRsiDialog();
    engine.BugakariSslDialog();
    engine.BugakariNmDialog();
    engine.BugakariHanDialog();
    engine.BugakariMaintDialog();
    engine.ConvertFileDialog();
    engine.RsiOptionDialog();
    const std::vector<std::string> expected{"unitPrices2",  "materialInfo", "productivity0", "productivity1",
                                            "productivity2", "productivity3", "productivity4", "productivity5",
                                            "convertFile",  "rsiOptions"};
    EXPECT_EQ(screens.calls, expected);
}

TEST(CostScreensHost, TheFakeRecordsItsScreens)
{
    FakeGaisanEngine fake;
    fake.settingsAnswer = 2;
    fake.onSettings = [](FakeGaisanEngine& f) { f.settings.setMaintenanceOn(-1); };
    IGaisanEngine& engine = fake;
    int16_t result = 0;
    EXPECT_EQ(engine.SettingsDialog(1, 2, 3, 4, result), 2);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(fake.settings.maintenanceOn(), -1);
    fake.screenAnswer = -1;
    EXPECT_EQ(engine.TankaDialog(3), -1);
    EXPECT_EQ(engine.RsiOptionDialog(), -1);
    EXPECT_EQ(fake.count("SettingsDialog"), 1);
    EXPECT_EQ(fake.calls.back().name, "RsiOptionDialog");
    EXPECT_EQ(fake.calls[fake.calls.size() - 2].value, 3);
}

} // namespace
