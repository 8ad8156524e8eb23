// `quillo --fetch-rates`: the rates downloaded into the data folder, without a window.
#pragma once

#include "linux/options.h"

namespace quillo {

// Prints "N rates dated D written to PATH" and returns 0, or prints what failed on standard
// error and returns 1 with the rates file as it was.
int runFetchRates(const Options& options);

}  // namespace quillo
