// An evaluator of its own for the fuzz harnesses: what a plain calculator, computing in long
// double, makes of an expression text of numbers, "+", "-", "x", "/" and parentheses. The
// key harness compares it with the value the engine shows.
#pragma once

#include <cstddef>

#include "base/calc_state.h"

namespace quillo::fuzz {

struct OracleValue {
    enum class Kind {
        value,      // the expression has a value
        fails,      // it has none: the display must show "e"
        unchecked,  // outside what this evaluator judges
    };
    Kind kind = Kind::unchecked;
    long double value = 0;
    // A bound on how far the same computation in double may lie from value: the rounding of
    // the numbers and of every operation, carried through the operations.
    long double error = 0;
};

// Judges exprText as the engine finishes it while it is typed: a dangling end dropped, the
// open parentheses closed. Standard precedence ("x" and "/" before "+" and "-"), left
// association, a unary minus (or plus) where an operand is expected; the error bound of a
// sum includes the engine's cleaning of noise (two units in the last place of its larger
// term); a kept number (CalcState::keptNumbers) is worth its full value. Unchecked: texts
// with other characters, the value references "(1)" and "(2)", and texts that are no plain
// expression once finished (an operand missing before ")" or at the end, an operand right
// after another). Fails: nothing to evaluate, "x" or "/" where an operand is expected, more
// than 16 numbers, a number longer than 31 characters that does not begin within the first
// resultLength characters (a result the engine wrote, CalcState::resultLength), a division
// by zero.
OracleValue evaluateExpression(const char* exprText, std::size_t resultLength = 0,
                               const KeptNumbers* kept = nullptr);

// True when a value display text shows v: "e" exactly when v fails, otherwise the value
// with two decimals from 1 on and three significant digits below 1 (or, where that text is
// too long for the display, six significant digits or the scientific form of a small value),
// rounded from the shortest decimal of some double within v's error bound.
bool displayShows(const wchar_t* text, const OracleValue& v);

}  // namespace quillo::fuzz
