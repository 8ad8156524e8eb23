#include "engine/refresh.h"

#include <cmath>

#include "base/fixed_text.h"
#include "base/value_text.h"
#include "convert/convert_value.h"
#include "engine/evaluate.h"
#include "engine/prepare.h"

namespace quillo {

namespace {

void showError(CalcState& state) {
    assignText(state.valueOneText, errorText);
    assignText(state.valueTwoText, errorText);
    assignText(state.displayText, errorText);
}

}  // namespace

void refresh(Calculator& calc, bool evaluate) {
    CalcState& state = calc.state;
    ExpressionWork& work = calc.work;
    work.evalError = state.exprText[0] == 'e';
    if (!work.evalError) {
        if (state.exprText[0] == '\0') {
            state.currentValue = 0.0;
            assignText(work.preparedText, "0");
        } else {
            assignTruncated(work.preparedText, prepareExpression(work, state.exprText));
        }
        if (evaluate) {
            assignTruncated(work.tokenText,
                            tokenizeExpression(work, work.preparedText,
                                               static_cast<std::size_t>(state.resultLength),
                                               state.exprText, &state.keptNumbers));
            state.currentValue = evaluatePostfix(work, state, toPostfix(work, work.tokenText));
        }
    }
    // A value that is no number (a reciprocal that overflowed) is never shown as one.
    if (!std::isfinite(state.currentValue)) work.evalError = true;
    if (work.evalError) {
        showError(state);
        return;
    }
    // A successful evaluation puts the expression line back in step with the expression,
    // whatever an earlier error left on it; signChar widens to U+00AC.
    if (evaluate) assignText(state.displayText, state.exprText);
    writeValueText(state.valueOneText, state.currentValue);
    convertValue(state, calc.units);
}

}  // namespace quillo
