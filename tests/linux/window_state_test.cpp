// The window's state file: where it is, what is written, and what the reader refuses.
#include "linux/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillo {
namespace {

// Sets the variables for one case and puts back what was there.
class Environment {
  public:
    Environment(const char* stateHome, const char* home) {
        for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        set("XDG_STATE_HOME", stateHome);
        set("HOME", home);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }

  private:
    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowState, TheFileIsUnderTheStateHomeElseUnderHome) {
    struct Case {
        const char* stateHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/s", "/h", "/s/quillo/Window.txt"},
        {nullptr, "/h", "/h/.local/state/quillo/Window.txt"},
        {"relative", "/h", "/h/.local/state/quillo/Window.txt"},
        {"", "/h", "/h/.local/state/quillo/Window.txt"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        Environment environment(c.stateHome, c.home);
        EXPECT_EQ(windowStateFile().string(), c.expected)
            << "XDG_STATE_HOME " << (c.stateHome ? c.stateHome : "unset");
    }
}

class WindowStateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillo_window_state_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        file = folder / "quillo" / "Window.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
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

}  // namespace
}  // namespace quillo
