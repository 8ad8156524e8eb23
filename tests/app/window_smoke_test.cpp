// The program in a real SDL2 window under Xvfb: a calculation typed with xdotool, the window
// closed, and the saved preferences checked; the window class, the fit to the display and a
// resize; a second copy on the same data folder hands over; the desktop keys, the clipboard
// (read and held through Xlib), the menus from the keyboard and the wheel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/build_settings.h"
#include "platform/shell/shared_look.h"
#include "screen/screen_layout.h"
#include "tests/app/run_quillo.h"
#include "tests/app/xvfb_session.h"
#include "tests/x11/wait_until.h"
#include "tests/x11/window_pixels.h"
#include "tests/x11/x_clipboard.h"

namespace quillo::test {
namespace {

// The margin around the device image, the taskbar's colour, as X gives it (0xRRGGBB).
constexpr std::uint32_t kTaskbarRgb = GetRValue(platform::kTaskbarColour) << 16 |
                                      GetGValue(platform::kTaskbarColour) << 8 |
                                      GetBValue(platform::kTaskbarColour);

TEST(WindowSmoke, TypedCalculationIsSavedWhenTheWindowCloses) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbServer x;
    ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";

    const auto folder = freshDataFolder("window_smoke");
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    EXPECT_FALSE(window.empty());
    if (!window.empty()) {
        runTool("xdotool windowfocus --sync " + window, x.name());
        // Return answers the message box about the missing rates file of a fresh folder.
        runTool("xdotool key Return", x.name());
        runTool("xdotool type --delay 50 '6*7='", x.name());
        EXPECT_EQ(copiedValue(x.name()), "42.00");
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
    XvfbServer x;
    ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";

    const auto folder = freshDataFolder("window_class");
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(windowClassOf(x.name(), std::stoul(window)),
              std::string(desktopAppId) + "." + desktopAppId);
    // Closed as the other tests close it, once the start-up message box has been answered.
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());
    EXPECT_EQ(copiedValue(x.name()), "0.00");
    EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    int status = 0;
    endProgram(program, status);
}

// On an 800 x 800 display the window fits at scale 2: that is the choice without --scale,
// and --scale 3 is reduced to it with a note. Resized to 700 x 820 the window shows the
// device at 2.5 (600 x 800, centred: 50 pixels left and right, 10 above and below), and taps
// at the keys' places at that scale type 7 x 6 =.
TEST(WindowSmoke, WindowFitsTheDisplayAndTakesTapsAtTheScaleOfItsNewSize) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbServer x;
    ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";

    const auto fitted = freshDataFolder("window_fitted");
    const pid_t plain = spawn({QUILLO_PROGRAM, "--data-dir", fitted.string()}, x.name());
    const std::string plainWindow = waitForWindow(x.name());
    EXPECT_EQ(windowSize(plainWindow, x.name()), "480x640");
    kill(plain, SIGTERM);
    waitpid(plain, nullptr, 0);

    const auto folder = freshDataFolder("window_resized");
    const auto errors = folder.parent_path() / "window_resized_stderr.txt";
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string(), "--scale", "3"},
                                x.name(), errors.string());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(windowSize(window, x.name()), "480x640");
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());  // the box about the missing rates file
    runTool("xdotool windowsize --sync " + window + " 700 820", x.name());
    // Taps count only once the window shows the device at the new scale: at 2.5 the display
    // area's white reaches (80, 200), where scale 2 centred leaves the margin, and the margin
    // at (45, 400) is where scale 2 at the old place still drew keys.
    const unsigned long id = std::stoul(window);
    EXPECT_TRUE(x11_test::waitUntil([&] {
        return x11_test::windowPixel(x.name(), id, 80, 200) == 0xFFFFFFu &&
               x11_test::windowPixel(x.name(), id, 45, 400) == kTaskbarRgb;
    })) << "the window does not show the device at scale 2.5";

    // Device screen: the client area starts at (1, 27) below the taskbar, inside the border.
    const ScreenLayout layout = computeLayout(RECT{0, 0, 238, 266});
    const int keys[][2] = {{1, 1}, {5, 1}, {3, 2}, {3, 4}};  // 7 x 6 =
    for (const auto& key : keys) {
        const POINT p = keyCentre(layout, key[0], key[1]);
        const int wx = 50 + static_cast<int>((1 + p.x) * 2.5 + 1);
        const int wy = 10 + static_cast<int>((27 + p.y) * 2.5 + 1);
        runTool("xdotool mousemove --window " + window + " " + std::to_string(wx) + " " +
                    std::to_string(wy) + " click 1",
                x.name());
    }
    EXPECT_EQ(copiedValue(x.name()), "42.00");
    EXPECT_TRUE(requestWindowClose(x.name(), id));
    int status = 0;
    endProgram(program, status);
    // The first line: sanitizer builds report their suppressions after it.
    const auto errorLines = lines(readFile(errors));
    ASSERT_FALSE(errorLines.empty());
    EXPECT_EQ(errorLines.front(), "quillo: --scale 3 does not fit the display; using --scale 2");
    EXPECT_NE(readFile(folder / "Quillo.txt").find("display=42.0"), std::string::npos)
        << readFile(folder / "Quillo.txt");
}

