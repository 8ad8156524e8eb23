// The main window on the desktop: the handheld's client area (238 x 266 device pixels) drawn
// at a scale, resizable and maximisable, its size and place kept in Window.txt.
// - The scale goes in halves, as on Linux: a new window starts at 2 times the desktop's scale
//   factor (the window's DPI / 96; nothing between 1 and 2), reduced until the window with its
//   frame fits the monitor's work area; a resized window shows the largest scale that fits
//   it (whole scales, and halves from 2.5 up), centred on white.
// - The program keeps drawing in device pixels: its window has a DC of its own (CS_OWNDC),
//   whose mapping (MM_ANISOTROPIC) takes every drawing, text and pen to the scale, so the
//   picture is drawn anew at full resolution, never magnified. The pen's points come back to
//   the program in device pixels.
// - At a DPI change (the window moved to another monitor, PerMonitorV2) it takes the size
//   the system suggests and the scale that fits it.
// - At the window's end its inside is saved in %LOCALAPPDATA%\Quillo\Window.txt, the Linux
//   program's format; the next start restores it while it fits a monitor's work area.
#include <windows.h>
// After windows.h: the shell's known folders build on it.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "app/app_shell.h"
#include "app/host_hooks.h"
#include "base/window_state_file.h"
#include "screen/painting.h"
#include "win32/desktop_hooks.h"

