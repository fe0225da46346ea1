#include "platform/decimalround.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace decimalround {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kLow15 = 100000000000000ull;  // 10^14
constexpr std::uint64_t kHigh15 = 1000000000000000ull; // 10^15
constexpr std::uint64_t kLow7 = 1000000ull;             // 10^6
constexpr std::uint64_t kHigh7 = 10000000ull;           // 10^7

constexpr std::uint64_t kPow5[] = {1ull,
                                   5ull,
                                   25ull,
                                   125ull,
                                   625ull,
                                   3125ull,
                                   15625ull,
                                   78125ull,
                                   390625ull,
                                   1953125ull,
                                   9765625ull,
                                   48828125ull,
                                   244140625ull,
                                   1220703125ull,
                                   6103515625ull,
                                   30517578125ull,
                                   152587890625ull,
                                   762939453125ull,
                                   3814697265625ull,
                                   19073486328125ull,
                                   95367431640625ull,
                                   476837158203125ull,
                                   2384185791015625ull};

// Powers of ten that a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPow10 = 22;
// 10^0 to 10^15 as integers (the most digits a rounding drops).
constexpr std::uint64_t kPow10u[] = {1ull,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull};

// A positive finite double as Mantissa × 2^Exponent with an integer mantissa.
struct Binary {
    std::uint64_t Mantissa;
    int Exponent;
};

inline Binary decompose(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (biased == 0)
        return {fraction, -1074};
    return {fraction | (1ull << 52), biased - 1075};
}

// An unsigned integer of up to 2560 bits: enough for any double scaled by any power of ten
// that the rounding of a double meets, with room to spare.
class Big {
public:
    explicit Big(std::uint64_t v)
    {
        limbs_[0] = static_cast<std::uint32_t>(v);
        limbs_[1] = static_cast<std::uint32_t>(v >> 32);
        size_ = limbs_[1] ? 2 : (limbs_[0] ? 1 : 0);
    }

    void multiply(std::uint32_t f)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t p = static_cast<std::uint64_t>(limbs_[i]) * f + carry;
            limbs_[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyPow5(int n)
    {
        for (; n >= 13; n -= 13)
            multiply(static_cast<std::uint32_t>(kPow5[13]));
        if (n > 0)
            multiply(static_cast<std::uint32_t>(kPow5[n]));
    }

    void shiftLeft(int bits)
    {
        if (size_ == 0 || bits == 0)
            return;
        const int whole = bits / 32, part = bits % 32;
        if (part) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t next = limbs_[i] >> (32 - part);
                limbs_[i] = (limbs_[i] << part) | carry;
                carry = next;
            }
            if (carry)
                limbs_[size_++] = carry;
        }
        if (whole) {
            for (int i = size_ - 1; i >= 0; --i)
                limbs_[i + whole] = limbs_[i];
            for (int i = 0; i < whole; ++i)
                limbs_[i] = 0;
            size_ += whole;
        }
    }

    friend int compare(const Big& a, const Big& b)
    {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    std::uint32_t limbs_[80] = {};
    int size_ = 0;
};

// Sign of A·2^a2·5^a5 − B·2^b2·5^b5, exactly.
int compareScaled(std::uint64_t A, int a2, int a5, std::uint64_t B, int b2, int b5)
{
    const int m2 = a2 < b2 ? a2 : b2;
    const int m5 = a5 < b5 ? a5 : b5;
    Big left(A), right(B);
    left.multiplyPow5(a5 - m5);
    left.shiftLeft(a2 - m2);
    right.multiplyPow5(b5 - m5);
    right.shiftLeft(b2 - m2);
    return compare(left, right);
}

