// formatNumber: a double as the text that is put into the expression, in 8-bit and 16-bit form.
#pragma once

#include "base/value_text.h"

namespace quillo {

enum class NumberForm { plain, addPercent, subtractPercent };

// Room for the decimal text of any double and the two characters of the percent forms.
inline constexpr int kNumberTextCapacity = kDecimalTextCapacity + 2;

struct NumberText {
    char narrow[kNumberTextCapacity];
    wchar_t wide[kNumberTextCapacity];
};

// Integer form ("%d") when the value is 0 or, from 1 in magnitude on, lies strictly between
// n - tolerance and n + tolerance for n the value truncated toward zero and within 32 bits;
// otherwise the decimal text of the value displays (writeDecimalText: two decimals, or three
// significant digits below 1). The percent forms put "+" or "-" before it and "%" after it.
NumberText formatNumber(double value, NumberForm form);

}  // namespace quillo
