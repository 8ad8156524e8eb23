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
    if (sequence.length == 0) return {p[0], 1};
    return {sequence.code, sequence.length};
}

namespace {

// Appends one character when it fits whole before the terminator; false when it does not.
bool appendWhole(wchar_t* text, std::size_t capacity, std::size_t& count,
                 const utf8::WideUnits& wide) {
    if (count + wide.count + 1 > capacity) return false;
    for (std::size_t i = 0; i < wide.count; ++i)
        text[count++] = wide.units[i];
    return true;
}

// The path in its own form. A POSIX path is bytes, decoded as the data files are (its wide form
// would throw on a name that is not valid UTF-8); a Windows path is wide text already, whose
// surrogate pairs are never cut in two.
template <typename Char>
void appendPathText(wchar_t* text, std::size_t capacity, std::size_t& count,
                    const std::basic_string<Char>& name) {
    for (std::size_t at = 0; at < name.size();) {
        utf8::WideUnits units;
        std::size_t used = 1;
        if constexpr (sizeof(Char) == 1) {
            const auto* p = reinterpret_cast<const unsigned char*>(name.data());
            const DecodedChar c = decodeUtf8(p + at, name.size() - at);
            units = utf8::toWideUnits(c.character);
            used = c.length;
        } else {
            const bool pair = name[at] >= 0xD800 && name[at] <= 0xDBFF && at + 1 < name.size();
            units = {{name[at], pair ? name[at + 1] : L'\0'}, pair ? 2u : 1u};
            used = units.count;
        }
        if (!appendWhole(text, capacity, count, units)) return;
        at += used;
    }
}

}  // namespace

void writeAbsolutePathText(wchar_t* text, std::size_t capacity, const std::filesystem::path& path) {
    if (capacity == 0) return;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    std::size_t count = 0;
    appendPathText(text, capacity, count, absolute.lexically_normal().native());
    text[count] = L'\0';
}

}  // namespace quillo
