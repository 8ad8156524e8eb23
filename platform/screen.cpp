// The device screen: surfaces, the composition of the windows in z-order into the screen,
// and the fixed geometry of the shell (taskbar, menu bar, input panel).
#include <algorithm>

#include "platform/device_record.h"
#include "platform/output_scale.h"

namespace platform {

// The device-size screen and the scaled output are composed separately, so each has its own stale
// mark that only its own composition clears. The unpresented flag is separate again: it stays set
// until a backend has been given the picture.
void markScreenStale() {
    ScreenState& state = device().screen;
    state.screenStale.whole = true;
    state.outputStale.whole = true;
    state.unpresented = true;
}

void markWindowAreaStale(const Window& window, const RECT& surfaceRect) {
    // Shifts the surface's own coordinates to the screen's. An empty change returns here, before
    // it can cause a needless present.
    const RECT area = offsetRect(surfaceRect, window.rect.left, window.rect.top);
    if (rectEmpty(area)) return;
    ScreenState& state = device().screen;
    state.screenStale.area = unite(state.screenStale.area, area);
    state.outputStale.area = unite(state.outputStale.area, area);
    state.unpresented = true;
}

void presentScreen() {
    ScreenState& state = device().screen;
    DeviceBackend* backend = currentBackend();
    // With no backend the flag stays set, so the picture is still due once there is one.
    if (!backend || !state.unpresented) return;
    backend->present(composedOutput());
    state.unpresented = false;
}

// Old pixels are discarded, not rescaled. Negative sizes become zero and leave an empty buffer.
void resizeSurface(Surface& surface, int width, int height, COLORREF fill) {
    surface.width = std::max(width, 0);
    surface.height = std::max(height, 0);
    surface.pixels.assign(static_cast<std::size_t>(surface.width) * surface.height, fill);
}

void fillSurfaceRect(Surface& surface, const RECT& rect, const RECT& clip, COLORREF colour) {
    // Clipping to the surface bounds keeps the row iterators below inside the pixel buffer,
    // whatever rectangle the caller passes.
    RECT area = intersect(intersect(rect, clip), RECT{0, 0, surface.width, surface.height});
    if (rectEmpty(area)) return;
    for (int y = area.top; y < area.bottom; ++y) {
        auto row = surface.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface.width;
        std::fill(row + area.left, row + area.right, colour);
    }
}

// Copies what lies within `area` of `from`, whose top left corner is at `place` on the screen.
static void blit(Surface& screen, const Surface& from, POINT place, const RECT& area) {
    const RECT rect{place.x, place.y, place.x + from.width, place.y + from.height};
    const RECT part = intersect(rect, area);
    for (int y = part.top; y < part.bottom; ++y) {
        // Source offsets count from the window's corner: with the window at x = 30 and the part
        // starting at x = 50, copying starts at source column 20. Nothing here checks the screen's
        // bounds, so `area` must already lie within them, as compose ensures.
        const std::uint32_t* row = from.pixels.data() +
                                   static_cast<std::size_t>(y - rect.top) * from.width +
                                   (part.left - rect.left);
        std::copy(
            row, row + (part.right - part.left),
            screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width + part.left);
    }
}

// Composes the windows bottom to top into `image` (`toImage` maps screen coordinates to the
// image's pixels), over the stale part only unless all of it is stale.
template <typename Map>
static void compose(Surface& image, StaleArea& stale, int width, int height, Map toImage,
                    const Surface Window::*surface) {
    const bool sized = image.width == width && image.height == height;
    if (!sized) resizeSurface(image, width, height, kDesktopColour);
    RECT area{0, 0, width, height};
    // A freshly sized image holds only desktop colour, so it needs every window drawn, however
    // small the stale part.
    if (sized && !stale.whole)
        area = intersect(RECT{toImage(stale.area.left), toImage(stale.area.top),
                              toImage(stale.area.right), toImage(stale.area.bottom)},
                         area);
    // Reset before the empty check, so a stale area wholly off the screen does not stay pending
    // for later calls.
    stale = StaleArea{false, RECT{}};
    if (rectEmpty(area)) return;
    // Clears first, so places that a moved or hidden window no longer covers lose its old pixels.
    fillSurfaceRect(image, area, area, kDesktopColour);
    // Later windows overwrite earlier ones, so zOrder must run from bottom to top.
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (window && window->visible)
            blit(image, window->*surface,
                 POINT{toImage(window->rect.left), toImage(window->rect.top)}, area);
    }
}

static bool isStale(const StaleArea& stale) {
    return stale.whole || !rectEmpty(stale.area);
}

const Surface& composedScreen() {
    ScreenState& state = device().screen;
    if (isStale(state.screenStale)) {
        const DeviceOptions& options = deviceOptions();
        compose(
            state.screen, state.screenStale, options.width, options.height, [](int v) { return v; },
            &Window::surface);
    }
    return state.screen;
}

const Surface& composedOutput() {
    // Unscaled, the device screen itself is the output. Otherwise the windows' own output surfaces
    // are composed, not an enlarged copy of the finished screen.
    if (!outputScaled()) return composedScreen();
    ScreenState& state = device().screen;
    if (isStale(state.outputStale)) {
        const DeviceOptions& options = deviceOptions();
        compose(state.output, state.outputStale, toOutput(options.width), toOutput(options.height),
                toOutput, &Window::output);
    }
    return state.output;
}

RECT inputPanelRect() {
    const DeviceOptions& options = deviceOptions();
    int bottom = options.height - kMenuBarHeight;
    return RECT{0, bottom - kInputPanelHeight, options.width, bottom};
}

RECT visibleDesktop() {
    const DeviceOptions& options = deviceOptions();
    // With the panel down the area runs to the screen's bottom edge, including the menu bar's
    // strip.
    if (inputPanelUp()) return RECT{0, kTaskbarHeight, options.width, inputPanelRect().top};
    return RECT{0, kTaskbarHeight, options.width, options.height};
}

}  // namespace platform
