// Writes killed part way: each of the program's writes is stopped by the kernel in the middle of
// its write (a file size limit with SIGXFSZ left at its default, which ends the process there),
// which leaves its temporary file behind (an earlier version's download left a private folder). The
// next start removes exactly those: the user's own, made before the start; every other file stays.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "convert/rates_file.h"
#include "fetch/rates_writer.h"
#include "files/file_replacement.h"
#include "linux/data_folder.h"
#include "prefs/history_file.h"
#include "prefs/prefs_file.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Runs `write` in a child whose writes may not pass 16 bytes; true when the child was ended by
// the limit in the middle of the write.
bool killedDuringWrite(const std::function<void()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

RatesList someRates() {
    RatesList list;
    list.date = "2026-12-24";
    for (const char* code : {"EUR", "USD", "GBP", "JPY"})
        list.rates.push_back({code, 1.5});
    return list;
}

TEST(Leftovers, StartRemovesWhatKilledWritesLeftAndNothingElse) {
    TempDataFolder folder;
    const CoreContext ctx = folder.context(nullptr);
    const std::vector<std::function<void()>> writes = {
        [&] { writePrefs(CalcState{}, ctx); },
        [&] { writeDefaultRates(ctx); },
        [&] { replaceFile(folder / "Quillo.htm", std::string(4096, 'h')); },
        [&] { writeRatesFile(folder.path(), someRates(), "a note"); },
        [&] {
            ResultHistory history;
            for (int i = 0; i < 40; ++i)
                addResult(history, L"12345679x9", i);
            writeHistory(history, ctx);
        },
    };
    constexpr int kRounds = 25;
    int kills = 0;
    for (int round = 0; round < kRounds; ++round)
        for (const auto& write : writes)
            kills += killedDuringWrite(write) ? 1 : 0;
    ASSERT_EQ(kills, kRounds * static_cast<int>(writes.size()));

    // What the user keeps: the files themselves, names that only look alike, a leftover of
    // another user's, and a link at a leftover's name.
    const std::vector<std::string> kept = {"Quillo.txt",
                                           "Currencies.txt",
                                           "Quillo.txt.backup",
                                           "Quillo.txt.abc",
                                           ".Currencies.download.mine",
                                           "Quillo.txt.part-FOREIG",
                                           "Quillo.htm.part-LINKED"};
    writeBytes(folder / "Quillo.txt", "[Quillo preferences]\n");
    writeBytes(folder / "Currencies.txt", "2006-11-11\nEUR 1\n");
    writeBytes(folder / "Quillo.txt.backup", "mine");
    writeBytes(folder / "Quillo.txt.abc", "mine");
    fs::create_directory(folder / ".Currencies.download.mine");
    writeBytes(folder / "Quillo.txt.part-FOREIG", "theirs");
    const bool foreignMade =
        ::chown((folder / "Quillo.txt.part-FOREIG").c_str(), 65534, 65534) == 0;
    fs::create_symlink(folder / "Quillo.txt", folder / "Quillo.htm.part-LINKED");

    int leftovers = 0;
    for (const std::string& name : namesIn(folder.path()))
        leftovers += std::find(kept.begin(), kept.end(), name) == kept.end() ? 1 : 0;
    EXPECT_EQ(leftovers, kills) << "each killed write leaves one temporary file";
    // What a download killed in an earlier version left: its private trial folder.
    const fs::path trialFolder = folder.path() / (std::string(kTrialFolderPrefix) + "4711");
    ASSERT_EQ(::mkdir(trialFolder.c_str(), 0700), 0);
    writeBytes(trialFolder / kRatesFileName, "2006-11-11\nEUR 1\n");

    // One made after the start is another copy's write in progress: it stays.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    std::string error;
    ASSERT_TRUE(prepareDataFolder(folder.path(), error)) << error;
    std::vector<std::string> expected = kept;
    expected.push_back("Quillo.htm");
    if (!foreignMade)
        expected.erase(std::find(expected.begin(), expected.end(), "Quillo.txt.part-FOREIG"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);

    writeBytes(folder / "Quillo.txt.part-NEWONE", "in progress");
    EXPECT_EQ(removeLeftovers(folder.path(), start), 0);
    EXPECT_TRUE(fs::exists(folder / "Quillo.txt.part-NEWONE"));
    std::printf("%d writes killed, %d leftovers, all removed at the next start; %zu others kept\n",
                kills, leftovers, kept.size());
}

// A moment after every file made so far, as a copy starting later would take it.
timespec later() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec += 60;
    return now;
}

// A write in progress is held: a start, however much later, leaves it, and the write lands.
TEST(Leftovers, AWriteInProgressIsNeverALeftover) {
    TempDataFolder folder;
    FileReplacement settings(folder / kPrefsFileName);
    ASSERT_NE(settings.stream(), nullptr);
    std::fputs("[Quillo preferences]\n", settings.stream());
    fs::create_directory(folder / ".Currencies.download.17");
    const WriterHold download(folder / ".Currencies.download.17");
    ASSERT_TRUE(download.held());
    fs::create_directory(folder / ".Currencies.download.18");  // a killed download's

    EXPECT_EQ(removeLeftovers(folder.path(), later()), 1);
    EXPECT_TRUE(fs::exists(folder / ".Currencies.download.17"));
    EXPECT_FALSE(fs::exists(folder / ".Currencies.download.18"));
    EXPECT_TRUE(settings.commit()) << settings.failure();
    EXPECT_EQ(readBytes(folder / kPrefsFileName), "[Quillo preferences]\n");
}

// Two copies on one folder: one saving its settings and history and writing a download, again
// and again, while the other starts again and again (a window reopened at once, a scheduled
// --fetch-rates while the window closes). Every save and every download lands.
TEST(Leftovers, ACopyStartingNeverRemovesAnotherCopysWrites) {
    TempDataFolder folder;
    constexpr int kRounds = 200;
    const pid_t writer = ::fork();
    if (writer == 0) {
        const CoreContext ctx = folder.context(nullptr);
        int lost = 0;
        for (int round = 0; round < kRounds; ++round) {
            CalcState state;
            state.display = round;  // new settings each time, so each is written
            ResultHistory history;
            addResult(history, L"1+1", round);
            lost += writePrefs(state, ctx) ? 0 : 1;
            lost += writeHistory(history, ctx) ? 0 : 1;
            lost += writeRatesFile(folder.path(), someRates(), "round").empty() ? 0 : 1;
        }
        ::_exit(lost > 100 ? 100 : lost);
    }
    int starts = 0;
    int status = 0;
    std::string error;
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        ASSERT_TRUE(prepareDataFolder(folder.path(), error)) << error;
        ++starts;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes lost to a starting copy";
    std::printf("%d rounds of 3 writes during %d starts of another copy, %d lost\n", kRounds,
                starts, WEXITSTATUS(status));
}

}  // namespace
}  // namespace quillo
