// The clipboard shortcuts: a value row's text, as drawn, to the clipboard, and the clipboard's
// text typed through the keyboard map. The clipboard is the platform's: OpenClipboard with
// CF_UNICODETEXT in fixed local memory.
#include "app/clipboard_keys.h"

#include <cwchar>
#include <memory>
#include <optional>
#include <string>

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

// The blanks of typesetting that group digits ("1 234 567"): no-break, thin and narrow
// no-break spaces.
bool isGroupingBlank(wchar_t c) {
    return c == 0x00A0 || c == 0x2009 || c == 0x202F;
}

// Blanks between the parts of a pasted calculation.
bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || isGroupingBlank(c);
}

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Exactly three digits from `i` on, and then no digit: a group of thousands.
bool isGroupOfThree(std::wstring_view text, std::size_t i) {
    for (std::size_t k = i; k < i + 3; ++k) {
        if (k >= text.size() || !isDigit(text[k])) return false;
    }
    return i + 3 >= text.size() || !isDigit(text[i + 3]);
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
    return PasteKeys{{}, {}, L"Nothing was pasted: " + why};
}

// The refusal that names the character at `place` of the text (counted from 0) and why.
PasteKeys refusedAt(std::wstring_view text, std::size_t place, const wchar_t* why) {
    return refused(quotedText(text.substr(place, 1)) + L", character " +
                   std::to_wstring(place + 1) + L" of " + quotedText(text) + L", " + why);
}

// A blank between two number characters: a group of three digits after a blank of
// typesetting is a group of thousands and is skipped; any other would join two numbers.
bool blankJoinsNumbers(std::wstring_view text, std::size_t i, bool afterNumber) {
    if (!afterNumber) return false;
    std::size_t next = i;
    while (next < text.size() && isBlank(text[next]))
        ++next;
    if (next >= text.size()) return false;
    const wchar_t c = text[next];
    if (!isDigit(c) && c != L'.' && c != L',') return false;
    return !(isGroupingBlank(text[i]) && next == i + 1 && isGroupOfThree(text, next));
}

// The keys of the text's characters, each with its place; a refusal for a character that is
// no key, a blank that would join two numbers, or a comma that could separate thousands.
PasteKeys mappedKeys(std::wstring_view text) {
    PasteKeys typed;
    bool afterNumber = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (isBlank(c)) {
            if (blankJoinsNumbers(text, i, afterNumber))
                return refusedAt(text, i, L"stands between two numbers.");
            continue;
        }
        if (c == L',' && isGroupOfThree(text, i + 1))
            return refusedAt(text, i, L"could separate thousands or decimals.");
        const std::optional<MappedKey> key =
            mapPastedChar(static_cast<unsigned long>(plainSign(c)));
        if (!key) return refusedAt(text, i, L"is no key.");
        typed.keys.push_back(*key);
        typed.places.push_back(i);
        afterNumber = isNumberKey(key->code);
    }
    return typed;
}

// A key of the paste that would make it type another number than the text holds, and why.
struct PasteFault {
    std::size_t key;
    const wchar_t* why;
};

// What the keys do on a copy of the calculator: a key the handler ignores where it stands,
// or one after which the next number continues the number before it (a result's too).
std::optional<PasteFault> faultOnTheLine(const PasteKeys& typed, const Calculator& calc) {
    auto trial = std::make_unique<Calculator>(calc);
    const CalcState& s = trial->state;
    for (std::size_t k = 0; k < typed.keys.size(); ++k) {
        const MappedKey& key = typed.keys[k];
        const std::string exprBefore = s.exprText;
        const char lastBefore = s.lastChar;
        handleKey(*trial, key.code, key.keyClass);
        if (exprBefore == s.exprText && lastBefore == s.lastChar)
            return PasteFault{k, L"does nothing where it stands."};
        const std::size_t length = exprBefore.size() + 1;
        const bool joined = k > 0 && isNumberKey(key.code) &&
                            !isNumberKey(typed.keys[k - 1].code) && length > 1 &&
                            std::char_traits<char>::length(s.exprText) == length &&
                            isNumberKey(s.exprText[length - 2]);
        if (joined) return PasteFault{k - 1, L"would join the numbers on both sides of it."};
    }
    return std::nullopt;
}

void paste(HWND window) {
    AppShell& a = app();
    const PasteKeys typed = pasteKeys(clipboardText(window), a.calc);
    if (!typed.refusal.empty()) {
        showBox(window, MessageKind::warning, kPasteTitle, typed.refusal.c_str());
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

PasteKeys pasteKeys(std::wstring_view text, const Calculator& calc) {
    if (text.size() > kPasteCapacity)
        return refused(L"the clipboard holds more than " + std::to_wstring(kPasteCapacity) +
                       L" characters.");
    PasteKeys typed = mappedKeys(text);
    if (!typed.refusal.empty()) return typed;
    if (hasNumberWithTwoPoints(typed.keys))
        return refused(quotedText(text) + L" holds a number with two decimal points.");
    if (const std::optional<PasteFault> fault = faultOnTheLine(typed, calc))
        return refusedAt(text, typed.places[fault->key], fault->why);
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
