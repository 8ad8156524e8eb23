// The keyboard map: which typed characters stand for which keypad key.
#pragma once

#include <optional>

#include "screen/key_table.h"

namespace quillo {

struct MappedKey {
    char code;
    KeyClass keyClass;
};

// The key code and class of the keypad key a typed character stands for; nothing for a
// character that is no key.
std::optional<MappedKey> mapTypedChar(unsigned long character);

}  // namespace quillo
