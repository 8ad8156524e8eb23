// Hostile data folders: the folder missing or a file, the rates or preferences file being a
// folder, a symbolic link, unreadable, a pipe, a device, an enormous file, or one long line.
// Each load ends at once with the usual results, or with a box that names the file and why it
// was not read; none crashes or hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/build_settings.h"
#include "convert/rates_file.h"
#include "prefs/history_file.h"
#include "prefs/prefs_file.h"
#include "tests/base/ordinary_user.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// The message names the rates file of the data folder it looked in.
ShownMessage missingMessage(const fs::path& dataFolder) {
    const std::wstring address(ratesDownloadUrl, ratesDownloadUrl + sizeof ratesDownloadUrl - 1);
    return {L" Missing Currencies", L"Choose Menu, Download rates, which gets the rates from\n" +
                                        address + L"\nor put a rates file at\n" +
                                        dataFolder.wstring() + L"/Currencies.txt"};
}

// What the rates loader says of a file that is there and is not read.
ShownMessage ratesNotRead(const fs::path& dataFolder, const std::wstring& reason) {
    return {L" Currencies not read", dataFolder.wstring() + L"/Currencies.txt is not read: " +
                                         reason +
                                         L".\nCurrency has the rates loaded before, if any."};
}

const char goodRates[] = "2006-11-11\nDEM 1.95583\nEUR 1\nFRF 6.55957\nUSD 1.2864\n";
const char goodPrefs[] = "[Quillo preferences]\r\ncategory=5\r\n";

// Builds the hostile shape for `file` inside `folder` and returns the data folder to use.
using MakeShape = std::function<fs::path(const TempDataFolder& folder, const char* file,
                                         const char* goodContent)>;

struct Shape {
    const char* name;
    MakeShape make;
    bool readable;  // whether the file can be read as an ordinary file
    bool there;     // whether something that is no file stands at the name
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"data folder missing",
         [](const TempDataFolder& f, const char*, const char*) { return f / "missing"; }, false,
         false},
        {"data folder is a file",
         [](const TempDataFolder& f, const char*, const char* good) {
             writeBytes(f / "plain", good);
             return f / "plain";
         },
         false, false},
        {"file is a folder",
         [](const TempDataFolder& f, const char* file, const char*) {
             fs::create_directories(f.path() / file / "inside");
             return f.path();
         },
         false, true},
        {"file is a link to a good file",
         [](const TempDataFolder& f, const char* file, const char* good) {
             writeBytes(f / "good", good);
             fs::create_symlink(f / "good", f.path() / file);
             return f.path();
         },
         true, false},
        {"file is a dangling link",
         [](const TempDataFolder& f, const char* file, const char*) {
             fs::create_symlink(f / "nowhere", f.path() / file);
             return f.path();
         },
         false, false},
        {"data folder is a link to a good folder",
         [](const TempDataFolder& f, const char* file, const char* good) {
             fs::create_directory(f / "real");
             writeBytes(f.path() / "real" / file, good);
             fs::create_directory_symlink(f / "real", f / "linked");
             return f / "linked";
         },
         true, false},
    };
    return all;
}

class HostileFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { initUnitCatalog(units); }
    CoreContext at(const fs::path& dataFolder) { return {dataFolder, &sink}; }

    TempDataFolder folder;
    CapturingSink sink;
    CalcState state;
    UnitCatalog units;
};

TEST_F(HostileFolderTest, RatesFile) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        TempDataFolder own;
        const fs::path data = shape.make(own, kRatesFileName, goodRates);
        sink.shown.clear();
        initUnitCatalog(units);
        state = CalcState{};

        EXPECT_EQ(loadRates(state, units, at(data)), shape.readable);
        if (shape.readable) {
            EXPECT_TRUE(sink.shown.empty());
            EXPECT_EQ(units.unitCount[kCurrencyCategory], 4);
            EXPECT_STREQ(state.ratesDate, L"2006-11-11");
        } else {
            const ShownMessage said = shape.there ? ratesNotRead(data, L"it is not a regular file")
                                                  : missingMessage(data);
            EXPECT_EQ(sink.shown, std::vector<ShownMessage>{said});
            EXPECT_EQ(units.unitCount[kCurrencyCategory], 0);
            EXPECT_STREQ(state.ratesDate, L"");
        }
    }
}

