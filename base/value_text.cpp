#include "base/value_text.h"

#include <cstdio>
#include <cstring>

#include "base/fixed_text.h"

namespace quillo {

namespace {
// "%.2f" of any double is at most 313 characters with its sign: its length is never cut.
constexpr int kTwoDecimalsCapacity = 400;

// A text such as "-0.00" that reads as zero once its minus is left out.
bool isSignedZero(const char* text) {
    return text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1);
}

}  // namespace

void writeValueText(wchar_t (&text)[kValueTextCapacity], double value) {
    char narrow[kTwoDecimalsCapacity];
    int length = std::snprintf(narrow, sizeof narrow, "%.2f", value);
    if (length < 0 || length >= kValueTextCapacity) {
        length = std::snprintf(narrow, sizeof narrow, "%.6g", value);
    }
    assignTruncated(text, isSignedZero(narrow) ? narrow + 1 : narrow);
}

}  // namespace quillo
