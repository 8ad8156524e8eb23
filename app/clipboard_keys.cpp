// The clipboard shortcuts: a value row's text, as drawn, to the clipboard, and the clipboard's
// text typed through the keyboard map. The clipboard is the platform's: OpenClipboard with
// CF_UNICODETEXT in fixed local memory.
#include "app/clipboard_keys.h"

#include <cwchar>
#include <string>

#include "app/app_shell.h"
#include "app/keyboard_map.h"
#include "engine/key_handler.h"

namespace quillo {

namespace {

// The clipboard's text, at most kPasteCapacity characters; empty when it holds none.
std::wstring clipboardText(HWND window) {
    std::wstring text;
    if (!OpenClipboard(window)) return text;
    if (const auto* data = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT)))
        text.assign(data, wcsnlen(data, kPasteCapacity));
    CloseClipboard();
    return text;
}

void paste(HWND window) {
    AppShell& a = app();
    typeThroughKeyboardMap(a.calc, clipboardText(window));
    redrawResults(a.screen, window);
}

}  // namespace

bool copyValueText(HWND window, const wchar_t* text) {
    const std::size_t length = std::wcslen(text);
    if (length == 0 || std::wcscmp(text, errorText) == 0) return false;
    const std::size_t bytes = (length + 1) * sizeof(wchar_t);
    HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
    if (block == nullptr) return false;
    std::wmemcpy(static_cast<wchar_t*>(block), text, length + 1);
    if (!OpenClipboard(window)) {
        LocalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    // After a successful SetClipboardData the block is the clipboard's.
    if (!set) LocalFree(block);
    CloseClipboard();
    return set;
}

void typeThroughKeyboardMap(Calculator& calc, std::wstring_view text) {
    for (wchar_t c : text)
        if (auto key = mapTypedChar(static_cast<unsigned long>(c)))
            handleKey(calc, key->code, key->keyClass);
}

bool runClipboardShortcut(HWND window, unsigned long virtualKey, bool shiftHeld) {
    const CalcState& s = app().calc.state;
    if (virtualKey == 'C') {
        copyValueText(window, shiftHeld ? s.valueTwoText : s.valueOneText);
        return true;
    }
    if (virtualKey == 'V') {
        paste(window);
        return true;
    }
    return false;
}

}  // namespace quillo
