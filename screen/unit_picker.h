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

// For WM_INITMENUPOPUP: a pop-up whose item was appended with MF_HILITE gets the keyboard's
// selection on it, so that Enter chooses it and the arrows start from it. Desktop Windows draws
// such an item lit but keeps the selection before the first item; the menu's loop takes keys
// posted to its owner as the user's, and Down once more than the item's position moves the
// selection there. Nothing for a menu without such an item.
void selectLitItem(HWND owner, HMENU menu);

}  // namespace quillo
