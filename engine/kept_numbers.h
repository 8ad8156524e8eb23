// The full values of the numbers that results and insert keys write into the expression with
// rounded text ("3.33" for 10/3): what continues from a result computes with its full value
// until the text is edited.
#pragma once

#include <cstddef>

#include "base/calc_state.h"

namespace quillo {

// Forgets every kept number: the expression is replaced.
void clearKeptNumbers(KeptNumbers& kept);

// The number at [start, end) of the expression is worth value. Nothing is kept when the
// table is full: the number is then read from its text.
void keepNumber(KeptNumbers& kept, std::size_t start, std::size_t end, double value);

// The expression was cut to `length` characters: a number cut into is its text from now on.
void dropKeptNumbersBeyond(KeptNumbers& kept, std::size_t length);

// The value kept for the number at [start, end), when one is.
bool findKeptNumber(const KeptNumbers& kept, std::size_t start, std::size_t end, double& value);

}  // namespace quillo
