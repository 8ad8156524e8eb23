// Paths as text for messages, whatever the host's path characters are: a POSIX path is bytes,
// read as UTF-8; a Windows path is UTF-16 already. The one way a path reaches a message.
#pragma once

#include <filesystem>
#include <string>
#include <type_traits>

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

// A path named in UTF-8 (a command line's, a script's): a POSIX path takes the bytes as they
// are; a Windows path the characters they encode (path's own narrow constructor would read
// them in the ANSI code page).
inline std::filesystem::path pathFromUtf8(const std::string& text) {
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
        return std::filesystem::path(decode(text));
    } else {
        return std::filesystem::path(text);
    }
}

}  // namespace utf8
