// Expression evaluation: token text to postfix order, and postfix text to a value.
#pragma once

#include "base/calc_state.h"
#include "engine/expression_work.h"

namespace quillo {

// Converts a token text to postfix order with the operator stack; '+' and '-' bind loosest,
// 'x' and '/' tighter, '%' tighter still. Where an operand is expected (first, after '(' or
// after another operator) a '-' is a unary minus and comes out as signChar, a '+' is dropped,
// and 'x', '/' or '%' come out as kInvalidToken; a unary minus still waiting for its operand
// at a ')' or at the end is dropped. The result lies in work.postfixText.
const char* toPostfix(ExpressionWork& work, const char* tokenText);

// Evaluates a postfix text on the value stack; a letter stands for its entry of
// work.numberTable, 'X' and 'Y' for currentValue and convertedValue of state as they are
// before the evaluation. A sum or difference is rounded to the exact digits of its larger
// term (sumWithoutNoise). An operator that finds only its left operand (a dangling one, as
// in "5x()") leaves it as it is. Sets work.evalError when the text cannot be evaluated: a
// letter beyond work.numberCount, a division by 0 and any value that is not finite stop the
// evaluation, with the result 0.
double evaluatePostfix(ExpressionWork& work, const CalcState& state, const char* postfixText);

}  // namespace quillo
