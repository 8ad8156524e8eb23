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

#include "platform/winapi.h"

namespace platform {

// ---- Device life cycle --------------------------------------------------------------------

enum class Backend { headless, sdl };

struct DeviceOptions {
    int width = 240;
    int height = 320;
    Backend backend = Backend::headless;
    int scale = 2;                     // sdl: integer magnification of the device screen
    bool inputPanelUp = false;         // the input panel starts up
    std::filesystem::path helpFolder;  // where CreateProcessW("peghelp.exe", ...) finds pages
    // SIGTERM, SIGHUP and SIGINT close the top-level window as its close button does, on the
    // loop's thread, instead of ending the process (they stay caught once a device asked).
    bool closeOnStopSignals = false;
    // A second copy finds the first only when both name the same window class and the same
    // scope (a program passes, say, its data folder); empty is a scope of its own.
    std::string singleCopyScope;
};

// Starts a fresh device. False when the backend cannot start (sdl without a display); the
// device is then not running. Starting a running device stops it first.
bool deviceStart(const DeviceOptions& options);
// Destroys every window, menu, object and registered resource.
void deviceStop();
bool deviceRunning();
const DeviceOptions& deviceOptions();
// The instance handle to give the program's entry; every instance names the same resources.
HINSTANCE deviceInstance();

// ---- Resources the program hands over -------------------------------------------------------

// One image of an icon: pixels row by row, each 0xAARRGGBB (alpha 0 transparent).
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct MenuItemResource {
    UINT flags = MF_STRING;  // MF_STRING, MF_CHECKED, MF_SEPARATOR
    UINT id = 0;
    std::wstring text;
};

struct MenuBarButtonResource {
    UINT commandId = 0;
    std::wstring text;
    int subMenu = -1;  // index into MenuBarResource::subMenus, -1 for none
};

struct MenuBarResource {
    std::vector<MenuBarButtonResource> buttons;
    std::vector<std::vector<MenuItemResource>> subMenus;
};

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
bool deviceSavePng(const std::filesystem::path& file);

// ---- Geometry for scripts (all rectangles in screen pixels) ---------------------------------

struct MenuBarButtonInfo {
    UINT commandId;
    std::wstring text;
    RECT rect;
};
std::vector<MenuBarButtonInfo> deviceMenuBarButtons();

struct OpenMenuItemInfo {
    UINT id;
    UINT flags;
    std::wstring text;  // the whole item text, tab included
    RECT rect;          // where it is drawn now; empty when scrolled out of view
};

struct OpenMenuInfo {
    RECT rect;
    int firstVisible;  // index of the first item in view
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

// ---- Boxes --------------------------------------------------------------------------------------

enum class BoxKind { messageBox, dialog };

struct BoxOpened {
    BoxKind kind;
    HWND window;
    std::wstring title;  // message box title or dialog caption
    std::wstring text;   // message box text; empty for a dialog
    RECT okButton;       // in screen pixels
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

}  // namespace platform
