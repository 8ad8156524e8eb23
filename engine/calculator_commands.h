// The state part of the menu and picker commands: a category chosen, the units swapped, a
// unit picked. The application draws around them; the fuzz harnesses call them as they are.
#pragma once

#include "engine/calculator.h"

namespace quillo {

// Makes category current and shows the current value in its units, without evaluating, so
// that a result keeps its full precision. An expression whose evaluation failed stays in
// error. False, changing nothing, when category is the current one or no category.
bool selectCategory(Calculator& calc, int category);

// Exchanges the two units of the current category and evaluates again.
void swapUnits(Calculator& calc);

// Selects unit on the converter row (0 the first, 1 the second) of the current category and
// evaluates again. False, changing nothing, when the unit is already selected there or is no
// unit of the category.
bool pickUnit(Calculator& calc, int row, int unit);

}  // namespace quillo
