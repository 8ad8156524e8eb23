// The program in a real SDL2 window under Xvfb: a calculation typed with xdotool, the window
// closed, and the saved preferences checked; a second copy on the same data folder hands over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/app/run_quillo.h"
#include "tests/app/xvfb_session.h"

namespace quillo::test {
namespace {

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

}  // namespace
}  // namespace quillo::test
