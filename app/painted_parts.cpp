// Answers WM_GETOBJECT for the painted parts: names as a listener hears them, values as drawn.
#include "app/painted_parts.h"

#include <cwchar>
#include <string>

namespace quillo {

namespace {

struct SpokenKey {
    char code;
    const wchar_t* name;
};

constexpr SpokenKey kSpokenKeys[] = {
    {'%', L"percent"},
    {'R', L"memory recall"},
    {'W', L"memory plus"},
    {'E', L"memory clear"},
    {'C', L"clear"},
    {'<', L"backspace"},
    {'A', L"plus percent"},
    {'S', L"minus percent"},
    {'P', L"store percent base"},
    {'0', L"zero"},
    {'1', L"one"},
    {'2', L"two"},
    {'3', L"three"},
    {'4', L"four"},
    {'5', L"five"},
    {'6', L"six"},
    {'7', L"seven"},
    {'8', L"eight"},
    {'9', L"nine"},
    {'.', L"decimal point"},
    {'+', L"plus"},
    {'-', L"minus"},
    {'x', L"times"},
    {'/', L"divided by"},
    {'=', L"equals"},
    {'N', L"change sign"},
    {'I', L"reciprocal"},
    {'V', L"square root"},
    {'(', L"open parenthesis"},
    {')', L"close parenthesis"},
};

void copyText(WCHAR (&target)[kPaintedPartTextCapacity], const std::wstring& text) {
    std::wcsncpy(target, text.c_str(), kPaintedPartTextCapacity - 1);
    target[kPaintedPartTextCapacity - 1] = L'\0';
}

void addPart(PaintedParts& parts, const RECT& rect, DWORD role, const std::wstring& name,
             const std::wstring& value, bool pressable) {
    if (parts.count >= static_cast<UINT>(kPaintedPartCapacity)) return;
    PaintedPart& part = parts.parts[parts.count++];
    part.rcPart = rect;
    part.role = role;
    copyText(part.name, name);
    copyText(part.value, value);
    part.pressable = pressable ? TRUE : FALSE;
}

// The unit's full name (the text after its tab), or its label when it has no other.
std::wstring fullUnitName(const Calculator& calc, int row) {
    const CalcState& s = calc.state;
    const int position = row == 0 ? s.unitOne[s.category] : s.unitTwo[s.category];
    if (calc.units.unitCount[s.category] == 0) return L"no unit";
    const wchar_t* text = calc.units.unitNames[calc.units.unitStart[s.category] + position];
    const wchar_t* tab = std::wcschr(text, L'\t');
    return tab ? std::wstring(tab + 1) : std::wstring(text);
}

void describeRows(Screen& screen, HWND window, PaintedParts& parts) {
    const ScreenLayout& layout = screen.layout;
    for (int row = 0; row < 2; ++row) {
        wchar_t shown[kValueTextCapacity];
        shownValueText(screen, window, row, shown);
        const RECT rect{layout.unitRect[row].left, layout.unitRect[row].top,
                        layout.valueRect[row].right, layout.valueRect[row].bottom};
        addPart(parts, rect, ROLE_SYSTEM_STATICTEXT,
                fullUnitName(*screen.calc, row) + L", " + shown, shown, true);
    }
}

void describeExpressionLine(const Screen& screen, PaintedParts& parts) {
    const CalcState& s = screen.calc->state;
    addPart(parts, screen.layout.exprRect, ROLE_SYSTEM_TEXT, L"Expression", s.displayText, false);
    if (s.category != kCurrencyCategory) return;
    addPart(parts, screen.layout.ratesRect, ROLE_SYSTEM_STATICTEXT,
            std::wstring(L"Rates updated ") + s.ratesDate, L"", false);
}

void describeKeys(const Screen& screen, PaintedParts& parts) {
    const ScreenLayout& layout = screen.layout;
    for (int k = 0; k < kKeyCount; ++k) {
        const int col = k % kKeypadColumns;
        const int row = k / kKeypadColumns;
        const RECT rect{layout.colX[col], layout.rowY[row], layout.colX[col] + layout.colWidth,
                        layout.rowY[row] + layout.rowHeight};
        addPart(parts, rect, ROLE_SYSTEM_PUSHBUTTON, spokenKeyName(keyTable[k].code), L"", true);
    }
}

}  // namespace

const wchar_t* spokenKeyName(char code) {
    for (const SpokenKey& key : kSpokenKeys) {
        if (key.code == code) return key.name;
    }
    return nullptr;
}

bool describePaintedParts(Screen& screen, HWND window, PaintedParts& parts) {
    parts.count = 0;
    if (screen.layout.colWidth == 0 || screen.calc == nullptr) return false;
    describeRows(screen, window, parts);
    describeExpressionLine(screen, parts);
    describeKeys(screen, parts);
    return true;
}

}  // namespace quillo
