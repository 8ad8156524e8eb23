#include "engine/key_handler.h"

#include <cmath>
#include <cstring>

#include "base/fixed_text.h"
#include "engine/expression_chars.h"
#include "engine/format_number.h"
#include "engine/kept_numbers.h"
#include "engine/refresh.h"

namespace quillo {

namespace {

// failed: the key's own computation failed ("I" of 0, "V" of a negative value); noValue: a
// result key found no value to work on, because the first row shows the error mark. Both end
// in the error result.
enum class KeyResult { ignored, done, failed, noValue };

constexpr char kLoneSign[] = {signChar, '\0'};
constexpr char kErrorMark[] = "e";

bool exprIsEmpty(const CalcState& state) {
    return state.exprText[0] == '\0';
}

bool exprIsLoneSign(const CalcState& state) {
    return state.exprText[0] == signChar && state.exprText[1] == '\0';
}

bool hasCategory(const CalcState& state) {
    return state.category >= 0 && state.category < kCategoryCount;
}

bool exprIsErrorMark(const CalcState& state) {
    return std::strcmp(state.exprText, kErrorMark) == 0;
}

// "=" on an expression that failed leaves the error mark with lastChar at the mark: nothing
// is shown but "e", and the next number begins afresh.
bool isErrorResult(const CalcState& state) {
    return exprIsErrorMark(state) && state.lastChar == kErrorMark[0];
}

// Both texts become text, which is no result; refused whole when it does not fit the
// expression line.
bool replaceBoth(CalcState& state, const char* text) {
    if (textLength(text) >= kExprCapacity) return false;
    assignText(state.exprText, text);
    assignText(state.displayText, text);
    state.resultLength = 0;
    clearKeptNumbers(state.keptNumbers);
    return true;
}

// text is appended to both texts; refused whole when either would overflow.
bool appendBoth(CalcState& state, const char* text) {
    const std::size_t add = textLength(text);
    if (textLength(state.exprText) + add >= kExprCapacity ||
        textLength(state.displayText) + add >= kExprCapacity) {
        return false;
    }
    appendText(state.exprText, text);
    appendText(state.displayText, text);
    return true;
}

KeyResult doneIf(bool edited) {
    return edited ? KeyResult::done : KeyResult::ignored;
}

bool endingNumberHasPoint(const char* text) {
    for (std::size_t i = textLength(text); i > 0 && isOneOf(text[i - 1], "0123456789.,"); --i) {
        if (text[i - 1] == '.') return true;
    }
    return false;
}

// Digits, the operators other than "-", and any code without an action of its own: no two
// operators in a row, no digit after ")" or "%", and a digit replaces a lone "0".
KeyResult appendByClass(CalcState& state, char code, KeyClass keyClass) {
    if (keyClass == KeyClass::operation && isOneOf(state.lastChar, "+-x/")) {
        return KeyResult::ignored;
    }
    if (keyClass == KeyClass::entry && isOneOf(state.lastChar, ")%")) return KeyResult::ignored;
    const char text[] = {code, '\0'};
    if (keyClass == KeyClass::entry &&
        (exprIsEmpty(state) || std::strcmp(state.exprText, "0") == 0)) {
        return doneIf(replaceBoth(state, text));
    }
    return doneIf(appendBoth(state, text));
}

// "(" replaces a result and otherwise opens a group, but never follows a number, ")", "%"
// or another "(".
KeyResult openParenthesis(CalcState& state) {
    if (isOneOf(state.lastChar, "0123456789.,)(%")) return KeyResult::ignored;
    if (state.lastChar == resultChar) return doneIf(replaceBoth(state, "("));
    return doneIf(appendBoth(state, "("));
}

// ")" only closes a group that is open.
KeyResult closeParenthesis(CalcState& state) {
    if (exprIsEmpty(state) || openParenthesisCount(state.exprText) < 1) return KeyResult::ignored;
    return doneIf(appendBoth(state, ")"));
}

// "-" may follow anything; on an empty expression it is the sign of a negative number.
KeyResult minusKey(CalcState& state) {
    if (exprIsEmpty(state)) return doneIf(replaceBoth(state, kLoneSign));
    return doneIf(appendBoth(state, "-"));
}

// "." begins a new number "0." after an operator, "(" or a lone sign; otherwise it continues
// the number at the end (a result's number too) unless that already holds a point.
KeyResult decimalPoint(CalcState& state) {
    if (exprIsEmpty(state)) return doneIf(replaceBoth(state, "0."));
    if (isOneOf(state.lastChar, "+-x/%(") ||
        (state.lastChar == resultChar && exprIsLoneSign(state))) {
        return doneIf(appendBoth(state, "0."));
    }
    if (endingNumberHasPoint(state.exprText)) return KeyResult::ignored;
    return doneIf(appendBoth(state, "."));
}

// "<" removes the last character; the expression line is cut only where it is longer.
KeyResult eraseLast(CalcState& state) {
    std::size_t length = textLength(state.exprText);
    if (length > 0) state.exprText[--length] = '\0';
    if (textLength(state.displayText) > length) state.displayText[length] = L'\0';
    if (static_cast<std::size_t>(state.resultLength) > length) {
        state.resultLength = static_cast<std::int32_t>(length);
    }
    dropKeptNumbersBeyond(state.keptNumbers, length);
    return KeyResult::done;
}

// Result keys act on currentValue, the value the first row shows; the completion then
// writes it as the new expression.
KeyResult resultKey(CalcState& state, char code) {
    double& value = state.currentValue;
    switch (code) {
        case 'C':
            replaceBoth(state, "");
            value = 0.0;
            break;
        case 'N':
            value = -value;
            break;
        case 'I':
            // Fails on 0 and on a value so small that its reciprocal overflows.
            if (value == 0.0 || !std::isfinite(1.0 / value)) return KeyResult::failed;
            value = 1.0 / value;
            break;
        case 'V':
            if (value < 0.0) return KeyResult::failed;
            value = std::sqrt(value);
            break;
        default:
            break;
    }
    return KeyResult::done;
}

// The digits of the number inside an inserted text ("-3.33", "+7.50%"): [start, end).
void numberSpan(const char* text, std::size_t& start, std::size_t& end) {
    start = 0;
    while (text[start] != '\0' && !isNumberChar(text[start]))
        ++start;
    end = start;
    while (isNumberChar(text[end]))
        ++end;
}

// The length of the expression without the number being typed at its end.
std::size_t lengthBeforeEndingNumber(const CalcState& state) {
    std::size_t length = textLength(state.exprText);
    while (length > 0 && isNumberChar(state.exprText[length - 1]))
        --length;
    return length;
}

// The expression is cut to `length` characters, both texts and what is kept of it.
void cutTo(CalcState& state, std::size_t length) {
    state.exprText[length] = '\0';
    assignText(state.displayText, state.exprText);
    if (static_cast<std::size_t>(state.resultLength) > length) {
        state.resultLength = static_cast<std::int32_t>(length);
    }
    dropKeptNumbersBeyond(state.keptNumbers, length);
}

// Where Mr's number would stand right after a number (a result's too), it replaces that
// number, as on a pocket calculator, so that no number is glued onto another; after ")" or
// "%" it does nothing. The percent keys bring their own operator ("200" then +p% is
// "200+15%"), so they are appended whatever stands before them. A negative register keeps
// its ordinary "-". A register that holds no number (which no key stores) inserts nothing.
// The number inserted keeps its full value.
KeyResult insertRegister(CalcState& state, char code) {
    if (!hasCategory(state)) return KeyResult::ignored;
    const int c = state.category;
    const double value = code == 'R' ? state.memory[c] : state.percent[c];
    if (!std::isfinite(value)) return KeyResult::ignored;
    const NumberText text = code == 'R'   ? formatNumber(value, NumberForm::plain)
                            : code == 'A' ? formatNumber(value, NumberForm::addPercent)
                                          : formatNumber(value, NumberForm::subtractPercent);
    // How much of the expression stays before the inserted text.
    std::size_t staying = textLength(state.exprText);
    if (code == 'R') {
        if (isOneOf(state.lastChar, ")%")) return KeyResult::ignored;
        if (state.lastChar == resultChar && !exprIsLoneSign(state)) {
            staying = 0;
        } else if (isNumberChar(state.lastChar)) {
            staying = lengthBeforeEndingNumber(state);
        }
    }
    if (staying + textLength(text.narrow) >= kExprCapacity) return KeyResult::ignored;
    if (staying < textLength(state.exprText)) cutTo(state, staying);
    if (!appendBoth(state, text.narrow)) return KeyResult::ignored;
    std::size_t start = 0;
    std::size_t end = 0;
    numberSpan(text.narrow, start, end);
    keepNumber(state.keptNumbers, staying + start, staying + end, std::fabs(value));
    return KeyResult::done;
}

// Store keys change a register of the current category; the expression stays. M+ and P store
// the value the first row shows: nothing while it shows "e", and never a sum that overflows.
KeyResult storeRegister(CalcState& state, char code, bool errorShown) {
    if (!hasCategory(state)) return KeyResult::ignored;
    const int c = state.category;
    if (code != 'E' && errorShown) return KeyResult::ignored;
    switch (code) {
        case 'W': {
            const double sum = state.memory[c] + state.currentValue;
            if (!std::isfinite(sum)) return KeyResult::ignored;
            state.memory[c] = sum;
            break;
        }
        case 'E':
            state.memory[c] = 0.0;
            break;
        default:
            state.percent[c] = state.currentValue;
            break;
    }
    return KeyResult::done;
}

// The keys with an action of their own go by their code; every other code goes by its class.
// errorShown: the first row shows "e", the last evaluation failed.
KeyResult actOnKey(CalcState& state, char code, KeyClass keyClass, bool errorShown) {
    switch (code) {
        case '(':
            return openParenthesis(state);
        case ')':
            return closeParenthesis(state);
        case '-':
            return minusKey(state);
        case '.':
            return decimalPoint(state);
        case '<':
            return eraseLast(state);
        case 'C':
        case '=':
        case 'N':
        case 'I':
        case 'V':
            return resultKey(state, code);
        case 'R':
        case 'A':
        case 'S':
            return insertRegister(state, code);
        case 'W':
        case 'E':
        case 'P':
            return storeRegister(state, code, errorShown);
        default:
            return appendByClass(state, code, keyClass);
    }
}

// The plain text of value, when it is a number and its text fits the expression line.
bool plainTextFits(double value, NumberText& text) {
    if (!std::isfinite(value)) return false;
    text = formatNumber(value, NumberForm::plain);
    return textLength(text.narrow) < kExprCapacity;
}

// The value replaces the expression: nothing for 0, else its plain text with signChar for a
// leading minus, a text that is read back however long it is. False when that text cannot
// stand on the line.
bool writeResult(CalcState& state) {
    if (state.currentValue == 0.0) return replaceBoth(state, "");
    NumberText text;
    if (!plainTextFits(state.currentValue, text)) return false;
    if (text.narrow[0] == '-') text.narrow[0] = signChar;
    if (!replaceBoth(state, text.narrow)) return false;
    const std::size_t length = textLength(state.exprText);
    state.resultLength = static_cast<std::int32_t>(length);
    // What continues from the result computes with its full value, not its rounded text.
    keepNumber(state.keptNumbers, state.exprText[0] == signChar ? 1 : 0, length,
               std::fabs(state.currentValue));
    return true;
}

// The error result, as "5/0=" leaves it: the mark "e" with lastChar at it, "e" on the line
// and in both rows, and no value, so that M+ and P store nothing and the next number begins
// afresh.
void showErrorResult(Calculator& calc) {
    CalcState& state = calc.state;
    replaceBoth(state, kErrorMark);
    state.lastChar = kErrorMark[0];
    state.currentValue = 0.0;
    refresh(calc, false);
}

// After an edit: a failed result key, or one without a value, leaves the error result; an
// empty expression, a result or a lone sign are shown without evaluation; anything else is
// evaluated (and a successful evaluation shows the expression on the line again).
void complete(Calculator& calc, KeyClass keyClass, KeyResult result) {
    CalcState& state = calc.state;
    if (result == KeyResult::failed || result == KeyResult::noValue) {
        showErrorResult(calc);
        return;
    }
    if (exprIsEmpty(state)) {
        state.displayText[0] = L'\0';
        state.currentValue = 0.0;
        state.lastChar = resultChar;
        refresh(calc, false);
        return;
    }
    if (keyClass == KeyClass::result) {
        if (!writeResult(state)) {
            showErrorResult(calc);
            return;
        }
        state.lastChar = resultChar;
        refresh(calc, false);
        return;
    }
    if (exprIsLoneSign(state)) {
        // Not evaluated, and no error either: the line shows the sign, not an earlier "e".
        assignText(state.displayText, state.exprText);
        refresh(calc, false);
        return;
    }
    state.lastChar = state.exprText[textLength(state.exprText) - 1];
    refresh(calc, true);
}

// Only "-", the entry, parenthesis, insert and store keys act on an empty expression.
bool ignoredOnEmpty(const CalcState& state, char code, KeyClass keyClass) {
    return exprIsEmpty(state) && code != '-' && keyClass != KeyClass::entry &&
           keyClass != KeyClass::parenthesis && keyClass != KeyClass::insert &&
           keyClass != KeyClass::store;
}

// After the error result a key that begins an expression begins it afresh, as on an empty
// expression; the operators and ")" find nothing to work on. True when the key goes on.
bool leaveErrorResult(CalcState& state, char code, KeyClass keyClass) {
    if (!isErrorResult(state)) return true;
    if (keyClass == KeyClass::entry || keyClass == KeyClass::insert || code == '(' || code == '-') {
        replaceBoth(state, "");
        state.lastChar = resultChar;
        return true;
    }
    return keyClass != KeyClass::operation && code != ')';
}

// One key, without the history.
void applyKey(Calculator& calc, char code, KeyClass keyClass) {
    CalcState& state = calc.state;
    if (code == '\0') return;
    if (!leaveErrorResult(state, code, keyClass)) return;
    if (ignoredOnEmpty(state, code, keyClass)) {
        state.displayText[0] = L'\0';
        return;
    }
    // The first row shows "e" after a failed evaluation: a result key has no value to act on.
    const bool errorShown = calc.work.evalError;
    if (errorShown && keyClass == KeyClass::result && code != 'C') {
        complete(calc, keyClass, KeyResult::noValue);
        return;
    }
    const KeyResult result = actOnKey(state, code, keyClass, errorShown);
    if (result != KeyResult::ignored) complete(calc, keyClass, result);
}

}  // namespace

// A result on show, nothing, or an expression that fails is no calculation: "=" on it adds
// nothing.
void handleKey(Calculator& calc, char code, KeyClass keyClass) {
    CalcState& state = calc.state;
    const bool calculates = code == '=' && state.lastChar != resultChar && !exprIsEmpty(state) &&
                            !calc.work.evalError && !exprIsErrorMark(state);
    wchar_t expression[kExprCapacity];
    if (calculates) assignText(expression, state.displayText);
    applyKey(calc, code, keyClass);
    if (calculates && !calc.work.evalError && !exprIsErrorMark(state) &&
        std::isfinite(state.currentValue))
        addResult(calc.history, expression, state.currentValue);
}

void putResult(Calculator& calc, double value) {
    CalcState& state = calc.state;
    state.currentValue = value;
    if (!writeResult(state)) {
        showErrorResult(calc);
        return;
    }
    state.lastChar = resultChar;
    refresh(calc, false);
}

void startWithValue(Calculator& calc) {
    CalcState& state = calc.state;
    NumberText text;
    if (!plainTextFits(state.currentValue, text) || !replaceBoth(state, text.narrow)) {
        replaceBoth(state, kErrorMark);
    }
    // The value (or the error mark) is shown first, so that "=" finds what the row shows.
    refresh(calc, false);
    applyKey(calc, '=', KeyClass::result);
}

}  // namespace quillo
