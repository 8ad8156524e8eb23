// The codec's UTF-8 decoding with a Latin-1 fallback per byte, shared by the line reader of
// the data files and the file names shown in messages: no byte sequence fails or ends it.
#pragma once

#include <cstddef>
#include <filesystem>

namespace quillo {

struct DecodedChar {
    char32_t character;
    std::size_t length;  // bytes used, 1 to 4
};

// The character at p, of `available` bytes (at least 1): a valid UTF-8 sequence is decoded;
// any other byte stands for itself (Latin-1). Overlong forms, surrogates and values beyond
// U+10FFFF are not valid.
DecodedChar decodeUtf8(const unsigned char* p, std::size_t available);

// The absolute form of path as wide text for a message, cut at the capacity before a whole
// character (the current folder is put in front of a relative path; nothing is looked up on
// disk).
void writeAbsolutePathText(wchar_t* text, std::size_t capacity, const std::filesystem::path& path);

template <std::size_t N>
void writeAbsolutePathText(wchar_t (&text)[N], const std::filesystem::path& path) {
    writeAbsolutePathText(text, N, path);
}

}  // namespace quillo
