// The history list: the pop-up list of the results "=" gave, the newest first, that Menu,
// History (or Ctrl+H) opens, and the choice of one of them.
#pragma once

#include "screen/painting.h"

namespace quillo {

// Item i of the list carries the command kHistoryFirstCommand + i: the result i places from
// the newest.
inline constexpr int kHistoryFirstCommand = 11000;

// Opens the list where the unit picker opens for the first row; nothing while it is empty.
void showHistoryList(Screen& screen, HWND window);
// Puts result i on the line as "=" would, and shows it.
void onHistoryPicked(Screen& screen, HWND window, int i);

}  // namespace quillo
