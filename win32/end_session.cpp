// A session that ends (the user logs off, the system shuts down) ends the program as Exit
// does: the settings and the history are saved, then the window goes. The query is always
// answered yes: the program has nothing the user must confirm.
#include "app/app_shell.h"
#include "win32/desktop_hooks.h"

namespace quillo {

bool answerEndSession(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message == WM_QUERYENDSESSION) {
        *result = TRUE;
        return true;
    }
    if (message != WM_ENDSESSION) return false;
    // A window still being made has nothing of this run to save.
    if (wParam != FALSE && app().mainWindow == window) runExitSequence(window);
    *result = 0;
    return true;
}

}  // namespace quillo
