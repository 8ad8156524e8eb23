// The device screen: surfaces, the composition of the windows in z-order into the screen,
// and the fixed geometry of the shell (taskbar, menu bar, input panel).
#include <algorithm>

#include "platform/device_record.h"
#include "platform/output_scale.h"

namespace platform {

void markScreenStale() {
    device().screen.stale = true;
    device().screen.outputStale = true;
    device().screen.unpresented = true;
}

void presentScreen() {
    ScreenState& state = device().screen;
    DeviceBackend* backend = currentBackend();
    if (!backend || !state.unpresented) return;
    backend->present(composedOutput());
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

// Copies `from`, whose top left corner lies at `place` on the screen, onto the screen.
static void blit(Surface& screen, const Surface& from, POINT place) {
    RECT rect{place.x, place.y, place.x + from.width, place.y + from.height};
    RECT area = intersect(rect, RECT{0, 0, screen.width, screen.height});
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* row = from.pixels.data() +
                                   static_cast<std::size_t>(y - rect.top) * from.width +
                                   (area.left - rect.left);
        std::copy(
            row, row + (area.right - area.left),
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
        if (window && window->visible)
            blit(state.screen, window->surface, POINT{window->rect.left, window->rect.top});
    }
    state.stale = false;
    return state.screen;
}

const Surface& composedOutput() {
    if (!outputScaled()) return composedScreen();
    ScreenState& state = device().screen;
    if (!state.outputStale) return state.output;
    const DeviceOptions& options = deviceOptions();
    const int width = toOutput(options.width), height = toOutput(options.height);
    if (state.output.width != width || state.output.height != height)
        resizeSurface(state.output, width, height, kDesktopColour);
    std::fill(state.output.pixels.begin(), state.output.pixels.end(), kDesktopColour);
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (window && window->visible)
            blit(state.output, window->output,
                 POINT{toOutput(window->rect.left), toOutput(window->rect.top)});
    }
    state.outputStale = false;
    return state.output;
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
