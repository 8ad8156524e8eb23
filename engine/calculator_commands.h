// The state part of the menu and picker commands: a category chosen, the units swapped, a
// unit picked. The application draws around them; the fuzz harnesses call them as they are.
#pragma once

#include "engine/calculator.h"

namespace quillo {

// Makes category current and evaluates the expression there (it may name the category's
// registers and values; an error stays an error); a result just produced by "=" is shown
// again in the new units at its full precision instead. False, changing nothing, when category is
// the current one or no category.
bool selectCategory(Calculator& calc, int category);

// Exchanges the two units of the current category and evaluates again.
void swapUnits(Calculator& calc);

// Selects unit on the converter row (0 the first, 1 the second) of the current category and
// evaluates again. False, changing nothing, when the unit is already selected there or is no
// unit of the category.
bool pickUnit(Calculator& calc, int row, int unit);

}  // namespace quillo
