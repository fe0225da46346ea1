// π and the degree-radian conversions of the engines and widgets (full precision).
#include "platform/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(Angles, DegreesAndRadians)
{
    EXPECT_DOUBLE_EQ(angles::DegToRad(180.0), angles::kPi);
    EXPECT_EQ(angles::DegToRad(0.0), 0.0);
    EXPECT_DOUBLE_EQ(angles::DegToRad(90.0), angles::kPi / 2);
    EXPECT_DOUBLE_EQ(angles::DegToRad(-45.0), -angles::kPi / 4);
    EXPECT_DOUBLE_EQ(angles::RadToDeg(angles::kPi), 180.0);
    EXPECT_DOUBLE_EQ(angles::RadToDeg(1.0), 57.29577951308232);
    EXPECT_DOUBLE_EQ(std::cos(angles::DegToRad(60.0)), 0.5);
    for (double deg : {0.0, 12.5, 30.0, 89.9, 270.0, -135.0})
        EXPECT_DOUBLE_EQ(angles::RadToDeg(angles::DegToRad(deg)), deg);
}

// The literal of the full value is the standard library's π to the last bit.
TEST(Angles, TheFullValueIsTheStandardPi)
{
    EXPECT_EQ(angles::kPi, std::numbers::pi);
}
