// Typed characters to keypad keys. Each character gives the code and class of the keypad key
// with that code; the letters of the other keys (R, W, E, A, S, P, I) and upper-case X and N
// are deliberately no keys. Enter, Escape and Delete are keys by their virtual-key codes, on
// top of that map: their characters (13, 27) stay no keys, as on the device.
#include "app/keyboard_map.h"

#include "platform/winapi.h"

namespace quillo {

namespace {

char keyCodeFor(unsigned long c) {
    if (c >= '0' && c <= '9') return static_cast<char>(c);
    switch (c) {
        case ',':
        case '.':
        case 'n':
            return '.';
        case 8:
        case '<':
            return '<';
        case 'C':
        case 'c':
            return 'C';
        case 'V':
        case 'v':
            return 'V';
        case '*':
        case 'x':
            return 'x';
        case '(':
        case ')':
        case '=':
        case '+':
        case '-':
        case '/':
        case '%':
            return static_cast<char>(c);
        default:
            return '\0';
    }
}

char desktopKeyCodeFor(unsigned long virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return '=';
        case VK_ESCAPE:
        case VK_DELETE:
            return 'C';
        default:
            return '\0';
    }
}

std::optional<MappedKey> keypadKey(char code) {
    if (code == '\0') return std::nullopt;
    const KeyDef* key = findKey(code);
    if (key == nullptr) return std::nullopt;
    return MappedKey{key->code, key->keyClass};
}

}  // namespace

std::optional<MappedKey> mapTypedChar(unsigned long character) {
    return keypadKey(keyCodeFor(character));
}

std::optional<MappedKey> mapDesktopKey(unsigned long virtualKey) {
    return keypadKey(desktopKeyCodeFor(virtualKey));
}

}  // namespace quillo