// A window resized to any size is filled by the largest scale in tenths that fits it, centred:
// 1100 x 600 shows 1.8 (432 x 576 at 334, 12), 700 x 500 shows 1.5 (360 x 480 at 170, 10). The
// white at device pixel (237, 52), between the value lines (their digits reach the display's
// right edge), and the margins just left and right of the image pin the scale to its tenth. The
// right margin also tells the new picture from the old one, which a shrunk window keeps until
// it is drawn again. Each resize passes through 900 x 800 (2.5) at once, as a dragged frame
// does: the window ends at the scale of its last size.
TEST(WindowSmoke, AResizedWindowIsFilledAtAScaleInTenths) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbServer x;
    ASSERT_TRUE(x.start("1280x1024x24")) << "Xvfb reported no display";
    const auto folder = freshDataFolder("window_tenths");
    std::filesystem::copy_file(QUILLO_TEST_DATA "/many_currencies.txt", folder / "Currencies.txt");
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    const unsigned long id = std::stoul(window);
    struct Case {
        int width, height;
        double scale;
        int left, top;
    };
    for (const Case& c : {Case{1100, 600, 1.8, 334, 12}, Case{700, 500, 1.5, 170, 10}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        runTool("xdotool windowsize " + window + " 900 800 windowsize --sync " + window + " " +
                    std::to_string(c.width) + " " + std::to_string(c.height),
                x.name());
        const int wx = c.left + static_cast<int>(237 * c.scale);
        const int wy = c.top + static_cast<int>(52 * c.scale);
        const int rightMargin = c.left + static_cast<int>(240 * c.scale) + 3;
        EXPECT_TRUE(x11_test::waitUntil([&] {
            return x11_test::windowPixel(x.name(), id, wx, wy) == 0xFFFFFFu &&
                   x11_test::windowPixel(x.name(), id, c.left - 4, wy) == kTaskbarRgb &&
                   x11_test::windowPixel(x.name(), id, rightMargin, wy) == kTaskbarRgb;
        })) << "the window does not show the device at "
            << c.scale;
    }
    EXPECT_TRUE(requestWindowClose(x.name(), id));
    int status = 0;
    endProgram(program, status);
}

// The processes whose environment holds `entry`: the program's descendants, wherever they went.
std::vector<std::string> processesWith(const std::string& entry) {
    std::vector<std::string> found;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::ifstream file(process.path() / "environ", std::ios::binary);
        const std::string environment((std::istreambuf_iterator<char>(file)), {});
        if (environment.find(entry + '\0') != std::string::npos)
            found.push_back(process.path().filename().string());
    }
    return found;
}

// With no session bus set, libdbus would launch one (dbus-launch and a daemon that outlives the
// program) when SDL asks for it; the program starts nothing, and nothing of it stays.
TEST(WindowSmoke, AWindowWithoutASessionBusStartsNoOtherProcess) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbServer x;
    ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";

    const auto folder = freshDataFolder("no_session_bus");
    const std::string mark = "QUILLO_TEST_RUN=" + std::to_string(getpid()) + "-no-bus";
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("QUILLO_TEST_RUN", mark.substr(mark.find('=') + 1).c_str(), 1);
    const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    unsetenv("QUILLO_TEST_RUN");
    if (!savedBus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);

    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());
    EXPECT_EQ(copiedValue(x.name()), "0.00");
    EXPECT_EQ(processesWith(mark), std::vector<std::string>{std::to_string(program)})
        << "only the program itself runs with its environment";
    EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    int status = 0;
    endProgram(program, status);
    EXPECT_TRUE(processesWith(mark).empty()) << "a process the program started outlives it";
}

TEST(WindowSmoke, SecondCopyHandsOverToTheFirstAndEnds) {
    if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    XvfbServer x;
    ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";

    const auto folder = freshDataFolder("single_copy");
    const pid_t first = spawn({QUILLO_PROGRAM, "--data-dir", folder.string()}, x.name());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());

    // The same folder by another name: one copy all the same.
    const auto sameFolder = folder / ".." / folder.filename();
    const pid_t second = spawn({QUILLO_PROGRAM, "--data-dir", sameFolder.string()}, x.name());
    int secondStatus = -1;
    endProgram(second, secondStatus);
    EXPECT_EQ(windowIdsOf("Quillo", x.name()).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Quillo.txt"));

    EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    int status = 0;
    endProgram(first, status);
    EXPECT_TRUE(std::filesystem::exists(folder / "Quillo.txt"));
}

