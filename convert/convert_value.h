// The second value: the current value converted from the first unit into the second.
#pragma once

#include "convert/unit_catalog.h"
#include "base/calc_state.h"

namespace quillo {

// Sets convertedValue and valueTwoText from currentValue, category, unitOne and unitTwo.
void convertValue(CalcState& state, const UnitCatalog& units);

}  // namespace quillo
