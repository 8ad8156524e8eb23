#include "base/utf8_text.h"

#include <string>
#include <string_view>
#include <system_error>

#include "text/utf8.h"

namespace quillo {

// The data files' policy on top of the codec: a byte that starts no valid sequence is read as
// the Latin-1 character of the same value, so files saved in that encoding still load.
DecodedChar decodeUtf8(const unsigned char* p, std::size_t available) {
    const utf8::Sequence sequence =
        utf8::decodeFirst(std::string_view(reinterpret_cast<const char*>(p), available));
    if (sequence.length == 0) return {static_cast<wchar_t>(p[0]), 1};
    return {static_cast<wchar_t>(sequence.code), sequence.length};
}

void writeAbsolutePathText(wchar_t* text, std::size_t capacity, const std::filesystem::path& path) {
    if (capacity == 0) return;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    // The path's own bytes: its wide form would throw on a name that is not valid UTF-8.
    const std::string bytes = absolute.lexically_normal().native();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    std::size_t count = 0;
    while (at < bytes.size() && count + 1 < capacity) {
        const DecodedChar c = decodeUtf8(p + at, bytes.size() - at);
        text[count++] = c.character;
        at += c.length;
    }
    text[count] = L'\0';
}

}  // namespace quillo
