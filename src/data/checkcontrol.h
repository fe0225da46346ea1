#pragma once
// CheckControl: carries values between the data records and the number boxes and grid cells
// of the input windows. Unset values show as empty fields and empty fields read back as
// unset values; a missing entry is reported by a message. No state.
#include <QString>

#include <cstdint>

namespace CheckControl {

// The empty text when the value equals the unset value (compared in the value's own type),
// else vb::Format(value, format). A Single is formatted from its 7-digit decimal text.
QString FormatValue(double value, double unsetValue, const QString& format);
QString FormatValue(float value, float unsetValue, const QString& format);
QString FormatValue(int16_t value, int16_t unsetValue, const QString& format);

// Only the empty text (no trimming: " " is not empty) gives the unset value. Any other text
// is read as a number with "." as decimal point: a text that is a number as a whole
// (vb::IsNumeric: "1,234.5", " 12 ", "１２") reads as that number (vb::CDbl); any other text
// reads by the leading-number rule of vb::Val (" " → 0, "12abc" → 12, "abc" → 0).
// A number beyond the target type raises error 6 (vb::ErrOverflow).
float StrToSng(const QString& text);
double StrToDbl(const QString& text);
// Rounds a fraction half to even (2.5 → 2, 3.5 → 4); "-32768" gives -32768, the unset value.
int16_t StrToInt(const QString& text);

// Kind 0: tells that the item has not been entered (information icon, OK button, the
// application title). Any other kind: nothing.
void ShowInputErrMsg(int16_t kind, const QString& itemName);

} // namespace CheckControl
