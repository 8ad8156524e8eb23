// The main window procedure: creation, painting, settings change, destruction and close,
// typed characters and the desktop keys, commands, help requests and the pen.
#include <cstdio>

#include "app/app_shell.h"
#include "app/clipboard_keys.h"
#include "app/edit_steps.h"
#include "app/help_viewer.h"
#include "app/host_hooks.h"
#include "app/keyboard_map.h"
#include "app/navigation_keys.h"
#include "app/painted_parts.h"
#include "app/rates_download.h"
#include "app/rates_import.h"
#include "convert/rates_file.h"
#include "engine/key_handler.h"
#include "prefs/history_file.h"
#include "prefs/prefs_file.h"
#include "resources/resource_ids.h"
#include "screen/pen_input.h"
#include "screen/unit_picker.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

void createMenuBar(HWND window) {
    AppShell& a = app();
    SHMENUBARINFO info{};
    info.cbSize = sizeof(SHMENUBARINFO);  // 36 bytes on the 32-bit handheld
    info.hwndParent = window;
    info.dwFlags = 0;
    info.nToolBarId = IDR_MENUBAR;
    info.hInstRes = a.appInstance;
    info.nBmpId = 0;
    info.cBmpImages = 0;
    if (SHCreateMenuBar(&info)) {
        a.menuBar = info.hwndMB;
    } else {
        showBox(window, MessageKind::error, L"Error", L"SHCreateMenuBar Failed");
    }
}

void onCreate(HWND window) {
    AppShell& a = app();
    a.screen.palette = currentPalette();
    createMenuBar(window);
    offerRatesImport(window);
    loadPrefs(a.calc.state, a.core);
    // The rates are loaded at every start, also after an accepted preferences file.
    loadRatesAtStartup(a.calc.state, a.calc.units, a.core);
    readHistory(a.calc.history, a.core);
    a.calc.state.currentValue = a.calc.state.display;
    setCategoryButtonText(window, categoryNames[a.calc.state.category]);
    checkCategoryItem(window, a.calc.state.category);
    DrawMenuBar(a.menuBar);
}

void onChar(HWND window, WPARAM character) {
    AppShell& a = app();
    if (character == L' ' && pressFocusedPart(window)) return;
    if (auto key = mapTypedChar(character))
        runInputStep([&] { handleKey(a.calc, key->code, key->keyClass); });
    redrawResults(a.screen, window);
}

// A key by its virtual-key code: with Ctrl a keypad key (Ctrl+L), Ctrl+Q (Exit), undo and
// redo or the clipboard shortcuts (a paste is one step), else the keys that move the focus or
// open a picker, and the desktop keys (Enter, Escape, Delete, F9). Other keys change nothing;
// their characters follow as WM_CHAR.
void onKeyDown(HWND window, WPARAM virtualKey) {
    AppShell& a = app();
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (control && virtualKey == 'Q') {
        runCommand(window, IDM_EXIT);
        return;
    }
    if (!control && runNavigationKey(window, virtualKey, shift, false)) return;
    if (control && !mapControlKey(virtualKey)) {
        if (runEditShortcut(window, virtualKey, shift)) return;
        runInputStep([&] { runClipboardShortcut(window, virtualKey, shift); });
        return;
    }
    if (auto key = control ? mapControlKey(virtualKey) : mapDesktopKey(virtualKey)) {
        runInputStep([&] { handleKey(a.calc, key->code, key->keyClass); });
        redrawResults(a.screen, window);
    }
}

bool hostHandled(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    const auto hook = hostHooks().message;
    return hook != nullptr && hook(window, message, wParam, lParam, &answer);
}

// The colours follow the system's: the palette taken afresh, the window painted anew.
void takeSystemColours(HWND window) {
    app().screen.palette = currentPalette();
    InvalidateRect(window, nullptr, TRUE);
}

void onSettingChange(HWND window, WPARAM setting) {
    // A fresh record, all zeros, its size field included.
    SHACTIVATEINFO info{};
    SHHandleWMSettingChange(window, static_cast<WPARAM>(-1), 0, &info);
    if (setting == SPI_SETHIGHCONTRAST) takeSystemColours(window);
}

}  // namespace

void setCategoryButtonText(HWND window, const wchar_t* text) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(TBBUTTONINFOW);  // 32 bytes on the 32-bit handheld
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<LPWSTR>(text);
    SendMessageW(SHFindMenuBar(window), TB_SETBUTTONINFO, IDM_CATEGORY_BUTTON,
                 reinterpret_cast<LPARAM>(&info));
}

