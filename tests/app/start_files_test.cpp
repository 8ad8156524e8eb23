// A headless run against files that are not what they should be: each file the start reads
// that is a pipe, a link to an endless device, an enormous sparse file or a folder is said in
// one box naming it, and the run goes on with that file's defaults and ends as usual. Also the
// leftovers of killed writes in the state and cache folders, and the status of a run whose
// history could not be saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "linux/program.h"
#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

struct HostileFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
    bool replaceable;  // whether the file written at the exit can take its place
};

const HostileFile kHostileFiles[] = {
    {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     "it is not a regular file", true},
    {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
     "it is not a regular file", true},
    {"sparse 1 GiB",
     [](const fs::path& f) {
         writeFile(f, "");
         fs::resize_file(f, std::uintmax_t{1} << 30);
     },
     "it is larger than", true},
    {"folder", [](const fs::path& f) { fs::create_directory(f); }, "it is not a regular file",
     false},
};

struct ReadFile {
    const char* file;
    const char* title;
    bool writtenAtExit;
};

const ReadFile kReadFiles[] = {
    {"Quillo.txt", " Settings not read", true},
    {"History.txt", " History not read", true},
    {"Currencies.txt", " Currencies not read", false},
};

// `timeout` ends a run that hangs: its status is then 124, never the run's own. A folder at
// the name of a file written at the exit cannot be replaced: that run says so in its status.
TEST(StartFiles, EveryHostileFileIsSaidAndTheRunGoesOn) {
    for (const HostileFile& hostile : kHostileFiles) {
        for (const ReadFile& read : kReadFiles) {
            SCOPED_TRACE(std::string(hostile.name) + " at " + read.file);
            const auto folder = freshDataFolder("hostile");
            hostile.make(folder / read.file);
            const RunResult r = runScript(folder, "type 6x7=\nshow\n", "", "timeout 20 ");
            const bool saved = hostile.replaceable || !read.writtenAtExit;
            EXPECT_EQ(r.exitCode, saved ? 0 : kSettingsNotSavedExitCode) << r.err;
            const std::string said = std::string("message: ") + read.title + " | " +
                                     (folder / read.file).string() +
                                     " is not read: " + hostile.reason;
            EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("value1: 42.00\n"), std::string::npos) << r.out;
        }
    }
}

// The state and cache folders are cleaned of what killed writes left there; a name that only
// looks alike stays.
TEST(StartFiles, LeftoversInTheStateAndCacheFoldersGo) {
    const auto folder = freshDataFolder("other_leftovers");
    const auto home = freshDataFolder("other_leftovers_home");
    fs::create_directories(home / "state" / "quillo");
    fs::create_directories(home / "cache" / "quillo");
    const fs::path leftovers[] = {home / "state" / "quillo" / "Window.txt.part-a1B2c3",
                                  home / "cache" / "quillo" / "Fonts.txt.part-Zz9yY8"};
    const fs::path kept = home / "state" / "quillo" / "Window.txt.mine";
    for (const fs::path& file : leftovers)
        writeFile(file, "cut short");
    writeFile(kept, "mine");
    const RunResult r = runScript(folder, "show\n", "",
                                  "XDG_STATE_HOME='" + (home / "state").string() +
                                      "' XDG_CACHE_HOME='" + (home / "cache").string() + "' ");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(kept));
}

// A history that cannot be written (a folder holding a file stands at its name) ends the run
// with the status of unsaved settings, after the line that says so.
TEST(StartFiles, AHistoryNotSavedEndsWithItsStatus) {
    const auto folder = freshDataFolder("history_not_saved");
    fs::create_directories(folder / "History.txt" / "inside");
    const RunResult r = runScript(folder, "type 1+1=\nexit\n");
    EXPECT_EQ(r.exitCode, kSettingsNotSavedExitCode);
    EXPECT_NE(r.err.find("quillo: The history could not be saved to " +
                         (folder / "History.txt").string()),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(folder / "Quillo.txt")) << "the settings are saved all the same";
}

// Copies of the program on one data folder, eight at a time, each saving new settings at its
// end while others start: every one of them saves (a start never takes another copy's write in
// progress for a leftover), and nothing is left behind.
TEST(StartFiles, CopiesStartingWhileOthersSaveLoseNothing) {
    const auto folder = freshDataFolder("copies");
    const auto codes = folder.parent_path() / "copies_codes.txt";
    const std::string command =
        "seq 1 200 | xargs -P 8 -I{} sh -c \"printf 'type {}\\nexit\\n' | '" +
        std::string(QUILLO_PROGRAM) + "' --headless --data-dir '" + folder.string() +
        "' >/dev/null 2>&1; echo \\$? >> '" + codes.string() + "'\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> statuses = lines(readFile(codes));
    EXPECT_EQ(statuses.size(), 200u);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "0"), 200)
        << "copies lost their settings";
    EXPECT_EQ(lines(readFile(folder / "Quillo.txt")).size(), 89u);
    int others = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        others += name != "Quillo.txt" && name != "History.txt" && name != "Currencies.txt" &&
                  name != "Quillo.htm";
    }
    EXPECT_EQ(others, 0) << "a temporary file was left";
}

// What a run prints on standard error, with `environment` before the command.
std::string errorsOf(const std::string& environment, const std::string& options) {
    const auto scratch = freshDataFolder("errors_of");
    const std::string command = environment + " '" + QUILLO_PROGRAM + "' " + options + " 2>'" +
                                (scratch / "err.txt").string() + "' >/dev/null";
    // The program's status does not matter here: only what it said.
    if (std::system(command.c_str()) == -1) ADD_FAILURE() << "the shell did not start";
    return readFile(scratch / "err.txt");
}

// A video driver named by the user is named when no window can be opened; a home folder of
// 100 000 characters makes a line of about a kilobyte, not of 100 000 characters.
TEST(StartFiles, MessagesNameTheDriverAndCutLongValues) {
    const auto folder = freshDataFolder("driver");
    EXPECT_NE(errorsOf("SDL_VIDEODRIVER=bogus DISPLAY=:0", "--data-dir '" + folder.string() + "'")
                  .find("with the video driver SDL_VIDEODRIVER=\"bogus\""),
              std::string::npos);
    const std::string err =
        errorsOf("HOME=/" + std::string(100000, 'h') + " QUILLO_HOME= XDG_DATA_HOME=",
                 "--headless --script /dev/null");
    EXPECT_NE(err.find("quillo: cannot create the data folder /hhh"), std::string::npos) << err;
    EXPECT_NE(err.find("..."), std::string::npos);
    EXPECT_LT(err.size(), 1200u);
}

}  // namespace
}  // namespace quillo::test
