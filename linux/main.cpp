// The process entry: reads the command line and starts a run.
#include <cstdio>
#include <exception>

#include "base/build_settings.h"
#include "fetch/transfer_module.h"
#include "linux/fetch_command.h"
#include "linux/options.h"
#include "linux/program.h"

namespace {

int run(int argc, char** argv) {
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
    quillo::setTransferModuleFolders(quillo::moduleFolders());
    if (options->fetchRates) quillo::endFetchRun(quillo::runFetchRates(*options));
    return quillo::runProgram(*options);
}

}  // namespace

// Nothing that fails is left to end the process unexplained: the last catch says what failed
// in one line and ends with 1.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quillo: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "quillo: an unexpected failure ended the run\n");
    }
    return 1;
}
