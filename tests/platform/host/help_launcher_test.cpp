// Help launcher: the page URL handed to the browser, the command lines refused, a browser that
// cannot be started or fails, and a verdict that comes after the call. The browser is a fake
// program that records its arguments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host_services.h"

namespace {

namespace host = platform::host;

namespace fs = std::filesystem;

// Each run writes one file, "call.PID", holding its argument count and then one argument a line.
constexpr const char* kFakeBrowser =
    "#!/bin/sh\n"
    "calls=\"$(dirname \"$0\")/calls\"\n"
    "{ echo \"$#\"; for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done; } > \"$calls/.$$\"\n"
    "mv \"$calls/.$$\" \"$calls/call.$$\"\n";

using Call = std::vector<std::string>;

// Whether a launch showed the page, once its verdict has come.
bool shows(std::optional<host::HelpLaunch> launch) {
    return launch && host::awaitHelpVerdict(*launch, -1) == host::HelpVerdict::shown;
}

class HelpLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X in place, so this has to be a writable
        // array, and base can be taken from it only after the call.
        char pattern[] = "/tmp/shell-help-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        helpFolder = base / "help";
        fs::create_directories(helpFolder / "sub");
        // The script writes into calls without creating it, so the folder must exist before the
        // first start.
        fs::create_directories(base / "bin" / "calls");
        writeFile(helpFolder / "Page.htm");
        writeFile(helpFolder / "a-b_c+1.v2.htm");
        browser = base / "bin" / "fake-browser";
        // The temporary stream closes at the end of the statement. Linux refuses to execute a file
        // that is still open for writing, so a stream kept open here would make the start fail.
        std::ofstream(browser) << kFakeBrowser;
        fs::permissions(browser, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(base); }

    static void writeFile(const fs::path& path) { std::ofstream(path) << "<html></html>\n"; }

    // Waits, at most 10 seconds, until `count` runs of the fake browser have left their record
    // and no run is still going, and returns them all. A record appears, by its rename, only
    // when its run is done; a program openHelp started is running from the moment the call
    // returns, so a run that nothing expected is seen as well, never missed by its timing.
    std::vector<Call> waitForCalls(std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((recordedCalls().size() < count || fakeBrowserRunning()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<Call> calls = recordedCalls();
        for (const auto& entry : fs::directory_iterator(base / "bin" / "calls")) {
            fs::remove(entry.path());
        }
        return calls;
    }

    // Some process runs a program of this test's bin folder (its command line names it).
    bool fakeBrowserRunning() const {
        const std::string folder = (base / "bin").string() + "/";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            // Read with the C library: a process that ends while it is read fails the read
            // (ESRCH), which the stream library would throw as an exception.
            const int fd = ::open((entry.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            std::string commandLine;
            char piece[4096];
            for (ssize_t got; (got = ::read(fd, piece, sizeof piece)) > 0;)
                commandLine.append(piece, static_cast<std::size_t>(got));
            ::close(fd);
            if (commandLine.find(folder) != std::string::npos) return true;
        }
        return false;
    }

    // Reads the records and leaves them in place, so it can be polled. Directory order is
    // unspecified, so several calls need not come back in the order they were started.
    std::vector<Call> recordedCalls() {
        std::vector<Call> calls;
        for (const auto& entry : fs::directory_iterator(base / "bin" / "calls")) {
            // The script writes to a name with a leading dot and renames it when done, so a name
            // that starts with "call." holds a complete record and a half-written one is skipped.
            if (entry.path().filename().string().rfind("call.", 0) != 0) continue;
            std::ifstream in(entry.path());
            Call call;
            for (std::string line; std::getline(in, line);)
                call.push_back(line);
            calls.push_back(call);
        }
        return calls;
    }

    fs::path base;
    fs::path helpFolder;
    fs::path browser;
};

// The tests join the base path into the expected URL as it is, which is right only if no character
// of it needs percent encoding.
bool isUnreservedPath(const std::string& path) {
    return path.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
               "-._~/") == std::string::npos;
}

TEST_F(HelpLauncherTest, ValidPageStartsTheProgramWithOnlyItsUrl) {
    ASSERT_TRUE(isUnreservedPath(base.string())) << base;
    const std::string folderUrl = "file://" + helpFolder.string();
    struct Case {
        const char* name;
        std::wstring commandLine;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"with anchor", L"file:Page.htm#Main_Contents", folderUrl + "/Page.htm#Main_Contents"},
        {"no anchor", L"file:Page.htm", folderUrl + "/Page.htm"},
        {"all name and anchor characters", L"file:a-b_c+1.v2.htm#x.y-Z_9",
         folderUrl + "/a-b_c%2B1.v2.htm#x.y-Z_9"},
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(shows(host::openHelp(helpFolder, test.commandLine, browser.string())))
            << test.name;
        std::vector<Call> calls = waitForCalls(1);
        ASSERT_EQ(calls.size(), 1u) << test.name;
        EXPECT_EQ(calls[0], (Call{"1", test.url})) << test.name;
    }
}

TEST_F(HelpLauncherTest, FolderPathIsPercentEncodedAndMadeAbsolute) {
    fs::path odd = base / "help dir #1 100% \xc3\xa9";
    fs::create_directory(odd);
    writeFile(odd / "Page.htm");
    ASSERT_TRUE(shows(host::openHelp(odd, L"file:Page.htm#Top", browser.string())));
    std::vector<Call> calls = waitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{"1", "file://" + base.string() +
                                       "/help%20dir%20%231%20100%25%20%C3%A9/Page.htm#Top"}));

    fs::path previous = fs::current_path();
    fs::current_path(base);
    bool opened = shows(host::openHelp("./help/sub/..", L"file:Page.htm", browser.string()));
    fs::current_path(previous);
    ASSERT_TRUE(opened) << "relative folder";
    calls = waitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{"1", "file://" + helpFolder.string() + "/Page.htm"}));
}