// Only a data folder without any entry of that name gets the default file; whatever stands
// under the name (a folder, a dangling link) is left alone, and the start goes on without
// currencies.
TEST_F(HostileFolderTest, RatesFileAtStartup) {
    struct Expected {
        const char* shape;
        int currencies;
        std::size_t messages;
    };
    const Expected expected[] = {
        {"data folder missing", 0, 2},     {"data folder is a file", 0, 2},
        {"file is a folder", 0, 1},        {"file is a link to a good file", 4, 0},
        {"file is a dangling link", 0, 1}, {"data folder is a link to a good folder", 4, 0},
    };
    ASSERT_EQ(std::size(expected), shapes().size());
    for (std::size_t i = 0; i < shapes().size(); ++i) {
        const Shape& shape = shapes()[i];
        SCOPED_TRACE(shape.name);
        ASSERT_STREQ(expected[i].shape, shape.name);
        TempDataFolder own;
        const fs::path data = shape.make(own, kRatesFileName, goodRates);
        sink.shown.clear();
        initUnitCatalog(units);

        loadRatesAtStartup(state, units, at(data));
        EXPECT_EQ(units.unitCount[kCurrencyCategory], expected[i].currencies);
        EXPECT_EQ(sink.shown.size(), expected[i].messages);
        // The missing file first; then, where no default file could be written, why.
        if (!sink.shown.empty()) {
            EXPECT_EQ(sink.shown[0], shape.there ? ratesNotRead(data, L"it is not a regular file")
                                                 : missingMessage(data));
        }
        if (sink.shown.size() == 2) {
            EXPECT_EQ(sink.shown[1].text.rfind(L"The default rates could not be written to\n", 0),
                      0u);
        }
        if (shape.name == std::string("file is a dangling link")) {
            EXPECT_TRUE(fs::is_symlink(own.path() / kRatesFileName));
            EXPECT_FALSE(fs::exists(own / "nowhere")) << "the default file went through the link";
        }
        if (shape.name == std::string("data folder is a file")) {
            EXPECT_EQ(readBytes(own / "plain"), goodRates);
        }
    }
}

TEST_F(HostileFolderTest, PrefsFile) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        TempDataFolder own;
        const fs::path data = shape.make(own, kPrefsFileName, goodPrefs);
        state = CalcState{};
        EXPECT_EQ(readPrefs(state, at(data)), shape.readable);
        EXPECT_EQ(state.category, shape.readable ? 5 : 0);
    }
}

// A file of mode 0000 is said, never taken as missing, and the settings written over it at the
// next exit can be read again.
TEST_F(HostileFolderTest, UnreadableFiles) {
    writeBytes(folder / kRatesFileName, goodRates);
    writeBytes(folder / kPrefsFileName, goodPrefs);
    writeBytes(folder / kHistoryFileName, "1+1 = 2\n");
    for (const char* file : {kRatesFileName, kPrefsFileName, kHistoryFileName})
        fs::permissions(folder / file, fs::perms::none);

    checkAsOrdinaryUser(folder.path(), [&]() -> std::string {
        const std::wstring denied = L" is not read: Permission denied.\n";
        if (loadRates(state, units, at(folder.path()))) return "unreadable rates loaded";
        if (sink.shown !=
            std::vector<ShownMessage>{ratesNotRead(folder.path(), L"Permission denied")})
            return "not the rates-not-read message alone";
        loadRatesAtStartup(state, units, at(folder.path()));
        if (units.unitCount[kCurrencyCategory] != 0) return "currencies from an unreadable file";
        sink.shown.clear();
        if (readPrefs(state, at(folder.path()))) return "unreadable preferences read";
        ResultHistory history;
        if (readHistory(history, at(folder.path()))) return "unreadable history taken as none";
        const std::wstring prefsText = (folder / kPrefsFileName).wstring() + denied +
                                       L"The settings start from their defaults.";
        const std::wstring historyText =
            (folder / kHistoryFileName).wstring() + denied + L"The history starts empty.";
        if (sink.shown != std::vector<ShownMessage>{{L" Settings not read", prefsText},
                                                    {L" History not read", historyText}})
            return "not the settings and history messages";
        if (!writePrefs(state, at(folder.path()))) return "settings not written over the file";
        if (!readPrefs(state, at(folder.path()))) return "the written settings cannot be read";
        return {};
    });
    fs::permissions(folder / kRatesFileName, fs::perms::owner_read);
    EXPECT_EQ(readBytes(folder / kRatesFileName), goodRates) << "the unreadable file was replaced";
}

