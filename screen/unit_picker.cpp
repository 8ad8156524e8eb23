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
        const UINT check = i == selection ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(menu, MF_STRING | check, kPickerFirstCommand + i,
                    calc.units.unitNames[calc.units.unitStart[category] + i]);
    }
    calc.state.pickerRow = row;
    // The menu takes a point of the screen: the row's top left, from the window's client area.
    const POINT corner = screenPointOf(window, POINT{1, rowTop[row]});
    TrackPopupMenuEx(menu, 0, corner.x, corner.y, window, nullptr);
    DestroyMenu(menu);
}

void onUnitPicked(Screen& screen, HWND window, int i) {
    const CalcState& s = screen.calc->state;
    if (!pickUnit(*screen.calc, s.pickerRow, i)) return;
    redrawUnitLabels(screen, window, s.pickerRow, s.pickerRow);
    redrawResults(screen, window);
}

}  // namespace quillo
