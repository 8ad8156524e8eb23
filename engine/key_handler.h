// handleKey: the one entry for calculator input; startWithValue: the expression at start-up.
#pragma once

#include "engine/calculator.h"
#include "engine/key_class.h"

namespace quillo {

// Edits the expression (or a value, or a register) for one key and ends in refresh, unless
// the key is ignored or fails. An "=" that turns an expression into a number adds
// "expression = result" to the history. keyClass is the class the key table gives the code; a code
// without an action of its own is handled by its class, like a digit or an operator.
void handleKey(Calculator& calc, char code, KeyClass keyClass);

// Puts value on the line as "=" puts a result there (a result chosen from the history).
void putResult(Calculator& calc, double value);

// Puts currentValue into the expression and passes "=", so that the value becomes the first
// result (not one of the history's). A value that is not a number, or whose text does not fit the
// expression line, leaves the error mark "e" on the line and in both value displays.
void startWithValue(Calculator& calc);

}  // namespace quillo
