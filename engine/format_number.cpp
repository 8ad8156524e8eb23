#include "engine/format_number.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "base/calc_state.h"
#include "base/fixed_text.h"

namespace quillo {

namespace {

struct FormPattern {
    const char* integer;
    const char* decimal;
};

constexpr FormPattern kPatterns[] = {
    {"%d", "%.2f"},
    {"+%d%%", "+%.2f%%"},
    {"-%d%%", "-%.2f%%"},
};

// The bounds are formed in double precision on purpose: from a magnitude of 2^30 on one of
// them rounds onto the integer itself, so such integers take the decimal form.
bool hasIntegerForm(double value, std::int32_t& n) {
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
        std::snprintf(text.narrow, sizeof text.narrow, pattern.decimal, value);
    }
    assignTruncated(text.wide, text.narrow);
    return text;
}

}  // namespace quillo
