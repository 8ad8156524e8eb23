// Tokens of a line of the rates and preferences files: the runs of characters between the
// separators " ,;-=\t". The line feed is no separator, so it stays on the last token of a
// line; numbers read from a token stop before it.
#pragma once

#include <cstddef>

namespace quillo {

struct TextSpan {
    const wchar_t* begin = nullptr;
    std::size_t length = 0;
};

bool isTokenSeparator(wchar_t c);

// Finds the next token of a zero-terminated text at or after `cursor` and moves `cursor`
// past it. Returns false, leaving `token` alone, when only separators are left.
bool nextToken(const wchar_t*& cursor, TextSpan& token);

// True when the token begins with the whole of `prefix`, an 8-bit text whose bytes are
// compared widened (the key and section names of the files are 8-bit).
bool tokenStartsWith(TextSpan token, const char* prefix);

// Reads the token as wcstol does (white space, an optional sign, decimal digits) and tells
// whether that integer is other than 0. A token that starts with no digit reads as 0.
bool hasNonZeroInteger(TextSpan token);

// The longest leading decimal number of the token (after white space and an optional sign):
// digits with an optional point and exponent. Hexadecimal, "inf" and "nan" are no numbers.
// A token with no number, or one beyond the range of a double, reads as 0.
double leadingDecimal(TextSpan token);

}  // namespace quillo
