#include "engine/undo_steps.h"

#include <cstring>
#include <cwchar>

#include "convert/convert_value.h"

namespace quillo {

namespace {

void push(UndoStack& stack, const UndoPoint& point) {
    if (stack.count == kUndoDepth) {
        stack.first = (stack.first + 1) % kUndoDepth;  // the oldest goes
        --stack.count;
    }
    stack.points[(stack.first + stack.count) % kUndoDepth] = point;
    ++stack.count;
}

bool pop(UndoStack& stack, UndoPoint& point) {
    if (stack.count == 0) return false;
    --stack.count;
    point = stack.points[(stack.first + stack.count) % kUndoDepth];
    return true;
}

// Equal fields, compared as stored (a value that is no number equals itself).
bool samePoint(const UndoPoint& a, const UndoPoint& b) {
    return std::strcmp(a.exprText, b.exprText) == 0 &&
           std::wcscmp(a.displayText, b.displayText) == 0 && a.lastChar == b.lastChar &&
           a.resultLength == b.resultLength &&
           std::memcmp(&a.currentValue, &b.currentValue, sizeof(double)) == 0 &&
           std::wcscmp(a.valueOneText, b.valueOneText) == 0 &&
           std::memcmp(&a.convertedValue, &b.convertedValue, sizeof(double)) == 0 &&
           std::wcscmp(a.valueTwoText, b.valueTwoText) == 0 &&
           std::memcmp(a.memory, b.memory, sizeof a.memory) == 0 &&
           std::memcmp(a.percent, b.percent, sizeof a.percent) == 0 && a.evalError == b.evalError;
}

void restore(Calculator& calc, const UndoPoint& point) {
    CalcState& s = calc.state;
    std::memcpy(s.exprText, point.exprText, sizeof s.exprText);
    std::memcpy(s.displayText, point.displayText, sizeof s.displayText);
    s.lastChar = point.lastChar;
    s.resultLength = point.resultLength;
    s.currentValue = point.currentValue;
    std::memcpy(s.valueOneText, point.valueOneText, sizeof s.valueOneText);
    s.convertedValue = point.convertedValue;
    std::memcpy(s.valueTwoText, point.valueTwoText, sizeof s.valueTwoText);
    std::memcpy(s.memory, point.memory, sizeof s.memory);
    std::memcpy(s.percent, point.percent, sizeof s.percent);
    calc.work.evalError = point.evalError;
    // The units or the category may have changed since: the value is shown in those now
    // chosen. An error shows "e" in the second row whatever the units.
    if (std::wcscmp(s.valueTwoText, errorText) != 0) convertValue(s, calc.units);
}

// Moves the calculator from one stack to the other: the point taken from `from` is put back,
// the point it replaces goes onto `to`.
bool move(UndoStack& from, UndoStack& to, Calculator& calc) {
    UndoPoint point;
    if (!pop(from, point)) return false;
    push(to, undoPointOf(calc));
    restore(calc, point);
    return true;
}

}  // namespace

UndoPoint undoPointOf(const Calculator& calc) {
    const CalcState& s = calc.state;
    UndoPoint point;
    std::memcpy(point.exprText, s.exprText, sizeof point.exprText);
    std::memcpy(point.displayText, s.displayText, sizeof point.displayText);
    point.lastChar = s.lastChar;
    point.resultLength = s.resultLength;
    point.currentValue = s.currentValue;
    std::memcpy(point.valueOneText, s.valueOneText, sizeof point.valueOneText);
    point.convertedValue = s.convertedValue;
    std::memcpy(point.valueTwoText, s.valueTwoText, sizeof point.valueTwoText);
    std::memcpy(point.memory, s.memory, sizeof point.memory);
    std::memcpy(point.percent, s.percent, sizeof point.percent);
    point.evalError = calc.work.evalError;
    return point;
}

void recordStep(UndoSteps& steps, const UndoPoint& before, const Calculator& calc) {
    if (samePoint(before, undoPointOf(calc))) return;
    push(steps.undo, before);
    steps.redo.count = 0;
}

bool undoStep(UndoSteps& steps, Calculator& calc) {
    return move(steps.undo, steps.redo, calc);
}

bool redoStep(UndoSteps& steps, Calculator& calc) {
    return move(steps.redo, steps.undo, calc);
}

}  // namespace quillo
