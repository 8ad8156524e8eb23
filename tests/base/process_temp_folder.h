// A folder of the test process's own under the system's temporary folder, for the helpers that
// make a folder per test inside it. It is removed, with everything in it, when the process that
// first asked for it exits; a forked child that calls exit() leaves it to its parent.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quillo::test {

namespace detail {

struct ProcessTempFolders {
    pid_t owner = ::getpid();
    std::vector<std::filesystem::path> folders;
    ~ProcessTempFolders() {
        if (::getpid() != owner) return;
        for (const auto& folder : folders) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    }
};

inline ProcessTempFolders& processTempFolders() {
    static ProcessTempFolders all;
    return all;
}

}  // namespace detail

// The temporary folder named `prefix` and the process number.
inline std::filesystem::path processTempFolder(const std::string& prefix) {
    auto& all = detail::processTempFolders();
    const auto folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    if (std::find(all.folders.begin(), all.folders.end(), folder) == all.folders.end())
        all.folders.push_back(folder);
    return folder;
}

}  // namespace quillo::test
