// refresh: the step after every change of the expression, a unit or the rates.
#pragma once

#include "engine/calculator.h"

namespace quillo {

// With evaluate, prepares, tokenizes and evaluates exprText into currentValue and, when that
// succeeds, shows exprText on the expression line (displayText); without it, only re-shows
// currentValue. Then writes valueOneText and converts into the second value. An expression
// that is the error mark or fails to evaluate shows "e" in both value displays and on the
// expression line, and nothing is converted.
void refresh(Calculator& calc, bool evaluate);

}  // namespace quillo
