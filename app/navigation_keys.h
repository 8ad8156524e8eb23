// The keys that move about the main window rather than type: Tab and Shift+Tab, the arrows,
// Space, and the keys of the unit pickers.
#pragma once

#include "platform/winapi.h"

namespace quillo {

// The converter row whose unit picker a key opens: F2 the first row's, F3 the second's, F4 and
// Alt+Down the focused row's (the first row's while the focus is elsewhere); -1 for any other
// key. `focusedRow` is 0, 1 or -1.
int pickerRowOfKey(unsigned long virtualKey, bool altHeld, int focusedRow);

// Runs a key that moves the focus (Tab, the arrows) or opens a picker. False for any other key.
bool runNavigationKey(HWND window, unsigned long virtualKey, bool shiftHeld, bool altHeld);

// Space: presses the focused key or opens the focused row's picker. False while nothing has
// the focus.
bool pressFocusedPart(HWND window);

}  // namespace quillo
