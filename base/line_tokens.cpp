// Splitting the lines of the rates and preferences files into tokens, and reading numbers
// from tokens without the locale's help.
#include "base/line_tokens.h"

#include <charconv>
#include <system_error>

#include "base/fixed_text.h"

namespace quillo {

namespace {

// As long as a whole line read (kLineCapacity), so a number in a token is never cut.
constexpr std::size_t kNumberCapacity = 1024;

bool isWhiteSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool isNumberChar(wchar_t c) {
    return isDigit(c) || c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-';
}

// Skips the white space and the sign that wcstol and wcstod accept before a number.
std::size_t skipToDigits(TextSpan token, bool& negative) {
    std::size_t i = 0;
    while (i < token.length && isWhiteSpace(token.begin[i]))
        ++i;
    negative = false;
    if (i < token.length && (token.begin[i] == L'+' || token.begin[i] == L'-')) {
        negative = token.begin[i] == L'-';
        ++i;
    }
    return i;
}

}  // namespace

bool isTokenSeparator(wchar_t c) {
    return c == L' ' || c == L',' || c == L';' || c == L'-' || c == L'=' || c == L'\t';
}

bool nextToken(const wchar_t*& cursor, TextSpan& token) {
    const wchar_t* start = cursor;
    while (*start != L'\0' && isTokenSeparator(*start))
        ++start;
    if (*start == L'\0') {
        cursor = start;
        return false;
    }
    const wchar_t* end = start;
    while (*end != L'\0' && !isTokenSeparator(*end))
        ++end;
    token = {start, static_cast<std::size_t>(end - start)};
    cursor = end;
    return true;
}

bool tokenStartsWith(TextSpan token, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= token.length || token.begin[i] != widenChar(prefix[i])) return false;
    }
    return true;
}

bool hasNonZeroInteger(TextSpan token) {
    bool negative = false;
    for (std::size_t i = skipToDigits(token, negative); i < token.length; ++i) {
        if (!isDigit(token.begin[i])) return false;
        if (token.begin[i] != L'0') return true;
    }
    return false;
}

double leadingDecimal(TextSpan token) {
    bool negative = false;
    std::size_t i = skipToDigits(token, negative);
    if (i >= token.length || !(isDigit(token.begin[i]) || token.begin[i] == L'.')) return 0.0;

    // from_chars takes the longest part that forms a number, always with a decimal point.
    char narrow[kNumberCapacity];
    std::size_t n = 0;
    for (; i < token.length && n < sizeof narrow && isNumberChar(token.begin[i]); ++i) {
        narrow[n++] = static_cast<char>(token.begin[i]);
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(narrow, narrow + n, value);
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

}  // namespace quillo
