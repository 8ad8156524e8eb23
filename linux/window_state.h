// The window's state file (its format: base/window_state_file.h), kept apart from the settings
// in $XDG_STATE_HOME/quillo/Window.txt (else ~/.local/state/quillo/Window.txt).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/window_state_file.h"
#include "platform/device/device.h"

namespace quillo {

// $XDG_STATE_HOME/quillo/Window.txt, else ~/.local/state/quillo/Window.txt (each only when
// absolute); empty when neither can be named.
std::filesystem::path windowStateFile();

// The place the file holds; nothing when it is missing or is not four whole numbers in range
// (such a file is ignored: the window opens as on a first start). A file that is there but is
// not read (not a regular file, larger than 4 KiB, unreadable) also gives nothing, with a line
// for the user in `problem` when given.
std::optional<platform::WindowPlace> readWindowState(const std::filesystem::path& file,
                                                     std::string* problem = nullptr);

// Writes the file whole, making its folder (for the user alone) when missing. False, with the
// reason, when it cannot be written.
bool writeWindowState(const std::filesystem::path& file, const platform::WindowPlace& place,
                      std::string& reason);

}  // namespace quillo
