/*
 * Checks CommonEvent's numeric helpers: comparison by an operator given as text or as a named
 * value, and rounding up or down to a number of decimals. The comparison table runs through
 * CompareValue and, where the text has a named operator, again through Compare, so the two must
 * agree. The rounding tests share no state: one fixes the results, one the sign of zero and one
 * the error for values too large to round.
 */
#include "platform/uihelpers.h"

#include "platform/vberror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <utility>

using CommonEvent::CompareValue;
using CommonEvent::RoundDown;
using CommonEvent::RoundUp;

TEST(CompareValue, OperatorsWithTolerance)
{
    struct Case {
        double left;
        const char* op;
        double right;
        // -1 when the comparison holds and 0 when it does not, the Basic values for True and
        // False.
        int16_t expected;
    };
    const Case cases[] = {
        {1.0000005, "=", 1.0, -1},  // within 1e-6
        {1.000002, "=", 1.0, 0},
        {0.0, "=", 1e-6, 0},        // exactly the tolerance is not equal
        {0.0, "=", 0.9e-6, -1},
        {2.0, ">", 2.0000001, 0},
        {2.0000001, ">", 2.0, 0},   // greater, but equal within the tolerance
        {2.0, ">=", 2.0000001, -1},
        {2.0000001, ">=", 2.0, -1},
        {2.0000001, "<", 2.0, 0},
        {2.0, "<", 2.0000001, 0},
        {2.0, "<", 2.1, -1},
        {2.1, "<", 2.0, 0},
        {2.1, ">", 2.0, -1},
        {1.0, "<=", 2.0, -1},
        {2.0, "<=", 1.0, 0},
        {1.0000009, "<=", 1.0, -1},
        {1.0, ">=", 2.0, 0},
        {-5.0, "=", -5.0, -1},
        {1.0, "=<", 2.0, 0},        // unknown texts never hold
        {1.0, " <=", 2.0, 0},
        {1.0, "<= ", 2.0, 0},
        {1.0, "==", 1.0, 0},
        {1.0, "", 1.0, 0},
        {1.0, "<>", 2.0, 0},
    };
    const std::pair<const char*, CommonEvent::CompareOp> named[] = {
        {"<=", CommonEvent::CompareOp::LessEqual}, {">=", CommonEvent::CompareOp::GreaterEqual},
        {"<", CommonEvent::CompareOp::Less},       {">", CommonEvent::CompareOp::Greater},
        {"=", CommonEvent::CompareOp::Equal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareValue(c.left, QString::fromLatin1(c.op), c.right), c.expected)
            << c.left << " '" << c.op << "' " << c.right;
        // The operator named in the code gives the same answer.
        for (const auto& [text, op] : named) {
            // The comparison is by content, since two pointers to equal texts may differ. A text
            // such as "=<" matches no entry, so for it only CompareValue is checked.
            if (std::string_view(text) == c.op) {
                EXPECT_EQ(CommonEvent::Compare(c.left, op, c.right), c.expected != 0)
                    << c.left << " " << c.op << " " << c.right;
            }
        }
    }
}

TEST(RoundUpDown, Table)
{
    struct Case {
        float value;
        int16_t decimals;
        float up;
        float down;
    };
    // Up means toward plus infinity and down toward minus infinity, not away from zero and toward
    // it: -2.4 gives -2 up and -3 down. Negative decimals round to tens or hundreds, so 57 with -1
    // gives 60 and 50.
    const Case cases[] = {
        {0.3f, 1, 0.3f, 0.3f},     // the Single's binary noise does not push 0.3 up to 0.4
        {0.31f, 1, 0.4f, 0.3f},
        {0.39f, 1, 0.4f, 0.3f},
        {57.0f, -1, 60.0f, 50.0f},
        {25.3f, -1, 30.0f, 20.0f},
        {-3.2f, -1, 0.0f, -10.0f},
        {2.0f, 0, 2.0f, 2.0f},
        {2.4f, 0, 3.0f, 2.0f},
        {-1.25f, 1, -1.2f, -1.3f},
        {-2.4f, 0, -2.0f, -3.0f},
        {1.234f, 2, 1.24f, 1.23f},
        {0.0f, 2, 0.0f, 0.0f},
        {12.5f, 0, 13.0f, 12.0f},
        {1234.5f, -2, 1300.0f, 1200.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RoundUp(c.value, c.decimals), c.up) << c.value << " up to " << c.decimals;
        EXPECT_FLOAT_EQ(RoundDown(c.value, c.decimals), c.down) << c.value << " down to " << c.decimals;
    }
}

TEST(RoundUpDown, NoNegativeZero)
{
    // The sign bit is tested because -0 compares equal to 0, so the table above cannot tell them
    // apart.
    EXPECT_FALSE(std::signbit(RoundUp(-0.05f, 1)));
    EXPECT_FALSE(std::signbit(RoundUp(-3.2f, -1)));
}

TEST(RoundUpDown, BeyondFixedPointRangeIsOverflow)
{
    for (auto f : {&RoundUp, &RoundDown}) {
        try {
            f(1e30f, 0);
            FAIL() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 6);
        }
        // The value fits, its product with 10^2 does not.
        try {
            // 1e14 times 100 is 1e16, so the scaled value has to be checked too, not just the
            // argument.
            f(1e14f, 2);
            FAIL() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
}
