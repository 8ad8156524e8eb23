#include "engine/format_number.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "base/calc_state.h"
#include "base/fixed_text.h"
#include "base/value_text.h"

namespace quillo {

namespace {

// The integer form and the text around the number: "+%d%%" is "+", the number, "%".
struct FormPattern {
    const char* integer;
    const char* before;
    const char* after;
};

constexpr FormPattern kPatterns[] = {
    {"%d", "", ""},
    {"+%d%%", "+", "%"},
    {"-%d%%", "-", "%"},
};

// The bounds are formed in double precision on purpose: from a magnitude of 2^30 on one of
// them rounds onto the integer itself, so such integers take the decimal form. Near 0 only 0
// itself is an integer: a small value keeps its digits (1e-9 is 0.000000001, not 0).
bool hasIntegerForm(double value, std::int32_t& n) {
    if (isSmallValue(value)) return false;
    const double truncated = std::trunc(value);
    if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
          truncated <= std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    n = static_cast<std::int32_t>(truncated);
    const double low = static_cast<double>(n) - tolerance;
    const double high = static_cast<double>(n) + tolerance;
    return low < value && value < high;
}

}  // namespace

NumberText formatNumber(double value, NumberForm form) {
    NumberText text;
    const FormPattern& pattern = kPatterns[static_cast<int>(form)];
    std::int32_t n = 0;
    if (hasIntegerForm(value, n)) {
        std::snprintf(text.narrow, sizeof text.narrow, pattern.integer, static_cast<int>(n));
    } else {
        char decimal[kDecimalTextCapacity];
        writeDecimalText(decimal, value);
        std::snprintf(text.narrow, sizeof text.narrow, "%s%s%s", pattern.before, decimal,
                      pattern.after);
    }
    assignTruncated(text.wide, text.narrow);
    return text;
}

}  // namespace quillo
