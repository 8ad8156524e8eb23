// The whole fetch against a loopback server: `quillo --fetch-rates` with every kind of bad
// source (exit 1, one line, the rates file unchanged byte for byte), the good sources and the
// program's start-up reading what they wrote, and Menu, Download rates in script mode.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/base/temp_data_folder.h"
#include "tests/fetch/loopback_server.h"
#include "tests/fetch/program_exec.h"
#include "tests/fetch/shell_quoted.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process against a server inside the test and judges it by its
// exit code, its two output streams and the files left in the data folder. A test registers
// replies with serve(), then runs the program to its end through runQuillo, which fetch() and
// script() wrap. The stop-signal test uses startQuillo, waitFor and exitCodeWithin instead,
// because it must act while the child still runs. Runs share in.txt, out.txt and err.txt in the
// scratch folder, so output must be read before the next run starts. SetUp writes these rates as
// the baseline that failed downloads are compared with.
const char kDefaultRates[] = "2006-11-11\nDEM 1.95583\nEUR 1\nFRF 6.55957\nUSD 1.2864\n";

// An exit code of -1 means the command did not exit normally. A run that hangs gives 124, the code
// `timeout` returns once its 60 seconds are over, so it fails the exit code check instead of
// blocking the suite.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with `arguments` (already quoted) and `input` on standard input;
// `environment` ("NAME=value ") is set for it.
ProgramRun runQuillo(const TempDataFolder& scratch, const std::string& arguments,
                     const std::string& input = {}, const std::string& environment = {}) {
    // Written even when there is no input, so that the program reads an immediate end of file and
    // not the terminal or what an earlier run was given.
    writeBytes(scratch / "in.txt", input);
    // The environment text stands before `timeout`, so the shell sets it for that process and the
    // program inherits it. The paths are quoted here, but `arguments` goes in as it is and the
    // shell splits it.
    const std::string command = environment + "timeout 60 " + quoted(QUILLO_PROGRAM) + " " +
                                arguments + " <" + quoted((scratch / "in.txt").string()) + " >" +
                                quoted((scratch / "out.txt").string()) + " 2>" +
                                quoted((scratch / "err.txt").string());
    // The result is a wait status, not an exit code, and has to be taken apart with WIFEXITED and
    // WEXITSTATUS. The output files are complete by then, since the call returns after the command
    // has ended.
    const int status = std::system(command.c_str());
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(scratch / "out.txt"),
                      readBytes(scratch / "err.txt")};
}

// Gives the bytes unchanged, which the gzip document needs as much as the text ones.
std::string fixture(const char* name) {
    return readBytes(fs::path(QUILLO_TEST_DATA) / name);
}

// GoogleTest builds a new object of this class for each test, so request counts, replies and both
// folders start afresh and no test depends on another.
class FetchRatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests talk to 127.0.0.1 only, never through a proxy of the environment.
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        ::setenv("no_proxy", "127.0.0.1", 1);
        // DEM is in this list but not in the daily document. The script-mode test relies on that
        // to show what happens to a chosen unit that a download removes.
        writeBytes(data / "Currencies.txt", kDefaultRates);
    }

    // `extra` is not quoted, so that "--rates-timeout 1" reaches the program as two arguments. The
    // call blocks until the program has ended; the server answers meanwhile on its own thread.
    ProgramRun fetch(const std::string& path, const char* extra = "") {
        return runQuillo(scratch, "--data-dir " + quoted(data.path().string()) + " --rates-url " +
                                      quoted(server.url(path)) + " " + extra + " --fetch-rates");
    }
    // Each script starts from the default settings, in Area.
    ProgramRun script(const std::string& path, const std::string& lines) {
        // Removing a file that is not there is no error, so the first script needs no special
        // case. The rates file stays, and a later script in the same test therefore starts with
        // the rates the one before it left.
        fs::remove(data / "Quillo.txt");
        return runQuillo(scratch,
                         "--headless --data-dir " + quoted(data.path().string()) + " --rates-url " +
                             quoted(server.url(path)) + " --script -",
                         lines);
    }
    // Reads the file anew at each call, so a value kept from before a run can be compared with the
    // state after it.
    std::string ratesFile() const { return readBytes(data / "Currencies.txt"); }

    LoopbackServer server;
    // Kept apart from `scratch` so that the captured streams and loader reports do not appear
    // among the program's own files when a test lists or searches this folder.
    TempDataFolder data;
    TempDataFolder scratch;
};

