// One run of the program on the simulated device, from the options to the exit code.
#pragma once

#include "linux/options.h"
#include "platform/device/device.h"

namespace quillo {

// The folders of the program's modules, in order: the program's own (a build) and the
// installation's.
std::vector<std::filesystem::path> moduleFolders();

// Everything main does after the command line has been read.
int runProgram(const Options& options);

// The device of a run: the backend and scale the options ask for, the data folder as the help
// folder and the single-copy scope, and stop signals that close the window.
platform::DeviceOptions deviceOptionsFor(const Options& options,
                                         const std::filesystem::path& dataFolder);

// Starts the device (headless or SDL) for a run with its data folder, hands over the
// resources and sets up a fresh shell. False when the device cannot start.
bool startDevice(const Options& options, const std::filesystem::path& dataFolder);
// The same with the device's options given (tests change a few of deviceOptionsFor's).
bool startDevice(const platform::DeviceOptions& device, const Options& options,
                 const std::filesystem::path& dataFolder);

}  // namespace quillo
