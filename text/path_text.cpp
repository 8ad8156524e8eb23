#include "text/path_text.h"

#include <system_error>

#include "text/utf8.h"

namespace utf8 {

namespace {

std::filesystem::path absoluteForm(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// The host's native form, bytes (POSIX) or UTF-16 (Windows), as valid UTF-8: decode() puts
// U+FFFD for each byte that starts no valid sequence, encode() for a surrogate without its pair.
template <typename Native>
std::string validUtf8(const Native& native) {
    if constexpr (sizeof(typename Native::value_type) == 1)
        return encode(decode(native));
    else
        return encode(native);
}

}  // namespace

std::wstring shownPath(const std::filesystem::path& path) {
    return decode(shownPathUtf8(path));
}

std::string shownPathUtf8(const std::filesystem::path& path) {
    return validUtf8(absoluteForm(path).native());
}

}  // namespace utf8
