// The window's state file, Window.txt, on every host: where the window was and how big it was
// at the last close:
//     x=120
//     y=80
//     width=480
//     height=640
// the inside of the window (its client area), without the frame, in desktop pixels. Each host
// names the file's folder (Linux: $XDG_STATE_HOME/quillo; Windows: %LOCALAPPDATA%\Quillo).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillo {

inline constexpr char kWindowStateFileName[] = "Window.txt";

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The place the file holds; nothing when it is missing or is not four whole numbers in range
// (such a file is ignored: the window opens as on a first start). It is read only when it is a
// regular file of at most a few KB; one that is not (a FIFO, a link to a device, a huge file,
// one that cannot be read) is said in `problem`, when given.
std::optional<WindowRect> readWindowStateFile(const std::filesystem::path& file,
                                              std::string* problem = nullptr);

// Writes the file whole, making its folder (for the user alone) when missing. False, with the
// reason, when it cannot be written.
bool writeWindowStateFile(const std::filesystem::path& file, const WindowRect& place,
                          std::string& reason);

}  // namespace quillo
