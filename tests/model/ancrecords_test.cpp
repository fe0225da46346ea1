// The per-tendon records collected over the anchor engine's runs: where each run lands, what
// the count says after a restart of the count alone, and that a full list takes no more.
#include "model/ancrecords.h"

#include "fakes/fakeanccalc.h"
#include "model/design.h"
#include "shell/costpreparation.h"
#include "shell/programstate.h"

#include <gtest/gtest.h>

namespace {

using Ostrel16::FakeAncCalc;

struct Rig {
    Design d;
    std::shared_ptr<FakeAncCalc> engine = std::make_shared<FakeAncCalc>();

    explicit Rig(int16_t specs)
    {
        d.AncEngine = engine;
        d.AncInput.setTendonCount(specs);
    }

    // One engine run whose per-tendon record i (1 to results) carries `tag` + i as its
    // row count, so every record tells the run and the place it came from.
    void run(int16_t tag, int results)
    {
        FakeAncCalc::CaseScript s;
        for (int i = 1; i <= results; ++i) {
            s.results.emplace_back();
            AncTendonResult t;
            t.setRows(static_cast<int16_t>(tag + i));
            s.ancRecords.push_back(t);
        }
        engine->scriptCase(std::move(s));
        Ostrel16::CheckSet checks;
        int16_t second = 0, first = 0;
        engine->CalculateCase(d.AncInput, second, first, checks);
        AddAncRecords(d);
    }
};

TEST(AncRecords, RunsLandOneAfterAnother)
{
    Rig r(2);
    r.run(10, 2);
    r.run(20, 2);
    EXPECT_EQ(r.d.AncRecordPos, 2);
    EXPECT_EQ(r.d.AncRecordCount, 4);
    const int16_t expected[] = {11, 12, 21, 22};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(r.d.AncRecords[static_cast<size_t>(i)].rows(), expected[i - 1]) << i;
    EXPECT_EQ(r.d.AncRecords[5].rows(), 0);
    // The last run's list holds that run only.
    EXPECT_EQ(r.d.AncHanRecords[1].rows(), 21);
    EXPECT_EQ(r.d.AncHanRecords[2].rows(), 22);
}

TEST(AncRecords, LastRunListIsClearedBeforeTheEngineFillsIt)
{
    Rig r(3);
    r.run(10, 3);
    r.run(20, 1); // the engine answers one record only
    EXPECT_EQ(r.d.AncHanRecords[1].rows(), 21);
    EXPECT_EQ(r.d.AncHanRecords[2].rows(), 0);
    EXPECT_EQ(r.d.AncHanRecords[3].rows(), 0);
    // n = 3 records are appended all the same, the missing ones empty.
    EXPECT_EQ(r.d.AncRecordCount, 6);
    EXPECT_EQ(r.d.AncRecords[4].rows(), 21);
    EXPECT_EQ(r.d.AncRecords[5].rows(), 0);
}

// Clearing the count alone puts the next run at entries 1 to n, and the count says n: a reader takes no stale record of older runs.
TEST(AncRecords, CountAfterARestartOfTheCountAloneCountsTheNewRunOnly)
{
    Rig r(2);
    r.run(10, 2);
    r.run(20, 2);
    r.d.AncRecordCount = 0;
    r.run(30, 2);
    EXPECT_EQ(r.d.AncRecords[1].rows(), 31);
    EXPECT_EQ(r.d.AncRecords[2].rows(), 32);
    EXPECT_EQ(r.d.AncRecords[3].rows(), 21);
    EXPECT_EQ(r.d.AncRecordPos, 3);
    EXPECT_EQ(r.d.AncRecordCount, 2);
    // The next append goes after them.
    r.run(50, 2);
    EXPECT_EQ(r.d.AncRecords[3].rows(), 51);
    EXPECT_EQ(r.d.AncRecordCount, 4);

    ancrecords::restart(r.d);
    r.run(40, 2);
    EXPECT_EQ(r.d.AncRecordPos, 1);
    EXPECT_EQ(r.d.AncRecordCount, 2);
    EXPECT_EQ(r.d.AncRecords[1].rows(), 41);
}

// The list holds 500 records: a run that would go past the end keeps what fits, and the
// count never points past the list.
TEST(AncRecords, FullListKeepsWhatFitsAndNeverCountsPastItsEnd)
{
    Rig r(33);
    for (int k = 0; k < 16; ++k)
        r.run(static_cast<int16_t>(100 * k), 33); // 16 × 33 = 528 records offered
    EXPECT_EQ(r.d.AncRecordPos, 16);
    EXPECT_EQ(r.d.AncRecordCount, ancrecords::kCapacity);
    ASSERT_EQ(r.d.AncRecords.size(), static_cast<size_t>(ancrecords::kCapacity) + 1);
    // Run 16 (k = 15) starts after entry 495: five of its records fit.
    EXPECT_EQ(r.d.AncRecords[495].rows(), 1400 + 33);
    EXPECT_EQ(r.d.AncRecords[496].rows(), 1500 + 1);
    EXPECT_EQ(r.d.AncRecords[500].rows(), 1500 + 5);
}

// The single design and the earth-retaining run (through the cost preparation of its steps)
// take their run's records into the last run's list alone: the search's collected records, its
// count and its run counter stay as the search left them.
TEST(AncRecords, TheSingleDesignAndTheEarthRetainingRunLeaveTheSearchsRecords)
{
    for (const char* way : {"single design", "earth-retaining step"}) {
        SCOPED_TRACE(way);
        Rig r(2);
        r.run(10, 2); // the search's two cases
        r.run(20, 2);
        std::vector<QByteArray> search;
        for (const AncTendonResult& t : r.d.AncRecords)
            search.push_back(t.fileImage());
        const int16_t count = r.d.AncRecordCount;
        const int16_t pos = r.d.AncRecordPos;

        FakeAncCalc::CaseScript s; // the run designs three tendons
        for (int i = 1; i <= 3; ++i) {
            s.results.emplace_back();
            AncTendonResult t;
            t.setRows(static_cast<int16_t>(90 + i));
            s.ancRecords.push_back(t);
        }
        r.engine->scriptCase(std::move(s));
        Ostrel16::CheckSet checks;
        int16_t second = 0, first = 0;
        r.engine->CalculateCase(r.d.AncInput, second, first, checks);
        shell::ProgramState state;
        shell::DesignCostPreparation cost(r.d, state);
        if (std::string(way) == "single design")
            TakeLastRunRecords(r.d);
        else
            cost.CollectStepRecords();

        for (size_t i = 0; i < search.size(); ++i)
            ASSERT_EQ(r.d.AncRecords[i].fileImage(), search[i]) << "search record " << i;
        EXPECT_EQ(r.d.AncRecordCount, count);
        EXPECT_EQ(r.d.AncRecordPos, pos);
        EXPECT_EQ(r.d.AncHanRecordCount, 3);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(r.d.AncHanRecords[static_cast<size_t>(i)].rows(), 90 + i) << i;
        EXPECT_EQ(r.d.AncHanRecords[4].rows(), 0);
    }
}

TEST(AncRecords, WithoutEngineNothingHappens)
{
    Design d;
    d.AncInput.setTendonCount(2);
    AddAncRecords(d);
    EXPECT_EQ(d.AncRecordCount, 0);
    EXPECT_EQ(d.AncRecordPos, 0);
}

} // namespace

