// Small character tests shared by the key handler, the preparation and the evaluation.
#pragma once

#include <cstring>

namespace quillo {

// True when c is one of the characters of set; the terminator never is.
inline bool isOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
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
