// The search end to end on a realistic cut slope, headless, with our engines and the bridge
// library: every result keeps the design invariants, a mirrored section gives the same result
// list, a stop ends the search after the case in progress, and a search that cannot run
// leaves the previous results alone.
#include "layout_support.h"

#include "conditions/patterncount.h"
#include "layout/search.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>

namespace {

using namespace layout;

class SearchEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layouttest::bridge()); }
    msg::ScriptedMessages messages;
};

// Records what the search shows while it runs.
class SearchRecorder : public SearchObserver {
public:
    void caseDrawn(const Design&, const SearchData&, const ResultRows& rows) override { drawn.push_back(rows); }
    void yield() override { ++yields; }
    bool stopRequested() override { return stopAfter > 0 && yields >= stopAfter; }
    std::vector<ResultRows> drawn;
    int yields = 0;
    int stopAfter = 0;
};

TEST_F(SearchEndToEnd, EveryResultKeepsTheDesignInvariants)
{
    Design d;
    layouttest::buildRealistic(d);
    const int64_t expected = cond::GetCaseCount(d.AutoRangeA, d.AutoRangeRows, d.AutoRangeAlpha, 1);
    ASSERT_EQ(expected, 5 * 6 * 16);
    SearchRecorder rec;
    auto data = std::make_unique<SearchData>();
    const SearchOutcome out = Calc_AllCases(d, rec, *data);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    EXPECT_EQ(out.PatternCount, expected);
    EXPECT_EQ(d.Results.KekkaCount, expected);
    EXPECT_EQ(out.CasesRun, expected);
    EXPECT_EQ(rec.yields, expected);
    ASSERT_EQ(d.Results.KekkaList.size(), static_cast<size_t>(d.Results.KekkaCount));
    ASSERT_EQ(d.Results.KekkaCostList.size(), d.Results.KekkaList.size());
    ASSERT_EQ(d.Results.KekkaMasterCount, d.Results.KekkaCount);
    const CaseResults& sd = d.Results;
    ASSERT_EQ(sd.CaseRowFreeLengths.size(), d.Results.KekkaList.size());
    ASSERT_EQ(sd.CaseStrataLengths.size(), d.Results.KekkaList.size());
    ASSERT_EQ(sd.CaseHanGroups.size(), d.Results.KekkaList.size());
    ASSERT_EQ(d.Results.TrelKekkaList->count(), d.Results.KekkaCount);

    int valid = 0, leftOver = 0;
    const float laMax = data->Work.CurAncLimits.bondLengthMax();
    const float lfMin = data->Work.CurAncLimits.freeLengthMin();
    for (int k = 0; k < d.Results.KekkaCount; ++k) {
        SCOPED_TRACE(k);
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(k)];
        const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(k)];
        const int16_t st = r.status();
        ASSERT_GE(st, 0);
        ASSERT_LE(st, KekkaStatus::kLast);
        if (KekkaStatus::replacesTendonName(st)) {
            EXPECT_EQ(r.tendonName(), KekkaStatus::text(st));
        }
        if (st == KekkaStatus::NotPlaceable2) {
            ++leftOver;
            EXPECT_EQ(r.rows(), 14); // the two ranges take 6 + 6 rows at 3.5 m
        }
        if (st != KekkaStatus::Ok)
            continue;
        ++valid;
        // Td·f = Pr·a/m with f = sin(α + θ)·tan φ + cos(α + θ) (both effects counted).
        const double alpha = r.inclination(), theta = r.slipAngle();
        const double rad = (alpha + theta) * 3.14159265358979 / 180;
        const double f = std::sin(rad) * std::tan(15.0 * 3.14159265358979 / 180) + std::cos(rad);
        EXPECT_NEAR(r.td() * f, 260.0 * r.horizontalSpacing() / r.rows(), 0.05 * r.td());
        EXPECT_GT(r.bondLength(), 0);
        EXPECT_LE(r.bondLength(), laMax);
        EXPECT_GE(r.bondLength() + 1e-4, r.la());
        // Lengths of the section: lf is the sum of the rows' rounded free lengths.
        double lf = 0;
        for (int p = 0; p < r.rows(); ++p) {
            const double v = sd.CaseRowFreeLengths[static_cast<size_t>(k)][static_cast<size_t>(p)];
            EXPECT_GE(v + 1e-9, lfMin);
            EXPECT_NEAR(std::fmod(v * 1000 + 0.5, 500), 0.5, 1e-6) << "free length " << v << " not on 0.5 m";
            lf += v;
        }
        EXPECT_NEAR(c.freeLength(), lf, 1e-9);
        EXPECT_NEAR(c.bondLength(), r.bondLength() * r.rows(), 1e-6);
        EXPECT_NEAR(c.sectionLength(), c.freeLength() + c.bondLength(), 1e-9);
        EXPECT_NEAR(c.lengthPer10m(), 10 / r.horizontalSpacing() * c.sectionLength(), 1e-4);
        // Every anchor line is measured through the strata: the soil lengths of a row add
        // up to the anchor length less the head extra.
        const auto& strata = sd.CaseStrataLengths[static_cast<size_t>(k)];
        for (int p = 0; p < r.rows(); ++p) {
            double sum = 0;
            for (int s = 0; s < kSoilCodes; ++s)
                sum += strata[static_cast<size_t>(s * kRowSlots + p)];
            const double total = sd.CaseRowFreeLengths[static_cast<size_t>(k)][static_cast<size_t>(p)]
                                 + r.bondLength() - strata[static_cast<size_t>(kHeadExtraBase + p)];
            EXPECT_NEAR(sum, total, 0.01 * r.rows() + 0.02) << "row " << p;
        }
    }
    EXPECT_GT(valid, 0);
    EXPECT_EQ(leftOver, 5 * 16);
    EXPECT_EQ(rec.drawn.size(), static_cast<size_t>(d.Results.KekkaCount));
}

