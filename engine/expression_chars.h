// Small character tests shared by the key handler, the preparation and the evaluation.
#pragma once

#include <cstring>

namespace quillo {

// True when c is one of the characters of set; the terminator never is.
inline bool isOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// A digit or the decimal point: a character of a number literal.
inline bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

// The count of '(' minus the count of ')'.
inline int openParenthesisCount(const char* text) {
    int count = 0;
    for (; *text != '\0'; ++text) {
        if (*text == '(') ++count;
        if (*text == ')') --count;
    }
    return count;
}

}  // namespace quillo
