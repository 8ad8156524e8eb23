// Handles, rectangles and surfaces: the plain records every area of the stand-in draws and
// keeps its windows with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/winapi.h"

namespace platform {

// Every handle is a distinct number, a multiple of 16, so that the low bits stay free (the
// shell passes window handles with the low bit set).
std::uintptr_t newHandleValue();
template <typename Handle>
Handle toHandle(std::uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}
template <typename Handle>
std::uintptr_t handleValue(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

inline bool rectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}
inline RECT unite(const RECT& a, const RECT& b) {
    if (rectEmpty(a)) return b;
    if (rectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
inline RECT offsetRect(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline bool contains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Pixels as 0x00BBGGRR, row by row.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
void resizeSurface(Surface& surface, int width, int height, COLORREF fill);
// Fills `rect` clipped to `clip` and to the surface (the caller marks the screen stale), and
// returns the part of it whose pixels changed: the rows that did not have the colour (empty
// when none).
RECT fillSurfaceRect(Surface& surface, const RECT& rect, const RECT& clip, COLORREF colour);

}  // namespace platform
