// Quoting outside text for messages.
#include "base/quoted_text.h"

#include <cstdint>

#include "text/utf8.h"

namespace quillo {

namespace {

// Characters that would break a message into lines, move or colour a terminal's cursor, or
// turn the order of the text around.
bool isControl(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x200E && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069) || code == utf8::kReplacement;
}

}  // namespace

std::wstring quotedText(std::wstring_view text) {
    std::wstring quoted = L"\"";
    const std::size_t shown = text.size() > kQuotedTextLength ? kQuotedTextLength : text.size();
    for (std::size_t i = 0; i < shown; ++i)
        quoted += isControl(text[i]) ? L'?' : text[i];
    if (shown < text.size()) quoted += L"...";
    return quoted + L"\"";
}

std::string quotedText(std::string_view utf8Text) {
    return utf8::encode(quotedText(utf8::decode(utf8Text)));
}

std::string withoutControlCharacters(std::string_view utf8Text) {
    std::wstring text = utf8::decode(utf8Text);
    for (wchar_t& c : text)
        if (isControl(c)) c = L'?';
    return utf8::encode(text);
}

}  // namespace quillo
