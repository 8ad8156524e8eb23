// One copy of the program per data folder. A named mutex whose name is made from the folder's
// full path decides at once which start is the first, however close two starts are; the first
// publishes its main window in a named section of the same name, so a later start can bring it
// to the front.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace quillo {

// The names' common part for a folder: "Local\Quillo-" and a hash of its full path, letter
// case folded (the file system's names are case-blind).
std::wstring singleCopyName(const std::filesystem::path& folder);

// True when this run has the folder to itself (it keeps the claim to its end); false when
// another copy has it: that copy's window has been brought to the front, restored when it was
// minimised.
bool claimDataFolder(const std::filesystem::path& folder);

// The first copy's main window, for the later starts (from the window's creation on).
void publishMainWindow(HWND window);

}  // namespace quillo
