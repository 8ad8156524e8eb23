// Where the data folder is: --data-dir, else $QUILLO_HOME, else $XDG_DATA_HOME/quillo, else
// ~/.local/share/quillo.
#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace
}  // namespace quillo
