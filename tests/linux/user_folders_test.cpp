// The program's folders among the user's: from the XDG variable when it is absolute, else under
// the home folder.
#include "linux/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linux/window_state.h"

namespace quillo {
namespace {

// Sets the variables for one case (null: unset) and puts back what was there.
class Environment {
  public:
    explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name);
            // The value is copied because a later setenv or unsetenv may invalidate the pointer
            // getenv returned. nullopt keeps an unset variable apart from one set to an empty
            // string.
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            set(name, value);
        }
    }
    // Restores in the order saved, so a name should be given once per object: a second entry would
    // have saved the value set by the first.
    ~Environment() {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }

  private:
    static void set(const char* name, const char* value) {
        if (value) {
            // The 1 makes setenv replace a value that is already there.
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFolders, AFileIsUnderItsXdgFolderElseUnderHome) {
    struct Case {
        const char* variable;
        const char* folder;
        const char* home;
        // A function pointer, so that one loop can check both windowStateFile and fontCacheFile.
        std::filesystem::path (*file)();
        const char* expected;
    };
    // An empty or relative variable counts as unset. When HOME is not absolute either, the result
    // is an empty path and not a relative one.
    const Case cases[] = {
        {"XDG_STATE_HOME", "/s", "/h", windowStateFile, "/s/quillo/Window.txt"},
        {"XDG_STATE_HOME", nullptr, "/h", windowStateFile, "/h/.local/state/quillo/Window.txt"},
        {"XDG_STATE_HOME", "relative", "/h", windowStateFile, "/h/.local/state/quillo/Window.txt"},
        {"XDG_STATE_HOME", "", "/h", windowStateFile, "/h/.local/state/quillo/Window.txt"},
        {"XDG_STATE_HOME", nullptr, nullptr, windowStateFile, ""},
        {"XDG_CACHE_HOME", "/c", "/h", fontCacheFile, "/c/quillo/Fonts.txt"},
        {"XDG_CACHE_HOME", nullptr, "/h", fontCacheFile, "/h/.cache/quillo/Fonts.txt"},
        {"XDG_CACHE_HOME", "relative", "/h", fontCacheFile, "/h/.cache/quillo/Fonts.txt"},
        {"XDG_CACHE_HOME", "", "relative", fontCacheFile, ""},
        {"XDG_CACHE_HOME", nullptr, nullptr, fontCacheFile, ""},
    };
    for (const Case& c : cases) {
        // Must be in place before c.file() runs. It is destroyed at the end of each pass, so no
        // case sees the variables of the one before.
        Environment environment({{c.variable, c.folder}, {"HOME", c.home}});
        EXPECT_EQ(c.file().string(), c.expected)
            << c.variable << " " << (c.folder ? c.folder : "unset") << ", HOME "
            << (c.home ? c.home : "unset");
    }
}

}  // namespace
}  // namespace quillo
