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

// Turns Tab, arrows, Space and taps into changes of screen.focus and redraws the parts they
// affect. tabFocus and arrowFocus choose a stop and a key and hand both to moveFocus; pressFocused
// acts on the current stop, and focusTapped moves it with the ring hidden. The drawing steps read
// screen.focus to decide where a ring belongs, so it has to change before the old part is redrawn,
// or the old ring would come back.
constexpr int kRingInner = 2;

// Rectangles that do not meet give left past right or top past bottom, which fillFrame tests for
// before it fills.
RECT clipped(const RECT& r, const RECT& clip) {
    return RECT{std::max(r.left, clip.left), std::max(r.top, clip.top),
                std::min(r.right, clip.right), std::min(r.bottom, clip.bottom)};
}

void fillFrame(HDC dc, const RECT& r, int thickness, COLORREF colour, const RECT& clip) {
    const RECT sides[] = {{r.left, r.top, r.right, r.top + thickness},
                          {r.left, r.bottom - thickness, r.right, r.bottom},
                          {r.left, r.top, r.left + thickness, r.bottom},
                          {r.right - thickness, r.top, r.right, r.bottom}};
    for (const RECT& side : sides) {
        const RECT shown = clipped(side, clip);
        if (shown.left < shown.right && shown.top < shown.bottom) fillSolid(dc, shown, colour);
    }
}

// A dark line outside a light band, inside `ring`, drawn only within `clip`.
void fillRing(const Palette& palette, HDC dc, const RECT& ring, const RECT& clip) {
    // With ring.left at 10, the dark line takes column 10 and the light band columns 11 and 12.
    fillFrame(dc, ring, 1, palette.ringOuter, clip);
    fillFrame(dc, RECT{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1}, kRingInner,
              palette.ringInner, clip);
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

// Draws the part a focus stands on afresh, with the ring when the focus now has it there.
void redrawPart(Screen& screen, HWND window, const KeyboardFocus& at) {
    if (const int row = focusedRow(at); row >= 0) {
        // The column between the label and the value, which neither fills.
        const ScreenLayout& l = screen.layout;
        HDC dc = GetDC(window);
        fillSolid(dc,
                  RECT{l.unitRect[row].right, l.unitRect[row].top, l.valueRect[row].left,
                       l.unitRect[row].bottom},
                  screen.palette.textBackground);
        ReleaseDC(window, dc);
        redrawUnitLabels(screen, window, row, row);
        redrawResults(screen, window);
    } else if (const int key = focusedKey(at); key >= 0) {
        redrawKey(screen, window, key % kKeypadColumns, key / kKeypadColumns, false);
    }
}

void moveFocus(Screen& screen, HWND window, FocusStop stop, int key) {
    const KeyboardFocus was = screen.focus;
    screen.focus.stop = stop;
    screen.focus.key = std::clamp(key, 0, kKeyCount - 1);
    screen.focus.ringShown = true;
    // screen.focus already holds the new place, so this wipes the old ring. A move that ends where
    // it began, such as Right in the last column, draws the same part twice and keeps its ring.
    if (was.ringShown) redrawPart(screen, window, was);
    redrawPart(screen, window, screen.focus);
}

FocusStop rowStop(int row) {
    return row == 0 ? FocusStop::firstRow : FocusStop::secondRow;
}

void pressKey(Screen& screen, HWND window, int key) {
    CalcState& s = screen.calc->state;
    s.pressedCol = key % kKeypadColumns;
    s.pressedRow = key / kKeypadColumns;
    // The pressed look is drawn without the ring; the last redraw below brings back the normal
    // fill and the ring with it.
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
        // Going back adds 2 instead of subtracting 1, which keeps the remainder from turning
        // negative: from firstRow, (0 + 2) % 3 = 2, the keypad.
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
        // Down from row 1 gives target 2, past the rows, so the keypad takes the focus at the key
        // it last held.
        return moveFocus(screen, window, target > 1 ? FocusStop::keypad : rowStop(target), f.key);
    }
    const int col = f.key % kKeypadColumns;
    const int row = f.key / kKeypadColumns + dy;
    // The key is passed on unchanged, so a later Down from the second row returns to it.
    if (row < 0) return moveFocus(screen, window, FocusStop::secondRow, f.key);
    const int newCol = std::clamp(col + dx, 0, kKeypadColumns - 1);
    const int newRow = std::min(row, kKeypadRows - 1);
    // With six columns, Left from key 8 (row 1, column 2) gives 1 * 6 + 1 = 7, while Left from key
    // 6 clamps column -1 to 0 and stays on 6.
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
    // A tap on a row leaves the key alone, so the keypad keeps its place for a later Tab or arrow.
    if (stop == FocusStop::keypad) screen.focus.key = std::clamp(key, 0, kKeyCount - 1);
    screen.focus.ringShown = false;
    if (was.ringShown) redrawPart(screen, window, was);
}

void drawFocusRing(const Screen& screen, HDC dc) {
    const KeyboardFocus& f = screen.focus;
    const int key = focusedKey(f);
    if (!f.ringShown || key < 0 || screen.layout.colWidth <= 0) return;
    const RECT ring = keyRingRect(screen.layout, key);
    // The ring is its own clip here, so nothing is cut off.
    fillRing(screen.palette, dc, ring, ring);
}

void drawRowRing(const Screen& screen, HDC dc, int row, const RECT& clip) {
    if (!screen.focus.ringShown || focusedRow(screen.focus) != row) return;
    fillRing(screen.palette, dc, rowRect(screen.layout, row), clip);
}

}  // namespace quillo
