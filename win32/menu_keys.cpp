// The desktop's keys for the menu bar and the boxes:
// - F10 and Alt+C open the first button's menu (the category's, whose text is the category's
//   name and so carries no access key of its own), the current category lit; Alt+M opens Menu
//   by its access key.
// - The handheld's box captions start with a blank (room for its title bar's icon); on the
//   desktop the blank goes.
#include <windows.h>

#include "win32/desktop_hooks.h"

namespace quillo {

namespace {

// How many items (separators not counted) come before the checked one; 0 when none is.
int stepsToCheckedItem(HMENU menu) {
    int steps = 0;
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_CHECKED) return steps;
        if ((state & MF_SEPARATOR) == 0) ++steps;
    }
    return 0;
}

void postKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0);
}

// Menu mode with the first button lit, its menu dropped down and the current category lit:
// the keys are posted after the command, so the menu's own loop takes them.
void openFirstMenu(HWND window) {
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    postKey(window, VK_DOWN);
    for (int step = stepsToCheckedItem(GetSubMenu(GetMenu(window), 0)); step > 0; --step)
        postKey(window, VK_DOWN);
}

LRESULT CALLBACK trimBoxCaption(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        auto* box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        wchar_t caption[256] = {};
        GetClassNameW(box, className, 16);
        if (lstrcmpW(className, L"#32770") == 0 && GetWindowTextW(box, caption, 256) > 1 &&
            caption[0] == L' ')
            SetWindowTextW(box, caption + 1);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void trimBoxCaptions() {
    SetWindowsHookExW(WH_CBT, trimBoxCaption, nullptr, GetCurrentThreadId());
}

bool answerMenuKeys(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    const bool f10 = message == WM_SYSKEYDOWN && wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0;
    const bool altC = message == WM_SYSCHAR && (wParam == 'c' || wParam == 'C');
    if (!f10 && !altC) return false;
    openFirstMenu(window);
    *result = 0;
    return true;
}

}  // namespace quillo
