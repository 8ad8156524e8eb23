// A 16-bit text of the engine as the 8-bit text of the same bytes, so that a shown text
// compares with the expression ("\xAC" for the shown U+00AC).
#pragma once

#include <string>

namespace quillo {

inline std::string narrowed(const wchar_t* text) {
    std::string out;
    for (; *text != L'\0'; ++text)
        out += *text < 256 ? static_cast<char>(*text) : '?';
    return out;
}

}  // namespace quillo
