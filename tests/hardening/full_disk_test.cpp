// A disk that fills up while the program writes its files: the file is written whole or not at
// all, so a later start never accepts a file cut short. The disk is a file size limit, which
// stops writes part way also for root; each write runs in a child process, which carries it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "convert/rates_file.h"
#include "engine/calculator.h"
#include "tests/base/temp_data_folder.h"

namespace quillo {
namespace {

template <typename Body>
int underSizeLimit(rlim_t bytes, Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FullDiskTest, DefaultRatesAreWrittenWholeOrNotAtAll) {
    TempDataFolder folder;
    const CoreContext ctx = folder.context(nullptr);
    EXPECT_EQ(underSizeLimit(10, [&] { return writeDefaultRates(ctx) ? 1 : 0; }), 0);
    EXPECT_TRUE(namesIn(folder.path()).empty()) << "a cut default file was left behind";

    // The next start, with room on the disk, writes and loads the default file.
    auto calc = std::make_unique<Calculator>();
    loadRatesAtStartup(calc->state, calc->units, ctx);
    EXPECT_EQ(calc->units.unitCount[kCurrencyCategory], 4);
}

}  // namespace
}  // namespace quillo
