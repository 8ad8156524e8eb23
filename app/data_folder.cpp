// Choosing the data folder from the options and the environment, and preparing it.
#include "app/data_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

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

std::filesystem::path chooseDataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (auto home = fromEnvironment("QUILLO_HOME"); !home.empty()) return home;
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "quillo";
    if (auto home = fromEnvironment("HOME"); !home.empty())
        return home / ".local" / "share" / "quillo";
    return {};
}

bool prepareDataFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder: give --data-dir DIR or set QUILLO_HOME or HOME";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot create the data folder " + folder.string();
        return false;
    }
    const std::string page = utf8::encode(helpPageText);
    const std::filesystem::path file = folder / kHelpPageFile;
    std::ifstream in(file, std::ios::binary);
    const std::string have{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || have != page) {
        in.close();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << page;  // a help page that cannot be written only leaves Help without a page
    }
    return true;
}

}  // namespace quillo
