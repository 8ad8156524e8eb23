#include "base/utf8_text.h"

#include <string>
#include <system_error>

namespace quillo {

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at `p` (at most `available` bytes), or 0 when the bytes
// there form none.
std::size_t validSequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char lead = p[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(p[i])) return 0;
    }
    return length;
}

wchar_t decodeSequence(const unsigned char* p, std::size_t length) {
    static constexpr unsigned char leadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = p[0] & leadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (p[i] & 0x3F);
    }
    return static_cast<wchar_t>(code);
}

}  // namespace

DecodedChar decodeUtf8(const unsigned char* p, std::size_t available) {
    if (p[0] < 0x80) return {static_cast<wchar_t>(p[0]), 1};
    const std::size_t length = validSequenceLength(p, available);
    if (length == 0) return {static_cast<wchar_t>(p[0]), 1};  // Latin-1
    return {decodeSequence(p, length), length};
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
