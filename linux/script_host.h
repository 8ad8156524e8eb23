// What the script runner (script_runner.cpp, the same on every host) asks of the host it runs
// on: when to run the next command, the input a user's pen and keys make, the menus, the boxes
// and the screenshot. The Linux host drives the stand-in's device (script_host_device.cpp);
// the Windows host the real window (win32/script_host.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace quillo::script_host {

// Called each time the program's loops have nothing more to do: it may give input and returns
// false when the script has nothing more to run. Then an open menu closes as cancelled and the
// main window is closed, as its close box would.
using IdleStep = bool (*)();

enum class BoxKind { messageBox, dialog };
// Hears of each message box (its title and text) and dialog (its caption) once it is open;
// the box is then answered as a tap on its OK button would.
using BoxAnnouncer = void (*)(BoxKind kind, const std::wstring& title, const std::wstring& text);

// Installs both on the running program: before its entry is called.
void start(IdleStep step, BoxAnnouncer announce);
// Gives the host's device back before the process ends without returning to the loops.
void stopBeforeExit();

// For a download the last command started: blocks until it has posted its result (true) or a
// stop signal asks the run to end (false).
bool waitForDownload();

// ---- Pen and keys -------------------------------------------------------------------------

// The device screen's pixels: the script's tap, down and up name them.
bool onScreen(int x, int y);
// A client point of the main window as a device screen point.
POINT clientToScreen(POINT client);
enum class Pen { down, up, tap };
// Pen input at a device screen point; false, with the reason, when the host cannot give it
// there.
bool pen(Pen action, int x, int y, std::string& reason);
// A typed character, as the focus window gets it.
void typeChar(wchar_t character);
// A key pressed with the modifiers held (kShiftHeld, kControlHeld, kAltHeld of the device's
// control interface), and a key released, as the focus window gets them.
void keyDown(UINT virtualKey, unsigned modifiers);
void keyUp(UINT virtualKey);

// ---- Menus --------------------------------------------------------------------------------

// The texts of the menu bar's buttons, left to right (the first shows the category).
std::vector<std::wstring> menuBarButtons();
// Opens the menu of the button at `index` as a tap on it would; the next idle call finds it
// open.
void openMenuBarButton(int index);
// True while a menu is open (a menu-bar button's or a pop-up the program tracks).
bool menuOpen();
// The index of the open menu's item whose text, or text before its tab, is `text`.
std::optional<int> findOpenMenuItem(const std::wstring& text);
enum class MenuStep { done, again, refused };
// Chooses item `index` of the open menu: done; again when the host needs one more idle call
// to get there (the call is then repeated); refused when the index is not a selectable item.
MenuStep chooseOpenMenuItem(int index);
// Closes the open menu without a choice.
void cancelOpenMenu();

// ---- Screen -------------------------------------------------------------------------------

// Writes the screen the program drew as a PNG file.
bool saveScreenshot(const std::string& file);

}  // namespace quillo::script_host
