// The unit picker's menu and the change of unit it makes.
#include "screen/unit_picker.h"

#include "engine/calculator_commands.h"
#include "screen/draw_helpers.h"

namespace quillo {

void showUnitPicker(Screen& screen, HWND window, int row) {
    Calculator& calc = *screen.calc;
    const int category = calc.state.category;
    // A category without units (Currency before a rates file with currencies was loaded) has
    // nothing to choose from: no menu, rather than an empty one.
    if (calc.units.unitCount[category] <= 0) return;
    const int selection = row == 0 ? calc.state.unitOne[category] : calc.state.unitTwo[category];
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < calc.units.unitCount[category]; ++i) {
        // The row's unit is checked and lit, so that Enter keeps it and the arrows start there.
        const UINT check = i == selection ? MF_CHECKED | MF_HILITE : MF_UNCHECKED;
        AppendMenuW(menu, MF_STRING | check, kPickerFirstCommand + i,
                    calc.units.unitNames[calc.units.unitStart[category] + i]);
    }
    calc.state.pickerRow = row;
    // The menu takes a point of the screen: the row's top left, from the window's client area.
    const POINT corner = screenPointOf(window, POINT{1, rowTop[row]});
    screen.openMenuName = row == 0 ? L"Unit for the first row" : L"Unit for the second row";
    TrackPopupMenuEx(menu, 0, corner.x, corner.y, window, nullptr);
    screen.openMenuName = nullptr;
    DestroyMenu(menu);
}

void selectLitItem(HWND owner, HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state == static_cast<UINT>(-1) || (state & MF_HILITE) == 0) continue;
        int downs = 1;
        for (int k = 0; k < i; ++k)
            if ((GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR) == 0)
                ++downs;
        for (int k = 0; k < downs; ++k)
            PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
        return;
    }
}

void onUnitPicked(Screen& screen, HWND window, int i) {
    const CalcState& s = screen.calc->state;
    if (!pickUnit(*screen.calc, s.pickerRow, i)) return;
    redrawUnitLabels(screen, window, s.pickerRow, s.pickerRow);
    redrawResults(screen, window);
}

}  // namespace quillo
