// The data folder of the Windows program: where it is and what it holds before the start.
#pragma once

#include <filesystem>
#include <string>

namespace quillo {

// The folder given by --data-dir (empty when none was given), else %QUILLO_HOME% when it is
// absolute, else %APPDATA%\Quillo (the user's roaming application data). Empty when none can
// be named.
std::filesystem::path chooseWindowsDataFolder(const std::filesystem::path& given);

// Creates the folder when missing and writes the help page there when it is missing or
// different. False, with a reason in `error`, when the folder cannot be made.
bool prepareWindowsDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace quillo
