// The desktop's scale factor, the window manager's frame and the window's place, through
// Xlib on X11 (SDL tells neither Xft.dpi nor the frame before the window is shown), through
// SDL elsewhere.
#include "platform/device/sdl/sdl_desktop_geometry.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

// SDL's system window header brings in Xlib; its macros (None, Bool, Status) come last.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace platform::sdl {

namespace {

constexpr double kBaseDpi = 96.0;

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<X11Window> x11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// "Xft.dpi:\t192" in the resource string the server had when SDL connected.
double xftDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr) return 0;
    std::string_view text(resources);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        constexpr std::string_view key = "Xft.dpi:";
        if (line.substr(0, key.size()) != key) continue;
        const std::string value(line.substr(key.size()));
        const double dpi = std::strtod(value.c_str(), nullptr);
        if (dpi > 0 && dpi < 2000) return dpi;
    }
    return 0;
}

// A 32-bit CARDINAL[4] property of the window, or of the root when `window` is 0.
bool cardinals(const X11Window& x, Window window, const char* name, long (&values)[4]) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(x.display, name, False);
    if (XGetWindowProperty(x.display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success)
        return false;
    const bool found = data != nullptr && format == 32 && count == 4;
    if (found) std::memcpy(values, data, sizeof values);
    if (data) XFree(data);
    return found;
}

// Whether the running window manager lists the atom among those it supports.
bool managerSupports(const X11Window& x, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Window root = DefaultRootWindow(x.display);
    if (XGetWindowProperty(x.display, root, XInternAtom(x.display, "_NET_SUPPORTED", False), 0,
                           4096, False, XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return false;
    bool supported = false;
    const Atom wanted = XInternAtom(x.display, name, False);
    if (data != nullptr && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            supported = supported || reinterpret_cast<Atom*>(data)[i] == wanted;
    if (data) XFree(data);
    return supported;
}

}  // namespace

double desktopScaleFactor(SDL_Window* window) {
    if (auto x = x11Of(window))
        if (const double dpi = xftDpi(x->display); dpi > 0) return dpi / kBaseDpi;
    if (const char* gdk = std::getenv("GDK_SCALE")) {
        const int scale = std::atoi(gdk);
        if (scale >= 1 && scale <= 16) return scale;
    }
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &diagonal, &horizontal, &vertical) ==
            0 &&
        horizontal > 0 && horizontal < 2000)
        return horizontal / kBaseDpi;
    return 1.0;
}

FrameExtents frameExtents(SDL_Window* window) {
    FrameExtents frame;
    auto x = x11Of(window);
    if (!x) {
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right);
        return frame;
    }
    if (!managerSupports(*x, "_NET_REQUEST_FRAME_EXTENTS")) return frame;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x->window;
    request.xclient.message_type = XInternAtom(x->display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(x->display, DefaultRootWindow(x->display), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(x->display);
    long values[4] = {};  // left, right, top, bottom
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!cardinals(*x, x->window, "_NET_FRAME_EXTENTS", values) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame = FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                         static_cast<int>(values[2]), static_cast<int>(values[3])};
    return frame;
}

void placeBeforeShowing(SDL_Window* window, int left, int top, const FrameExtents& frame) {
    auto x = x11Of(window);
    if (!x) {
        SDL_SetWindowPosition(window, left + frame.left, top + frame.top);
        return;
    }
    // The window manager puts the frame's corner where the window asks to be (the window's
    // gravity is north-west), with the position given by the user: not placed by its own rule.
    XMoveWindow(x->display, x->window, left, top);
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    if (hints != nullptr) {
        XGetWMNormalHints(x->display, x->window, hints, &supplied);
        hints->flags |= USPosition | PPosition;
        hints->flags &= ~PWinGravity;
        hints->x = left;
        hints->y = top;
        XSetWMNormalHints(x->display, x->window, hints);
        XFree(hints);
    }
    XFlush(x->display);
}

std::optional<std::pair<int, int>> insidePosition(SDL_Window* window) {
    auto x = x11Of(window);
    if (!x) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(window, &left, &top);
        return std::pair{left, top};
    }
    int left = 0, top = 0;
    Window child = 0;
    if (!XTranslateCoordinates(x->display, x->window, DefaultRootWindow(x->display), 0, 0, &left,
                               &top, &child))
        return std::nullopt;
    return std::pair{left, top};
}

}  // namespace platform::sdl
