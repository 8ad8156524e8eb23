// Undo and redo in the window: every key, tap and paste is one step that Ctrl+Z takes back.
#pragma once

#include "platform/winapi.h"

namespace quillo {

// Runs one step of input (a typed or pressed key, a tap, a paste); when it changed the
// expression, a value or a register, Ctrl+Z can take it back.
template <typename Input>
void runInputStep(Input&& input);

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, each redrawing the results; Ctrl+H opens the
// history. False for any other key.
bool runEditShortcut(HWND window, unsigned long virtualKey, bool shiftHeld);

}  // namespace quillo

#include "app/app_shell.h"

namespace quillo {

template <typename Input>
void runInputStep(Input&& input) {
    AppShell& a = app();
    const UndoPoint before = undoPointOf(a.calc);
    input();
    recordStep(a.undo, before, a.calc);
}

}  // namespace quillo
