#include "base/value_text.h"

#include <charconv>
#include <cmath>

#include "base/decimal_digits.h"
#include "base/fixed_text.h"

namespace quillo {

namespace {

// Room for a value in the scientific form, "-1.2345678901234567e-308" and more.
constexpr int kScientificCapacity = 40;

}  // namespace

bool isSmallValue(double value) {
    return value != 0.0 && std::fabs(value) < 1.0;
}

int writeDecimalText(char (&text)[kDecimalTextCapacity], double value) {
    if (!std::isfinite(value)) {
        const auto end = std::to_chars(text, text + sizeof text - 1, value);
        *end.ptr = '\0';
        return static_cast<int>(end.ptr - text);
    }
    DecimalDigits d = shortestDigits(value);
    int decimals = 2;
    if (isSmallValue(value)) {
        // Three significant digits, the place of the first one taken after rounding (0.9996
        // rounds to 1.00), and trailing zeros trimmed down to two decimals.
        roundAtPlace(d, d.exponent - (kSmallValueDigits - 1));
        const int lastPlace = d.exponent - (d.count - 1);
        decimals = lastPlace < -2 ? -lastPlace : 2;
    } else {
        roundAtPlace(d, -2);
    }
    if (value == 0.0) d.negative = false;
    return static_cast<int>(writeFixedDigits(text, sizeof text, d, decimals));
}

bool writeFourDecimalText(char (&text)[kDecimalTextCapacity], double value) {
    constexpr int kDecimals = 4;
    constexpr int kExactDigits = 15;
    if (!std::isfinite(value)) return false;
    DecimalDigits d = shortestDigits(value);
    const bool zero = value == 0.0;
    if (!zero && (d.count > kExactDigits || d.exponent - (d.count - 1) < -kDecimals)) {
        return false;
    }
    if (zero) d.negative = false;
    return writeFixedDigits(text, sizeof text, d, kDecimals) > 0;
}

void writeSmallScientific(wchar_t (&text)[kValueTextCapacity], double value) {
    char narrow[kScientificCapacity];
    writeScientificDigits(narrow, sizeof narrow, value, kSmallValueDigits, true);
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
        writeScientificDigits(shortForm, sizeof shortForm, value, kWideValueDigits, true);
        assignText(text, shortForm);
    }
}

}  // namespace quillo
