#pragma once
// Twips and pixels, and the rectangle of an owner window as the program hands it to a
// screen, so that the screen can place itself over it.
//
// The windows are laid out in twips, 15 twips a pixel (1440 twips an inch at 96 pixels an
// inch). Every conversion between the two goes through kTwipsPerPixel, px() and toTwips();
// every window's frame becomes a WindowRect through toWindowRect() and back through
// toPixelRect().
#include <QRect>

#include <cstdint>

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel (a half pixel up), on either side of 0: a
// window left of the screen's origin keeps its place.
constexpr int px(int twips)
{
    const int n = twips * 2 + kTwipsPerPixel;
    const int d = 2 * kTwipsPerPixel;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
// Pixels to twips.
constexpr int32_t toTwips(int pixels) { return static_cast<int32_t>(pixels) * kTwipsPerPixel; }

// Left, top, height and width of an owner window in twips.
struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    bool isEmpty() const { return height <= 0 || width <= 0; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The rectangle of a window's frame (pixels, as QWidget::frameGeometry() gives it) in twips.
inline WindowRect toWindowRect(const QRect& frame)
{
    return {toTwips(frame.left()), toTwips(frame.top()), toTwips(frame.height()), toTwips(frame.width())};
}

// The owner's rectangle in pixels.
inline QRect toPixelRect(const WindowRect& r) { return {px(r.left), px(r.top), px(r.width), px(r.height)}; }
