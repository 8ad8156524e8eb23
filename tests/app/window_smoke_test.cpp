// The program in a real SDL2 window under Xvfb: a calculation typed with xdotool, the window
// closed, and the saved preferences checked.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/build_settings.h"
#include "tests/app/run_quillo.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillo::test {
namespace {

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::string& display) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        // In sanitizer builds, the leaks of SDL's D-Bus connection are not the program's.
        setenv("LSAN_OPTIONS", "suppressions=" QUILLO_TEST_DATA "/lsan_sdl.supp", 1);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int runTool(const std::string& command, const std::string& display) {
    return std::system(("DISPLAY=" + display + " " + command + " >/dev/null 2>&1").c_str());
}

// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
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
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

// The window's WM_CLASS as "name.class".
std::string windowClassOf(const std::string& display, unsigned long window) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return {};
    std::string result;
    XClassHint hint{};
    if (XGetClassHint(x, window, &hint) != 0) {
        result = std::string(hint.res_name ? hint.res_name : "") + "." +
                 (hint.res_class ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(x);
    return result;
}

bool waitForExit(pid_t pid, int seconds, int& status) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A private Xvfb display for one test, ended with the test.
class XvfbDisplay {
  public:
    bool start() {
        int number = 90 + getpid() % 400;
        while (
            std::filesystem::exists(std::string("/tmp/.X11-unix/X").append(std::to_string(number))))
            ++number;
        name_ = std::string(":").append(std::to_string(number));
        pid_ = spawn({"Xvfb", name_, "-screen", "0", "800x800x24", "-nolisten", "tcp"}, "");
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (runTool("xdotool getmouselocation", name_) == 0) return true;
        }
        return false;
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    pid_t pid_ = -1;
};

std::vector<std::string> windowIdsOf(const std::string& name, const std::string& display) {
    std::vector<std::string> ids;
    FILE* pipe = popen(
        ("DISPLAY=" + display + " xdotool search --name " + name + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return ids;
    char line[64] = {};
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        ids.emplace_back(line, std::strcspn(line, "\n"));
    pclose(pipe);
    return ids;
}

std::string waitForWindow(const std::string& display) {
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto ids = windowIdsOf("Quillo", display);
        if (!ids.empty()) return ids.front();
    }
    return {};
}

void endProgram(pid_t program, int& status) {
    if (!waitForExit(program, 10, status)) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        ADD_FAILURE() << "the program did not end after its window was closed";
        return;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
}

TEST(WindowSmoke, TypedCalculationIsSavedWhenTheWindowCloses) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start on " << x.name();

    const auto folder = freshDataFolder("window_smoke");
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    EXPECT_FALSE(window.empty());
    if (!window.empty()) {
        runTool("xdotool windowfocus --sync " + window, x.name());
        // Return answers the message box about the missing rates file of a fresh folder.
        runTool("xdotool key Return", x.name());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runTool("xdotool type --delay 50 '6*7='", x.name());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    }
    int status = 0;
    endProgram(program, status);
    const auto saved = lines(readFile(folder / "Quillo.txt"));
    ASSERT_EQ(saved.size(), 89u);
    EXPECT_NE(readFile(folder / "Quillo.txt").find("display=42.0"), std::string::npos);
}

// Launchers match the window to its desktop entry by the entry's StartupWMClass, the id.
TEST(WindowSmoke, WindowClassIsTheDesktopEntrysId) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start on " << x.name();

    const auto folder = freshDataFolder("window_class");
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(windowClassOf(x.name(), std::stoul(window)),
              std::string(desktopAppId) + "." + desktopAppId);
    // Closed as the other tests close it, once the start-up message box has been answered.
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    int status = 0;
    endProgram(program, status);
}

TEST(WindowSmoke, SecondCopyHandsOverToTheFirstAndEnds) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start on " << x.name();

    const auto folder = freshDataFolder("single_copy");
    const pid_t first = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());

    const auto otherFolder = freshDataFolder("single_copy_second");
    const pid_t second = spawn({QUILLO_PROGRAM, "--data-dir", otherFolder.string()}, x.name());
    int secondStatus = -1;
    EXPECT_TRUE(waitForExit(second, 10, secondStatus)) << "the second copy kept running";
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
    EXPECT_EQ(windowIdsOf("Quillo", x.name()).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(otherFolder / "Quillo.txt"));

    EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    int status = 0;
    endProgram(first, status);
    EXPECT_TRUE(std::filesystem::exists(folder / "Quillo.txt"));
}

}  // namespace
}  // namespace quillo::test
