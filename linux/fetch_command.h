// `quillo --fetch-rates`: the rates downloaded into the data folder, without a window.
#pragma once

#include "linux/options.h"

namespace quillo {

// Prints "N rates dated D written to PATH" and returns 0, or prints what failed on standard
// error and returns 1 with the rates file as it was.
int runFetchRates(const Options& options);

// Ends the process with `code` once standard output and error are flushed, without the exit
// handlers and destructors of the libraries the download loaded: the kernel frees what they
// would, and their teardown was a tenth of a fetch's time. In a leak-checked build the check
// still runs first.
[[noreturn]] void endFetchRun(int code);

}  // namespace quillo
