// The stepping of the search ranges and the pattern count.
#include "conditions/patterncount.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <cmath>

using cond::GetCaseCount;
using cond::PatternCountText;
using cond::PatternSteps;
using cond::StepCount;

namespace {

// One range with the full list of values the walk should visit. The name is printed in failures
// because the generated test names are only case0, case1 and so on.
struct StepCase {
    const char* name;
    double start, end, pitch;
    std::vector<double> values;
};

class Stepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(Stepping, VisitsTheValuesAndCountsThem)
{
    const StepCase& c = GetParam();
    const std::vector<double> got = PatternSteps(c.start, c.end, c.pitch);
    // This has to be an ASSERT: the loop below indexes both vectors with one counter and would run
    // past the shorter one if the sizes differed.
    ASSERT_EQ(got.size(), c.values.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], c.values[i], 1e-12) << c.name << " value " << i;
    // StepCount is held to the same list as the walk, so the two functions cannot drift apart on
    // these ranges.
    EXPECT_EQ(StepCount(c.start, c.end, c.pitch), static_cast<int64_t>(c.values.size())) << c.name;
}

// The end is visited even when the pitch misses it: 1.0 to 2.0 by 0.3 reaches 1.9 and then adds
// 2.0, five values in all. An end that is reached, exactly or within rounding, is not repeated.
// Values of 9999 and above are dropped, and a pitch of zero or less, a start above the end or an
// unset bound gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Stepping,
    ::testing::Values(
        StepCase{"by 0.3, last pass at the end", 1.0, 2.0, 0.3, {1.0, 1.3, 1.6, 1.9, 2.0}},
        StepCase{"by 0.5, end reached exactly", 1.0, 2.0, 0.5, {1.0, 1.5, 2.0}},
        StepCase{"0.5 to 0.8 by 0.3, not exact in binary", 0.5, 0.8, 0.3, {0.5, 0.8}},
        StepCase{"0.1 to 0.3 by 0.1, not exact in binary", 0.1, 0.3, 0.1, {0.1, 0.2, 0.3}},
        StepCase{"0.7 to 1.0 by 0.1", 0.7, 1.0, 0.1, {0.7, 0.8, 0.9, 1.0}},
        StepCase{"rows 2 to 5 by 2", 2, 5, 2, {2, 4, 5}},
        StepCase{"a single value", 3, 3, 1, {3}},
        StepCase{"a single value with a pitch beyond it", 1.5, 1.5, 0.25, {1.5}},
        StepCase{"pitch larger than the range", 20, 25, 10, {20, 25}},
        StepCase{"values from 9999 up are never visited", 9998, 10000, 0.5, {9998, 9998.5}},
        StepCase{"an end of 9999 itself is never visited", 9998.5, 9999, 0.3, {9998.5, 9998.8}},
        StepCase{"pitch 0 gives nothing", 1, 2, 0, {}},
        StepCase{"negative pitch gives nothing", 1, 2, -0.5, {}},
        StepCase{"start above end gives nothing", 3, 2, 1, {}},
        StepCase{"unset bound gives nothing", vb::kUnsetDouble, 30, 5, {}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return "case" + std::to_string(info.index); });

// The count and the walk agree for every two-decimal range of the horizontal spacing box
// (the exact double test q × pitch = end - start disagrees with the walk on many of them).
TEST(Stepping, CountAgreesWithTheWalkOverTwoDecimalRanges)
{
    // Failures are counted and checked once at the end, which avoids a message for each of the
    // many ranges. One range can add two, as it is tested twice.
    int disagreements = 0;
    for (int s = 0; s <= 300; s += 7)
        for (int e = s; e <= 400; e += 13)
            for (int p = 1; p <= 150; p += 3) {
                // Dividing whole hundredths gives the doubles nearest to two-decimal values, with
                // the rounding error the walk has to tolerate.
                const double start = s / 100.0, end = e / 100.0, pitch = p / 100.0;
                const std::vector<double> values = PatternSteps(start, end, pitch);
                if (static_cast<int64_t>(values.size()) != StepCount(start, end, pitch))
                    ++disagreements;
                // Independent reference: whole hundredths.
                const int expected = (e - s) / p + 1 + ((e - s) % p != 0 ? 1 : 0);
                // For s=7, e=20, p=4 the reference is 13/4 = 3 steps, plus 1 for the start and 1
                // for the remainder: 0.07, 0.11, 0.15, 0.19, 0.20. The reference is at least 1, so
                // the size test stops back() from being called on an empty vector.
                if (static_cast<int>(values.size()) != expected || std::fabs(values.back() - end) > 1e-12)
                    ++disagreements;
            }
    EXPECT_EQ(disagreements, 0);
}

TEST(PatternCount, IsTheProductOfTheRangesAndTheTendons)
{
    const AutoRange a{1.0, 2.0, 0.3};   // 5
    // The rows visited are 2, 4 and 5, the last one added because the pitch passes over the end.
    // The product below is therefore 5 × 3 × 3 = 45 for one tendon.
    const AutoRange rows{2, 5, 2};      // 3
    const AutoRange alpha{20, 30, 5};   // 3
    EXPECT_EQ(GetCaseCount(a, rows, alpha, 1), 45);
    EXPECT_EQ(GetCaseCount(a, rows, alpha, 2), 90);
    EXPECT_EQ(GetCaseCount(a, rows, alpha, 0), 0);
}

