// The program in a real SDL2 window under Xvfb, ended from outside: its window killed or
// destroyed by another client, the X server gone, a stop signal. Each time the run's settings are
// saved whole, the process ends with 0 and the single-copy endpoint is gone. Also: one copy per
// data folder, and the hand-over while a start-up box waits for the user.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "tests/app/run_quillo.h"
#include "tests/app/xvfb_session.h"
#include "tests/x11/wait_until.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

// Each test has a private runtime folder, so the endpoints it sees are its programs' only.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
        char pattern[] = "/tmp/quillo-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtimeFolder = pattern;
        setenv("XDG_RUNTIME_DIR", pattern, 1);
        ASSERT_TRUE(x.start(kTestScreen)) << "Xvfb reported no display";
    }
    void TearDown() override {
        if (!runtimeFolder.empty()) fs::remove_all(runtimeFolder);
    }

    // The sockets of single-copy endpoints (their lock files stay by design).
    std::vector<std::string> endpointSockets() const {
        std::vector<std::string> sockets;
        for (const auto& entry : fs::directory_iterator(runtimeFolder))
            if (entry.is_socket()) sockets.push_back(entry.path().filename().string());
        return sockets;
    }

    pid_t startProgram(const fs::path& folder) {
        return spawn({QUILLO_PROGRAM, "--data-dir", folder.string(), "--scale", "1"}, x.name());
    }

    // Waits for the window, answers the missing-rates box of a fresh folder, types 6*7= and
    // waits for the result (its copy).
    std::string startAndCalculate(const fs::path& folder, pid_t& program) {
        program = startProgram(folder);
        const std::string window = waitForWindow(x.name());
        if (window.empty()) return window;
        runTool("xdotool windowfocus --sync " + window, x.name());
        runTool("xdotool key Return", x.name());
        runTool("xdotool type --delay 50 '6*7='", x.name());
        EXPECT_EQ(copiedValue(x.name()), "42.00");
        return window;
    }

    void expectSavedCalculation(const fs::path& folder) {
        const std::string text = readFile(folder / "Quillo.txt");
        EXPECT_EQ(lines(text).size(), 89u);
        EXPECT_NE(text.find("display=42.0"), std::string::npos);
    }

    XvfbServer x;
    fs::path runtimeFolder;
};

enum class Loss { windowKilled, windowDestroyed, serverGone, sigterm, sighup, sigint };

struct LossCase {
    const char* name;
    Loss loss;
};

// A failure's "where GetParam() = ..." names the way, not the record's bytes.
void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.name;
}

