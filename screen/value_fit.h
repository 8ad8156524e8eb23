// The text a value display draws: its value text when that fits the value area, else the
// value in the scientific form with as many significant digits as fit (three, as always, for
// a value below 1). The fitting needs
// the width of the text in the value font, so it lives with the drawing; the value texts
// of the calculator stay as the core writes them.
#pragma once

#include "base/calc_state.h"
#include "base/fixed_text.h"
#include "base/value_text.h"

namespace quillo {

// The scientific form keeps at least this many significant digits, even in an area too
// narrow for them.
inline constexpr int kFewestValueDigits = 6;
// A double's digits that are always exact; more would show noise.
inline constexpr int kMostValueDigits = 15;

// value in the scientific form with `digits` significant digits, as "%.*e" writes it.
void writeScientific(wchar_t (&text)[kValueTextCapacity], double value, int digits);

// True for a value text that is a number ("-12.50", "1.88168e+28"); false for the error
// mark "e", which is shown as it is.
bool isNumberText(const wchar_t* text);
// True for a number text in the scientific form, such as the core's six-digit short form
// ("1.88168e+28") of a value too large for two decimals.
bool isShortForm(const wchar_t* text);

// Writes into `shown` what a value display `width` pixels wide draws for `text`, the value
// text written from `value`; measure(t) is the drawn width of the text t in pixels. A value
// below 1 keeps its three significant digits: a text that does not fit becomes its
// scientific form. From 1 on, a text that does not fit, and the short form, which keeps
// fewer digits than may fit, become the widest scientific form that fits. Before the first
// layout (width 0) the text is shown as it is.
template <typename Measure>
void fitValueText(const wchar_t* text, double value, int width, Measure measure,
                  wchar_t (&shown)[kValueTextCapacity]) {
    assignTruncated(shown, text);
    if (width <= 0 || !isNumberText(shown)) return;
    if (isSmallValue(value)) {
        if (measure(shown) > width) writeSmallScientific(shown, value);
        return;
    }
    if (!isShortForm(shown) && measure(shown) <= width) return;
    for (int digits = kMostValueDigits; digits > kFewestValueDigits; --digits) {
        writeScientific(shown, value, digits);
        if (measure(shown) <= width) return;
    }
    writeScientific(shown, value, kFewestValueDigits);
}

}  // namespace quillo
