// The window's state file: what is written, and what the reader refuses.
#include "linux/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace quillo {
namespace {

// Gives each test its own state file path in a temporary folder and removes that folder
// afterwards. One test sends a place through writeWindowState and readWindowState and checks the
// folder's mode; the other puts raw text in the file with write() and expects the reader to accept
// or refuse it.
class WindowStateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("quillo_window_state_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        // Only the path is built here; writeWindowState has to create the "quillo" folder itself.
        file = folder / "quillo" / "Window.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on file before a
        // reader opens it.
        std::ofstream(file) << text;
    }
    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(WindowStateFile, WhatIsWrittenIsReadBackAndTheFolderIsTheUsersAlone) {
    std::string reason;
    ASSERT_TRUE(writeWindowState(file, platform::WindowPlace{-20, 35, 600, 800}, reason)) << reason;
    const auto place = readWindowState(file);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->x, -20);
    EXPECT_EQ(place->y, 35);
    EXPECT_EQ(place->width, 600);
    EXPECT_EQ(place->height, 800);
    struct stat info {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 is full access for the
    // owner and none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WindowStateFile, AFileThatIsNotFourWholeNumbersInRangeIsIgnored) {
    const char* bad[] = {
        "",                                        // nothing
        "x=1\ny=2\nwidth=480\n",                   // a key missing
        "x=1\ny=2\nwidth=480\nheight=6.4e2\n",     // not a whole number
        "x=1\ny=2\nwidth=0\nheight=640\n",         // no size
        "x=1\ny=2\nwidth=480\nheight=99999999\n",  // beyond any desktop
        "x=1\ny=2\nwidth=480\nheight=640\nz=3\n",  // a key of no one's
        "x 1\ny 2\nwidth 480\nheight 640\n",       // no "="
    };
    for (const char* text : bad) {
        write(text);
        EXPECT_FALSE(readWindowState(file).has_value()) << testing::PrintToString(text);
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(readWindowState(file).has_value()) << "a missing file";
    write("; a comment\n\nheight=640\nwidth=480\ny=2\nx=1\n");
    EXPECT_TRUE(readWindowState(file).has_value()) << "comments, blank lines and any order";
}

// What would block the start (a pipe), never end (a link to /dev/zero) or bloat it (a sparse
// file of 1 GiB) is not read, and said in a line; a missing file is no problem.
TEST_F(WindowStateFile, AFileThatIsNoRegularFileOrTooLargeIsSaid) {
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        const char* reason;
    } cases[] = {
        {"pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"link to /dev/zero",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "it is not a regular file"},
        {"sparse 1 GiB",
         [](const std::filesystem::path& f) {
             std::ofstream{f}.close();
             std::filesystem::resize_file(f, std::uintmax_t{1} << 30);
         },
         "it is larger than 4 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(file.parent_path());
        c.make(file);
        std::string problem;
        EXPECT_FALSE(readWindowState(file, &problem).has_value());
        EXPECT_EQ(problem, "the window state " + file.string() + " is not read: " + c.reason);
    }
    std::filesystem::remove_all(folder);
    std::string problem;
    EXPECT_FALSE(readWindowState(file, &problem).has_value());
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
}  // namespace quillo
