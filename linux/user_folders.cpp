// Where the program's files among the user's folders are.
#include "linux/user_folders.h"

#include <cstdlib>

namespace quillo {

namespace {

// Looks the folders up in the environment at each call and keeps nothing. An empty path stands for
// "cannot be named" at each step, from the variable up to the file, so callers test for it.
std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    std::filesystem::path path = value != nullptr ? value : "";
    return path.is_absolute() ? path : std::filesystem::path();
}

// A relative value counts as unset: XDG_CACHE_HOME=cache with HOME=/home/u gives
// /home/u/.cache/quillo.
std::filesystem::path userFolder(const char* variable, const char* underHome) {
    if (auto folder = absoluteFromEnvironment(variable); !folder.empty()) return folder / "quillo";
    if (auto home = absoluteFromEnvironment("HOME"); !home.empty())
        return home / underHome / "quillo";
    return {};
}

}  // namespace

std::filesystem::path userStateFolder() {
    return userFolder("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path userCacheFolder() {
    return userFolder("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path fontCacheFile() {
    const std::filesystem::path folder = userCacheFolder();
    // Joined to an empty folder, the name alone would be a file in the working directory.
    return folder.empty() ? folder : folder / kFontCacheFileName;
}

}  // namespace quillo