TEST_F(SearchEndToEnd, MirroredSectionGivesTheSameResultList)
{
    Design left, right;
    layouttest::buildRealistic(left);
    layouttest::buildRealistic(right, -1);
    left.AutoRangeAlpha = right.AutoRangeAlpha = {20, 35, 5};
    Calc_AllCases(left);
    Calc_AllCases(right);
    ASSERT_EQ(left.Results.KekkaCount, right.Results.KekkaCount);
    ASSERT_GT(left.Results.KekkaCount, 0);
    for (int k = 0; k < left.Results.KekkaCount; ++k) {
        SCOPED_TRACE(k);
        const KekkaRecord& a = left.Results.KekkaList[static_cast<size_t>(k)];
        const KekkaRecord& b = right.Results.KekkaList[static_cast<size_t>(k)];
        EXPECT_EQ(a.status(), b.status());
        EXPECT_EQ(a.tendonName(), b.tendonName());
        EXPECT_FLOAT_EQ(a.td(), b.td());
        EXPECT_FLOAT_EQ(a.bondLength(), b.bondLength());
        EXPECT_DOUBLE_EQ(a.slipAngle(), b.slipAngle());
        EXPECT_NEAR(left.Results.KekkaCostList[static_cast<size_t>(k)].sectionLength(),
                    right.Results.KekkaCostList[static_cast<size_t>(k)].sectionLength(), 1e-9);
    }
}

TEST_F(SearchEndToEnd, StopEndsTheSearchAfterTheCaseInProgress)
{
    Design d;
    layouttest::buildRealistic(d);
    SearchRecorder rec;
    rec.stopAfter = 7;
    const SearchOutcome out = Calc_AllCases(d, rec);
    EXPECT_TRUE(out.Stopped);
    EXPECT_EQ(out.CasesRun, 7);
    EXPECT_EQ(d.Results.KekkaCount, 7); // one registered specification
    EXPECT_EQ(d.Results.KekkaMasterCount, 7);
    EXPECT_EQ(d.Results.KekkaMasterList.size(), d.Results.KekkaList.size());
}

