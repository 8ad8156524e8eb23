// ScreenLayout: where each element of the main window lies, computed from the client
// rectangle at every full paint; the fixed row boundaries and the keypad's top edge.
#pragma once

#include "keys/key_table.h"
#include "platform/winapi.h"

namespace quillo {

// Converter row 0 spans y 1 to 27, row 1 y 27 to 54; the expression line starts below 54.
inline constexpr int rowTop[4] = {1, 27, 54, 80};
// The keypad starts here, one pixel below the last row boundary.
inline constexpr int kKeypadTop = 81;
inline constexpr int kSeparatorY = 54;

struct ScreenLayout {
    RECT unitRect[2] = {};
    RECT valueRect[2] = {};
    RECT exprRect = {};
    RECT ratesRect = {};
    RECT keypadRect = {};
    int colWidth = 0;
    int rowHeight = 0;
    int colX[kKeypadColumns] = {};
    int rowY[kKeypadRows] = {};
};

ScreenLayout computeLayout(const RECT& client);

// The centre of a key's cell in client pixels.
POINT keyCentre(const ScreenLayout& layout, int col, int row);

}  // namespace quillo