TEST_F(HelpLauncherTest, InvalidCommandLinesStartNothing) {
    // Files with the hostile names exist, so only the name check can refuse them.
    writeFile(helpFolder / "-x");
    writeFile(helpFolder / "a b;rm -rf");
    writeFile(helpFolder / "..Page.htm");
    writeFile(helpFolder / "Pag\xc3\xa9.htm");
    fs::create_symlink("/etc/passwd", helpFolder / "passwd");
    struct Case {
        const char* name;
        std::wstring commandLine;
    };
    const std::vector<Case> cases = {
        {"empty", L""},
        {"prefix only", L"file:"},
        {"other scheme", L"http:Page.htm"},
        {"prefix in capitals", L"FILE:Page.htm"},
        {"parent folder", L"file:../etc/passwd"},
        {"slash", L"file:sub/../Page.htm"},
        {"absolute", L"file:/etc/passwd"},
        {"shell text", L"file:a b;rm -rf"},
        {"option", L"file:-x"},
        {"double dot", L"file:..Page.htm"},
        {"non-ASCII", L"file:Pag\u00e9.htm"},
        {"NUL inside", std::wstring(L"file:Page.htm\0x", 15)},
        {"too long", L"file:" + std::wstring(256, L'a')},
        {"missing file", L"file:Missing.htm"},
        {"folder", L"file:sub"},
        {"empty anchor", L"file:Page.htm#"},
        {"anchor with space", L"file:Page.htm#a b"},
        {"anchor with shell text", L"file:Page.htm#x;touch y"},
        {"two anchors", L"file:Page.htm#a#b"},
        {"anchor with slash", L"file:Page.htm#../x"},
    };
    for (const Case& test : cases) {
        EXPECT_FALSE(host::openHelp(helpFolder, test.commandLine, browser.string()).has_value())
            << test.name;
    }
    EXPECT_FALSE(host::openHelp("", L"file:Page.htm", browser.string()).has_value()) << "no folder";
    EXPECT_FALSE(host::openHelp(helpFolder, L"file:Page.htm", "").has_value()) << "no program";

    ASSERT_TRUE(shows(host::openHelp(helpFolder, L"file:Page.htm", browser.string())))
        << "sentinel";
    std::vector<Call> calls = waitForCalls(1);
    EXPECT_EQ(calls, (std::vector<Call>{{"1", "file://" + helpFolder.string() + "/Page.htm"}}))
        << "only the sentinel may have started the program";
}

