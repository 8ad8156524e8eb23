// Control interface of the simulated handheld, for a program's script mode and for tests:
// start and stop the device, hand over the program's resources, inject pen and keyboard
// input, run until idle, read the screen, and follow the menus and boxes that open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/resource_records.h"
#include "platform/winapi.h"

namespace platform {

// ---- Device life cycle --------------------------------------------------------------------

enum class Backend { headless, sdl, web };

// Where a desktop window's inside (without the frame the window manager adds) lies on the
// desktop, and its size, in desktop pixels.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DeviceOptions {
    int width = 240;
    int height = 320;
    Backend backend = Backend::headless;
    // Output scale: the device is also drawn with `scale` output pixels per device pixel (text
    // rasterised at that size); the headless screenshot has that size. sdl: 0 chooses 2 times
    // the desktop's scale factor (Xft.dpi / 96, else GDK_SCALE, else the display's dots per
    // inch / 96, else 1); that or a larger one given is reduced until the window with its frame
    // fits the usable area; resizing changes it.
    int scale = 1;
    // sdl: the place of an earlier run's window, restored when the window with its frame lies
    // within a display's usable area there: its size when scale is 0 (which then follows from
    // it), and its position. Otherwise the window is centred.
    std::optional<WindowPlace> windowPlace;
    bool inputPanelUp = false;         // the input panel starts up
    std::filesystem::path helpFolder;  // where CreateProcessW("peghelp.exe", ...) finds pages
    // The program started with a help page's file:// address to show it. Empty: the desktop's
    // browser starter with the sdl backend; none headless, where nobody would see the page.
    std::string helpViewer;
    std::string windowClass;  // sdl: the desktop's class of the window (X11 WM_CLASS,
                              // Wayland app id); empty: SDL's default
    // sdl: typed text may need the desktop's compose sequences (dead keys, the Compose key).
    // A program whose keys are all plain characters says no: Xlib's own input method then
    // starts with an empty table instead of parsing the locale's (some 5 700 lines, a quarter
    // of the window's start), unless the user names a table in XCOMPOSEFILE. Dead keys then
    // type nothing; an input method server (XMODIFIERS) is not affected.
    bool composedText = true;
    // SIGTERM, SIGHUP and SIGINT close the top-level window as its close button does, on the
    // loop's thread, instead of ending the process (they stay caught once a device asked).
    bool closeOnStopSignals = false;
    // A second copy finds the first only when both name the same window class and the same
    // scope (a program passes, say, its data folder); empty is a scope of its own.
    std::string singleCopyScope;
    // sdl: where the loadable modules are looked for, in order: the window backend itself
    // (platform_sdl.so, without which the start fails) and the accessibility module (loaded
    // only when the desktop has an accessibility bus).
    std::vector<std::filesystem::path> moduleFolders;
    // Where the font files found are remembered between runs (font_cache.h), so that a start
    // opens them by path and asks fontconfig only for one missing or changed; empty: no cache,
    // fontconfig is asked at every start.
    std::filesystem::path fontCacheFile;
    // Given one line for the user when a host service the program counts on does not work (the
    // window backend's module cannot be loaded, the single-copy endpoint cannot be published,
    // an accessibility bus cannot be served); null: such lines are dropped.
    std::function<void(const std::string&)> warn;
    // web: called after the program was told that the session ends (the page was hidden), when
    // it has saved: the driver writes the data folder out to the browser's storage.
    std::function<void()> afterSessionEnd;
};

// Starts a fresh device. False when the backend cannot start (sdl without a display, or
// without its module); the device is then not running. Starting a running device stops it first.
bool deviceStart(const DeviceOptions& options);
// Why the last start failed: no display to open the window on, or no backend at all (the sdl
// backend's module is missing or cannot be loaded; the warning line has said why).
enum class StartFailure { none, noDisplay, noBackend };
StartFailure deviceStartFailure();
// Destroys every window, menu, object and registered resource.
void deviceStop();
bool deviceRunning();
const DeviceOptions& deviceOptions();
// The instance handle to give the program's entry; every instance names the same resources.
HINSTANCE deviceInstance();
// The desktop window's place now (sdl), to be restored by a later run; nothing headless or
// once the window is gone.
std::optional<WindowPlace> deviceWindowPlace();

// ---- Resources the program hands over (the records: resource_records.h) ----------------------

void registerString(UINT id, std::wstring text);
void registerIcon(UINT id, std::vector<IconImage> images);
void registerMenuBar(UINT id, MenuBarResource menuBar);
// A dialog template in the documented in-memory layout (see dialog_template.h).
void registerDialog(UINT id, std::vector<std::byte> dialogTemplate);

// ---- Input ------------------------------------------------------------------------------------

// Pen events at device screen pixels and typed characters, queued in order. They become
// messages when a message loop (or deviceRunUntilIdle) takes them.
void injectPenDown(int x, int y);
void injectPenMove(int x, int y);
void injectPenUp(int x, int y);
void injectTap(int x, int y);  // down and up at one point
void injectChar(wchar_t character);
void injectText(std::wstring_view text);

