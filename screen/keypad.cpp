// The normal and pressed looks of a single key.
#include "screen/keypad.h"

#include "screen/draw_helpers.h"
#include "screen/palette.h"

namespace quillo {

namespace {

COLORREF normalFill(const KeyDef& key, int row) {
    const auto cls = key.keyClass;
    if (cls == KeyClass::insert || cls == KeyClass::store) return palette[4];
    if (row == 0) return cls == KeyClass::operation ? palette[3] : palette[1];
    return cls == KeyClass::entry ? palette[2] : palette[3];
}

COLORREF normalLabelColour(const KeyDef& key) {
    const char c = key.code;
    return ((c >= '0' && c <= '9') || c == '.') ? kTextColour : palette[0];
}

}  // namespace

void drawKey(Screen& screen, HDC dc, int col, int row, bool pressed) {
    if (col < 0 || col >= kKeypadColumns || row < 0 || row >= kKeypadRows) return;
    const ScreenLayout& l = screen.layout;
    const KeyDef& key = keyTable[row * kKeypadColumns + col];
    RECT cell{l.colX[col] + 1, l.rowY[row] + 1,
              col == kKeypadColumns - 1 ? l.keypadRect.right : l.colX[col] + l.colWidth,
              l.rowY[row] + l.rowHeight};
    fillSolid(dc, cell, pressed ? palette[5] : normalFill(key, row));
    SetBkMode(dc, TRANSPARENT);
    selectElementFont(screen, dc, kKeyLabelFont);
    SetTextColor(dc, pressed ? palette[0] : normalLabelColour(key));
    DrawTextW(dc, key.label, 3, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (pressed) return;
    PenScope pen(dc, palette[0]);
    if (row > 0) pen.line(RECT{cell.left, cell.top, l.keypadRect.right, cell.top + 1});
    if (col > 0) pen.line(RECT{cell.left, cell.top, cell.left + 1, l.keypadRect.bottom});
}

void redrawKey(Screen& screen, HWND window, int col, int row, bool pressed) {
    HDC dc = GetDC(window);
    drawKey(screen, dc, col, row, pressed);
    ReleaseDC(window, dc);
}

}  // namespace quillo
