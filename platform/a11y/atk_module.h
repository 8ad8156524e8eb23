// The accessibility module: the device's accessible tree served on the desktop's
// accessibility bus through ATK and its bridge. It is a module of its own, loaded by the SDL
// backend only when an accessibility bus is there, so no other run loads ATK, GLib or D-Bus.
#pragma once

#include "platform/a11y/accessible_tree.h"

namespace platform::sdl {

// What the module asks of the backend. Called on the loop's thread only.
struct AtkHost {
    // The tree now.
    AccessibleNode (*snapshot)();
    // Queues what a tap on the node does; false when it cannot be pressed.
    bool (*press)(const AccessibleNode& node);
    // A rectangle of device pixels on the desktop, in desktop pixels.
    RECT (*onDesktop)(const RECT& deviceRect);
};

struct AtkModule {
    // Starts the bridge. False (with a reason) when it cannot; the module is then unused.
    bool (*start)(const AtkHost* host, std::string* reason);
    // Takes a new snapshot and raises the change signals of what changed.
    void (*update)();
    // Runs the bridge's pending work without blocking.
    void (*pump)();
    // Waits until the bridge has work, `fd` is readable or `timeoutMs` have passed, then runs
    // the bridge's work: the device's loop sleeps here so that requests are answered at once.
    void (*wait)(int fd, int timeoutMs);
    void (*stop)();
};

}  // namespace platform::sdl

// The one symbol the module exports.
extern "C" const platform::sdl::AtkModule* platformAtkModule();
inline constexpr char kAtkModuleSymbol[] = "platformAtkModule";
