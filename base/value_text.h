// The text of a value: the decimal text that the value displays and the expression line
// share, and the shorter forms of a value display.
#pragma once

#include <cstddef>

#include "base/calc_state.h"

namespace quillo {

// A value below 1 in magnitude keeps this many significant digits.
inline constexpr int kSmallValueDigits = 3;
// A value too wide for two decimals keeps this many.
inline constexpr int kWideValueDigits = 6;
// Room for the decimal text of any double: "%.2f" of the largest one is 313 characters with
// its sign, and the smallest one below 1 needs 2 + 326 decimals with its sign.
inline constexpr int kDecimalTextCapacity = 340;

// True for a value that is neither 0 nor 1 or more in magnitude.
bool isSmallValue(double value);

// The decimal text of a finite value, however long: two decimals from 1 in magnitude on
// ("12.50", "-3.00"); below 1 three significant digits with the trailing zeros trimmed down
// to two decimals ("0.00328", "0.0123", "0.667", "0.50"); 0 is "0.00". Rounded half away
// from zero from the value's shortest decimal form (2.675 is "2.68"). Returns its length.
int writeDecimalText(char (&text)[kDecimalTextCapacity], double value);

// The text of a value with four decimals ("2.5000", "0.0000"), rounded from its shortest
// decimal form, when they show every digit that matters: no more than four decimals and no
// more than the 15 significant digits a double always holds. False, writing nothing, for
// any other value.
bool writeFourDecimalText(char (&text)[kDecimalTextCapacity], double value);

// A value below 1 in magnitude in the scientific form with three significant digits, trailing
// zeros of the mantissa trimmed ("3.28e-30", "1e-30").
void writeSmallScientific(wchar_t (&text)[kValueTextCapacity], double value);

// The text of a value display: the decimal text when it fits the display's 31 characters,
// else a value of 1 or more with six significant digits ("%.6g", "1e+30") and a smaller one
// in its scientific form, so the display is never cut. A zero is "0.00", never "-0.00". A
// value that is not finite (an overflow, a rate of 0) shows the error mark "e".
void writeValueText(wchar_t (&text)[kValueTextCapacity], double value);

}  // namespace quillo
