// Every message that names a file or a folder shows the path by one rule. Each row of the
// table makes one message about a data folder named with the byte 0xE9, which is no UTF-8: the
// box or the line names the folder from the root on, with U+FFFD for that byte, and shows the
// byte in no other form (neither itself nor as the Latin-1 "é").
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "app/rates_download.h"
#include "app/rates_import.h"
#include "convert/rates_file.h"
#include "fetch/fetch_rates.h"
#include "fetch/rates_writer.h"
#include "linux/data_folder.h"
#include "linux/options.h"
#include "prefs/history_file.h"
#include "resources/resource_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/base/temp_data_folder.h"
#include "tests/fetch/build_module_folder.h"
#include "tests/fetch/loopback_server.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

// A table of named callbacks drives two parameterised tests: each callback provokes one message
// and returns its text. Some callbacks call the loaders, the download or the folder set-up
// directly, others start the program and read the last box it showed. SetUp moves the fixture's
// folder to the oddly named subfolder first, so that callbacks and tests see the same path. One
// test then looks for the path itself, the other gives the folder a name in words and looks for
// those.
class PathInMessagesTest;

struct PathMessage {
    const char* name;
    // The texts of the messages the call makes, in UTF-8.
    std::string (*shown)(PathInMessagesTest& run);
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the row as raw bytes.
void PrintTo(const PathMessage& row, std::ostream* out) {
    *out << row.name;
}

// The using-declarations sit in the public part because the table's lambdas are not members of the
// fixture and reach it only through a reference.
class PathInMessagesTest : public AppFixture, public ::testing::WithParamInterface<PathMessage> {
  public:
    using AppFixture::boxes;
    using AppFixture::command;
    using AppFixture::folder;
    using AppFixture::runUntilIdle;
    using AppFixture::startProgram;

    // Runs the window's loop until a box has been shown since `shownBefore`, at most 10 s.
    bool runUntilBox(std::size_t shownBefore) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each pass handles what is pending, then sleeps briefly so that waiting does not keep a
        // processor busy.
        while (boxes.size() == shownBefore && std::chrono::steady_clock::now() < deadline) {
            runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return boxes.size() > shownBefore;
    }

    // The placeholder avoids calling back() on an empty list, and as it holds neither path nor
    // words, the tests fail with it in their output.
    std::string lastBox() const {
        return boxes.empty() ? "<no box>" : utf8::encode(boxes.back().text);
    }

    LoopbackServer server;
    // The fixture's own folder, kept because `folder` is redirected below it; the expected path is
    // built from it.
    fs::path parent;

