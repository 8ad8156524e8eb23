// The full paint of the main window and the repaint of its text elements.
#include "screen/painting.h"

#include "base/fixed_text.h"
#include "screen/draw_helpers.h"
#include "screen/palette.h"

namespace quillo {

namespace {

bool isBlackLabel(char code) {
    return (code >= '0' && code <= '9') || code == '.';
}

void paintKeypad(HDC dc, const ScreenLayout& l, const RECT& client) {
    fillSolid(dc, l.keypadRect, palette[3]);
    drawBlock(dc, RECT{l.colX[1], kKeypadTop, l.colX[4], l.rowY[1]}, palette[4]);
    drawBlock(dc, RECT{client.left, l.rowY[1], l.colX[1], l.rowY[4]}, palette[4]);
    drawBlock(dc, RECT{l.colX[4], kKeypadTop, l.keypadRect.right, l.rowY[1]}, palette[1]);
    drawBlock(dc, RECT{l.colX[1], l.rowY[1], l.colX[4], l.rowY[4]}, palette[2]);
    drawBlock(dc, RECT{l.colX[1], l.rowY[4], l.colX[3], client.bottom}, palette[2]);
}

void paintSeparator(HDC dc, const RECT& client) {
    PenScope pen(dc, palette[3]);
    pen.line(RECT{client.left, kSeparatorY, client.right, kSeparatorY + 1});
}

// The dark lines at each row and column edge, and the light lines one pixel inside them.
void paintGrid(HDC dc, const ScreenLayout& l, const RECT& client, COLORREF colour, int inset,
               int firstLine) {
    PenScope pen(dc, colour);
    for (int r = firstLine; r < kKeypadRows; ++r) {
        const int y = l.rowY[r] + inset;
        pen.line(RECT{l.keypadRect.left, y, l.keypadRect.right, y + 1});
    }
    for (int c = firstLine; c < kKeypadColumns; ++c) {
        const int x = l.colX[c] + inset;
        pen.line(RECT{x, kKeypadTop, x + 1, client.bottom});
    }
}

void paintKeyLabels(Screen& screen, HDC dc) {
    const ScreenLayout& l = screen.layout;
    selectElementFont(screen, dc, kKeyLabelFont);
    SetBkMode(dc, TRANSPARENT);
    for (int r = 0; r < kKeypadRows; ++r) {
        for (int c = 0; c < kKeypadColumns; ++c) {
            const KeyDef& key = keyTable[r * kKeypadColumns + c];
            RECT cell{l.colX[c], l.rowY[r], l.colX[c] + l.colWidth, l.rowY[r] + l.rowHeight};
            SetTextColor(dc, isBlackLabel(key.code) ? kTextColour : palette[0]);
            DrawTextW(dc, key.label, 3, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void drawRatesDate(Screen& screen, HDC dc) {
    selectElementFont(screen, dc, kRatesDateFont);
    SetTextColor(dc, kTextColour);
    SetBkMode(dc, TRANSPARENT);
    RECT rect = screen.layout.ratesRect;
    wchar_t text[kRatesDateTextCapacity];
    ratesDateText(screen.calc->state, text);
    DrawTextW(dc, text, -1, &rect, 0);
}

void drawUnitLabels(Screen& screen, HDC dc, int first, int last) {
    selectElementFont(screen, dc, kUnitLabelFont);
    SetTextColor(dc, kTextColour);
    for (int k = first; k <= last && k < 2; ++k) {
        if (k < 0) continue;
        RECT rect = screen.layout.unitRect[k];
        fillSolid(dc, rect, palette[0]);
        wchar_t label[kUnitLabelCapacity];
        unitLabelText(*screen.calc, k, label);
        DrawTextW(dc, label, -1, &rect, DT_VCENTER);
    }
}

void drawValue(Screen& screen, HDC dc, int k) {
    if (k < 0 || k > 1) return;
    selectElementFont(screen, dc, kValueFont);
    SetTextColor(dc, kTextColour);
    RECT rect = screen.layout.valueRect[k];
    fillSolid(dc, rect, palette[0]);
    const CalcState& s = screen.calc->state;
    DrawTextW(dc, k == 0 ? s.valueOneText : s.valueTwoText, -1, &rect,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void drawExpression(Screen& screen, HDC dc) {
    selectElementFont(screen, dc, kExpressionFont);
    SetTextColor(dc, kTextColour);
    RECT rect = screen.layout.exprRect;
    fillSolid(dc, rect, palette[0]);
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

void selectElementFont(Screen& screen, HDC dc, const FontSpec& spec) {
    LOGFONTW description{};
    description.lfHeight = spec.height;
    description.lfWidth = spec.width;
    description.lfWeight = spec.weight;
    if (HFONT font = CreateFontIndirectW(&description)) {
        // The old font may still be selected into dc: select the new one before deleting.
        SelectObject(dc, font);
        if (screen.currentFont != nullptr) DeleteObject(screen.currentFont);
        screen.currentFont = font;
    }
    if (screen.currentFont != nullptr) SelectObject(dc, screen.currentFont);
}

void releaseScreenFont(Screen& screen) {
    if (screen.currentFont != nullptr) DeleteObject(screen.currentFont);
    screen.currentFont = nullptr;
}

void unitLabelText(const Calculator& calc, int row, wchar_t (&text)[kUnitLabelCapacity]) {
    text[0] = L'\0';
    const CalcState& s = calc.state;
    const int category = s.category;
    if (category < 0 || category >= kCategoryCount) return;
    const int count = calc.units.unitCount[category];
    const int selection = row == 0 ? s.unitOne[category] : s.unitTwo[category];
    if (count <= 0 || selection < 0 || selection >= count) return;
    const wchar_t* name = calc.units.unitNames[calc.units.unitStart[category] + selection];
    std::size_t n = 0;
    while (name[n] != L'\0' && name[n] != L'\t')
        ++n;
    assignTruncated(text, name, n);
}

void ratesDateText(const CalcState& state, wchar_t (&text)[kRatesDateTextCapacity]) {
    assignText(text, kRatesDatePrefix);
    appendText(text, state.ratesDate);
}

void paintScreen(Screen& screen, HDC dc, const RECT& client) {
    screen.layout = computeLayout(client);
    const ScreenLayout& l = screen.layout;
    paintKeypad(dc, l, client);
    paintSeparator(dc, client);
    paintGrid(dc, l, client, palette[5], 0, 0);
    paintGrid(dc, l, client, palette[0], 1, 1);
    paintKeyLabels(screen, dc);
    drawUnitLabels(screen, dc, 0, 1);
    drawResults(screen, dc);
}

void paintWindow(Screen& screen, HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    paintScreen(screen, dc, client);
    EndPaint(window, &paint);
}

void redrawResults(Screen& screen, HWND window) {
    HDC dc = GetDC(window);
    drawResults(screen, dc);
    ReleaseDC(window, dc);
}

void redrawUnitLabels(Screen& screen, HWND window, int first, int last) {
    HDC dc = GetDC(window);
    drawUnitLabels(screen, dc, first, last);
    ReleaseDC(window, dc);
}

}  // namespace quillo
