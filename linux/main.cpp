// The process entry: reads the command line and starts a run.
#include <cstdio>

#include "base/build_settings.h"
#include "linux/fetch_command.h"
#include "linux/options.h"
#include "linux/program.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = quillo::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quillo: %s\n%sTry 'quillo --help' for more information.\n",
                     error.c_str(), quillo::kUsage);
        return 1;
    }
    if (options->help) {
        std::fputs(quillo::kHelp, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("quillo %s\n", quillo::programVersion);
        return 0;
    }
    if (options->fetchRates) return quillo::runFetchRates(*options);
    return quillo::runProgram(*options);
}
