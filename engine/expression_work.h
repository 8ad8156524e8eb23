// Fixed working storage of expression preparation and evaluation, reused by every refresh.
#pragma once

#include "base/calc_state.h"

namespace quillo {

inline constexpr int kNumberTableSize = 16;
// A number literal typed by hand is read from at most 31 characters.
inline constexpr int kTypedLiteralCapacity = 32;
// The prepared text can be longer than the expression by its closing parentheses: 126 '('
// and one digit close to 253 characters. Token and postfix texts are never longer.
inline constexpr int kPreparedCapacity = 2 * kExprCapacity;
// Every character of a token text pushes at most one entry, so neither stack can fill up.
inline constexpr int kOperatorStackCapacity = kPreparedCapacity + 1;
inline constexpr int kValueStackCapacity = kPreparedCapacity;
// Room for a prepared text four times over; the replacements made only ever shorten it.
inline constexpr int kWorkTextCapacity = 1024;

// Stands in a token or postfix text where no value can be given: a number literal without a
// table entry (more than 16 literals, or a typed one of more than 31 characters), or an
// operator without its left operand. The evaluator fails on it.
inline constexpr char kInvalidToken = '?';

struct ExpressionWork {
    double numberTable[kNumberTableSize] = {};
    // The entries of numberTable that the last tokenization filled; a letter beyond them
    // names no number of the expression.
    int numberCount = 0;
    char workText[kWorkTextCapacity] = {};
    char replaceResult[kWorkTextCapacity] = {};
    // A result's number can be as long as the prepared text.
    char literalText[kPreparedCapacity] = {};
    char preparedText[kPreparedCapacity] = {};
    char tokenText[kPreparedCapacity] = {};
    char postfixText[kPreparedCapacity] = {};
    char operatorStack[kOperatorStackCapacity] = {};
    double valueStack[kValueStackCapacity] = {};
    bool evalError = false;
    double operandM = 0.0;
    double operandP = 0.0;
};

}  // namespace quillo
