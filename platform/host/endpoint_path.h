// Where a single-copy endpoint lives: the user's private folder and a socket name derived from the
// key and the display.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// The socket path for `key` on the current display; empty when no private folder can be had or
// the path would not fit a socket address.
std::string endpointPath(std::string_view key);

}  // namespace platform::host
