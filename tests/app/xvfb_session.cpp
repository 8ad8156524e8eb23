// Helpers of the window tests under Xvfb.
#include "tests/app/xvfb_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/base/process_temp_folder.h"
#include "tests/x11/wait_until.h"
#include "tests/x11/x_clipboard.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillo::test {

// The shell's `command -v` only looks the name up, so the tool itself is not run; its exit status
// is 0 only when the name was found. The name goes into the command line unquoted, so it has to be
// a plain word.
bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

namespace {

// The window state folder (XDG_STATE_HOME) of the running test: its own, emptied at its first
// program, so no test finds another's window place, nor the user's.
std::string testStateFolder() {
    // Remembers across calls which test the folder was last emptied for. A test's second program
    // thus finds the state its first one left, while the next test starts with an empty folder.
    static std::string emptiedFor;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test =
        info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("none");
    const std::filesystem::path folder = processTempFolder("quillo_state_") / test;
    if (emptiedFor != test) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder, error);
        emptiedFor = test;
    }
    return folder.string();
}

}  // namespace

pid_t spawn(const std::vector<std::string>& args, const std::string& display,
            const std::string& errorFile) {
    // Worked out before the fork, in the parent: a child's change to the static in
    // testStateFolder() would be lost with the child, and each later program of the test would
    // empty the folder again.
    const std::string stateFolder = testStateFolder();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
        if (!errorFile.empty() && std::freopen(errorFile.c_str(), "w", stderr) == nullptr)
            _exit(126);
        // In sanitizer builds, the leaks of SDL's D-Bus connection are not the program's.
        setenv("LSAN_OPTIONS", "suppressions=" QUILLO_TEST_DATA "/lsan_sdl.supp", 1);
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, which stay alive until execvp replaces the
        // process image. The closing null marks the end of the list for execvp.
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers copied from the test process.
        _exit(127);
    }
    return pid;
}

int runTool(const std::string& command, const std::string& display) {
    // The DISPLAY prefix holds for a single command, so a chain joined with ";" or "&&" would lose
    // it after the first. system() waits for the command, so successive calls send their input in
    // order.
    return std::system(("DISPLAY=" + display + " " + command + " >/dev/null 2>&1").c_str());
}

bool requestWindowClose(const std::string& display, unsigned long window) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the event to the client that created the window, so
    // no window manager is needed. True means the request was sent, not that the window has
    // closed: callers follow it with endProgram().
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

bool destroyWindow(const std::string& display, unsigned long window) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XDestroyWindow(x, window);
    // Waits until the server has handled the request, so the window is already destroyed on
    // return.
    XSync(x, False);
    XCloseDisplay(x);
    return true;
}

std::string windowClassOf(const std::string& display, unsigned long window) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return {};
    std::string result;
    XClassHint hint{};
    // Zero means the window has no WM_CLASS, and the result stays empty. Otherwise Xlib allocated
    // both strings, which are copied before they are freed.
    if (XGetClassHint(x, window, &hint) != 0) {
        result = std::string(hint.res_name ? hint.res_name : "") + "." +
                 (hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(x);
    return result;
}

std::string windowSize(const std::string& window, const std::string& display) {
    FILE* pipe =
        popen(("DISPLAY=" + display + " xdotool getwindowgeometry " + window).c_str(), "r");
    if (pipe == nullptr) return {};
    std::string size;
    char line[128] = {};
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line, std::strcspn(line, "\n"));
        const auto at = text.find("Geometry: ");
        // The label is 10 characters long: "  Geometry: 480x640" gives "480x640". Without such a
        // line the result stays empty.
        if (at != std::string::npos) size = text.substr(at + 10);
    }
    pclose(pipe);
    return size;
}

bool waitForExit(pid_t pid, int seconds, int& status) {
    // WNOHANG makes waitpid return 0 while the child still runs. Once it returns the pid the child
    // has been reaped, so the caller must not wait for or signal that pid again.
    return x11_test::waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                               std::chrono::seconds(seconds));
}

namespace {

// The ids xdotool's search prints for `criteria` (e.g. "--name Quillo").
std::vector<std::string> searchWindows(const std::string& criteria, const std::string& display) {
    std::vector<std::string> ids;
    FILE* pipe =
        popen(("DISPLAY=" + display + " xdotool search " + criteria + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return ids;
    char line[64] = {};
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        ids.emplace_back(line, std::strcspn(line, "\n"));
    pclose(pipe);
    return ids;
}

}  // namespace

std::vector<std::string> windowIdsOf(const std::string& name, const std::string& display) {
    return searchWindows("--name " + name, display);
}

std::string waitForWindow(const std::string& display) {
    std::vector<std::string> ids;
    x11_test::waitUntil([&] {
        // Each poll replaces the list, so the id returned comes from the search that ended the
        // wait.
        ids = searchWindows("--onlyvisible --name Quillo", display);
        return !ids.empty();
    });
    return ids.empty() ? std::string() : ids.front();
}

void endProgram(pid_t program, int& status) {
    if (!waitForExit(program, 10, status)) {
        kill(program, SIGKILL);
        // Reaps the killed child, leaving no zombie. The early return then keeps the kill from
        // being reported a second time as a bad exit status.
        waitpid(program, &status, 0);
        ADD_FAILURE() << "the program did not end";
        return;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
}

std::string copiedValue(const std::string& display, const std::string& shortcut) {
    // The test must own the clipboard before the shortcut is sent, since the program taking it
    // away is the sign that the copy happened. Failures return a text in parentheses, which no
    // expected value equals, so the caller's comparison fails and shows the reason.
    x11_test::ClipboardOwner held(display, "");
    if (!held.tookClipboard()) return "(the test could not take the clipboard)";
    runTool("xdotool key " + shortcut, display);
    if (!held.waitUntilTaken()) return "(nothing copied)";
    return x11_test::clipboardText(display).value_or("(the copy could not be read)");
}

}  // namespace quillo::test