// Covers two stages of failure: the transfer itself, and a document that arrived but is refused.
// In both, the old rates must survive.
TEST_F(FetchRatesTest, BadSourcesFailWithOneLineAndLeaveTheFileAsItWas) {
    const std::string daily = fixture("ecb_daily.xml");
    server.serve("/500", answer(500, "oops"));
    // The path redirects to itself, so the program's own redirect limit has to end the chain.
    server.serve("/loop", answer(302, "", "Location: /loop\r\n"));
    server.serve("/to_ftp", answer(302, "", "Location: ftp://127.0.0.1/rates\r\n"));
    server.serve("/to_file", answer(301, "", "Location: file:///etc/passwd\r\n"));
    server.serve("/truncated", answer(200, daily.substr(0, daily.size() / 2)));
    server.serve("/html", answer(200, fixture("html_page.html")));
    server.serve("/no_date", answer(200, fixture("ecb_no_date.xml")));
    server.serve("/no_rate", answer(200, fixture("ecb_no_rate.xml")));
    server.serve("/rate_zero", answer(200, fixture("ecb_rate_zero.xml")));
    server.serve("/rate_abc", answer(200, fixture("ecb_rate_abc.xml")));
    // Spaces after the root element are legal XML, so this is still a good document. It exceeds 1
    // MiB by the size of the daily document, which leaves its length as the reason to refuse it.
    const std::string huge = daily + std::string(1024 * 1024, ' ');
    server.serve("/huge", answer(200, huge));
    // Without a Content-Length the size is not known in advance, so the limit has to be applied to
    // the bytes as they come in. The message must be the same as for the announced size.
    Reply hugeUnannounced = answer(200, huge);
    hugeUnannounced.sendLength = false;
    server.serve("/huge_unannounced", hugeUnannounced);
    Reply silent;
    silent.neverAnswer = true;
    server.serve("/silent", silent);

    struct Case {
        std::string path;
        std::string message;  // after "quillo: "
        const char* extra = "";
    };
    // Opens the messages of failed transfers. Documents that arrived but were refused are worded
    // "the rates from ... are not usable: " and then give the reason, mostly with a line number.
    const std::string from = "cannot download the rates from ";
    const std::string unusable = " are not usable: ";
    const Case cases[] = {
        {"/missing", from + server.url("/missing") + ": HTTP status 404"},
        {"/500", from + server.url("/500") + ": HTTP status 500"},
        {"/loop", from + server.url("/loop") + ": more than 5 redirects"},
        {"/to_ftp", from + server.url("/to_ftp") +
                        ": the server redirected to \"ftp://127.0.0.1/rates\", which is not "
                        "followed: only http:// and https://"},
        {"/to_file", from + server.url("/to_file") +
                         ": the server redirected to \"file:///etc/passwd\", which is not "
                         "followed: only http:// and https://"},
        {"/truncated", "the rates from " + server.url("/truncated") + unusable +
                           "not well-formed XML at line 20, column 3: unclosed token"},
        {"/html", "the rates from " + server.url("/html") + unusable +
                      "line 1: an HTML page, not a rates document"},
        {"/no_date", "the rates from " + server.url("/no_date") + unusable +
                         "line 5: Cube currency=\"USD\" is not inside a Cube with a time"},
        {"/no_rate", "the rates from " + server.url("/no_rate") + unusable +
                         "line 6: Cube currency=\"JPY\" has no rate"},
        {"/rate_zero", "the rates from " + server.url("/rate_zero") + unusable +
                           "line 10: the rate \"0\" of JPY is not a number above 0"},
        {"/rate_abc", "the rates from " + server.url("/rate_abc") + unusable +
                          "line 10: the rate \"abc\" of JPY is not a number above 0"},
        {"/huge", from + server.url("/huge") + ": the answer is larger than the limit of 1 MiB"},
        {"/huge_unannounced",
         from + server.url("/huge_unannounced") + ": the answer is larger than the limit of 1 MiB"},
        {"/silent", from + server.url("/silent") + ": no complete answer within 1 s",
         "--rates-timeout 1"},
    };
    // The rates file is not written again between the cases, so damage done by one of them would
    // also show in those that follow.
    for (const Case& c : cases) {
        const ProgramRun run = fetch(c.path, c.extra);
        EXPECT_EQ(run.exitCode, 1) << c.path;
        EXPECT_EQ(run.out, "") << c.path;
        // rfind with position 0 can match at the start alone, which makes this a prefix test. The
        // message may go on after the expected part, but the newline count below holds it to one
        // line.
        EXPECT_EQ(run.err.rfind("quillo: " + c.message, 0), 0u)
            << "got: " << run.err << "wanted: " << c.message;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(ratesFile(), kDefaultRates) << c.path;
    }
    EXPECT_EQ(server.requestsFor("/loop"), 6);  // the first request and 5 redirects
}

