// The command-line fetch.
#include "linux/fetch_command.h"

#include <cstdio>

#include "app/rates_download.h"
#include "linux/data_folder.h"

namespace quillo {

int runFetchRates(const Options& options) {
    const std::filesystem::path folder = dataFolderOfRun(options);
    if (!prepareDataFolderForRun(folder)) return 1;
    configureRatesDownload(options.ratesUrl, options.ratesTimeout);
    initTransfers();
    const FetchOutcome outcome = fetchRates(ratesRequest(folder));
    if (!outcome.ok) {
        std::fprintf(stderr, "quillo: %s\n", outcome.message.c_str());
        return 1;
    }
    std::printf("%s\n", outcome.message.c_str());
    return 0;
}

}  // namespace quillo
