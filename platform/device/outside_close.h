// Closes asked for from outside the program: the close button's path for a stop signal or a
// lost window, and the end after the display connection broke.
#pragma once

namespace platform {

// As the close button: the open menus and boxes close, then the top-level window gets WM_CLOSE
// (WM_QUIT when there is none). `unattended` for a close nobody at the screen asked for (a stop
// signal, a lost window): boxes opened while closing then close at once too.
void requestTopWindowClose(bool unattended = false);
// Backends call this while they wait or poll: when the device closes on stop signals and one
// has arrived, requests the close. True then.
bool closeOnStopSignal();
// The display connection is gone and the caller is inside a display call that cannot go on:
// the backend is replaced by one that shows nothing and waits for nothing, the top-level window
// gets WM_CLOSE at once (a program saves there), the single-copy endpoint is removed, and the
// process ends with 0. Touches neither the display nor the old backend.
[[noreturn]] void endAfterDisplayLoss();

}  // namespace platform
