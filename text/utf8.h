// The one UTF-8 codec of the program, between wide texts (wchar_t) and UTF-8 bytes. Only the
// standard library: the core, the application and the platform layer all use it.
//
// A sequence is valid only in its shortest form and only for a Unicode scalar value: overlong
// forms, surrogates (U+D800..U+DFFF) and values above U+10FFFF are invalid wherever UTF-8 is
// read. A byte that does not start a valid sequence is one error on its own; what it becomes is
// the caller's policy (decode() puts U+FFFD, the data-file reader takes the byte as Latin-1).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::size_t kLongestSequence = 4;

struct Sequence {
    char32_t code = 0;
    std::size_t length = 0;  // 0 when the bytes at the start form no valid sequence
};

// The sequence at the start of `bytes`. A sequence cut off by the end of `bytes` is invalid, so
// a caller reading in pieces keeps at least kLongestSequence bytes ahead unless the input ended.
Sequence decodeFirst(std::string_view bytes);

// One character as wide units: itself, or a surrogate pair where wchar_t has 16 bits (Windows)
// and the character lies above U+FFFF.
struct WideUnits {
    wchar_t units[2] = {};
    std::size_t count = 0;
};
WideUnits toWideUnits(char32_t code);

// Every byte that does not start a valid sequence becomes U+FFFD.
std::wstring decode(std::string_view bytes);

// Appends the UTF-8 form of `code`; a surrogate or a value above U+10FFFF is written as U+FFFD.
void append(std::string& out, char32_t code);

// A high surrogate followed by a low one (a 16-bit text) is one character; any other surrogate
// and any value above U+10FFFF is written as U+FFFD, so the output is always valid UTF-8.
std::string encode(std::wstring_view text);

}  // namespace utf8
