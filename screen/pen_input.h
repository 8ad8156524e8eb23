// Pen input on the main window: the key under a point, and the pen-down and pen-up that press
// and release keys or open the unit picker.
#pragma once

#include "screen/painting.h"

namespace quillo {

// Sets pressedCol and pressedRow from a client point. False when the point lies in no key
// (below the fifth row, or a layout too small to hold a keypad); the two fields are then
// left as they were.
bool hitTestKey(Screen& screen, int x, int y);

void onTap(Screen& screen, HWND window, unsigned x, unsigned y);
// Redraws the key that the pen-down pressed in its normal look, wherever the pen is lifted
// (x and y are not needed for that), and releases the pen capture.
void onRelease(Screen& screen, HWND window, unsigned x, unsigned y);

}  // namespace quillo
