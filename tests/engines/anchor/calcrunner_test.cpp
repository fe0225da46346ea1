// The single anchor calculation run: its requests, the results it hands over through the
// interchange file, and its termination whatever the program and the user answer.
#include "engines/anchor/calcrunner.h"

#include "anchor_support.h"

#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ostrel16;

namespace {

// A design whose specifications the test describes; each per-tendon record carries its
// index as its standard position.
class FakeDesigner : public IRunDesigner {
public:
    // NothingDesigned returns no designs together with a reason, Throws fails inside design(), and
    // RowThrows lets the design succeed but fails when the run asks for a row. The last two reach
    // the run at different moments.
    enum class Mode { Normal, NothingDesigned, Throws, RowThrows };
    Mode mode = Mode::Normal;
    std::vector<RunDesignRow> rows;
    int designs = 0;

    int16_t design(AncDesignRecord&, int16_t&, int16_t&, CheckSet*, QString& failure) override
    {
        ++designs;
        switch (mode) {
        case Mode::NothingDesigned:
            failure = QStringLiteral("設計アンカー力が計算できません。");
            return 0;
        case Mode::Throws:
            vb::raise(vb::ErrOverflow, QStringLiteral("design"));
        default:
            // The count returned covers usable and failed rows alike, and RowThrows comes through
            // here too, so the run goes on to ask for rows.
            return static_cast<int16_t>(rows.size());
        }
    }
    RunDesignRow row(int16_t index) const override
    {
        // A standard exception is used here while design() raises through vb::raise, so the run
        // has to cope with both kinds.
        if (mode == Mode::RowThrows)
            throw std::runtime_error("row");
        // Designs are numbered from 1, so index 1 reads rows[0]. An index outside the list makes
        // at() throw instead of reading past the end.
        return rows.at(static_cast<size_t>(index - 1));
    }
    void copyRecord(int16_t index, rec::RecordImage& work) const override
    {
        AncTendonResult r;
        // Writing the index into the record lets a test read from work.standardPosition() which
        // design the run took over.
        r.setStandardPosition(index);
        work = r;
    }
};

// Steel, method and standard are the same for all rows built here, so rows differ by tendon
// number, force and bond length. A row with number 5 ends up as the codes 1,10,1,5 in the
// interchange file.
RunDesignRow usableRow(int16_t number, float td, float la)
{
    RunDesignRow r;
    r.specName = QStringLiteral("永久アンカー（標準型） φ15.2");
    r.tendonName = QStringLiteral("%1S15.2").arg(number);
    r.td = td;
    r.la = la;
    r.tdAllowable = td + 10;
    r.drillDiameter = 135;
    r.plateSide = 300;
    r.steelCode = 1;
    r.methodCode = 10;
    r.standardCode = 1;
    r.tendonNumber = number;
    return r;
}

// Only a name and a status are set. The run keeps such a design in its list, so the indexes of the
// following designs do not shift, but asks no price for it.
RunDesignRow failedRow(int16_t status)
{
    RunDesignRow r;
    r.specName = QStringLiteral("仮設アンカー（簡易防食） φ12.7");
    r.status = status;
    return r;
}

class FakeAccessor : public IDataAccessor {
public:
    int clears = 0, freeClears = 0;
    bool throws = false;
    void ClearSakkouTyo() override
    {
        // The call is counted before the raise, so a callback that fails is still recorded as
        // made.
        ++clears;
        if (throws)
            vb::raise(vb::ErrSubscript, QStringLiteral("rows"));
    }
    void ClearFreeLength() override { ++freeClears; }
};

// Answers the result screen from a script; the last answer is repeated for ever.
class ScriptedPresenter : public IRunPresenter {
public:
    std::vector<RunChoice> script;
    std::vector<RunChoice> seen;
    std::vector<int32_t> costsSeen;
    std::vector<int16_t> listsShown;
    size_t next = 0;
    RunChoice choose(const SingleRun& run) override
    {
        // Costs are collected for all designs whenever the screen opens, so a script with two
        // answers leaves two full sets one after the other.
        for (int16_t i = 1; i <= run.count(); ++i)
            costsSeen.push_back(run.cost(i));
        // The position is held at the last entry: with two answers, calls 1, 2, 3 and 4 take
        // entries 0, 1, 1 and 1. An empty script gives a default choice.
        RunChoice c = script.empty() ? RunChoice{} : script[std::min(next, script.size() - 1)];
        ++next;
        seen.push_back(c);
        return c;
    }
    void showCostList(const SingleRun& run, int16_t index) override
    {
        listsShown.push_back(index);
        // The list has to be posted to the run before it is shown, so an empty one here means that
        // the order of pricing and showing was broken.
        EXPECT_FALSE(run.costList(index).empty());
    }
};

// The pricing side of the program: what the cost engine is asked, and its answers posted to
// the run as the cost engine does.
struct PricingLog {
    struct Call {
        int16_t index;
        int runMode;
        int option;
    };
    std::vector<Call> calls;
    // Answers come back at once and depend on the index, so a cost on the result screen reveals
    // its design: index 3 posts 300000. Mode 1 posts a single cost, any other mode a list of cost
    // rows.
    void price(SingleRun& run, int16_t index, int runMode, int option)
    {
        calls.push_back({index, runMode, option});
        if (runMode == 1)
            run.postCost(index, 100000 * index, 1.5f * index);
        else
            run.postCostList(index, {QStringList{QStringLiteral("削孔工"), QStringLiteral("m"), QStringLiteral("30")}});
    }
};

struct Outcome {
    int result = 0;       // the window's result: 0 stays open, 2 calculated, 3 quantities
    int rounds = 0;       // rounds of the request loop
    bool stopped = false; // the guard of the test stopped an endless loop
    bool fileRead = false;
    QByteArray file;
};

// Reading also removes the file, so the next run on the same folder can't mistake this result for
// its own. An unreadable file gives an empty array.
QByteArray takeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readAll();
    f.close();
    QFile::remove(path);
    return b;
}

