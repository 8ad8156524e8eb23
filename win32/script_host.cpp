// The script runner's host on Windows: the program's real window on a desktop of the run's own
// (so nothing shows and no other copy is found), each command run from a timer, which the
// system hands out only when a loop (the program's, a menu's, a box's) has nothing else to do.
// Input arrives as the messages a user's makes: WM_LBUTTONDOWN and WM_LBUTTONUP at client
// points, WM_CHAR; a menu-bar choice as WM_INITMENU, WM_INITMENUPOPUP and WM_COMMAND; a pop-up
// the program tracks is walked with the arrow keys and Enter, as a keyboard user would.
#include "linux/script_host.h"

#include <windows.h>

#include <cstdio>
#include <set>

#include "app/app_shell.h"
#include "screen/painting.h"
#include "text/path_text.h"
#include "win32/png_writer.h"
#include "win32/script_run.h"

namespace quillo::script_host {

namespace {

// Asks a menu's window for its menu.
constexpr UINT kMenuWindowGetMenu = 0x01E1;  // MN_GETHMENU
// Arrow keys enough to reach any item of a menu from any other, twice over.
constexpr int kMenuStepsPerItem = 2;

struct HostState {
    IdleStep step = nullptr;
    BoxAnnouncer announce = nullptr;
    UINT_PTR timer = 0;
    bool running = false;  // inside the step: a loop it opens runs no other command
    bool ended = false;    // the script has nothing more: only boxes are answered
    std::set<HWND> answered;
    HMENU barMenu = nullptr;  // the menu-bar pop-up a `menu` command opened
    int menuSteps = 0;        // arrow keys sent towards the item being chosen
    bool offScreen = false;   // the window is moved off the desktop at the first idle call
};

HostState& host() {
    static HostState state;
    return state;
}

// The handheld's screen and where the main window's client area lies on it (the window sits
// below the taskbar, with a border of one pixel).
RECT visibleDesktop() {
    SIPINFO info{};
    info.cbSize = sizeof info;
    SipGetInfo(&info);
    return info.rcVisibleDesktop;
}

POINT clientOrigin() {
    const RECT desktop = visibleDesktop();
    return POINT{desktop.left + 1, desktop.top + 1};
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A menu item's text as it is shown: "&&" is one "&", a lone "&" marks the access key.
std::wstring shownMenuText(HMENU menu, int index) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(index), text, 256, MF_BYPOSITION);
    std::wstring shown;
    for (const wchar_t* c = text; *c != 0; ++c) {
        if (*c == L'&' && c[1] != 0) ++c;
        shown += *c;
    }
    return shown;
}

std::wstring classOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

// What a box holds: a message box has push buttons (the program's dialogs take OK in their
// caption) and its text in a static control that is no icon.
struct BoxParts {
    bool hasButton = false;
    std::wstring text;
};

BOOL CALLBACK collectPart(HWND child, LPARAM parts) {
    auto& box = *reinterpret_cast<BoxParts*>(parts);
    const std::wstring name = classOf(child);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if (name == L"Button") box.hasButton = true;
    if (name == L"Static" && (style & SS_TYPEMASK) != SS_ICON && box.text.empty())
        box.text = windowText(child);
    return TRUE;
}

BOOL CALLBACK collectBox(HWND window, LPARAM boxes) {
    if (classOf(window) == L"#32770" && IsWindowEnabled(window))
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    return TRUE;
}

// Announces and answers OK each box or dialog of the thread not answered yet; true when there
// was one.
bool answerOpenBoxes() {
    HostState& h = host();
    std::erase_if(h.answered, [](HWND window) { return !IsWindow(window); });
    std::vector<HWND> boxes;
    EnumThreadWindows(GetCurrentThreadId(), collectBox, reinterpret_cast<LPARAM>(&boxes));
    bool any = false;
    for (HWND box : boxes) {
        if (!h.answered.insert(box).second) continue;
        any = true;
        BoxParts parts;
        EnumChildWindows(box, collectPart, reinterpret_cast<LPARAM>(&parts));
        if (parts.hasButton) {
            h.announce(BoxKind::messageBox, windowText(box), parts.text);
        } else {
            h.announce(BoxKind::dialog, windowText(box), std::wstring());
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    return any;
}

// The pop-up menu the program tracks now, and its window; null for none.
HWND trackedMenuWindow() {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"#32768", nullptr)) != nullptr)
        if (IsWindowVisible(found) &&
            GetWindowThreadProcessId(found, nullptr) == GetCurrentThreadId())
            return found;
    return nullptr;
}

HMENU openMenu() {
    if (host().barMenu != nullptr) return host().barMenu;
    HWND window = trackedMenuWindow();
    return window ? reinterpret_cast<HMENU>(SendMessageW(window, kMenuWindowGetMenu, 0, 0))
                  : nullptr;
}

void endScript() {
    HostState& h = host();
    h.ended = true;
    h.barMenu = nullptr;
    if (trackedMenuWindow() != nullptr) EndMenu();
    PostMessageW(app().mainWindow, WM_CLOSE, 0, 0);
}

void CALLBACK onIdle(HWND, UINT, UINT_PTR, DWORD) {
    HostState& h = host();
    if (h.offScreen && app().mainWindow != nullptr) {
        h.offScreen = false;
        SetWindowPos(app().mainWindow, nullptr, -32000, -32000, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A box is answered even when it opened inside a command (its loop runs this again); the
    // boxes of the start (made while the main window is) come before the first command.
    if (answerOpenBoxes() || h.running || h.ended || app().mainWindow == nullptr) return;
    // What a command posted (a menu's WM_COMMAND, keys, a download's report) is handled before
    // the next command runs, as the headless device does: the timer comes again.
    if (HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_INPUT | QS_SENDMESSAGE)) != 0) return;
    h.running = true;
    const bool more = h.step();
    h.running = false;
    if (!more) endScript();
}

