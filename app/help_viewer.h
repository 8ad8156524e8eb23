// Help in the window: the host's own way of showing the page, or the help viewer, which starts
// at once and says later, in a private message, whether it could show the page. A page that
// cannot be shown is said in a box that names the page to open by hand.
#pragma once

#include "platform/winapi.h"

namespace quillo {

// Posted to the main window when a started viewer's verdict has come; lParam names the viewer.
inline constexpr UINT WM_HELP_VIEWER_ENDED = WM_APP + 3;

// Opens the help page at its contents. Returns at once; the box follows when no viewer starts,
// or with WM_HELP_VIEWER_ENDED when the one started could not show the page.
void startHelp(HWND window);
// WM_HELP_VIEWER_ENDED: the viewer's handle is closed, and the box shown when it failed.
void onHelpViewerEnded(HWND window, LPARAM viewer);

// For tests and script mode: blocks until every started viewer's verdict has been posted.
void waitForHelpViewers();
// Forgets the viewers of the run (their verdicts are waited for, then dropped); run at its end.
void stopHelpViewers();

}  // namespace quillo
