// Where the data folder is: --data-dir, else $QUILLO_HOME, else $XDG_DATA_HOME/quillo, else
// ~/.local/share/quillo.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "linux/data_folder.h"

namespace quillo {
namespace {

void setOrUnset(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

TEST(DataFolder, FirstSourceThatIsSetWins) {
    struct Case {
        const char* dataDir;
        const char* quilloHome;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/given", "/q", "/x", "/h", "/given"},
        {nullptr, "/q", "/x", "/h", "/q"},
        {nullptr, nullptr, "/x", "/h", "/x/quillo"},
        {nullptr, "", "", "/h", "/h/.local/share/quillo"},
        {nullptr, nullptr, "relative", "/h", "/h/.local/share/quillo"},
        {nullptr, "~/x", nullptr, "/h", "/h/.local/share/quillo"},
        {nullptr, "q", "/x", "/h", "/x/quillo"},
        {nullptr, nullptr, nullptr, "home", ""},
        {"relative/given", "/q", "/x", "/h", "relative/given"},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        setOrUnset("QUILLO_HOME", c.quilloHome);
        setOrUnset("XDG_DATA_HOME", c.xdgDataHome);
        setOrUnset("HOME", c.home);
        Options options;
        if (c.dataDir) options.dataDir = c.dataDir;
        EXPECT_EQ(chooseDataFolder(options).string(), c.expected) << "expected " << c.expected;
    }
}

// The folder the program makes is the user's alone; one that exists keeps its mode. The help
// page is written as a file of its own, never through a link planted at its name.
TEST(DataFolder, PreparedFolderIsPrivateAndItsHelpPageReplacedWhole) {
    const std::filesystem::path top =
        std::filesystem::temp_directory_path() / ("quillo-folder-" + std::to_string(::getpid()));
    const std::filesystem::path folder = top / "a" / "quillo";
    std::string error;
    ASSERT_TRUE(prepareDataFolder(folder, error)) << error;
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);

    const std::filesystem::path target = top / "target.txt";
    { std::ofstream(target) << "keep"; }
    std::filesystem::remove(folder / "Quillo.htm");
    std::filesystem::create_symlink(target, folder / "Quillo.htm");
    ASSERT_TRUE(prepareDataFolder(folder, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "Quillo.htm"));
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    std::filesystem::remove_all(top);
}

// A help page that is no plain file is never read: a folder is said in one line, anything else
// is replaced, and each start goes on at once without memory growing. The preparation runs in a
// child process, so a start that hangs or eats memory fails the case instead of the test run.
TEST(DataFolder, HelpPageThatIsNoPlainFileNeitherHangsNorGrows) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        bool replaced;
    };
    const Case cases[] = {
        {"a folder",
         [](const fs::path& page) {
             fs::create_directory(page);
             std::ofstream(page / "inside") << "x";
         },
         false},
        {"a named pipe", [](const fs::path& page) { ::mkfifo(page.c_str(), 0600); }, true},
        {"a link to /dev/zero", [](const fs::path& page) { fs::create_symlink("/dev/zero", page); },
         true},
        {"a 600 MB file",
         [](const fs::path& page) {
             std::ofstream(page).close();
             fs::resize_file(page, 600u << 20);
         },
         true},
    };
    // The page as the preparation writes it into a folder without one.
    const fs::path plain =
        fs::temp_directory_path() / ("quillo-page-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(prepareDataFolder(plain, error)) << error;
    const auto pageSize = fs::file_size(plain / "Quillo.htm");
    fs::remove_all(plain);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Named by number: a case's name may hold a "/".
        const fs::path folder =
            fs::temp_directory_path() /
            ("quillo-page-" + std::to_string(::getpid()) + "-" + std::to_string(i));
        fs::create_directories(folder);
        const fs::path page = folder / "Quillo.htm";
        c.plant(page);
        const pid_t child = ::fork();
        if (child == 0) {
            rusage before{};
            ::getrusage(RUSAGE_SELF, &before);
            std::string error;
            std::vector<std::string> warnings;
            const bool ready = prepareDataFolder(folder, error, &warnings);
            rusage after{};
            ::getrusage(RUSAGE_SELF, &after);
            const bool small = after.ru_maxrss - before.ru_maxrss < 64 * 1024;  // KB
            const bool said =
                warnings.size() == 1 && warnings[0].find(page.string()) != std::string::npos;
            ::_exit(!ready ? 2 : !small ? 3 : said ? 10 : 11);
        }
        int status = 0;
        pid_t ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << c.name << ": the preparation did not end";
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << c.name;
            EXPECT_EQ(WEXITSTATUS(status), c.replaced ? 11 : 10)
                << c.name << " (2: failed, 3: memory grew, 10: one line, 11: no line)";
        }
        EXPECT_EQ(fs::is_regular_file(fs::symlink_status(page)), c.replaced) << c.name;
        if (c.replaced) {
            EXPECT_EQ(fs::file_size(page), pageSize) << c.name;
        }
        fs::remove_all(folder);
    }
}

// A folder that others can write into, or that is another user's, is warned about at start; the
// start goes on.
TEST(DataFolder, SharedFolderIsWarnedAbout) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("quillo-shared-" + std::to_string(::getpid()));
    fs::create_directory(folder);
    struct Case {
        mode_t mode;
        bool foreign;
        const char* warning;  // null: none
    };
    const Case cases[] = {
        {0700, false, nullptr},
        {0770, false, " can be written by other users"},
        {0757, false, " can be written by other users"},
        {0700, true, " belongs to another user"},
    };
    for (const Case& c : cases) {
        ::chmod(folder.c_str(), c.mode);
        // Only root can hand the folder to another user.
        if (c.foreign && ::chown(folder.c_str(), 65534, 65534) != 0) continue;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(prepareDataFolder(folder, error, &warnings)) << error;
        const std::vector<std::string> expected =
            c.warning ? std::vector<std::string>{"warning: the data folder " + folder.string() +
                                                 c.warning}
                      : std::vector<std::string>{};
        EXPECT_EQ(warnings, expected) << std::oct << c.mode;
        EXPECT_EQ(::chown(folder.c_str(), ::geteuid(), ::getegid()), 0) << "handing it back";
    }
    fs::remove_all(folder);
}

TEST(DataFolder, FolderOfARunIsAbsoluteSoThatMessagesNameFilesInFull) {
    Options options;
    options.dataDir = "relative/./given";
    EXPECT_EQ(dataFolderOfRun(options), std::filesystem::current_path() / "relative/given");
}

// The reason a folder cannot be made is part of the line.
TEST(DataFolder, FolderThatCannotBeMadeSaysWhy) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quillo-file-" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_FALSE(prepareDataFolder(file / "quillo", error));
    EXPECT_EQ(error,
              "cannot create the data folder " + (file / "quillo").string() + ": Not a directory");
    EXPECT_FALSE(prepareDataFolder(file, error));
    EXPECT_EQ(error, "cannot create the data folder " + file.string() + ": it is not a folder");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace quillo
