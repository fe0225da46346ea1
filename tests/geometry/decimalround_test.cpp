// The rounding of the search without text (R15, and the fixed masks of the layout) against
// the text round trip it replaces: the value written with 15 significant digits and read back,
// bit for bit, over the values where rounding is hard and over a seeded sweep.
#include "platform/decimalround.h"
#include "geometry/mathmodule.h"
#include "layout/searchgeometry.h"

#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The text round trip the search used: 15 significant digits written, then read back (the
// reading leaves the value as it was when it would overflow).
double textR15(double x)
{
    if (!std::isfinite(x))
        return x;
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    double back = x;
    std::from_chars(buf, written.ptr, back, std::chars_format::scientific);
    return back;
}

// The mask round trip of the layout: the number formatted with the mask and read back.
struct TextOutcome {
    bool Raised = false;
    double Value = 0;
};
TextOutcome textMask(double x, const char* mask)
{
    TextOutcome out;
    try {
        out.Value = vb::Val(vb::Format(x, QString::fromLatin1(mask)));
    } catch (const vb::VbError&) {
        out.Raised = true;
    }
    return out;
}

TextOutcome roundText(double x, const char* mask)
{
    TextOutcome out;
    try {
        out.Value = layout::RoundPatternText(x, mask);
    } catch (const vb::VbError&) {
        out.Raised = true;
    }
    return out;
}

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

double up(double v) { return std::nextafter(v, kInf); }
double down(double v) { return std::nextafter(v, -kInf); }

// The values where rounding to 15 digits is hardest, both signs. Near the largest double the
// tie 1.797693134862315e308 is still finite, while its 15-digit rounding up is not.
static_assert(1.797693134862315e308 < std::numeric_limits<double>::max());
std::vector<double> hardValues()
{
    std::vector<double> v{0.0,  kTiny,          2 * kTiny,     3 * kTiny,         kMinNormal,
                          down(kMinNormal),     up(kMinNormal), kMax,             down(kMax),
                          1.79769313486231e308, 1.797693134862315e308, 1e308,      9.99999999999999e307,
                          0.1 + 0.2,            std::sqrt(2.0), 1.0 / 3.0,        2.675,
                          1.005,                0.125,          0.0005,           999.9995};
    // Halves at every digit position: (D + 1/2)·10^p for a 15-digit D, and its neighbours.
    std::mt19937_64 gen(20260101);
    std::uniform_int_distribution<std::uint64_t> digits(100000000000000ull, 999999999999999ull);
    for (int p = -330; p <= 295; ++p) {
        const double d = static_cast<double>(digits(gen));
        char text[64];
        std::snprintf(text, sizeof text, "%.0f5e%d", d, p - 1);
        double half = 0;
        std::from_chars(text, text + std::strlen(text), half);
        if (std::isfinite(half) && half > 0)
            for (double x : {down(half), half, up(half)})
                v.push_back(x);
    }
    // Exact binary ties: a 16th digit of exactly 5 (15 digits and .5, 14 and .25, 13 and .125).
    for (int j = 1; j <= 3; ++j) {
        const double frac = std::ldexp(1.0, -j);
        double base = 1e14;
        for (int i = 1; i < j; ++i)
            base /= 10;
        for (std::uint64_t n : {0ull, 1ull, 2ull, 7ull, 123456789ull, 898765432ull}) {
            const double x = base + static_cast<double>(n) + frac;
            v.push_back(x);
            v.push_back(base + static_cast<double>(n) + 3 * frac);
            v.push_back(std::ldexp(x, 40)); // the same digits' neighbours far out
            v.push_back(std::ldexp(x, -40));
        }
    }
    // Next to the powers of ten, from the subnormals to the largest.
    for (int p = -323; p <= 308; ++p) {
        const double ten = std::pow(10.0, p);
        if (!(ten > 0) || !std::isfinite(ten))
            continue;
        for (double x : {down(down(ten)), down(ten), ten, up(ten), up(up(ten))})
            v.push_back(x);
        // 999…9 with 16 and 17 nines, which round up to the next power.
        v.push_back(ten * 0.9999999999999999);
        v.push_back(ten * 0.99999999999999994);
    }
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        v.push_back(-v[i]);
    return v;
}

} // namespace

TEST(DecimalRound, FifteenDigitsEqualTheTextOnTheHardValues)
{
    for (double x : hardValues())
        ASSERT_EQ(bits(MathModule::R15(x)), bits(textR15(x))) << std::hexfloat << x;
}

