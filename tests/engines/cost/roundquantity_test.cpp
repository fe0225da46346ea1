// The quantities of the cost rows as their text shows them, without the text: bit for bit what
// formatting with the unit's mask and reading the text back gave.
#include "engines/cost/estimator.h"

#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

double textQuantity(double q, int decimals)
{
    static const QString masks[] = {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"),
                                    QStringLiteral("0.000")};
    return vb::Format(q, masks[std::clamp(decimals, 0, 3)]).toDouble();
}

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

} // namespace

TEST(RoundQuantity, EqualsTheTextOnTheEdgesAndOverASweep)
{
    const double edges[] = {0.0, -0.0, -0.001, -0.0004, 0.0005, 0.0049999, 2.675, -2.675, 1.005, 12.3456789,
                            1e20, 5e-324, -5e-324, std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::nan("")};
    for (double q : edges)
        for (int decimals = 0; decimals <= 3; ++decimals)
            ASSERT_EQ(bits(Ostrel16::RoundQuantity(q, decimals)), bits(textQuantity(q, decimals)))
                << q << " to " << decimals;
    std::mt19937_64 gen(338);
    std::uniform_real_distribution<double> quantity(-5000.0, 5000.0);
    long mismatches = 0;
    for (int i = 0; i < 100'000; ++i) {
        // Any value, a quantity, and one on a half of the last place kept.
        const double any = std::bit_cast<double>(gen());
        for (double q : {any, quantity(gen), std::round(quantity(gen) * 1000) / 1000 + 0.0005})
            for (int decimals = 0; decimals <= 3; ++decimals)
                if (bits(Ostrel16::RoundQuantity(q, decimals)) != bits(textQuantity(q, decimals)) && ++mismatches < 10)
                    ADD_FAILURE() << std::hexfloat << q << " to " << decimals;
    }
    EXPECT_EQ(mismatches, 0);
    // By hand: half away from zero on the shown digits; a negative zero keeps its sign.
    EXPECT_EQ(Ostrel16::RoundQuantity(2.345, 2), 2.35);
    EXPECT_EQ(Ostrel16::RoundQuantity(0.0125, 3), 0.013);
    EXPECT_TRUE(std::signbit(Ostrel16::RoundQuantity(-0.001, 2)));
}
