// Preferences writes that fail: the previous "Quillo.txt" stays as it was, the result is
// false, and the settings it holds are still read at the next start.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "prefs/prefs_file.h"
#include "tests/base/ordinary_user.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

CalcState settingsWithCategory(int category) {
    CalcState state;
    applyDefaults(state);
    state.category = category;
    state.memory[3] = -2.5;
    return state;
}

// Writes under a file size limit of 200 bytes, which makes the writes of an ordinary file
// fail part way, also for root. Run in a child process, which carries the limit.
bool writeUnderSizeLimit(const CoreContext& ctx) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{200, 200};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return writePrefs(settingsWithCategory(7), ctx);
}

class SafePrefsWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(writePrefs(settingsWithCategory(5), context()));
        previous = readBytes(prefsFile());
        ASSERT_FALSE(previous.empty());
    }
    CoreContext context() const { return folder.context(nullptr); }
    fs::path prefsFile() const { return folder / kPrefsFileName; }
    // The fixed temporary name of earlier versions: whatever is left there is not touched.
    fs::path oldTempName() const { return folder / "Quillo.txt.tmp"; }
    bool prefsFileAlone() const {
        return namesIn(folder.path()) == std::vector<std::string>{kPrefsFileName};
    }

    // The file that stands is either the previous one or the whole new one, never a part.
    void expectPreviousKept(bool written) {
        CalcState read;
        ASSERT_TRUE(readPrefs(read, context()));
        if (written) {
            EXPECT_EQ(read.category, 7);
        } else {
            EXPECT_EQ(readBytes(prefsFile()), previous);
            EXPECT_EQ(read.category, 5);
            EXPECT_EQ(read.memory[3], -2.5);
        }
    }

    TempDataFolder folder;
    std::string previous;
};

// A link to /dev/full left at the old temporary name is not written through: the writer's
// temporary file has a name of its own. (A disk that really fills up is WriteStopsPartWay.)
TEST_F(SafePrefsWriteTest, StaleLinkAtTheOldTemporaryNameIsLeftAlone) {
    fs::create_symlink("/dev/full", oldTempName());
    EXPECT_TRUE(writePrefs(settingsWithCategory(7), context()));
    expectPreviousKept(true);
    EXPECT_TRUE(fs::is_symlink(oldTempName()));
}

TEST_F(SafePrefsWriteTest, WriteStopsPartWay) {
    EXPECT_EXIT(std::_Exit(writeUnderSizeLimit(context()) ? 1 : 0), ::testing::ExitedWithCode(0),
                "");
    expectPreviousKept(false);
    EXPECT_TRUE(prefsFileAlone());
}

TEST_F(SafePrefsWriteTest, FolderAtTheOldTemporaryName) {
    fs::create_directories(oldTempName() / "inside");
    EXPECT_TRUE(writePrefs(settingsWithCategory(7), context()));
    expectPreviousKept(true);
    EXPECT_TRUE(fs::is_directory(oldTempName() / "inside"));
}

TEST_F(SafePrefsWriteTest, PrefsFileIsAFolder) {
    fs::remove(prefsFile());
    fs::create_directories(prefsFile() / "inside");
    EXPECT_FALSE(writePrefs(settingsWithCategory(7), context()));
    EXPECT_TRUE(fs::is_directory(prefsFile() / "inside"));
    EXPECT_TRUE(prefsFileAlone());
}

TEST_F(SafePrefsWriteTest, DataFolderGone) {
    const TempDataFolder other;
    const fs::path removed = other / "removed";
    EXPECT_FALSE(writePrefs(settingsWithCategory(7), {removed, nullptr}));
    EXPECT_FALSE(fs::exists(removed)) << "the write made the folder again";

    const fs::path plain = other / "plain";
    writeBytes(plain, previous);
    EXPECT_FALSE(writePrefs(settingsWithCategory(7), {plain, nullptr}));
    EXPECT_EQ(readBytes(plain), previous);
}

TEST_F(SafePrefsWriteTest, ReadOnlyFolder) {
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    checkAsOrdinaryUser(folder.path(), [&]() -> std::string {
        return writePrefs(settingsWithCategory(7), context()) ? "written in a read-only folder"
                                                              : "";
    });
    fs::permissions(folder.path(), fs::perms::owner_all);
    expectPreviousKept(false);
    EXPECT_TRUE(prefsFileAlone());
}

// A link to a file elsewhere is not a place to write to: the file it points to keeps its
// contents.
TEST_F(SafePrefsWriteTest, LinkAtTheOldTemporaryNameIsNotFollowed) {
    const TempDataFolder elsewhere;
    writeBytes(elsewhere / "notes.txt", "kept\n");
    fs::create_symlink(elsewhere / "notes.txt", oldTempName());
    EXPECT_TRUE(writePrefs(settingsWithCategory(7), context()));
    EXPECT_EQ(readBytes(elsewhere / "notes.txt"), "kept\n");
    EXPECT_FALSE(fs::is_symlink(prefsFile()));
    expectPreviousKept(true);
}

// The preferences file as a link to a good file: read through it; a write replaces the link
// by a file of its own and leaves the target as it was.
TEST_F(SafePrefsWriteTest, PrefsFileIsALink) {
    const TempDataFolder elsewhere;
    fs::rename(prefsFile(), elsewhere / "saved.txt");
    fs::create_symlink(elsewhere / "saved.txt", prefsFile());
    expectPreviousKept(false);
    EXPECT_TRUE(writePrefs(settingsWithCategory(7), context()));
    EXPECT_FALSE(fs::is_symlink(prefsFile()));
    EXPECT_EQ(readBytes(elsewhere / "saved.txt"), previous);
    expectPreviousKept(true);
}

// Two copies saving on one folder at once, and a start reading beside them: every read finds a
// whole file of one of them, and the last complete writer wins.
TEST_F(SafePrefsWriteTest, TwoWritersAtOnceNeverLeaveAnEmptyFile) {
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            for (int i = 0; i < 150; ++i)
                writePrefs(settingsWithCategory(8 + w), context());
            ::_exit(0);
        }
    }
    int broken = 0;
    for (int i = 0; i < 1500; ++i) {
        CalcState read;
        if (!readPrefs(read, context()) ||
            (read.category != 5 && read.category != 8 && read.category != 9)) {
            ++broken;
        }
    }
    for (const pid_t writer : writers)
        ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_TRUE(prefsFileAlone());
}

}  // namespace
}  // namespace quillo
