// What a host does in its own way for the main window. The stand-in's host needs none; the
// desktop Windows host (win32/) sets them before the program starts: the desktop's messages
// (the end of a session, ...), opening the help page in the user's browser, and one copy per
// data folder rather than per desktop.
#pragma once

#include <filesystem>

#include "platform/winapi.h"

namespace quillo {

struct HostHooks {
    // Sees each message of the main window before the program does; true when it answered it,
    // with the answer in *result.
    bool (*message)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT* result) = nullptr;
    // Shows the help page (a full path) at the anchor; false when nothing could show it (Help
    // then says so with the page's path; a host that names the page otherwise says it itself
    // and returns true). When unset, Help starts the handheld's help viewer.
    bool (*openHelp)(HWND window, const std::filesystem::path& page,
                     const wchar_t* anchor) = nullptr;
    // The window of another copy that runs, which the start hands over to; when unset, any
    // window of the program's class and title.
    HWND (*findRunningCopy)(LPCWSTR className, LPCWSTR title) = nullptr;
    // Class styles the host adds to the main window's (CS_OWNDC, to draw it at a scale).
    UINT classStyle = 0;
};

// The hooks of the process, kept across runs.
HostHooks& hostHooks();

}  // namespace quillo
