// Windows: classes, creation and destruction, placement, the z-order bands, activation, and
// the default window procedure.
#include <algorithm>

#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"
#include "platform/device/output_scale.h"
#include "platform/gdi/gdi_state.h"

namespace platform {

// The first value is 0x10010, the next 0x10020. Windows, icons and found resources draw on this
// one counter, so their handles differ from each other and from null.
std::uintptr_t newHandleValue() {
    static std::uintptr_t next = 0x10000;
    next += 16;
    return next;
}

// A window being torn down is still in the map but counts as gone here. Callers look a handle up
// again after running a window procedure, because the procedure may have destroyed the window.
Window* findWindow(HWND handle) {
    auto& windows = device().windowManager.windows;
    auto found = windows.find(handleValue(handle));
    if (found == windows.end() || found->second->destroyed) return nullptr;
    return found->second.get();
}

// Gives the fallback for a missing brush, a hollow one or an object that is not a brush.
static COLORREF brushColour(HBRUSH brush, COLORREF fallback) {
    const GdiObject* object = findGdiObject(brush);
    if (!object || object->kind != GdiKind::brush || object->hollow) return fallback;
    return object->colour;
}

// The frame is one pixel wide along the inside edge of the surface, which setWindowRect leaves out
// of the client area.
static void drawBorder(Window& window) {
    if (!(window.style & WS_BORDER)) return;
    const int width = window.surface.width, height = window.surface.height;
    RECT all{0, 0, width, height};
    fillWindowRect(window, RECT{0, 0, width, 1}, all, kFrameColour);
    fillWindowRect(window, RECT{0, height - 1, width, height}, all, kFrameColour);
    fillWindowRect(window, RECT{0, 0, 1, height}, all, kFrameColour);
    fillWindowRect(window, RECT{width - 1, 0, width, height}, all, kFrameColour);
}

// Every change of place or size comes through here, so that the surfaces, client area, border and
// update region agree with the rectangle. A negative width or height gives an empty surface.
void setWindowRect(Window& window, const RECT& rect) {
    window.rect = rect;
    int width = std::max<int>(rect.right - rect.left, 0);
    int height = std::max<int>(rect.bottom - rect.top, 0);
    const COLORREF fill = brushColour(window.background, 0xFFFFFF);
    resizeSurface(window.surface, width, height, fill);
    resizeOutputSurface(window, fill);
    int border = (window.style & WS_BORDER) ? 1 : 0;
    // The inner std::max keeps the rectangle from turning inside out. With a border, a width of
    // 240 gives 1 to 239, while a width of 1 gives 1 to 1, which is empty.
    window.clientArea =
        RECT{border, border, std::max(width - border, border), std::max(height - border, border)};
    drawBorder(window);
    // The old region was measured in the old client area, so it is dropped before the whole new
    // one is marked.
    window.update = RECT{};
    invalidateWindow(window, nullptr, true);
    markScreenStale();
}

// The client area is kept relative to the window's surface. A bordered window at (0, 26) has its
// client origin at (1, 27) on the screen.
RECT clientOnScreen(const Window& window) {
    return offsetRect(window.clientArea, window.rect.left, window.rect.top);
}

// The order of the WindowKind values is the stacking order, so rearranging the enum would restack
// the windows.
static int bandOf(WindowKind kind) {
    return static_cast<int>(kind);
}

// Puts the window on top of its own band. With an application, a menu bar and a taskbar in the
// list, a second application goes in right after the first.
static void placeInZOrder(Window& window) {
    auto& z = device().windowManager.zOrder;
    // Taking the handle out first keeps it from being listed twice when a window is raised again.
    z.erase(std::remove(z.begin(), z.end(), window.handle), z.end());
    auto position = z.begin();
    for (auto it = z.begin(); it != z.end(); ++it) {
        const Window* other = findWindow(*it);
        if (other && bandOf(other->kind) <= bandOf(window.kind)) position = it + 1;
    }
    z.insert(position, window.handle);
    markScreenStale();
}

// Only application windows become active; raising a box or menu leaves the active window as it
// was.
void raiseWindow(Window& window) {
    placeInZOrder(window);
    if (window.kind == WindowKind::application) device().windowManager.active = window.handle;
    invalidateTaskbar();
}

// The map owns the window, and the pointer returned stays valid until DestroyWindow erases the
// entry. The window is not in the z-order yet.
static Window* addWindow(WindowKind kind, DWORD style) {
    auto window = std::make_unique<Window>();
    window->handle = toHandle<HWND>(newHandleValue());
    window->kind = kind;
    window->style = style;
    Window* raw = window.get();
    device().windowManager.windows[handleValue(raw->handle)] = std::move(window);
    return raw;
}

// Unlike CreateWindowExW, this sends no WM_CREATE and does not change the active window.
Window* createSystemWindow(WindowKind kind, const RECT& rect, DWORD style, WNDPROC proc, HWND owner,
                           const std::wstring& title) {
    Window* window = addWindow(kind, style);
    window->proc = proc;
    window->owner = owner;
    window->title = title;
    window->background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    setWindowRect(*window, rect);
    window->visible = (style & WS_VISIBLE) != 0;
    placeInZOrder(*window);
    return window;
}

// A null rectangle means the whole client area. Anything outside it is cut off, and if nothing is
// left, both the region and the erase flag stay as they were.
void invalidateWindow(Window& window, const RECT* clientRect, bool erase) {
    RECT client{0, 0, window.clientArea.right - window.clientArea.left,
                window.clientArea.bottom - window.clientArea.top};
    RECT area = clientRect ? intersect(*clientRect, client) : client;
    if (rectEmpty(area)) return;
    // The region is one bounding rectangle: adding (50, 50, 60, 60) to (0, 0, 10, 10) gives (0, 0,
    // 60, 60).
    window.update = unite(window.update, area);
    // One request to erase holds until BeginPaint takes it, even if later calls ask for none.
    window.updateErase = window.updateErase || erase;
}

void invalidateBelow(const Window& above, const RECT& area) {
    for (HWND handle : device().windowManager.zOrder) {
        // The list runs bottom to top, so the walk ends at this window. It must therefore still be
        // in the list when this is called.
        if (handle == above.handle) break;
        Window* window = findWindow(handle);
        if (!window || !window->visible) continue;
        RECT client = clientOnScreen(*window);
        RECT covered = intersect(area, client);
        if (rectEmpty(covered)) continue;
        // From screen to client coordinates: with the client at (0, 26), the covered area (10, 36,
        // 20, 46) becomes (10, 10, 20, 20).
        RECT local = offsetRect(covered, -client.left, -client.top);
        invalidateWindow(*window, &local, true);
    }
}

void paintPendingWindows() {
    // Works on a copy because a WM_PAINT handler may raise, create or destroy windows and so
    // change the list. Each handle is looked up again for the same reason.
    std::vector<HWND> order = device().windowManager.zOrder;
    for (HWND handle : order) {
        Window* window = findWindow(handle);
        if (window && window->visible && !rectEmpty(window->update))
            SendMessageW(handle, WM_PAINT, 0, 0);
    }
}

// Searches from the top down, so the first hit is the window the user sees there. The border
// counts as part of the window.
Window* topWindowAt(int x, int y) {
    const auto& z = device().windowManager.zOrder;
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Window* window = findWindow(*it);
        if (window && window->visible && contains(window->rect, x, y)) return window;
    }
    return nullptr;
}

