#include "engine/calculator_commands.h"

#include <utility>

#include "engine/refresh.h"

namespace quillo {

bool selectCategory(Calculator& calc, int category) {
    CalcState& s = calc.state;
    if (category == s.category || category < 0 || category >= kCategoryCount) return false;
    s.category = category;
    // The last refresh reported an evaluation error: evaluating again keeps it on show, where
    // re-showing currentValue would show the 0 the failed evaluation left.
    refresh(calc, calc.work.evalError);
    return true;
}

void swapUnits(Calculator& calc) {
    CalcState& s = calc.state;
    std::swap(s.unitOne[s.category], s.unitTwo[s.category]);
    refresh(calc, true);
}

bool pickUnit(Calculator& calc, int row, int unit) {
    CalcState& s = calc.state;
    std::int32_t& selection = row == 0 ? s.unitOne[s.category] : s.unitTwo[s.category];
    if (unit == selection || unit < 0 || unit >= calc.units.unitCount[s.category]) return false;
    selection = unit;
    refresh(calc, true);
    return true;
}

}  // namespace quillo
