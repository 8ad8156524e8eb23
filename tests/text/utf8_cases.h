// Byte sequences every UTF-8 reader of the program must judge alike: the valid 1 to 4 byte
// forms at the edges of their ranges, and each invalid form (overlong, surrogate, above U+10FFFF,
// bytes that start nothing, sequences cut off).
#pragma once

#include <string>
#include <vector>

namespace utf8_cases {

struct Case {
    const char* name;
    std::string bytes;
    // Valid: the characters; invalid: what decode() makes of it (U+FFFD per refused byte).
    std::wstring decoded;
    bool valid;
};

inline std::vector<Case> cases() {
    const std::wstring bad = L"\uFFFD";
    return {
        {"one byte", "A~", L"A~", true},
        {"two bytes, lowest", "\xC2\x80", L"\u0080", true},
        {"two bytes, highest", "\xDF\xBF", L"\u07FF", true},
        {"three bytes, lowest", "\xE0\xA0\x80", L"\u0800", true},
        {"three bytes, euro sign", "\xE2\x82\xAC", L"\u20AC", true},
        {"three bytes, below the surrogates", "\xED\x9F\xBF", L"\uD7FF", true},
        {"three bytes, above the surrogates", "\xEE\x80\x80", L"\uE000", true},
        {"three bytes, highest", "\xEF\xBF\xBF", L"\uFFFF", true},
        {"four bytes, lowest", "\xF0\x90\x80\x80", L"\U00010000", true},
        {"four bytes, highest", "\xF4\x8F\xBF\xBF", L"\U0010FFFF", true},
        {"overlong two bytes for '1'", "\xC0\xB1", bad + bad, false},
        {"overlong two bytes for U+007F", "\xC1\xBF", bad + bad, false},
        {"overlong three bytes for '2'", "\xE0\x80\xB2", bad + bad + bad, false},
        {"overlong four bytes for U+FFFF", "\xF0\x8F\xBF\xBF", bad + bad + bad + bad, false},
        {"overlong '1' then overlong '2'", "\xC0\xB1\xE0\x80\xB2", bad + bad + bad + bad + bad,
         false},
        {"first surrogate", "\xED\xA0\x80", bad + bad + bad, false},
        {"last surrogate", "\xED\xBF\xBF", bad + bad + bad, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad, false},
        {"lead byte F5", "\xF5\x80\x80\x80", bad + bad + bad + bad, false},
        {"lone continuation bytes", "\x80\xBF", bad + bad, false},
        {"bytes FE and FF", "\xFE\xFF", bad + bad, false},
        {"two bytes cut off", "\xC3", bad, false},
        {"three bytes cut off", "\xE2\x82", bad + bad, false},
        {"four bytes cut off", "\xF0\x9F\x98", bad + bad + bad, false},
        {"cut off before an ASCII character",
         "\xE2\x82"
         "5",
         bad + bad + L"5", false},
    };
}

// What the data-file reader makes of a case: the characters when valid, else every byte as
// Latin-1 (each case's invalid bytes start no valid sequence).
inline std::wstring latin1(const std::string& bytes) {
    std::wstring out;
    for (char b : bytes)
        out += static_cast<wchar_t>(static_cast<unsigned char>(b));
    return out;
}

}  // namespace utf8_cases
