// Help on desktop Windows, which has no help viewer of the handheld: the page opens in the
// program the user chose for web pages. A handheld viewer is started only from the system's
// own folders, never from the current or the program's folder (where anyone who can write
// there could put a program of that name).
#include <windows.h>
// After windows.h: the shell's calls build on it.
#include <shellapi.h>

#include <string>

#include "win32/desktop_hooks.h"

namespace quillo {

namespace {

constexpr wchar_t kViewerName[] = L"peghelp.exe";

std::filesystem::path folderOf(UINT (*query)(LPWSTR, UINT)) {
    wchar_t folder[MAX_PATH];
    const UINT length = query(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::filesystem::path(folder);
}

UINT systemFolder(LPWSTR buffer, UINT size) {
    return GetSystemDirectoryW(buffer, size);
}

UINT windowsFolder(LPWSTR buffer, UINT size) {
    return GetWindowsDirectoryW(buffer, size);
}

// The shell may hand the page to an extension of its own, which wants COM on the thread.
bool openInBrowser(HWND window, const std::filesystem::path& page) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (SUCCEEDED(com)) CoUninitialize();
    return started > 32;
}

bool startViewer(const std::filesystem::path& page, const wchar_t* anchor) {
    for (auto query : {systemFolder, windowsFolder}) {
        const std::filesystem::path folder = folderOf(query);
        if (folder.empty()) continue;
        const std::filesystem::path viewer = folder / kViewerName;
        if (GetFileAttributesW(viewer.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        std::wstring commandLine =
            L"\"" + viewer.wstring() + L"\" file:" + page.wstring() + L"#" + anchor;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(viewer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.c_str(), &startup, &started))
            continue;
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return true;
    }
    return false;
}

}  // namespace

bool openHelpOnDesktop(HWND window, const std::filesystem::path& page, const wchar_t* anchor) {
    return openInBrowser(window, page) || startViewer(page, anchor);
}

}  // namespace quillo
