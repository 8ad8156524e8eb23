// Computation of the screen layout from the client rectangle.
#include "screen/screen_layout.h"

namespace quillo {

// Splits the client rectangle into the two converter rows, the expression line and the keypad, and
// cuts the keypad into cells of whole pixels. The vertical bounds above the keypad are constants,
// so a resize changes only widths and key cells. keyCentre reads the grid filled here, so it needs
// a computed layout.
ScreenLayout computeLayout(const RECT& client) {
    ScreenLayout layout;
    const LONG width = client.right - client.left;
    const LONG third = width / 3;
    layout.unitRect[0] = RECT{client.left + 1, rowTop[0], third, rowTop[1]};
    layout.unitRect[1] = RECT{client.left + 1, rowTop[1], third, rowTop[2]};
    layout.valueRect[0] = RECT{third + 1, rowTop[0], client.right - 1, rowTop[1]};
    layout.valueRect[1] = RECT{third + 1, rowTop[1], client.right - 1, rowTop[2]};
    layout.exprRect = RECT{client.left + 1, kSeparatorY + 2, client.right - 1, kKeypadTop};
    layout.ratesRect = RECT{client.left + 1, kSeparatorY + 2, client.right / 3, kKeypadTop};
    layout.keypadRect = RECT{client.left, kKeypadTop, client.right, client.bottom};
    // A client too small for the keypad gives 0 here; the hit test then takes no key.
    layout.colWidth = width > 0 ? width / kKeypadColumns : 0;
    // Whole division drops the remainder: with client.bottom 268, 187 / 5 gives rows of 37 pixels
    // and leaves 2 below the last.
    const LONG keypadHeight = client.bottom - kKeypadTop;
    layout.rowHeight = keypadHeight > 0 ? keypadHeight / kKeypadRows : 0;
    for (int k = 0; k < kKeypadColumns; ++k)
        layout.colX[k] = k * layout.colWidth;
    for (int k = 0; k < kKeypadRows; ++k)
        layout.rowY[k] = kKeypadTop + k * layout.rowHeight;
    return layout;
}

POINT keyCentre(const ScreenLayout& layout, int col, int row) {
    return POINT{layout.colX[col] + layout.colWidth / 2, layout.rowY[row] + layout.rowHeight / 2};
}

}  // namespace quillo
