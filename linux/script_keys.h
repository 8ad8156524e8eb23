// The keys of the script's "key" command: a key name as xdotool writes it (Tab, Return, Down,
// F4, space, a letter or digit) after modifiers "ctrl+", "shift+" and "alt+", or "alt" alone.
#pragma once

#include <optional>
#include <string_view>

namespace quillo {

struct ScriptKey {
    unsigned virtualKey = 0;  // 0: the key types its character only (space)
    unsigned modifiers = 0;   // the device's kShiftHeld, kControlHeld, kAltHeld
    wchar_t character = 0;    // the character the key also types, as a keyboard gives it; 0: none
    bool released = false;    // the key also goes up (Alt pressed and released alone)
};

// The key a name stands for; nothing for a name of no key.
std::optional<ScriptKey> scriptKey(std::string_view name);

}  // namespace quillo
