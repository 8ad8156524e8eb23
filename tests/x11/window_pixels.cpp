// Window pixels through XGetImage.
#include "tests/x11/window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11_test {

namespace {

// A request about a window that is gone (or a point outside it) is refused with an error;
// the default handler would end the test program.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

std::optional<std::uint32_t> windowPixel(const std::string& display, unsigned long window, int x,
                                         int y) {
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr) return std::nullopt;
    auto* previous = XSetErrorHandler(ignoreError);
    std::optional<std::uint32_t> colour;
    if (XImage* image = XGetImage(server, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
        colour = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XSync(server, False);
    XSetErrorHandler(previous);
    XCloseDisplay(server);
    return colour;
}

}  // namespace x11_test
