// A look at the accessibility bus before the bridge is started on it: the bridge's connection
// waits without end on a bus that accepts a connection and never answers (an address on the
// root window can be set by any client of the display), and the window would never appear.
#pragma once

#include <string>
#include <string_view>

namespace platform::sdl {

// How long the whole look may take.
inline constexpr int kBusProbeMilliseconds = 2000;

// True when the bus at the D-Bus `address` ("unix:path=...", "unix:abstract=...",
// "tcp:host=...,port=..."; several between ";" are tried in turn) answers a client's
// greeting within kBusProbeMilliseconds: the authentication, and the Hello call once the
// bus accepted this user. False, with a few words why in `reason`, otherwise.
bool busAnswersInTime(std::string_view address, std::string& reason);

// The address as a message may show it: control characters as "?", cut after 120 characters.
std::string shownBusAddress(std::string_view address);

}  // namespace platform::sdl
