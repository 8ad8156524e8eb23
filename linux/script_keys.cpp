// Key names to the device's key-downs and characters, as the desktop's keyboard gives them:
// Return, Escape and BackSpace also type their characters, a letter or digit without Ctrl or
// Alt types itself (upper case with Shift), space types a blank only.
#include "linux/script_keys.h"

#include "platform/device/device.h"

namespace quillo {

namespace {

// Turns a key name into the virtual key, modifiers and character that the runner sends on.
// scriptKey takes the modifier prefixes off the front, gathers their flags and hands the rest to
// plainKey, which tries the name table, then the function keys, then a single letter or digit. A
// name that fits none of these gives nothing, as does a prefix with no key after it.
struct NamedKey {
    std::string_view name;
    unsigned virtualKey;
    wchar_t character;
};

constexpr NamedKey kNamedKeys[] = {
    {"Tab", VK_TAB, 0},        {"Return", VK_RETURN, 13}, {"Escape", VK_ESCAPE, 27},
    {"BackSpace", VK_BACK, 8}, {"Delete", VK_DELETE, 0},  {"Left", VK_LEFT, 0},
    {"Right", VK_RIGHT, 0},    {"Up", VK_UP, 0},          {"Down", VK_DOWN, 0},
    {"Home", VK_HOME, 0},      {"End", VK_END, 0},        {"Prior", VK_PRIOR, 0},
    {"Next", VK_NEXT, 0},      {"space", 0, L' '},
};

std::optional<ScriptKey> plainKey(std::string_view name, unsigned modifiers) {
    // A named key keeps its character under any modifier: ctrl+Return still gives 13, while ctrl+a
    // types nothing.
    for (const NamedKey& key : kNamedKeys)
        if (key.name == name) return ScriptKey{key.virtualKey, modifiers, key.character};
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            n = n * 10 + (digit - '0');
        }
        // A leading zero is refused, so each function key has one name: F12 gives VK_F1 + 11, but
        // F05 and F13 give nothing.
        if (name[1] == '0' || n < 1 || n > 12) return std::nullopt;
        return ScriptKey{VK_F1 + static_cast<unsigned>(n - 1), modifiers, 0};
    }
    if (name.size() != 1) return std::nullopt;
    const char c = name[0];
    const bool letter = c >= 'a' && c <= 'z';
    if (!letter && !(c >= '0' && c <= '9')) return std::nullopt;
    // Virtual keys of letters are their upper-case codes, those of digits the digits' own: a gives
    // 65, 7 stays 55.
    const unsigned virtualKey = letter ? static_cast<unsigned>(c - 'a' + 'A') : c;
    wchar_t typed = 0;
    if (!(modifiers & (platform::kControlHeld | platform::kAltHeld)))
        typed = letter && (modifiers & platform::kShiftHeld) ? static_cast<wchar_t>(c - 'a' + 'A')
                                                             : static_cast<wchar_t>(c);
    return ScriptKey{virtualKey, modifiers, typed};
}

}  // namespace

std::optional<ScriptKey> scriptKey(std::string_view name) {
    // Without a plus sign, alt matches no prefix below and plainKey would refuse it.
    if (name == "alt") return ScriptKey{VK_MENU, platform::kAltHeld, 0, true};
    struct Modifier {
        std::string_view prefix;
        unsigned flag;
    };
    constexpr Modifier kModifiers[] = {{"ctrl+", platform::kControlHeld},
                                       {"shift+", platform::kShiftHeld},
                                       {"alt+", platform::kAltHeld}};
    unsigned modifiers = 0;
    // Prefixes come in any order, each once: shift+ctrl+Tab loses shift+ in the first pass and
    // ctrl+ in the second, and the third ends the loop. A repeated prefix stays in the name, so
    // ctrl+ctrl+a is refused.
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& m : kModifiers) {
            if (name.substr(0, m.prefix.size()) != m.prefix || (modifiers & m.flag)) continue;
            modifiers |= m.flag;
            name.remove_prefix(m.prefix.size());
            found = true;
        }
    }
    return plainKey(name, modifiers);
}

}  // namespace quillo
