// The program run headless with scripts: start-up with and without files, the preferences
// round trip, the show lines, menus and pickers by name, and script errors.
#include <gtest/gtest.h>

#include "linux/program.h"
#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++n;
    return n;
}

TEST(ScriptMode, StartWithNoFilesWritesAndLoadsTheDefaultRates) {
    const auto folder = freshDataFolder("no_files");
    const RunResult r = runScript(folder, "show\nexit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.out, "message:  Missing Currencies | "), 1u) << r.out;
    EXPECT_NE(r.out.find("category: Area\nunit1: m²\nvalue1: 0.00\nunit2: cm²\nvalue2: 0.00\n"
                         "expression: \n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(lines(readFile(folder / "Currencies.txt")).size(), 5u);
    EXPECT_EQ(lines(readFile(folder / "Quillo.txt")).size(), 89u);
    EXPECT_TRUE(std::filesystem::exists(folder / "Quillo.htm"));
    // The second start finds the rates file: no message.
    const RunResult again = runScript(folder, "menu Area Currency\nshow\n");
    EXPECT_EQ(count(again.out, "message:"), 0u) << again.out;
    EXPECT_NE(again.out.find("rates: Rates updated\\n2006-11-11\n"), std::string::npos);
}

// A settings file that names nothing starts like a first start: Area, the first and the
// second unit of each category.
TEST(ScriptMode, SettingsFileWithoutKeysStartsWithTheDefaults) {
    for (const std::string& file : {std::string(""), std::string("[Quillo preferences]\n")}) {
        const auto folder = freshDataFolder("settings_without_keys");
        writeFile(folder / "Quillo.txt", file);
        const RunResult r = runScript(folder, "show\nmenu Area Temperature\nshow\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("category: Area\nunit1: m²\nvalue1: 0.00\nunit2: cm²\n"),
                  std::string::npos)
            << "file \"" << file << "\"\n"
            << r.out;
        EXPECT_NE(r.out.find("category: Temperature\nunit1: F\nvalue1: 0.00\nunit2: °C\n"),
                  std::string::npos)
            << "file \"" << file << "\"\n"
            << r.out;
    }
}

TEST(ScriptMode, PreferencesRoundTrip) {
    const auto folder = freshDataFolder("round_trip");
    const RunResult first = runScript(folder,
                                      "menu Area Length\n"
                                      "pick 1 3\n"
                                      "menu Menu \"Swap units\"\n"
                                      "type 2.5\n"
                                      "press W\n"
                                      "show\n"
                                      "exit\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The expression line is the start-up value's text ("2.50"), so compare up to it.
    std::string shown = first.out.substr(first.out.find("category:"));
    shown = shown.substr(0, shown.find("expression:"));
    const RunResult second = runScript(folder, "show\nmenu Menu \"View memory\"\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out.substr(0, shown.size()), shown);
    EXPECT_NE(second.out.find("Memory:\\t2.5000\\nPercent:\\t0.0000"), std::string::npos)
        << second.out;
}

TEST(ScriptMode, ScriptEndWithoutExitClosesAndSaves) {
    const auto folder = freshDataFolder("close_saves");
    ASSERT_EQ(runScript(folder, "menu Area Mass\ntype 7\n").exitCode, 0);
    const RunResult r = runScript(folder, "show\n");
    EXPECT_NE(r.out.find("category: Mass\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("value1: 7.00\n"), std::string::npos) << r.out;
}

// A preferences write that fails keeps the previous file, and the run ends with the status
// that says the settings were not saved.
TEST(ScriptMode, ExitWithAFailedWriteKeepsThePreviousSettings) {
    const auto folder = freshDataFolder("failed_write");
    ASSERT_EQ(runScript(folder, "menu Area Mass\nexit\n").exitCode, 0);
    const std::string saved = readFile(folder / "Quillo.txt");
    // A disk with room for one kilobyte: too little for the 89 lines, also for root.
    const RunResult failed =
        runScript(folder, "menu Mass Length\nexit\n", "", "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(failed.exitCode, kSettingsNotSavedExitCode);
    EXPECT_NE(failed.out.find("message:  Settings not saved | The settings could not be saved to " +
                              (folder / "Quillo.txt").string() + ": cannot write: File too large."),
              std::string::npos)
        << failed.out;
    EXPECT_EQ(readFile(folder / "Quillo.txt"), saved);
    const RunResult r = runScript(folder, "show\n");
    EXPECT_NE(r.out.find("category: Mass\n"), std::string::npos) << r.out;
}

TEST(ScriptMode, ShowEscapesAndMessageLines) {
    const auto folder = freshDataFolder("messages");
    const RunResult r =
        runScript(folder, "menu Menu About\nmenu Menu \"Update rates\"\ntype 1/0\nshow\n");
    EXPECT_NE(r.out.find("dialog: About Quillo\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message:  Currency rates refresh | 4 rates updated"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("value1: e\n"), std::string::npos) << r.out;
}

// "Category" names the first menu-bar button whatever category it shows (the manual's
// example); a button is still found by the text it shows.
TEST(ScriptMode, MenuCategoryChoosesFromTheFirstButton) {
    const auto folder = freshDataFolder("menu_category");
    const RunResult r = runScript(folder,
                                  "menu Category Length\ntype 100\nshow\nmenu Category Mass\n"
                                  "show\nmenu Mass Time\nshow\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("category: Length\nunit1: m\nvalue1: 100.00\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("category: Mass\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("category: Time\n"), std::string::npos) << r.out;
}

TEST(ScriptMode, PressTapsTheKeyWithThatCode) {
    const auto folder = freshDataFolder("press");
    const RunResult r = runScript(folder, "press 7\npress x\npress 6\npress =\nshow\n");
    EXPECT_NE(r.out.find("value1: 42.00\n"), std::string::npos) << r.out;
}

TEST(ScriptMode, MenuLeftOpenByATapTakesTheNextPenCommandOrCloses) {
    const auto folder = freshDataFolder("open_menu");
    // The category button is the first of the bar, at the bottom left of the screen.
    const RunResult r = runScript(folder, "tap 20 310\nshow\ntype 3\nshow\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.out, "category: Area\n"), 2u) << r.out;
    EXPECT_NE(r.out.find("value1: 3.00\n"), std::string::npos) << r.out;
}

TEST(ScriptMode, ErrorsStopTheRunWithTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"show\nbogus\nshow\n", "script:2: "},
        {"# note\nmenu Nothing Length\nshow\n", "script:2: "},
        {"menu Menu Nothing\nshow\n", "script:1: "},
        {"pick 1 99\nshow\n", "script:1: "},
        {"tap 500 5\nshow\n", "script:1: "},
    };
    for (const Case& c : cases) {
        const auto folder = freshDataFolder("errors");
        const RunResult r = runScript(folder, c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.script << " gave " << r.err;
        EXPECT_EQ(count(r.out, "category:"), c.script[0] == 's' ? 1u : 0u) << c.script;
        EXPECT_FALSE(std::filesystem::exists(folder / "Quillo.txt")) << c.script;
    }
}

TEST(ScriptMode, ScreenshotWritesTheDeviceScreen) {
    const auto folder = freshDataFolder("screenshot");
    const auto file = folder / "shot.png";
    ASSERT_EQ(runScript(folder, "screenshot " + file.string() + "\n").exitCode, 0);
    const Picture p = readPicture(file);
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 320);
}

// The screenshot of a run at --scale N: the scale-1 screen drawn at N. Away from text each
// device pixel is an N x N block of its own colour; scale 1 is the default run's picture.
TEST(ScriptMode, ScreenshotAtScaleNIsTheSameScreenDrawnAtN) {
    const auto shoot = [](const std::string& name, const std::string& options) {
        const auto folder = freshDataFolder(name);
        const auto file = folder / "shot.png";
        EXPECT_EQ(
            runScript(folder, "type 12+3x4\nscreenshot " + file.string() + "\n", options).exitCode,
            0);
        return file;
    };
    const auto plain = shoot("shot_plain", "");
    EXPECT_EQ(readFile(shoot("shot_scale1", "--scale 1")), readFile(plain));
    const Picture one = readPicture(plain);
    ASSERT_EQ(one.width, 240);
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        const Picture scaled =
            readPicture(shoot("shot_scale" + std::to_string(n), "--scale " + std::to_string(n)));
        ASSERT_EQ(scaled.width, 240 * n);
        ASSERT_EQ(scaled.height, 320 * n);
        int sameBlocks = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                bool same = true;
                for (int oy = y * n; oy < (y + 1) * n; ++oy)
                    for (int ox = x * n; ox < (x + 1) * n; ++ox)
                        same = same && scaled.at(ox, oy) == one.at(x, y);
                sameBlocks += same;
            }
        EXPECT_GT(sameBlocks, 240 * 320 * 9 / 10);
    }
}

TEST(CommandLine, HelpVersionAndBadOptions) {
    const std::string program = QUILLO_PROGRAM;
    EXPECT_EQ(std::system((program + " --help >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((program + " --version >/dev/null").c_str()), 0);
    EXPECT_NE(std::system((program + " --bogus 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((program + " --scale 0 --headless 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace quillo::test
