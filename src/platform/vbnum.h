#pragma once
// Number semantics of the program: formatting by mask, the integer conversions and their
// rounding, number ⇄ text, and the unset sentinels. Every Part uses these; none rounds or
// formats numbers by itself.
#include <QString>

#include <cstdint>

namespace vb {

// Unset values (sentinels). Compare each in its own type.
constexpr double kUnsetDouble = -1E+308;
constexpr float kUnsetSingle = -1E+38f;
constexpr int16_t kUnsetInt = -32768;
constexpr int32_t kUnsetAmount = -9999999;
constexpr int16_t True = -1;
constexpr int16_t False = 0;

inline bool isUnset(double v) { return v == kUnsetDouble; }
inline bool isUnset(float v) { return v == kUnsetSingle; }
inline bool isUnset(int16_t v) { return v == kUnsetInt; }
inline int16_t toBool16(bool b) { return b ? True : False; }

// Format(value, mask): the value is first taken as its decimal text with 15 significant
// digits, then rounded half away from zero to the decimals of the mask. Masks: "0", "0.0",
// "0.00", "0.000", "0.0000", "00", "#0.0", "####0.000", "#,##0", "###,###", "#,###,###" …
// ('0' a digit always shown, '#' a digit shown when significant, ',' thousands grouping,
// '.' the decimal point; other characters are copied). An empty mask gives the general
// number text (CStr).
QString Format(double value, const QString& mask);
// The text form: a text that is a number is formatted as that number; any other text
// passes unchanged.
QString Format(const QString& text, const QString& mask);

// Int: largest integer not above the value. Fix: toward zero.
double Int(double v);
double Fix(double v);

// Conversions rounding half to even (2.5 → 2, 3.5 → 4); error 6 when out of range.
int16_t CInt(double v);
int32_t CLng(double v);
uint8_t CByte(double v);
// Double → Single; error 6 when the magnitude is beyond the Single range.
float CSng(double v);

// Number → text: a Double with 15 significant digits, a Single with 7, no trailing zeros,
// no leading "0" before the decimal point (".5"), exponent form beyond 1E15 / below 1E-4
// as "-1E+308", "1.5E-05".
QString CStr(double v);
QString CStr(float v);
inline QString CStr(int v) { return QString::number(v); }
// Str: like CStr, with a leading space for a non-negative value.
QString Str(double v);

// Text → number by the leading-number rule: leading blanks skipped, the longest prefix that
// reads as a number is taken ("12abc" → 12, "abc" → 0, "1.5e3x" → 1500, "&H10" → 16).
double Val(const QString& text);
// True when the whole text (blanks trimmed, thousands commas allowed) reads as a number.
bool IsNumeric(const QString& text);
// Whole-text conversion; error 13 when the text is not a number.
double CDbl(const QString& text);

} // namespace vb
