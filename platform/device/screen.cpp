// The device screen: surfaces, the composition of the windows in z-order into the screen,
// and the fixed geometry of the shell (taskbar, menu bar, input panel).
#include <algorithm>
#include <cwchar>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

static long long areaOf(const RECT& r) {
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

static bool within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

void StaleArea::add(const RECT& area) {
    if (whole || rectEmpty(area)) return;
    for (int i = 0; i < count; ++i)
        if (within(area, areas[i])) return;
    // Areas the new one covers go (a key drawn inside, then drawn whole): none is composed twice.
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!within(areas[i], area)) areas[kept++] = areas[i];
    count = kept;
    if (count == kCapacity) {
        // Full: the new area joins the one whose bounding rectangle with it grows least, so that
        // far-apart areas (two text lines, a key) do not become one large rectangle.
        int best = 0;
        long long bestGrowth = 0;
        for (int i = 0; i < count; ++i) {
            const long long growth = areaOf(unite(areas[i], area)) - areaOf(areas[i]);
            if (i == 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        areas[best] = unite(areas[best], area);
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

// A narrow rectangle (a line of a pen, a border) is copied pixel by pixel, row by row: a call to
// copy a pixel or two costs more than the pixels.
constexpr int kNarrowRun = 16;

// Stores `colour` into `count` pixels: with the C library's wide-character fill where a wide
// character is a pixel's size and the library picks the widest stores the processor has (glibc),
// else four at a time where the processor allows.
static void fillRow(std::uint32_t* row, int count, std::uint32_t colour) {
#ifdef __GLIBC__
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
        std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(colour),
                     static_cast<std::size_t>(count));
        return;
    }
#endif
    int x = 0;
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
    for (; x < count; ++x)
        row[x] = colour;
}

// Fills the row from its first pixel that is not `colour` on; false when there is none. The
// pixels are compared sixteen, then four at a time where the processor allows.
static bool fillChangedRow(std::uint32_t* row, int count, std::uint32_t colour) {
    int x = 0;
#ifdef __SSE2__
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    const auto same = [&](int at) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)), four);
    };
    while (x + 16 <= count &&
           _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(same(x), same(x + 4)),
                                           _mm_and_si128(same(x + 8), same(x + 12)))) == 0xFFFF)
        x += 16;
    while (x + 4 <= count && _mm_movemask_epi8(same(x)) == 0xFFFF)
        x += 4;
#endif
    while (x < count && row[x] == colour)
        ++x;
    if (x == count) return false;
    fillRow(row + x, count - x, colour);
    return true;
}

RECT fillSurfaceRect(Surface& surface, const RECT& rect, const RECT& clip, COLORREF colour) {
    const RECT area = intersect(intersect(rect, clip), RECT{0, 0, surface.width, surface.height});
    if (rectEmpty(area)) return RECT{};
    const int width = area.right - area.left;
    // A row that already has the colour is only read: a text area filled again over a few lines
    // of text changes those rows alone, and only they need composing.
    int firstChanged = area.bottom, lastChanged = area.top - 1;
    std::uint32_t* row =
        surface.pixels.data() + static_cast<std::ptrdiff_t>(area.top) * surface.width + area.left;
    for (int y = area.top; y < area.bottom; ++y, row += surface.width) {
        if (!fillChangedRow(row, width, colour)) continue;
        firstChanged = std::min(firstChanged, y);
        lastChanged = y;
    }
    if (lastChanged < firstChanged) return RECT{};
    return RECT{area.left, firstChanged, area.right, lastChanged + 1};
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

// The visible windows bottom to top, looked up once for all the areas of one composition.
static std::vector<const Window*> visibleWindows() {
    std::vector<const Window*> shown;
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (window && window->visible) shown.push_back(window);
    }
    return shown;
}

// Composes the windows bottom to top into `area` of the screen at the image's scale (`toImage`
// maps screen coordinates to its pixels); `image` holds the part whose top left is at `origin`.
template <typename Map>
static void composeArea(Surface& image, POINT origin, const RECT& area, Map toImage,
                        const Surface Window::*surface, const std::vector<const Window*>& shown) {
    if (rectEmpty(area)) return;
    bool covered = false;  // by one window, so the desktop does not show
    for (const Window* window : shown) {
        const RECT& r = window->rect;
        covered = covered || (toImage(r.left) <= area.left && toImage(r.top) <= area.top &&
                              toImage(r.right) >= area.right && toImage(r.bottom) >= area.bottom);
    }
    if (!covered) {
        const RECT inImage = offsetRect(area, -origin.x, -origin.y);
        fillSurfaceRect(image, inImage, inImage, kDesktopColour);
    }
    for (const Window* window : shown)
        blit(image, origin, window->*surface,
             POINT{toImage(window->rect.left), toImage(window->rect.top)}, area);
}

// Composes `image` (`toImage` maps screen coordinates to its pixels) where it is stale.
template <typename Map>
static void compose(Surface& image, StaleArea& stale, int width, int height, Map toImage,
                    const Surface Window::*surface) {
    const bool sized = image.width == width && image.height == height;
    if (!sized) resizeSurface(image, width, height, kDesktopColour);
    const RECT all{0, 0, width, height};
    const std::vector<const Window*> shown = visibleWindows();
    if (!sized || stale.whole) {
        composeArea(image, POINT{}, all, toImage, surface, shown);
    } else {
        for (int i = 0; i < stale.count; ++i) {
            const RECT& a = stale.areas[i];
            composeArea(image, POINT{},
                        intersect(RECT{toImage(a.left), toImage(a.top), toImage(a.right),
                                       toImage(a.bottom)},
                                  all),
                        toImage, surface, shown);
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
    const std::vector<const Window*> shown = visibleWindows();
    if (outputScaled())
        composeArea(into, POINT{part.left, part.top}, part, toOutput, &Window::output, shown);
    else
        composeArea(
            into, POINT{part.left, part.top}, part, [](int v) { return v; }, &Window::surface,
            shown);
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
