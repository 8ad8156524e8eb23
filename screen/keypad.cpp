// The keypad's colour rule and its drawing, in the full paint and key by key.
#include "screen/keypad.h"

#include "screen/draw_helpers.h"
#include "screen/focus_moves.h"
#include "screen/palette.h"

namespace quillo {

namespace {

const KeyDef& keyAt(int col, int row) {
    return keyTable[row * kKeypadColumns + col];
}

// Where a key's label is centred: its whole cell, grid lines included, in the full paint and
// when the key alone is drawn again, so that a tapped key's label stays where it was.
RECT labelCell(const ScreenLayout& l, int col, int row) {
    return RECT{l.colX[col], l.rowY[row], l.colX[col] + l.colWidth, l.rowY[row] + l.rowHeight};
}

void drawLabel(HDC dc, const KeyDef& key, RECT cell, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawTextW(dc, key.label, 3, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The keys of the last column reach the keypad's right edge, those of the last row the
// client's bottom, so that the fills cover the whole keypad.
void paintKeyFills(const Palette& palette, const ScreenLayout& l, HDC dc, const RECT& client) {
    for (int r = 0; r < kKeypadRows; ++r) {
        for (int c = 0; c < kKeypadColumns; ++c) {
            const RECT cell{l.colX[c], l.rowY[r],
                            c == kKeypadColumns - 1 ? l.keypadRect.right : l.colX[c] + l.colWidth,
                            r == kKeypadRows - 1 ? client.bottom : l.rowY[r] + l.rowHeight};
            fillSolid(dc, cell, keyFill(palette, keyAt(c, r), r));
        }
    }
}

// The dark lines at each row and column edge, and the light lines one pixel inside them.
void paintGrid(HDC dc, const ScreenLayout& l, const RECT& client, COLORREF colour, int inset,
               int firstLine) {
    PenScope pen(dc, colour);
    for (int r = firstLine; r < kKeypadRows; ++r) {
        const int y = l.rowY[r] + inset;
        pen.line(RECT{l.keypadRect.left, y, l.keypadRect.right, y + 1});
    }
    for (int c = firstLine; c < kKeypadColumns; ++c) {
        const int x = l.colX[c] + inset;
        pen.line(RECT{x, kKeypadTop, x + 1, client.bottom});
    }
}

void paintKeyLabels(Screen& screen, HDC dc) {
    const ScreenLayout& l = screen.layout;
    selectElementFont(screen, dc, kKeyLabelFont);
    SetBkMode(dc, TRANSPARENT);
    for (int r = 0; r < kKeypadRows; ++r) {
        for (int c = 0; c < kKeypadColumns; ++c) {
            const KeyDef& key = keyAt(c, r);
            drawLabel(dc, key, labelCell(l, c, r), keyLabelColour(screen.palette, key));
        }
    }
}

}  // namespace

// Register keys (insert and store) share one colour. In row 0 the keys C and < stand out
// from the operator %; below it the entry keys (digits and ".") from the rest.
COLORREF keyFill(const Palette& palette, const KeyDef& key, int row) {
    const KeyClass cls = key.keyClass;
    if (cls == KeyClass::insert || cls == KeyClass::store) return palette.registerKeyFill;
    if (row == 0) return cls == KeyClass::operation ? palette.keypadFill : palette.clearKeyFill;
    return cls == KeyClass::entry ? palette.digitKeyFill : palette.keypadFill;
}

COLORREF keyLabelColour(const Palette& palette, const KeyDef& key) {
    const char c = key.code;
    return ((c >= '0' && c <= '9') || c == '.') ? palette.text : palette.keyLabel;
}

void paintKeypad(Screen& screen, HDC dc, const RECT& client) {
    const ScreenLayout& l = screen.layout;
    paintKeyFills(screen.palette, l, dc, client);
    paintGrid(dc, l, client, screen.palette.darkGrid, 0, 0);
    paintGrid(dc, l, client, screen.palette.lightGrid, 1, 1);
    paintKeyLabels(screen, dc);
}

void drawKey(Screen& screen, HDC dc, int col, int row, bool pressed) {
    if (col < 0 || col >= kKeypadColumns || row < 0 || row >= kKeypadRows) return;
    const ScreenLayout& l = screen.layout;
    const KeyDef& key = keyAt(col, row);
    // Inside the dark grid lines, which stay as they are.
    const RECT cell{l.colX[col] + 1, l.rowY[row] + 1,
                    col == kKeypadColumns - 1 ? l.keypadRect.right : l.colX[col] + l.colWidth,
                    l.rowY[row] + l.rowHeight};
    const Palette& palette = screen.palette;
    fillSolid(dc, cell, pressed ? palette.pressedKeyFill : keyFill(palette, key, row));
    SetBkMode(dc, TRANSPARENT);
    selectElementFont(screen, dc, kKeyLabelFont);
    drawLabel(dc, key, labelCell(l, col, row),
              pressed ? palette.pressedKeyLabel : keyLabelColour(palette, key));
    if (pressed) return;
    PenScope pen(dc, palette.lightGrid);
    if (row > 0) pen.line(RECT{cell.left, cell.top, l.keypadRect.right, cell.top + 1});
    if (col > 0) pen.line(RECT{cell.left, cell.top, cell.left + 1, l.keypadRect.bottom});
}

void redrawKey(Screen& screen, HWND window, int col, int row, bool pressed) {
    HDC dc = GetDC(window);
    drawKey(screen, dc, col, row, pressed);
    if (!pressed) drawFocusRing(screen, dc);
    ReleaseDC(window, dc);
}

}  // namespace quillo
