// Undo and redo in the window: every key, tap and paste is one step that Ctrl+Z takes back.
#pragma once

#include "app/app_shell.h"
#include "platform/winapi.h"

namespace quillo {

// Runs one step of input (a typed or pressed key, a tap, a paste, a result from the history);
// when it changed the expression, a value or a register, Ctrl+Z can take it back.
template <typename Input>
void runInputStep(Input&& input) {
    AppShell& a = app();
    const UndoPoint before = undoPointOf(a.calc);
    input();
    recordStep(a.undo, before, a.calc);
}

// The edit shortcuts with Ctrl: Z undoes, Shift+Z and Y redo, each redrawing the results; H
// opens the history. False for any other key.
bool runEditShortcut(HWND window, unsigned long virtualKey, bool shiftHeld);

}  // namespace quillo
