// Where a script comes from: a file, a pipe or standard input, read line by line as it arrives
// and in constant memory; a folder, a device or a missing file is refused before anything runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string err;
};

Outcome runWith(const std::filesystem::path& folder, const std::string& arguments) {
    const auto err = folder.parent_path() / (folder.filename().string() + "_err.txt");
    const std::string command = std::string("timeout 20 '").append(QUILLO_PROGRAM) +
                                "' --headless --data-dir '" + folder.string() + "' " + arguments +
                                " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(err)};
}

TEST(ScriptInput, ScriptsThatCannotBeReadEndWithOneLine) {
    const auto folder = freshDataFolder("unreadable_script");
    struct Case {
        std::string arguments;
        std::string err;
    };
    const Case cases[] = {
        {"--script /", "quillo: cannot read the script /: it is a folder\n"},
        {"--script /dev/zero", "quillo: cannot read the script /dev/zero: it is not a file\n"},
        {"--script /no/such/script",
         "quillo: cannot read the script /no/such/script: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = runWith(folder, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_EQ(run.err, c.err) << c.arguments;
    }
}

// An endless input without a line feed is a script error at its first line, not a program that
// grows until it is killed.
TEST(ScriptInput, EndlessLineIsAScriptError) {
    const auto folder = freshDataFolder("endless_line");
    const Outcome run = runWith(folder, "--script - </dev/zero");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "script:1: a line longer than 4096 bytes\n");
}

// Reads from `fd` until `wanted` has arrived or 20 s have passed.
bool awaitOutput(int fd, const std::string& wanted, std::string& got) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.find(wanted) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// The program headless on a pipe: the test writes its script as it goes and reads what it prints.
struct PipedProgram {
    explicit PipedProgram(const std::filesystem::path& folder) {
        int toProgram[2];
        int fromProgram[2];
        if (::pipe(toProgram) != 0 || ::pipe(fromProgram) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(toProgram[0], 0);
            ::dup2(fromProgram[1], 1);
            ::close(toProgram[1]);
            ::close(fromProgram[0]);
            const std::string dir = folder.string();
            ::execl(QUILLO_PROGRAM, QUILLO_PROGRAM, "--headless", "--data-dir", dir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toProgram[0]);
        ::close(fromProgram[1]);
        in = toProgram[1];
        out = fromProgram[0];
    }
    ~PipedProgram() {
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
    }
    bool send(const std::string& text) const {
        return ::write(in, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    bool await(const std::string& wanted) { return awaitOutput(out, wanted, got); }
    void closeScript() {
        ::close(in);
        in = -1;
    }
    // The exit code, or -1 when the program did not end by itself within 20 s.
    int exitCode() const {
        int status = 0;
        for (int i = 0; i < 400; ++i) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ::usleep(50000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }

    pid_t pid = -1;
    int in = -1;
    int out = -1;
    std::string got;
};

TEST(ScriptInput, EachLineRunsAsItArrives) {
    PipedProgram program(freshDataFolder("streamed"));
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(program.send("type 12+3\nshow\n"));
    // The script is still open: the lines so far have run all the same.
    EXPECT_TRUE(program.await("value1: 15.00\n")) << program.got;
    ASSERT_TRUE(program.send("type x2\nshow\nexit\n"));
    program.closeScript();
    EXPECT_TRUE(program.await("value1: 18.00\n")) << program.got;
    EXPECT_EQ(program.exitCode(), 0);
}

// A stop signal while the program waits for more script saves the run's settings as at Exit
// and ends with 0.
TEST(ScriptInput, StopSignalWhileWaitingForTheScriptSaves) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const auto folder = freshDataFolder("signal_" + std::to_string(signal));
        PipedProgram program(folder);
        ASSERT_GT(program.pid, 0);
        ASSERT_TRUE(program.send("type 6x7=\nshow\n"));
        ASSERT_TRUE(program.await("value1: 42.00\n")) << program.got;
        ::kill(program.pid, signal);
        EXPECT_EQ(program.exitCode(), 0) << "signal " << signal;
        const std::string saved = readFile(folder / "Quillo.txt");
        EXPECT_EQ(lines(saved).size(), 89u) << "signal " << signal;
        EXPECT_NE(saved.find("display=42.0"), std::string::npos) << "signal " << signal;
    }
}

}  // namespace
}  // namespace quillo::test
