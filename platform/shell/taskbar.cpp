// The taskbar: a dark strip across the top of the screen showing the title of the active
// window (the topmost application window or box) in white.
#include "platform/device/device_record.h"

namespace platform {

namespace {

// The z-order runs from bottom to top, so the walk from its end meets the topmost window first.
// Hidden windows are passed over: a dialog still being set up does not take the title yet.
std::wstring activeTitle() {
    const auto& z = device().windowManager.zOrder;
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        const Window* window = findWindow(*it);
        if (window && window->visible &&
            (window->kind == WindowKind::application || window->kind == WindowKind::box))
            return window->title;
    }
    return L"";
}

LRESULT taskbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    fillSolid(dc, client, kTaskbarColour);
    SelectObject(dc, systemUiFont(true));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text{client.left + 8, client.top, client.right - 8, client.bottom};
    // The title is looked up at each paint and kept nowhere, so a new active window shows once
    // invalidateTaskbar has led to a repaint.
    std::wstring title = activeTitle();
    DrawTextW(dc, title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
}

}  // namespace

// The handle is kept in the device record, where invalidateTaskbar finds it.
void createTaskbar() {
    RECT rect{0, 0, deviceOptions().width, kTaskbarHeight};
    device().taskbar.window =
        createSystemWindow(WindowKind::taskbar, rect, WS_VISIBLE, taskbarProc, nullptr, L"")
            ->handle;
}

// Does nothing when the kept handle matches no window.
void invalidateTaskbar() {
    if (Window* window = findWindow(device().taskbar.window))
        invalidateWindow(*window, nullptr, true);
}

}  // namespace platform