TEST(DecimalRound, KnownRoundings)
{
    struct Case {
        double x, want;
    };
    const Case cases[] = {
        {100000000000000.5, 100000000000000.0}, // a tie goes to the even digit
        {100000000000001.5, 100000000000002.0},
        {-100000000000000.5, -100000000000000.0},
        {0.1 + 0.2, 0.3},
        {999999999999999.5, 1e15}, // the carry gives a new digit
        {kMax, kMax},              // 1.79769313486232e308 is past the largest double: unchanged
        {kTiny, kTiny},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bits(MathModule::R15(c.x)), bits(c.want)) << c.x;
    EXPECT_TRUE(std::signbit(MathModule::R15(-0.0)));
    EXPECT_TRUE(std::isnan(MathModule::R15(std::nan(""))));
    EXPECT_EQ(MathModule::R15(-kInf), -kInf);
}

TEST(DecimalRound, FifteenDigitsEqualTheTextOverASeededSweep)
{
    std::mt19937_64 gen(38);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    std::uniform_real_distribution<double> angle(0.0, 7.0);
    long mismatches = 0;
    auto check = [&](double x) {
        if (bits(MathModule::R15(x)) != bits(textR15(x)) && ++mismatches < 10)
            ADD_FAILURE() << std::hexfloat << x;
    };
    for (int i = 0; i < 2'000'000; ++i) {
        const double any = std::bit_cast<double>(gen());
        if (std::isfinite(any))
            check(any);
    }
    for (int i = 0; i < 1'000'000; ++i)
        check(coordinate(gen));
    for (int i = 0; i < 500'000; ++i)
        check(angle(gen));
    // Coordinates on the millimetre grid of the section and their sums, as the search meets them.
    for (int i = 0; i < 500'000; ++i)
        check(std::round(coordinate(gen) * 1000) / 1000 - std::round(coordinate(gen) * 1000) / 1000);
    EXPECT_EQ(mismatches, 0);
}

// Values whose scaled digits lie on or a few units in the last place around a half or a whole
// number, at every scale where the digits come from one product (10^-8 to 10^15) and at its
// edges: the quick way must hand these to the exact one or agree with it.
TEST(DecimalRound, FifteenDigitsEqualTheTextAroundHalvesAtEveryScale)
{
    std::mt19937_64 gen(55);
    std::uniform_int_distribution<std::uint64_t> digits(100000000000000ull, 999999999999999ull);
    long mismatches = 0;
    auto check = [&](double x) {
        for (double v : {x, -x}) {
            if (bits(MathModule::R15(v)) != bits(textR15(v)) && ++mismatches < 10)
                ADD_FAILURE() << std::hexfloat << v;
        }
    };
    for (int scale = -10; scale <= 24; ++scale) {
        const double unit = std::pow(10.0, scale);
        for (int i = 0; i < 1'000; ++i) {
            const double d = static_cast<double>(digits(gen));
            for (double centre : {(d + 0.5) / unit, d / unit, (d + 0.5) * 1e-1 / unit, (d + 0.9999995) / unit}) {
                double v = centre;
                for (int step = 0; step < 4; ++step)
                    v = std::nextafter(v, 0.0);
                for (int step = 0; step < 9; ++step, v = std::nextafter(v, kInf))
                    check(v);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DecimalRound, FixedMasksEqualTheirText)
{
    const char* masks[] = {"0.0", "0.00", "0.000", "####0.000", "0"};
    std::vector<double> values = hardValues();
    for (double x : {0.05, 0.95, 0.45, 0.005, -0.005, 0.0049999999999999, -0.0004, 0.0005, 99999999999999.95,
                     1234.5675, -1234.5675, 2.345, 17.125, kInf, -kInf, std::nan("")})
        values.push_back(x);
    for (double x : values)
        for (const char* mask : masks) {
            const TextOutcome want = textMask(x, mask), got = roundText(x, mask);
            ASSERT_EQ(got.Raised, want.Raised) << mask << ' ' << std::hexfloat << x;
            if (!want.Raised) {
                ASSERT_EQ(bits(got.Value), bits(want.Value)) << mask << ' ' << std::hexfloat << x;
            }
        }
    // What the masks give, by hand: half away from zero on the 15 digits, zero without a sign.
    EXPECT_EQ(layout::RoundText(2.345, "0.00"), 2.35);
    EXPECT_EQ(layout::RoundText(-2.345, "0.00"), -2.35);
    EXPECT_EQ(layout::RoundText(1.00499999999, "0.00"), 1.0);
    EXPECT_EQ(layout::RoundText(1.0049999999999999, "0.00"), 1.01); // its 15 digits read 1.005
    EXPECT_FALSE(std::signbit(layout::RoundText(-0.004, "0.00")));
    EXPECT_FALSE(std::signbit(layout::RoundText(-0.0, "0.000")));
    EXPECT_THROW(layout::RoundText(kMax, "0.00"), vb::VbError);
}

TEST(DecimalRound, FixedMasksEqualTheirTextOverASeededSweep)
{
    const char* masks[] = {"0.0", "0.00", "####0.000"};
    std::mt19937_64 gen(3838);
    std::uniform_real_distribution<double> length(-300.0, 300.0);
    long mismatches = 0;
    auto check = [&](double x) {
        for (const char* mask : masks) {
            const TextOutcome want = textMask(x, mask), got = roundText(x, mask);
            if ((got.Raised != want.Raised || bits(got.Value) != bits(want.Value)) && ++mismatches < 10)
                ADD_FAILURE() << mask << ' ' << std::hexfloat << x;
        }
    };
    for (int i = 0; i < 100'000; ++i) {
        check(length(gen));
        // Values on a half of the last place kept, where the half away from zero decides.
        check(std::round(length(gen) * 1000) / 1000 + 0.0005);
        const double any = std::bit_cast<double>(gen());
        if (std::isfinite(any))
            check(any);
    }
    EXPECT_EQ(mismatches, 0);
}

// The difference of two values rounded to three places, rounded to three places, is the
// difference of their millimetres, bit for bit: lengths along a ground line, halves, values
// equal to the millimetre, far apart and beyond the billion metres the shortcut covers.
TEST(DecimalRound, TheRoundedDifferenceOfRoundedValuesIsTheirMillimetres)
{
    std::mt19937_64 gen(7717);
    std::uniform_real_distribution<double> length(-400.0, 400.0), huge(-1e13, 1e13);
    long mismatches = 0, checked = 0;
    auto rounded = [](double x) { return layout::RoundText(x, "0.000"); };
    auto check = [&](double a, double b) {
        a = rounded(a);
        b = rounded(b);
        const double want = rounded(a - b), got = layout::RoundedDifference(a, b);
        ++checked;
        if (bits(got) != bits(want) && ++mismatches < 10)
            ADD_FAILURE() << std::hexfloat << a << ' ' << b << ' ' << got << ' ' << want;
    };
    for (int i = 0; i < 200'000; ++i) {
        const double a = length(gen), b = length(gen);
        check(a, b);
        check(a, a + 0.0005);
        check(std::round(a * 1000) / 1000 + 0.0005, b);
        check(a * 1e6, b);
        if (i % 100 == 0)
            check(huge(gen), huge(gen));
    }
    EXPECT_EQ(mismatches, 0) << checked;
}

// A value rounded to three places rounds to itself (the walk along the ground takes a gap it
// rounded once as it stands), bit for bit, over lengths, halves and any finite double.
TEST(DecimalRound, ARoundedValueRoundsToItself)
{
    std::mt19937_64 gen(5150);
    std::uniform_real_distribution<double> length(-300.0, 300.0);
    long mismatches = 0;
    auto check = [&](double x) {
        double once = 0, twice = 0;
        if (!decimalround::RoundDecimals(x, 3, once))
            return;
        ASSERT_TRUE(decimalround::RoundDecimals(once, 3, twice)) << std::hexfloat << x;
        if (bits(once) != bits(twice) && ++mismatches < 10)
            ADD_FAILURE() << std::hexfloat << x << ' ' << once << ' ' << twice;
    };
    for (int i = 0; i < 100'000; ++i) {
        check(length(gen));
        check(std::round(length(gen) * 1000) / 1000 + 0.0005);
        const double any = std::bit_cast<double>(gen());
        if (std::isfinite(any))
            check(any);
    }
    EXPECT_EQ(mismatches, 0);
}

namespace {

// The mask round trip of a Single: written with its own seven digits and read back.
TextOutcome textSingleMask(float x, const char* mask)
{
    TextOutcome out;
    try {
        out.Value = vb::Val(vb::Format(x, QString::fromLatin1(mask)));
    } catch (const vb::VbError&) {
        out.Raised = true;
    }
    return out;
}

TextOutcome roundSingleText(float x, const char* mask)
{
    TextOutcome out;
    try {
        out.Value = layout::RoundSinglePatternText(x, mask);
    } catch (const vb::VbError&) {
        out.Raised = true;
    }
    return out;
}

} // namespace

// A Single under a fixed mask (the fitted plates' lengths, the exchange file's Td, La, τ and
// Fs): its seven digits decide, as its text does, over every kind of value and a seeded sweep
// of every bit pattern.
TEST(DecimalRound, SingleMasksEqualTheirText)
{
    constexpr float kFltMax = std::numeric_limits<float>::max();
    constexpr float kFltTiny = std::numeric_limits<float>::denorm_min();
    constexpr float kFltInf = std::numeric_limits<float>::infinity();
    std::vector<float> values{0.0f,       -0.0f,     kFltTiny,   kFltMax,     -kFltMax,  kFltInf,
                              -kFltInf,   std::nanf(""), 123.445f, 0.125f,    2.675f,    1.005f,
                              0.0005f,    -0.0005f,  0.0049999f, 17.125f,     9999999.5f, 1234567.5f,
                              1234568.5f, 0.3f,      3.5f,       4.5f,        350.0f,    0.4f,
                              0.0408f,    1.2f,      1e7f,       9.9999995e6f, 1e-7f,    3.4e38f};
    // Next to the powers of ten, where the seventh digit carries into a new one.
    for (int p = -45; p <= 38; ++p) {
        const float ten = static_cast<float>(std::pow(10.0, p));
        if (!(ten > 0) || !std::isfinite(ten))
            continue;
        for (float x : {std::nextafter(ten, 0.0f), ten, std::nextafter(ten, kFltInf)})
            values.push_back(x);
    }
    // Halves of the last place kept at three decimals, and Singles with more than seven digits
    // before the point whose text is exact halves.
    for (int i = 0; i < 2000; ++i) {
        values.push_back(static_cast<float>(i) / 1000.0f + 0.0005f);
        values.push_back(1048576.0f + static_cast<float>(i) + 0.5f);
    }
    std::mt19937 gen(4646);
    std::uniform_real_distribution<float> length(-300.0f, 300.0f);
    for (int i = 0; i < 200'000; ++i) {
        values.push_back(length(gen));
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(gen())));
    }
    const char* masks[] = {"0.00", "#0.000", "0.000", "0.0", "0"};
    long mismatches = 0;
    for (float x : values)
        for (const char* mask : masks) {
            const TextOutcome want = textSingleMask(x, mask), got = roundSingleText(x, mask);
            if ((got.Raised != want.Raised || bits(got.Value) != bits(want.Value)) && ++mismatches < 10)
                ADD_FAILURE() << mask << ' ' << std::hexfloat << x;
        }
    EXPECT_EQ(mismatches, 0);
    // By hand: the seven digits of the Single, then half away from zero.
    EXPECT_EQ(layout::RoundSingleText(123.445f, "0.00"), 123.45);
    EXPECT_EQ(layout::RoundText(static_cast<double>(123.445f), "0.00"), 123.44); // its 15 digits: 123.444999694824
    EXPECT_EQ(layout::RoundSingleText(-2.345f, "0.00"), -2.35);
    EXPECT_EQ(layout::RoundSingleText(0.0408f, "#0.000"), 0.041);
}

// A Single taken into double arithmetic stands for its seven digits, as its text reads back:
// the drilling lengths of the cost rows (3.6 and 11.1 m, held as 3.5999999 and 11.1000004)
// add to 14.7 m, not 14.7000003.
TEST(DecimalRound, ASingleStandsForItsSevenDigits)
{
    EXPECT_EQ(decimalround::SingleValue(3.6f), 3.6);
    EXPECT_EQ(decimalround::SingleValue(11.1f), 11.1);
    EXPECT_EQ(decimalround::SingleValue(3.6f) + decimalround::SingleValue(11.1f), 14.7);
    EXPECT_NE(static_cast<double>(3.6f) + static_cast<double>(11.1f), 14.7);
    EXPECT_EQ(decimalround::SingleValue(-4.35f), -4.35);
    EXPECT_EQ(decimalround::SingleValue(1234.567f), 1234.567);
    EXPECT_EQ(decimalround::SingleValue(0.0f), 0.0);
    EXPECT_TRUE(std::signbit(decimalround::SingleValue(-0.0f)));
    EXPECT_TRUE(std::isinf(decimalround::SingleValue(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(decimalround::SingleValue(std::nanf(""))));
    // Against the text round trip over a seeded sweep of lengths and of every bit pattern.
    std::mt19937 gen(7171);
    std::uniform_real_distribution<float> length(-500.0f, 500.0f);
    long mismatches = 0;
    for (int i = 0; i < 100'000; ++i) {
        for (float x : {length(gen), std::bit_cast<float>(static_cast<std::uint32_t>(gen()))}) {
            if (!std::isfinite(x))
                continue;
            const double want = vb::CDbl(vb::CStr(x));
            if (bits(decimalround::SingleValue(x)) != bits(want) && !(want == 0 && x == 0) && ++mismatches < 10)
                ADD_FAILURE() << std::hexfloat << x;
        }
    }
    EXPECT_EQ(mismatches, 0);
}
