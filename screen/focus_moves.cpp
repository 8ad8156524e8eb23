// The focus moves of the keyboard and the ring that shows where the focus is.
#include "screen/focus_moves.h"

#include <algorithm>

#include "engine/key_handler.h"
#include "screen/draw_helpers.h"
#include "screen/keypad.h"
#include "screen/palette.h"
#include "screen/unit_picker.h"

namespace quillo {

namespace {

// A dark line outside a light band: clear on the white rows and on every key colour.
constexpr COLORREF kRingOuterColour = kTextColour;
constexpr COLORREF kRingInnerColour = 0x00D6FF;  // R 255, G 214, B 0
constexpr int kKeyRingInner = 2;
constexpr int kRowRingInner = 1;

void fillFrame(HDC dc, const RECT& r, int thickness, COLORREF colour) {
    fillSolid(dc, RECT{r.left, r.top, r.right, r.top + thickness}, colour);
    fillSolid(dc, RECT{r.left, r.bottom - thickness, r.right, r.bottom}, colour);
    fillSolid(dc, RECT{r.left, r.top, r.left + thickness, r.bottom}, colour);
    fillSolid(dc, RECT{r.right - thickness, r.top, r.right, r.bottom}, colour);
}

RECT rowRect(const ScreenLayout& l, int row) {
    return RECT{l.unitRect[row].left, l.unitRect[row].top, l.valueRect[row].right,
                l.valueRect[row].bottom};
}

// Inside the key's light grid lines, so that the ring never touches its neighbours.
RECT keyRingRect(const ScreenLayout& l, int key) {
    const int col = key % kKeypadColumns;
    const int row = key / kKeypadColumns;
    return RECT{l.colX[col] + 2, l.rowY[row] + 2, l.colX[col] + l.colWidth,
                l.rowY[row] + l.rowHeight};
}

// Draws the part the ring of `was` stood on afresh (and with it the ring where it is now).
void eraseRing(Screen& screen, HWND window, const KeyboardFocus& was) {
    if (!was.ringShown) return;
    if (const int row = focusedRow(was); row >= 0) {
        HDC dc = GetDC(window);
        fillSolid(dc, rowRect(screen.layout, row), kLightColour);
        ReleaseDC(window, dc);
        redrawUnitLabels(screen, window, row, row);
        redrawResults(screen, window);
    } else if (const int key = focusedKey(was); key >= 0) {
        redrawKey(screen, window, key % kKeypadColumns, key / kKeypadColumns, false);
    }
}

void moveFocus(Screen& screen, HWND window, FocusStop stop, int key) {
    const KeyboardFocus was = screen.focus;
    screen.focus.stop = stop;
    screen.focus.key = std::clamp(key, 0, kKeyCount - 1);
    screen.focus.ringShown = true;
    eraseRing(screen, window, was);
    HDC dc = GetDC(window);
    drawFocusRing(screen, dc);
    ReleaseDC(window, dc);
}

FocusStop rowStop(int row) {
    return row == 0 ? FocusStop::firstRow : FocusStop::secondRow;
}

void pressKey(Screen& screen, HWND window, int key) {
    CalcState& s = screen.calc->state;
    s.pressedCol = key % kKeypadColumns;
    s.pressedRow = key / kKeypadColumns;
    redrawKey(screen, window, s.pressedCol, s.pressedRow, true);
    handleKey(*screen.calc, keyTable[key].code, keyTable[key].keyClass);
    redrawResults(screen, window);
    redrawKey(screen, window, s.pressedCol, s.pressedRow, false);
}

}  // namespace

void tabFocus(Screen& screen, HWND window, bool backwards) {
    constexpr FocusStop order[] = {FocusStop::firstRow, FocusStop::secondRow, FocusStop::keypad};
    constexpr int count = 3;
    int at = -1;
    for (int k = 0; k < count; ++k)
        if (order[k] == screen.focus.stop) at = k;
    int next = 0;
    if (at < 0) {
        next = backwards ? count - 1 : 0;
    } else {
        next = (at + (backwards ? count - 1 : 1)) % count;
    }
    moveFocus(screen, window, order[next], screen.focus.key);
}

void arrowFocus(Screen& screen, HWND window, int dx, int dy) {
    const KeyboardFocus& f = screen.focus;
    if (f.stop == FocusStop::none || !f.ringShown) {
        const FocusStop stop = f.stop == FocusStop::none ? FocusStop::keypad : f.stop;
        return moveFocus(screen, window, stop, f.key);
    }
    if (const int row = focusedRow(f); row >= 0) {
        const int target = row + dy;
        if (target < 0) return;
        return moveFocus(screen, window, target > 1 ? FocusStop::keypad : rowStop(target), f.key);
    }
    const int col = f.key % kKeypadColumns;
    const int row = f.key / kKeypadColumns + dy;
    if (row < 0) return moveFocus(screen, window, FocusStop::secondRow, f.key);
    const int newCol = std::clamp(col + dx, 0, kKeypadColumns - 1);
    const int newRow = std::min(row, kKeypadRows - 1);
    moveFocus(screen, window, FocusStop::keypad, newRow * kKeypadColumns + newCol);
}

bool pressFocused(Screen& screen, HWND window) {
    if (const int row = focusedRow(screen.focus); row >= 0) {
        showUnitPicker(screen, window, row);
        return true;
    }
    if (const int key = focusedKey(screen.focus); key >= 0) {
        pressKey(screen, window, key);
        return true;
    }
    return false;
}

void focusTapped(Screen& screen, HWND window, FocusStop stop, int key) {
    const KeyboardFocus was = screen.focus;
    screen.focus.stop = stop;
    if (stop == FocusStop::keypad) screen.focus.key = std::clamp(key, 0, kKeyCount - 1);
    screen.focus.ringShown = false;
    eraseRing(screen, window, was);
}

void drawFocusRing(const Screen& screen, HDC dc) {
    const KeyboardFocus& f = screen.focus;
    if (!f.ringShown || screen.layout.colWidth <= 0) return;
    RECT ring{};
    int inner = kKeyRingInner;
    if (const int row = focusedRow(f); row >= 0) {
        ring = rowRect(screen.layout, row);
        inner = kRowRingInner;
    } else if (const int key = focusedKey(f); key >= 0) {
        ring = keyRingRect(screen.layout, key);
    } else {
        return;
    }
    fillFrame(dc, ring, 1, kRingOuterColour);
    fillFrame(dc, RECT{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1}, inner,
              kRingInnerColour);
}

}  // namespace quillo
