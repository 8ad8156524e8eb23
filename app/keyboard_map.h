// The keyboard map: which typed characters stand for which keypad key.
#pragma once

#include <optional>

#include "keys/key_table.h"

namespace quillo {

struct MappedKey {
    char code;
    KeyClass keyClass;
};

// The key code and class of the keypad key a typed character stands for; nothing for a
// character that is no key.
std::optional<MappedKey> mapTypedChar(unsigned long character);

// The keys of a pasted text: as typed, except the letters of the memory, percent and
// reciprocal keys (r, m, p, a, s, i), which are no part of a calculation copied from elsewhere.
std::optional<MappedKey> mapPastedChar(unsigned long character);

// The desktop keys on top of the typed characters, by virtual-key code: Enter (main and key
// pad) is "=", Escape and Delete are "C", F9 is "±"; nothing for any other key. The key pad's
// digits, point and operators arrive as typed characters.
std::optional<MappedKey> mapDesktopKey(unsigned long virtualKey);

// The keypad keys pressed with Ctrl, by virtual-key code: L is MC; nothing for any other key.
std::optional<MappedKey> mapControlKey(unsigned long virtualKey);

}  // namespace quillo