// Checks both ends of the rates file: the exact text the fetch writes, and the values a separate
// start of the program computes from it.
TEST_F(FetchRatesTest, DailyXmlIsWrittenSortedAndLoadedAtTheNextStart) {
    server.serve("/daily", answer(200, fixture("ecb_daily.xml")));
    const ProgramRun run = fetch("/daily");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "31 rates dated 2024-05-02 written to " + (data / "Currencies.txt").string() + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(server.lastUserAgent(), "Quillo/1.0");

    const std::string file = ratesFile();
    // The head, '#' standing for any digit of the download's time.
    const std::string head = "; Rates from " + server.url("/daily") +
                             ", fetched ####-##-## ##:## UTC\n2024-05-02\n"
                             "AUD 1.6343\nBGN 1.9558\nBRL 5.53\nCAD 1.4665\nCHF 0.9785\n"
                             "CNY 7.7499\nCZK 25.098\nDKK 7.4583\nEUR 1\nGBP 0.85513\n";
    // The size is compared first because this form of std::equal reads head.size() characters from
    // the file without knowing where it ends. The cast is needed since isdigit is undefined for
    // negative char values.
    const bool headFits =
        file.size() >= head.size() &&
        std::equal(head.begin(), head.end(), file.begin(), [](char mask, char c) {
            return mask == '#' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : mask == c;
        });
    EXPECT_TRUE(headFits) << file;
    EXPECT_NE(file.find("\nUSD 1.0705\nZAR 19.9216\n"), std::string::npos);
    // One comment line, one date line and 31 rates make 33. The 31 include EUR, which the program
    // adds with the rate 1.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 33);

    // No address is given here, so the rates shown can come from the file alone.
    const ProgramRun start =
        runQuillo(scratch, "--headless --data-dir " + quoted(data.path().string()) + " --script -",
                  "menu Area Currency\ntype 10\nshow\n");
    EXPECT_EQ(start.exitCode, 0) << start.err;
    // The units are the first two codes of the sorted list. Rates count units for one euro, so 10
    // AUD are 10 / 1.6343 * 1.9558 = 11.967 BGN, shown as 11.97. The doubled backslash expects the
    // two characters `\n` in the output, not a line break.
    EXPECT_EQ(start.out,
              "category: Currency\nunit1: AUD\nvalue1: 10.00\nunit2: BGN\nvalue2: 11.97\n"
              "expression: 10\nrates: Rates updated\\n2024-05-02\n");
}

