#pragma once
// Work that can wait while a window opens. The program loads ahead, between events, what its
// windows' first openings would otherwise load at their click, and registers the report fonts'
// copies once they are made; a window that opens while such work is due shows first: from the
// moment it is held (`HoldUntilPainted`) until a short while after its first paint, the work
// asked for through `WhenFree` (and whatever asks `Held`) waits.
#include <functional>

class QObject;
class QWidget;

namespace openinghold {

// How long after the held window's first paint the work still waits (the events the paint
// leaves, the window's first input), and how often waiting work asks again.
inline constexpr int kAfterPaintMs = 100;
inline constexpr int kAskAgainMs = 50;
inline constexpr int kLongestHoldMs = 30000;

// Holds the waiting work from now until the window's first paint and kAfterPaintMs after it,
// or until the window is hidden before it painted or goes, and kLongestHoldMs at most.
void HoldUntilPainted(QWidget& window);

// Whether a window's opening holds the waiting work now.
bool Held();

// Runs `work` between events, on `context`'s thread, once no opening holds (at once between
// events when none does); nothing when `context` goes first.
void WhenFree(QObject* context, std::function<void()> work);

} // namespace openinghold
