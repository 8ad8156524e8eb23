// The command line on Windows: the entry hands the parser the wide arguments in UTF-8, and a
// folder named there is the folder of those characters (not of their bytes read in the ANSI
// code page).
#include <gtest/gtest.h>

#include "linux/options.h"

namespace quillo {
namespace {

TEST(WindowsOptions, DataFolderNamedInUtf8IsThoseCharacters) {
    struct Case {
        const char* given;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {"J\xC3\xBCrgen \xCE\xA9"
         "data",
         L"J\u00FCrgen \u03A9data"},
        {"C:\\Users\\\xD0\x96\\Quillo", L"C:\\Users\\\u0416\\Quillo"},
        {"plain", L"plain"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},  // outside the BMP: a surrogate pair
    };
    for (const Case& c : cases) {
        const char* argv[] = {"quillo", "--data-dir", c.given};
        std::string error;
        const auto options = parseOptions(3, argv, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->dataDir.native(), std::wstring(c.folder)) << c.given;
    }
}

}  // namespace
}  // namespace quillo
