// The history list's menu and the result it puts on the line.
#include "screen/history_list.h"

#include <string>

#include "engine/format_number.h"
#include "engine/key_handler.h"
#include "screen/draw_helpers.h"

namespace quillo {

void showHistoryList(Screen& screen, HWND window) {
    const ResultHistory& history = screen.calc->history;
    if (history.count == 0) return;
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < history.count; ++i) {
        const HistoryEntry& entry = history.entries[i];
        const std::wstring text = std::wstring(entry.expression) + L" = " +
                                  formatNumber(entry.value, NumberForm::plain).wide;
        // The newest result is lit, so that Enter takes it.
        AppendMenuW(menu, MF_STRING | (i == 0 ? MF_HILITE : 0), kHistoryFirstCommand + i,
                    text.c_str());
    }
    // Where the unit picker of the first row opens, as a point of the screen.
    const POINT corner = screenPointOf(window, POINT{1, rowTop[0]});
    screen.openMenuName = L"History";
    TrackPopupMenuEx(menu, 0, corner.x, corner.y, window, nullptr);
    screen.openMenuName = nullptr;
    DestroyMenu(menu);
}

void onHistoryPicked(Screen& screen, HWND window, int i) {
    putResult(*screen.calc, screen.calc->history.entries[i].value);
    redrawResults(screen, window);
}

}  // namespace quillo
