// The help viewer's start and its verdict. The viewer is a process: a waiter thread waits for
// its handle, briefly, and posts the verdict to the window, which goes on taking keys meanwhile.
#include "app/help_viewer.h"

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "app/app_shell.h"
#include "app/host_hooks.h"
#include "base/build_settings.h"
#include "resources/resource_ids.h"
#include "text/path_text.h"

namespace quillo {

namespace {

// How long a viewer has to fail: one still running then is showing the page.
constexpr DWORD kVerdictWaitMs = 5000;

struct ViewerWatch {
    LPARAM id = 0;
    HANDLE process = nullptr;
    std::thread waiter;
    DWORD exitCode = 0;  // the waiter's, read after it has been joined
};

// The window thread's: the viewers whose verdict has not been handled yet.
struct HelpViewers {
    std::list<std::unique_ptr<ViewerWatch>> watches;
    LPARAM lastId = 0;
};

HelpViewers& helpViewers() {
    static HelpViewers* viewers = new HelpViewers();  // lives for the whole process
    return *viewers;
}

void waitForVerdict(ViewerWatch* watch, HWND window) {
    DWORD exitCode = 0;
    const bool ended = WaitForSingleObject(watch->process, kVerdictWaitMs) == WAIT_OBJECT_0;
    if (!ended || !GetExitCodeProcess(watch->process, &exitCode)) exitCode = 0;
    watch->exitCode = exitCode;
    PostMessageW(window, WM_HELP_VIEWER_ENDED, 0, watch->id);
}

void joinWaiter(ViewerWatch& watch) {
    if (watch.waiter.joinable()) watch.waiter.join();
}

// Where the help page is: for a host that opens it itself, and for a user who has to open it by
// hand.
std::filesystem::path helpPageFullPath() {
    const std::filesystem::path page = app().core.dataFolder / kHelpPageFile;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(page, error);
    return error ? page : absolute;
}

void showNoViewer(HWND window) {
    const std::wstring text = std::wstring(L"No help viewer could be started.\nThe help page is:\n")
                                  .append(utf8::shownPath(helpPageFullPath()));
    showBox(window, MessageKind::error, L"Help", text.c_str());
}

// False when no viewer started; otherwise its verdict follows in WM_HELP_VIEWER_ENDED.
bool startHelpViewer(HWND window) {
    wchar_t commandLine[] = L"file:Quillo.htm#Main_Contents";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(L"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return false;
    CloseHandle(started.hThread);
    HelpViewers& viewers = helpViewers();
    auto watch = std::make_unique<ViewerWatch>();
    watch->id = ++viewers.lastId;
    watch->process = started.hProcess;
    ViewerWatch* waiting = watch.get();
    viewers.watches.push_back(std::move(watch));
    if constexpr (hostRunsThreads)
        waiting->waiter = std::thread(waitForVerdict, waiting, window);
    else
        waitForVerdict(waiting, window);
    return true;
}

}  // namespace

void startHelp(HWND window) {
    const auto openHelp = hostHooks().openHelp;
    const bool started = openHelp != nullptr
                             ? openHelp(window, helpPageFullPath(), L"Main_Contents")
                             : startHelpViewer(window);
    if (!started) showNoViewer(window);
}

void onHelpViewerEnded(HWND window, LPARAM viewer) {
    auto& watches = helpViewers().watches;
    for (auto it = watches.begin(); it != watches.end(); ++it) {
        ViewerWatch& watch = **it;
        if (watch.id != viewer) continue;
        joinWaiter(watch);
        CloseHandle(watch.process);
        const bool failed = watch.exitCode != 0;
        watches.erase(it);
        if (failed) showNoViewer(window);
        return;
    }
}

void waitForHelpViewers() {
    for (auto& watch : helpViewers().watches)
        joinWaiter(*watch);
}

void stopHelpViewers() {
    auto& watches = helpViewers().watches;
    for (auto& watch : watches) {
        joinWaiter(*watch);
        CloseHandle(watch->process);
    }
    watches.clear();
}

}  // namespace quillo
