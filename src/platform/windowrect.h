#pragma once
// The rectangle of an owner window as the program hands it to a screen, so that the screen
// can place itself over it: left, top, height and width in twips (15 twips a pixel).
#include <cstdint>

struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    bool isEmpty() const { return height <= 0 || width <= 0; }
};