// Hidden windows count too; DestroyWindow uses this to choose the next active window.
Window* topApplicationWindow() {
    const auto& z = device().windowManager.zOrder;
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Window* window = findWindow(*it);
        if (window && window->kind == WindowKind::application) return window;
    }
    return nullptr;
}

}  // namespace platform

using namespace platform;

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    auto& classes = device().windowManager.classes;
    // A class name can be registered once; a second attempt gives 0 and keeps the first record.
    for (const auto& existing : classes)
        if (existing.name == windowClass->lpszClassName) return 0;
    classes.push_back(WindowClassRecord{windowClass->lpszClassName, windowClass->style,
                                        windowClass->lpfnWndProc, windowClass->hbrBackground,
                                        windowClass->hIcon});
    // The first class gets 0xC001, the second 0xC002.
    return static_cast<ATOM>(0xC000 + classes.size());
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID createParam) {
    if (!deviceRunning() || !className) return nullptr;
    const WindowClassRecord* windowClass = nullptr;
    for (const auto& candidate : device().windowManager.classes)
        if (candidate.name == className) windowClass = &candidate;
    if (!windowClass) return nullptr;

    RECT desktop = visibleDesktop();
    // A default x sets y as well, whatever y was passed.
    if (x == CW_USEDEFAULT) x = desktop.left, y = desktop.top;
    if (y == CW_USEDEFAULT) y = desktop.top;
    if (width == CW_USEDEFAULT) width = desktop.right - desktop.left;
    if (height == CW_USEDEFAULT) height = desktop.bottom - desktop.top;

    Window* window = addWindow(WindowKind::application, style);
    window->exStyle = exStyle;
    window->className = className;
    window->title = title ? title : L"";
    // The procedure and brush are copied into the window, so it no longer depends on the class
    // record, which may move if WM_CREATE registers another class.
    window->proc = windowClass->proc;
    window->background = windowClass->background;
    window->owner = parent;
    setWindowRect(*window, RECT{x, y, x + width, y + height});
    placeInZOrder(*window);
    // Kept apart from the pointer, which may be dangling once WM_CREATE has run.
    HWND handle = window->handle;
    shellWindowCreated(*window);

    // The fields follow CREATESTRUCTW's own order, with height before width and y before x.
    CREATESTRUCTW create{
        createParam, instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        title,       className, exStyle};
    LRESULT result = window->proc(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    window = findWindow(handle);
    // The procedure refuses creation by returning -1. The window is then destroyed in the usual
    // way, so it still gets WM_DESTROY.
    if (result == -1 || !window) {
        if (window) DestroyWindow(handle);
        return nullptr;
    }
    // The window is shown only after WM_CREATE has succeeded. Its client area is already marked
    // for painting by setWindowRect.
    if (style & WS_VISIBLE) {
        window->visible = true;
        raiseWindow(*window);
    }
    return handle;
}

// Returns whether the window was visible before, not whether the call worked. A command other than
// the three known ones is noted and treated as showing.
BOOL ShowWindow(HWND handle, int command) {
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (command != SW_HIDE && command != SW_SHOW && command != SW_SHOWNORMAL)
        noteUnimplementedValue("ShowWindow", "command", command, "SW_SHOW");
    window->visible = command != SW_HIDE;
    if (window->visible) {
        invalidateWindow(*window, nullptr, true);
        if (window->kind == WindowKind::application) raiseWindow(*window);
    } else {
        // What the window covered has to be painted again by the windows beneath it.
        invalidateBelow(*window, window->rect);
    }
    invalidateTaskbar();
    markScreenStale();
    return wasVisible;
}

BOOL UpdateWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    // Sends the message at once instead of waiting for paintPendingWindows, and sends nothing when
    // the region is empty.
    if (!rectEmpty(window->update)) SendMessageW(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL DestroyWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    // WM_DESTROY comes first, while the handle still works, so the procedure can use its window
    // one last time.
    window->proc(handle, WM_DESTROY, 0, 0);
    window = findWindow(handle);
    if (!window) return TRUE;
    // From here findWindow no longer finds the window, so a nested DestroyWindow on the same
    // handle returns FALSE.
    window->destroyed = true;
    // The menu bar of this window goes with it.
    std::vector<HWND> bars;
    for (auto& [value, other] : device().windowManager.windows)
        if (!other->destroyed && other->owner == handle && other->kind == WindowKind::menuBar)
            bars.push_back(other->handle);
    // The bars are collected first because each call erases from the map the loop above walks.
    for (HWND bar : bars)
        DestroyWindow(bar);
    WindowManager& manager = device().windowManager;
    if (manager.capture == handle) manager.capture = nullptr;
    // Must come before the handle leaves the z-order: invalidateBelow stops at this handle and
    // would otherwise go on to the windows above it.
    if (window->visible) invalidateBelow(*window, window->rect);
    auto& z = manager.zOrder;
    z.erase(std::remove(z.begin(), z.end(), handle), z.end());
    if (manager.active == handle) {
        Window* next = topApplicationWindow();
        manager.active = next ? next->handle : nullptr;
    }
    if (window->kind == WindowKind::application) shellWindowDestroyed(*window);
    invalidateTaskbar();
    markScreenStale();
    // This frees the Window, so it comes after the last use of the pointer.
    manager.windows.erase(handleValue(handle));
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            // F10 enters the menu bar from the keyboard.
            if (wParam == VK_F10) openMenuBarFromKeyboard(window);
            return 0;
        case WM_SYSKEYUP:
            // So does Alt pressed and released alone.
            if (wParam == VK_MENU && device().messageQueue.lastKeyDown == VK_MENU) {
                // Cleared so that another release without a new key press does not open the menu
                // bar again.
                device().messageQueue.lastKeyDown = 0;
                openMenuBarFromKeyboard(window);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Nothing is drawn beyond the background, but BeginPaint empties the update region;
            // otherwise paintPendingWindows would send WM_PAINT again on each pass.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            // There is nothing to do here, as BeginPaint fills the background itself.
            return 1;
        case WM_QUERYENDSESSION:
            return TRUE;  // the session may end
        default:
            return 0;
    }
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    Window* window = findWindow(handle);
    if (!window || !rect) return FALSE;
    *rect = RECT{0, 0, window->clientArea.right - window->clientArea.left,
                 window->clientArea.bottom - window->clientArea.top};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Window* window = findWindow(handle);
    if (!window || !point) return FALSE;
    const RECT client = clientOnScreen(*window);
    point->x += client.left;
    point->y += client.top;
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    Window* window = findWindow(handle);
    if (!window || !rect) return FALSE;
    *rect = window->rect;
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    // Copied before setWindowRect overwrites it, so that the windows below can repaint the place
    // left behind.
    RECT old = window->rect;
    setWindowRect(*window, RECT{x, y, x + width, y + height});
    invalidateBelow(*window, old);
    // WM_SIZE gives the new size of the client area, inside any border.
    const RECT& client = window->clientArea;
    SendMessageW(handle, WM_SIZE, 0,
                 MAKELPARAM(client.right - client.left, client.bottom - client.top));
    return TRUE;
}

// Still TRUE while WM_DESTROY is being handled, and FALSE once the window is marked destroyed.
BOOL IsWindow(HWND handle) {
    return findWindow(handle) ? TRUE : FALSE;
}
