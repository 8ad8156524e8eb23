// The data folder: where it is and what it holds before the program starts.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "linux/options.h"
#include "resources/resource_ids.h"

namespace quillo {

// --data-dir DIR, else $QUILLO_HOME, else $XDG_DATA_HOME/quillo, else ~/.local/share/quillo.
// Empty when none can be named (no HOME).
std::filesystem::path chooseDataFolder(const Options& options);

// The chosen folder as an absolute path, so that every message names files in full.
std::filesystem::path dataFolderOfRun(const Options& options);

// Creates the folder when missing, removes the leftovers of writes killed part way
// (`removeLeftovers`) and writes the help page there when it is missing or different. False,
// with the folder and the reason in `error`, when the folder cannot be made. Lines for the user
// that do not stop the start (a folder others can write, a help page that cannot be written)
// go to `warnings`.
bool prepareDataFolder(const std::filesystem::path& folder, std::string& error,
                       std::vector<std::string>* warnings = nullptr);

// prepareDataFolder for a run: its warnings, or why it failed, as lines "quillo: ..." on
// standard error. False when the run cannot go on.
bool prepareDataFolderForRun(const std::filesystem::path& folder);

// Removes from `folder` the temporary files of the program's own writes ("Quillo.txt.part-XXXXXX"
// and the like) and the private folders of its rates fetches, when they belong to the user,
// were last changed before `since` and no live copy holds them (a write in progress); nothing
// else. Returns how many it removed.
int removeLeftovers(const std::filesystem::path& folder, const timespec& since);

// The same for a folder of the program's other files: the temporary files of writes of
// `targets` (names in that folder, "Window.txt").
int removeLeftoversOf(const std::filesystem::path& folder,
                      const std::vector<std::string_view>& targets, const timespec& since);

}  // namespace quillo
