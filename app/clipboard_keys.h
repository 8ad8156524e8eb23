// The clipboard shortcuts of the main window: Ctrl+C, Ctrl+Shift+C and Ctrl+V.
#pragma once

#include <string_view>

#include "engine/calculator.h"
#include "platform/winapi.h"

namespace quillo {

// At most this many characters of the clipboard are typed by a paste: far more than the
// expression holds, and a bound on the work a huge clipboard can cause.
inline constexpr std::size_t kPasteCapacity = 1024;

// Runs the shortcut of a key pressed with Ctrl, by virtual-key code: C copies the first
// row's value text as shown (the second row's with Shift), V types the clipboard's text.
// False for any other key.
bool runClipboardShortcut(HWND window, unsigned long virtualKey, bool shiftHeld);

// Puts a value text on the clipboard; nothing for the error mark "e" or an empty text.
bool copyValueText(HWND window, const wchar_t* text);

// Types each character that the keyboard map knows as its key, skipping the others.
void typeThroughKeyboardMap(Calculator& calc, std::wstring_view text);

}  // namespace quillo
