// The keypad's look: the normal and pressed looks of a single key.
#pragma once

#include "screen/painting.h"

namespace quillo {

void drawKey(Screen& screen, HDC dc, int col, int row, bool pressed);
// drawKey on a drawing context of its own, for the pen-down and pen-up.
void redrawKey(Screen& screen, HWND window, int col, int row, bool pressed);

}  // namespace quillo
