// Parsing of the command line.
#include "app/options.h"

#include <string_view>

namespace quillo {

namespace {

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

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir" || arg == "--scale" || arg == "--script") {
            if (!hasValue) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            const std::string_view value = argv[++i];
            if (arg == "--data-dir") {
                if (value.empty()) {
                    error = "--data-dir needs a folder";
                    return std::nullopt;
                }
                options.dataDir = std::filesystem::path(value);
            } else if (arg == "--script") {
                options.scriptFile = std::string(value);
            } else if (!parseScale(value, options.scale)) {
                error = "--scale needs a whole number from 1 to 16";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    if (!options.scriptFile.empty() && !options.headless) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    return options;
}

}  // namespace quillo
