// Answers WM_GETOBJECT for the painted parts: names as a listener hears them, values as drawn.
#include "app/painted_parts.h"

#include <cwchar>
#include <string>

namespace quillo {

namespace {

// A key's spoken name and the keyboard key that presses it (the keyboard map's).
struct SpokenKey {
    char code;
    const wchar_t* name;
    const wchar_t* keys;
};

// Looked up by key code, not by position, so the order of the rows is free. The code is often not
// the typed character: the key with code 'W' is pressed with "m".
constexpr SpokenKey kSpokenKeys[] = {
    {'%', L"percent", L"%"},
    {'R', L"memory recall", L"r"},
    {'W', L"memory plus", L"m"},
    {'E', L"memory clear", L"Ctrl+L"},
    {'C', L"clear", L"Escape"},
    {'<', L"backspace", L"BackSpace"},
    {'A', L"plus percent", L"a"},
    {'S', L"minus percent", L"s"},
    {'P', L"store percent base", L"p"},
    {'0', L"zero", L"0"},
    {'1', L"one", L"1"},
    {'2', L"two", L"2"},
    {'3', L"three", L"3"},
    {'4', L"four", L"4"},
    {'5', L"five", L"5"},
    {'6', L"six", L"6"},
    {'7', L"seven", L"7"},
    {'8', L"eight", L"8"},
    {'9', L"nine", L"9"},
    {'.', L"decimal point", L"."},
    {'+', L"plus", L"+"},
    {'-', L"minus", L"-"},
    {'x', L"times", L"*"},
    {'/', L"divided by", L"/"},
    {'=', L"equals", L"Return"},
    {'N', L"change sign", L"F9"},
    {'I', L"reciprocal", L"i"},
    {'V', L"square root", L"v"},
    {'(', L"open parenthesis", L"("},
    {')', L"close parenthesis", L")"},
};

// The keys that open the rows' pickers.
constexpr const wchar_t* kRowPickerKeys[2] = {L"F2", L"F3"};

// The pointer leads into the constant table and stays valid for the whole run; callers must handle
// null.
const SpokenKey* findSpokenKey(char code) {
    for (const SpokenKey& key : kSpokenKeys) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

template <std::size_t N>
void copyText(WCHAR (&target)[N], const std::wstring& text) {
    // wcsncpy writes no terminator when the text fills the space it is given, so the last cell is
    // set by hand. Longer text is cut: "abcde" into four cells becomes "abc".
    std::wcsncpy(target, text.c_str(), N - 1);
    target[N - 1] = L'\0';
}

struct PartText {
    std::wstring name;
    std::wstring value;
    std::wstring keys;
};

// Appends one part and returns it so that the caller can set its focus mark. The result is null
// once the array is full, hence the callers' checks; the part is then dropped and the count stays.
PaintedPart* addPart(PaintedParts& parts, const RECT& rect, DWORD role, const PartText& text,
                     bool pressable) {
    if (parts.count >= static_cast<UINT>(kPaintedPartCapacity)) return nullptr;
    PaintedPart& part = parts.parts[parts.count++];
    part.rcPart = rect;
    part.role = role;
    copyText(part.name, text.name);
    copyText(part.value, text.value);
    copyText(part.keys, text.keys);
    part.pressable = pressable ? TRUE : FALSE;
    part.focused = FALSE;
    return &part;
}

// The unit's full name (the text after its tab), or its label when it has no other.
std::wstring fullUnitName(const Calculator& calc, int row) {
    const CalcState& s = calc.state;
    const int position = row == 0 ? s.unitOne[s.category] : s.unitTwo[s.category];
    // Tested before the name is looked up, as a category without units has no entry of its own to
    // read.
    if (calc.units.unitCount[s.category] == 0) return L"no unit";
    // All categories share one name array: with a start of 10 and a position of 3, the name is
    // entry 13.
    const wchar_t* text = calc.units.unitNames[calc.units.unitStart[s.category] + position];
    const wchar_t* tab = std::wcschr(text, L'\t');
    // For "m\tMetre" this gives "Metre".
    return tab ? std::wstring(tab + 1) : std::wstring(text);
}

// Adds the two rows and also hands their words back in rowNames, which describePaintedParts needs
// for noteHeardResults.
void describeRows(Screen& screen, HWND window, PaintedParts& parts, std::wstring (&rowNames)[2]) {
    const ScreenLayout& layout = screen.layout;
    for (int row = 0; row < 2; ++row) {
        wchar_t shown[kValueTextCapacity];
        shownValueText(screen, window, row, shown);
        // One rectangle covers the whole row, from the unit's left edge to the value's right edge.
        const RECT rect{layout.unitRect[row].left, layout.unitRect[row].top,
                        layout.valueRect[row].right, layout.valueRect[row].bottom};
        rowNames[row] = fullUnitName(*screen.calc, row) + L", " + shown;
        PaintedPart* part = addPart(parts, rect, ROLE_SYSTEM_STATICTEXT,
                                    {rowNames[row], shown, kRowPickerKeys[row]}, true);
        if (part) part->focused = focusedRow(screen.focus) == row ? TRUE : FALSE;
    }
}

void describeExpressionLine(const Screen& screen, PaintedParts& parts) {
    const CalcState& s = screen.calc->state;
    addPart(parts, screen.layout.exprRect, ROLE_SYSTEM_TEXT, {L"Expression", s.displayText, L""},
            false);
    // The rates date is a part in Currency only, so the keys after it start at index 4 there and
    // at index 3 in other categories.
    if (s.category != kCurrencyCategory) return;
    addPart(parts, screen.layout.ratesRect, ROLE_SYSTEM_STATICTEXT,
            {std::wstring(L"Rates updated ") + s.ratesDate, L"", L""}, false);
}

void describeKeys(const Screen& screen, PaintedParts& parts) {
    const ScreenLayout& layout = screen.layout;
    for (int k = 0; k < kKeyCount; ++k) {
        // Keys run row by row: with five columns, key 12 would be column 2 of row 2.
        const int col = k % kKeypadColumns;
        const int row = k / kKeypadColumns;
        const RECT rect{layout.colX[col], layout.rowY[row], layout.colX[col] + layout.colWidth,
                        layout.rowY[row] + layout.rowHeight};
        const SpokenKey* key = findSpokenKey(keyTable[k].code);
        // A key code without a spoken name still gets its part, with empty words, so the keys
        // after it keep their places.
        PaintedPart* part = addPart(parts, rect, ROLE_SYSTEM_PUSHBUTTON,
                                    {key ? key->name : L"", L"", key ? key->keys : L""}, true);
        if (part) part->focused = focusedKey(screen.focus) == k ? TRUE : FALSE;
    }
}

// Only the text "e" on its own counts as an error; a number such as "1e5" does not.
bool isErrorText(const wchar_t* text) {
    return std::wcscmp(text, L"e") == 0;
}

}  // namespace

const wchar_t* spokenKeyName(char code) {
    const SpokenKey* key = findSpokenKey(code);
    return key ? key->name : nullptr;
}

void noteHeardResults(HeardResults& heard, const std::wstring (&rowNames)[2],
                      const std::wstring& line, bool error) {
    // Compared before the stored words are overwritten below; the other way round, no change would
    // ever show.
    const bool changed[2] = {rowNames[0] != heard.rowNames[0], rowNames[1] != heard.rowNames[1]};
    const bool lineChanged = line != heard.line;
    const bool first = !heard.started;
    heard.started = true;
    heard.rowNames[0] = rowNames[0];
    heard.rowNames[1] = rowNames[1];
    heard.line = line;
    if (first || (!changed[0] && !changed[1] && !lineChanged)) return;
    // One announcement at most per call. If both rows change, only the first is spoken; while an
    // error lasts, any change is told as "error".
    std::wstring said = error        ? L"error"
                        : changed[0] ? rowNames[0]
                        : changed[1] ? rowNames[1]
                                     : line;
    // An empty line is not announced, but it is already stored, so it will not be told later
    // either.
    if (said.empty()) return;
    heard.text = said;
    // The count tells two announcements with the same words apart, such as "error" twice in a row.
    ++heard.count;
}

bool describePaintedParts(Screen& screen, HeardResults& heard, HWND window, PaintedParts& parts) {
    // Cleared before the layout test, so a caller that gets false finds no parts and no
    // announcement, though the menu name is still filled in.
    parts.count = 0;
    parts.heardCount = 0;
    parts.heard[0] = L'\0';
    copyText(parts.menuName, screen.openMenuName ? screen.openMenuName : L"");
    if (screen.layout.colWidth == 0 || screen.calc == nullptr) return false;
    std::wstring rowNames[2];
    // Must run before noteHeardResults, as it fills rowNames. The order of these three calls is
    // also the order of the parts.
    describeRows(screen, window, parts, rowNames);
    describeExpressionLine(screen, parts);
    describeKeys(screen, parts);
    const CalcState& s = screen.calc->state;
    // Changes are noticed only when a description is asked for, so several between two requests
    // become one announcement.
    noteHeardResults(heard, rowNames, s.displayText,
                     isErrorText(s.valueOneText) || isErrorText(s.displayText));
    // Sent with every description: when nothing has changed, the listener gets the same count and
    // text as before.
    parts.heardCount = heard.count;
    copyText(parts.heard, heard.text);
    return true;
}

}  // namespace quillo
