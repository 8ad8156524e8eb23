// Parsing of the command line.
#include "app/options.h"

#include <charconv>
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

// --rates-url URL (http:// or https://) and --rates-timeout SECONDS (1 to 600).
bool parseRatesOption(std::string_view arg, const char* value, Options& options,
                      std::string& error) {
    if (value == nullptr) {
        error = std::string(arg).append(" needs a value");
        return false;
    }
    const std::string_view text = value;
    if (arg == "--rates-url") {
        if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
            error = "--rates-url needs an http:// or https:// address";
            return false;
        }
        options.ratesUrl = std::string(text);
        return true;
    }
    int seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > 600) {
        error = "--rates-timeout needs a whole number of seconds from 1 to 600";
        return false;
    }
    options.ratesTimeout = seconds;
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
        } else if (arg == "--fetch-rates") {
            options.fetchRates = true;
        } else if (arg == "--rates-url" || arg == "--rates-timeout") {
            if (!parseRatesOption(arg, hasValue ? argv[++i] : nullptr, options, error))
                return std::nullopt;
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
    if (options.fetchRates && (options.headless || !options.scriptFile.empty())) {
        error = "--fetch-rates runs without a window or a script";
        return std::nullopt;
    }
    if (!options.scriptFile.empty() && !options.headless) {
        error = "--script needs --headless";
        return std::nullopt;
    }
    return options;
}

}  // namespace quillo