inline int bitWidth(u128 v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// magnitude / 10^k as the exact fraction num / den, when both fit in 127 bits.
bool exactRatio(const Binary& b, int k, u128& num, u128& den, int& denShift)
{
    if (k < -kExactPow10 || k > kExactPow10)
        return false;
    num = b.Mantissa;
    den = 1;
    denShift = 0;
    if (k <= 0)
        num *= kPow5[-k];
    else
        den = kPow5[k];
    const int twoExp = b.Exponent - k;
    if (twoExp >= 0) {
        if (bitWidth(num) + twoExp > 127)
            return false;
        num <<= twoExp;
    } else {
        if (bitWidth(den) - twoExp > 127)
            return false;
        den <<= -twoExp;
        if (k <= 0)
            denShift = -twoExp; // den is a power of two
    }
    return true;
}

// floor(log10(2^p)) for the binary exponents of doubles.
inline int floorLog10Pow2(int p) { return (p * 78913) >> 18; }

Decimal15 digitsSlow(const Binary& b, int k, std::uint64_t low, std::uint64_t high)
{
    // The decimal exponent: low <= magnitude / 10^k < high.
    while (compareScaled(b.Mantissa, b.Exponent, 0, low, k, k) < 0)
        --k;
    while (compareScaled(b.Mantissa, b.Exponent, 0, high, k, k) >= 0)
        ++k;
    // An estimate near the rounded digits, then the exact half-way tests.
    const long double estimate =
        std::ldexp(static_cast<long double>(b.Mantissa), b.Exponent) / std::pow(10.0L, static_cast<long double>(k));
    long long D = std::llround(estimate);
    if (D < static_cast<long long>(low))
        D = static_cast<long long>(low);
    if (D > static_cast<long long>(high))
        D = static_cast<long long>(high);
    for (;;) {
        const int above = compareScaled(2 * b.Mantissa, b.Exponent, 0, 2 * static_cast<std::uint64_t>(D) + 1, k, k);
        if (above > 0) {
            ++D;
            continue;
        }
        if (above == 0) {
            if (D & 1)
                ++D;
            break;
        }
        const int below = compareScaled(2 * b.Mantissa, b.Exponent, 0, 2 * static_cast<std::uint64_t>(D) - 1, k, k);
        if (below < 0) {
            --D;
            continue;
        }
        if (below == 0 && (D & 1))
            --D;
        break;
    }
    Decimal15 out{static_cast<std::uint64_t>(D), k};
    if (out.Digits == high) {
        out.Digits = low;
        ++out.Exponent;
    }
    return out;
}

// Sign of digits·10^k − (lo + hi)/2 for two neighbouring positive doubles.
int compareMidpoint(std::uint64_t digits, int k, double lo, double hi)
{
    const Binary l = decompose(lo), h = decompose(hi);
    const int f = l.Exponent < h.Exponent ? l.Exponent : h.Exponent;
    const std::uint64_t sum = (l.Mantissa << (l.Exponent - f)) + (h.Mantissa << (h.Exponent - f));
    return compareScaled(2 * digits, k, k, sum, f, 0);
}

inline bool oddBits(double v) { return std::bit_cast<std::uint64_t>(v) & 1; }

bool nearestSlow(std::uint64_t digits, int k, double& out)
{
    // At or past half-way between the largest double and 2^1024 the reading overflows.
    if (compareScaled(digits, k, k, (1ull << 54) - 1, 970, 0) >= 0)
        return false;
    constexpr double kMax = std::numeric_limits<double>::max();
    const long double estimate = static_cast<long double>(digits) * std::pow(10.0L, static_cast<long double>(k));
    double y = static_cast<double>(estimate);
    if (!(y <= kMax))
        y = kMax;
    if (y <= 0)
        y = std::numeric_limits<double>::denorm_min();
    for (;;) {
        const double up = std::nextafter(y, std::numeric_limits<double>::infinity());
        if (up > kMax)
            break;
        const int c = compareMidpoint(digits, k, y, up);
        if (c > 0) {
            y = up;
            continue;
        }
        if (c == 0 && oddBits(y))
            y = up;
        break;
    }
    for (;;) {
        const double down = std::nextafter(y, 0.0);
        if (down <= 0)
            break;
        const int c = compareMidpoint(digits, k, down, y);
        if (c < 0) {
            y = down;
            continue;
        }
        if (c == 0 && oddBits(y))
            y = down;
        break;
    }
    out = y;
    return true;
}

// The `places` significant digits of a positive finite value (low = 10^(places-1), high =
// 10^places), rounded half to even from its exact binary value.
//
// When 10^-k is an exact double (magnitudes from about 10^-8 to 10^15 for 15 places) the
// digits come from one product instead: magnitude · 10^-k is y + e exactly (e by a fused
// multiply-add), so its whole part and the side of the half its fraction lies on are known
// without the exact ratio. A fraction within 10^-6 of a half goes the exact way.
bool digitsByProduct(double magnitude, int places, std::uint64_t low, std::uint64_t high, Decimal15& out)
{
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff)
        return false;
    int k = floorLog10Pow2(biased - 1023) - (places - 1); // 2^(biased − 1023) <= magnitude
    for (int tries = 0; tries < 3; ++tries) {
        if (k > 0 || k < -kExactPow10)
            return false;
        const double scale = kPow10[-k];
        const double y = magnitude * scale;
        const double e = std::fma(magnitude, scale, -y);
        // y < 2^53 here, so its whole part is its conversion to an integer. y − whole is
        // exact and e at most half a unit of y, so f < 1 and its sign is the sign of the exact
        // fraction: below 0 only when y is whole and the product lies a little below it
        // (whose whole part is then whole − 1, rounding up to whole).
        if (!(y < 9007199254740992.0))
            return false;
        const auto wholeDigits = static_cast<std::uint64_t>(y);
        const double whole = static_cast<double>(wholeDigits);
        const double f = (y - whole) + e;
        if (!(std::fabs(f - 0.5) > 1e-6))
            return false;
        const double q = f < 0 ? whole - 1 : whole;
        if (q < static_cast<double>(low)) {
            --k;
            continue;
        }
        if (q >= static_cast<double>(high)) {
            ++k;
            continue;
        }
        std::uint64_t D = wholeDigits;
        if (f > 0.5)
            ++D;
        out = D == high ? Decimal15{low, k + 1} : Decimal15{D, k};
        return true;
    }
    return false;
}

