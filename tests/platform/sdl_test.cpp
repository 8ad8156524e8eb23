// The SDL2 backend in a real X display: Xvfb is started when there is no display (the test is
// skipped when Xvfb is not installed); xdotool clicks and types into the device window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "device_fixture.h"
#include "tests/x11/wait_until.h"
#include "tests/x11/xvfb_server.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace platform_test;

// SDL keeps a D-Bus connection whose buffers libdbus never frees; not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

// The window backend's module, from the build tree.
platform::DeviceOptions sdlOptions() {
    platform::DeviceOptions options;
    options.backend = platform::Backend::sdl;
    options.moduleFolders = {QUILLO_MODULE_DIR};
    return options;
}

bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
            if (!onPath("Xvfb")) GTEST_SKIP() << "no display and no Xvfb";
            ASSERT_TRUE(xvfb.start("640x800x24")) << "Xvfb reported no display";
            setenv("DISPLAY", xvfb.name().c_str(), 1);
        }
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool not installed";
        recorder() = Recorder{};
        platform::DeviceOptions options = sdlOptions();
        options.scale = 2;
        ASSERT_TRUE(platform::deviceStart(options)) << SDL_GetError();
    }

    void TearDown() override {
        platform::deviceStop();
        if (!xvfb.name().empty()) {
            xvfb.stop();
            unsetenv("DISPLAY");
        }
    }

    // Runs the device until `done` holds or the state time-out has passed.
    template <typename Done>
    bool runUntil(Done done) {
        return x11_test::waitUntil([&] {
            platform::deviceRunUntilIdle();
            return done();
        });
    }

    x11_test::XvfbServer xvfb;
};

// Runs an xdotool command line on its own thread while the device runs; `join` gives its exit
// status.
class Xdotool {
  public:
    explicit Xdotool(const std::string& arguments)
        : thread_([this, arguments] {
              status_ = std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
          }) {}
    int join() {
        thread_.join();
        return status_;
    }

  private:
    int status_ = -1;
    std::thread thread_;
};

TEST_F(SdlTest, MouseIsThePenAtScreenPixelsAndTextIsTyped) {
    HWND window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    ASSERT_NE(window, nullptr);
    platform::deviceRunUntilIdle();
    // Device pixel (60, 127) is client (59, 100); the window shows it at (120, 254).
    Xdotool click(
        "search --sync --onlyvisible --name '^Recorder$' mousemove --window %1 120 254 click 1");
    const bool clicked = runUntil([] { return recorder().count(WM_LBUTTONUP) >= 1; });
    EXPECT_EQ(click.join(), 0);
    ASSERT_TRUE(clicked) << "no click";
    // "type" takes all the words after it as text: the keys are a command of their own.
    Xdotool typing("search --name '^Recorder$' type --window %1 '7+'");
    const bool typed = runUntil([] { return recorder().count(WM_CHAR) >= 2; });
    EXPECT_EQ(typing.join(), 0);
    Xdotool keys("search --name '^Recorder$' key --window %1 BackSpace Return");
    const bool done = typed && runUntil([] { return recorder().count(WM_CHAR) >= 4; });
    EXPECT_EQ(keys.join(), 0);
    ASSERT_TRUE(done) << "clicks " << recorder().count(WM_LBUTTONDOWN) << ", characters "
                      << recorder().count(WM_CHAR);
    std::vector<WPARAM> characters;
    for (const Received& r : recorder().messages) {
        if (r.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(LOWORD(r.lParam), 59);
            EXPECT_EQ(HIWORD(r.lParam), 100);
        }
        if (r.message == WM_CHAR) characters.push_back(r.wParam);
    }
    EXPECT_EQ(characters, (std::vector<WPARAM>{L'7', L'+', 8, 13}));
}

