// What a window shows, read back from the X server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace x11_test {

// The colour at (x, y) of the window's contents as 0xRRGGBB (a 24-bit screen); nothing when
// the window or the point is not there.
std::optional<std::uint32_t> windowPixel(const std::string& display, unsigned long window, int x,
                                         int y);

}  // namespace x11_test
