// Where a script comes from: a file, a pipe or standard input, read line by line as it arrives
// and in constant memory; a folder, a device or a missing file is refused before anything runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

TEST(ScriptInput, EachLineRunsAsItArrives) {
    const auto folder = freshDataFolder("streamed");
    int toProgram[2];
    int fromProgram[2];
    ASSERT_EQ(::pipe(toProgram), 0);
    ASSERT_EQ(::pipe(fromProgram), 0);
    const pid_t child = ::fork();
    if (child == 0) {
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
    const std::string first = "type 12+3\nshow\n";
    ASSERT_EQ(::write(toProgram[1], first.data(), first.size()), ssize_t(first.size()));
    std::string got;
    // The script is still open: the lines so far have run all the same.
    EXPECT_TRUE(awaitOutput(fromProgram[0], "value1: 15.00\n", got)) << got;
    const std::string rest = "type x2\nshow\nexit\n";
    ASSERT_EQ(::write(toProgram[1], rest.data(), rest.size()), ssize_t(rest.size()));
    ::close(toProgram[1]);
    EXPECT_TRUE(awaitOutput(fromProgram[0], "value1: 18.00\n", got)) << got;
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fromProgram[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace quillo::test
