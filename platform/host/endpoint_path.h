// Where a single-copy endpoint lives: the user's private folder and a socket name derived from the
// key and the display.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// The socket path for `key` on the current display, however the display is spelled; empty,
// with the reason in `reason` when given, when no private folder can be had.
std::string endpointPath(std::string_view key, std::string* reason = nullptr);

// True when `name` is one endpointPath gives a socket (any key, any display), without a folder.
bool isEndpointSocketName(std::string_view name);

}  // namespace platform::host
