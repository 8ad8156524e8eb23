// The text of a value display: "%.2f", or a shorter form when that does not fit.
#pragma once

#include "base/calc_state.h"

namespace quillo {

// Writes value with two decimals; a value whose two-decimal text would not fit the 31
// characters of a value display is written with six significant digits instead ("%.6g"),
// so the display is never cut. A zero is "0.00", never "-0.00": neither -0 nor a small
// negative value that rounds to zero shows a minus.
void writeValueText(wchar_t (&text)[kValueTextCapacity], double value);

}  // namespace quillo
