// Tab, the arrows, Space and the picker keys in the main window.
#include "app/navigation_keys.h"

#include "app/app_shell.h"
#include "app/edit_steps.h"
#include "screen/focus_moves.h"
#include "screen/unit_picker.h"

namespace quillo {

namespace {

// Turns an arrow key into a one-cell step, y growing downward, so Up is (0, -1). Any other key
// returns false before the focus is touched, and runNavigationKey passes that on as its own
// answer.
bool runArrow(HWND window, unsigned long virtualKey) {
    int dx = 0, dy = 0;
    switch (virtualKey) {
        case VK_LEFT:
            dx = -1;
            break;
        case VK_RIGHT:
            dx = 1;
            break;
        case VK_UP:
            dy = -1;
            break;
        case VK_DOWN:
            dy = 1;
            break;
        default:
            return false;
    }
    arrowFocus(app().screen, window, dx, dy);
    return true;
}

}  // namespace

int pickerRowOfKey(unsigned long virtualKey, bool altHeld, int focusedRow) {
    // With Alt held only Down counts, so Alt+F4 gives -1 here and goes on to the system.
    if (altHeld) return virtualKey == VK_DOWN ? (focusedRow == 1 ? 1 : 0) : -1;
    if (virtualKey == VK_F2) return 0;
    if (virtualKey == VK_F3) return 1;
    if (virtualKey == VK_F4) return focusedRow == 1 ? 1 : 0;
    return -1;
}

bool runNavigationKey(HWND window, unsigned long virtualKey, bool shiftHeld, bool altHeld) {
    Screen& screen = app().screen;
    if (const int row = pickerRowOfKey(virtualKey, altHeld, focusedRow(screen.focus)); row >= 0) {
        showUnitPicker(screen, window, row);
        return true;
    }
    // Comes after the picker test, which has to see Alt+Down first; other Alt keys must not move
    // the focus.
    if (altHeld) return false;
    if (virtualKey == VK_TAB) {
        tabFocus(screen, window, shiftHeld);
        return true;
    }
    return runArrow(window, virtualKey);
}

bool pressFocusedPart(HWND window) {
    bool pressed = false;
    // The lambda carries the result out by reference; on false, onChar goes on to treat the space
    // as a typed character.
    runInputStep([&] { pressed = pressFocused(app().screen, window); });
    return pressed;
}

}  // namespace quillo
