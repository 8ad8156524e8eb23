// The second value: the current value converted from the first unit into the second.
#pragma once

#include "base/calc_state.h"
#include "convert/unit_catalog.h"

namespace quillo {

// Sets convertedValue and valueTwoText from currentValue, category, unitOne and unitTwo.
void convertValue(CalcState& state, const UnitCatalog& units);

}  // namespace quillo
