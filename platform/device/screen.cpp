// The device screen: surfaces, the composition of the windows in z-order into the screen,
// and the fixed geometry of the shell (taskbar, menu bar, input panel).
#include <algorithm>

#include "platform/device/device_record.h"
#include "platform/device/output_scale.h"

namespace platform {

void markScreenStale() {
    ScreenState& state = device().screen;
    state.screenStale.whole = true;
    state.outputStale.whole = true;
    state.unpresentedArea.whole = true;
    state.unpresented = true;
}

void StaleArea::add(const RECT& area) {
    if (whole || rectEmpty(area)) return;
    for (int i = 0; i < count; ++i) {
        RECT& known = areas[i];
        if (area.left >= known.left && area.top >= known.top && area.right <= known.right &&
            area.bottom <= known.bottom)
            return;
    }
    if (count == kCapacity) {
        for (int i = 1; i < count; ++i)
            areas[0] = unite(areas[0], areas[i]);
        areas[0] = unite(areas[0], area);
        count = 1;
        return;
    }
    areas[count++] = area;
}

void markWindowAreaStale(const Window& window, const RECT& surfaceRect) {
    const RECT area = offsetRect(surfaceRect, window.rect.left, window.rect.top);
    if (rectEmpty(area)) return;
    ScreenState& state = device().screen;
    state.screenStale.add(area);
    state.outputStale.add(area);
    state.unpresentedArea.add(area);
    state.unpresented = true;
}

void presentScreen() {
    ScreenState& state = device().screen;
    DeviceBackend* backend = currentBackend();
    if (!backend || !state.unpresented) return;
    backend->present(state.unpresentedArea);
    state.unpresented = false;
    state.unpresentedArea = StaleArea{};
    state.unpresentedArea.whole = false;
}

void resizeSurface(Surface& surface, int width, int height, COLORREF fill) {
    surface.width = std::max(width, 0);
    surface.height = std::max(height, 0);
    surface.pixels.assign(static_cast<std::size_t>(surface.width) * surface.height, fill);
}

// A narrow rectangle (a line of a pen, a border) is filled or copied pixel by pixel, row by row:
// a call to copy a pixel or two costs more than the pixels.
constexpr int kNarrowRun = 16;

void fillSurfaceRect(Surface& surface, const RECT& rect, const RECT& clip, COLORREF colour) {
    RECT area = intersect(intersect(rect, clip), RECT{0, 0, surface.width, surface.height});
    if (rectEmpty(area)) return;
    const auto rowStart = [&surface, &area](int y) {
        return surface.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface.width + area.left;
    };
    const int width = area.right - area.left;
    if (width <= kNarrowRun) {
        for (int y = area.top; y < area.bottom; ++y) {
            const auto row = rowStart(y);
            for (int x = 0; x < width; ++x)
                row[x] = colour;
        }
        return;
    }
    // One row filled, the others copied from it: the copy runs at memory speed.
    const auto first = rowStart(area.top);
    std::fill(first, first + width, colour);
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::copy(first, first + width, rowStart(y));
}

// Copies what lies within `area` of `from`, whose top left corner is at `place` on the screen,
// to `image`, which holds the part of the screen whose top left corner is at `origin`.
static void blit(Surface& image, POINT origin, const Surface& from, POINT place, const RECT& area) {
    const RECT rect{place.x, place.y, place.x + from.width, place.y + from.height};
    const RECT part = intersect(rect, area);
    const int width = part.right - part.left;
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint32_t* row = from.pixels.data() +
                                   static_cast<std::size_t>(y - rect.top) * from.width +
                                   (part.left - rect.left);
        const auto to = image.pixels.begin() +
                        static_cast<std::ptrdiff_t>(y - origin.y) * image.width +
                        (part.left - origin.x);
        if (width <= kNarrowRun) {
            for (int x = 0; x < width; ++x)
                to[x] = row[x];
        } else {
            std::copy(row, row + width, to);
        }
    }
}

// Composes the windows bottom to top into `area` of the screen at the image's scale (`toImage`
// maps screen coordinates to its pixels); `image` holds the part whose top left is at `origin`.
template <typename Map>
static void composeArea(Surface& image, POINT origin, const RECT& area, Map toImage,
                        const Surface Window::*surface) {
    if (rectEmpty(area)) return;
    bool covered = false;  // by one window, so the desktop does not show
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (!window || !window->visible) continue;
        const RECT& r = window->rect;
        covered = covered || (toImage(r.left) <= area.left && toImage(r.top) <= area.top &&
                              toImage(r.right) >= area.right && toImage(r.bottom) >= area.bottom);
    }
    if (!covered) {
        const RECT inImage = offsetRect(area, -origin.x, -origin.y);
        fillSurfaceRect(image, inImage, inImage, kDesktopColour);
    }
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (window && window->visible)
            blit(image, origin, window->*surface,
                 POINT{toImage(window->rect.left), toImage(window->rect.top)}, area);
    }
}

// Composes `image` (`toImage` maps screen coordinates to its pixels) where it is stale.
template <typename Map>
static void compose(Surface& image, StaleArea& stale, int width, int height, Map toImage,
                    const Surface Window::*surface) {
    const bool sized = image.width == width && image.height == height;
    if (!sized) resizeSurface(image, width, height, kDesktopColour);
    const RECT all{0, 0, width, height};
    if (!sized || stale.whole) {
        composeArea(image, POINT{}, all, toImage, surface);
    } else {
        for (int i = 0; i < stale.count; ++i) {
            const RECT& a = stale.areas[i];
            composeArea(image, POINT{},
                        intersect(RECT{toImage(a.left), toImage(a.top), toImage(a.right),
                                       toImage(a.bottom)},
                                  all),
                        toImage, surface);
        }
    }
    stale = StaleArea{};
    stale.whole = false;
}

static bool isStale(const StaleArea& stale) {
    return stale.whole || stale.count > 0;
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
    if (!outputScaled()) return composedScreen();
    ScreenState& state = device().screen;
    if (isStale(state.outputStale)) {
        const DeviceOptions& options = deviceOptions();
        compose(state.output, state.outputStale, toOutput(options.width), toOutput(options.height),
                toOutput, &Window::output);
    }
    return state.output;
}

void composeOutputPart(const RECT& area, Surface& into) {
    const DeviceOptions& options = deviceOptions();
    const RECT part =
        intersect(area, RECT{0, 0, toOutput(options.width), toOutput(options.height)});
    into.width = std::max<int>(part.right - part.left, 0);
    into.height = std::max<int>(part.bottom - part.top, 0);
    // Every pixel is written below: the desktop where no one window covers the part, then the
    // windows over it.
    into.pixels.resize(static_cast<std::size_t>(into.width) * into.height);
    if (outputScaled())
        composeArea(into, POINT{part.left, part.top}, part, toOutput, &Window::output);
    else
        composeArea(
            into, POINT{part.left, part.top}, part, [](int v) { return v; }, &Window::surface);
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