  protected:
    void SetUp() override {
        AppFixture::SetUp();
        parent = folder;
        // 0xE9 opens a three-byte UTF-8 sequence, but a "/" or the end of the name follows instead
        // of a continuation byte, so the name cannot be decoded.
        folder = parent / "data-\xE9";
        fs::create_directories(folder);
        useBuildDownloadModule();
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        server.serve("/daily",
                     answer(200, readBytes(fs::path(QUILLO_FETCH_TEST_DATA) / "ecb_daily.xml")));
    }
    // The download is stopped before its settings are reset and the folders go. The settings are
    // not part of the fixture, so a URL set by one row would otherwise reach later tests.
    void TearDown() override {
        stopRatesDownload();
        configureRatesDownload("", Options{}.ratesTimeout);
        AppFixture::TearDown();
        fs::remove_all(parent);
    }
};

// The core's boxes, as the application would show them.
struct CapturedBoxes : MessageSink {
    std::string texts;
    // Kind and title are dropped; the line end keeps several messages apart.
    void showMessage(MessageKind, const wchar_t*, const wchar_t* text) override {
        texts += utf8::encode(text) + "\n";
    }
};

std::string ratesLoadBoxes(const fs::path& dataFolder, bool atStartup) {
    CapturedBoxes sink;
    CalcState state;
    UnitCatalog units;
    initUnitCatalog(units);
    if (atStartup)
        loadRatesAtStartup(state, units, {dataFolder, &sink});
    else
        updateRates(state, units, {dataFolder, &sink});
    return sink.texts;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Rows that use a path below the folder, such as "missing", still show the folder as its
// beginning, which is why the tests search the text instead of comparing all of it.
const PathMessage kPathMessages[] = {
    {"rates_file_missing", [](PathInMessagesTest& t) { return ratesLoadBoxes(t.folder, false); }},
    {"default_rates_not_written",
     [](PathInMessagesTest& t) { return ratesLoadBoxes(t.folder / "missing", true); }},
    {"rates_updated",
     [](PathInMessagesTest& t) {
         writeBytes(t.folder / kRatesFileName, "2006-11-11\nEUR 1\nUSD 1.2864\n");
         return ratesLoadBoxes(t.folder, false);
     }},
    {"history_line_without_a_result",
     [](PathInMessagesTest& t) {
         writeBytes(t.folder / kHistoryFileName, "12+3 = 15\nno result\n");
         CapturedBoxes sink;
         ResultHistory history;
         readHistory(history, {t.folder, &sink});
         return sink.texts;
     }},
    {"downloaded_rates_not_written",
     [](PathInMessagesTest& t) { return writeRatesFile(t.folder / "missing", RatesList{}, ""); }},
    {"downloaded_rates_written",
     [](PathInMessagesTest& t) {
         FetchRequest request;
         request.url = t.server.url("/daily");
         request.dataFolder = t.folder;
         return fetchRates(request).message;
     }},
    {"data_folder_not_made",
     [](PathInMessagesTest& t) {
         // A regular file stands where a parent directory is needed, so "sub" cannot be created,
         // whatever rights the user has.
         writeBytes(t.folder / "file", "");
         std::string error;
         prepareDataFolder(t.folder / "file" / "sub", error);
         return error;
     }},
    {"data_folder_shared",
     [](PathInMessagesTest& t) {
         ::chmod(t.folder.c_str(), 0777);
         std::string error;
         std::vector<std::string> warnings;
         prepareDataFolder(t.folder, error, &warnings);
         return joined(warnings) + error;
     }},
    {"help_page_not_written",
     [](PathInMessagesTest& t) {
         // A directory that is not empty takes the page's name: it can be neither opened for
         // writing nor replaced by renaming a file over it.
         fs::create_directories(t.folder / "Quillo.htm" / "in the way");
         std::string error;
         std::vector<std::string> warnings;
         prepareDataFolder(t.folder, error, &warnings);
         return joined(warnings) + error;
     }},
    {"help_page_to_open",
     [](PathInMessagesTest& t) {
         t.startProgram();
         t.command(IDM_HELP);
         return t.lastBox();
     }},
    {"settings_not_saved",
     [](PathInMessagesTest& t) {
         t.startProgram();
         // This has to follow the start, so that only the save on exit meets the obstacle. A plain
         // file of that name must go first, or the directories could not be made.
         fs::remove_all(t.folder / "Quillo.txt");
         fs::create_directories(t.folder / "Quillo.txt" / "in the way");
         t.command(IDM_EXIT);
         return t.lastBox();
     }},
    {"download_report",
     [](PathInMessagesTest& t) {
         configureRatesDownload(t.server.url("/daily"), 10);
         t.startProgram();
         // Counted after the start, so that a box shown while starting is not taken for the
         // report.
         const std::size_t shown = t.boxes.size();
         t.command(IDM_DOWNLOAD_RATES);
         return t.runUntilBox(shown) ? t.lastBox() : std::string("<no box>");
     }},
    {"import_report",
     [](PathInMessagesTest& t) {
         t.startProgram();
         const std::string bytes = "2024-05-02\nEUR 1\nUSD 1.07\n";
         // The structure only points to the bytes. SendMessageW returns after the message is
         // handled, so both locals outlive their use; a posted message would not give that.
         PICKEDFILEW file{sizeof(PICKEDFILEW), L"mine.txt", bytes.size(),
                          reinterpret_cast<const BYTE*>(bytes.data())};
         SendMessageW(app().mainWindow, WM_RATES_PICKED, 0, reinterpret_cast<LPARAM>(&file));
         return t.lastBox();
     }},
};

TEST_P(PathInMessagesTest, NamesTheFolderFromTheRootWithUFFFDForTheByte) {
    const std::string shown = GetParam().shown(*this);
    const std::string expected = fs::absolute(parent).lexically_normal().native() + "/data-\uFFFD";
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    EXPECT_EQ(shown.find("data-\xE9"), std::string::npos) << "the byte itself: " << shown;
    // In UTF-8 this letter is the bytes C3 A9, which the search for the single byte E9 cannot
    // find.
    EXPECT_EQ(shown.find("data-\u00E9"), std::string::npos) << "the Latin-1 guess: " << shown;
}

// A host whose data folder the user cannot see (a web page's storage) names it in words: no
// message shows the path.
TEST_P(PathInMessagesTest, AFolderNamedInWordsIsShownByThemAndNeverByItsPath) {
    // The name is set outside the fixture and would outlast the test, so the destructor clears it
    // on every way out of the scope.
    struct NamedForTheTest {
        explicit NamedForTheTest(const fs::path& folder) {
            utf8::nameFolderInMessages(folder, "the storage of this test");
        }
        ~NamedForTheTest() { utf8::nameFolderInMessages({}, {}); }
    } named(folder);
    const std::string shown = GetParam().shown(*this);
    EXPECT_NE(shown.find("the storage of this test"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(fs::absolute(parent).lexically_normal().native()), std::string::npos)
        << shown;
    // Catches the folder's last component even where the path is shown shortened or relative.
    EXPECT_EQ(shown.find("data-"), std::string::npos) << shown;
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Messages, PathInMessagesTest, ::testing::ValuesIn(kPathMessages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillo::test
