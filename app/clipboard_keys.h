// The clipboard shortcuts of the main window: Ctrl+C, Ctrl+Shift+C and Ctrl+V.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/keyboard_map.h"
#include "engine/calculator.h"
#include "platform/winapi.h"

namespace quillo {

// A clipboard text longer than this is not pasted: far more than the expression holds, and a
// bound on the work a huge clipboard can cause.
inline constexpr std::size_t kPasteCapacity = 1024;

// Runs the shortcut of a key pressed with Ctrl, by virtual-key code: C copies the first
// row's value text exactly as the row draws it (the second row's with Shift), V types the
// clipboard's text. False for any other key.
bool runClipboardShortcut(HWND window, unsigned long virtualKey, bool shiftHeld);

// Puts a value text on the clipboard; nothing for the error mark "e" or an empty text.
bool copyValueText(HWND window, const wchar_t* text);

// What a paste of `text` types where the calculator stands: the keys of its characters
// through the keyboard map, with x, /, * and - also as the signs U+00D7, U+00F7, U+2217 and
// U+2212, and blanks skipped. Every character must be the key it names where it stands: a
// text with any other character, a key the handler would ignore there or one after which
// two numbers would join ("3(4", "7=8"), a blank between two numbers ("3 4"; a blank of
// typesetting before a group of three digits groups thousands), a comma before exactly three
// digits ("12,345": thousands or decimals?) or a number of two decimal points types nothing:
// `refusal` then names the character, its place and why.
struct PasteKeys {
    std::vector<MappedKey> keys;
    std::vector<std::size_t> places;  // of each key's character in the text, from 0
    std::wstring refusal;             // empty when the keys are to be typed
};
PasteKeys pasteKeys(std::wstring_view text, const Calculator& calc);

}  // namespace quillo
