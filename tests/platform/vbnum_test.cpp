/*
 * Pins down the Basic number functions: Format with its masks, the rounding and narrowing
 * conversions, and the ways between numbers and text. Nearly all tests are tables of input and
 * expected result, with no state shared between them. Two rounding rules run side by side: Format
 * works on the decimal digits and rounds halves away from zero, while CInt, CLng and CByte work on
 * the binary value and round halves to even. The text functions differ in strictness: Val takes
 * the leading number it finds, IsNumeric and CDbl judge the whole text.
 */
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using testsupport::errorOf;
using testsupport::u8;

namespace {

struct FormatCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(VbFormat, MasksRoundHalfAwayFromZeroOnFifteenDigits)
{
    // The value is first written with 15 significant digits and that text is rounded: 2.675 is
    // stored slightly low but its text is a tie, so it gives 2.68, while 2.67499999999999 has its
    // own 15 digits and gives 2.67. A '#' drops a leading or trailing zero, but after the first
    // '0' each integer place is filled: 1 with "#00##00#0" gives eight digits. Characters that are
    // no places are copied, so 17 with "#3.33" is 17, then 3.33.
    const FormatCase cases[] = {
        // Binary values just below the tie still round up: their 15-digit text is the tie.
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {0.045, "0.00", "0.05"},
        {0.285, "0.00", "0.29"},
        {1.115, "0.00", "1.12"},
        {std::nextafter(2.675, 0.0), "0.00", "2.68"},
        {2.67499999999999, "0.00", "2.67"},
        {0.125, "0.00", "0.13"},
        {0.0625, "0.000", "0.063"},
        {1234.5, "0", "1235"},
        {2.5, "0", "3"},
        {-1.5, "0", "-2"},
        {0.05, "0.0", "0.1"},
        {0.04999, "0.0", "0.0"},
        {9.9999999, "#0.000000", "10.000000"},
        {0.1 + 0.2, "0.00000000000000000", "0.30000000000000000"},
        {1.23456789, "0.0000", "1.2346"},
        {0.00005, "0.0000", "0.0001"},
        {2.5, "0.000", "2.500"},
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        // A negative that rounds to zero keeps its sign.
        {-0.4, "0", "-0"},
        {-0.001, "0.00", "-0.00"},
        {-0.4, "###,###", "-"},
        // '#' and leading zeros.
        {0.5, "#0.0", "0.5"},
        {0.5, "####.0", ".5"},
        {0.5, "#.00", ".50"},
        {0.0004, "#.000", ".000"},
        {12.345, "##.00", "12.35"},
        {3.14159, "##0.0", "3.1"},
        {0.25, "###0.00", "0.25"},
        {5, "00", "05"},
        {123, "00", "123"},
        {7, "000", "007"},
        {42, "000000", "000042"},
        {0, "#", ""},
        {0.4, "###", ""},
        {0.5, "###", "1"},
        {99999999, "#######0", "99999999"},
        {12345.6789, "####0.000", "12345.679"},
        {123456.0005, "#####0.000", "123456.001"},
        {0.05, "#0.0000", "0.0500"},
        {0.000004, "#0.00000", "0.00000"},
        {1, "#00##00#0", "00000001"},
        {17, "#3.33", "173.33"},
        {-0.1, ".#", "-.1"},
        {12.5, ".00", "12.50"},
        {0.0049, "#.##", "."},
        {0.099, "#.##", ".1"},
        {9.8, "#0.#0#0#0#0#", "9.80000000"},
        {1.2, "0#.0#0#0#0#0", "01.200000000"},
        // Thousands.
        {0, "#,##0", "0"},
        {0, "###,###", ""},
        {0, "#,#", ""},
        {999, "#,##0", "999"},
        {1234567, "#,##0", "1,234,567"},
        {-1234567, "#,##0", "-1,234,567"},
        {999.6, "###,###", "1,000"},
        {1234567.891, "#,###,###", "1,234,568"},
        {123456789, "#,#", "123,456,789"},
        {123456789, "#,#.#", "123,456,789."},
        {1, "0,000,000,000", "0,000,000,001"},
        {1234.5678, "#,##0.00", "1,234.57"},
        // Large values: every integer digit is written, the 15 digits then zeros.
        {1e20, "0", "100000000000000000000"},
        {1e15 + 0.3, "0.0", "1000000000000000.0"},
        {123456789012345.6, "0", "123456789012346"},
        // Other mask characters.
        {0.125, "0%", "13%"},
        {1.5, "0.0\"m\"", "1.5m"},
        {-5, "\\$0", "-$5"},
        {2, "0.0;(0.0)", "2.0"},
    };
    // The mask is part of the trace because one value appears with several masks, and
    // std::to_string shows just six decimals.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " of " + std::to_string(c.value));
        EXPECT_EQ(vb::Format(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected));
    }
}

