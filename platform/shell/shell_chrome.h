// The handheld shell's own windows and their fixed geometry: the taskbar, the input panel, the
// menu bar's menus, and the hooks that hear of top-level windows coming and going.
#pragma once

#include "platform/user/window_manager.h"
#include "platform/winapi.h"

namespace platform {

// Fixed geometry of the handheld's shell.
inline constexpr int kTaskbarHeight = 26;
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kInputPanelHeight = 80;
RECT visibleDesktop();
RECT inputPanelRect();
bool inputPanelUp();

void createTaskbar();
void createInputPanel();  // its window only once the panel is up
void invalidateTaskbar();

// How a menu-bar button's menu closed: with a chosen item, cancelled, or left with Left (step
// -1) or Right (step 1) for the neighbouring button's menu.
struct BarMenuResult {
    bool chosen = false;
    UINT id = 0;
    int step = 0;
};
// Tracks the menu of a menu-bar button, bottom-aligned at the point, named `name` for
// assistive tools; it opens with its checked item lit, else, opened from the keyboard, its
// first.
BarMenuResult trackBarMenu(HMENU menu, int x, int y, HWND owner, std::wstring_view name,
                           bool fromKeyboard);
// F10: opens the menu of the first button of the window's menu bar from the keyboard.
void openMenuBarFromKeyboard(HWND window);

// Shell hooks: a top-level application window was created or destroyed.
void shellWindowCreated(const Window& window);
void shellWindowDestroyed(const Window& window);
// The device stops: the process handles the program left open go (a viewer's verdict still to
// come is waited for, so that its launcher is reaped).
void closeProcessHandles();

}  // namespace platform
