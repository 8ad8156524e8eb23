#include "win32/desktop_hooks.h"

#include "app/host_hooks.h"
#include "win32/single_copy.h"

namespace quillo {

namespace {

bool answerDesktopMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result) {
    if (message == WM_CREATE) publishMainWindow(window);
    return answerWindowPlace(window, message, wParam, lParam, result) ||
           answerEndSession(window, message, wParam, lParam, result) ||
           answerMenuKeys(window, message, wParam, lParam, result) ||
           answerScreenReaders(window, message, wParam, lParam, result);
}

// The entry's claim of the data folder has decided already: a copy with another folder is no
// reason to end.
HWND noOtherCopy(LPCWSTR, LPCWSTR) {
    return nullptr;
}

}  // namespace

void installDesktopHooks() {
    // The window's thread serves the screen readers' calls, marshalled by COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    trimBoxCaptions();
    HostHooks& hooks = hostHooks();
    hooks.message = answerDesktopMessage;
    hooks.openHelp = openHelpOnDesktop;
    hooks.findRunningCopy = noOtherCopy;
    // The window's own DC keeps the mapping that draws it at its scale.
    hooks.classStyle = CS_OWNDC;
}

}  // namespace quillo
