#include "platform/uihelpers.h"

#include "platform/vbraise.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <utility>

namespace CommonEvent {

bool Compare(double left, CompareOp op, double right)
{
    const bool equal = std::fabs(left - right) < kCompareTolerance;
    switch (op) {
    case CompareOp::LessEqual: return left < right || equal;
    case CompareOp::GreaterEqual: return left > right || equal;
    case CompareOp::Less: return left < right && !equal;
    case CompareOp::Greater: return left > right && !equal;
    case CompareOp::Equal: return equal;
    }
    return false;
}

int16_t CompareValue(double left, const QString& op, double right)
{
    static const std::pair<QLatin1String, CompareOp> kOps[] = {
        {QLatin1String("<="), CompareOp::LessEqual}, {QLatin1String(">="), CompareOp::GreaterEqual},
        {QLatin1String("<"), CompareOp::Less},       {QLatin1String(">"), CompareOp::Greater},
        {QLatin1String("="), CompareOp::Equal},
    };
    for (const auto& [text, named] : kOps)
        if (op == text)
            return Compare(left, named, right) ? -1 : 0;
    return 0;
}

namespace {

// Four-decimal fixed point: values scaled by 10 000 in a signed 64-bit integer.
using Fixed4 = int64_t;
constexpr int64_t kScale = 10000;

Fixed4 toFixed4(double v)
{
    const double scaled = v * static_cast<double>(kScale);
    // The range of the fixed-point type (±922 337 203 685 477.5807 once unscaled).
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        vb::raise(vb::ErrOverflow);
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(scaled); // halves to even
    std::fesetround(saved);
    return static_cast<Fixed4>(r);
}

// Product of two four-decimal values, kept to four decimals (halves to even).
Fixed4 mulFixed4(Fixed4 a, Fixed4 b)
{
    const __int128 p = static_cast<__int128>(a) * b;
    __int128 q = p / kScale;
    const __int128 rem = p % kScale;
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    if (twice > kScale || (twice == kScale && (q % 2) != 0))
        q += (p < 0) ? -1 : 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        vb::raise(vb::ErrOverflow);
    return static_cast<Fixed4>(q);
}

// Largest whole number not above the fixed-point value, still in fixed point.
Fixed4 floorFixed4(Fixed4 v)
{
    Fixed4 whole = v / kScale;
    if (v % kScale != 0 && v < 0)
        --whole;
    return whole * kScale;
}

int64_t wholeOf(Fixed4 v) { return v / kScale; }

} // namespace

float RoundUp(float value, int16_t decimals)
{
    const float p = static_cast<float>(std::pow(10.0, decimals));
    const Fixed4 product = mulFixed4(toFixed4(-static_cast<double>(value)), toFixed4(p));
    const double whole = static_cast<double>(-wholeOf(floorFixed4(product)));
    return static_cast<float>(whole / static_cast<double>(p));
}

float RoundDown(float value, int16_t decimals)
{
    const double p = std::pow(10.0, decimals);
    const Fixed4 product = mulFixed4(toFixed4(static_cast<double>(value)), toFixed4(p));
    const double whole = static_cast<double>(wholeOf(floorFixed4(product)));
    return static_cast<float>(whole / p);
}

} // namespace CommonEvent