// Modifier keys held with a key.
inline constexpr unsigned kShiftHeld = 1;
inline constexpr unsigned kControlHeld = 2;
inline constexpr unsigned kAltHeld = 4;
// A key going down, by its virtual-key code (VK_RETURN, 'C', VK_NUMPAD1, ...), with the
// modifiers held: the focus window (or the open menu or box) gets WM_KEYDOWN, or
// WM_SYSKEYDOWN for F10 and any key with Alt, and GetKeyState reports the modifiers while it
// is handled. A key's character is a separate injectChar, after the key.
void injectKeyDown(UINT virtualKey, unsigned modifiers = 0);
// A key going up: WM_KEYUP, or WM_SYSKEYUP for Alt (VK_MENU), F10 and any key with Alt. Alt
// pressed and released with no other key or pen-down between enters the menu bar (through
// DefWindowProcW), as F10 does.
void injectKeyUp(UINT virtualKey, unsigned modifiers = 0);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) with the
// pointer at a screen pixel: WM_MOUSEWHEEL to the open menu or box, else the focus window.
void injectWheel(int x, int y, int delta);

// Called when a message loop (the main GetMessageW loop or the modal loop of a menu, message
// box or dialog) finds nothing to do on the headless device. It may inject input (for
// example by running the next script command) and returns false when it has nothing more.
// Then an open modal loop closes as cancelled and GetMessageW gives the top-level window a
// WM_CLOSE (and WM_QUIT once that is done), so a run never hangs.
using EventSource = std::function<bool()>;
void setEventSource(EventSource source);

// Takes the input that has arrived (sdl), then dispatches every pending message, input and
// paint without blocking, and shows the screen. False when a WM_QUIT
// was taken (its code is in deviceQuitCode()).
bool deviceRunUntilIdle();
int deviceQuitCode();

// ---- Screen -----------------------------------------------------------------------------------

int deviceWidth();
int deviceHeight();
// Colours as 0x00BBGGRR, like COLORREF. Composes the screen first when it is out of date.
COLORREF devicePixel(int x, int y);
std::vector<COLORREF> deviceScreen();
// Writes the output image (the screen itself at scale 1).
bool deviceSavePng(const std::filesystem::path& file);

// ---- System colours -----------------------------------------------------------------------------

// Turns the device's high-contrast setting on or off as its user would: then
// SystemParametersInfoW(SPI_GETHIGHCONTRAST) says so and GetSysColor gives the high-contrast
// colours, and every top-level window gets WM_SYSCOLORCHANGE and WM_SETTINGCHANGE with
// SPI_SETHIGHCONTRAST. The device starts with it off.
void deviceSetHighContrast(bool on);

// ---- Output image: the screen drawn at the output scale ----------------------------------------
// Reads above stay in device pixels at every scale; these read the image a window shows.

// The current output scale: whole numbers, and tenths in a resized window.
double deviceOutputScale();
int deviceOutputWidth();
int deviceOutputHeight();
COLORREF deviceOutputPixel(int x, int y);

// ---- Geometry for scripts (all rectangles in screen pixels) ---------------------------------

struct MenuBarButtonInfo {
    UINT commandId;
    std::wstring text;
    RECT rect;
};
std::vector<MenuBarButtonInfo> deviceMenuBarButtons();
// The place of the shown menu bar on the screen; empty when none is shown.
RECT deviceMenuBarRect();

struct OpenMenuItemInfo {
    UINT id;
    UINT flags;
    std::wstring text;  // the whole item text, tab included
    RECT rect;          // where it is drawn now; empty when scrolled out of view
};

struct OpenMenuInfo {
    RECT rect;
    std::wstring name;  // what it holds, for assistive tools; empty when unnamed
    int firstVisible;   // index of the first item in view
    int highlighted;    // the item lit by the pen or the keys; -1 for none
    int visibleCount;
    RECT scrollUp;  // the scroll arrows; empty when the menu does not scroll
    RECT scrollDown;
    std::vector<OpenMenuItemInfo> items;
};
// The pop-up menu being tracked, if one is open.
std::optional<OpenMenuInfo> deviceOpenMenu();
// The index of the open menu's item whose whole text, or text before its tab, is `text`.
std::optional<int> deviceFindMenuItem(std::wstring_view text);
// Queues the taps (scrolling first when needed) that choose item `index` of the open menu.
// False when no menu is open or the index is not a selectable item.
bool deviceChooseMenuItem(int index);
// Queues Escape, which closes the open menu without a choice.
void deviceCancelMenu();

// ---- Clipboard
// -----------------------------------------------------------------------------------

// The text on the clipboard (the desktop's, with the sdl backend), if there is any.
std::optional<std::wstring> deviceClipboardText();

// ---- Boxes --------------------------------------------------------------------------------------

enum class BoxKind { messageBox, dialog };

struct BoxOpened {
    BoxKind kind;
    HWND window;
    std::wstring title;  // message box title or dialog caption
    std::wstring text;   // message box text; empty for a dialog
    RECT okButton;       // in screen pixels
    RECT textRect;       // where its text is drawn, in screen pixels
};

enum class BoxReply { keepOpen, answerOk };

// Called once for each message box or dialog, after it has opened and been painted.
// answerOk closes it as a tap on its OK button would.
using BoxHook = std::function<BoxReply(const BoxOpened&)>;
void setBoxHook(BoxHook hook);

// ---- Shell
// ----------------------------------------------------------------------------------------

// The command lines CreateProcessW was asked to hand to the help viewer, in order.
std::vector<std::wstring> deviceHelpRequests();
// How many of the process and thread handles CreateProcessW gave are not closed yet.
std::size_t deviceOpenProcessHandles();

}  // namespace platform
