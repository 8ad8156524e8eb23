// Pen routing on the main window, single keys, and the unit picker.
#include "screen/keypad.h"

#include "engine/calculator_commands.h"
#include "engine/key_handler.h"
#include "engine/refresh.h"
#include "screen/draw_helpers.h"
#include "screen/palette.h"

namespace quillo {

namespace {

// Insert and store keys keep one fill in every row, so they are tested before the row. After that,
// row 0 singles out the operation keys and the lower rows single out the entry keys.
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

// A hit is recorded in pressedCol and pressedRow, which onTap and onRelease read straight
// afterwards; a miss leaves both as they were.
bool hitTestKey(Screen& screen, int x, int y) {
    const ScreenLayout& l = screen.layout;
    // The size checks keep the divisions below from dividing by zero. Negative offsets must be
    // refused here because integer division rounds toward zero: with 40-pixel columns, x = -5
    // would land in column 0.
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

void drawKey(Screen& screen, HDC dc, int col, int row, bool pressed) {
    if (col < 0 || col >= kKeypadColumns || row < 0 || row >= kKeypadRows) return;
    const ScreenLayout& l = screen.layout;
    const KeyDef& key = keyTable[row * kKeypadColumns + col];
    // The last column reaches to the keypad's right edge, so its fill also covers the leftover
    // strip that hitTestKey counts as column 5.
    RECT cell{l.colX[col] + 1, l.rowY[row] + 1,
              col == kKeypadColumns - 1 ? l.keypadRect.right : l.colX[col] + l.colWidth,
              l.rowY[row] + l.rowHeight};
    fillSolid(dc, cell, pressed ? palette[5] : normalFill(key, row));
    SetBkMode(dc, TRANSPARENT);
    selectElementFont(screen, dc, kKeyLabelFont);
    SetTextColor(dc, pressed ? palette[0] : normalLabelColour(key));
    DrawTextW(dc, key.label, 3, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The fill has covered the grid lines on the cell's own top and left pixels. A pressed key
    // stays without them, and the normal look draws them again; row 0 has no top line and column 0
    // no left line.
    if (pressed) return;
    PenScope pen(dc, palette[0]);
    if (row > 0) pen.line(RECT{cell.left, cell.top, l.keypadRect.right, cell.top + 1});
    if (col > 0) pen.line(RECT{cell.left, cell.top, cell.left + 1, l.keypadRect.bottom});
}

// The bands are tested from the top down: first unit row, second unit row, the gap above the
// keypad, then the keys. A negative y arrives as a huge unsigned number and is dropped by the
// check against the keypad's bottom.
void onTap(Screen& screen, HWND window, unsigned x, unsigned y) {
    if (y < static_cast<unsigned>(rowTop[1])) return showUnitPicker(screen, window, 0);
    if (y < static_cast<unsigned>(rowTop[2])) return showUnitPicker(screen, window, 1);
    if (y < static_cast<unsigned>(kKeypadTop)) return;
    if (y > static_cast<unsigned>(screen.layout.keypadRect.bottom)) return;
    if (!hitTestKey(screen, static_cast<int>(x), static_cast<int>(y))) return;
    CalcState& s = screen.calc->state;
    // Set only once a key was hit, so the pen-up after a tap on a unit row repaints no key.
    s.keyHeld = true;
    HDC dc = GetDC(window);
    drawKey(screen, dc, s.pressedCol, s.pressedRow, true);
    const KeyDef& key = keyTable[s.pressedRow * kKeypadColumns + s.pressedCol];
    // The key's effect must come before the three draws below, which read the changed state.
    handleKey(*screen.calc, key.code, key.keyClass);
    drawValue(screen, dc, 0);
    drawValue(screen, dc, 1);
    drawExpression(screen, dc);
    ReleaseDC(window, dc);
}

void onRelease(Screen& screen, HWND window, unsigned x, unsigned y) {
    CalcState& s = screen.calc->state;
    // A pen-up at y 81 itself leaves the key pressed; one outside the window arrives with
    // large coordinates, lies in no key and is ignored like the strip below the keypad.
    if (s.keyHeld && y > static_cast<unsigned>(kKeypadTop) && x < 0x8000u && y < 0x8000u &&
        hitTestKey(screen, static_cast<int>(x), static_cast<int>(y))) {
        HDC dc = GetDC(window);
        drawKey(screen, dc, s.pressedCol, s.pressedRow, false);
        ReleaseDC(window, dc);
        s.keyHeld = false;
    }
    // Runs for every pen-up, whether or not a key was repainted.
    ReleaseCapture();
}

void showUnitPicker(Screen& screen, HWND window, int row) {
    Calculator& calc = *screen.calc;
    const int category = calc.state.category;
    const int selection = row == 0 ? calc.state.unitOne[category] : calc.state.unitTwo[category];
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < calc.units.unitCount[category]; ++i) {
        const UINT check = i == selection ? MF_CHECKED : MF_UNCHECKED;
        // The names of all categories share one table: with unitStart 20, item 3 shows entry 23.
        // The command carries only the position within the category.
        AppendMenuW(menu, MF_STRING | check, kPickerFirstCommand + i,
                    calc.units.unitNames[calc.units.unitStart[category] + i]);
    }
    // The menu call does not return the choice; it arrives as a command message to the window, and
    // onUnitPicked then takes the row from here. It must therefore be set before the menu opens.
    calc.state.pickerRow = row;
    TrackPopupMenuEx(menu, 0, 1, rowTop[row], window, nullptr);
    DestroyMenu(menu);
}

void onUnitPicked(Screen& screen, HWND window, int i) {
    CalcState& s = screen.calc->state;
    // A refused pick changes nothing on the screen. Otherwise the label of the picked row is
    // redrawn, and display 1, the converted value, whichever row was picked.
    if (!pickUnit(*screen.calc, s.pickerRow, i)) return;
    HDC dc = GetDC(window);
    drawUnitLabels(screen, dc, s.pickerRow, s.pickerRow);
    drawValue(screen, dc, 1);
    ReleaseDC(window, dc);
}

}  // namespace quillo
