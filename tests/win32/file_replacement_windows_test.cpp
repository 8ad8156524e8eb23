// Files replaced whole on Windows: the old file or the complete new one, whatever fails or runs
// beside, and never a temporary file left behind.
#include "base/file_replacement.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

class FileReplacementWindowsTest : public ::testing::Test {
  protected:
    TempDataFolder folder;
    fs::path file() const { return folder / "Quillo.txt"; }
    std::vector<std::string> alone() const { return {"Quillo.txt"}; }
};

TEST_F(FileReplacementWindowsTest, NewAndReplacedFileStandAlone) {
    ASSERT_TRUE(replaceFile(file(), "new text\r\n"));
    EXPECT_EQ(readBytes(file()), "new text\r\n");
    ASSERT_TRUE(replaceFile(file(), "second"));
    EXPECT_EQ(readBytes(file()), "second");
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// The name is wide on Windows: a character outside every code page reaches the file system.
TEST_F(FileReplacementWindowsTest, WideNameIsKept) {
    const fs::path wide = folder.path() / L"Quillo \u0416 \U0001F600.txt";
    ASSERT_TRUE(replaceFile(wide, "x"));
    EXPECT_EQ(readBytes(wide), "x");
    EXPECT_TRUE(fs::exists(wide));
}

TEST_F(FileReplacementWindowsTest, FailuresKeepTheOldStateAndSaySo) {
    std::string reason;
    EXPECT_FALSE(replaceFile(folder / "missing" / "Quillo.txt", "x", &reason));
    EXPECT_NE(reason.find("cannot create a temporary file"), std::string::npos) << reason;

    fs::create_directory(file());
    EXPECT_FALSE(replaceFile(file(), "x", &reason));
    EXPECT_NE(reason.find("cannot rename"), std::string::npos) << reason;
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// A reader that holds the file open without letting it be deleted keeps the old text whole.
TEST_F(FileReplacementWindowsTest, FileHeldOpenKeepsItsText) {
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

TEST_F(FileReplacementWindowsTest, AbandonedReplacementLeavesNothing) {
    writeBytes(file(), "old");
    {
        FileReplacement replacement(file());
        ASSERT_NE(replacement.stream(), nullptr);
        std::fputs("half", replacement.stream());
    }
    EXPECT_EQ(readBytes(file()), "old");
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// A second writer that starts and ends while the first is writing takes nothing from it.
TEST_F(FileReplacementWindowsTest, InterleavedWritersEachWriteTheirOwnFile) {
    FileReplacement first(file());
    ASSERT_NE(first.stream(), nullptr);
    std::fputs("first, ", first.stream());
    ASSERT_TRUE(replaceFile(file(), "second"));
    std::fputs("complete", first.stream());
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(readBytes(file()), "first, complete");
    EXPECT_EQ(namesIn(folder.path()), alone());
}

// Two writers in a loop and a reader beside them: every read finds one complete text (a write
// may fail while the reader holds the file open; it then leaves the old text).
TEST_F(FileReplacementWindowsTest, TwoWritersNeverLeaveAPartialFile) {
    const std::string texts[] = {std::string(20000, 'a'), std::string(30000, 'b')};
    ASSERT_TRUE(replaceFile(file(), texts[0]));
    std::atomic<bool> stop = false;
    std::thread writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = std::thread([&, w] {
            for (int i = 0; i < 100 && !stop; ++i)
                replaceFile(file(), texts[w]);
        });
    }
    int partial = 0;
    for (int i = 0; i < 500; ++i) {
        // An open that meets the moment of a replacement fails; it reads nothing at all.
        std::ifstream in(file(), std::ios::binary);
        if (!in.is_open()) continue;
        const std::string read{std::istreambuf_iterator<char>(in), {}};
        if (read != texts[0] && read != texts[1]) ++partial;
    }
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(namesIn(folder.path()), alone());
}

}  // namespace
}  // namespace quillo
