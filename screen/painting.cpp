// The full paint of the main window and the repaint of its text elements.
#include "screen/painting.h"

#include "base/fixed_text.h"
#include "screen/draw_helpers.h"
#include "screen/focus_moves.h"
#include "screen/keypad.h"
#include "screen/palette.h"
#include "screen/value_fit.h"

namespace quillo {

namespace {

void paintSeparator(const Palette& palette, HDC dc, const RECT& client) {
    PenScope pen(dc, palette.separator);
    pen.line(RECT{client.left, kSeparatorY, client.right, kSeparatorY + 1});
}

// Fills no background of its own, so it must follow the fill in drawExpression, on whose line it
// lies. It leaves the rates date font selected in dc.
void drawRatesDate(Screen& screen, HDC dc) {
    selectElementFont(screen, dc, kRatesDateFont);
    SetTextColor(dc, screen.palette.text);
    SetBkMode(dc, TRANSPARENT);
    RECT rect = screen.layout.ratesRect;
    wchar_t text[kRatesDateTextCapacity];
    ratesDateText(screen, text);
    // Format 0 keeps the line break that ends the prefix, so the date comes out on a second line.
    DrawTextW(dc, text, -1, &rect, 0);
}

void drawUnitLabels(Screen& screen, HDC dc, int first, int last) {
    selectElementFont(screen, dc, kUnitLabelFont);
    SetTextColor(dc, screen.palette.text);
    // Rows other than 0 and 1 are skipped, as unitRect has two entries: first -1 and last 5 draw
    // rows 0 and 1.
    for (int k = first; k <= last && k < 2; ++k) {
        if (k < 0) continue;
        RECT rect = screen.layout.unitRect[k];
        fillSolid(dc, rect, screen.palette.textBackground);
        // With the column between the label and the value, which neither fills.
        drawRowRing(screen, dc, k, RECT{rect.left, rect.top, rect.right + 1, rect.bottom});
        SetBkMode(dc, TRANSPARENT);
        wchar_t label[kUnitLabelCapacity];
        unitLabelText(*screen.calc, k, label);
        DrawTextW(dc, label, -1, &rect, DT_VCENTER);
    }
}

void drawValue(Screen& screen, HDC dc, int k) {
    if (k < 0 || k > 1) return;
    wchar_t shown[kValueTextCapacity];
    // This also leaves the value font selected in dc, and the DrawTextW below relies on it:
    // another font selected in between would not have the widths the text was fitted to.
    valueDisplayText(screen, dc, k, shown);
    SetTextColor(dc, screen.palette.text);
    RECT rect = screen.layout.valueRect[k];
    // The fill wipes the old digits and would wipe what drawRowRing draws too, so it comes first.
    // The text goes last, on a transparent background.
    fillSolid(dc, rect, screen.palette.textBackground);
    drawRowRing(screen, dc, k, rect);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, shown, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void drawExpression(Screen& screen, HDC dc) {
    selectElementFont(screen, dc, kExpressionFont);
    SetTextColor(dc, screen.palette.text);
    RECT rect = screen.layout.exprRect;
    fillSolid(dc, rect, screen.palette.textBackground);
    // An expression wider than its area stays aligned at the right: its end is seen and its start
    // is cut off.
    DrawTextW(dc, screen.calc->state.displayText, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (screen.calc->state.category == kCurrencyCategory) drawRatesDate(screen, dc);
}

// What input changes: the two values and the expression line.
void drawResults(Screen& screen, HDC dc) {
    drawValue(screen, dc, 0);
    drawValue(screen, dc, 1);
    drawExpression(screen, dc);
}

}  // namespace

void selectElementFont(Screen& screen, HDC dc, const FontStyle& style) {
    // The fields left at zero, the face name among them, leave the choice of face to the font
    // mapper.
    LOGFONTW description{};
    description.lfHeight = style.height;
    description.lfWidth = style.width;
    description.lfWeight = style.weight;
    if (HFONT font = CreateFontIndirectW(&description)) {
        // The old font may still be selected into dc: select the new one before deleting.
        SelectObject(dc, font);
        if (screen.currentFont != nullptr) DeleteObject(screen.currentFont);
        screen.currentFont = font;
    }
    // When the creation failed, this selects the former font, so the text is still drawn, in the
    // size of an earlier element. With no former font, dc keeps the one it has.
    if (screen.currentFont != nullptr) SelectObject(dc, screen.currentFont);
}

void releaseScreenFont(Screen& screen) {
    if (screen.currentFont != nullptr) DeleteObject(screen.currentFont);
    // Cleared so that a second call, or a later selectElementFont, does not delete the same font
    // again.
    screen.currentFont = nullptr;
}

void unitLabelText(const Calculator& calc, int row, wchar_t (&text)[kUnitLabelCapacity]) {
    // Set first, so that each early return below leaves an empty label.
    text[0] = L'\0';
    const CalcState& s = calc.state;
    const int category = s.category;
    if (category < 0 || category >= kCategoryCount) return;
    const int count = calc.units.unitCount[category];
    const int selection = row == 0 ? s.unitOne[category] : s.unitTwo[category];
    if (count <= 0 || selection < 0 || selection >= count) return;
    // The names of all categories share one array: unitStart gives the category's first entry, and
    // the selection counts from there.
    const wchar_t* name = calc.units.unitNames[calc.units.unitStart[category] + selection];
    std::size_t n = 0;
    // For the name "ab\tcd" n stops at 2 and the label is "ab"; a name without a tab is taken
    // whole.
    while (name[n] != L'\0' && name[n] != L'\t')
        ++n;
    assignTruncated(text, name, n);
}

void valueDisplayText(Screen& screen, HDC dc, int k, wchar_t (&shown)[kValueTextCapacity]) {
    const CalcState& s = screen.calc->state;
    const RECT& area = screen.layout.valueRect[k == 0 ? 0 : 1];
    // Must come before the fitting, which measures on dc with whatever font is selected there.
    selectElementFont(screen, dc, kValueFont);
    fitValueText(
        k == 0 ? s.valueOneText : s.valueTwoText, k == 0 ? s.currentValue : s.convertedValue,
        area.right - area.left, [dc](const wchar_t* text) { return textWidthOn(dc, text); }, shown);
}

void shownValueText(Screen& screen, HWND window, int k, wchar_t (&shown)[kValueTextCapacity]) {
    HDC dc = GetDC(window);
    valueDisplayText(screen, dc, k, shown);
    ReleaseDC(window, dc);
}

void rowTextOf(Screen& screen, HWND window, double value, wchar_t (&shown)[kValueTextCapacity]) {
    wchar_t text[kValueTextCapacity];
    writeValueText(text, value);
    HDC dc = GetDC(window);
    selectElementFont(screen, dc, kValueFont);
    // The width comes from the last full paint. Before the first one it is 0, and fitValueText
    // then returns the text unshortened.
    const RECT& area = screen.layout.valueRect[0];
    fitValueText(
        text, value, area.right - area.left, [dc](const wchar_t* t) { return textWidthOn(dc, t); },
        shown);
    ReleaseDC(window, dc);
}

void ratesDateText(const Screen& screen, wchar_t (&text)[kRatesDateTextCapacity]) {
    assignText(text, screen.ratesDownloading ? kRatesDownloadingPrefix : kRatesDatePrefix);
    appendText(text, screen.calc->state.ratesDate);
}

void paintScreen(Screen& screen, HDC dc, const RECT& client) {
    // Must come first: the steps below read their rectangles from it, and hitTestKey finds the
    // tapped key with it until the next full paint.
    screen.layout = computeLayout(client);
    // Under the text areas, the gaps between them that no element fills.
    fillSolid(dc, RECT{client.left, client.top, client.right, kKeypadTop},
              screen.palette.textBackground);
    paintKeypad(screen, dc, client);
    paintSeparator(screen.palette, dc, client);
    drawUnitLabels(screen, dc, 0, 1);
    drawResults(screen, dc);
    // Last, so that no fill of an earlier step covers the ring.
    drawFocusRing(screen, dc);
}

void paintWindow(Screen& screen, HWND window) {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the window's invalid area as painted; without it Windows would go on
    // sending paint requests.
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    paintScreen(screen, dc, client);
    EndPaint(window, &paint);
}

void redrawResults(Screen& screen, HWND window) {
    // No paint request is involved here, so the rectangles are those of the last full paint.
    HDC dc = GetDC(window);
    drawResults(screen, dc);
    drawFocusRing(screen, dc);
    ReleaseDC(window, dc);
}

void redrawUnitLabels(Screen& screen, HWND window, int first, int last) {
    HDC dc = GetDC(window);
    drawUnitLabels(screen, dc, first, last);
    drawFocusRing(screen, dc);
    ReleaseDC(window, dc);
}

}  // namespace quillo
