#include "win32/single_copy.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace quillo {

namespace {

// How long a later start waits for the first copy's window to be made and shown.
constexpr auto kWindowWait = std::chrono::seconds(10);
constexpr auto kWindowPoll = std::chrono::milliseconds(50);

struct Claim {
    HANDLE mutex = nullptr;
    HANDLE section = nullptr;
    volatile LONG64* window = nullptr;  // the published window handle, 0 until there is one
};

Claim& claim() {
    static Claim held;  // held for the whole process
    return held;
}

std::wstring fullPath(const std::filesystem::path& folder) {
    const DWORD size = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    if (size == 0) return folder.wstring();
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(folder.c_str(), size, full.data(), nullptr));
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return full;
}

// FNV-1a over the UTF-16 units, 64 bits.
std::uint64_t hashOf(const std::wstring& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : text) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    return hash;
}

volatile LONG64* mapWindowSlot(HANDLE section, DWORD access) {
    return static_cast<volatile LONG64*>(MapViewOfFile(section, access, 0, 0, sizeof(LONG64)));
}

// The first copy's window once it is shown; null when none came within the wait.
HWND waitForFirstWindow(const std::wstring& sectionName) {
    const auto giveUp = std::chrono::steady_clock::now() + kWindowWait;
    HANDLE section = nullptr;
    volatile LONG64* slot = nullptr;
    HWND found = nullptr;
    while (found == nullptr && std::chrono::steady_clock::now() < giveUp) {
        if (section == nullptr)
            section = OpenFileMappingW(FILE_MAP_READ, FALSE, sectionName.c_str());
        if (section != nullptr && slot == nullptr) slot = mapWindowSlot(section, FILE_MAP_READ);
        const auto window = slot != nullptr ? reinterpret_cast<HWND>(*slot) : nullptr;
        if (window != nullptr && IsWindow(window) && IsWindowVisible(window)) {
            found = window;
        } else {
            std::this_thread::sleep_for(kWindowPoll);
        }
    }
    if (slot != nullptr) UnmapViewOfFile(const_cast<LONG64*>(slot));
    if (section != nullptr) CloseHandle(section);
    return found;
}

void bringToFront(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    // This process was started by the user, so it may give the foreground away.
    AllowSetForegroundWindow(ASFW_ANY);
    SetForegroundWindow(window);
}

}  // namespace

std::wstring singleCopyName(const std::filesystem::path& folder) {
    std::wstring full = fullPath(folder);
    if (!full.empty()) CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    wchar_t hash[17];
    std::swprintf(hash, 17, L"%016llx", static_cast<unsigned long long>(hashOf(full)));
    return std::wstring(L"Local\\Quillo-") + hash;
}

bool claimDataFolder(const std::filesystem::path& folder) {
    const std::wstring name = singleCopyName(folder);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD created = GetLastError();
    if (mutex != nullptr && created == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        if (HWND first = waitForFirstWindow(name + L"-window")) bringToFront(first);
        return false;
    }
    // Without a mutex (no name could be made) the run goes on alone: better than no run.
    Claim& held = claim();
    held.mutex = mutex;
    held.section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(LONG64), (name + L"-window").c_str());
    if (held.section != nullptr) held.window = mapWindowSlot(held.section, FILE_MAP_WRITE);
    return true;
}

void publishMainWindow(HWND window) {
    if (Claim& held = claim(); held.window != nullptr)
        InterlockedExchange64(held.window, reinterpret_cast<LONG64>(window));
}

}  // namespace quillo
