// The conformance tests' host on Linux: the stand-in's headless device.
#include "platform/device/device.h"
#include "tests/conformance/conformance.h"

namespace conformance {

void startHost() {
    platform::deviceStart(platform::DeviceOptions{});
}

void stopHost() {
    platform::deviceStop();
}

COLORREF clientPixel(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return platform::devicePixel(p.x, p.y);
}

}  // namespace conformance
