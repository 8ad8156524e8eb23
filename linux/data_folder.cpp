// Choosing the data folder from the options and the environment, and preparing it.
#include "linux/data_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "base/file_replacement.h"
#include "resources/help_page.h"
#include "text/utf8.h"

namespace quillo {

namespace {

std::filesystem::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

}  // namespace

// Folders from the environment count only when absolute: a relative one (an unexpanded
// "~/x" among them) would put the settings wherever the program happens to be started.
std::filesystem::path chooseDataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (auto home = fromEnvironment("QUILLO_HOME"); home.is_absolute()) return home;
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "quillo";
    if (auto home = fromEnvironment("HOME"); home.is_absolute())
        return home / ".local" / "share" / "quillo";
    return {};
}

bool prepareDataFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder: give --data-dir DIR or set QUILLO_HOME or HOME";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        // The folders above are made as usual; the data folder itself is the user's alone.
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (std::filesystem::create_directory(folder, ec)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        }
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        error = std::string("cannot create the data folder ").append(folder.string());
        return false;
    }
    const std::string page = utf8::encode(helpPageText);
    const std::filesystem::path file = folder / kHelpPageFile;
    std::ifstream in(file, std::ios::binary);
    const std::string have{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Replaced whole, never written through a link planted at the name; a page that cannot be
    // written only leaves Help without a page.
    if (!in.is_open() || have != page) replaceFile(file, page);
    return true;
}

}  // namespace quillo