TEST(VbFormat, SentinelsFormatInTheirOwnType)
{
    // All 309 integer digits are written out. The digits beyond the fifteenth are zeros, not those
    // of the binary value.
    EXPECT_EQ(vb::Format(vb::kUnsetDouble, QStringLiteral("0.0")),
              QStringLiteral("-1") + QString(308, QLatin1Char('0')) + QStringLiteral(".0"));
    // The Single sentinel is -1E+38 in its 7-digit text; as a Double it would be
    // -99999996802856900000000000000000000000.
    EXPECT_EQ(vb::Format(vb::kUnsetSingle, QStringLiteral("0")),
              QStringLiteral("-1") + QString(38, QLatin1Char('0')));
    // The 16-bit value is formatted as a whole number; its minus sign does not count as a digit
    // for the thousands separator.
    EXPECT_EQ(vb::Format(vb::kUnsetInt, QStringLiteral("#,##0")), QStringLiteral("-32,768"));
    EXPECT_EQ(vb::Format(vb::kUnsetAmount, QStringLiteral("#,###,###")), QStringLiteral("-9,999,999"));
}

TEST(VbFormat, SingleUsesSevenDigits)
{
    // 2.675f is 2.67499995… in binary; its 7-digit text 2.675000 rounds up.
    EXPECT_EQ(vb::Format(2.675f, QStringLiteral("0.00")), QStringLiteral("2.68"));
    // Widening first changes the result: as a Double the value has 15 digits, 2.67499995231628,
    // which lie below the tie. A Single must therefore reach Format as a Single.
    EXPECT_EQ(vb::Format(static_cast<double>(2.675f), QStringLiteral("0.00")), QStringLiteral("2.67"));
    EXPECT_EQ(vb::Format(0.1f, QStringLiteral("0.0000000000")), QStringLiteral("0.1000000000"));
    EXPECT_EQ(vb::Format(-0.4f, QStringLiteral("0")), QStringLiteral("-0"));
}

