// The entry: a single copy, the main window class and window, the start-up value, and the
// message loop.
#include "app/app_shell.h"
#include "app/host_hooks.h"
#include "engine/key_handler.h"
#include "resources/resource_ids.h"

namespace quillo {

namespace {

constexpr int kResourceTextCapacity = 100;
// The menu bar below the window when the input panel is down.
constexpr int kMenuBarHeight = 26;

HWND findRunningCopy(LPCWSTR className, LPCWSTR title) {
    const auto hook = hostHooks().findRunningCopy;
    return hook != nullptr ? hook(className, title) : FindWindowW(className, title);
}

}  // namespace

void registerMainClass(HINSTANCE instance, LPCWSTR className) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | hostHooks().classStyle;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUILLO));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

bool initInstance(HINSTANCE instance, int showCommand) {
    AppShell& a = app();
    a.appInstance = instance;
    wchar_t className[kResourceTextCapacity] = {};
    wchar_t title[kResourceTextCapacity] = {};
    LoadStringW(instance, IDS_APP_CLASS, className, kResourceTextCapacity);
    LoadStringW(instance, IDS_APP_TITLE, title, kResourceTextCapacity);
    if (HWND running = findRunningCopy(className, title)) {
        SetForegroundWindow(running);
        return false;
    }
    registerMainClass(instance, className);

    // The record's size on this build (48 bytes on the 32-bit handheld).
    a.sipInfo = SIPINFO{};
    a.sipInfo.cbSize = sizeof(SIPINFO);
    SHSipInfo(SPI_GETSIPINFO, 0, &a.sipInfo, 0);
    const RECT& desktop = a.sipInfo.rcVisibleDesktop;
    const int width = desktop.right - desktop.left;
    int height = desktop.bottom - desktop.top;
    if ((a.sipInfo.fdwFlags & SIPF_ON) == 0) height -= kMenuBarHeight;

    HWND window =
        CreateWindowExW(0, className, title, WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                        width, height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return false;
    a.mainWindow = window;

    startWithValue(a.calc);
    ShowWindow(a.mainWindow, showCommand);
    UpdateWindow(a.mainWindow);
    a.sipInfo.fdwFlags = 0;
    SipSetInfo(&a.sipInfo);
    return true;
}

}  // namespace quillo

// The entry the system (or the Linux driver) calls: global, as the platform declares it, with
// the handheld's wide command line (on desktop Windows the shim names it handheldWinMain, which
// the Windows host's wWinMain calls after reading the command line).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    if (!quillo::initInstance(instance, showCommand)) return 0;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