Decimal15 significantDigits(double magnitude, int places, std::uint64_t low, std::uint64_t high)
{
    const Binary b = decompose(magnitude);
    const int p = 63 - std::countl_zero(b.Mantissa) + b.Exponent; // 2^p <= magnitude < 2^(p+1)
    int k = floorLog10Pow2(p) - (places - 1);
    for (int tries = 0; tries < 3; ++tries) {
        u128 num, den;
        int denShift;
        if (!exactRatio(b, k, num, den, denShift))
            break;
        u128 q, r;
        if (denShift > 0) {
            q = num >> denShift;
            r = num & (den - 1);
        } else {
            q = num / den;
            r = num % den;
        }
        if (q < low) {
            --k;
            continue;
        }
        if (q >= high) {
            ++k;
            continue;
        }
        std::uint64_t D = static_cast<std::uint64_t>(q);
        const u128 rest = den - r;
        if (r > rest || (r == rest && (D & 1)))
            ++D;
        if (D == high)
            return {low, k + 1};
        return {D, k};
    }
    return digitsSlow(b, k, low, high);
}

} // namespace

Decimal15 Digits15(double magnitude)
{
    if (Decimal15 quick; digitsByProduct(magnitude, 15, kLow15, kHigh15, quick))
        return quick;
    return significantDigits(magnitude, 15, kLow15, kHigh15);
}

Decimal15 Digits7(float magnitude)
{
    if (Decimal15 quick; digitsByProduct(static_cast<double>(magnitude), 7, kLow7, kHigh7, quick))
        return quick;
    return significantDigits(static_cast<double>(magnitude), 7, kLow7, kHigh7);
}

bool NearestDouble(std::uint64_t digits, int exponent, double& out)
{
    // One correctly rounded operation on two exact doubles.
    if (exponent >= 0 && exponent <= kExactPow10) {
        out = static_cast<double>(digits) * kPow10[exponent];
        return true;
    }
    if (exponent < 0 && exponent >= -kExactPow10) {
        out = static_cast<double>(digits) / kPow10[-exponent];
        return true;
    }
    return nearestSlow(digits, exponent, out);
}

double Round15(double x)
{
    if (!std::isfinite(x) || x == 0)
        return x;
    const Decimal15 d = Digits15(std::fabs(x));
    double r;
    if (!NearestDouble(d.Digits, d.Exponent, r))
        return x;
    return std::signbit(x) ? -r : r;
}

double SingleValue(float x)
{
    const double wide = static_cast<double>(x);
    if (!std::isfinite(wide) || wide == 0)
        return wide;
    const Decimal15 d = Digits7(std::fabs(x));
    double r;
    if (!NearestDouble(d.Digits, d.Exponent, r))
        return wide;
    return std::signbit(wide) ? -r : r;
}

namespace {

// The digits of |x| as its text shows them, cut to `decimals` places half away from zero and
// read back.
bool roundDigitsTo(double x, Decimal15 d, int places, int decimals, double& out)
{
    const int dropped = -decimals - d.Exponent; // digits cut off after the last place kept
    double r;
    if (dropped <= 0) {
        if (!NearestDouble(d.Digits, d.Exponent, r))
            return false;
    } else {
        std::uint64_t kept = 0;
        if (dropped <= places) {
            const std::uint64_t unit = kPow10u[dropped];
            kept = d.Digits / unit;
            if (d.Digits % unit >= unit / 2)
                ++kept;
        }
        if (kept == 0)
            return true;
        r = static_cast<double>(kept) / kPow10[decimals];
    }
    out = std::signbit(x) ? -r : r;
    return true;
}

// What the texts of infinities, NaN and zero read as; false for every other value.
bool specialValue(double x, double& out)
{
    out = 0;
    if (std::isnan(x)) {
        out = -1;
        return true;
    }
    if (std::isinf(x)) {
        out = x < 0 ? -1 : 1;
        return true;
    }
    return x == 0;
}

} // namespace

bool RoundDecimals(double x, int decimals, double& out)
{
    if (specialValue(x, out))
        return true;
    return roundDigitsTo(x, Digits15(std::fabs(x)), 15, decimals, out);
}

bool RoundSingleDecimals(float x, int decimals, double& out)
{
    if (specialValue(static_cast<double>(x), out))
        return true;
    return roundDigitsTo(static_cast<double>(x), Digits7(std::fabs(x)), 7, decimals, out);
}

} // namespace decimalround
