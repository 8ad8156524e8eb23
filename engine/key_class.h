// The class of a key, passed to the key handler together with every key code.
#pragma once

#include <cstdint>

namespace quillo {

enum class KeyClass : std::uint8_t {
    entry = 0,        // digits, ".", "<": allowed on an empty expression
    parenthesis = 1,  // "(" and ")"
    result = 2,       // "C", "=", "N", "I", "V": the value replaces the expression
    operation = 3,    // "%", "+", "x", "-", "/"
    insert = 4,       // "R", "A", "S": put a register's value into the expression
    store = 5,        // "W", "E", "P": change a register; the expression stays
};

}  // namespace quillo
