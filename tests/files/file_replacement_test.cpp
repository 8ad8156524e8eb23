// Files replaced whole, on every host: the old file or the complete new one, whatever fails or
// runs beside, and never a temporary file left behind. The cases only one host has (POSIX file
// modes, links and size limits; a file held open on Windows) stand apart after the shared ones.
#include "files/file_replacement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <thread>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// ---- How each host runs two writers beside a reader -------------------------------------------

#ifdef _WIN32
// Threads, each writing `rounds` times or until stopped; Wine's file calls are slow, so fewer.
constexpr int kWriterRounds = 100;
constexpr int kReads = 500;

class TwoWriters {
  public:
    template <typename Write>
    explicit TwoWriters(Write write) {
        for (int w = 0; w < 2; ++w) {
            threads_[w] = std::thread([this, write, w] {
                for (int i = 0; i < kWriterRounds && !stop_; ++i)
                    write(w);
            });
        }
    }
    void stopAndWait() {
        stop_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }

  private:
    std::atomic<bool> stop_ = false;
    std::thread threads_[2];
};

// An open that meets the moment of a replacement fails and reads nothing at all (nullopt); a
// write may fail while the reader holds the file open, and then leaves the old text.
std::optional<std::string> readBesideWriters(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), {}};
}
#else
// Processes, as two copies of the program would be; each writes all its rounds (one stopped
// part way would leave its temporary file, as a killed program does).
constexpr int kWriterRounds = 200;
constexpr int kReads = 2000;

class TwoWriters {
  public:
    template <typename Write>
    explicit TwoWriters(Write write) {
        for (int w = 0; w < 2; ++w) {
            children_[w] = ::fork();
            EXPECT_GE(children_[w], 0) << "no second process";
            if (children_[w] == 0) {
                for (int i = 0; i < kWriterRounds; ++i)
                    write(w);
                ::_exit(0);
            }
        }
    }
    void stopAndWait() {
        for (const pid_t child : children_)
            if (child > 0) ::waitpid(child, nullptr, 0);
    }

  private:
    pid_t children_[2] = {};
};

// The name always holds a whole file: a missing one reads as empty, which no writer writes.
std::optional<std::string> readBesideWriters(const fs::path& file) {
    return readBytes(file);
}
#endif

// ---- The contract, the same on every host -----------------------------------------------------

class FileReplacementTest : public ::testing::Test {
  protected:
    TempDataFolder folder;
    fs::path file() const { return folder / "Quillo.txt"; }
    std::vector<std::string> alone() const { return {"Quillo.txt"}; }
};