// The "計算" button of the single slope-anchor window: the run and its request loop.
Outcome runSlopeWindow(SingleRun& run, AncDesignRecord& input, rec::RecordImage& work, IDataAccessor* accessor,
                       const std::function<bool()>& soilConfirms, PricingLog& pricing, int guard = 100000)
{
    Outcome out;
    // State 2 means that nothing is asked of the caller. The run is put there with both indexes at
    // zero before the first Calculate, so no request of an earlier run is carried on.
    run.setState(2);
    run.setRunIndexA(0);
    run.setRunIndexB(0);
    CalcRunner runner(run);
    runner.SetAccessor(accessor);
    runner.SetOwner(0);
    // Free lengths are cleared once for the whole run, ahead of the loop, whereas the rows of the
    // record are cleared in the steps.
    runner.ClearFreeLength();
    int16_t a2 = 0, a1 = 0;
    // The first Calculate makes the designs and leaves the first request in the state. If no
    // design needs a price it goes through the result screen at once and the loop below is not
    // entered.
    run.Calculate(input, a2, a1, nullptr, work);
    // The state carries the request to the caller: 0 asks for the cost of a design, 4 for its cost
    // list, and 3 for the hand-over of quantities. Any other value ends the loop.
    auto requesting = [&] { return run.State() == 0 || run.State() == 3 || run.State() == 4; };
    bool handOverAsked = false;
    if (requesting()) {
        do {
            // This limit belongs to the test and lies above the run's own bound, so reaching it
            // means that the run failed to stop by itself.
            if (++out.rounds > guard) {
                out.stopped = true;
                return out;
            }
            // Step comes before pricing because it moves the run index to the design whose price
            // is wanted.
            runner.Step();
            int16_t stepResult = -1;
            runner.GetStepResult(stepResult);
            // The indexes are saved before pricing and put back after it, so whatever the cost
            // calculation does to them, the run continues from the design it was at.
            const int16_t a = run.RunIndexA(), b = run.RunIndexB();
            // A hand-over request has nothing to price. Of the other two, state 4 asks for the
            // list with mode 2 and option 2, and state 0 for the plain cost with mode 1 and option
            // 0.
            if (run.State() != 3) {
                if (run.State() == 4)
                    pricing.price(run, run.RunIndexA(), 2, 2);
                else
                    pricing.price(run, run.RunIndexA(), 1, 0);
            }
            run.setRunIndexA(a);
            run.setRunIndexB(b);
            // Calculate takes the posted answer and sets the next request. For a new hand-over
            // request it is left out, so the question below comes first. After a refusal
            // handOverAsked makes the next round call it, which brings the result screen back.
            if (run.State() == 0 || run.State() == 4 || handOverAsked)
                run.Calculate(input, a2, a1, nullptr, work);
            if (run.State() == 3) {
                handOverAsked = true;
                // A confirmed hand-over leaves at once with result 3, before the interchange file
                // is looked at. Outcome.fileRead therefore stays false on this path, even if a
                // file exists.
                if (soilConfirms()) {
                    out.result = 3;
                    run.setState(2);
                    return out;
                }
            }
        } while (requesting());
        run.setState(2);
    }
    // Whether a design was accepted is told by the file alone. After a cancel or a failure there
    // is none, and the result stays 0.
    QFile f(run.interchangePath());
    if (f.exists()) {
        out.file = takeFile(run.interchangePath());
        out.fileRead = true;
        out.result = 2;
    }
    return out;
}

