// The command-line fetch. The download runs on a worker so that a stop signal (Ctrl+C, a
// SIGTERM from a service manager) cancels it at once instead of after the time-out.
#include "linux/fetch_command.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/rates_download.h"
#include "base/build_settings.h"
#include "convert/rates_file.h"
#include "linux/data_folder.h"
#include "linux/stop_wait.h"
#include "platform/host/host_services.h"
#include "text/path_text.h"

// The leak checker's own call, present only in a sanitizer build.
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

namespace quillo {

int runFetchRates(const Options& options) {
    const std::filesystem::path folder = dataFolderOfRun(options);
    if (!prepareDataFolderForRun(folder)) return 1;
    configureRatesDownload(options.ratesUrl, options.ratesTimeout);
    initTransfers();
    platform::host::catchStopSignals();
    std::atomic<bool> cancel{false};
    FetchRequest request = ratesRequest(folder);
    request.cancel = &cancel;
    FetchOutcome outcome;
    bool stopped = false;
    if constexpr (hostRunsThreads) {
        EndNotice ended;
        std::thread worker([&] {
            outcome = fetchRates(request);
            ended.notify();
        });
        stopped = ended.waitUnlessStopped();
        cancel = true;
        worker.join();
    } else {
        // Without threads (under node) the transfer is awaited inside the call, and no stop
        // signal reaches the run.
        outcome = fetchRates(request);
    }
    // A stop that came after the new file was in place changes nothing: it is reported as
    // written.
    if (!outcome.ok && stopped) {
        std::fprintf(stderr, "quillo: stopped by a signal; %s is as it was\n",
                     utf8::shownPathUtf8(folder / kRatesFileName).c_str());
        return 1;
    }
    if (!outcome.ok) {
        std::fprintf(stderr, "quillo: %s\n", outcome.message.c_str());
        return 1;
    }
    std::printf("%s\n", outcome.message.c_str());
    return 0;
}

void endFetchRun(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (__lsan_do_leak_check) __lsan_do_leak_check();
    std::_Exit(code);
}

}  // namespace quillo