void postKey(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

bool selectable(HMENU menu, int index) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
    return state != static_cast<UINT>(-1) &&
           (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP)) == 0;
}

int highlightedItem(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
    return -1;
}

}  // namespace

void start(IdleStep step, BoxAnnouncer announce) {
    HostState& h = host();
    h = HostState{};
    h.step = step;
    h.announce = announce;
    h.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, onIdle);
}

}  // namespace quillo::script_host

void quillo::keepScriptWindowOffScreen() {
    script_host::host().offScreen = true;
}

namespace quillo::script_host {

void stopBeforeExit() {
    if (host().timer != 0) KillTimer(nullptr, host().timer);
    host().timer = 0;
}

// A stop (Ctrl+C) ends the process at once: nothing is waited for but the download.
bool waitForDownload() {
    return true;
}

bool onScreen(int x, int y) {
    const RECT desktop = visibleDesktop();
    return x < desktop.right && y < desktop.bottom;
}

POINT clientToScreen(POINT client) {
    const POINT origin = clientOrigin();
    return POINT{origin.x + client.x, origin.y + client.y};
}

bool pen(Pen action, int x, int y, std::string& reason) {
    HWND window = app().mainWindow;
    const POINT origin = clientOrigin();
    const POINT p{x - origin.x, y - origin.y};
    RECT client{};
    GetClientRect(window, &client);
    if (!PtInRect(&client, p)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "(%d, %d) lies outside the window's client area, which is all a script "
                      "reaches on Windows",
                      x, y);
        reason = text;
        return false;
    }
    const LPARAM at = MAKELPARAM(p.x, p.y);
    if (action != Pen::up) PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (action != Pen::down) PostMessageW(window, WM_LBUTTONUP, 0, at);
    return true;
}

void typeChar(wchar_t character) {
    HWND focus = GetFocus();
    PostMessageW(focus != nullptr ? focus : app().mainWindow, WM_CHAR, character, 1);
}

// As the system posts them: with Alt held (or for F10 and Alt itself) the system-key messages.
// The modifiers reach the window in the messages only, not in GetKeyState.
void keyDown(UINT virtualKey, unsigned modifiers) {
    constexpr unsigned kAltHeld = 4;
    const bool system =
        (modifiers & kAltHeld) != 0 || virtualKey == VK_F10 || virtualKey == VK_MENU;
    HWND focus = GetFocus();
    PostMessageW(focus != nullptr ? focus : app().mainWindow, system ? WM_SYSKEYDOWN : WM_KEYDOWN,
                 virtualKey, 1);
}

void keyUp(UINT virtualKey) {
    const bool system = virtualKey == VK_F10 || virtualKey == VK_MENU;
    HWND focus = GetFocus();
    PostMessageW(focus != nullptr ? focus : app().mainWindow, system ? WM_SYSKEYUP : WM_KEYUP,
                 virtualKey, 0xC0000001);
}

std::vector<std::wstring> menuBarButtons() {
    HMENU bar = GetMenu(app().mainWindow);
    std::vector<std::wstring> texts;
    for (int i = 0; bar != nullptr && i < GetMenuItemCount(bar); ++i)
        texts.push_back(shownMenuText(bar, i));
    return texts;
}

void openMenuBarButton(int index) {
    HWND window = app().mainWindow;
    HMENU bar = GetMenu(window);
    HMENU popup = bar != nullptr ? GetSubMenu(bar, index) : nullptr;
    if (popup == nullptr) return;
    SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, 0));
    host().barMenu = popup;
}

bool menuOpen() {
    return openMenu() != nullptr;
}

std::optional<int> findOpenMenuItem(const std::wstring& text) {
    HMENU menu = openMenu();
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        const std::wstring shown = shownMenuText(menu, i);
        if (shown == text || shown.substr(0, shown.find(L'\t')) == text) return i;
    }
    return std::nullopt;
}

MenuStep chooseOpenMenuItem(int index) {
    HostState& h = host();
    HMENU menu = openMenu();
    if (menu == nullptr || !selectable(menu, index)) {
        h.menuSteps = 0;
        return MenuStep::refused;
    }
    if (menu == h.barMenu) {
        h.barMenu = nullptr;
        SendMessageW(app().mainWindow, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        PostMessageW(app().mainWindow, WM_COMMAND, MAKEWPARAM(GetMenuItemID(menu, index), 0), 0);
        return MenuStep::done;
    }
    HWND window = trackedMenuWindow();
    if (highlightedItem(menu) == index) {
        h.menuSteps = 0;
        postKey(window, VK_RETURN);
        return MenuStep::done;
    }
    if (++h.menuSteps > kMenuStepsPerItem * GetMenuItemCount(menu) + 1) {
        h.menuSteps = 0;
        return MenuStep::refused;
    }
    postKey(window, VK_DOWN);
    return MenuStep::again;
}

void cancelOpenMenu() {
    host().barMenu = nullptr;
    if (trackedMenuWindow() != nullptr) EndMenu();
}

// The client area as the program paints it, into a bitmap of its own.
bool saveScreenshot(const std::string& file) {
    RECT client{};
    GetClientRect(app().mainWindow, &client);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr || bitmap == nullptr || bits == nullptr) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    paintScreen(app().screen, dc, client);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const auto* bgra = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = bgra[i];  // 0x00RRGGBB
        pixels[i] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return writeRgbPng(utf8::pathFromUtf8(file), width, height, pixels);
}

}  // namespace quillo::script_host