TEST_F(FileReplacementTest, NewAndReplacedFileStandAlone) {
    ASSERT_TRUE(replaceFile(file(), "new text\r\n"));
    EXPECT_EQ(readBytes(file()), "new text\r\n");
    EXPECT_EQ(namesIn(folder.path()), alone());
    ASSERT_TRUE(replaceFile(file(), "second"));
    EXPECT_EQ(readBytes(file()), "second");
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// A character outside every code page (and outside the 16-bit range) reaches the file system.
TEST_F(FileReplacementTest, WideNameIsKept) {
    const fs::path wide = folder.path() / fs::path(u8"Quillo \u0416 \U0001F600.txt");
    ASSERT_TRUE(replaceFile(wide, "x"));
    EXPECT_EQ(readBytes(wide), "x");
    EXPECT_TRUE(fs::exists(wide));
}

TEST(FileReplacementNames, LeftoverIsTheTargetTheMarkerAndSixLettersOrDigits) {
    EXPECT_TRUE(isReplacementLeftover("Quillo.txt.part-a1B2c3", "Quillo.txt"));
    for (const char* other :
         {"Quillo.txt", "Quillo.txt.part-", "Quillo.txt.part-a1B2c", "Quillo.txt.part-a1B2c3d",
          "Quillo.txt.part-a1-2c3", "Quillo.txt.backup", "Quillo.txt.a1B2c3",
          "Currencies.txt.part-a1B2c3"})
        EXPECT_FALSE(isReplacementLeftover(other, "Quillo.txt")) << other;
}

TEST_F(FileReplacementTest, FailuresKeepTheOldStateAndSaySo) {
    std::string reason;
    EXPECT_FALSE(replaceFile(folder / "missing" / "Quillo.txt", "x", &reason));
    EXPECT_NE(reason.find("cannot create a temporary file"), std::string::npos) << reason;

    fs::create_directory(file());
    EXPECT_FALSE(replaceFile(file(), "x", &reason));
    EXPECT_NE(reason.find("cannot rename"), std::string::npos) << reason;
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(namesIn(folder.path()), alone());
}

TEST_F(FileReplacementTest, AbandonedReplacementLeavesNothing) {
    writeBytes(file(), "old");
    {
        FileReplacement replacement(file());
        ASSERT_NE(replacement.stream(), nullptr);
        std::fputs("half", replacement.stream());
    }
    EXPECT_EQ(readBytes(file()), "old");
    EXPECT_EQ(namesIn(folder.path()), alone());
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
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// Two writers in a loop and a reader beside them: every read finds one complete text.
TEST_F(FileReplacementTest, TwoWritersNeverLeaveAPartialFile) {
    const std::string texts[] = {std::string(20000, 'a'), std::string(30000, 'b')};
    ASSERT_TRUE(replaceFile(file(), texts[0]));
    TwoWriters writers([&](int w) { replaceFile(file(), texts[w]); });
    int partial = 0;
    for (int i = 0; i < kReads; ++i) {
        const std::optional<std::string> read = readBesideWriters(file());
        if (read && *read != texts[0] && *read != texts[1]) ++partial;
    }
    writers.stopAndWait();
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// ---- What only one host has -------------------------------------------------------------------

#ifdef _WIN32
// A reader that holds the file open without letting it be deleted keeps the old text whole.
TEST_F(FileReplacementTest, FileHeldOpenKeepsItsText) {
    writeBytes(file(), "old");
    HANDLE held = CreateFileW(file().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string reason;
    EXPECT_FALSE(replaceFile(file(), "new", &reason));
    CloseHandle(held);
    EXPECT_NE(reason.find("cannot rename"), std::string::npos) << reason;
    EXPECT_EQ(readBytes(file()), "old");
    EXPECT_EQ(namesIn(folder.path()), alone());
}
#else
mode_t modeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// Runs `body` in a child process and returns its exit code.
template <typename Body>
int inChild(Body body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileReplacementTest, NewFileIsPrivate) {
    ASSERT_TRUE(replaceFile(file(), "new text\n"));
    EXPECT_EQ(modeOf(file()), 0600u);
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

TEST_F(FileReplacementTest, LinkAtTheTargetIsReplacedNotFollowed) {
    const fs::path elsewhere = folder / "elsewhere.txt";
    writeBytes(elsewhere, "keep me");
    fs::create_symlink(elsewhere, file());
    ASSERT_TRUE(replaceFile(file(), "new"));
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(readBytes(file()), "new");
    EXPECT_EQ(readBytes(elsewhere), "keep me");
}

// Without a descriptor for the temporary file's hold the write fails, says why and leaves no
// temporary file.
TEST_F(FileReplacementTest, NoDescriptorForTheHoldLeavesNothing) {
    writeBytes(file(), "old");
    const int code = inChild([&] {
        const rlimit limit{32, 32};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        int last = -1;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            last = fd;
        ::close(last);  // one left: the temporary file's own
        std::string reason;
        const bool written = replaceFile(file(), "new", &reason);
        return !written && reason.find("Too many open files") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(file()), "old");
    EXPECT_EQ(namesIn(folder.path()), alone());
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
            EXPECT_EQ(namesIn(folder.path()), alone());
        } else {
            EXPECT_TRUE(namesIn(folder.path()).empty());
        }
    }
}
#endif

}  // namespace
}  // namespace quillo
