// keyTable: the 30 keypad keys, 5 rows of 6, index = row * 6 + column.
#pragma once

#include "engine/key_class.h"

namespace quillo {

inline constexpr int kKeypadColumns = 6;
inline constexpr int kKeypadRows = 5;
inline constexpr int kKeyCount = kKeypadColumns * kKeypadRows;

struct KeyDef {
    char code;             // the key code given to the key handler
    const wchar_t* label;  // exactly 3 characters, drawn on the key
    KeyClass keyClass;
};

extern const KeyDef keyTable[kKeyCount];

// The key with this code, or null when no key has it.
const KeyDef* findKey(char code);

}  // namespace quillo
