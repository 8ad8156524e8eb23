// Internal model of the simulated device shared by the files of platform/: handles, window
// records and their surfaces, the message queue, and the backend interface. The state itself
// lives in the one device record (device_record.h); this header holds the shared parts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/winapi.h"

namespace platform {

// ---- Handles -----------------------------------------------------------------------------
// Every handle is a distinct number, a multiple of 16, so that the low bits stay free (the
// shell passes window handles with the low bit set).
std::uintptr_t newHandleValue();
template <typename Handle>
Handle toHandle(std::uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}
template <typename Handle>
std::uintptr_t handleValue(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

// ---- Geometry ----------------------------------------------------------------------------
inline bool rectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}
inline RECT unite(const RECT& a, const RECT& b) {
    if (rectEmpty(a)) return b;
    if (rectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
inline RECT offsetRect(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline bool contains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// ---- Surfaces ----------------------------------------------------------------------------
// Pixels as 0x00BBGGRR, row by row.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
void resizeSurface(Surface& surface, int width, int height, COLORREF fill);
// Fills `rect` clipped to `clip` and to the surface (the caller marks the screen stale).
void fillSurfaceRect(Surface& surface, const RECT& rect, const RECT& clip, COLORREF colour);

// ---- Windows -----------------------------------------------------------------------------
// Bands of the z-order, bottom to top; windows of a higher band are always above.
enum class WindowKind { application, inputPanel, menuBar, taskbar, box, popupMenu };

struct WindowClassRecord {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
};

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::application;
    std::wstring className;
    std::wstring title;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    RECT rect{};        // on the screen
    RECT clientArea{};  // within the window's surface
    bool visible = false;
    bool destroyed = false;
    Surface surface;  // device pixels
    Surface output;   // the same drawing at the output scale; unused at scale 1
    RECT update{};    // client coordinates; empty when nothing needs painting
    bool updateErase = false;
};

struct WindowManager {
    std::vector<WindowClassRecord> classes;
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> zOrder;  // bottom to top
    HWND capture = nullptr;
    HWND active = nullptr;  // the top-level application window that takes typed characters
};

Window* findWindow(HWND handle);
// Creates a window of the layer's own (taskbar, menu bar, boxes, menus).
Window* createSystemWindow(WindowKind kind, const RECT& rect, DWORD style, WNDPROC proc, HWND owner,
                           const std::wstring& title);
void setWindowRect(Window& window, const RECT& rect);
// Client rectangle on the screen.
RECT clientOnScreen(const Window& window);
void raiseWindow(Window& window);
// Invalidates what `area` (screen pixels) covers of every window below `above`.
void invalidateBelow(const Window& above, const RECT& area);
void invalidateWindow(Window& window, const RECT* clientRect, bool erase);
// Sends WM_PAINT to every window that needs painting, bottom to top.
void paintPendingWindows();
Window* topWindowAt(int x, int y);
Window* topApplicationWindow();

// ---- Screen ------------------------------------------------------------------------------
// What of a composed image is out of date: all of it, or a few areas (screen device pixels).
// When more areas come than it holds, they merge into their bounding rectangle.
struct StaleArea {
    static constexpr int kCapacity = 8;
    bool whole = true;
    int count = 0;
    RECT areas[kCapacity] = {};
    void add(const RECT& area);
};

struct ScreenState {
    Surface screen;
    Surface output;             // the screen at the output scale; unused at scale 1
    int scaleHalves = 2;        // the output scale in halves: 2 is 1, 5 is 2.5
    StaleArea screenStale;      // changed since the last composition of `screen`
    StaleArea outputStale;      // the same for `output`
    bool unpresented = true;    // changed since the backend last showed it
    StaleArea unpresentedArea;  // where it changed since then (screen device pixels)
};
// The whole screen is out of date (windows moved, shown, hidden or restacked).
void markScreenStale();
// Drawing changed `surfaceRect` of the window's surface: only that part is composed again.
void markWindowAreaStale(const Window& window, const RECT& surfaceRect);
const Surface& composedScreen();
// The screen drawn at the output scale (the screen itself at scale 1).
const Surface& composedOutput();
// The pixels `area` (output pixels, clipped to the screen) of composedOutput() holds, composed
// into `into` (sized to the clipped area) from the windows, without keeping the whole image:
// a window composes only what it shows, straight into its own surface.
void composeOutputPart(const RECT& area, Surface& into);
// Hands the screen to the backend when it changed since it was last shown.
void presentScreen();

// Fixed geometry of the handheld's shell.
inline constexpr int kTaskbarHeight = 26;
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kInputPanelHeight = 80;
RECT visibleDesktop();
RECT inputPanelRect();
bool inputPanelUp();

// ---- Input and messages ------------------------------------------------------------------
enum class InputKind { penDown, penMove, penUp, character, keyDown, wheel };
struct InputEvent {
    InputKind kind;
    int x = 0;
    int y = 0;
    wchar_t character = 0;
    UINT virtualKey = 0;
    unsigned modifiers = 0;  // kShiftHeld, kControlHeld, kAltHeld
    int wheelDelta = 0;
};

struct MessageQueue {
    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quitPosted = false;
    int quitCode = 0;
    bool closeHandedOut = false;  // headless: the top-level window got its WM_CLOSE
    // sdl: how many of the open modal loops were open when the window manager asked to
    // close; those close first, later ones are not affected.
    std::size_t modalLoopsToClose = 0;
    // The program is closing for a stop signal or a lost window: nobody is there to answer a
    // box it opens now (a failed save, say), so such a box closes at once.
    bool closingUnattended = false;
    EventSource eventSource;
    bool inEventSource = false;
    bool penDown = false;
    unsigned keyModifiers = 0;     // held with the key message taken last
    std::vector<HWND> modalStack;  // open menus and boxes, innermost last
};

// PostMessageW may be called from any thread; a message posted from a thread other than the
// one running the loops waits here until that thread moves it into `posted`. True when it
// moved any.
bool takeCrossThreadPosts();

enum class PumpResult { message, idle, exhausted };
// Takes the next message: posted ones, then input, then WM_QUIT, then WM_PAINT. When there is
// nothing and `wait` is set, asks the backend (and so the event source) for more.
PumpResult pumpMessage(MSG& msg, bool wait);
// Turns one input event into a message for the window it reaches; false when it reaches none.
bool routeInput(const InputEvent& event, MSG& msg);
// Runs a nested loop until `*open` turns false; `cancel` closes the modal window when no
// input will come any more.
void runModalLoop(HWND modalWindow, const bool* open, void (*cancel)(HWND));

// ---- Backends ----------------------------------------------------------------------------
class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    virtual bool start(const DeviceOptions& options) = 0;
    // Shows the screen at the output scale (composeOutputPart gives its pixels); `changed` says
    // where it changed since the last present (device pixels; whole after anything that moved
    // or restacked windows).
    virtual void present(const StaleArea& changed) = 0;
    // Blocks until input has been queued; false when none will come.
    virtual bool waitForInput() = 0;
    // Queues the input that has arrived, without waiting.
    virtual void pollInput() = 0;
    virtual void raise() = 0;
    // Whether this device takes part in the per-user single-copy hand-off.
    virtual bool sharesEndpoints() const = 0;
    // The desktop's clipboard, for a backend that has one: puts text on it (false when there
    // is none), and reads its text (empty when it holds none; nothing when there is no
    // desktop clipboard, and the device keeps its own).
    virtual bool putClipboardText(const std::wstring&) { return false; }
    virtual std::optional<std::wstring> clipboardText() { return std::nullopt; }
    // The desktop window's place, for a backend that has one.
    virtual std::optional<WindowPlace> windowPlace() { return std::nullopt; }
};
std::unique_ptr<DeviceBackend> makeHeadlessBackend();
std::unique_ptr<DeviceBackend> makeSdlBackend();
DeviceBackend* currentBackend();

// ---- Menus of the menu bar (menu.cpp, menubar.cpp) ------------------------------------------
// How a menu-bar button's menu closed: with a chosen item, cancelled, or left with Left (step
// -1) or Right (step 1) for the neighbouring button's menu.
struct BarMenuResult {
    bool chosen = false;
    UINT id = 0;
    int step = 0;
};
// Tracks the menu of a menu-bar button, bottom-aligned at the point; one opened from the
// keyboard starts with its checked item lit, else its first.
BarMenuResult trackBarMenu(HMENU menu, int x, int y, HWND owner, bool fromKeyboard);
// F10: opens the menu of the first button of the window's menu bar from the keyboard.
void openMenuBarFromKeyboard(HWND window);
// ---- Closes from outside (outside_close.cpp) -----------------------------------------------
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

// ---- Shell chrome, made by deviceStart ---------------------------------------------------
void createTaskbar();
void createInputPanel();  // its window only once the panel is up
void invalidateTaskbar();

// ---- Shared look ---------------------------------------------------------------------------
inline constexpr COLORREF kFrameColour = RGB(32, 32, 32);
inline constexpr COLORREF kDesktopColour = RGB(112, 112, 112);
inline constexpr COLORREF kHighlightColour = RGB(0, 84, 166);
inline constexpr COLORREF kBarColour = RGB(224, 224, 224);
inline constexpr COLORREF kTaskbarColour = RGB(36, 36, 40);
// The layer's own font for menus, boxes and bars (a cell height and a weight).
HFONT systemUiFont(bool bold);
void drawFrame(HDC dc, const RECT& rect, COLORREF colour);
void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
int textWidth(HDC dc, std::wstring_view text);
int fontCellHeight(HDC dc);

}  // namespace platform

namespace platform {
// Shell hooks (shell.cpp): a top-level application window was created or destroyed.
void shellWindowCreated(const Window& window);
void shellWindowDestroyed(const Window& window);
}  // namespace platform
