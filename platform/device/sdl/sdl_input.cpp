// Keyboard and wheel of the SDL window, translated to the device's input.
// Provides: every key with a virtual-key code (letters, digits, Enter, Escape, Backspace, Tab,
// Delete, the arrows, Page Up/Down, Home, End, F1 to F12, the key pad) as a key-down with the
// Shift, Ctrl and Alt state; Backspace, Enter and Escape also as the characters 8, 13 and 27,
// as the platform's key translation gives them; typed text as characters. The key pad always
// types its digits, point and operators (VK_NUMPAD0.. with the character), Num Lock on or off:
// the handheld has no Num Lock, and its programs never see the key pad as arrows. SDL's own
// text for a key-pad key (with Num Lock on) is dropped, so that each is typed once.
// Alt goes down and up as VK_MENU (alone, it enters the menu bar).
// Leaves out: the other key-ups (nothing on the device uses them), input methods' composition.
#include "platform/device/sdl/sdl_input.h"

#include <string_view>

#include "platform/device/device_record.h"
#include "text/utf8.h"

namespace platform {

namespace {

struct KeypadKey {
    SDL_Scancode scancode;
    UINT virtualKey;
    char character;
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, '0'},  {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, '1'},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, '2'},  {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, '3'},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, '4'},  {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, '5'},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, '6'},  {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, '7'},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, '8'},  {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, '9'},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, '.'}, {SDL_SCANCODE_KP_PLUS, VK_ADD, '+'},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, '-'}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, '*'},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, '/'},  {SDL_SCANCODE_KP_ENTER, VK_RETURN, '\r'},
};

struct NamedKey {
    SDL_Keycode sym;
    UINT virtualKey;
    wchar_t character;  // the character the key also types, 0 for none
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, VK_RETURN, 13}, {SDLK_ESCAPE, VK_ESCAPE, 27}, {SDLK_BACKSPACE, VK_BACK, 8},
    {SDLK_TAB, VK_TAB, 0},        {SDLK_DELETE, VK_DELETE, 0},  {SDLK_LEFT, VK_LEFT, 0},
    {SDLK_RIGHT, VK_RIGHT, 0},    {SDLK_UP, VK_UP, 0},          {SDLK_DOWN, VK_DOWN, 0},
    {SDLK_PAGEUP, VK_PRIOR, 0},   {SDLK_PAGEDOWN, VK_NEXT, 0},  {SDLK_HOME, VK_HOME, 0},
    {SDLK_END, VK_END, 0},
};

unsigned modifiersOf(Uint16 mod) {
    return ((mod & KMOD_SHIFT) ? kShiftHeld : 0) | ((mod & KMOD_CTRL) ? kControlHeld : 0) |
           ((mod & KMOD_ALT) ? kAltHeld : 0);
}

// Letters and digits are their upper-case codes, F1 to F12 a run from VK_F1; 0 for a key
// with no virtual-key code here.
UINT plainVirtualKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<UINT>('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + static_cast<UINT>(sym - SDLK_F1);
    return 0;
}

bool isAlt(SDL_Keycode sym) {
    return sym == SDLK_LALT || sym == SDLK_RALT;
}

}  // namespace

void SdlKeyboard::keyDown(const SDL_KeyboardEvent& key) {
    keypadText_ = 0;
    unsigned modifiers = modifiersOf(key.keysym.mod);
    for (const KeypadKey& pad : kKeypad) {
        if (pad.scancode != key.keysym.scancode) continue;
        injectKeyDown(pad.virtualKey, modifiers);
        injectChar(static_cast<wchar_t>(pad.character));
        if (pad.character != '\r') keypadText_ = pad.character;
        return;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.sym != key.keysym.sym) continue;
        injectKeyDown(named.virtualKey, modifiers);
        if (named.character) injectChar(named.character);
        return;
    }
    if (UINT virtualKey = plainVirtualKey(key.keysym.sym)) injectKeyDown(virtualKey, modifiers);
    if (isAlt(key.keysym.sym) && key.repeat == 0) injectKeyDown(VK_MENU, modifiers);
}

void SdlKeyboard::keyUp(const SDL_KeyboardEvent& key) {
    keypadText_ = 0;
    if (isAlt(key.keysym.sym)) injectKeyUp(VK_MENU, modifiersOf(key.keysym.mod));
}

void SdlKeyboard::textInput(const SDL_TextInputEvent& text) {
    std::string_view typed = text.text;
    // The point key of the key pad types the locale's decimal separator.
    bool repeat = keypadText_ && typed.size() == 1 &&
                  (typed[0] == keypadText_ || (keypadText_ == '.' && typed[0] == ','));
    keypadText_ = 0;
    if (!repeat) injectText(utf8::decode(typed));
}

int wheelDelta(const SDL_MouseWheelEvent& wheel) {
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    return notches * WHEEL_DELTA;
}

}  // namespace platform
