// The window backend as a module of its own (platform_sdl.so): only a run that opens a window
// loads SDL, X11 and what they bring (audio, Wayland, D-Bus). The module links nothing of the
// platform layer: it reaches the device through the host table below, which the layer fills
// with its own calls (sdl_loader.cpp), so the program exports no symbol for it and a call the
// table lacks fails the module's link rather than a start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/a11y/accessible_tree.h"
#include "platform/device/device_record.h"

namespace platform::sdl {

// The layer's calls the backend makes, each standing for the layer's function of that name.
struct SdlHost {
    // Both sides are built from the same sources: a module of another build, whose records
    // may differ, is refused.
    std::size_t recordSize = sizeof(DeviceRecord);
    std::size_t hostSize = sizeof(SdlHost);

    // The device records the module reads and writes through this: the message queue (the
    // input and posted messages it waits on, the open modal loops it may close), the screen
    // state (whether and where it is unpresented) and the window manager's classes (the top
    // window's icon). Everything else goes through the calls below.
    DeviceRecord& (*device)();
    const DeviceOptions& (*deviceOptions)();
    void* (*openModule)(const std::string& file, std::string& reason);
    // Input
    void (*injectPenDown)(int x, int y);
    void (*injectPenMove)(int x, int y);
    void (*injectPenUp)(int x, int y);
    void (*injectChar)(wchar_t character);
    void (*injectText)(std::wstring_view text);
    void (*injectKeyDown)(UINT virtualKey, unsigned modifiers);
    void (*injectKeyUp)(UINT virtualKey, unsigned modifiers);
    void (*injectWheel)(int x, int y, int delta);
    BOOL (*postMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool (*takeCrossThreadPosts)();
    void (*setCrossThreadWake)(void (*wake)());
    // Screen and scale
    void (*presentScreen)();
    void (*composeOutputPart)(const RECT& area, Surface& into);
    Window* (*topApplicationWindow)();
    const std::vector<IconImage>* (*iconImagesOf)(HICON icon);
    int (*outputScaleTenths)();
    void (*setOutputScale)(int tenths);
    int (*toOutput)(int v);
    int (*fromOutput)(int p);
    // Closing
    void (*requestTopWindowClose)(bool unattended);
    bool (*closeOnStopSignal)();
    void (*endAfterDisplayLoss)();  // does not return
    // Host services
    bool (*pollRaiseRequest)();
    int (*endpointFd)();
    int (*stopSignalFd)();
    void (*refuseUnnamedSessionBus)();
    // Accessibility
    AccessibleNode (*accessibleTree)(const std::wstring& applicationName);
    bool (*pressAccessible)(const AccessibleNode& node);
};

// The module's calls of the layer go through `host` from now on (sdl_host_calls.cpp); false
// when it is of another build.
bool useHost(const SdlHost& host);

}  // namespace platform::sdl

// The one symbol the module exports: a new SDL backend, owned by the caller; null when the
// host table is of another build.
extern "C" platform::DeviceBackend* platformSdlBackend(const platform::sdl::SdlHost* host);
inline constexpr char kSdlModuleSymbol[] = "platformSdlBackend";
inline constexpr char kSdlModuleFile[] = "platform_sdl.so";