// Only the entries a run (or the cost step) wrote are cleared before the next run: after every
// run of a sequence of result counts the whole last-run list holds that run and zeros alone.
TEST(AncRecords, EveryRunLeavesItsOwnRecordsAndZerosElsewhere)
{
    struct Step {
        int results;
        int stepWrite; // an entry the cost step writes after the run (-1: none)
    };
    const Step steps[] = {{3, -1}, {1, -1}, {0, -1}, {5, 450}, {2, -1}, {2, 0}, {4, 500}, {1, -1}};
    Rig r(5);
    shell::ProgramState state;
    shell::DesignCostPreparation cost(r.d, state);
    int16_t tag = 0;
    for (const Step& s : steps) {
        tag = static_cast<int16_t>(tag + 100);
        r.run(tag, s.results);
        ASSERT_EQ(r.d.AncHanRecords.size(), 501u);
        for (size_t i = 0; i < r.d.AncHanRecords.size(); ++i) {
            const int16_t want = (i >= 1 && static_cast<int>(i) <= s.results) ? static_cast<int16_t>(tag + i) : 0;
            ASSERT_EQ(r.d.AncHanRecords[i].rows(), want) << "run " << tag << " entry " << i;
            ASSERT_EQ(r.d.AncHanRecords[i].spacing(), 0.0f) << "run " << tag << " entry " << i;
        }
        if (s.stepWrite >= 0)
            cost.SetStepRecordValue(static_cast<int16_t>(s.stepWrite), 2.5f);
    }
}