void checkCategoryItem(HWND window, int category) {
    const auto menu = reinterpret_cast<HMENU>(
        SendMessageW(SHFindMenuBar(window), SHCMBM_GETSUBMENU, 0, IDM_CATEGORY_BUTTON));
    if (menu == nullptr) return;
    for (int c = 0; c < kCategoryCount; ++c)
        CheckMenuItem(menu, categoryCommands[c], MF_BYCOMMAND | (c == category ? MF_CHECKED : 0));
}

// A file that could not be written: the previous one stays, and the user learns that this
// run's state is not in it.
void sayNotSaved(const wchar_t* title, const char* what, const char* file,
                 const std::string& reason) {
    const std::string text = std::string("The ")
                                 .append(what)
                                 .append(" could not be saved to ")
                                 .append(utf8::shownPathUtf8(app().core.dataFolder / file))
                                 .append(": ")
                                 .append(reason)
                                 .append(".");
    // Also on standard error: a close nobody watches (a stop signal) answers no box.
    std::fprintf(stderr, "quillo: %s\n", text.c_str());
    app().messages.showMessage(MessageKind::error, title, utf8::decode(text).c_str());
}

// Writes the settings and the history as Exit does.
void saveRunState() {
    AppShell& a = app();
    a.calc.state.display = a.calc.state.currentValue;
    std::string reason;
    a.settingsNotSaved = !writePrefs(a.calc.state, a.core, &reason);
    if (a.settingsNotSaved) sayNotSaved(L" Settings not saved", "settings", kPrefsFileName, reason);
    a.historyNotSaved = !writeHistory(a.calc.history, a.core, &reason);
    if (a.historyNotSaved) sayNotSaved(L" History not saved", "history", kHistoryFileName, reason);
}

void runExitSequence(HWND window) {
    saveRunState();
    DestroyWindow(window);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AppShell& a = app();
    if (LRESULT answer = 0; hostHandled(window, message, wParam, lParam, answer)) return answer;
    switch (message) {
        case WM_CREATE:
            onCreate(window);
            return 0;
        case WM_PAINT:
            paintWindow(a.screen, window);
            DrawMenuBar(a.menuBar);
            return 0;
        case WM_SETTINGCHANGE:
            onSettingChange(window, wParam);
            return 0;
        case WM_SYSCOLORCHANGE:
            takeSystemColours(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session ends (a log-off, a page that goes away): saved as at Exit, though
            // nothing may follow.
            if (wParam && a.mainWindow != nullptr) saveRunState();
            return 0;
        case WM_CLOSE:
            // Closing the window in any way saves the run's settings, like Exit. A close
            // that arrives during creation (from a start-up box's loop) comes before the
            // settings are in use: the window goes and the saved file stays as it was.
            if (a.mainWindow == nullptr) {
                DestroyWindow(window);
            } else {
                runExitSequence(window);
            }
            return 0;
        case WM_MOUSEMOVE:
            return 0;
        case WM_CHAR:
            onChar(window, wParam);
            return 0;
        case WM_KEYDOWN:
            onKeyDown(window, wParam);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Down opens a unit picker; F10 and the other Alt keys are the system's.
            if (runNavigationKey(window, wParam, false, true)) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_COMMAND:
            if (runCommand(window, LOWORD(wParam))) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_INITMENUPOPUP:
            // Only the screen's own pop-ups (the unit picker, the history), not the menu bar's.
            if (a.screen.openMenuName != nullptr)
                selectLitItem(window, reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_RATES_DOWNLOADED:
            onRatesDownloaded(window);
            return 0;
        case WM_RATES_PICKED:
            if (lParam != 0) onRatesPicked(window, *reinterpret_cast<const PICKEDFILEW*>(lParam));
            return 0;
        case WM_HELP_VIEWER_ENDED:
            onHelpViewerEnded(window, lParam);
            return 0;
        case WM_HELP:
            runCommand(window, IDM_HELP);
            return 0;
        case WM_GETOBJECT:
            if (static_cast<long>(lParam) == kPaintedPartsObjectId && wParam != 0)
                return describePaintedParts(a.screen, a.heard, window,
                                            *reinterpret_cast<PaintedParts*>(wParam))
                           ? TRUE
                           : FALSE;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            runInputStep([&] {
                onTap(a.screen, window, LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
            });
            return 0;
        case WM_LBUTTONUP:
            onRelease(a.screen, window, LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace quillo