// A fetch draws nothing: the dynamic loader's own report of what it loaded has libcurl but no
// drawing library.
TEST_F(FetchRatesTest, AFetchLoadsNoDrawingLibrary) {
    server.serve("/daily", answer(200, fixture("ecb_daily.xml")));
    // A prefix, not a file name: the loader adds a dot and the process number. The loop below
    // therefore searches the folder for names that start with "loader.".
    const fs::path report = scratch / "loader";
    // Calls runQuillo directly because fetch() has no way to pass an environment.
    const ProgramRun run =
        runQuillo(scratch,
                  "--data-dir " + quoted(data.path().string()) + " --rates-url " +
                      quoted(server.url("/daily")) + " --fetch-rates",
                  {}, "LD_DEBUG=files LD_DEBUG_OUTPUT=" + quoted(report.string()) + " ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string loaded;  // one report for each process: LD_DEBUG_OUTPUT.PID
    // `timeout` inherits the variables too and leaves a report of its own. Joining the reports
    // avoids having to find out which process was the program.
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        if (entry.path().filename().string().starts_with("loader."))
            loaded += readBytes(entry.path());
    // This has to hold first. If the loader had written nothing, the search for drawing libraries
    // would find none and the test would pass without proof.
    ASSERT_NE(loaded.find("libcurl"), std::string::npos) << "no loader report";
    for (const char* library : {"libfreetype", "libpng", "libfontconfig"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
}

// The program asks for compressed answers (Accept-Encoding) and reads them decoded.
TEST_F(FetchRatesTest, ACompressedAnswerIsAccepted) {
    // The body is compressed already; the header tells the client to decode it. Without that
    // decoding the parser would be given gzip bytes.
    server.serve("/daily.gz",
                 answer(200, fixture("ecb_daily.xml.gz"), "Content-Encoding: gzip\r\n"));
    const ProgramRun run = fetch("/daily.gz");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "31 rates dated 2024-05-02 written to " + (data / "Currencies.txt").string() + "\n");
    // A decoded answer does not show that compression was asked for, so the request header is
    // checked separately.
    EXPECT_NE(server.lastAcceptEncoding().find("gzip"), std::string::npos)
        << server.lastAcceptEncoding();
}

TEST_F(FetchRatesTest, OwnFormatIsCheckedAndWrittenSorted) {
    server.serve("/own.txt", answer(200, fixture("own_format.txt")));
    const ProgramRun run = fetch("/own.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "5 rates dated 2024-04-30 written to " + (data / "Currencies.txt").string() + "\n");
    const std::string file = ratesFile();
    // Skips the first line, whose comment holds the time of the download and differs from run to
    // run. The rest is compared exactly.
    EXPECT_EQ(file.substr(file.find('\n') + 1),
              "2024-04-30\nCHF 0.9167\nEUR 0.9335\nGBP 0.7991\nJPY 157.76\nUSD 1\n");
    // The second number of `pick` counts from 0: in the sorted list CHF, EUR, GBP, JPY, USD, entry
    // 4 is USD. The first unit keeps the default, CHF.
    const ProgramRun start =
        runQuillo(scratch, "--headless --data-dir " + quoted(data.path().string()) + " --script -",
                  "menu Area Currency\npick 2 4\ntype 100\nshow\n");
    EXPECT_EQ(start.exitCode, 0) << start.err;
    // This document's reference is USD, yet the conversion is the same: 100 / 0.9167 * 1 =
    // 109.087, shown as 109.09.
    EXPECT_NE(start.out.find("unit1: CHF\nvalue1: 100.00\nunit2: USD\nvalue2: 109.09\n"),
              std::string::npos)
        << start.out;
    EXPECT_NE(start.out.find("rates: Rates updated\\n2024-04-30\n"), std::string::npos);
}

TEST_F(FetchRatesTest, DownloadRatesInScriptModeWaitsThenReportsWhatItDid) {
    server.serve("/daily", answer(200, fixture("ecb_daily.xml")));
    // A different document from the daily one, so that its date and count of 5 cannot be left over
    // from the run before. The delay of 700 ms shows that the script waits for the answer.
    Reply slow = answer(200, fixture("own_format.txt"));
    slow.delay = std::chrono::milliseconds(700);
    server.serve("/slow", slow);
    // Currency is entered before the download, so the units are first chosen from the old list,
    // DEM and EUR. The value is typed after it and must be converted with the new rates.
    const std::string lines = "menu Area Currency\nmenu Menu \"Download rates\"\ntype 10\nshow\n";

    const ProgramRun good = script("/daily", lines);
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // 10 AUD at 1.6343 for one euro are 6.119 EUR, shown as 6.12.
    EXPECT_EQ(good.out,
              "message:  Currency rates refresh | 31 rates of 2024-05-02 downloaded from\\n" +
                  server.url("/daily") + "\\ninto\\n" + (data / "Currencies.txt").string() +
                  "\ncategory: Currency\nunit1: AUD\nvalue1: 10.00\nunit2: EUR\nvalue2: 6.12\n"
                  "expression: 10\nrates: Rates updated\\n2024-05-02\n")
        << "DEM, dropped, falls back to the first currency; EUR stays chosen";

    const ProgramRun slowRun = script("/slow", lines);
    EXPECT_EQ(slowRun.exitCode, 0) << slowRun.err;
    EXPECT_NE(slowRun.out.find("5 rates of 2024-04-30 downloaded from"), std::string::npos)
        << slowRun.out;
    EXPECT_NE(slowRun.out.find("rates: Rates updated\\n2024-04-30\n"), std::string::npos);

    // Holds the rates of the slow run, which the failed download below must leave alone.
    const std::string before = ratesFile();
    const ProgramRun bad = script("/missing", lines);
    // A failed download is a message in script mode and the script runs on, so the exit code is 0
    // where --fetch-rates would give 1.
    EXPECT_EQ(bad.exitCode, 0) << bad.err;
    EXPECT_NE(bad.out.find("message:  Currency rates refresh | cannot download the rates from " +
                           server.url("/missing") + ": HTTP status 404\ncategory: Currency"),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("rates: Rates updated\\n2024-04-30\n"), std::string::npos);
    EXPECT_EQ(ratesFile(), before);
}

// ---- Stop signals while a download waits ----

// Starts the program with `arguments` and the file `input` on standard input; its output goes to
// out.txt and err.txt of `scratch`.
pid_t startQuillo(const TempDataFolder& scratch, const std::vector<std::string>& arguments,
                  const std::string& input) {
    writeBytes(scratch / "in.txt", input);
    // Forks directly, without a shell or `timeout` in between, so the number returned is that of
    // the program itself and a signal sent to it arrives there.
    const pid_t child = ::fork();
    if (child == 0) {
        // A stream that cannot be set ends the child before the program runs, with 126.
        if (::freopen((scratch / "in.txt").c_str(), "r", stdin) == nullptr ||
            ::freopen((scratch / "out.txt").c_str(), "w", stdout) == nullptr ||
            ::freopen((scratch / "err.txt").c_str(), "w", stderr) == nullptr)
            ::_exit(126);
        // Does not return: the child either becomes the program or ends with 127. The return below
        // is thus reached by the test process alone.
        execProgram(arguments);
    }
    return child;
}

// Waits up to `limit` for `condition`; true when it came.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::seconds limit) {
    // The steady clock is used because a change of the system time would stretch or cut the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the deadline is looked at, so one that already holds succeeds
    // whatever the limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The exit code once the program has ended, or -1 when it did not end within `limit` (it is
// then killed).
int exitCodeWithin(pid_t child, std::chrono::seconds limit) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs and its number once it has ended,
    // filling `status` at that moment. After the kill, the blocking call collects the child so
    // that no zombie remains.
    if (!waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, limit)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    // A program that dies of the signal, instead of handling it, gives -1 here and so matches
    // neither expected code, 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A server that never answers and a time-out of 600 s: only the stop signal can end the wait,
// and it must do so at once, in script mode (settings saved, exit 0) and in --fetch-rates
// (exit 1, one line, the rates file and the folder as they were).
TEST_F(FetchRatesTest, StopSignalDuringADownloadEndsTheWait) {
    Reply silent;
    silent.neverAnswer = true;
    server.serve("/silent", silent);
    const std::vector<std::string> common = {"--data-dir",      data.path().string(),
                                             "--rates-url",     server.url("/silent"),
                                             "--rates-timeout", "600"};
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
    };
    const Case cases[] = {
        {"script mode",
         {"--headless", "--script", "-"},
         "type 12\nmenu Menu \"Download rates\"\n",
         0},
        {"--fetch-rates", {"--fetch-rates"}, "", 1},
    };
    for (const Case& c : cases) {
        // Removed so that settings found afterwards were saved by this run, and so that the second
        // case does not find the first one's file when it lists the folder.
        fs::remove(data / "Quillo.txt");
        fs::remove(data / "History.txt");  // the window's run writes it with the settings
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The count carries on from the case before, so the start of this download shows as a rise
        // above it, not as a count of 1.
        const int before = server.requestsFor("/silent");
        const pid_t child = startQuillo(scratch, arguments, c.input);
        // The signal must not be sent before the request has arrived. Sent earlier, it would hit
        // the program during start-up and test something else.
        ASSERT_TRUE(waitFor([&] { return server.requestsFor("/silent") > before; },
                            std::chrono::seconds(20)))
            << c.name << ": the download did not start";
        ::kill(child, SIGTERM);
        // Five seconds are far below the time-out of 600, so an end within them cannot come from
        // the time-out.
        EXPECT_EQ(exitCodeWithin(child, std::chrono::seconds(5)), c.exitCode)
            << c.name << ": " << readBytes(scratch / "err.txt");
        EXPECT_EQ(ratesFile(), kDefaultRates) << c.name;
        if (c.exitCode == 0) {
            // 12 is the number typed before the download began, so finding it shows that the state
            // from before the interruption was saved.
            EXPECT_NE(readBytes(data / "Quillo.txt").find("display=12.000000"), std::string::npos)
                << c.name << ": the settings were not saved";
            EXPECT_EQ(readBytes(scratch / "out.txt"), "") << c.name;
        } else {
            EXPECT_EQ(readBytes(scratch / "err.txt"), "quillo: stopped by a signal; " +
                                                          (data / "Currencies.txt").string() +
                                                          " is as it was\n");
            // Lists what may remain instead of naming a temporary file, so that a leftover is
            // caught under whatever name.
            for (const std::string& name : namesIn(data.path()))
                EXPECT_TRUE(name == "Currencies.txt" || name == "Quillo.htm")
                    << name << " was left";
        }
    }
}

// ---- No password in the clear ----

// An address with a user and a password: the password is in no file of the data folder and no
// line the program prints, whether the download worked or failed.
TEST_F(FetchRatesTest, PasswordOfTheAddressIsNeverShown) {
    server.serve("/daily", answer(200, fixture("ecb_daily.xml")));
    // Puts the user and password between the scheme and the host. The host, port and path still
    // come from the running server.
    const auto withPassword = [this](const std::string& path) {
        return "http://user:secret@" + server.url(path).substr(std::string("http://").size());
    };
    // The same address as the program is expected to show it: the user stays readable and the
    // password becomes three asterisks.
    const auto visible = [](const std::string& path) {
        return "http://user:***@" + path.substr(std::string("http://").size());
    };
    struct Case {
        std::string arguments;
        std::string input;
        std::string shownAddress;
    };
    const std::string folder = "--data-dir " + quoted(data.path().string());
    // Pairs both ways of downloading with one path that works and one that fails, since success
    // and failure print different texts.
    const Case cases[] = {
        {folder + " --rates-url " + quoted(withPassword("/daily")) + " --fetch-rates", "", ""},
        {folder + " --rates-url " + quoted(withPassword("/missing")) + " --fetch-rates", "",
         visible(server.url("/missing"))},
        {folder + " --headless --rates-url " + quoted(withPassword("/daily")),
         "menu Menu \"Download rates\"\n", ""},
        {folder + " --headless --rates-url " + quoted(withPassword("/missing")),
         "menu Menu \"Download rates\"\n", visible(server.url("/missing"))},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runQuillo(scratch, c.arguments, c.input);
        // Both streams are joined because a failure goes to standard error with --fetch-rates and
        // to standard output in script mode.
        const std::string output = run.out + run.err;
        EXPECT_EQ(output.find("secret"), std::string::npos) << output;
        // In the failing cases the masked address has to be there, so a message that merely left
        // the address out would not pass.
        EXPECT_NE(output.find(c.shownAddress), std::string::npos) << output;
        for (const auto& entry : fs::recursive_directory_iterator(data.path()))
            EXPECT_EQ(readBytes(entry.path()).find("secret"), std::string::npos) << entry.path();
    }
    // The last case failed and left the file alone, so this is the comment written by an earlier
    // successful download.
    EXPECT_NE(ratesFile().find("; Rates from " + visible(server.url("/daily")) + ", fetched "),
              std::string::npos)
        << ratesFile();
}

}  // namespace
}  // namespace quillo::test
