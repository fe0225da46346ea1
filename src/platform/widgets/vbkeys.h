#pragma once
// Key codes and shift states as the windows test them (Delete is 46, Enter 13 …), so that a
// handler reads like the key tables of the windows.
#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace vbkeys {

enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
    vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
};

// Shift state bits.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Key code of a Qt key (0 for a key without one).
int keyCode(int qtKey);
// Shift state of the modifiers.
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace vbkeys
