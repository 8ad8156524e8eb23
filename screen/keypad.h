// The keypad and the unit picker: pen-down and pen-up on the main window, the pressed and
// normal looks of a key, and the pop-up list of the current category's units.
#pragma once

#include "screen/screen.h"

namespace quillo {

inline constexpr int kPickerFirstCommand = 10000;

// Sets pressedCol and pressedRow from a client point. False when the point lies in no key
// (below the fifth row, or a layout too small to hold a keypad); the two fields are then
// left as they were.
bool hitTestKey(Screen& screen, int x, int y);
void drawKey(Screen& screen, HDC dc, int col, int row, bool pressed);

void onTap(Screen& screen, HWND window, unsigned x, unsigned y);
void onRelease(Screen& screen, HWND window, unsigned x, unsigned y);

void showUnitPicker(Screen& screen, HWND window, int row);
// i is the position of the chosen unit in the current category.
void onUnitPicked(Screen& screen, HWND window, int i);

}  // namespace quillo
