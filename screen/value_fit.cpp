// Which value texts are numbers, and the scientific form of a value display.
#include "screen/value_fit.h"

#include "base/decimal_digits.h"

namespace quillo {

bool isNumberText(const wchar_t* text) {
    const wchar_t first = text[0] == L'-' ? text[1] : text[0];
    return first >= L'0' && first <= L'9';
}

bool isShortForm(const wchar_t* text) {
    for (const wchar_t* c = text; *c != L'\0'; ++c)
        if (*c == L'e') return true;
    return false;
}

void writeScientific(wchar_t (&text)[kValueTextCapacity], double value, int digits) {
    char narrow[kValueTextCapacity + 8];
    writeScientificDigits(narrow, sizeof narrow, value, digits, false);
    assignTruncated(text, narrow);
}

}  // namespace quillo