TEST(VbFormat, WholeNumbersAndEmptyMask)
{
    EXPECT_EQ(vb::Format(int16_t(0), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(vb::Format(int32_t(1234567), QStringLiteral("###,###")), QStringLiteral("1,234,567"));
    EXPECT_EQ(vb::Format(qsizetype(12), QStringLiteral("000")), QStringLiteral("012"));
    // An empty mask gives the plain text that CStr gives, with no fixed number of decimals.
    EXPECT_EQ(vb::Format(0.5, QString()), QStringLiteral("0.5"));
    EXPECT_EQ(vb::Format(vb::kUnsetDouble, QString()), QStringLiteral("-1E+308"));
    EXPECT_EQ(vb::Format(0.1f, QString()), QStringLiteral("0.1"));
    // A mask without a digit place also falls back to the plain text of the number.
    EXPECT_EQ(vb::Format(1.5, QStringLiteral("@")), QStringLiteral("1.5"));
}

TEST(VbFormat, TextFormsNumbersAndPassesOtherText)
{
    // Text is formatted only if the whole of it is a number; otherwise it comes back unchanged,
    // blanks included. "12abc" is not cut to 12, and with an empty mask "1.50" keeps its last zero
    // because it is never converted.
    const struct {
        const char* text;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"2.675", "0.00", "2.68"},
        {" 1,234.5 ", "#,##0.0", "1,234.5"},
        {"-0.4", "0", "-0"},
        {"１２", "0.0", "12.0"},
        {"abc", "0.00", "abc"},
        {"12abc", "0.00", "12abc"},
        {"", "0", ""},
        {" ", "0", " "},
        {"-", "0", "-"},
        {"1.50", "", "1.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Here u8() replaces the Latin-1 conversion of the mask table, since the full-width digits
        // do not exist in Latin-1.
        EXPECT_EQ(vb::Format(u8(c.text), u8(c.mask)), u8(c.expected));
    }
}

TEST(VbNumber, IntAndFix)
{
    // Int goes down to the next whole number and Fix cuts toward zero, so they differ only for
    // negative fractions: -1.5 gives -2 and -1. Both stay in Double, so 1e300 passes through
    // without an overflow.
    const struct {
        double v, intValue, fixValue;
    } cases[] = {
        {1.5, 1, 1}, {-1.5, -2, -1}, {-2, -2, -2}, {0.999, 0, 0}, {-0.001, -1, 0}, {1e300, 1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(vb::Int(c.v), c.intValue);
        EXPECT_EQ(vb::Fix(c.v), c.fixValue);
    }
}

TEST(VbNumber, ConversionsRoundHalfToEven)
{
    // A tie goes to the even neighbour: 2.5 gives 2 where Format gives "3". The binary value
    // decides, without the 15-digit step, so the next Double above 2.5 already gives 3.
    const struct {
        double v;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {-0.5, 0}, {1.5, 2},
        {2.4999999, 2}, {std::nextafter(2.5, 3.0), 3}, {std::nextafter(3.5, 3.0), 3},
        {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768}, {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(vb::CInt(c.v), c.expected);
        EXPECT_EQ(vb::CLng(c.v), c.expected);
    }
    EXPECT_EQ(vb::CLng(2147483646.5), 2147483646);
    // The range is checked after rounding: -2147483648.5 lies below the smallest 32-bit value but
    // rounds to the even -2147483648, which fits.
    EXPECT_EQ(vb::CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(vb::CLng(1e9 + 0.5), 1000000000);
    EXPECT_EQ(vb::CByte(254.5), 254);
    EXPECT_EQ(vb::CByte(255.4), 255);
    // -0.5 rounds to 0 and fits a Byte; -0.6 rounds to -1 and is an overflow in the next test.
    EXPECT_EQ(vb::CByte(-0.5), 0);
}

TEST(VbNumber, ConversionsOutOfRangeRaiseOverflow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each call lies just outside the range after rounding, or is far out, infinite or not a
    // number. The conversions must refuse these before any cast, since casting such a Double to an
    // integer is undefined in C++. 32767.5 is a tie that goes to 32768, one too many for CInt.
    const std::function<void()> calls[] = {
        [] { vb::CInt(32767.5); },
        [] { vb::CInt(-32768.5000001); },
        [] { vb::CInt(40000); },
        [=] { vb::CInt(nan); },
        [=] { vb::CInt(-inf); },
        [] { vb::CLng(2147483647.5); },
        [] { vb::CLng(-2147483649.0); },
        [=] { vb::CLng(nan); },
        [] { vb::CByte(255.5); },
        [] { vb::CByte(-0.6); },
        [=] { vb::CByte(nan); },
        [] { vb::CSng(3.5e38); },
        [] { vb::CSng(-1e39); },
        [=] { vb::CSng(inf); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        // The calls have no names, so the index tells which one failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(errorOf(calls[i]), vb::ErrOverflow);
    }
}

TEST(VbNumber, CSngKeepsTheSingleRange)
{
    // The narrowed value must be exactly the Single sentinel, because a missing value is
    // recognised by comparing with it.
    EXPECT_EQ(vb::CSng(-1E+38), vb::kUnsetSingle);
    EXPECT_TRUE(vb::isUnset(vb::CSng(-1E+38)));
    EXPECT_EQ(vb::CSng(3.4028234e38), 3.4028234e38f);
    EXPECT_EQ(vb::CSng(0.1), 0.1f);
    // Too small for a Single is not an error: the value becomes 0, while too large raises an
    // overflow.
    EXPECT_EQ(vb::CSng(1e-50), 0.0f);
}

TEST(VbText, CStrOfDouble)
{
    // At most 15 significant digits are kept and trailing zeros dropped. The exponent form is
    // chosen after rounding: 999999999999999.9 becomes 1E+15, while 123456789012345 has 15 digits
    // and stays plain. Among the small values 0.0001 stays plain and 1.5E-05 does not. Negative
    // zero loses its sign.
    const struct {
        double v;
        const char* expected;
    } cases[] = {
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {12345.678, "12345.678"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-2.0 / 3, "-0.666666666666667"},
        {0.0001, "0.0001"},
        {1.5E-05, "1.5E-05"},
        {2.5e-300, "2.5E-300"},
        {123456789012345.0, "123456789012345"},
        {1E+15, "1E+15"},
        {999999999999999.9, "1E+15"},
        {1.5e16, "1.5E+16"},
        {1e100, "1E+100"},
        {-1E+308, "-1E+308"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(vb::CStr(c.v), QString::fromLatin1(c.expected));
    }
}

TEST(VbText, CStrOfSingleAndWholeNumbers)
{
    // The same rules with 7 digits: 1234567 just fits, 16777216 has eight and becomes
    // 1.677722E+07.
    const struct {
        float v;
        const char* expected;
    } cases[] = {
        {-1E+38f, "-1E+38"}, {0.1f, "0.1"}, {2.675f, "2.675"}, {3.14159265f, "3.141593"},
        {1234567.f, "1234567"}, {16777216.f, "1.677722E+07"}, {1.5e-5f, "1.5E-05"}, {0.f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(vb::CStr(c.v), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(vb::CStr(-32768), QStringLiteral("-32768"));
    EXPECT_EQ(vb::CStr(int16_t(-1)), QStringLiteral("-1"));
    EXPECT_EQ(vb::CStr(qint64(1) << 40), QStringLiteral("1099511627776"));
}

TEST(VbText, StrHasLeadingSpaceAndNoLeadingZero)
{
    // The first character is the place of the sign, a blank for zero and positive numbers. Code
    // that joins Str texts gets this blank, and no zero before the point; CStr gives neither
    // difference.
    EXPECT_EQ(vb::Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(vb::Str(-0.5), QStringLiteral("-.5"));
    EXPECT_EQ(vb::Str(0.05), QStringLiteral(" .05"));
    EXPECT_EQ(vb::Str(12.0), QStringLiteral(" 12"));
    EXPECT_EQ(vb::Str(0.0), QStringLiteral(" 0"));
    EXPECT_EQ(vb::Str(-1E+308), QStringLiteral("-1E+308"));
    EXPECT_EQ(vb::Str(1.5E-05), QStringLiteral(" 1.5E-05"));
    EXPECT_EQ(vb::Str(0.1f), QStringLiteral(" .1"));
    EXPECT_EQ(vb::Str(12), QStringLiteral(" 12"));
    EXPECT_EQ(vb::Str(-3), QStringLiteral("-3"));
}

TEST(VbText, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even inside the number, and reading stops at the first character that
    // does not fit: "1,000" gives 1 and "1e" gives 1, as the exponent has no digits. Hexadecimal
    // numbers of up to 16 bits are read as signed 16-bit values, longer ones as signed 32-bit:
    // &HFFFF is -1, but &H10000 is 65536.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {" 1 2 3", 123},
        {"\t\n7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"-", 0},
        {"--5", 0},
        {".5", 0.5},
        {"-12.5", -12.5},
        {"- 5", -5},
        {"+5", 5},
        {"5-", 5},
        {"1,000", 1},
        {"1.2.3", 1.2},
        {"1.5e3x", 1500},
        {"1.5E+3", 1500},
        {"25e-1", 2.5},
        {"1d2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"1 e 2", 100},
        {"0.1", 0.1},
        {"1e-400", 0},
        {"&H10", 16},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&O", 0},
        {"&X1", 0},
        {"１２３", 123},
        {"－１．５", -1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::Val(u8(c.text)), c.expected);
    }
    // Text that is no number gives 0, but a number too large still raises: 1e400 is beyond a
    // Double and &H100000000 needs 33 bits.
    EXPECT_EQ(errorOf([] { vb::Val(QStringLiteral("1e400")); }), vb::ErrOverflow);
    EXPECT_EQ(errorOf([] { vb::Val(QStringLiteral("&H100000000")); }), vb::ErrOverflow);
}

TEST(VbText, IsNumericTakesTheWholeText)
{
    // More is allowed here than in Val: thousands separators, a sign behind the number, brackets
    // for a negative and a currency mark.
    const char* numeric[] = {
        "12", " 12 ", "-12", "12-", "+1.5", "- 123", "1,234.5", "(5)", "1e3", "1E-3", "1d2",
        ".5", "5.", "&H1F", "&o17", "１２３", "\\100", "¥100", "0",
    };
    for (const char* t : numeric) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(vb::IsNumeric(u8(t)));
    }
    // A sign may be given once, so "-5-" and "(-5)" fail. "1 2" fails although Val skips such
    // blanks, and "1e400" fails because no Double can hold it.
    const char* notNumeric[] = {
        "", " ", ".", "-", "abc", "12abc", "1e", "1e+", "--5", "(5", "5)", "-5-", "(-5)", "&H", "&HG",
        "&O8", "1 2", ",5", "1.2.3", "1e400",
    };
    for (const char* t : notNumeric) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(vb::IsNumeric(u8(t)));
    }
}

TEST(VbText, CDblConvertsOrRaises)
{
    // Brackets and a sign behind the number both mean negative, so "(5)" is -5. "-1E+308" must
    // give the very sentinel value, so that a missing value stored as text is still recognised
    // when read back.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1,234.5", 1234.5}, {" 2.5 ", 2.5}, {"(5)", -5}, {"12-", -12}, {"&HFFFF", -1},
        {"1.5E-05", 1.5E-05}, {"-1E+308", vb::kUnsetDouble}, {"１２．５", 12.5}, {"1e-400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::CDbl(u8(c.text)), c.expected);
    }
    // Two errors are kept apart: text that is no number, the empty text included, is a type
    // mismatch, while a well-formed number beyond the range is an overflow. IsNumeric answers
    // false to both.
    EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("abc")); }), vb::ErrTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CDbl(QString()); }), vb::ErrTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("12abc")); }), vb::ErrTypeMismatch);
    EXPECT_EQ(errorOf([] { vb::CDbl(QStringLiteral("1e400")); }), vb::ErrOverflow);
}

TEST(VbText, NumberTextRoundTrips)
{
    // CStr gives 15 digits: reading them back gives a value that formats the same.
    const double values[] = {0.1, 2.675, -1E+308, 1.5E-05, 123456789012345.0, 1.0 / 3, 6.02214076e23};
    for (double v : values) {
        SCOPED_TRACE(v);
        // The texts are compared, not the values: 1.0 / 3 comes back as 0.333333333333333, a
        // different Double with the same text.
        EXPECT_EQ(vb::CStr(vb::CDbl(vb::CStr(v))), vb::CStr(v));
        // Val and CDbl must agree on whatever CStr wrote, exponent form included.
        EXPECT_EQ(vb::Val(vb::CStr(v)), vb::CDbl(vb::CStr(v)));
    }
}

} // namespace
