// The unit picker: the pop-up list of the current category's units that a tap on a
// converter row opens, and the choice of one of them.
#pragma once

#include "screen/painting.h"

namespace quillo {

// Item i of the picker carries the command kPickerFirstCommand + i.
inline constexpr int kPickerFirstCommand = 10000;

// Opens the picker for converter row 0 or 1, the row's unit checked and lit; nothing in a
// category without units.
void showUnitPicker(Screen& screen, HWND window, int row);
// i is the position of the chosen unit in the current category.
void onUnitPicked(Screen& screen, HWND window, int i);

}  // namespace quillo
