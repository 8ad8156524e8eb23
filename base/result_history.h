// The history of results: "expression = result" for each of the last 50 results that "="
// gave, the newest first, in fixed storage.
#pragma once

#include "base/calc_state.h"

namespace quillo {

inline constexpr int kHistoryCapacity = 50;

struct HistoryEntry {
    wchar_t expression[kExprCapacity] = {};  // as the expression line showed it
    double value = 0.0;                      // the result at its full precision
};

struct ResultHistory {
    HistoryEntry entries[kHistoryCapacity];  // entries[0] is the newest
    int count = 0;
};

// Puts the result first; the oldest goes when the history is full. An expression longer
// than the line holds is cut to it.
void addResult(ResultHistory& history, const wchar_t* expression, double value);

}  // namespace quillo
