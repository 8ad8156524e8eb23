#include "base/value_text.h"

#include <charconv>
#include <cmath>

#include "base/fixed_text.h"

namespace quillo {

namespace {

// Room for a value in the scientific form, "-1.2345678901234567e-308" and more.
constexpr int kScientificCapacity = 40;

// The decimal exponent of a small value once it is rounded to its significant digits: -3
// for 0.00328, 0 for 0.9996 (which rounds to 1.00).
int roundedExponent(double value) {
    char text[kScientificCapacity];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                   kSmallValueDigits - 1);
    const char* e = text;
    while (e < end.ptr && *e != 'e')
        ++e;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end.ptr, exponent);
    return exponent;
}

// Drops trailing zeros of the digits between first and end, keeping at least `keep` of them.
char* trimZeros(char* first, char* end, int keep) {
    while (end - first > keep && end[-1] == '0')
        --end;
    return end;
}

}  // namespace

bool isSmallValue(double value) {
    return value != 0.0 && std::fabs(value) < 1.0;
}

int writeDecimalText(char (&text)[kDecimalTextCapacity], double value) {
    char* last = text + sizeof text - 1;
    char* end = text;
    if (value == 0.0) {
        end = std::to_chars(text, last, 0.0, std::chars_format::fixed, 2).ptr;
    } else if (!isSmallValue(value)) {
        end = std::to_chars(text, last, value, std::chars_format::fixed, 2).ptr;
    } else {
        const int decimals = kSmallValueDigits - 1 - roundedExponent(value);
        end = std::to_chars(text, last, value, std::chars_format::fixed, decimals).ptr;
        char* point = text;
        while (*point != '.')
            ++point;
        end = trimZeros(point + 1, end, 2);
    }
    *end = '\0';
    return static_cast<int>(end - text);
}

void writeSmallScientific(wchar_t (&text)[kValueTextCapacity], double value) {
    char narrow[kScientificCapacity];
    const auto written = std::to_chars(narrow, narrow + sizeof narrow - 1, value,
                                       std::chars_format::scientific, kSmallValueDigits - 1);
    char* exponent = narrow;
    while (*exponent != 'e')
        ++exponent;
    char* point = narrow;
    while (*point != '.')
        ++point;
    // "1.00e-30" becomes "1e-30": with no digit left after it, the point goes too.
    char* mantissaEnd = trimZeros(point + 1, exponent, 0);
    if (mantissaEnd == point + 1) mantissaEnd = point;
    char* out = mantissaEnd;
    for (const char* c = exponent; c < written.ptr; ++c)
        *out++ = *c;
    *out = '\0';
    assignTruncated(text, narrow);
}

void writeValueText(wchar_t (&text)[kValueTextCapacity], double value) {
    if (!std::isfinite(value)) {
        assignText(text, errorText);
        return;
    }
    char decimal[kDecimalTextCapacity];
    if (writeDecimalText(decimal, value) < kValueTextCapacity) {
        assignText(text, decimal);
    } else if (isSmallValue(value)) {
        writeSmallScientific(text, value);
    } else {
        char shortForm[kScientificCapacity];
        const auto end = std::to_chars(shortForm, shortForm + sizeof shortForm - 1, value,
                                       std::chars_format::general, 6);
        *end.ptr = '\0';
        assignText(text, shortForm);
    }
}

}  // namespace quillo
