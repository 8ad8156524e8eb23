// The conformance tests' host on Windows: the system itself, nothing to start.
#include "tests/conformance/conformance.h"

namespace conformance {

void startHost() {}

void stopHost() {}

COLORREF clientPixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
}

}  // namespace conformance
