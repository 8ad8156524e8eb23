#include "engine/calculator_commands.h"

#include <utility>

#include "engine/refresh.h"

namespace quillo {

bool selectCategory(Calculator& calc, int category) {
    CalcState& s = calc.state;
    if (category == s.category || category < 0 || category >= kCategoryCount) return false;
    s.category = category;
    // The expression is evaluated again: it may name the new category's registers and values,
    // and an error stays an error. A result on show is shown again instead, at its full
    // precision: its text is the rounded value and names nothing.
    refresh(calc, s.lastChar != resultChar || calc.work.evalError);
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
