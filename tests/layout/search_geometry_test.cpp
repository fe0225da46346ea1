/*
 * Checks that Supplement180 gives 180 less its argument, in degrees.
 */
#include "layout/completion.h"
#include "layout/searchgeometry.h"

#include "model/design.h"

#include <gtest/gtest.h>

namespace {

using namespace layout;

TEST(SearchGeometry, MirroredDirectionIsExactlyTheSupplement)
{
    // The inputs are exact in binary, so 180 - 27.5 = 152.5 involves no rounding.
    EXPECT_DOUBLE_EQ(Supplement180(27.5), 152.5);
    EXPECT_DOUBLE_EQ(Supplement180(30.0), 150.0);
    EXPECT_DOUBLE_EQ(Supplement180(12.25), 167.75);
}

} // namespace
