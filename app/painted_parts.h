// The main window's painted parts as assistive tools see them: the two converter rows, the
// expression line (and the rates date in Currency) and the 30 keypad keys.
#pragma once

#include "platform/winapi.h"
#include "screen/painting.h"

namespace quillo {

// The spoken name of a keypad key ("seven", "memory recall"); null for a code of no key.
const wchar_t* spokenKeyName(char code);

// Fills `parts` from the screen's last layout and what it shows now. False when the window
// has not been laid out yet (before its first paint).
bool describePaintedParts(Screen& screen, HWND window, PaintedParts& parts);

}  // namespace quillo
