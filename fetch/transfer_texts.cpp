/*
 * Builds the wording of three transfer failures from the caller's values alone, keeping no state
 * between calls.
 */
#include "fetch/transfer_texts.h"

#include "base/quoted_text.h"
#include "base/shown_address.h"

namespace quillo {

std::string timeoutText(long totalSeconds) {
    return "no complete answer within " + std::to_string(totalSeconds) + " s";
}

std::string tooLargeText(std::size_t maxBytes) {
    constexpr std::size_t mebibyte = 1024 * 1024;
    // Only an exact multiple is shown in MiB, as the division would drop a remainder: 2097152
    // gives "2 MiB", 1572864 gives "1572864 bytes".
    return "the answer is larger than the limit of " +
           (maxBytes % mebibyte == 0 ? std::to_string(maxBytes / mebibyte) + " MiB"
                                     : std::to_string(maxBytes) + " bytes");
}

std::string refusedRedirectText(const std::string& target, bool fromSecure) {
    return "the server redirected to " + quotedText(shownAddress(target)) +
           (fromSecure ? ", which is not followed: from https:// only to https://"
                       : ", which is not followed: only http:// and https://");
}

}  // namespace quillo
