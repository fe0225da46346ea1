#pragma once
// Decimal rounding of doubles by exact arithmetic: the value as the program's general number
// text shows it (15 significant digits, correctly rounded half to even from the binary value)
// and read back, with or without a further rounding to a number of decimal places, without
// writing or reading any text. Bit for bit the result of the text round trip.

#include <cstdint>

namespace decimalround {

// 15 significant digits of a positive finite value: Digits × 10^Exponent, with
// 10^14 <= Digits < 10^15, rounded half to even from the exact binary value.
struct Decimal15 {
    std::uint64_t Digits = 0;
    int Exponent = 0;
};
Decimal15 Digits15(double magnitude);
// The same with the 7 significant digits of a Single (10^6 <= Digits < 10^7).
Decimal15 Digits7(float magnitude);

// The double nearest Digits × 10^Exponent (half to even); false when it would overflow.
bool NearestDouble(std::uint64_t digits, int exponent, double& out);

// x written with 15 significant digits and read back. Infinities, NaN and zeros come back
// as they are; a value whose 15 digits lie beyond the largest double comes back unchanged.
double Round15(double x);

// A Single as its text shows it (its 7 significant digits) read back as a double: 3.6f, held
// as 3.5999999046, gives 3.6. Infinities, NaN and zeros come back as they are. The value a
// Single field of a record stands for, once it is taken into double arithmetic.
double SingleValue(float x);

// x written with 15 significant digits, rounded half away from zero to `decimals` places
// after the point (0 to 22), and read back as a number: what reading the text of a fixed mask
// ("0.00", "####0.000") gives. Zero and values that round to zero give +0; an infinity reads
// as ±1 and NaN as -1, the numbers their texts begin with. False when the number read would
// overflow a double.
bool RoundDecimals(double x, int decimals, double& out);
// The same for a Single, written with its own 7 significant digits (123.445f under "0.00"
// reads 123.45).
bool RoundSingleDecimals(float x, int decimals, double& out);

} // namespace decimalround