// ---- The desktop keys in a real window ------------------------------------------------------

// Keys to the focused window. The program takes them in order: a later copy (copiedValue)
// or paste shows that it has taken them.
void keys(const std::string& display, const std::string& names) {
    runTool("xdotool key --delay 40 " + names, display);
}

// The program at scale 1 on a folder with a rates file, its window focused.
class WindowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
        ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";
        folder = freshDataFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy_file(QUILLO_TEST_DATA "/many_currencies.txt",
                                   folder / "Currencies.txt");
        program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string(), "--scale", "1"}, x.name());
        window = waitForWindow(x.name());
        ASSERT_FALSE(window.empty());
        runTool("xdotool windowfocus --sync " + window, x.name());
    }

    // Closes the window and gives the settings it saved.
    std::string closeAndReadSettings() {
        EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
        int status = 0;
        endProgram(program, status);
        program = -1;
        return readFile(folder / "Quillo.txt");
    }

    void TearDown() override {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }

    // A tap at a point of the device screen (the window shows it at scale 1).
    void tap(int px, int py) {
        runTool("xdotool mousemove --window " + window + " " + std::to_string(px) + " " +
                    std::to_string(py) + " click 1",
                x.name());
    }

    XvfbServer x;
    std::filesystem::path folder;
    pid_t program = -1;
    std::string window;
};

// The context switches of every thread of a process: each time one of them slept and woke.
long wakeUpsOf(pid_t process) {
    long total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string key;
        while (status >> key) {
            long count = 0;
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> count;
                total += count;
            }
            status.ignore(1 << 10, '\n');
        }
    }
    return total;
}

// An idle window sleeps until something happens: no thread of it wakes over three seconds,
// and it still closes as asked.
TEST_F(WindowKeys, AnIdleWindowNeverWakes) {
    // Settled once the start and the focus have been handled: a second with no wake-up.
    long settled = -1;
    ASSERT_TRUE(x11_test::waitUntil([&] {
        const long before = wakeUpsOf(program);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        settled = wakeUpsOf(program);
        return before == settled;
    })) << "the window never settled";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(wakeUpsOf(program) - settled, 0);
    EXPECT_NE(closeAndReadSettings(), "");
}

// No key of the keyboard map is a composed character, so the window starts without the
// desktop's compose table: a dead key types nothing, and the key after it types its own
// character (with the table, a circumflex and 7 would make a superscript 7, no key at all).
TEST_F(WindowKeys, ADeadKeyLeavesTheNextKeysCharacter) {
    keys(x.name(), "dead_circumflex 7 dead_acute 8 dead_grave plus dead_tilde 2 Return");
    EXPECT_EQ(copiedValue(x.name()), "80.00");
}

TEST_F(WindowKeys, EnterEscapeDeleteAndTheKeyPadWithAndWithoutNumLock) {
    // Num Lock off: the key pad's navigation keys type their digits all the same.
    keys(x.name(), "KP_Home KP_Up KP_Multiply KP_Left KP_Enter");  // 78x4=
    EXPECT_EQ(copiedValue(x.name()), "312.00");
    keys(x.name(), "Escape");
    EXPECT_EQ(copiedValue(x.name()), "0.00");
    keys(x.name(), "Num_Lock KP_1 KP_Add KP_2 KP_Decimal KP_5 KP_Divide KP_5 Return Num_Lock");
    EXPECT_EQ(copiedValue(x.name()), "1.50") << "1+2.5/5 typed once each";
    keys(x.name(), "7 minus 2 Delete");
    EXPECT_EQ(copiedValue(x.name()), "0.00");
    keys(x.name(), "9 KP_Subtract 4 Return");
    EXPECT_EQ(copiedValue(x.name()), "5.00");
    const std::string settings = closeAndReadSettings();
    EXPECT_NE(settings.find("display=5.0"), std::string::npos);
}

