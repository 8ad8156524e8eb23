// The codec's UTF-8 decoding with a Latin-1 fallback per byte, for the line reader of the data
// files: no byte sequence fails or ends it, and a file saved in Latin-1 still loads. (A path in
// a message follows its own rule: text/path_text.h.)
#pragma once

#include <cstddef>

namespace quillo {

struct DecodedChar {
    char32_t character;
    std::size_t length;  // bytes used, 1 to 4
};

// The character at p, of `available` bytes (at least 1): a valid UTF-8 sequence is decoded;
// any other byte stands for itself (Latin-1). Overlong forms, surrogates and values beyond
// U+10FFFF are not valid.
DecodedChar decodeUtf8(const unsigned char* p, std::size_t available);

}  // namespace quillo
