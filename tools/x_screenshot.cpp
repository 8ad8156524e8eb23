// Not a test: writes the root window of an X display as a PNG file, for a person to look at
// the real window (x_screenshot DISPLAY FILE).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/device/png_file.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_screenshot DISPLAY FILE\n");
        return 2;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (!display) {
        std::fprintf(stderr, "x_screenshot: cannot open display %s\n", argv[1]);
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return 1;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width) * attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            unsigned long rgb = XGetPixel(image, x, y);  // 0x00RRGGBB on a 24-bit screen
            pixels.push_back(static_cast<std::uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) |
                                                        ((rgb & 0xFF) << 16)));
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return platform::writePng(argv[2], attributes.width, attributes.height, pixels) ? 0 : 1;
}
