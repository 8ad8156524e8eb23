// Reading and writing the window's state file where the Linux program keeps it.
#include "linux/window_state.h"

#include "linux/user_folders.h"
#include "text/path_text.h"

namespace quillo {

// Names the window's state file and converts between the platform's window place and the rectangle
// that the file functions read and write. Without a state folder the path stays empty, since
// joining would give a bare file name in the current directory.
std::filesystem::path windowStateFile() {
    const std::filesystem::path folder = userStateFolder();
    return folder.empty() ? folder : folder / kWindowStateFileName;
}

std::optional<platform::WindowPlace> readWindowState(const std::filesystem::path& file,
                                                     std::string* problem) {
    const std::optional<WindowRect> place = readWindowStateFile(file, problem);
    if (!place) return std::nullopt;
    // Filled by position, so the order of the members matters.
    return platform::WindowPlace{place->x, place->y, place->width, place->height};
}

bool writeWindowState(const std::filesystem::path& file, const platform::WindowPlace& place,
                      std::string& reason) {
    return writeWindowStateFile(file, WindowRect{place.x, place.y, place.width, place.height},
                                reason);
}

}  // namespace quillo
