// Shell: FindWindowW and SetForegroundWindow, which also reach a first copy of the program
// running on the same display through the per-user single-copy endpoint (only devices whose
// backend shares endpoints: a headless run is a device of its own); CreateProcessW, which
// knows one program, the help viewer "peghelp.exe" with "file:NAME#ANCHOR"; and CloseHandle,
// WaitForSingleObject and GetExitCodeProcess for the handles it gives.
#include "platform/host/host_services.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "platform/device/device_record.h"

namespace platform {

namespace {

// The endpoint is named by the window class and the device's single-copy scope: a second copy
// looks up the class it registers, within its own scope. The key is only hashed into a socket
// name, so the class's code units serve as its bytes; the class's length comes first, so no
// class and scope run into another pair.
std::string endpointKey(std::wstring_view className) {
    std::string key = std::to_string(className.size()).append(":");
    key.append(reinterpret_cast<const char*>(className.data()), className.size() * sizeof(wchar_t));
    return key.append(deviceOptions().singleCopyScope);
}

bool sharesEndpoints() {
    DeviceBackend* backend = currentBackend();
    return backend && backend->sharesEndpoints();
}

bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// The viewer the options name, else the desktop's browser starter; a device on no desktop has
// none.
std::string helpViewer() {
    const std::string& chosen = deviceOptions().helpViewer;
    if (!chosen.empty()) return chosen;
    return sharesEndpoints() ? std::string(host::kBrowserProgram) : std::string();
}

// The viewer runs detached: its handles stand for it until the program closes them.
HANDLE openKernelHandle() {
    const std::uintptr_t value = newHandleValue();
    device().shell.openHandles.insert(value);
    return toHandle<HANDLE>(value);
}

// What a viewer's process handle stands for: its launch, and its exit code once the verdict
// has come. A thread that waits for the verdict holds `lock`.
struct ViewerProcess {
    std::mutex lock;
    host::HelpLaunch launch;
    DWORD exitCode = STILL_ACTIVE;
    ~ViewerProcess() { host::awaitHelpVerdict(launch, -1); }  // the launcher is reaped
};

// The process handles, by value. Outside the device record and under a lock: a worker thread
// of the program waits on a handle while the window's thread starts another viewer.
struct ViewerProcesses {
    std::mutex lock;
    std::map<std::uintptr_t, std::shared_ptr<ViewerProcess>> byHandle;
};

ViewerProcesses& viewerProcesses() {
    static ViewerProcesses* table = new ViewerProcesses();  // waited on until the process ends
    return *table;
}

std::shared_ptr<ViewerProcess> findViewerProcess(HANDLE handle) {
    ViewerProcesses& table = viewerProcesses();
    std::lock_guard<std::mutex> hold(table.lock);
    const auto found = table.byHandle.find(handleValue(handle));
    return found == table.byHandle.end() ? nullptr : found->second;
}

// Outside the table's lock: the last hold on a launch waits for its verdict.
void forgetViewerProcess(HANDLE handle) {
    std::shared_ptr<ViewerProcess> process;
    ViewerProcesses& table = viewerProcesses();
    std::lock_guard<std::mutex> hold(table.lock);
    const auto found = table.byHandle.find(handleValue(handle));
    if (found == table.byHandle.end()) return;
    process = std::move(found->second);
    table.byHandle.erase(found);
}

// The exit code once the verdict came within `milliseconds` (negative: however long it takes).
DWORD viewerExitCode(ViewerProcess& process, int milliseconds) {
    std::lock_guard<std::mutex> hold(process.lock);
    if (process.exitCode != STILL_ACTIVE) return process.exitCode;
    switch (host::awaitHelpVerdict(process.launch, milliseconds)) {
        case host::HelpVerdict::pending:
            return STILL_ACTIVE;
        case host::HelpVerdict::shown:
            return process.exitCode = 0;
        case host::HelpVerdict::failed:
            return process.exitCode = 1;
    }
    return STILL_ACTIVE;
}

}  // namespace

// Called before the window's WM_CREATE, so that a second copy started while a start-up box waits
// for the user finds this one.
void shellWindowCreated(const Window& window) {
    ShellState& state = device().shell;
    if (state.publishedBy || !sharesEndpoints() || window.owner) return;
    std::string reason;
    if (host::publishEndpoint(endpointKey(window.className), &reason)) {
        state.publishedBy = window.handle;
    } else if (const auto& warn = deviceOptions().warn) {
        warn("a second copy on this display will not find this one: " + reason);
    }
}

// The endpoint goes with the window that published it; deviceStop removes it too.
void shellWindowDestroyed(const Window& window) {
    ShellState& state = device().shell;
    if (!state.publishedBy || state.publishedBy != window.handle) return;
    host::unpublishEndpoint();
    state.publishedBy = nullptr;
}

std::vector<std::wstring> deviceHelpRequests() {
    return device().shell.helpRequests;
}

std::size_t deviceOpenProcessHandles() {
    return device().shell.openHandles.size();
}

void closeProcessHandles() {
    for (std::uintptr_t value : device().shell.openHandles)
        forgetViewerProcess(toHandle<HANDLE>(value));
    device().shell.openHandles.clear();
}

}  // namespace platform

