// The main window's screen: the layout of the last full paint, the current font, and the
// painting of the whole window and of its single elements.
#pragma once

#include "engine/calculator.h"
#include "platform/winapi.h"
#include "screen/keyboard_focus.h"
#include "screen/palette.h"
#include "screen/screen_layout.h"

namespace quillo {

struct Screen {
    Calculator* calc = nullptr;
    ScreenLayout layout;
    Palette palette = kHandheldPalette;  // what every drawing step paints with
    HFONT currentFont = nullptr;         // the one font object kept across drawing steps
    bool ratesDownloading = false;       // a rates download runs: the rates date area says so
    KeyboardFocus focus;
    const wchar_t* openMenuName = nullptr;  // the pop-up being shown, for assistive tools
};

struct FontStyle {
    LONG height;
    LONG width;
    LONG weight;
};

inline constexpr FontStyle kUnitLabelFont{12, 6, 200};
inline constexpr FontStyle kRatesDateFont{10, 4, 200};
inline constexpr FontStyle kValueFont{18, 8, 400};
inline constexpr FontStyle kExpressionFont{14, 8, 200};
inline constexpr FontStyle kKeyLabelFont{18, 8, 200};

inline constexpr int kUnitLabelCapacity = kUnitNameCapacity;
inline constexpr wchar_t kRatesDatePrefix[] = L"Rates updated\n";
inline constexpr wchar_t kRatesDownloadingPrefix[] = L"Downloading...\n";
inline constexpr int kRatesDateTextCapacity = 16 + kRatesDateCapacity;

// Creates the element's font; when that succeeds it replaces the current font object. The
// current font is then selected into dc.
void selectElementFont(Screen& screen, HDC dc, const FontStyle& style);
// Deletes the current font object (at the end of the run).
void releaseScreenFont(Screen& screen);

// The label text of converter row 0 or 1: the selected unit's text up to its first tab.
// Empty when the category has no units (Currency before a rates load).
void unitLabelText(const Calculator& calc, int row, wchar_t (&text)[kUnitLabelCapacity]);
// The text value display k (0 or 1) draws in the value font on dc: valueOneText or
// valueTwoText, or, when that is wider than the value area, the value in the widest
// scientific form that fits. shownValueText measures on a drawing context of its own.
void valueDisplayText(Screen& screen, HDC dc, int k, wchar_t (&shown)[kValueTextCapacity]);
void shownValueText(Screen& screen, HWND window, int k, wchar_t (&shown)[kValueTextCapacity]);
// What the first value display would draw for value.
void rowTextOf(Screen& screen, HWND window, double value, wchar_t (&shown)[kValueTextCapacity]);
// The text of the rates date area: "Rates updated\n" and the date ("Downloading...\n" and
// the date while a rates download runs).
void ratesDateText(const Screen& screen, wchar_t (&text)[kRatesDateTextCapacity]);

// Handles a paint request of the window: layout, keypad, then every text element.
void paintWindow(Screen& screen, HWND window);
// The full paint on a drawing context whose client rectangle is `client`.
void paintScreen(Screen& screen, HDC dc, const RECT& client);

// The redraws after input, each on a drawing context of its own: the two values and the
// expression line (in Currency with the rates date on it), and the unit labels of converter
// rows first to last.
void redrawResults(Screen& screen, HWND window);
void redrawUnitLabels(Screen& screen, HWND window, int first, int last);

}  // namespace quillo
