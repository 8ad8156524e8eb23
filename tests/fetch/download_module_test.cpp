// The download module: what the loader says when there is none or it cannot be loaded, the
// program's one line for it on the command line and in script mode, and a headless run that
// maps libcurl only once it downloads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/build_settings.h"
#include "fetch/transfer_module.h"
#include "linux/program.h"
#include "tests/base/temp_data_folder.h"
#include "tests/fetch/loopback_server.h"
#include "tests/fetch/program_exec.h"
#include "tests/fetch/shell_quoted.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

TEST(DownloadModule, LoaderNamesWhereItLookedOrWhyTheFileDidNotLoad) {
    const TempDataFolder empty;
    const TempDataFolder other;
    const TempDataFolder broken;
    writeBytes(broken / "fetch_curl.so", "not a library\n");
    const struct {
        std::vector<fs::path> folders;
        std::string error;         // empty: the module of this build is found
        bool loaderReasonFollows;  // the error goes on with the system loader's own words
    } cases[] = {
        {{}, "the download module fetch_curl.so was not found: no folder to look in", false},
        {{empty.path(), other.path()},
         "the download module fetch_curl.so was not found in " + empty.path().string() + ", " +
             other.path().string(),
         false},
        {{broken.path(), empty.path()},
         "the download module cannot be loaded: " + (broken / "fetch_curl.so").string() + ": ",
         true},
        // A file that does not load is passed over for the next folder's.
        {{empty.path(), broken.path(), QUILLO_MODULE_DIR}, "", false},
    };
    for (const auto& c : cases) {
        const LoadedCurlModule loaded = loadCurlModule(c.folders);
        if (c.loaderReasonFollows) {
            EXPECT_EQ(loaded.error.substr(0, c.error.size()), c.error);
            EXPECT_GT(loaded.error.size(), c.error.size());
            EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << loaded.error;
        } else {
            EXPECT_EQ(loaded.error, c.error);
        }
        EXPECT_EQ(loaded.module == nullptr, !c.error.empty()) << c.error;
        if (loaded.module != nullptr) {
            EXPECT_STREQ(loaded.module->version, programVersion);
        }
    }
}

struct CopyRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CopyRun runProgramCopy(const fs::path& program, const TempDataFolder& scratch,
                       const std::string& arguments, const std::string& input) {
    writeBytes(scratch / "in.txt", input);
    const std::string command = "timeout 60 " + quoted(program.string()) + " " + arguments + " <" +
                                quoted((scratch / "in.txt").string()) + " >" +
                                quoted((scratch / "out.txt").string()) + " 2>" +
                                quoted((scratch / "err.txt").string());
    const int status = std::system(command.c_str());
    return CopyRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(scratch / "out.txt"),
                   readBytes(scratch / "err.txt")};
}

// A copy of the program in a folder without the module: a download fails with one line that
// says where the module was looked for, in --fetch-rates and in script mode's box.
TEST(DownloadModule, AProgramWithoutItsModuleSaysSoInOneLine) {
    const fs::path installed = moduleFolders().back();
    if (fs::exists(installed / "fetch_curl.so"))
        GTEST_SKIP() << "a module is installed in " << installed;
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    LoopbackServer server;
    server.serve("/daily", answer(200, readBytes(fs::path(QUILLO_TEST_DATA) / "ecb_daily.xml")));
    const TempDataFolder bin;
    const TempDataFolder data;
    const TempDataFolder scratch;
    const fs::path program = bin / "quillo";
    fs::copy_file(QUILLO_PROGRAM, program);
    writeBytes(data / "Currencies.txt", "2006-11-11\nEUR 1\nUSD 1.2864\n");
    const std::string failure = "cannot download the rates from " + server.url("/daily") +
                                ": the download module fetch_curl.so was not found in " +
                                bin.path().string() + ", " + installed.string();
    const std::string source = "--data-dir " + quoted(data.path().string()) + " --rates-url " +
                               quoted(server.url("/daily"));

    const CopyRun fetch = runProgramCopy(program, scratch, source + " --fetch-rates", "");
    EXPECT_EQ(fetch.exitCode, 1);
    EXPECT_EQ(fetch.err, "quillo: " + failure + "\n");
    EXPECT_EQ(fetch.out, "");

    const CopyRun script =
        runProgramCopy(program, scratch, source + " --headless", "menu Menu \"Download rates\"\n");
    EXPECT_EQ(script.exitCode, 0) << script.err;
    EXPECT_EQ(script.out, "message:  Currency rates refresh | " + failure + "\n");
    EXPECT_EQ(server.requestsFor("/daily"), 0);
    EXPECT_EQ(readBytes(data / "Currencies.txt"), "2006-11-11\nEUR 1\nUSD 1.2864\n");
}

// A headless script run that waits on standard input, fed line by line.
class HeadlessRun {
  public:
    explicit HeadlessRun(const std::vector<std::string>& arguments, const fs::path& output) {
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || ::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0)
                ::_exit(126);
            execProgram(arguments);
        }
        ::close(in[0]);
        input_ = in[1];
    }
    ~HeadlessRun() {
        if (input_ >= 0) ::close(input_);
        if (child_ > 0 && exitCode(std::chrono::seconds(10)) < 0) ::kill(child_, SIGKILL);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    bool send(const std::string& lines) {
        return input_ >= 0 &&
               ::write(input_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
    }
    std::string maps() const {
        return readBytes(fs::path("/proc") / std::to_string(child_) / "maps");
    }
    // Ends the script and waits for the exit code; -1 when the run did not end within `limit`.
    int exitCode(std::chrono::seconds limit) {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(child_, &status, WNOHANG) != child_) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t child_ = -1;
    int input_ = -1;
};

bool waitForText(const fs::path& file, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readBytes(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(DownloadModule, AHeadlessRunMapsLibcurlOnlyOnceItDownloads) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    LoopbackServer server;
    server.serve("/daily", answer(200, readBytes(fs::path(QUILLO_TEST_DATA) / "ecb_daily.xml")));
    const TempDataFolder data;
    const TempDataFolder scratch;
    const fs::path output = scratch / "out.txt";
    HeadlessRun run({"--headless", "--data-dir", data.path().string(), "--rates-url",
                     server.url("/daily"), "--script", "-"},
                    output);

    ASSERT_TRUE(run.send("type 12\nshow\n"));
    ASSERT_TRUE(waitForText(output, "value1: 12.00\n")) << readBytes(output);
    const std::string before = run.maps();
    ASSERT_NE(before.find("/quillo\n"), std::string::npos) << "the run's maps were not read";
    EXPECT_EQ(before.find("libcurl"), std::string::npos) << before;
    EXPECT_EQ(before.find("fetch_curl.so"), std::string::npos) << before;

    ASSERT_TRUE(run.send("menu Menu \"Download rates\"\n"));
    ASSERT_TRUE(waitForText(output, "downloaded from")) << readBytes(output);
    const std::string after = run.maps();
    EXPECT_NE(after.find("/fetch_curl.so\n"), std::string::npos) << after;
    EXPECT_NE(after.find("libcurl"), std::string::npos) << after;
    EXPECT_EQ(run.exitCode(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace quillo::test
