// Where the data folder is: --data-dir, else $QUILLO_HOME, else $XDG_DATA_HOME/quillo, else
// ~/.local/share/quillo.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/data_folder.h"

namespace quillo {
namespace {

// Runs chooseDataFolder over a table of sources, rewriting the process environment before each
// row. A null entry removes a variable, which is a different case from the empty string in the
// fourth row.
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
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME, and with no source at
    // all the result is an empty path.
    const Case cases[] = {
        {"/given", "/q", "/x", "/h", "/given"},
        {nullptr, "/q", "/x", "/h", "/q"},
        {nullptr, nullptr, "/x", "/h", "/x/quillo"},
        {nullptr, "", "", "/h", "/h/.local/share/quillo"},
        {nullptr, nullptr, "relative", "/h", "/h/.local/share/quillo"},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Every row sets all three variables, so nothing from the row before decides its result.
        setOrUnset("QUILLO_HOME", c.quilloHome);
        setOrUnset("XDG_DATA_HOME", c.xdgDataHome);
        setOrUnset("HOME", c.home);
        Options options;
        if (c.dataDir) options.dataDir = c.dataDir;
        EXPECT_EQ(chooseDataFolder(options).string(), c.expected) << "expected " << c.expected;
    }
}

}  // namespace
}  // namespace quillo