class LostWindowTest : public WindowTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LostWindowTest, SettingsAreSavedAndTheProgramEndsWithZero) {
    const auto folder = freshDataFolder(std::string("lost_") + GetParam().name);
    pid_t program = -1;
    const std::string window = startAndCalculate(folder, program);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(endpointSockets().size(), 1u);
    switch (GetParam().loss) {
        case Loss::windowKilled:
            runTool("xdotool windowkill " + window, x.name());
            break;
        case Loss::windowDestroyed:
            EXPECT_TRUE(destroyWindow(x.name(), std::stoul(window)));
            break;
        case Loss::serverGone:
            x.stop();
            break;
        case Loss::sigterm:
            kill(program, SIGTERM);
            break;
        case Loss::sighup:
            kill(program, SIGHUP);
            break;
        case Loss::sigint:
            kill(program, SIGINT);
            break;
    }
    int status = 0;
    endProgram(program, status);
    expectSavedCalculation(folder);
    EXPECT_TRUE(endpointSockets().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, LostWindowTest,
                         ::testing::Values(LossCase{"windowkill", Loss::windowKilled},
                                           LossCase{"destroyed", Loss::windowDestroyed},
                                           LossCase{"server_gone", Loss::serverGone},
                                           LossCase{"sigterm", Loss::sigterm},
                                           LossCase{"sighup", Loss::sighup},
                                           LossCase{"sigint", Loss::sigint}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop signal while the settings cannot be written (a file size limit of 1 KiB): the failure
// is said on standard error and the box that says it waits for nobody; the program ends with 0.
TEST_F(WindowTest, FailedSaveAfterAStopSignalEndsTheProgram) {
    const auto folder = freshDataFolder("unattended_failed_save");
    const auto errors = folder.parent_path() / "unattended_failed_save_stderr.txt";
    const pid_t program = spawn({"sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                                 QUILLO_PROGRAM, "--data-dir", folder.string(), "--scale", "1"},
                                x.name(), errors.string());
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    runTool("xdotool windowfocus --sync " + window, x.name());
    runTool("xdotool key Return", x.name());
    EXPECT_EQ(copiedValue(x.name()), "0.00") << "the box about the rates file is answered";
    kill(program, SIGTERM);
    int status = 0;
    endProgram(program, status);
    EXPECT_FALSE(fs::exists(folder / "Quillo.txt"));
    EXPECT_NE(readFile(errors).find("quillo: The settings could not be saved to " +
                                    (folder / "Quillo.txt").string()),
              std::string::npos)
        << readFile(errors);
}

TEST_F(WindowTest, TwoDataFoldersRunSideBySide) {
    const auto first = freshDataFolder("side_first");
    const auto second = freshDataFolder("side_second");
    const pid_t one = startProgram(first);
    ASSERT_FALSE(waitForWindow(x.name()).empty());
    const pid_t two = startProgram(second);
    std::vector<std::string> windows;
    EXPECT_TRUE(x11_test::waitUntil([&] {
        windows = windowIdsOf("Quillo", x.name());
        return windows.size() == 2;
    })) << windows.size()
        << " windows";
    EXPECT_EQ(endpointSockets().size(), 2u);
    int status = 0;
    EXPECT_FALSE(waitForExit(two, 0, status)) << "the second folder's copy ended";
    for (const auto& window : windows) {
        // Return answers each fresh folder's missing-rates box; the close then saves.
        runTool("xdotool windowfocus --sync " + window + " key Return", x.name());
        EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    }
    endProgram(one, status);
    endProgram(two, status);
    EXPECT_TRUE(fs::exists(first / "Quillo.txt"));
    EXPECT_TRUE(fs::exists(second / "Quillo.txt"));
    EXPECT_TRUE(endpointSockets().empty());
}

// The first copy's endpoint is there while its first start-up box waits for the user.
TEST_F(WindowTest, SecondCopyDuringTheStartUpBoxHandsOverAndEnds) {
    const auto folder = freshDataFolder("during_box");
    const pid_t first = startProgram(folder);
    const std::string window = waitForWindow(x.name());
    ASSERT_FALSE(window.empty());
    const pid_t second = startProgram(folder);
    int status = 0;
    endProgram(second, status);
    EXPECT_EQ(windowIdsOf("Quillo", x.name()).size(), 1u);

    runTool("xdotool windowfocus --sync " + window + " key Return", x.name());
    EXPECT_TRUE(requestWindowClose(x.name(), std::stoul(window)));
    endProgram(first, status);
    EXPECT_TRUE(endpointSockets().empty());
}

// A listening socket that takes connections and never says a word: the kernel completes each
// connection, nobody reads or answers.
struct SilentServer {
    int fd = -1;
    std::string address;  // as D-Bus names it
    ~SilentServer() {
        if (fd >= 0) ::close(fd);
    }
};

void listenSilentlyOnUnix(SilentServer& server, const fs::path& path) {
    server.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server.fd, 16), 0);
    server.address = "unix:path=" + path.string();
}

void listenSilentlyOnLoopback(SilentServer& server) {
    server.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server.fd, 16), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server.fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    server.address = "tcp:host=127.0.0.1,port=" + std::to_string(ntohs(address.sin_port));
}

// An accessibility bus that accepts and never answers, named on the root window (which any
// client of the display may set) or in the environment: the window appears all the same, says
// in one line that accessibility is not available, and a stop signal saves and ends it.
TEST_F(WindowTest, ASilentAccessibilityBusNeverStopsTheWindow) {
    for (const bool onRootWindow : {true, false}) {
        SCOPED_TRACE(onRootWindow ? "unix socket on the root window"
                                  : "loopback in the environment");
        SilentServer server;
        if (onRootWindow) {
            listenSilentlyOnUnix(server, runtimeFolder / "silent-bus");
            ASSERT_EQ(
                runTool("xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS '" + server.address + "'",
                        x.name()),
                0);
        } else {
            listenSilentlyOnLoopback(server);
            runTool("xprop -root -remove AT_SPI_BUS", x.name());
            ::setenv("AT_SPI_BUS_ADDRESS", server.address.c_str(), 1);
        }
        const auto folder = freshDataFolder(onRootWindow ? "silent_bus_root" : "silent_bus_env");
        const auto errors = folder.parent_path() / (folder.filename().string() + "_stderr.txt");
        const pid_t program = spawn({QUILLO_PROGRAM, "--data-dir", folder.string(), "--scale", "1"},
                                    x.name(), errors.string());
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        const std::string window = waitForWindow(x.name());
        ASSERT_FALSE(window.empty()) << "no window with a silent bus";
        runTool("xdotool windowfocus --sync " + window, x.name());
        runTool("xdotool key Return", x.name());
        runTool("xdotool type --delay 50 '6*7='", x.name());
        EXPECT_EQ(copiedValue(x.name()), "42.00");
        kill(program, SIGTERM);
        int status = 0;
        endProgram(program, status);
        expectSavedCalculation(folder);
        EXPECT_NE(readFile(errors).find("quillo: accessibility is not available: the accessibility "
                                        "bus \"" +
                                        server.address + "\" did not answer within 2 s"),
                  std::string::npos)
            << readFile(errors);
    }
}

}  // namespace
}  // namespace quillo::test
