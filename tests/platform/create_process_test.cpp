// CreateProcessW and CloseHandle: the help viewer's start fills PROCESS_INFORMATION as the
// desktop's call does, its two handles close once, and the null or unsized records the desktop
// cannot take are refused. WaitForSingleObject and GetExitCodeProcess give the viewer's verdict.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/device_fixture.h"

namespace {

namespace fs = std::filesystem;

wchar_t kPageCommand[] = L"file:Page.htm#Main_Contents";

// A device whose help viewer is `true`, which starts and ends at once, with a help page.
class CreateProcessTest : public platform_test::DeviceTest {
  protected:
    void SetUp() override {
        helpFolder =
            fs::temp_directory_path() / ("platform_create_process_" + std::to_string(::getpid()));
        fs::create_directories(helpFolder);
        std::ofstream(helpFolder / "Page.htm") << "<html></html>\n";
        DeviceTest::SetUp();
    }
    void TearDown() override {
        DeviceTest::TearDown();
        fs::remove_all(helpFolder);
    }
    platform::DeviceOptions options() const override {
        platform::DeviceOptions options;
        options.helpFolder = helpFolder;
        options.helpViewer = viewer;
        return options;
    }

    static STARTUPINFOW startupRecord() {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        return startup;
    }
    // A record full of stale bytes, as an uninitialised one on the stack would be.
    static PROCESS_INFORMATION staleRecord() {
        PROCESS_INFORMATION started;
        std::memset(&started, 0xA5, sizeof(started));
        return started;
    }

    // Starts the viewer with the page; its process handle.
    static HANDLE startViewer() {
        STARTUPINFOW startup = startupRecord();
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(L"peghelp.exe", kPageCommand, nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &started))
            return nullptr;
        CloseHandle(started.hThread);
        return started.hProcess;
    }

    fs::path helpFolder;
    std::string viewer = "true";
};

// The verdict is the process's exit code: 0 when the page is shown, 1 when the viewer failed,
// STILL_ACTIVE while it has not come (here the viewer waits until the test writes to its FIFO).
TEST_F(CreateProcessTest, TheViewersHandleGivesItsVerdict) {
    const fs::path release = helpFolder / "release";
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    const fs::path waiting = helpFolder / "waiting-viewer";
    std::ofstream(waiting) << "#!/bin/sh\nread line < '" << release.string() << "'\nexit 1\n";
    fs::permissions(waiting, fs::perms::owner_all);
    const struct {
        std::string viewer;
        DWORD exitCode;
    } viewers[] = {{"true", 0}, {"false", 1}, {waiting.string(), 1}};
    for (const auto& v : viewers) {
        SCOPED_TRACE(v.viewer);
        viewer = v.viewer;
        platform::deviceStop();
        ASSERT_TRUE(platform::deviceStart(options()));
        HANDLE process = startViewer();
        ASSERT_NE(process, nullptr);
        DWORD exitCode = 0;
        if (v.viewer == waiting.string()) {
            ASSERT_TRUE(GetExitCodeProcess(process, &exitCode));
            EXPECT_EQ(exitCode, STILL_ACTIVE);
            EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);
            const int fd = ::open(release.c_str(), O_WRONLY | O_CLOEXEC);  // the viewer reads
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "\n", 1), 1);
            ::close(fd);
        }
        EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
        ASSERT_TRUE(GetExitCodeProcess(process, &exitCode));
        EXPECT_EQ(exitCode, v.exitCode);
        EXPECT_TRUE(CloseHandle(process));
        EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_FAILED) << "closed";
        EXPECT_FALSE(GetExitCodeProcess(process, &exitCode)) << "closed";
    }
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST_F(CreateProcessTest, StartFillsTheRecordWithHandlesThatCloseOnce) {
    STARTUPINFOW startup = startupRecord();
    PROCESS_INFORMATION first = staleRecord();
    ASSERT_TRUE(CreateProcessW(L"peghelp.exe", kPageCommand, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &first));
    PROCESS_INFORMATION second = staleRecord();
    ASSERT_TRUE(CreateProcessW(L"PEGHELP.EXE", kPageCommand, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &second));
    EXPECT_EQ(platform::deviceHelpRequests().size(), 2u);

    const HANDLE handles[] = {first.hProcess, first.hThread, second.hProcess, second.hThread};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(handles[i], nullptr) << "handle " << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(handles[i], handles[j]) << i << " " << j;
    }
    EXPECT_NE(first.dwProcessId, 0u);
    EXPECT_NE(first.dwThreadId, 0u);
    EXPECT_NE(first.dwProcessId, second.dwProcessId);

    for (HANDLE handle : handles)
        EXPECT_TRUE(CloseHandle(handle));
    for (HANDLE handle : handles)
        EXPECT_FALSE(CloseHandle(handle)) << "closed already";
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(CreateProcessTest, HandlesLeftOpenGoWithTheDevice) {
    STARTUPINFOW startup = startupRecord();
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(L"peghelp.exe", kPageCommand, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &started));
    platform::deviceStop();
    ASSERT_TRUE(platform::deviceStart(options()));
    EXPECT_FALSE(CloseHandle(started.hProcess));
    EXPECT_FALSE(CloseHandle(started.hThread));
}

// The desktop reads STARTUPINFOW (its size first) and writes PROCESS_INFORMATION: without them
// the call is refused before anything starts, so a program cannot come to rely on the handheld,
// which took nulls.
TEST_F(CreateProcessTest, MissingOrUnsizedRecordsAreRefused) {
    struct Case {
        const char* name;
        bool giveStartup;
        DWORD startupSize;
        bool giveProcess;
    };
    const Case cases[] = {
        {"no start-up record", false, sizeof(STARTUPINFOW), true},
        {"start-up record without its size", true, 0, true},
        {"start-up record of another size", true, sizeof(STARTUPINFOW) + 4, true},
        {"no process record", true, sizeof(STARTUPINFOW), false},
        {"neither record", false, 0, false},
    };
    for (const Case& c : cases) {
        STARTUPINFOW startup{};
        startup.cb = c.startupSize;
        PROCESS_INFORMATION started = staleRecord();
        EXPECT_FALSE(CreateProcessW(L"peghelp.exe", kPageCommand, nullptr, nullptr, FALSE, 0,
                                    nullptr, nullptr, c.giveStartup ? &startup : nullptr,
                                    c.giveProcess ? &started : nullptr))
            << c.name;
    }
    EXPECT_TRUE(platform::deviceHelpRequests().empty()) << "nothing was asked of the viewer";
}

// A start that fails leaves no handles to close.
TEST_F(CreateProcessTest, FailedStartsGiveNoHandles) {
    wchar_t missingPage[] = L"file:Missing.htm";
    struct Case {
        const char* name;
        const wchar_t* application;
        wchar_t* commandLine;
    };
    const Case cases[] = {
        {"another program", L"notepad.exe", kPageCommand},
        {"no program", nullptr, kPageCommand},
        {"no command line", L"peghelp.exe", nullptr},
        {"a page that is not there", L"peghelp.exe", missingPage},
    };
    for (const Case& c : cases) {
        STARTUPINFOW startup = startupRecord();
        PROCESS_INFORMATION started = staleRecord();
        EXPECT_FALSE(CreateProcessW(c.application, c.commandLine, nullptr, nullptr, FALSE, 0,
                                    nullptr, nullptr, &startup, &started))
            << c.name;
        EXPECT_EQ(started.hProcess, nullptr) << c.name;
        EXPECT_EQ(started.hThread, nullptr) << c.name;
    }
}

}  // namespace
