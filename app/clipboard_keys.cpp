// The clipboard shortcuts: a value row's text, as drawn, to the clipboard, and the clipboard's
// text typed through the keyboard map. The clipboard is the platform's: OpenClipboard with
// CF_UNICODETEXT in fixed local memory.
#include "app/clipboard_keys.h"

#include <cwchar>
#include <optional>

#include "app/app_shell.h"
#include "base/quoted_text.h"
#include "engine/key_handler.h"

namespace quillo {

namespace {

constexpr wchar_t kPasteTitle[] = L" Paste";

// The clipboard's text, at most one character beyond kPasteCapacity (enough to tell that it
// is too long); empty when it holds none.
std::wstring clipboardText(HWND window) {
    std::wstring text;
    if (!OpenClipboard(window)) return text;
    if (const auto* data = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT)))
        text.assign(data, wcsnlen(data, kPasteCapacity + 1));
    CloseClipboard();
    return text;
}

// Blanks between the parts of a pasted calculation, and the spaces that group digits.
bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x00A0 || c == 0x2009 ||
           c == 0x202F;
}

// The typeset signs of a calculation as the keyboard characters of their keys.
wchar_t plainSign(wchar_t c) {
    switch (c) {
        case 0x00D7:  // multiplication sign
        case 0x2217:  // asterisk operator
            return L'x';
        case 0x00F7:  // division sign
            return L'/';
        case 0x2212:  // minus sign
            return L'-';
        default:
            return c;
    }
}

bool isNumberKey(char code) {
    return (code >= '0' && code <= '9') || code == '.';
}

// A number of the keys (digits and points in a row) that has two decimal points.
bool hasNumberWithTwoPoints(const std::vector<MappedKey>& keys) {
    int points = 0;
    for (const MappedKey& key : keys) {
        if (!isNumberKey(key.code)) {
            points = 0;
        } else if (key.code == '.' && ++points == 2) {
            return true;
        }
    }
    return false;
}

PasteKeys refused(std::wstring why) {
    return PasteKeys{{}, L"Nothing was pasted: " + why};
}

void paste(HWND window) {
    AppShell& a = app();
    const PasteKeys typed = pasteKeys(clipboardText(window));
    if (!typed.refusal.empty()) {
        MessageBoxW(window, typed.refusal.c_str(), kPasteTitle, MB_OK);
        return;
    }
    for (const MappedKey& key : typed.keys)
        handleKey(a.calc, key.code, key.keyClass);
    redrawResults(a.screen, window);
}

void copyRow(HWND window, int row) {
    wchar_t shown[kValueTextCapacity];
    shownValueText(app().screen, window, row, shown);
    copyValueText(window, shown);
}

}  // namespace

PasteKeys pasteKeys(std::wstring_view text) {
    if (text.size() > kPasteCapacity)
        return refused(L"the clipboard holds more than " + std::to_wstring(kPasteCapacity) +
                       L" characters.");
    PasteKeys typed;
    for (wchar_t c : text) {
        if (isBlank(c)) continue;
        const std::optional<MappedKey> key =
            mapPastedChar(static_cast<unsigned long>(plainSign(c)));
        if (!key)
            return refused(quotedText(std::wstring_view(&c, 1)) + L" in " + quotedText(text) +
                           L" is no key.");
        typed.keys.push_back(*key);
    }
    if (hasNumberWithTwoPoints(typed.keys))
        return refused(quotedText(text) + L" holds a number with two decimal points.");
    return typed;
}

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

bool runClipboardShortcut(HWND window, unsigned long virtualKey, bool shiftHeld) {
    if (virtualKey == 'C') {
        copyRow(window, shiftHeld ? 1 : 0);
        return true;
    }
    if (virtualKey == 'V') {
        paste(window);
        return true;
    }
    return false;
}

}  // namespace quillo
