#include "engine/undo_steps.h"

#include <cstddef>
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

// The fields an undo point keeps, each beside its place in the calculator: taking, restoring
// and comparing a point all walk this one list.
template <typename Point, typename Calc, typename Visit>
void forEachKeptField(Point& point, Calc& calc, Visit visit) {
    auto& s = calc.state;
    visit(point.exprText, s.exprText);
    visit(point.displayText, s.displayText);
    visit(point.lastChar, s.lastChar);
    visit(point.resultLength, s.resultLength);
    visit(point.keptNumbers, s.keptNumbers);
    visit(point.currentValue, s.currentValue);
    visit(point.valueOneText, s.valueOneText);
    visit(point.convertedValue, s.convertedValue);
    visit(point.valueTwoText, s.valueTwoText);
    visit(point.memory, s.memory);
    visit(point.percent, s.percent);
    visit(point.evalError, calc.work.evalError);
}

// Texts compare up to their terminator; everything else as stored (a value that is no number
// equals itself).
template <std::size_t N>
bool sameField(const char (&a)[N], const char (&b)[N]) {
    return std::strcmp(a, b) == 0;
}
template <std::size_t N>
bool sameField(const wchar_t (&a)[N], const wchar_t (&b)[N]) {
    return std::wcscmp(a, b) == 0;
}
bool sameField(const KeptNumbers& a, const KeptNumbers& b) {
    if (a.count != b.count) return false;
    return std::memcmp(a.entries, b.entries, sizeof a.entries[0] * a.count) == 0;
}
template <typename T>
bool sameField(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename T>
void copyField(T& to, const T& from) {
    std::memcpy(&to, &from, sizeof to);
}

bool samePoint(const UndoPoint& point, const Calculator& calc) {
    bool same = true;
    forEachKeptField(point, calc, [&same](const auto& kept, const auto& now) {
        same = same && sameField(kept, now);
    });
    return same;
}

void restore(Calculator& calc, const UndoPoint& point) {
    forEachKeptField(point, calc, [](const auto& kept, auto& now) { copyField(now, kept); });
    // The units or the category may have changed since: the value is shown in those now
    // chosen. An error shows "e" in the second row whatever the units.
    CalcState& s = calc.state;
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
    UndoPoint point;
    forEachKeptField(point, calc, [](auto& kept, const auto& now) { copyField(kept, now); });
    return point;
}

void recordStep(UndoSteps& steps, const UndoPoint& before, const Calculator& calc) {
    if (samePoint(before, calc)) return;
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
