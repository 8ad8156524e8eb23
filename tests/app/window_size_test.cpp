// The window's size and place under a window manager that puts a frame round it (openbox on a
// private Xvfb): 2 times the desktop's scale factor, reduced until the window with its frame
// fits the screen; the size and place at the close are those of the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/app/run_quillo.h"
#include "tests/app/xvfb_session.h"
#include "tests/x11/wait_until.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quillo::test {
namespace {

using x11_test::waitUntil;

// The window's inside on the screen and the frame the window manager put round it.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    long left = 0, right = 0, top = 0, bottom = 0;
    bool framed = false;
};

Geometry geometryOf(Display* x, Window window) {
    Geometry g;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, window, &attributes)) return g;
    g.width = attributes.width;
    g.height = attributes.height;
    Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &g.x, &g.y, &child);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && count == 4) {
        const long* values = reinterpret_cast<long*>(data);
        g.left = values[0];
        g.right = values[1];
        g.top = values[2];
        g.bottom = values[3];
        g.framed = true;
    }
    if (data) XFree(data);
    return g;
}

std::string describe(const Geometry& g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) +
           "," + std::to_string(g.y) + ", frame " + std::to_string(g.left) + " " +
           std::to_string(g.right) + " " + std::to_string(g.top) + " " + std::to_string(g.bottom);
}

class WindowSize : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool") || !haveTool("openbox"))
            GTEST_SKIP() << "Xvfb, xdotool or openbox missing";
        folder = freshDataFolder("window_size");
        writeFile(folder / "Currencies.txt", "2006-11-11\nEUR 1\nUSD 1.2864\n");
    }
    void TearDown() override {
        // A program a failed check left running goes with the test.
        if (program > 0 && waitpid(program, nullptr, WNOHANG) == 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
        if (display) XCloseDisplay(display);
        if (manager > 0) {
            kill(manager, SIGTERM);
            waitpid(manager, nullptr, 0);
        }
    }

    // The screen, with openbox running on it, and the resource string the desktop sets.
    void startScreen(const std::string& size, const std::string& resources = "") {
        ASSERT_TRUE(xvfb.start(size + "x24", 96)) << "Xvfb did not start";
        // A server just started may refuse its first clients while many start at once.
        ASSERT_TRUE(waitUntil([&] { return (display = XOpenDisplay(xvfb.name().c_str())); }))
            << "no connection to " << xvfb.name();
        const Window root = DefaultRootWindow(display);
        if (!resources.empty()) {
            XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(resources.c_str()),
                            static_cast<int>(resources.size()));
            XSync(display, False);
        }
        manager = spawn({"openbox"}, xvfb.name());
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        ASSERT_TRUE(waitUntil([&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data);
            if (data) XFree(data);
            return count == 1;
        })) << "openbox did not start";
    }

    // Starts the program and waits until its window is shown in its frame.
    Geometry startProgram(const std::vector<std::string>& options = {}) {
        if (display == nullptr) return {};
        std::vector<std::string> args = {QUILLO_PROGRAM, "--data-dir", folder.string()};
        args.insert(args.end(), options.begin(), options.end());
        program = spawn(args, xvfb.name());
        const std::string id = waitForWindow(xvfb.name());
        EXPECT_FALSE(id.empty()) << "no window";
        if (id.empty()) return {};
        window = std::stoul(id);
        Geometry g;
        waitUntil([&] {
            g = geometryOf(display, window);
            return g.framed && g.width > 0;
        });
        return g;
    }

    void closeProgram() {
        EXPECT_TRUE(requestWindowClose(xvfb.name(), window));
        int status = 0;
        endProgram(program, status);
        program = -1;
    }

    // The whole frame lies on the screen.
    void expectFrameOnScreen(const Geometry& g) {
        const Screen* screen = DefaultScreenOfDisplay(display);
        EXPECT_GE(g.x - g.left, 0) << describe(g);
        EXPECT_GE(g.y - g.top, 0) << describe(g);
        EXPECT_LE(g.x + g.width + g.right, WidthOfScreen(screen)) << describe(g);
        EXPECT_LE(g.y + g.height + g.bottom, HeightOfScreen(screen)) << describe(g);
    }

    XvfbServer xvfb;
    Display* display = nullptr;
    pid_t manager = -1;
    pid_t program = -1;
    Window window = 0;
    std::filesystem::path folder;
};

TEST_F(WindowSize, At96DotsPerInchTheWindowIsScale2AndFitsWithItsFrame) {
    ASSERT_NO_FATAL_FAILURE(startScreen("1920x1080"));
    const Geometry g = startProgram();
    EXPECT_EQ(g.width, 480) << describe(g);
    EXPECT_EQ(g.height, 640) << describe(g);
    EXPECT_GT(g.top, 0) << "openbox puts a title bar on the frame";
    expectFrameOnScreen(g);
    closeProgram();
}

// Scale 4 (960 x 1280) does not fit 1080 pixels: the largest that fits with the frame is 3.
TEST_F(WindowSize, ADesktopAt192DotsPerInchGetsTheLargestScaleThatFits) {
    ASSERT_NO_FATAL_FAILURE(startScreen("1920x1080", "Xft.dpi:\t192\n"));
    const Geometry g = startProgram();
    EXPECT_EQ(g.width, 720) << describe(g);
    EXPECT_EQ(g.height, 960) << describe(g);
    expectFrameOnScreen(g);
    closeProgram();
}

// 975 pixels hold 3 x 320 = 960, but not with the title bar: the window is scale 2.
TEST_F(WindowSize, OnA975PixelScreenTheWholeFrameIsOnScreen) {
    ASSERT_NO_FATAL_FAILURE(startScreen("1280x975"));
    const Geometry g = startProgram();
    expectFrameOnScreen(g);
    EXPECT_EQ(g.height, 640) << describe(g);
    closeProgram();
}

TEST_F(WindowSize, SizeAndPlaceAtTheCloseAreThoseOfTheNextStartAndScaleWins) {
    ASSERT_NO_FATAL_FAILURE(startScreen("1920x1080"));
    startProgram();
    runTool("xdotool windowsize " + std::to_string(window) + " 600 800", xvfb.name());
    runTool("xdotool windowmove " + std::to_string(window) + " 100 50", xvfb.name());
    Geometry moved;
    ASSERT_TRUE(waitUntil([&] {
        moved = geometryOf(display, window);
        return moved.width == 600 && moved.height == 800 && moved.x < 200;
    })) << describe(moved);
    closeProgram();

    const Geometry again = startProgram();
    EXPECT_EQ(again.width, moved.width) << describe(again);
    EXPECT_EQ(again.height, moved.height) << describe(again);
    EXPECT_EQ(again.x, moved.x) << describe(again) << " was " << describe(moved);
    EXPECT_EQ(again.y, moved.y) << describe(again) << " was " << describe(moved);
    closeProgram();

    // --scale on the command line wins over the remembered size; the place stays.
    const Geometry scaled = startProgram({"--scale", "1"});
    EXPECT_EQ(scaled.width, 240) << describe(scaled);
    EXPECT_EQ(scaled.height, 320) << describe(scaled);
    EXPECT_EQ(scaled.x, moved.x) << describe(scaled);
    EXPECT_EQ(scaled.y, moved.y) << describe(scaled);
    closeProgram();
}

}  // namespace
}  // namespace quillo::test
