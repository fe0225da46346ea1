// The degree-radian conversions of the section's geometry, with its 15-digit π.
#include "geometry/mathmodule.h"
#include "platform/angles.h"

#include <gtest/gtest.h>

TEST(MathModuleAngles, DegreesAndRadiansWithTheFifteenDigitPi)
{
    EXPECT_DOUBLE_EQ(MathModule::DegToRad(180.0), 3.14159265358979);
    EXPECT_DOUBLE_EQ(MathModule::RadToDeg(3.14159265358979), 180.0);
    // 0.5 rad with the 15-digit π: 0.5 * 180 / 3.14159265358979.
    EXPECT_EQ(MathModule::RadToDeg(0.5), 90.0 / 3.14159265358979);
    EXPECT_NE(MathModule::DegToRad(180.0), angles::DegToRad(180.0));
}

// The 15-digit π is the full value as the program's number text shows it.
TEST(MathModuleAngles, TheFifteenDigitPiIsTheFullValueRoundedAsShown)
{
    EXPECT_EQ(MathModule::R15(angles::kPi), angles::kPi15);
    EXPECT_NE(angles::kPi15, angles::kPi);
}
