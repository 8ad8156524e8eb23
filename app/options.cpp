// Parsing of the command line; choosing and preparing the data folder.
#include "app/options.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "app/text_codec.h"
#include "resources/help_page.h"

namespace quillo {

namespace {

// Writes scale only on success, so a refused text leaves the caller's value as it was. The
// two-character limit keeps value at 99 or less, so the sum cannot overflow: "16" gives 1, then 1
// * 10 + 6 = 16, while "17" and "0" fail the range check.
bool parseScale(std::string_view text, int& scale) {
    if (text.empty() || text.size() > 2) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 16) return false;
    scale = value;
    return true;
}

// The whole argument must equal a name in the table, so an option's value has to come as a
// separate argument.
const OptionName* findOption(std::string_view arg) {
    for (const OptionName& option : kOptionTable)
        if (option.name == arg) return &option;
    return nullptr;
}

// A variable set to an empty text counts as unset, which lets chooseDataFolder go on to its next
// choice.
std::filesystem::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

}  // namespace

// Stops at the first bad argument, with error set and no options returned. A repeated option
// overwrites its earlier value, and --help does not end the parsing, so a mistake after it is
// still refused.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionName* option = findOption(arg);
        if (option == nullptr) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (option->takesValue && i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The check above keeps ++i below argc. The next argument is taken whatever it looks like:
        // "--data-dir --headless" names a folder "--headless".
        const std::string_view value = option->takesValue ? argv[++i] : "";
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir") {
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = std::filesystem::path(value);
        } else if (arg == "--script") {
            options.scriptFile = std::string(value);
        } else if (arg == "--scale") {
            if (!parseScale(value, options.scale)) {
                error = "--scale needs a whole number from 1 to 16";
                return std::nullopt;
            }
        } else {
            // A row of the table that is not handled above is refused, not ignored.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    // Tested after the loop so that the two options may come in either order.
    if (!options.scriptFile.empty() && !options.headless) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    return options;
}

// The first source that gives a path wins; an empty result is left for prepareDataFolder to
// report.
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
    // This test alone decides, not the result of the creation: a folder that already exists
    // passes, a plain file of that name does not.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot create the data folder " + folder.string();
        return false;
    }
    const std::string page = toUtf8(helpPageText);
    const std::filesystem::path file = folder / "Quillo.htm";
    // Binary mode on both streams keeps line ends untranslated, so the comparison is byte for
    // byte.
    std::ifstream in(file, std::ios::binary);
    const std::string have{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || have != page) {
        // The reader is closed before the same file is opened again and truncated.
        in.close();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << page;  // a help page that cannot be written only leaves Help without a page
    }
    return true;
}

}  // namespace quillo
