// The system's colours and its high-contrast setting: SystemParametersInfoW answers
// SPI_GETHIGHCONTRAST (off unless deviceSetHighContrast turned it on) and GetSysColor gives the
// handheld's colours or, in high contrast, light text on black. The stand-in's own menus, boxes
// and bars keep their look either way.
#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"

namespace platform {

namespace {

struct SystemColour {
    int index;
    COLORREF normal;
    COLORREF highContrast;
};

constexpr SystemColour kSystemColours[] = {
    {COLOR_WINDOW, RGB(255, 255, 255), RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0), RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, kHighlightColour, RGB(255, 255, 0)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255), RGB(0, 0, 0)},
    {COLOR_BTNFACE, kBarColour, RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128), RGB(0, 255, 0)},
    {COLOR_BTNTEXT, RGB(0, 0, 0), RGB(255, 255, 255)},
};

}  // namespace

void deviceSetHighContrast(bool on) {
    device().highContrast = on;
    std::vector<HWND> topLevel;
    for (const auto& [handle, window] : device().windowManager.windows)
        if (window->kind == WindowKind::application && !window->destroyed)
            topLevel.push_back(window->handle);
    for (HWND window : topLevel) {
        SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
        SendMessageW(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }
}

}  // namespace platform

using namespace platform;

BOOL SystemParametersInfoW(UINT action, UINT, PVOID value, UINT) {
    if (action != SPI_GETHIGHCONTRAST) {
        noteUnimplementedValue("SystemParametersInfoW", "action", static_cast<long>(action),
                               "refused");
        return FALSE;
    }
    auto* answer = static_cast<HIGHCONTRASTW*>(value);
    if (answer == nullptr || answer->cbSize != sizeof(HIGHCONTRASTW)) return FALSE;
    answer->dwFlags = device().highContrast ? HCF_HIGHCONTRASTON : 0;
    answer->lpszDefaultScheme = nullptr;
    return TRUE;
}

DWORD GetSysColor(int index) {
    for (const SystemColour& colour : kSystemColours)
        if (colour.index == index)
            return device().highContrast ? colour.highContrast : colour.normal;
    noteUnimplementedValue("GetSysColor", "index", index, "black");
    return 0;
}
