#include "base/value_text.h"

#include <cstdio>

#include "base/fixed_text.h"

namespace quillo {

void writeValueText(wchar_t (&text)[kValueTextCapacity], double value) {
    char narrow[400];
    int length = std::snprintf(narrow, sizeof narrow, "%.2f", value);
    if (length < 0 || length >= kValueTextCapacity) {
        length = std::snprintf(narrow, sizeof narrow, "%.6g", value);
    }
    assignTruncated(text, narrow);
}

}  // namespace quillo
