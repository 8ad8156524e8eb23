// The undo shortcuts of the main window, and Ctrl+H for the history.
#include "app/edit_steps.h"

#include "resources/resource_ids.h"

namespace quillo {

bool runEditShortcut(HWND window, unsigned long virtualKey, bool shiftHeld) {
    AppShell& a = app();
    if (virtualKey == 'H') {
        runCommand(window, IDM_HISTORY);
        return true;
    }
    const bool undo = virtualKey == 'Z' && !shiftHeld;
    const bool redo = (virtualKey == 'Z' && shiftHeld) || virtualKey == 'Y';
    if (!undo && !redo) return false;
    if (undo ? undoStep(a.undo, a.calc) : redoStep(a.undo, a.calc)) redrawResults(a.screen, window);
    return true;
}

}  // namespace quillo