using namespace platform;

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (!window || window->kind != WindowKind::application) continue;
        if (className && window->className != className) continue;
        if (title && window->title != title) continue;
        return handle;
    }
    if (!className || !sharesEndpoints()) return nullptr;
    std::string key = endpointKey(className);
    if (!host::findEndpoint(key)) return nullptr;
    ShellState& state = device().shell;
    if (!state.remoteWindow) state.remoteWindow = toHandle<HWND>(newHandleValue());
    state.remoteKey = key;
    return state.remoteWindow;
}

BOOL SetForegroundWindow(HWND handle) {
    // The shell passes handles with the low bit set to mean "its last active owned window".
    HWND window = toHandle<HWND>(handleValue(handle) & ~std::uintptr_t{1});
    if (Window* local = findWindow(window)) {
        raiseWindow(*local);
        if (DeviceBackend* backend = currentBackend()) backend->raise();
        return TRUE;
    }
    ShellState& state = device().shell;
    if (window && window == state.remoteWindow)
        return host::requestRaise(state.remoteKey) ? TRUE : FALSE;
    return FALSE;
}

// The handheld accepted null start-up and process records; the desktop reads the one and writes
// the other, so a call that passes null there fails at once. Refusing such a call here keeps a
// program from relying on the handheld's leniency.
BOOL CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInfo) {
    if (!startupInfo || startupInfo->cb != sizeof(STARTUPINFOW) || !processInfo) return FALSE;
    *processInfo = PROCESS_INFORMATION{};
    if (!application || !commandLine || !equalsIgnoringCase(application, L"peghelp.exe"))
        return FALSE;
    device().shell.helpRequests.emplace_back(commandLine);
    const std::string viewer = helpViewer();
    if (viewer.empty()) return FALSE;
    std::optional<host::HelpLaunch> launch =
        host::openHelp(deviceOptions().helpFolder, commandLine, viewer);
    if (!launch) return FALSE;
    ShellState& state = device().shell;
    processInfo->hProcess = openKernelHandle();
    auto process = std::make_shared<ViewerProcess>();
    process->launch = *launch;
    {
        ViewerProcesses& table = viewerProcesses();
        std::lock_guard<std::mutex> hold(table.lock);
        table.byHandle[handleValue(processInfo->hProcess)] = std::move(process);
    }
    processInfo->hThread = openKernelHandle();
    processInfo->dwProcessId = ++state.lastId;
    processInfo->dwThreadId = ++state.lastId;
    return TRUE;
}

BOOL CloseHandle(HANDLE object) {
    if (device().shell.openHandles.erase(handleValue(object)) == 0) return FALSE;
    forgetViewerProcess(object);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    constexpr DWORD kLongestWait = 0x7FFFFFFF;  // what poll takes
    const std::shared_ptr<ViewerProcess> process = findViewerProcess(object);
    if (!process) return WAIT_FAILED;
    const int timeout = milliseconds == INFINITE
                            ? -1
                            : static_cast<int>(std::min<DWORD>(milliseconds, kLongestWait));
    return viewerExitCode(*process, timeout) == STILL_ACTIVE ? WAIT_TIMEOUT : WAIT_OBJECT_0;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    const std::shared_ptr<ViewerProcess> viewer = findViewerProcess(process);
    if (!viewer || !exitCode) return FALSE;
    *exitCode = viewerExitCode(*viewer, 0);
    return TRUE;
}