TEST_F(WindowKeys, CtrlCCopiesEitherRowAndCtrlVTypesTheClipboard) {
    {
        x11_test::ClipboardOwner pasted(x.name(), "12*3");
        ASSERT_TRUE(pasted.tookClipboard());
        keys(x.name(), "ctrl+v");
        EXPECT_TRUE(pasted.waitUntilPasted());
    }
    EXPECT_EQ(copiedValue(x.name()), "36.00");
    EXPECT_EQ(copiedValue(x.name(), "ctrl+shift+c"), "360000.00") << "36 m\u00B2 in cm\u00B2";
    keys(x.name(), "Escape parenleft parenright");  // "()" fails: the rows show "e"
    {
        // The paste (of nothing) asks the test for its text only after the copy before it has
        // been taken: the test still holding the clipboard then shows that nothing was copied.
        x11_test::ClipboardOwner held(x.name(), "");
        ASSERT_TRUE(held.tookClipboard());
        keys(x.name(), "ctrl+c ctrl+v");
        EXPECT_TRUE(held.waitUntilPasted()) << "nothing copied from an error";
        EXPECT_FALSE(held.taken());
    }
    closeAndReadSettings();
}

// Copy gives the text the row draws; a paste types the number pasted or nothing (its box,
// answered with Return, says why).
TEST_F(WindowKeys, CopyGivesWhatTheRowShowsAndPasteNeverTypesAnotherNumber) {
    runTool("xdotool type --delay 20 '123456789x123456789x123456789'", x.name());
    EXPECT_EQ(copiedValue(x.name()), "1.881676372e+24");
    EXPECT_EQ(copiedValue(x.name(), "ctrl+shift+c"), "1.881676372e+28") << "in cm\u00B2";

    const struct {
        const char* clipboard;
        const char* copied;  // the first row after Escape, the paste and Return
    } cases[] = {
        {"3 \u00D7 4", "12.00"}, {"10 \u00F7 4", "2.50"},
        {"9 \u2212 2", "7.00"},  {"1,234.56", "0.00"},  // refused: two decimal points
        {"1e3", "0.00"},                                // refused: "e" is no key
    };
    for (const auto& c : cases) {
        keys(x.name(), "Escape");
        {
            x11_test::ClipboardOwner pasted(x.name(), c.clipboard);
            ASSERT_TRUE(pasted.tookClipboard());
            keys(x.name(), "ctrl+v");
            EXPECT_TRUE(pasted.waitUntilPasted()) << c.clipboard;
        }
        // Return closes the box of a refused paste; after a paste it is "=", which leaves the
        // value as it is.
        keys(x.name(), "Return");
        EXPECT_EQ(copiedValue(x.name()), c.copied) << c.clipboard;
    }
    const std::string settings = closeAndReadSettings();
    EXPECT_NE(settings.find("display=0.0"), std::string::npos);
}

TEST_F(WindowKeys, MenusAndThePickerFromTheKeyboardAndTheWheel) {
    // F10 lights the current category; Home the first, and Up wraps round to Currency.
    keys(x.name(), "F10 Home Up Return");
    // "u" reaches USD, the last of 162 currencies, in the first row's picker.
    tap(20, 26 + 10);
    keys(x.name(), "u Return");
    // Three notches of the wheel down in the second row's picker, then the first item in view.
    tap(20, 26 + 40);
    runTool("xdotool click --delay 80 --repeat 3 5", x.name());
    keys(x.name(), "Down Return");
    // Right from the category menu reaches the "Menu" button's: Swap units.
    keys(x.name(), "F10 Right Return");
    EXPECT_EQ(copiedValue(x.name()), "0.00") << "all keys taken";
    const std::string settings = closeAndReadSettings();
    EXPECT_NE(settings.find("category=13\n"), std::string::npos);
    EXPECT_NE(settings.find("unitOne13=9\n"), std::string::npos) << "swapped";
    EXPECT_NE(settings.find("unitTwo13=161\n"), std::string::npos) << "swapped";
}

// A keyboard-only walk: Alt alone enters the menu bar, Tab and the arrows reach a key, Space
// presses it, F4 opens the focused row's picker and Ctrl+Q ends the run, saving.
TEST_F(WindowKeys, AltTabArrowsSpaceF4AndCtrlQWithoutThePointer) {
    keys(x.name(), "alt Home Return");  // Temperature
    keys(x.name(), "Tab Tab Tab Down Right space space");
    EXPECT_EQ(copiedValue(x.name()), "77.00") << "seven pressed twice";
    keys(x.name(), "shift+Tab F4 End Return");
    keys(x.name(), "ctrl+q");
    int status = -1;
    endProgram(program, status);
    program = -1;
    EXPECT_EQ(status, 0);
    const std::string settings = readFile(folder / "Quillo.txt");
    EXPECT_NE(settings.find("category=0\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("unitTwo00=2\n"), std::string::npos) << "the last unit: " << settings;
    EXPECT_NE(settings.find("display=77.0"), std::string::npos) << settings;
}

}  // namespace
}  // namespace quillo::test
