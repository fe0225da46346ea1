#pragma once
// Helpers that every window uses and that need no window: comparison of two measured values
// by an operator text, and rounding up and down to a number of decimals.
#include <QString>

#include <cstdint>

namespace CommonEvent {

// Tolerance within which two values count as equal (strictly less than it).
constexpr double kCompareTolerance = 1e-6;

// Compares left and right by the operator text "<=", ">=", "<", ">" or "=" (matched exactly:
// case and blanks count). Two values count as equal when |left - right| < 1e-6. Any other
// operator text gives False. Returns -1 (True) or 0 (False).
int16_t CompareValue(double left, const QString& op, double right);

// The same with the operator named in the code (for the search's per-case path, which reads
// no text): true where CompareValue gives -1.
enum class CompareOp { Less, LessEqual, Greater, GreaterEqual, Equal };
bool Compare(double left, CompareOp op, double right);

// Rounds towards plus infinity to a multiple of 10^-decimals (decimals may be zero or
// negative: -1 rounds to tens). The value is first snapped to four decimals so that the
// binary noise of a Single does not count (0.3 stays 0.3). Raises error 6 when the scaled
// value leaves the four-decimal fixed-point range.
float RoundUp(float value, int16_t decimals);
// The same towards minus infinity.
float RoundDown(float value, int16_t decimals);

} // namespace CommonEvent
