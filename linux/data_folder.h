// The data folder: where it is and what it holds before the program starts.
#pragma once

#include <filesystem>
#include <string>

#include "linux/options.h"
#include "resources/resource_ids.h"

namespace quillo {

// --data-dir DIR, else $QUILLO_HOME, else $XDG_DATA_HOME/quillo, else ~/.local/share/quillo.
// Empty when none can be named (no HOME).
std::filesystem::path chooseDataFolder(const Options& options);

// Creates the folder when missing and writes the help page there when it is missing or
// different. False, with a reason in `error`, when the folder cannot be made.
bool prepareDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace quillo