// A search that cannot run returns at once and keeps the results of the last search.
TEST_F(SearchEndToEnd, SearchThatCannotRunKeepsThePreviousResults)
{
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeA = {2.0, 2.0, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {25, 25, 1};
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 1);
    const struct {
        AutoRange a, rows, alpha;
    } cases[] = {
        {{2.0, 3.0, 0}, {4, 4, 1}, {25, 25, 1}},
        {{2.0, 3.0, 0.5}, {4, 6, -1}, {25, 25, 1}},
        {{2.0, 3.0, 0.5}, {4, 4, 1}, {25, 30, 0}},
        {{2.0, 3.0, 0.5}, {4, 4, 1}, {vb::kUnsetDouble, 30, 1}},
        {{2.0, 3.0, 0.5}, {4, 4, 1}, {20, 40, 0.01}}, // over 500 patterns
    };
    for (const auto& c : cases) {
        d.AutoRangeA = c.a;
        d.AutoRangeRows = c.rows;
        d.AutoRangeAlpha = c.alpha;
        const SearchOutcome out = Calc_AllCases(d);
        EXPECT_EQ(out.CasesRun, 0);
        EXPECT_EQ(d.Results.KekkaCount, 1);
        EXPECT_EQ(d.Results.KekkaList.size(), 1u);
    }
    // Over 500 patterns the search refuses with the conditions window's own message.
    d.AutoRangeA = {2.0, 3.0, 0.5};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {20, 40, 0.01};
    EXPECT_EQ(Calc_AllCases(d).Error,
              QStringLiteral("パターン数が500件を超えてしまいました。もう少し範囲を限定してください。"));
}

// The engine returns no record: one result per registered specification with the case's
// status, "計算不能" when the case has no reason of its own.
TEST_F(SearchEndToEnd, CaseWithoutEngineRecordsIsNeverValid)
{
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeA = {2.0, 2.0, 1};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {25, 25, 1};
    d.AncInput.setPr(1, 0.0f); // nothing to restrain: the engine designs nothing
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 1);
    const KekkaRecord& r = d.Results.KekkaList[0];
    EXPECT_NE(r.status(), KekkaStatus::Ok);
    EXPECT_NE(r.status(), KekkaStatus::AngleOut);
    EXPECT_EQ(r.rows(), 4);
    EXPECT_FLOAT_EQ(r.horizontalSpacing(), 2.0f);
    EXPECT_FLOAT_EQ(r.inclination(), 25.0f);
    EXPECT_EQ(r.tendonName(), KekkaStatus::text(r.status()));
}

// Every case's per-tendon records are collected in result order for the approximate cost,
// from entry 1 whatever an earlier run left; the count is given up when the search ends. The
// cost step's flag keeps them out.
TEST_F(SearchEndToEnd, PerTendonRecordsAreCollectedInResultOrder)
{
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeA = {2.0, 2.5, 0.5};
    d.AutoRangeRows = {4, 5, 1};
    d.AutoRangeAlpha = {25, 25, 1};
    d.AncRecordCount = 7;
    d.AncRecordPos = 3;
    Calc_AllCases(d);
    ASSERT_EQ(d.Results.KekkaCount, 4);
    EXPECT_EQ(d.AncRecordPos, 4);
    EXPECT_EQ(d.AncRecordCount, 0);
    for (int k = 0; k < 4; ++k) {
        const AncTendonResult& t = d.AncRecords.at(static_cast<size_t>(k) + 1);
        EXPECT_EQ(t.rows(), d.Results.KekkaList[static_cast<size_t>(k)].rows()) << k;
        EXPECT_FLOAT_EQ(t.spacing(), d.Results.KekkaList[static_cast<size_t>(k)].horizontalSpacing()) << k;
    }

    Design kept;
    layouttest::buildRealistic(kept);
    kept.AutoRangeA = d.AutoRangeA;
    kept.AutoRangeRows = d.AutoRangeRows;
    kept.AutoRangeAlpha = d.AutoRangeAlpha;
    kept.GaisanFlags[0] = 1;
    Calc_AllCases(kept);
    EXPECT_EQ(kept.Results.KekkaCount, 4);
    EXPECT_EQ(kept.AncRecordPos, 0);
    EXPECT_TRUE(kept.AncRecords.empty());
}

} // namespace
