// The words of a transfer's failures that both transfers (libcurl's and WinHTTP's) give alike.
#pragma once

#include <cstddef>
#include <string>

namespace quillo {

// "no complete answer within 30 s"
std::string timeoutText(long totalSeconds);
// "the answer is larger than the limit of 1 MiB" (or "of 4096 bytes")
std::string tooLargeText(std::size_t maxBytes);
// A redirect that was not followed: where it led (quoted, its password hidden) and why.
std::string refusedRedirectText(const std::string& target, bool fromSecure);

}  // namespace quillo
