// How a path shows in a message: from the root on, without "." and "..", and with U+FFFD for
// what is no character (a byte that is no UTF-8 on POSIX, a lone surrogate on Windows).
#include "text/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text/utf8.h"

namespace {

namespace fs = std::filesystem;

TEST(PathText, ShowsTheAbsolutePathWithUFFFDForWhatIsNoCharacter) {
    struct Case {
        fs::path path;
        std::wstring shown;  // after the current folder and a separator
    };
    std::vector<Case> cases = {
        {"data", L"data"},
        {"./data/sub/../Currencies.txt",
         L"data" + std::wstring(1, fs::path::preferred_separator) + L"Currencies.txt"},
        {fs::path(u8"caf\u00E9"), L"caf\u00E9"},
    };
    if constexpr (sizeof(fs::path::value_type) == 1) {
        cases.push_back({fs::path(std::string("caf\xE9")), L"caf\uFFFD"});
        cases.push_back({fs::path(std::string("a\xC3\xA9\xFF")), L"a\u00E9\uFFFD"});
    } else {
        cases.push_back({fs::path(std::wstring(L"caf\xD800")), L"caf\uFFFD"});
        cases.push_back({fs::path(std::wstring(L"\xDC00\xD83D\xDE00")), L"\uFFFD\U0001F600"});
    }
    const std::wstring folder =
        utf8::shownPath(fs::current_path()) + std::wstring(1, fs::path::preferred_separator);
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8::shownPathUtf8(c.path));
        EXPECT_EQ(utf8::shownPath(c.path), folder + c.shown);
        EXPECT_EQ(utf8::decode(utf8::shownPathUtf8(c.path)), folder + c.shown)
            << "one text in both widths";
    }
}

// A folder the user cannot see by its path is named in words: itself, and what lies in it, by
// its place within the folder; a neighbour whose name merely begins alike keeps its path.
TEST(PathText, AFolderNamedInWordsShowsAsThemAndWhatIsInItByItsPlaceThere) {
    const fs::path here = fs::current_path();
    const wchar_t separator = fs::path::preferred_separator;
    for (const fs::path& named : {here / "store", here / "store" / ""}) {
        SCOPED_TRACE(utf8::shownPathUtf8(named));
        utf8::nameFolderInMessages(named, "the store");
        const struct {
            fs::path path;
            std::wstring shown;
        } cases[] = {
            {here / "store", L"the store"},
            {here / "store" / "", L"the store"},
            {"store/Currencies.txt", L"Currencies.txt in the store"},
            {here / "store" / "sub" / ".." / "sub" / "Quillo.txt",
             std::wstring(L"sub") + separator + L"Quillo.txt in the store"},
            {here / "storehouse" / "x",
             utf8::shownPath(here) + separator + L"storehouse" + separator + L"x"},
        };
        std::vector<std::wstring> shown;
        for (const auto& c : cases)
            shown.push_back(utf8::shownPath(c.path));
        utf8::nameFolderInMessages({}, {});
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(shown[i], cases[i].shown) << utf8::shownPathUtf8(cases[i].path);
    }
    // Named no longer: the path again.
    EXPECT_EQ(utf8::shownPath(here / "store"), utf8::shownPath(here) + separator + L"store");
}

}  // namespace
