// The output scale and the mapping of device coordinates to output pixels and back.
#include "platform/device/output_scale.h"

#include <algorithm>
#include <climits>

#include "platform/device/device_record.h"

namespace platform {

namespace {

// Floor division, also for negative coordinates (windows may lie partly off the screen).
long long floorDivide(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

int outputScaleTenths() {
    return device().screen.scaleTenths;
}

bool outputScaled() {
    return outputScaleTenths() != kScaleStepsPerUnit;
}

void setOutputScale(int tenths) {
    tenths = std::max(tenths, kScaleStepsPerUnit);
    ScreenState& screen = device().screen;
    if (tenths == screen.scaleTenths) return;
    screen.scaleTenths = tenths;
    // Each window is laid out afresh, which sizes its output surface and asks it to paint.
    for (auto& [handle, window] : device().windowManager.windows)
        if (!window->destroyed) setWindowRect(*window, window->rect);
    markScreenStale();
}

int toOutput(int v) {
    constexpr long long steps = kScaleStepsPerUnit;
    return clampToInt(
        floorDivide(2 * static_cast<long long>(v) * outputScaleTenths() + steps, 2 * steps));
}

int fromOutput(int p) {
    int d = clampToInt(
        floorDivide(static_cast<long long>(p) * kScaleStepsPerUnit, outputScaleTenths()));
    while (toOutput(d + 1) <= p)
        ++d;
    while (toOutput(d) > p)
        --d;
    return d;
}

RECT outputRectOf(const Window& window, const RECT& r) {
    const LONG left = window.rect.left, top = window.rect.top;
    const int originX = toOutput(left), originY = toOutput(top);
    return RECT{toOutput(left + r.left) - originX, toOutput(top + r.top) - originY,
                toOutput(left + r.right) - originX, toOutput(top + r.bottom) - originY};
}

void resizeOutputSurface(Window& window, COLORREF fill) {
    if (!outputScaled()) {
        window.output = Surface{};
        return;
    }
    RECT all = outputRectOf(window, RECT{0, 0, window.surface.width, window.surface.height});
    resizeSurface(window.output, all.right, all.bottom, fill);
}

void fillWindowRect(Window& window, const RECT& rect, const RECT& clip, COLORREF colour) {
    const RECT changed = fillSurfaceRect(window.surface, rect, clip, colour);
    if (!outputScaled()) {
        markWindowAreaStale(window, changed);
        return;
    }
    // The output's pixels may change where the device's do not (text drawn there at full
    // resolution): the whole area is composed again.
    markWindowAreaStale(window, intersect(rect, clip));
    fillSurfaceRect(window.output, outputRectOf(window, rect), outputRectOf(window, clip), colour);
}

}  // namespace platform