// The settings screen of the earth-retaining run as a script of button presses.
struct SettingsScript {
    enum Press { Calculate, Ok, Cancel, Quantity, CostList };
    std::vector<Press> presses;
    size_t next = 0;
    int opened = 0;
    Press take()
    {
        // An empty script presses Ok, and a script that has run out repeats its last press.
        Press p = presses.empty() ? Ok : presses[std::min(next, presses.size() - 1)];
        ++next;
        return p;
    }
    // The screen is open until a press closes it; "計算" closes it when a run started.
    void show(SingleRun& run, AncDesignRecord& input, rec::RecordImage& work)
    {
        ++opened;
        run.beginSettings();
        int16_t a2 = 0, a1 = 0;
        // The click limit keeps a script that repeats Calculate from holding the screen open for
        // ever. The run is expected to give up earlier and say so through aborted().
        for (int clicks = 0; clicks < 100000; ++clicks) {
            const Press p = take();
            if (p == Calculate) {
                // The screen closes if the run started or was aborted. A calculation that merely
                // failed leaves it open, and the next press is taken.
                if (run.settingsCalculate(input, a2, a1, nullptr, work) || run.aborted())
                    return;
                continue;
            }
            RunChoice c;
            // The settings screen has no row of its own to report, so the choice applies to the
            // design the run currently has chosen. With no preference set, that is the first
            // usable one.
            c.index = run.chosen();
            c.kind = p == Ok ? RunChoice::Accept
                : p == Quantity ? RunChoice::QuantityHandOver
                : p == CostList ? RunChoice::CostList
                                : RunChoice::Cancel;
            run.settingsChoice(c, work);
            return;
        }
    }
};

// "土留めアンカー工計算": the settings screen, the rounds of the run and the take-over.
Outcome runRetainingCommand(SingleRun& run, AncDesignRecord& input, rec::RecordImage& work, IDataAccessor* accessor,
                            SettingsScript& screen, const std::function<bool()>& soilConfirms, PricingLog& pricing,
                            int guard = 100000)
{
    Outcome out;
    input.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
    run.setState(2);
    run.setRunIndexA(0);
    CalcRunner runner(run);
    runner.SetAccessor(accessor);
    // The screen comes first here, unlike in the slope window: the calculation is started from it,
    // and closing it without one leaves no request, so the loop is skipped.
    screen.show(run, input, work);
    runner.ClearFreeLength();
    // The loop of this command runs on state 1 where the slope window runs on 0. A price request
    // arriving as 0 is therefore turned into 1, both before the loop and at the end of a round.
    auto inRun = [&] { return run.State() == 1 || run.State() == 3 || run.State() == 4; };
    const int16_t s = run.State();
    if (s == 0 || s == 3 || s == 4) {
        if (s == 0)
            run.setState(1);
        bool handedOff = false;
        do {
            if (++out.rounds > guard) {
                out.stopped = true;
                return out;
            }
            runner.Step();
            int16_t stepResult = -1;
            runner.GetStepResult(stepResult);
            const int16_t a = run.RunIndexA();
            // The state is read after Step, which may have changed it. State 4 asks for the cost
            // list, state 3 for nothing, and the others for a plain cost.
            if (run.State() != 3)
                pricing.price(run, run.RunIndexA(), run.State() == 4 ? 2 : 1, run.State() == 4 ? 2 : 0);
            run.setRunIndexA(a);
            // The settings screen opens again if the state is 1 once the price is posted, or in
            // any round after a refused hand-over. A cost list request goes through Calculate
            // instead, which shows the list.
            if (run.State() == 1 || handedOff) {
                screen.show(run, input, work);
            } else if (run.State() == 4) {
                int16_t a2 = 0, a1 = 0;
                run.Calculate(input, a2, a1, nullptr, work);
            }
            // inRun() doesn't know state 0, so without this change a further price request would
            // end the loop with designs still unpriced.
            if (run.State() == 0) {
                run.setState(1);
            } else if (run.State() == 3) {
                handedOff = true;
                // Confirming sets state 2, which ends the loop, but the command goes on to the
                // file. A hand-over can thus return result 3 together with the file's content,
                // which the slope window does not do.
                if (soilConfirms()) {
                    out.result = 3;
                    run.setState(2);
                }
            }
        } while (inRun());
        run.setState(2);
    }
    // The result is not set to 2 here. An accepted design shows through fileRead and the run's
    // DodomeResultReady.
    if (QFile::exists(run.interchangePath())) {
        out.file = takeFile(run.interchangePath());
        out.fileRead = true;
    }
    return out;
}

class CalcRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program folder points to a temporary directory for the length of one test, so
        // interchange files of different tests can't meet. TearDown takes the path back before the
        // directory is removed.
        appfolder::setAppPath(dir.path());
        designer = std::make_shared<FakeDesigner>();
        // Designs 1 and 3 are usable and design 2 has failed. The gap in the middle shows that the
        // run skips by status and keeps the original numbering.
        designer->rows = {usableRow(3, 567.4f, 6.5f), failedRow(5), usableRow(5, 420.0f, 4.0f)};
        presenter = std::make_shared<ScriptedPresenter>();
        run.setDesigner(designer);
        run.setPresenter(presenter);
        input.setRows(3);
        input.setHorizontalSpacing(2.5f);
        input.setInclination(30.0f);
        // The flag is a number, with -1 for true and 0 for false. It is written to the interchange
        // file as the word True or False.
        input.setVerticalGiven(-1);
        input.setVerticalSpacing(2.5);
    }
    void TearDown() override { appfolder::setAppPath(QString()); }

    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    SingleRun run;
    std::shared_ptr<FakeDesigner> designer;
    std::shared_ptr<ScriptedPresenter> presenter;
    FakeAccessor accessor;
    AncDesignRecord input;
    AncTendonResult work;
    PricingLog pricing;
};

