// Pen routing: a tap on a converter row opens the unit picker, one on the keypad presses a
// key and hands it to the key handler; the pen-up releases the pressed key.
#include "screen/pen_input.h"

#include "engine/key_handler.h"
#include "screen/focus_moves.h"
#include "screen/keypad.h"
#include "screen/unit_picker.h"

namespace quillo {

bool hitTestKey(Screen& screen, int x, int y) {
    const ScreenLayout& l = screen.layout;
    if (l.colWidth <= 0 || l.rowHeight <= 0 || x < 0 || y < kKeypadTop) return false;
    const int col = x / l.colWidth;
    const int row = (y - kKeypadTop) / l.rowHeight;
    // The strip below the fifth row holds no key; the strip right of the sixth column
    // belongs to column 5.
    if (row >= kKeypadRows) return false;
    screen.calc->state.pressedCol = col > kKeypadColumns - 1 ? kKeypadColumns - 1 : col;
    screen.calc->state.pressedRow = row;
    return true;
}

void onTap(Screen& screen, HWND window, unsigned x, unsigned y) {
    if (y < static_cast<unsigned>(rowTop[2])) {
        const int row = y < static_cast<unsigned>(rowTop[1]) ? 0 : 1;
        focusTapped(screen, window, row == 0 ? FocusStop::firstRow : FocusStop::secondRow, 0);
        return showUnitPicker(screen, window, row);
    }
    if (y < static_cast<unsigned>(kKeypadTop)) return;
    if (y > static_cast<unsigned>(screen.layout.keypadRect.bottom)) return;
    if (!hitTestKey(screen, static_cast<int>(x), static_cast<int>(y))) return;
    CalcState& s = screen.calc->state;
    focusTapped(screen, window, FocusStop::keypad, s.pressedRow * kKeypadColumns + s.pressedCol);
    s.keyHeld = true;
    redrawKey(screen, window, s.pressedCol, s.pressedRow, true);
    const KeyDef& key = keyTable[s.pressedRow * kKeypadColumns + s.pressedCol];
    handleKey(*screen.calc, key.code, key.keyClass);
    redrawResults(screen, window);
}

void onRelease(Screen& screen, HWND window, unsigned, unsigned) {
    CalcState& s = screen.calc->state;
    // The key drawn pressed at the pen-down gets its normal look back wherever the pen is
    // lifted: on it, on another key, off the keypad or outside the window.
    if (s.keyHeld) {
        redrawKey(screen, window, s.pressedCol, s.pressedRow, false);
        s.keyHeld = false;
    }
    ReleaseCapture();
}

}  // namespace quillo
