// Parsing of the command line.
#include "linux/options.h"

#include <charconv>
#include <string_view>

#include "text/path_text.h"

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

bool parseTimeout(std::string_view text, int& seconds) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 600) {
        return false;
    }
    seconds = value;
    return true;
}

bool isWebAddress(std::string_view text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

const OptionName* findOption(std::string_view arg) {
    for (const OptionName& option : kOptionTable)
        if (option.name == arg || (!option.shortName.empty() && option.shortName == arg))
            return &option;
    return nullptr;
}

// Stores one option of the table, named by its long form; false with the error when its value
// is refused.
bool takeOption(std::string_view arg, std::string_view value, Options& options,
                std::string& error) {
    if (arg == "--help") {
        options.help = true;
    } else if (arg == "--version") {
        options.version = true;
    } else if (arg == "--headless") {
        options.headless = true;
    } else if (arg == "--fetch-rates") {
        options.fetchRates = true;
    } else if (arg == "--data-dir") {
        if (value.empty()) return (error = "--data-dir needs a folder", false);
        options.dataDir = utf8::pathFromUtf8(std::string(value));
    } else if (arg == "--script") {
        options.scriptFile = std::string(value);
    } else if (arg == "--scale") {
        if (!parseScale(value, options.scale))
            return (error = "--scale needs a whole number from 1 to 16", false);
    } else if (arg == "--rates-url") {
        if (!isWebAddress(value))
            return (error = "--rates-url needs an http:// or https:// address", false);
        options.ratesUrl = std::string(value);
    } else if (arg == "--rates-timeout") {
        if (!parseTimeout(value, options.ratesTimeout))
            return (error = "--rates-timeout needs a whole number of seconds from 1 to 600", false);
    } else {
        // A row of the table that is not handled above is refused, not ignored.
        return (error = std::string("unknown option ").append(arg), false);
    }
    return true;
}

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionName* option = findOption(arg);
        if (option == nullptr) {
            error = std::string("unknown option ").append(arg);
            return std::nullopt;
        }
        if (option->takesValue && i + 1 >= argc) {
            error = std::string(arg).append(" needs a value");
            return std::nullopt;
        }
        const std::string_view value = option->takesValue ? argv[++i] : "";
        if (!takeOption(option->name, value, options, error)) return std::nullopt;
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
