// Undo and redo of the calculator's input: the expression, the values and the registers as
// they were before each of the last 32 steps (a key, or a whole paste), in fixed storage.
#pragma once

#include "engine/calculator.h"

namespace quillo {

inline constexpr int kUndoDepth = 32;

// What one step can change and an undo puts back; the category, the units and the rates are
// the menu's and stay as they are.
struct UndoPoint {
    char exprText[kExprCapacity] = {};
    wchar_t displayText[kExprCapacity] = {};
    char lastChar = '#';
    std::int32_t resultLength = 0;  // how much of exprText is a result, read at any length
    KeptNumbers keptNumbers;        // the full values of the numbers a result or Mr wrote
    double currentValue = 0.0;
    wchar_t valueOneText[kValueTextCapacity] = {};
    double convertedValue = 0.0;
    wchar_t valueTwoText[kValueTextCapacity] = {};
    double memory[kCategoryCount] = {};
    double percent[kCategoryCount] = {};
    bool evalError = false;
};

// The last kUndoDepth points, the oldest dropped when a new one comes.
struct UndoStack {
    UndoPoint points[kUndoDepth];
    int first = 0;  // where the oldest point is
    int count = 0;
};

struct UndoSteps {
    UndoStack undo;
    UndoStack redo;
};

UndoPoint undoPointOf(const Calculator& calc);

// Ends a step begun at `before`: when it changed anything, `before` can be undone and what
// was undone before can no longer be redone.
void recordStep(UndoSteps& steps, const UndoPoint& before, const Calculator& calc);

// Puts the calculator back as it was before the last step (undo) or after the last undone one
// (redo), the second value converted into the units now chosen. False, changing nothing,
// when there is nothing to undo or redo.
bool undoStep(UndoSteps& steps, Calculator& calc);
bool redoStep(UndoSteps& steps, Calculator& calc);

}  // namespace quillo
