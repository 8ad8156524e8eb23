// Files replaced whole: the old file or the complete new one, whatever fails or runs beside.
#include "base/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int inChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FileReplacementTest : public ::testing::Test {
  protected:
    TempDataFolder folder;
    fs::path file() const { return folder / "Quillo.txt"; }
};

TEST_F(FileReplacementTest, NewFileIsPrivateAndAlone) {
    ASSERT_TRUE(replaceFile(file(), "new text\n"));
    EXPECT_EQ(readBytes(file()), "new text\n");
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillo.txt"});
}

TEST_F(FileReplacementTest, ReplacedFileKeepsItsMode) {
    writeBytes(file(), "old");
    ::chmod(file().c_str(), 0644);
    ASSERT_TRUE(replaceFile(file(), "new"));
    EXPECT_EQ(readBytes(file()), "new");
    EXPECT_EQ(modeOf(file()), 0644u);
}

// A mode is handed on only from a file of the user's own, and never more than read and write:
// a file planted by someone else, or one made set-id, leaves a private file.
TEST_F(FileReplacementTest, ModesComeOnlyFromTheUsersOwnFileAndNeverSetId) {
    struct Case {
        mode_t planted;
        bool foreign;  // owned by another user
        mode_t expected;
    };
    const Case cases[] = {
        {0644, false, 0644}, {0666, false, 0666}, {06755, false, 0644},
        {0777, false, 0666}, {0666, true, 0600},  {06755, true, 0600},
    };
    for (const Case& c : cases) {
        writeBytes(file(), "old");
        // Only root can hand a file to another user; an ordinary user's run checks the rest.
        if (c.foreign && ::chown(file().c_str(), 65534, 65534) != 0) continue;
        ::chmod(file().c_str(), c.planted);
        ASSERT_TRUE(replaceFile(file(), "new"));
        EXPECT_EQ(modeOf(file()), c.expected)
            << std::oct << "planted 0" << c.planted << (c.foreign ? " by another user" : "");
        struct stat info {};
        ::stat(file().c_str(), &info);
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
}

TEST(FileReplacementNames, LeftoverIsTheTargetTheMarkerAndSixLettersOrDigits) {
    EXPECT_TRUE(isReplacementLeftover("Quillo.txt.part-a1B2c3", "Quillo.txt"));
    for (const char* other :
         {"Quillo.txt", "Quillo.txt.part-", "Quillo.txt.part-a1B2c", "Quillo.txt.part-a1B2c3d",
          "Quillo.txt.part-a1-2c3", "Quillo.txt.backup", "Quillo.txt.a1B2c3",
          "Currencies.txt.part-a1B2c3"})
        EXPECT_FALSE(isReplacementLeftover(other, "Quillo.txt")) << other;
}

TEST_F(FileReplacementTest, LinkAtTheTargetIsReplacedNotFollowed) {
    const fs::path elsewhere = folder / "elsewhere.txt";
    writeBytes(elsewhere, "keep me");
    fs::create_symlink(elsewhere, file());
    ASSERT_TRUE(replaceFile(file(), "new"));
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(readBytes(file()), "new");
    EXPECT_EQ(readBytes(elsewhere), "keep me");
}

// A file size limit makes the write fail part way, also for root.
TEST_F(FileReplacementTest, FailedWriteKeepsTheOldFileOrLeavesNone) {
    for (const bool hadFile : {true, false}) {
        SCOPED_TRACE(hadFile ? "with an old file" : "without a file");
        fs::remove(file());
        if (hadFile) writeBytes(file(), "old");
        const int code = inChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::string reason;
            const bool written = replaceFile(file(), std::string(5000, 'x'), &reason);
            return !written && reason.find("File too large") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        if (hadFile) {
            EXPECT_EQ(readBytes(file()), "old");
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillo.txt"});
        } else {
            EXPECT_TRUE(namesIn(folder.path()).empty());
        }
    }
}

TEST_F(FileReplacementTest, FolderThatCannotBeWrittenSaysSo) {
    std::string reason;
    EXPECT_FALSE(replaceFile(folder / "missing" / "Quillo.txt", "x", &reason));
    EXPECT_NE(reason.find("cannot create a temporary file"), std::string::npos) << reason;
}

// A second writer that starts and ends while the first is writing takes nothing from it: the
// last complete writer wins and no temporary file is shared.
TEST_F(FileReplacementTest, InterleavedWritersEachWriteTheirOwnFile) {
    FileReplacement first(file());
    ASSERT_NE(first.stream(), nullptr);
    std::fputs("first, ", first.stream());
    ASSERT_TRUE(replaceFile(file(), "second"));
    std::fputs("complete", first.stream());
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(readBytes(file()), "first, complete");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillo.txt"});
}

// Two writers in a loop and a reader beside them: every read finds one complete text.
TEST_F(FileReplacementTest, TwoWritersNeverLeaveAPartialFile) {
    const std::string texts[] = {std::string(20000, 'a'), std::string(30000, 'b')};
    ASSERT_TRUE(replaceFile(file(), texts[0]));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            for (int i = 0; i < 200; ++i)
                replaceFile(file(), texts[w]);
            ::_exit(0);
        }
    }
    int partial = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string read = readBytes(file());
        if (read != texts[0] && read != texts[1]) ++partial;
    }
    for (const pid_t writer : writers)
        ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillo.txt"});
}

}  // namespace
}  // namespace quillo
