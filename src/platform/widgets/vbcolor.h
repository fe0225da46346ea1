#pragma once
// Colours as the program stores them: 32-bit values 0x00BBGGRR, or a system colour
// 0x800000nn (nn the index of the system colour). Every window converts through here.
#include <QColor>

#include <cstdint>

class QWidget;

namespace vbcolor {

// RGB(r, g, b) as a colour value.
constexpr int32_t rgb(int r, int g, int b)
{
    return static_cast<int32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;
// System colours.
constexpr int32_t kSysBase = static_cast<int32_t>(0x80000000u);
constexpr int32_t kWindowBackground = kSysBase | 5;
constexpr int32_t kWindowText = kSysBase | 8;
constexpr int32_t kHighlight = kSysBase | 13;
constexpr int32_t kHighlightText = kSysBase | 14;
constexpr int32_t kButtonFace = kSysBase | 15;
constexpr int32_t kButtonShadow = kSysBase | 16;
constexpr int32_t kGrayText = kSysBase | 17;
constexpr int32_t kButtonText = kSysBase | 18;

// Translates a colour value into a plain 0x00BBGGRR value: plain values and palette-relative
// values (high byte 2) give their low 24 bits, system colours the current colour of that
// system element; anything else (palette indexes without a palette, unknown system indexes,
// other high bytes) fails and gives -1.
int32_t translate(int32_t color);

// Colour value → QColor (system colours translated; a value that does not translate gives
// an invalid QColor).
QColor toQColor(int32_t color);
// QColor → plain colour value (alpha ignored).
int32_t fromQColor(const QColor& color);

// Sets the background of an input control (text field, list, grid) for every colour group,
// so that a disabled control shows it too.
void setBackColor(QWidget* widget, const QColor& color);
// Sets the text colour of an input control for every colour group.
void setForeColor(QWidget* widget, const QColor& color);

} // namespace vbcolor
