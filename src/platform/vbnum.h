#pragma once
// Number semantics of the program: formatting by mask, the integer conversions and their
// rounding, number ⇄ text, and the unset sentinels. Every module of the program uses these;
// none rounds or formats numbers by itself.
#include <QString>

#include <concepts>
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

// Integer types other than bool (the overloads below take them without ambiguity).
template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;

// Format(value, mask): the value is first taken as its decimal text — a Double with 15
// significant digits, a Single with 7 — then rounded half away from zero to the decimals of
// the mask: 2.675 "0.00" → "2.68", 0.125 "0.00" → "0.13", -1.5 "0" → "-2".
// Mask characters:
//   '0'  a digit that is always shown;
//   '#'  a digit shown only when significant: before the point leading zeros are dropped
//        ("#0.0" of 0.5 → "0.5", "#.00" of 0.5 → ".50", "###,###" of 0 → ""), after the
//        point trailing zeros are dropped; in the integer part every '#' to the right of a
//        '0' counts as '0';
//   ','  in the integer part: groups the integer digits by thousands ("#,##0" → "1,234");
//   '.'  the first one is the decimal point (always written when the mask has it);
//   '%'  the value is shown times 100;
//   '\c' the character c; "…" the quoted text;
//   ';'  ends the mask (only the first section of a sectioned mask is used);
//   anything else is copied as it stands.
// Integer digits beyond the placeholders are all written where the first one stands (the
// digits before the point are never cut); a mask with no placeholder before the point writes
// them before the point, one with no placeholder at all after its last character. A negative value is written with a leading '-', also when it rounds to zero:
// Format(-0.4, "0") is "-0", as VB writes it. An empty mask gives CStr; a mask that holds
// only the text placeholders '@' or '&' gives CStr as well.
QString Format(double value, const QString& mask);
QString Format(float value, const QString& mask);
template <WholeNumber T>
QString Format(T value, const QString& mask) { return Format(static_cast<double>(value), mask); }
// The text form: a text that is a number (IsNumeric) is formatted as that number (read as a
// Double); any other text, and any text under an empty mask, passes unchanged.
QString Format(const QString& text, const QString& mask);

// Int: largest integer not above the value. Fix: toward zero.
double Int(double v);
double Fix(double v);

// Conversions rounding half to even (2.5 → 2, 3.5 → 4, -2.5 → -2); error 6 when the rounded
// value is out of range (CInt(32767.5) raises, CInt(-32768.5) is -32768) or not a number.
int16_t CInt(double v);
int32_t CLng(double v);
uint8_t CByte(double v);
// Double → Single; error 6 when the magnitude is beyond the Single range.
float CSng(double v);

// Number → text: a Double with 15 significant digits, a Single with 7, no trailing zeros,
// "0.5" with its leading zero; exponent form from 1E+15 (a Single from 1E+07) and below
// 1E-04, as "-1E+308", "1.5E-05", "1E+15"; 123456789012345 stays "123456789012345".
QString CStr(double v);
QString CStr(float v);
inline QString CStr(int v) { return QString::number(v); }
template <WholeNumber T>
QString CStr(T v) { return QString::number(v); }
// Str: like CStr, with a leading space for a non-negative value and no "0" before the decimal
// point: Str(0.5) = " .5", Str(-0.5) = "-.5", Str(12) = " 12".
QString Str(double v);
QString Str(float v);
template <WholeNumber T>
QString Str(T v) { return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v); }

// Text → number by the leading-number rule: blanks, tabs and line feeds are skipped wherever
// they stand (" 1 2 3" → 123), the longest prefix that reads as a number is taken ("12abc" → 12,
// "abc" → 0, "." → 0, "1.5e3x" → 1500, "1,000" → 1); "&H" and "&O" read hexadecimal and octal
// ("&H10" → 16, "&HFFFF" → -1 as a 16-bit pattern). Full-width digits and signs read as their
// ASCII forms. Error 6 when the number is beyond the Double range.
double Val(const QString& text);
// True when the whole text reads as a number: blanks around it, a sign before or after it,
// negative in parentheses, a yen sign, thousands commas, a decimal point, an exponent,
// "&H"/"&O" forms, full-width digits ("1,234.5", " -12 ", "12-", "(5)", "1e3", "１２").
bool IsNumeric(const QString& text);
// Whole-text conversion under the IsNumeric rules; error 13 when the text is not a number,
// error 6 when it is beyond the Double range.
double CDbl(const QString& text);

} // namespace vb