std::function<bool()> answers(std::vector<bool> a)
{
    // The position is shared by all copies of the returned function, since std::function may be
    // copied on its way into the run. An empty list answers false, and otherwise the last answer
    // is repeated.
    auto pos = std::make_shared<size_t>(0);
    return [a, pos] {
        bool v = a.empty() ? false : a[std::min(*pos, a.size() - 1)];
        ++*pos;
        return v;
    };
}

} // namespace

TEST_F(CalcRunnerTest, PricesEveryUsableDesignThenWritesTheAcceptedOne)
{
    presenter->script = {{RunChoice::Accept, 3}};
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);

    // One cost calculation per design with a tendon, in their order; the failed one is skipped.
    ASSERT_EQ(pricing.calls.size(), 2u);
    // The indexes jump from 1 to 3, so a caller must not expect consecutive numbers.
    EXPECT_EQ(pricing.calls[0].index, 1);
    EXPECT_EQ(pricing.calls[1].index, 3);
    for (const auto& c : pricing.calls) {
        EXPECT_EQ(c.runMode, 1);
        EXPECT_EQ(c.option, 0);
    }
    EXPECT_EQ(accessor.clears, 2);     // new record at each step
    EXPECT_EQ(accessor.freeClears, 1); // at the start of the run
    // The result screen saw the costs the cost engine reported.
    ASSERT_EQ(presenter->costsSeen.size(), 3u);
    EXPECT_EQ(presenter->costsSeen[0], 100000);
    // This value marks a design without a price. It is far from any cost the pricing side posts
    // here, the lowest being 100000.
    EXPECT_EQ(presenter->costsSeen[1], -9999999);
    EXPECT_EQ(presenter->costsSeen[2], 300000);

    EXPECT_EQ(out.result, 2);
    EXPECT_EQ(run.State(), 2);
    EXPECT_EQ(work.standardPosition(), 3);
    // The first line ends with the force split by the inclination: 420 × cos 30° = 363.73068 and
    // 420 × sin 30° = 210. Before these stand rows, spacing, the vertical flag and spacing, the
    // angle, the force, the drill diameter and the plate side. The second line holds the four
    // codes of the tendon.
    EXPECT_EQ(out.file, QByteArray("3,2.5,True,2.5,30,420,135,300,363.73068,210\r\n1,10,1,5\r\n"));
}

