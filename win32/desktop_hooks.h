// The desktop's own handling of the program's main window, set by the entry before the
// program starts (app/host_hooks.h): each file below answers the messages of one concern.
#pragma once

#include <windows.h>

#include <filesystem>

namespace quillo {

void installDesktopHooks();

// The window's scale by its DPI and size, its size and place kept in Window.txt.
bool answerWindowPlace(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Between the window's client pixels and the program's device pixels (the scale, the margin).
POINT toDevicePoint(POINT client);
POINT toClientPoint(POINT device);
RECT toClientRect(const RECT& device);

// The end of a session (log-off, shutdown): the run is saved as Exit saves it.
bool answerEndSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Screen readers: the client area as an IAccessible of its painted parts, and WinEvents for
// what changed after each input.
bool answerScreenReaders(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// F10 and Alt+C open the category's menu.
bool answerMenuKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The boxes' captions of this thread without the handheld's leading blank.
void trimBoxCaptions();

// Help on the desktop: the page in the user's browser, else the handheld's viewer from the
// system's own folders; false when neither could be started.
bool openHelpOnDesktop(HWND window, const std::filesystem::path& page, const wchar_t* anchor);

}  // namespace quillo