// ---- Files that never end or never open ----

// Runs `load` in a child process that is killed after 10 s; the child's exit code is what
// `load` returns.
#define EXPECT_ENDS_WITH(load, code) \
    EXPECT_EXIT(                     \
        {                            \
            ::alarm(10);             \
            std::_Exit(load);        \
        },                           \
        ::testing::ExitedWithCode(code), "")

int loadRatesFrom(const fs::path& data) {
    CalcState state;
    UnitCatalog units;
    initUnitCatalog(units);
    CapturingSink sink;
    const bool loaded = loadRates(state, units, {data, &sink});
    return units.unitCount[kCurrencyCategory] <= kCurrencySlotCount ? (loaded ? 1 : 2) : 3;
}

int readPrefsFrom(const fs::path& data) {
    CalcState state;
    return readPrefs(state, {data, nullptr}) ? 1 : 2;
}

// 1 when the history was read (none, for what is no file), 2 when it was refused.
int readHistoryFrom(const fs::path& data) {
    static ResultHistory history;
    return readHistory(history, {data, nullptr}) ? 1 : 2;
}

// A named pipe without a writer blocks an ordinary open for reading forever; a link to
// /dev/zero gives zero bytes without end; a sparse file of 1 GiB costs seconds to go through.
// None is read: each load refuses it at once.
TEST_F(HostileFolderTest, FilesThatWouldBlockOrNeverEnd) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"sparse 1 GiB",
         [](const fs::path& file) {
             writeBytes(file, "");
             fs::resize_file(file, std::uintmax_t{1} << 30);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder own;
        for (const char* file : {kRatesFileName, kPrefsFileName, kHistoryFileName})
            c.make(own / file);
        EXPECT_ENDS_WITH(loadRatesFrom(own.path()), 2);
        EXPECT_ENDS_WITH(readPrefsFrom(own.path()), 2);
        EXPECT_ENDS_WITH(readHistoryFrom(own.path()), 2);
    }
}

// ---- One enormous line ----

// `start`, then `unit` repeated up to `size` bytes, without a line feed: one line.
void writeEnormousLine(const fs::path& file, std::string_view start, std::string_view unit,
                       std::size_t size) {
    std::string text(start);
    while (text.size() + unit.size() <= size)
        text += unit;
    writeBytes(file, text);
}

// Every piece of the line is read and none counts, so the whole file, as large as a rates file
// may be, goes through the reader in pieces of 1023 characters.
TEST_F(HostileFolderTest, EnormousRatesLine) {
    writeEnormousLine(folder / kRatesFileName, "2006-11-11\n", "ZZZ 0 ", kRatesFileLimit);
    EXPECT_TRUE(loadRates(state, units, at(folder.path())));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(units.unitCount[kCurrencyCategory], 0);
    EXPECT_STREQ(state.ratesDate, L"2006-11-11");

    // As the date line itself: only its first 10 characters are kept, and the rate lines
    // (pieces of the same line) stop at 190 currencies.
    writeEnormousLine(folder / kRatesFileName, "", "1 EUR ", kRatesFileLimit);
    EXPECT_TRUE(loadRates(state, units, at(folder.path())));
    EXPECT_EQ(units.unitCount[kCurrencyCategory], kCurrencySlotCount);
    EXPECT_STREQ(state.ratesDate, L"1 EUR 1 EU");
}

// Before the header every key line is ignored, so the reader goes through all of it; after
// the header every piece that begins with the key sets it.
TEST_F(HostileFolderTest, EnormousPrefsLine) {
    writeEnormousLine(folder / kPrefsFileName, "", "category=7 ", kPrefsFileLimit);
    EXPECT_TRUE(readPrefs(state, at(folder.path())));
    EXPECT_EQ(state.category, 2) << "no header: the key is not read, the default stays";

    writeEnormousLine(folder / kPrefsFileName, "[Quillo preferences]\n", "category=7 ",
                      kPrefsFileLimit);
    EXPECT_TRUE(readPrefs(state, at(folder.path())));
    EXPECT_EQ(state.category, 7);
}

}  // namespace
}  // namespace quillo
