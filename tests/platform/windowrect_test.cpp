// Twips and pixels, and a window's frame as the owner rectangle handed to a screen.
#include "platform/windowrect.h"

#include <gtest/gtest.h>

TEST(WindowRect, PixelsRoundToTheNearestPixel)
{
    struct Case {
        int twips;
        int pixels;
    };
    // 15 twips a pixel; half a pixel (7.5 twips) goes up, on both sides of 0.
    const Case cases[] = {{0, 0},     {7, 0},     {8, 1},      {15, 1},      {22, 1},   {23, 2},
                          {9645, 643}, {8115, 541}, {-7, 0},    {-8, -1},     {-15, -1}, {-22, -1},
                          {-23, -2},  {-1500, -100}};
    for (const Case& c : cases)
        EXPECT_EQ(px(c.twips), c.pixels) << c.twips;
}

TEST(WindowRect, TwipsAndPixelsRoundTrip)
{
    for (int pixels : {0, 1, 7, 643, 1366, -1, -8, -1366}) {
        EXPECT_EQ(toTwips(pixels), pixels * 15);
        EXPECT_EQ(px(toTwips(pixels)), pixels) << pixels;
    }
}

TEST(WindowRect, FrameToOwnerRectangleAndBack)
{
    // A window partly left of and above the screen's origin keeps its place.
    const QRect frame(-8, -2, 640, 480);
    const WindowRect r = toWindowRect(frame);
    EXPECT_EQ(r, (WindowRect{-120, -30, 7200, 9600}));
    EXPECT_FALSE(r.isEmpty());
    EXPECT_EQ(toPixelRect(r), frame);
    EXPECT_TRUE(toWindowRect(QRect(10, 10, 0, 50)).isEmpty());
}
