// Loading and driving the accessibility module. Provides: the bus check, the module found by
// name in the device's module folders, the host calls it makes (the tree, presses, extents on
// the desktop). Leaves out: Wayland's own accessibility (the bus check uses X11 or the
// environment only).
#include "platform/device/sdl/sdl_accessibility.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/a11y/atk_module.h"
#include "platform/a11y/bus_probe.h"
#include "platform/device/device_record.h"
#include "platform/device/modules.h"
#include "platform/device/output_scale.h"

// Last: Xlib's macros (TRUE, FALSE, None) would clash with the platform's names above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::sdl {

namespace {

inline constexpr char kModuleFile[] = "platform_atk.so";

struct AccessibilityState {
    void* library = nullptr;
    const AtkModule* module = nullptr;
    SDL_Window* window = nullptr;
    int displayFd = -1;  // the X connection, which SDL's events arrive on
    SDL_Rect shown{};
    bool stale = true;
};

AccessibilityState& state() {
    static AccessibilityState* record = new AccessibilityState();
    return *record;
}

// The name assistive tools list the program under: its top window's title.
AccessibleNode snapshot() {
    const Window* top = topApplicationWindow();
    return accessibleTree(top ? top->title : L"");
}

RECT onDesktop(const RECT& device) {
    const AccessibilityState& s = state();
    int x = 0, y = 0;
    if (s.window) SDL_GetWindowPosition(s.window, &x, &y);
    const int left = x + s.shown.x, top = y + s.shown.y;
    return RECT{left + toOutput(device.left), top + toOutput(device.top),
                left + toOutput(device.right), top + toOutput(device.bottom)};
}

constexpr AtkHost kHost{snapshot, pressAccessible, onDesktop};

Display* x11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// The root window's AT_SPI_BUS, where the desktop names its accessibility bus; empty when none.
std::string rootBusProperty(SDL_Window* window) {
    Display* display = x11Display(window);
    if (display == nullptr) return {};
    const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    if (property == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024,
                                       False, XA_STRING, &type, &format, &items, &after, &value);
    std::string address;
    if (got == Success && value != nullptr && format == 8)
        address.assign(reinterpret_cast<const char*>(value), items);
    if (value) XFree(value);
    return address;
}

// The address the bridge will connect to, as it looks for one: the environment first.
std::string busAddress(SDL_Window* window) {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    return address != nullptr && *address != '\0' ? std::string(address) : rootBusProperty(window);
}

void warn(const std::string& line) {
    if (const auto& warn = deviceOptions().warn) warn(line);
}

}  // namespace

void startAccessibility(SDL_Window* window) {
    AccessibilityState& s = state();
    if (s.module) return;
    const std::string address = busAddress(window);
    if (address.empty()) return;
    std::string reason;
    // The bridge's own connection would wait for a silent bus without end, before the window
    // is ever shown and while no stop signal is taken.
    if (!busAnswersInTime(address, reason))
        return warn("accessibility is not available: " + reason);
    s.window = window;
    s.library = openModule(kModuleFile, reason);
    using Entry = const AtkModule* (*)();
    auto entry = s.library ? reinterpret_cast<Entry>(dlsym(s.library, kAtkModuleSymbol)) : nullptr;
    const AtkModule* module = entry ? entry() : nullptr;
    if (s.library && !module) reason = "the accessibility module has no entry";
    if (module && module->start(&kHost, &reason)) {
        s.module = module;
        if (Display* display = x11Display(window)) s.displayFd = ConnectionNumber(display);
        return;
    }
    // Serves nobody; kept loaded, as the bridge's libraries may not be unloaded safely.
    warn("accessibility is not available: " + reason);
}

bool accessibilityActive() {
    return state().module != nullptr;
}

void placeAccessibleImage(const SDL_Rect& shown) {
    state().shown = shown;
}

void accessibleScreenShown() {
    state().stale = true;
}

void serviceAccessibility() {
    AccessibilityState& s = state();
    if (!s.module) return;
    if (s.stale) {
        s.stale = false;
        s.module->update();
    }
    s.module->pump();
}

void waitWithAccessibility(int timeoutMs) {
    AccessibilityState& s = state();
    if (!s.module) return;
    // Events Xlib has already read from the connection would not wake the wait.
    if (s.displayFd >= 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    s.module->wait(s.displayFd, timeoutMs);
}

void stopAccessibility() {
    AccessibilityState& s = state();
    if (s.module) s.module->stop();
    s.module = nullptr;
    s.window = nullptr;
    s.displayFd = -1;
}

}  // namespace platform::sdl
