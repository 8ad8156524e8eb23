// Typed characters to keypad keys. Each character gives the code and class of the keypad key
// with that code. The memory and percent keys take lower-case letters (r Mr, m M+, p P, a +p%,
// s -p%, i 1/x); the upper-case letters of the key codes (R, W, E, A, S, P, I) and upper-case
// X and N stay no keys, as on the device. Enter, Escape, Delete and F9 are keys by their
// virtual-key codes, on top of that map: the characters of Enter and Escape (13, 27) stay no
// keys. With Ctrl, L is MC.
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
        case 'r':
            return 'R';  // Mr
        case 'm':
            return 'W';  // M+
        case 'p':
            return 'P';
        case 'a':
            return 'A';  // +p%
        case 's':
            return 'S';  // -p%
        case 'i':
            return 'I';  // 1/x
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
        case VK_F9:
            return 'N';  // ±
        default:
            return '\0';
    }
}

char controlKeyCodeFor(unsigned long virtualKey) {
    return virtualKey == 'L' ? 'E' : '\0';  // MC
}

std::optional<MappedKey> keypadKey(char code) {
    if (code == '\0') return std::nullopt;
    const KeyDef* key = findKey(code);
    if (key == nullptr) return std::nullopt;
    return MappedKey{key->code, key->keyClass};
}

// The letters of the memory, percent and reciprocal keys: keys when typed, but no part of a
// calculation copied from elsewhere ("abs", "pi" or "sin" are not).
bool isKeyLetter(unsigned long c) {
    return c == 'r' || c == 'm' || c == 'p' || c == 'a' || c == 's' || c == 'i';
}

}  // namespace

std::optional<MappedKey> mapTypedChar(unsigned long character) {
    return keypadKey(keyCodeFor(character));
}

std::optional<MappedKey> mapPastedChar(unsigned long character) {
    if (isKeyLetter(character)) return std::nullopt;
    return mapTypedChar(character);
}

std::optional<MappedKey> mapDesktopKey(unsigned long virtualKey) {
    return keypadKey(desktopKeyCodeFor(virtualKey));
}

std::optional<MappedKey> mapControlKey(unsigned long virtualKey) {
    return keypadKey(controlKeyCodeFor(virtualKey));
}

}  // namespace quillo
