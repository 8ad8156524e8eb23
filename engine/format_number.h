// formatNumber: a double as the text that is put into the expression, in 8-bit and 16-bit form.
#pragma once

namespace quillo {

enum class NumberForm { plain, addPercent, subtractPercent };

// Room for any double: "%.2f" of the largest one is 313 characters with its sign, and the
// percent forms add two more.
inline constexpr int kNumberTextCapacity = 320;

struct NumberText {
    char narrow[kNumberTextCapacity];
    wchar_t wide[kNumberTextCapacity];
};

// Integer form ("%d") when the value lies strictly between n - tolerance and n + tolerance
// for n the value truncated toward zero and within 32 bits; otherwise the decimal form
// ("%.2f"). The percent forms are "+%d%%" / "+%.2f%%" and "-%d%%" / "-%.2f%%".
NumberText formatNumber(double value, NumberForm form);

}  // namespace quillo