TEST_F(HelpLauncherTest, ProgramThatCannotStartFails) {
    fs::path notExecutable = base / "bin" / "not-executable";
    std::ofstream(notExecutable) << kFakeBrowser;
    fs::permissions(notExecutable, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<std::pair<const char*, std::string>> programs = {
        {"missing path", (base / "bin" / "missing").string()},
        {"not on PATH", "no-such-browser-program"},
        {"not executable", notExecutable.string()},
    };
    for (const auto& [name, program] : programs) {
        EXPECT_FALSE(shows(host::openHelp(helpFolder, L"file:Page.htm", program))) << name;
    }
}

// The call returns while the opener still runs; the verdict follows: a failure when the opener
// ends with one (xdg-open finding no browser that works), shown when it ends well or still runs
// after the launcher's brief wait. The opener ends when the test lets it, through a FIFO, so
// the order is certain. SIGCHLD is ignored, as the program has it.
TEST_F(HelpLauncherTest, TheVerdictFollowsTheCallAndFailsWithTheOpener) {
    const fs::path release = base / "release";
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    const std::string waitForRelease = "read line < '" + release.string() + "'\n";
    const struct {
        std::string script;
        bool waits;
        host::HelpVerdict verdict;
    } openers[] = {
        {"exit 3\n", false, host::HelpVerdict::failed},
        {waitForRelease + "exit 1\n", true, host::HelpVerdict::failed},
        {waitForRelease + "exit 0\n", true, host::HelpVerdict::shown},
        {"exec >/dev/null 2>&1\nsleep 3\n", false, host::HelpVerdict::shown},
    };
    const auto previous = signal(SIGCHLD, SIG_IGN);
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.script);
        const fs::path program = base / "bin" / "opener";
        std::ofstream(program) << "#!/bin/sh\n" << opener.script;
        fs::permissions(program, fs::perms::owner_all);
        std::optional<host::HelpLaunch> launch =
            host::openHelp(helpFolder, L"file:Page.htm", program.string());
        ASSERT_TRUE(launch);
        if (opener.waits) {
            EXPECT_EQ(host::awaitHelpVerdict(*launch, 0), host::HelpVerdict::pending);
            const int fd = ::open(release.c_str(), O_WRONLY | O_CLOEXEC);  // the opener reads
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "\n", 1), 1);
            ::close(fd);
        }
        EXPECT_EQ(host::awaitHelpVerdict(*launch, -1), opener.verdict);
        EXPECT_EQ(launch->verdictFd, -1) << "the launch is over";
        EXPECT_EQ(host::awaitHelpVerdict(*launch, -1), host::HelpVerdict::shown);
        fs::remove(program);
    }
    signal(SIGCHLD, previous);
}

TEST_F(HelpLauncherTest, DefaultProgramIsXdgOpenFromPath) {
    fs::copy_file(browser, base / "bin" / "xdg-open");
    std::string previousPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((base / "bin").string() + ":" + previousPath).c_str(), 1);
    bool opened = shows(host::openHelp(helpFolder, L"file:Page.htm#Main_Contents"));
    setenv("PATH", previousPath.c_str(), 1);
    ASSERT_TRUE(opened);
    std::vector<Call> calls = waitForCalls(1);
    EXPECT_EQ(
        calls,
        (std::vector<Call>{{"1", "file://" + helpFolder.string() + "/Page.htm#Main_Contents"}}));
}

}  // namespace