namespace quillo {

namespace {

constexpr int kMaxHalves = 32;

struct Placement {
    HWND window = nullptr;
    SIZE device{};  // the client area the program lays out, in device pixels
    int halves = 2;
    POINT origin{};  // where the picture starts in the client area
    bool shown = false;
};

Placement& placement() {
    static Placement place;  // the one main window of the process
    return place;
}

int fittingHalves(int width, int height) {
    const Placement& p = placement();
    if (p.device.cx <= 0 || p.device.cy <= 0) return 2;
    int halves = std::min(2 * width / p.device.cx, 2 * height / p.device.cy);
    halves = std::min(halves, kMaxHalves);
    return halves < 4 ? 2 : halves;  // nothing between 1 and 2
}

UINT dpiOf(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr)
        if (const UINT dpi = dpiForWindow(window); dpi > 0) return dpi;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The frame around a client area of the window's style.
RECT frameInsets(HWND window) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                       GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return RECT{-frame.left, -frame.top, frame.right, frame.bottom};
}

RECT withFrame(HWND window, const RECT& client) {
    const RECT insets = frameInsets(window);
    return RECT{client.left - insets.left, client.top - insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

RECT workAreaOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// The whole window lies within one monitor's work area.
bool fitsAMonitor(const RECT& outer) {
    HMONITOR monitor = MonitorFromRect(&outer, MONITOR_DEFAULTTONULL);
    if (monitor == nullptr) return false;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return false;
    const RECT& work = info.rcWork;
    return outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
           outer.bottom <= work.bottom;
}

std::filesystem::path stateFile() {
    std::filesystem::path folder;
    wchar_t* known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) folder = known;
    CoTaskMemFree(known);
    if (!folder.is_absolute()) return {};
    return folder / L"Quillo" / kWindowStateFileName;
}

// The program's own DC takes its drawing to the scale, the picture centred.
void applyScale(HWND window) {
    Placement& p = placement();
    RECT client{};
    GetClientRect(window, &client);
    p.halves = fittingHalves(client.right, client.bottom);
    p.origin = POINT{std::max(0L, (client.right - p.device.cx * p.halves / 2) / 2),
                     std::max(0L, (client.bottom - p.device.cy * p.halves / 2) / 2)};
    HDC dc = GetDC(window);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, p.halves, p.halves, nullptr);
    SetViewportOrgEx(dc, p.origin.x, p.origin.y, nullptr);
    ReleaseDC(window, dc);
    InvalidateRect(window, nullptr, TRUE);
}

// The first place of a shown window: the one of the last run when it still fits a monitor,
// else the start scale, centred on the work area.
void placeAtStart(HWND window) {
    Placement& p = placement();
    RECT client{};
    GetClientRect(window, &client);
    p.device = SIZE{client.right, client.bottom};
    RECT wanted{};
    const std::optional<WindowRect> earlier = readWindowStateFile(stateFile());
    if (earlier && earlier->width >= p.device.cx && earlier->height >= p.device.cy) {
        wanted =
            RECT{earlier->x, earlier->y, earlier->x + earlier->width, earlier->y + earlier->height};
    }
    if (IsRectEmpty(&wanted) || !fitsAMonitor(withFrame(window, wanted))) {
        const RECT work = workAreaOf(window);
        const RECT insets = frameInsets(window);
        const int roomWidth = work.right - work.left - insets.left - insets.right;
        const int roomHeight = work.bottom - work.top - insets.top - insets.bottom;
        int halves = static_cast<int>(std::lround(4.0 * dpiOf(window) / 96.0));
        halves = std::clamp(halves == 3 ? 4 : halves, 2, kMaxHalves);
        halves = std::min(halves, fittingHalves(roomWidth, roomHeight));
        const int width = p.device.cx * halves / 2;
        const int height = p.device.cy * halves / 2;
        const int left = work.left + insets.left + std::max(0, (roomWidth - width) / 2);
        const int top = work.top + insets.top + std::max(0, (roomHeight - height) / 2);
        wanted = RECT{left, top, left + width, top + height};
    }
    const RECT outer = withFrame(window, wanted);
    SetWindowPos(window, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The menu bar may take another height than the frame's metrics said (it follows the
    // window's DPI): the window is made as much larger or smaller.
    RECT got{};
    GetClientRect(window, &client);
    GetWindowRect(window, &got);
    const LONG wider = (wanted.right - wanted.left) - client.right;
    const LONG taller = (wanted.bottom - wanted.top) - client.bottom;
    if (wider != 0 || taller != 0)
        SetWindowPos(window, nullptr, 0, 0, got.right - got.left + wider,
                     got.bottom - got.top + taller, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    applyScale(window);
}

// The inside of the window when it is neither minimised nor maximised, in screen pixels.
void saveWindowState(HWND window) {
    WINDOWPLACEMENT shown{};
    shown.length = sizeof shown;
    if (!GetWindowPlacement(window, &shown)) return;
    RECT outer = shown.rcNormalPosition;
    // The normal place is in work-area coordinates: moved to the screen's.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &info))
        OffsetRect(&outer, info.rcWork.left - info.rcMonitor.left,
                   info.rcWork.top - info.rcMonitor.top);
    const RECT insets = frameInsets(window);
    const WindowRect inside{outer.left + insets.left, outer.top + insets.top,
                            outer.right - outer.left - insets.left - insets.right,
                            outer.bottom - outer.top - insets.top - insets.bottom};
    if (inside.width <= 0 || inside.height <= 0) return;
    std::string reason;
    const std::filesystem::path file = stateFile();
    if (!file.empty()) writeWindowStateFile(file, inside, reason);  // a lost place is no loss
}

// The picture at its scale on the text areas' background (white, or the window colour in high
// contrast), which also fills the margins beside it.
void paintScaled(HWND window) {
    const Placement& p = placement();
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH background = CreateSolidBrush(app().screen.palette.textBackground);
    FillRect(dc, &client, background);
    DeleteObject(background);
    RestoreDC(dc, saved);
    paintScreen(app().screen, dc, RECT{0, 0, p.device.cx, p.device.cy});
    EndPaint(window, &paint);
    DrawMenuBar(app().menuBar);
}

bool isPenMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE;
}

}  // namespace

POINT toDevicePoint(POINT client) {
    const Placement& p = placement();
    return POINT{(client.x - p.origin.x) * 2 / p.halves, (client.y - p.origin.y) * 2 / p.halves};
}

POINT toClientPoint(POINT device) {
    const Placement& p = placement();
    return POINT{p.origin.x + device.x * p.halves / 2, p.origin.y + device.y * p.halves / 2};
}

RECT toClientRect(const RECT& device) {
    const Placement& p = placement();
    return RECT{p.origin.x + device.left * p.halves / 2, p.origin.y + device.top * p.halves / 2,
                p.origin.x + device.right * p.halves / 2,
                p.origin.y + device.bottom * p.halves / 2};
}

bool answerWindowPlace(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    Placement& p = placement();
    switch (message) {
        case WM_SHOWWINDOW:
            // The first show comes inside the window's creation (it is made visible), after
            // the menu bar and the frame are in place.
            if (wParam != FALSE && !p.shown) {
                p.shown = true;
                p.window = window;
                placeAtStart(window);
            }
            return false;
        case WM_SIZE:
            if (p.shown && wParam != SIZE_MINIMIZED) applyScale(window);
            return false;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            *result = 0;
            return true;
        }
        case WM_GETMINMAXINFO:
            if (!p.shown) return false;
            {
                // No smaller than the device at scale 1.
                const RECT least = withFrame(window, RECT{0, 0, p.device.cx, p.device.cy});
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMinTrackSize = POINT{least.right - least.left, least.bottom - least.top};
            }
            *result = 0;
            return true;
        case WM_ERASEBKGND:
            if (!p.shown) return false;
            *result = 1;  // the paint covers all of the client area
            return true;
        case WM_PAINT:
            if (!p.shown) return false;
            paintScaled(window);
            *result = 0;
            return true;
        case WM_DESTROY:
            if (p.shown) saveWindowState(window);
            return false;
        default:
            break;
    }
    if (!isPenMessage(message) || !p.shown) return false;
    // The pen's point in the program's device pixels, handed on to the program's own handling.
    static bool handingOn = false;
    if (handingOn) return false;
    const POINT client{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const POINT device = toDevicePoint(client);
    handingOn = true;
    *result = mainWindowProc(window, message, wParam, MAKELPARAM(device.x, device.y));
    handingOn = false;
    return true;
}

}  // namespace quillo
