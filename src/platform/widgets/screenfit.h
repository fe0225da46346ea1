#pragma once
// The room every window of the program has on the smallest screen it supports: 1366 × 768
// less the desktop's panel (728 px left), less the window's frame and title bar. A window
// whose controls need more opens at the room's height and scrolls its controls, while its
// button row stays below them, always in sight.
#include <QSize>

class QScrollArea;
class QWidget;

namespace screenfit {

constexpr int kScreenWidth = 1366;
constexpr int kAvailableHeight = 728; // 768 less the desktop's panel
constexpr int kFrameWidth = 16;       // the two side borders of a window
constexpr int kFrameHeight = 39;      // the title bar and the bottom border

// The largest inside size of a window.
constexpr QSize maxClientSize() { return QSize(kScreenWidth - kFrameWidth, kAvailableHeight - kFrameHeight); }

// A scroll area without a frame around `content` (which it takes over): it asks for the whole
// of the content and scrolls it only where the window is smaller.
QScrollArea* scrollArea(QWidget* content, QWidget* parent);

// Sizes a window to what its layout asks for, within maxClientSize(); with `fixed` the user
// cannot resize it. A window without a layout keeps its size, within the room.
void fitWindow(QWidget* window, bool fixed = false);

} // namespace screenfit