// The design the run offers first (chosen when the run starts, the one the result screen shows
// selected): the usable design of the preferred tendon, else the first usable one. The
// preference is taken by the run that starts next and by no later run.
TEST_F(CalcRunnerTest, ThePreferredTendonIsOfferedFirstByTheRunThatStartsNext)
{
    // A fourth, usable design is added so that a preference can also point past the third one,
    // which shows that the choice isn't limited to the first or the last.
    designer->rows = {usableRow(3, 567.4f, 6.5f), failedRow(5), usableRow(5, 420.0f, 4.0f), usableRow(4, 480.0f, 5.0f)};
    // The screen takes the design it was shown selected.
    struct TakesTheOffered : IRunPresenter {
        std::vector<int16_t> offered;
        RunChoice choose(const SingleRun& r) override
        {
            offered.push_back(r.chosen());
            return {RunChoice::Accept, r.chosen()};
        }
        void showCostList(const SingleRun&, int16_t) override {}
    };
    const auto screen = std::make_shared<TakesTheOffered>();
    run.setPresenter(screen);
    using Codes = std::array<int16_t, 4>;
    const struct {
        const char* what;
        // The codes stand in the order steel, method, standard, tendon number. All four have to
        // match: {1, 11, 1, 5} differs from the third design in the method alone and falls back to
        // design 1.
        std::optional<Codes> preferred;
        int16_t offered;
    } cases[] = {
        {"none", std::nullopt, 1},
        {"the third design's tendon", Codes{1, 10, 1, 5}, 3},
        {"the fourth design's tendon", Codes{1, 10, 1, 4}, 4},
        {"the first design's tendon", Codes{1, 10, 1, 3}, 1},
        {"a tendon no design has", Codes{1, 10, 1, 7}, 1},
        {"the tendon number of a design, another method", Codes{1, 11, 1, 5}, 1},
        {"the tendon number of a design, another standard", Codes{1, 10, 2, 5}, 1},
        {"the tendon number of a design, another steel", Codes{2, 10, 1, 5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen->offered.clear();
        run.setPreferredTendon(c.preferred);
        const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
        EXPECT_EQ(out.result, 2);
        // Comparing the whole list also checks that the result screen was opened exactly once in
        // the run.
        EXPECT_EQ(screen->offered, std::vector<int16_t>{c.offered});
        EXPECT_EQ(work.standardPosition(), c.offered);
        // The preference must be gone once the run has used it. Otherwise the following run, which
        // sets none, would offer the same design again.
        EXPECT_FALSE(run.preferredTendon().has_value()) << "the preference outlived its run";
        // The next run, given none, offers the first usable design again.
        runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
        EXPECT_EQ(work.standardPosition(), 1);
    }
    // A new design forgets a preference no run took.
    run.setPreferredTendon(Codes{1, 10, 1, 4});
    // No run took this preference, so Reset is what has to drop it.
    run.Reset();
    EXPECT_FALSE(run.preferredTendon().has_value());
}

TEST_F(CalcRunnerTest, StepResultTellsWhenTheRecordChanges)
{
    presenter->script = {{RunChoice::Accept, 1}};
    run.setState(2);
    CalcRunner runner(run);
    int16_t a2 = 0, a1 = 0;
    run.Calculate(input, a2, a1, nullptr, work);
    // State 0 after Calculate is the precondition for Step: a price is being asked for, but the
    // index still has to be moved to its design.
    ASSERT_EQ(run.State(), 0);
    int16_t result = -1;
    runner.Step();
    runner.GetStepResult(result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(run.RunIndexA(), 1);
    EXPECT_EQ(run.RunIndexB(), 1);
    // Calculate is needed between two steps to raise the next request. No cost is posted in this
    // test, and the run goes on all the same.
    run.Calculate(input, a2, a1, nullptr, work);
    ASSERT_EQ(run.State(), 0);
    runner.Step();
    runner.GetStepResult(result);
    EXPECT_EQ(result, 1);
    // The step passes over the failed design 2 and lands on 3, still with result 1 because the
    // record changes.
    EXPECT_EQ(run.RunIndexA(), 3);
    // Nothing left to take: a further step changes nothing.
    run.Calculate(input, a2, a1, nullptr, work);
    EXPECT_EQ(run.State(), 2);
    runner.Step();
    runner.GetStepResult(result);
    // With no request open, the result falls back to 0, which tells the caller not to start a new
    // record.
    EXPECT_EQ(result, 0);
}

TEST_F(CalcRunnerTest, CancelLeavesNoInterchangeFileNotEvenAStaleOne)
{
    {
        // The inner scope closes the file before the run starts, so the stale content is on disk
        // by then. The helper would read any file it finds, so fileRead being false shows that the
        // run itself removed it.
        QFile stale(run.interchangePath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("9,9,False,0,0,0,0,0,0,0\r\n0,0,0,0\r\n");
    }
    presenter->script = {{RunChoice::Cancel, 0}};
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
    EXPECT_FALSE(out.fileRead);
    EXPECT_EQ(out.result, 0); // the window stays open
    EXPECT_EQ(run.State(), 2);
}

TEST_F(CalcRunnerTest, CostListIsBuiltForTheChosenDesignAndShown)
{
    presenter->script = {{RunChoice::CostList, 3}, {RunChoice::Accept, 1}};
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
    ASSERT_EQ(pricing.calls.size(), 3u);
    // The list comes as the third call, after the two prices of designs 1 and 3, and is asked for
    // design 3 alone.
    EXPECT_EQ(pricing.calls[2].index, 3);
    EXPECT_EQ(pricing.calls[2].runMode, 2);
    EXPECT_EQ(pricing.calls[2].option, 2);
    EXPECT_EQ(presenter->listsShown, std::vector<int16_t>{3});
    // After the list was shown the result screen opened a second time, and that second answer is
    // the one taken over.
    EXPECT_EQ(presenter->seen.size(), 2u);
    EXPECT_EQ(out.result, 2);
    EXPECT_EQ(work.standardPosition(), 1);
}

TEST_F(CalcRunnerTest, HandOverConfirmedEndsWithQuantities)
{
    presenter->script = {{RunChoice::QuantityHandOver, 3}};
    // The single true answer confirms at the first question, so the result screen is not shown
    // again.
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({true}), pricing);
    EXPECT_EQ(out.result, 3);
    EXPECT_EQ(work.standardPosition(), 3); // the design handed over
    EXPECT_EQ(run.State(), 2);
}

TEST_F(CalcRunnerTest, HandOverCancelledShowsTheResultsAgain)
{
    presenter->script = {{RunChoice::QuantityHandOver, 1}, {RunChoice::Accept, 3}};
    // The refusal is followed by a second result screen, where design 3 is accepted. The record
    // taken over must be that of design 3 and not of design 1, for which the hand-over was first
    // asked.
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({false}), pricing);
    EXPECT_EQ(presenter->seen.size(), 2u);
    EXPECT_EQ(out.result, 2);
    EXPECT_EQ(work.standardPosition(), 3);
}

TEST_F(CalcRunnerTest, FailuresEndTheRunWithAMessage)
{
    struct Case {
        const char* name;
        FakeDesigner::Mode mode;
        bool accessorThrows;
        // The number of designs the run still holds after the failure. A failing row leaves 0, so
        // a half-read list is dropped, while a failing callback leaves 3 because the design was
        // complete by then.
        size_t designed;
    };
    const Case cases[] = {
        {"nothing designed", FakeDesigner::Mode::NothingDesigned, false, 0},
        {"design raises", FakeDesigner::Mode::Throws, false, 0},
        {"description raises", FakeDesigner::Mode::RowThrows, false, 0},
        {"callback raises", FakeDesigner::Mode::Normal, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are emptied for each case, since exactly one is expected per failure. The same
        // run object is used throughout, so a failure must not keep the next run from starting.
        messages.clear();
        designer->mode = c.mode;
        accessor.throws = c.accessorThrows;
        presenter->script = {{RunChoice::Accept, 1}};
        const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
        EXPECT_FALSE(out.fileRead);
        EXPECT_EQ(run.State(), 2);
        EXPECT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(static_cast<size_t>(run.count()), c.designed);
    }
}

TEST_F(CalcRunnerTest, NoUsableDesignIsShownButNothingIsPriced)
{
    designer->rows = {failedRow(5), failedRow(6)};
    // Accepting design 1 has no effect on disk, because it has failed: the run ends without an
    // interchange file.
    presenter->script = {{RunChoice::Accept, 1}};
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
    EXPECT_TRUE(pricing.calls.empty());
    EXPECT_EQ(presenter->seen.size(), 1u);
    EXPECT_FALSE(out.fileRead);
    EXPECT_EQ(out.rounds, 0);
}

TEST_F(CalcRunnerTest, EndlessHandOverCancelsStopAtTheBound)
{
    // The user asks for the hand-over and the question is refused, again and again. No answer in
    // this sequence ends it, so the run's limit of 50 calls has to.
    run.setMaxCalls(50);
    presenter->script = {{RunChoice::QuantityHandOver, 1}};
    const Outcome out = runSlopeWindow(run, input, work, &accessor, answers({false}), pricing);
    // The test's own guard stands at 100000 rounds, so stopped being false together with at most
    // 50 rounds shows that the run ended by its own bound.
    EXPECT_FALSE(out.stopped);
    EXPECT_LE(out.rounds, 50);
    EXPECT_EQ(run.State(), 2);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("計算の手順が規定の回数を超えました。")));
    // The program starts the next run afresh.
    presenter->script = {{RunChoice::Accept, 1}};
    presenter->next = 0;
    // The count of calls must begin anew with this run. If it carried over from the aborted one,
    // the bound would be hit at once.
    const Outcome again = runSlopeWindow(run, input, work, &accessor, answers({}), pricing);
    EXPECT_EQ(again.result, 2);
}

TEST_F(CalcRunnerTest, RetainingRunPricesAndTakesTheAcceptedDesignOver)
{
    SettingsScript screen;
    screen.presses = {SettingsScript::Calculate, SettingsScript::Ok};
    const Outcome out = runRetainingCommand(run, input, work, &accessor, screen, answers({}), pricing);
    ASSERT_EQ(pricing.calls.size(), 2u);
    EXPECT_EQ(pricing.calls[0].index, 1);
    EXPECT_EQ(pricing.calls[1].index, 3);
    EXPECT_EQ(screen.opened, 2); // first for the input, then for the priced results
    EXPECT_EQ(run.DodomeResultReady(), 1);
    EXPECT_TRUE(out.fileRead);
    // Ok takes the design the run has chosen, here the first usable one with tendon number 3, so
    // the file ends with the codes 1,10,1,3.
    EXPECT_TRUE(out.file.endsWith("1,10,1,3\r\n"));
    EXPECT_EQ(run.State(), 2);
}

TEST_F(CalcRunnerTest, RetainingScreenClosedWithoutCalculationRunsNothing)
{
    SettingsScript screen;
    // Ok with nothing calculated must not be taken for acceptance: no round is run, no result is
    // ready and no file appears.
    screen.presses = {SettingsScript::Ok};
    const Outcome out = runRetainingCommand(run, input, work, &accessor, screen, answers({}), pricing);
    EXPECT_EQ(out.rounds, 0);
    EXPECT_EQ(run.DodomeResultReady(), 0);
    EXPECT_FALSE(out.fileRead);
}

TEST_F(CalcRunnerTest, RetainingHandOverKeepsTheFileForTheWale)
{
    SettingsScript screen;
    screen.presses = {SettingsScript::Calculate, SettingsScript::Quantity};
    // The file is expected here although the hand-over was confirmed, in contrast to the slope
    // window, which returns before reading it.
    const Outcome out = runRetainingCommand(run, input, work, &accessor, screen, answers({true}), pricing);
    EXPECT_EQ(out.result, 3);
    EXPECT_TRUE(out.fileRead);
}

// Every sequence of answers ends: the user's presses on the result and settings screens,
// the soil dialog's answers, failing designs and failing callbacks. The last answer of each
// script is repeated for ever, so endless sequences are among them.
TEST_F(CalcRunnerTest, EverySequenceOfAnswersEnds)
{
    // The bound is small to keep the many runs short. The guard passed below is ten times as
    // large, 400 rounds, so an overrun is reported as such and does not hang the test.
    constexpr int kBound = 40;
    run.setMaxCalls(kBound);
    // Among the choices are a failed design (2) and an index beyond the three designs (9), which
    // the run has to survive like the valid ones.
    const RunChoice choices[] = {
        {RunChoice::Accept, 1},   {RunChoice::Accept, 2},           {RunChoice::Accept, 9},
        {RunChoice::Cancel, 0},   {RunChoice::QuantityHandOver, 3}, {RunChoice::QuantityHandOver, 2},
        {RunChoice::CostList, 1}, {RunChoice::CostList, 2},         {RunChoice::Recalculate, 1},
    };
    const SettingsScript::Press presses[] = {SettingsScript::Calculate, SettingsScript::Ok, SettingsScript::Cancel,
                                             SettingsScript::Quantity, SettingsScript::CostList};
    const FakeDesigner::Mode modes[] = {FakeDesigner::Mode::Normal, FakeDesigner::Mode::NothingDesigned,
                                        FakeDesigner::Mode::Throws};
    // The soil question is refused for ever, confirmed at once, or refused once and then
    // confirmed.
    const std::vector<bool> soils[] = {{false}, {true}, {false, true}};
    constexpr int n = sizeof choices / sizeof choices[0];
    constexpr int np = sizeof presses / sizeof presses[0];
    int sequences = 0;
    for (const auto mode : modes) {
        designer->mode = mode;
        for (bool accessorThrows : {false, true}) {
            accessor.throws = accessorThrows;
            for (const auto& soil : soils) {
                // Result screens of the slope-anchor window: every script of up to three answers.
                for (int len = 1; len <= 3; ++len) {
                    int total = 1;
                    for (int k = 0; k < len; ++k)
                        total *= n;
                    // A script is coded as a number in base 9, lowest digit first. For length 2,
                    // code 10 gives 10 % 9 = 1 and then 1 % 9 = 1, so choices[1] twice. Lengths 1
                    // to 3 give 9 + 81 + 729 = 819 scripts.
                    for (int code = 0; code < total; ++code) {
                        presenter->script.clear();
                        // The presenter is shared by all sequences, so its position has to go back
                        // to the start or a new script would be entered in the middle.
                        presenter->next = 0;
                        for (int k = 0, c = code; k < len; ++k, c /= n)
                            presenter->script.push_back(choices[c % n]);
                        const Outcome out = runSlopeWindow(run, input, work, &accessor, answers(soil), pricing, 10 * kBound);
                        ASSERT_FALSE(out.stopped);
                        ASSERT_LE(out.rounds, kBound);
                        ASSERT_EQ(run.State(), 2);
                        ++sequences;
                    }
                }
                // Settings screens of the earth-retaining run: every script of up to four presses.
                for (int len = 1; len <= 4; ++len) {
                    int total = 1;
                    for (int k = 0; k < len; ++k)
                        total *= np;
                    // The same coding in base 5 gives 5 + 25 + 125 + 625 = 780 scripts. The screen
                    // is built anew for each, so its position starts at zero without a reset.
                    for (int code = 0; code < total; ++code) {
                        SettingsScript screen;
                        for (int k = 0, c = code; k < len; ++k, c /= np)
                            screen.presses.push_back(presses[c % np]);
                        const Outcome out = runRetainingCommand(run, input, work, &accessor, screen, answers(soil),
                                                                pricing, 10 * kBound);
                        ASSERT_FALSE(out.stopped);
                        ASSERT_LE(out.rounds, kBound);
                        ASSERT_EQ(run.State(), 2);
                        ++sequences;
                    }
                }
            }
        }
    }
    // Guards against the loops not running at all, in which case the checks inside them would pass
    // unnoticed.
    EXPECT_GT(sequences, 0);
}

// ---- the interchange file ----

TEST(InterchangeFile, MatchesTheFileFormat)
{
    struct Case {
        const char* fixture;
        int16_t rows;
        float spacing;
        int16_t verticalFlag;
        double vertical;
        float alpha;
        RunDesignRow row;
    };
    // The bond length is the same 5 in all cases, since the interchange file carries no field for
    // it.
    auto design = [](float td, int16_t drill, int16_t plate, int16_t s, int16_t m, int16_t t, int16_t num) {
        RunDesignRow r;
        r.td = td;
        r.la = 5;
        r.drillDiameter = drill;
        r.plateSide = plate;
        r.steelCode = s;
        r.methodCode = m;
        r.standardCode = t;
        r.tendonNumber = num;
        return r;
    };
    // The cases cover the vertical flag set, the flag clear with a spacing still present (4.0),
    // and the retaining form with no vertical spacing and no inclination.
    const Case cases[] = {
        {"slope.tmp", 3, 2.5f, -1, 2.5, 30.0f, design(567.4f, 135, 300, 1, 10, 1, 3)},
        {"slope_novertical.tmp", 2, 3.0f, 0, 4.0, 25.0f, design(784.6f, 115, 250, 1, 2, 0, 5)},
        {"retaining.tmp", 1, 1.8f, 0, 0.0, 0.0f, design(312.25f, 90, 200, 2, 1, 0, 1)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        AncDesignRecord input;
        input.setRows(c.rows);
        input.setHorizontalSpacing(c.spacing);
        input.setVerticalGiven(c.verticalFlag);
        input.setVerticalSpacing(c.vertical);
        input.setInclination(c.alpha);
        QFile fixture(QStringLiteral(TELVOR_FIXTURE_DIR "/ancmres/") + QLatin1String(c.fixture));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        const QByteArray expected = fixture.readAll();
        const QString path = dir.filePath(QLatin1String(c.fixture));
        ASSERT_TRUE(writeInterchangeFile(path, interchangeValues(input, c.row)));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The comparison is by bytes, so number formatting and line ends count as well as the
        // values.
        EXPECT_EQ(written.readAll(), expected);
    }
}

TEST(InterchangeFile, UnsetInclinationIsWrittenAsZero)
{
    AncDesignRecord input;
    // A value of -1e38 stands for an inclination that was not entered. It must not reach the
    // cosine and sine: taken as 0°, it gives 100 × cos 0° = 100 and 100 × sin 0° = 0, the last two
    // numbers of the line.
    input.setInclination(-1e38f);
    RunDesignRow r;
    r.td = 100;
    const AncMResValues v = interchangeValues(input, r);
    EXPECT_EQ(v.alpha, 0.0f);
    EXPECT_EQ(v.tdHorizontal, 100.0f);
    EXPECT_TRUE(interchangeText(v).startsWith("0,0,False,0,0,100,0,0,100,0\r\n"));
}

TEST(InterchangeFile, AFailedWriteLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("~AncMRes.tmp"));
    AncMResValues v;
    v.rows = 2;
    ASSERT_TRUE(writeInterchangeFile(path, v));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // A folder that does not exist cannot take the file.
    QString error;
    // The error text is optional, as the first call above shows by leaving it out. A failed write
    // returns false and fills it.
    EXPECT_FALSE(writeInterchangeFile(dir.filePath(QStringLiteral("missing/~AncMRes.tmp")), v, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// ---- the run through the engine's own design ----

TEST(CalcRunnerWithEngine, TheWorkedExampleReachesTheInterchangeFile)
{
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    AncCalc engine;
    engine.SetMaster(anchortest::makeMaster());
    engine.SetUnitFlag(1);
    SingleRun run;
    run.setDesigner(std::make_shared<AncCalcRunDesigner>(engine));
    // The path is set directly, so this test does not depend on the program folder.
    run.setInterchangePath(dir.filePath(QStringLiteral("~AncMRes.tmp")));
    AncDesignRecord input = anchortest::exampleRecord();
    // With the flag at 0 the third field of the file is written as False.
    input.setVerticalGiven(0);
    AncTendonResult work;
    PricingLog pricing;
    // Neither an accessor nor a presenter is given. The run must get through without both and
    // still write a design to the file.
    const Outcome out = runSlopeWindow(run, input, work, nullptr, answers({}), pricing);

    // Td = 567.4 kN: four strands of 15.2 mm (number 3) in 115 mm, plate 240 mm.
    ASSERT_EQ(out.result, 2);
    // The engine offers one design to be priced for this example, so a single cost request is
    // made.
    ASSERT_EQ(pricing.calls.size(), 1u);
    EXPECT_EQ(work.steelCode(), 1);
    EXPECT_EQ(work.methodCode(), 10);
    EXPECT_EQ(work.standardCode(), 1);
    EXPECT_EQ(work.tendonNumber(), 3);
    EXPECT_FLOAT_EQ(work.bondLength(), 7.0f);
    const QList<QByteArray> lines = out.file.split('\n');
    ASSERT_GE(lines.size(), 2);
    // Splitting at the line feed leaves the carriage return on the line, and trimmed() takes it
    // off before the fields are separated.
    const QList<QByteArray> v = lines[0].trimmed().split(',');
    ASSERT_EQ(v.size(), 10);
    EXPECT_EQ(v[0], "2");
    EXPECT_EQ(v[1], "3");
    EXPECT_EQ(v[2], "False");
    EXPECT_EQ(v[4], "30");
    // The force is calculated by the engine, not given, so it is compared within 0.05 kN, while
    // the sizes and codes have to match as text.
    EXPECT_NEAR(v[5].toDouble(), 567.4, 0.05);
    EXPECT_EQ(v[6], "115");
    EXPECT_EQ(v[7], "240");
    // π/6 is the 30° of the fifth field: 567.4 × cos 30° is about 491.4 kN.
    EXPECT_NEAR(v[8].toDouble(), 567.4 * std::cos(std::numbers::pi / 6), 0.05);
    EXPECT_EQ(lines[1].trimmed(), "1,10,1,3");
}

TEST(CalcRunnerWithEngine, ACaseThatCannotBeDesignedSaysWhy)
{
    msg::ScriptedMessages messages;
    AncCalc engine;
    engine.SetMaster(anchortest::makeMaster());
    engine.SetUnitFlag(1);
    SingleRun run;
    QTemporaryDir dir;
    run.setInterchangePath(dir.filePath(QStringLiteral("~AncMRes.tmp")));
    run.setDesigner(std::make_shared<AncCalcRunDesigner>(engine));
    AncDesignRecord input = anchortest::exampleRecord();
    // The SI friction value is the one taken away, as the engine runs with unit flag 1. Without it
    // no bond length can be found.
    input.setSkinFriction(1, vb::kUnsetSingle);
    AncTendonResult work;
    PricingLog pricing;
    const Outcome out = runSlopeWindow(run, input, work, nullptr, answers({}), pricing);
    EXPECT_EQ(out.result, 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    // Only the start of the text is compared: it is the reason the design step gives, which the
    // run must pass on to the user.
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("設計アンカー力が計算できません。")));
}