TEST_F(SdlTest, ClosingTheWindowSendsWmCloseToTheTopLevelWindow) {
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(runUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(recorder().count(WM_CLOSE), 1);
}

TEST_F(SdlTest, AltF4ClosesWithoutAWindowManager) {
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    Xdotool input("search --sync --onlyvisible --name '^Recorder$' key --window %1 alt+F4");
    const bool closed = runUntil([&] { return !IsWindow(window); });
    EXPECT_EQ(input.join(), 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(recorder().count(WM_CLOSE), 1);
}

// A thread's state letter ('S' sleeping) and its voluntary context switches, its wake-ups.
struct ThreadSleep {
    char state = '?';
    long wakeUps = -1;
};
ThreadSleep threadSleep(pid_t thread) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    ThreadSleep sleep;
    std::string key;
    while (status >> key) {
        if (key == "State:") status >> sleep.state;
        if (key == "voluntary_ctxt_switches:") status >> sleep.wakeUps;
        status.ignore(1 << 10, '\n');
    }
    return sleep;
}

// The idle loop sleeps on its events alone, with no time-out: over a second and a half it
// never wakes, and a message another thread posts still reaches it (its post is an event).
TEST_F(SdlTest, AnIdleLoopSleepsUntilAnotherThreadsPostWakesIt) {
    constexpr UINT kReport = WM_APP + 7;
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    const pid_t loopThread = gettid();
    long idleWakeUps = -1;
    std::thread worker([&] {
        // Asleep, and no longer settling after the start: the same count a moment later.
        ThreadSleep settled;
        x11_test::waitUntil([&] {
            const ThreadSleep before = threadSleep(loopThread);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            settled = threadSleep(loopThread);
            return before.state == 'S' && settled.state == 'S' && before.wakeUps == settled.wakeUps;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        idleWakeUps = threadSleep(loopThread).wakeUps - settled.wakeUps;
        PostMessageW(window, kReport, 0, 0);
    });
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != kReport)
        DispatchMessageW(&msg);
    worker.join();
    EXPECT_EQ(msg.message, kReport);
    EXPECT_EQ(idleWakeUps, 0);
}

// The device's one SDL window, found by its id (ids grow with every device started).
SDL_Window* deviceWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

// Nothing half drawn is ever mapped: the window stays hidden until the device shows its first
// finished screen, and appears with it, titled.
TEST_F(SdlTest, TheWindowAppearsWithItsFirstFinishedScreen) {
    ASSERT_NE(deviceWindow(), nullptr);
    EXPECT_NE(SDL_GetWindowFlags(deviceWindow()) & SDL_WINDOW_HIDDEN, 0u);
    makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    EXPECT_NE(SDL_GetWindowFlags(deviceWindow()) & SDL_WINDOW_HIDDEN, 0u)
        << "shown before anything was drawn";
    platform::deviceRunUntilIdle();
    EXPECT_EQ(SDL_GetWindowFlags(deviceWindow()) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(deviceWindow()), "Recorder");
}

TEST_F(SdlTest, WindowTitleIsTheTopWindowsTitleInUtf8) {
    registerRecorderClass();
    CreateWindowExW(0, L"Recorder", L"Z\u00E4hler \u20AC \U0001F600", WS_VISIBLE, CW_USEDEFAULT,
                    CW_USEDEFAULT, 240, 268, nullptr, nullptr, platform::deviceInstance(), nullptr);
    platform::deviceRunUntilIdle();
    ASSERT_NE(deviceWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(deviceWindow()), "Z\xC3\xA4hler \xE2\x82\xAC \xF0\x9F\x98\x80");
}

// _NET_WM_ICON of the device's X window: width, height, then 0xAARRGGBB pixels.
std::vector<unsigned long> netWmIcon(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                       0, 1 << 16, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    std::vector<unsigned long> values;
    if (data && format == 32) {
        // Format 32 comes as longs, each holding 32 bits (upper bits may repeat the sign).
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.push_back(longs[i] & 0xFFFFFFFFul);
    }
    if (data) XFree(data);
    return values;
}

TEST_F(SdlTest, WindowIconIsTheLargestImageOfTheTopWindowsClassIcon) {
    platform::IconImage small{2, 2, std::vector<std::uint32_t>(4, 0xFF0000FFu)};
    platform::IconImage large{4, 3, std::vector<std::uint32_t>(12, 0xFF00FF00u)};
    large.pixels[5] = 0x80FF0000u;  // half-transparent red at (1, 1)
    platform::registerIcon(101, {small, large});
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hIcon = LoadIconW(platform::deviceInstance(), MAKEINTRESOURCEW(101));
    windowClass.lpszClassName = L"WithIcon";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    CreateWindowExW(0, L"WithIcon", L"Icon", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268,
                    nullptr, nullptr, platform::deviceInstance(), nullptr);
    platform::deviceRunUntilIdle();
    ASSERT_NE(deviceWindow(), nullptr);
    std::vector<unsigned long> icon;
    runUntil([&] {
        icon = netWmIcon(deviceWindow());
        return !icon.empty();
    });
    ASSERT_EQ(icon.size(), 2u + 12u);
    EXPECT_EQ(icon[0], 4u);
    EXPECT_EQ(icon[1], 3u);
    EXPECT_EQ(icon[2], 0xFF00FF00u);
    EXPECT_EQ(icon[2 + 5], 0x80FF0000u);
}

TEST_F(SdlTest, HelpViewerIsOnlyThePeghelpProgram) {
    wchar_t commandLine[] = L"file:Sample.htm#Main_Contents";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    EXPECT_FALSE(CreateProcessW(L"notepad.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &started));
    EXPECT_FALSE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &started));
    // Sample.htm is in no help folder: the viewer is not started, the request is heard.
    EXPECT_FALSE(CreateProcessW(L"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &started));
    EXPECT_EQ(platform::deviceHelpRequests(), (std::vector<std::wstring>{commandLine}));
}

// The window carries the class it was given, and the environment that the help viewer and
// every other program started later inherit holds no class variable of the program's.
// Neither the class nor the empty compose table of a program that needs no composed text stays
// in the environment: the help viewer gets its own class and the desktop's dead keys.
TEST_F(SdlTest, WindowClassReachesTheWindowButNotTheEnvironment) {
    platform::deviceStop();
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    unsetenv("XCOMPOSEFILE");
    platform::DeviceOptions options = sdlOptions();
    options.windowClass = "quillo-test-class";
    options.composedText = false;
    ASSERT_TRUE(platform::deviceStart(options)) << SDL_GetError();
    EXPECT_EQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    EXPECT_EQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), nullptr);
    EXPECT_EQ(std::getenv("XCOMPOSEFILE"), nullptr);
    registerRecorderClass();
    CreateWindowExW(0, L"Recorder", L"Class", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268,
                    nullptr, nullptr, platform::deviceInstance(), nullptr);
    platform::deviceRunUntilIdle();
    ASSERT_NE(deviceWindow(), nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(deviceWindow(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(info.info.x11.display, info.info.x11.window, &hint), 0);
    EXPECT_STREQ(hint.res_class, "quillo-test-class");
    XFree(hint.res_name);
    XFree(hint.res_class);
}

}  // namespace

namespace {

TEST(SdlWithoutDisplay, StartFailsSoThatTheProgramCanSaySo) {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(platform::deviceStart(sdlOptions()));
    EXPECT_FALSE(platform::deviceRunning());
    EXPECT_EQ(platform::deviceStartFailure(), platform::StartFailure::noDisplay);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

}  // namespace

namespace {

// Without its module the window cannot open: the start fails before any display is asked for,
// and the warning line says why, once.
TEST(SdlModule, AMissingOrBrokenModuleFailsTheStartWithOneLine) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillo_sdl_module_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "empty");
    std::filesystem::create_directories(folder / "broken");
    std::ofstream(folder / "broken" / "platform_sdl.so") << "not a shared object";
    // What the line begins with: the loader's own text follows for a module that is there.
    struct Case {
        std::filesystem::path moduleFolder;
        std::string said;
    };
    const Case cases[] = {
        {folder / "empty", "cannot open a window: platform_sdl.so not found in " +
                               (folder / "empty").string() + ", " + (folder / "none").string()},
        {folder / "broken",
         "cannot open a window: " + (folder / "broken" / "platform_sdl.so").string() + ": "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        platform::DeviceOptions options = sdlOptions();
        options.moduleFolders = {c.moduleFolder, folder / "none"};
        options.warn = [&lines](const std::string& line) { lines.push_back(line); };
        EXPECT_FALSE(platform::deviceStart(options)) << c.moduleFolder;
        EXPECT_FALSE(platform::deviceRunning());
        EXPECT_EQ(platform::deviceStartFailure(), platform::StartFailure::noBackend);
        ASSERT_EQ(lines.size(), 1u) << c.moduleFolder;
        EXPECT_EQ(lines[0].substr(0, c.said.size()), c.said);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
