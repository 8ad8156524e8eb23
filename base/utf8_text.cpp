#include "base/utf8_text.h"

#include <string_view>

#include "text/utf8.h"

namespace quillo {

// The data files' policy on top of the codec: a byte that starts no valid sequence is read as
// the Latin-1 character of the same value, so files saved in that encoding still load.
DecodedChar decodeUtf8(const unsigned char* p, std::size_t available) {
    const utf8::Sequence sequence =
        utf8::decodeFirst(std::string_view(reinterpret_cast<const char*>(p), available));
    if (sequence.length == 0) return {p[0], 1};
    return {sequence.code, sequence.length};
}

}  // namespace quillo