TEST(PatternCount, IsZeroForAnUnsetInclinationOrAZeroPitch)
{
    // Both ranges are valid, and each call below spoils a single field, so every zero has one
    // cause.
    const AutoRange a{1.0, 2.0, 0.5};
    const AutoRange rows{1, 3, 1};
    EXPECT_EQ(GetCaseCount(a, rows, {vb::kUnsetDouble, 30, 5}, 1), 0);
    EXPECT_EQ(GetCaseCount(a, rows, {20, vb::kUnsetDouble, 5}, 1), 0);
    EXPECT_EQ(GetCaseCount(a, rows, {20, 30, vb::kUnsetDouble}, 1), 0);
    EXPECT_EQ(GetCaseCount(a, rows, {20, 30, 0}, 1), 0);
    EXPECT_EQ(GetCaseCount({1.0, 2.0, 0}, rows, {20, 30, 5}, 1), 0);
    EXPECT_EQ(GetCaseCount(a, {1, 3, 0}, {20, 30, 5}, 1), 0);
}

TEST(PatternCount, IsComputedWideBeyondSixteenAndThirtyTwoBits)
{
    // 999 spacings × 99 rows × 901 inclinations × 33 specifications.
    const int64_t n = GetCaseCount({0.01, 9.99, 0.01}, {1, 99, 1}, {0, 90, 0.1}, 33);
    // The product exceeds 2147483647, the largest signed 32-bit value, so the multiplication
    // itself has to be done in 64 bits; widening the result afterwards would be too late. The next
    // check shows that kMaxPatterns does not cap the count.
    EXPECT_EQ(n, 2940623433LL);
    EXPECT_GT(n, cond::kMaxPatterns);
}

TEST(PatternCount, LabelShowsTheTrueCountCappedOnlyInDisplay)
{
    // Zero and negative counts give an empty text, not "0".
    EXPECT_EQ(PatternCountText(0), QString());
    EXPECT_EQ(PatternCountText(-3), QString());
    EXPECT_EQ(PatternCountText(1), QStringLiteral("1"));
    EXPECT_EQ(PatternCountText(501), QStringLiteral("501"));
    // 40000 is above the signed 16-bit maximum of 32767 and must still be printed in full.
    EXPECT_EQ(PatternCountText(40000), QStringLiteral("40000"));
    EXPECT_EQ(PatternCountText(2940623433LL), QStringLiteral("9999999+"));
}

// The label while a value the count needs is not entered: the first such box by name, in the
// window's order; a count otherwise, also for ranges that give none (start above end).
TEST(PatternCount, LabelNamesTheFirstRangeBoxNotEntered)
{
    const AutoRange a{1.0, 2.0, 0.5};   // 3
    const AutoRange rows{1, 3, 1};      // 3
    const AutoRange alpha{20, 30, 5};   // 3
    // Each case holds three ranges and the label expected for them with one tendon.
    struct Case {
        AutoRange a, rows, alpha;
        QString label;
    };
    // Spacing and row boxes count as not entered at 0, but an inclination only at this marker,
    // since 0° is a real angle. With 0 to 30 by 5 there are seven inclinations, and 3 × 3 × 7 =
    // 63.
    const double unset = vb::kUnsetDouble;
    const Case cases[] = {
        {a, rows, alpha, QStringLiteral("27")},
        {{0, 2.0, 0.5}, rows, alpha, QStringLiteral("水平間隔 aの開始が入力されていません。")},
        {{1.0, 0, 0.5}, rows, alpha, QStringLiteral("水平間隔 aの終了が入力されていません。")},
        {{1.0, 2.0, 0}, rows, alpha, QStringLiteral("水平間隔 aのピッチが入力されていません。")},
        {a, {0, 3, 1}, alpha, QStringLiteral("施工段数 mの開始が入力されていません。")},
        {a, {1, 3, 0}, alpha, QStringLiteral("施工段数 mのピッチが入力されていません。")},
        {a, rows, {unset, 30, 5}, QStringLiteral("アンカー傾角 αの開始が入力されていません。")},
        {a, rows, {20, unset, 5}, QStringLiteral("アンカー傾角 αの終了が入力されていません。")},
        {a, rows, {20, 30, unset}, QStringLiteral("アンカー傾角 αのピッチが入力されていません。")},
        {{0, 0, 0}, {0, 0, 0}, {unset, unset, unset}, QStringLiteral("水平間隔 aの開始が入力されていません。")},
        {a, rows, {0, 30, 5}, QStringLiteral("63")}, // an inclination of 0° is a value
        {{2.0, 1.0, 0.5}, rows, alpha, QString()}, // entered, but no pattern: no count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(cond::PatternCountLabel(c.a, c.rows, c.alpha, 1), c.label);
    }
}

} // namespace
