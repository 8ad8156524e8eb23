#include "engine/evaluate.h"

#include <cmath>

#include "base/fixed_text.h"
#include "base/sum_without_noise.h"
#include "engine/expression_chars.h"
#include "engine/prepare.h"

namespace quillo {

namespace {

// The operator stack of one conversion; its bottom entry is a '(' that is never removed.
struct OperatorStack {
    char* entries;
    int depth;
    char* output;
    std::size_t outputLength;

    char top() const { return entries[depth - 1]; }

    void emit(char c) {
        if (outputLength + 1 < kPreparedCapacity) output[outputLength++] = c;
    }

    // A full stack cannot occur for a token text that fits its holder; should it, the
    // operator is written out as an error mark instead of being kept.
    void push(char c) {
        if (depth < kOperatorStackCapacity) {
            entries[depth++] = c;
        } else {
            emit(kInvalidToken);
        }
    }

    void moveUntil(const char* stoppers) {
        while (depth > 1 && !isOneOf(top(), stoppers))
            emit(entries[--depth]);
    }

    void closeGroup() {
        moveUntil("(");
        if (depth > 1) --depth;
    }

    // A unary minus that meets the end of its group before any operand has nothing to negate.
    void dropWaitingSigns() {
        while (depth > 1 && top() == signChar)
            --depth;
    }
};

bool needsLeftOperand(char c) {
    return c == 'x' || c == '/' || c == '%';
}

// Where an operand is expected: '-' is a unary minus, '+' is dropped, and an operator that
// needs a left operand is marked invalid. False when c is to be placed as usual.
bool placeWhereOperandExpected(OperatorStack& stack, char c) {
    if (c == '-') {
        stack.push(signChar);
        return true;
    }
    if (c == '+') return true;
    if (needsLeftOperand(c)) {
        stack.emit(kInvalidToken);
        return true;
    }
    if (c == ')') stack.dropWaitingSigns();
    return false;
}

// Operators wait on the stack until one that binds as loosely or looser arrives.
void place(OperatorStack& stack, char c) {
    switch (c) {
        case '(':
            stack.push(c);
            break;
        case ')':
            stack.closeGroup();
            break;
        case '+':
        case '-':
            stack.moveUntil("(");
            stack.push(c);
            break;
        case 'x':
        case '/':
            stack.moveUntil("(+-");
            stack.push(c);
            break;
        case '%':
            stack.moveUntil("(+-x/");
            stack.push(c);
            break;
        case signChar:
            stack.push(c);
            break;
        default:
            stack.emit(c);
            break;
    }
}

}  // namespace

const char* toPostfix(ExpressionWork& work, const char* tokenText) {
    OperatorStack stack{work.operatorStack, 1, work.postfixText, 0};
    work.operatorStack[0] = '(';
    bool operandExpected = true;
    for (const char* p = tokenText; *p != '\0'; ++p) {
        if (operandExpected && placeWhereOperandExpected(stack, *p)) continue;
        place(stack, *p);
        operandExpected = *p == '(' || *p == signChar || isOneOf(*p, "+-x/");
    }
    if (operandExpected) stack.dropWaitingSigns();
    stack.moveUntil("(");
    work.postfixText[stack.outputLength] = '\0';
    return work.postfixText;
}

namespace {

// The value stack of one evaluation.
struct ValueStack {
    double* values;
    int depth;

    bool has(int count) const { return depth >= count; }
    double& top() { return values[depth - 1]; }
    double& below() { return values[depth - 2]; }

    bool push(double value) {
        if (depth >= kValueStackCapacity) return false;
        values[depth++] = value;
        return true;
    }

    void combine(double result) {
        --depth;
        top() = result;
    }
};

enum class Step { next, stop };

// Percent of the value below, or of the value alone when it is the only one or when a
// multiplication or a division follows the percent signs (200x10% is 20, not 4000, and
// 200x10%% is 0.2, as 10%%x200 is).
Step applyPercent(ValueStack& stack, char following) {
    if (!stack.has(1)) return Step::stop;
    if (stack.has(2) && following != 'x' && following != '/') {
        stack.top() = (stack.below() * stack.top()) * 0.01;
    } else {
        stack.top() = stack.top() * 0.01;
    }
    return Step::next;
}

// With one value only the operator lacks its right operand and leaves the value alone.
Step applyBinary(ValueStack& stack, char op) {
    if (!stack.has(1)) return Step::stop;
    if (!stack.has(2)) return Step::next;
    const double a = stack.below();
    const double b = stack.top();
    switch (op) {
        case '+':
            stack.combine(sumWithoutNoise(a, b));
            break;
        case '-':
            stack.combine(sumWithoutNoise(a, -b));
            break;
        case 'x':
            stack.combine(a * b);
            break;
        default:
            if (b == 0.0) return Step::stop;
            stack.combine(a / b);
            break;
    }
    return Step::next;
}

Step applyUnary(ValueStack& stack, char op) {
    if (!stack.has(1)) return Step::stop;
    double& b = stack.top();
    switch (op) {
        case signChar:
            b = -b;
            break;
        case 'I':
            if (b == 0.0) return Step::stop;
            b = 1.0 / b;
            break;
        default:
            if (!(b >= 0.0)) return Step::stop;
            b = std::sqrt(b);
            break;
    }
    return Step::next;
}

Step applySwap(ValueStack& stack) {
    if (!stack.has(2)) return Step::stop;
    const double b = stack.top();
    stack.top() = stack.below();
    stack.below() = b;
    return Step::next;
}

// The character after the run of '%' that begins at p.
char afterPercents(const char* p) {
    while (*p == '%')
        ++p;
    return *p;
}

}  // namespace

double evaluatePostfix(ExpressionWork& work, const CalcState& state, const char* postfixText) {
    ValueStack stack{work.valueStack, 0};
    const double valueBefore = state.currentValue;
    const double convertedBefore = state.convertedValue;
    for (const char* p = postfixText; *p != '\0'; ++p) {
        const char c = *p;
        Step step = Step::next;
        if (c >= 'a' && c < 'a' + work.numberCount) {
            step = stack.push(work.numberTable[c - 'a']) ? Step::next : Step::stop;
        } else if (c == 'X' || c == 'Y' || c == 'M' || c == 'P') {
            const double value = c == 'X'   ? valueBefore
                                 : c == 'Y' ? convertedBefore
                                 : c == 'M' ? work.operandM
                                            : work.operandP;
            step = stack.push(value) ? Step::next : Step::stop;
        } else if (isOneOf(c, "+-x/")) {
            step = applyBinary(stack, c);
        } else if (c == '%') {
            step = applyPercent(stack, afterPercents(p));
        } else if (c == signChar || c == 'I' || c == 'V') {
            step = applyUnary(stack, c);
        } else if (c == 'S') {
            step = applySwap(stack);
        } else if (c == kInvalidToken || (c >= 'a' && c <= 'z')) {
            // No value could be right here (a letter that names no number of this
            // expression), so none is given.
            step = Step::stop;
        } else if (c != ';') {
            work.evalError = true;
        }
        // A value that is no number (an overflow) stops the evaluation as a failure does.
        if (step == Step::stop || (stack.has(1) && !std::isfinite(stack.top()))) {
            work.evalError = true;
            return 0.0;
        }
    }
    if (!stack.has(1)) {
        work.evalError = true;
        return 0.0;
    }
    return work.valueStack[0];
}

}  // namespace quillo
