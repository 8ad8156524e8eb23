// The window manager's records: window classes, windows with their surfaces and update
// regions, the z-order in bands, and the calls the areas share to find, place and paint them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/surface.h"
#include "platform/winapi.h"

namespace platform {

// Bands of the z-order, bottom to top; windows of a higher band are always above.
enum class WindowKind { application, inputPanel, menuBar, taskbar, box, popupMenu };

struct WindowClassRecord {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
};

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::application;
    std::wstring className;
    std::wstring title;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    RECT rect{};        // on the screen
    RECT clientArea{};  // within the window's surface
    bool visible = false;
    bool destroyed = false;
    Surface surface;  // device pixels
    Surface output;   // the same drawing at the output scale; unused at scale 1
    RECT update{};    // client coordinates; empty when nothing needs painting
    bool updateErase = false;
};

struct WindowManager {
    std::vector<WindowClassRecord> classes;
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> zOrder;  // bottom to top
    HWND capture = nullptr;
    HWND active = nullptr;  // the top-level application window that takes typed characters
};

Window* findWindow(HWND handle);
// Creates a window of the layer's own (taskbar, menu bar, boxes, menus).
Window* createSystemWindow(WindowKind kind, const RECT& rect, DWORD style, WNDPROC proc, HWND owner,
                           const std::wstring& title);
void setWindowRect(Window& window, const RECT& rect);
// Client rectangle on the screen.
RECT clientOnScreen(const Window& window);
void raiseWindow(Window& window);
// Invalidates what `area` (screen pixels) covers of every window below `above`.
void invalidateBelow(const Window& above, const RECT& area);
void invalidateWindow(Window& window, const RECT* clientRect, bool erase);
// Sends WM_PAINT to every window that needs painting, bottom to top.
void paintPendingWindows();
Window* topWindowAt(int x, int y);
Window* topApplicationWindow();

}  // namespace platform
