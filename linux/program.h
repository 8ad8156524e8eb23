// One run of the program on the simulated device, from the options to the exit code.
#pragma once

#include "linux/options.h"

namespace quillo {

// Everything main does after the command line has been read.
int runProgram(const Options& options);

// Starts the device (headless or SDL) for a run with its data folder, hands over the
// resources and sets up a fresh shell. False when the device cannot start.
bool startDevice(const Options& options, const std::filesystem::path& dataFolder);

}  // namespace quillo
