// Paths as text for messages, whatever the host's path characters are: a POSIX path is bytes,
// read as UTF-8; a Windows path is UTF-16 already. The one way a path reaches a message.
#pragma once

#include <filesystem>
#include <string>

#include "text/utf8.h"

namespace utf8 {

// The native forms: the overload of the host's path::string_type is the one called.
inline std::wstring wideFromNative(const std::string& bytes) {
    return decode(bytes);
}
inline std::wstring wideFromNative(const std::wstring& text) {
    return text;
}
inline std::string utf8FromNative(const std::string& bytes) {
    return bytes;
}
inline std::string utf8FromNative(const std::wstring& text) {
    return encode(text);
}

// The path as wide text: a byte that starts no valid sequence becomes U+FFFD, as decode() has it
// (path::wstring() would throw on such a name).
inline std::wstring pathAsWide(const std::filesystem::path& path) {
    return wideFromNative(path.native());
}

// The path as UTF-8 for a narrow message: a POSIX path's own bytes, unchanged (a name that is
// not valid UTF-8 reaches the terminal as it is); a Windows path encoded.
inline std::string pathAsUtf8(const std::filesystem::path& path) {
    return utf8FromNative(path.native());
}

// A path from outside (an environment variable may be 100 000 characters long) as one line
// of a message can carry it: up to 1024 bytes as they are, else its start and its end around
// "...", each cut before a character, never inside one.
inline std::string pathForMessage(const std::filesystem::path& path) {
    constexpr std::size_t kLongest = 1024, kHead = 640, kTail = 320;
    const std::string text = pathAsUtf8(path);
    if (text.size() <= kLongest) return text;
    const auto continues = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    std::size_t head = kHead;
    while (head > 0 && continues(head))
        --head;
    std::size_t tail = text.size() - kTail;
    while (tail < text.size() && continues(tail))
        ++tail;
    return text.substr(0, head) + "..." + text.substr(tail);
}

}  // namespace utf8
