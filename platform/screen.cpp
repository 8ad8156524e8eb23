// The device screen: surfaces, the composition of the windows in z-order into the screen,
// and the fixed geometry of the shell (taskbar, menu bar, input panel).
#include <algorithm>

#include "platform/device_record.h"

namespace platform {

void markScreenStale() {
    device().screen.stale = true;
    device().screen.unpresented = true;
}

void presentScreen() {
    ScreenState& state = device().screen;
    DeviceBackend* backend = currentBackend();
    if (!backend || !state.unpresented) return;
    backend->present(composedScreen());
    state.unpresented = false;
}

void resizeSurface(Surface& surface, int width, int height, COLORREF fill) {
    surface.width = std::max(width, 0);
    surface.height = std::max(height, 0);
    surface.pixels.assign(static_cast<std::size_t>(surface.width) * surface.height, fill);
}

void fillSurfaceRect(Surface& surface, const RECT& rect, const RECT& clip, COLORREF colour) {
    RECT area = intersect(intersect(rect, clip), RECT{0, 0, surface.width, surface.height});
    if (rectEmpty(area)) return;
    for (int y = area.top; y < area.bottom; ++y) {
        auto row = surface.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface.width;
        std::fill(row + area.left, row + area.right, colour);
    }
    markScreenStale();
}

static void blitWindow(Surface& screen, const Window& window) {
    RECT area = intersect(window.rect, RECT{0, 0, screen.width, screen.height});
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from =
            window.surface.pixels.data() +
            static_cast<std::size_t>(y - window.rect.top) * window.surface.width +
            (area.left - window.rect.left);
        std::copy(
            from, from + (area.right - area.left),
            screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width + area.left);
    }
}

const Surface& composedScreen() {
    ScreenState& state = device().screen;
    if (!state.stale) return state.screen;
    const DeviceOptions& options = deviceOptions();
    if (state.screen.width != options.width || state.screen.height != options.height)
        resizeSurface(state.screen, options.width, options.height, kDesktopColour);
    std::fill(state.screen.pixels.begin(), state.screen.pixels.end(), kDesktopColour);
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (window && window->visible) blitWindow(state.screen, *window);
    }
    state.stale = false;
    return state.screen;
}

RECT inputPanelRect() {
    const DeviceOptions& options = deviceOptions();
    int bottom = options.height - kMenuBarHeight;
    return RECT{0, bottom - kInputPanelHeight, options.width, bottom};
}

RECT visibleDesktop() {
    const DeviceOptions& options = deviceOptions();
    if (inputPanelUp()) return RECT{0, kTaskbarHeight, options.width, inputPanelRect().top};
    return RECT{0, kTaskbarHeight, options.width, options.height};
}

}  // namespace platform
