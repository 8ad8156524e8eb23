// Parsing of the command line.
#include "linux/options.h"

#include <getopt.h>

#include <charconv>
#include <iterator>
#include <string_view>
#include <vector>

#include "text/path_text.h"

namespace quillo {

namespace {

bool parseScale(std::string_view text, int& scale) {
    // Two digits at most keep the sum below 100, so it cannot overflow. "08" gives 8, while "016"
    // and "+4" are refused; `scale` is written only on success.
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
    // from_chars stops at the first character that does not fit, so `end` must reach the end of
    // the text: "30s" is refused. Too large a number sets `ec` instead of wrapping.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 600) {
        return false;
    }
    seconds = value;
    return true;
}

bool isWebAddress(std::string_view text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// getopt_long's value for each row of the table: its short letter, else a number past every
// character.
constexpr int kLongOnlyBase = 0x100;

int optionCode(const OptionName& option, std::size_t row) {
    return option.shortName.empty() ? kLongOnlyBase + static_cast<int>(row)
                                    : static_cast<unsigned char>(option.shortName[1]);
}

const OptionName* optionOfCode(int code) {
    for (std::size_t row = 0; row < std::size(kOptionTable); ++row)
        if (optionCode(kOptionTable[row], row) == code) return &kOptionTable[row];
    return nullptr;
}

// The option an argument names ("--scale=2" names --scale), when it is one of the table's.
const OptionName* namedOption(std::string_view arg) {
    arg = arg.substr(0, arg.find('='));
    for (const OptionName& option : kOptionTable)
        if (option.name == arg) return &option;
    return nullptr;
}

// What getopt_long refused, in words: `arg` is the argument it was reading, `unknownLetter`
// the option character it names (0 for a long option it does not know).
std::string refusal(int code, int unknownLetter, std::string_view arg) {
    if (code == ':') {
        const OptionName* option = optionOfCode(unknownLetter);
        return std::string(option ? option->name : arg).append(" needs a value");
    }
    if (const OptionName* option = namedOption(arg); option && !option->takesValue)
        return std::string(option->name).append(" takes no value");
    if (unknownLetter != 0 && arg.rfind("--", 0) != 0)
        return std::string("unknown option -").append(1, static_cast<char>(unknownLetter));
    return std::string("unknown option ").append(arg);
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

// The C library's getopt_long reads the line, so that "--scale=2", "--scale 2", "-hV" and "--"
// work as they do everywhere (a long option may be shortened while it stays unambiguous). The
// program takes no other arguments: one is refused.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    std::vector<option> longOptions;
    std::string shortOptions = "+:";  // stop at the first other argument; say when a value lacks
    for (std::size_t row = 0; row < std::size(kOptionTable); ++row) {
        const OptionName& entry = kOptionTable[row];
        // The table's names are literals with their "--": getopt_long takes them without.
        longOptions.push_back(option{entry.name.data() + 2,
                                     entry.takesValue ? required_argument : no_argument, nullptr,
                                     optionCode(entry, row)});
        if (!entry.shortName.empty()) shortOptions += entry.shortName[1];
    }
    longOptions.push_back(option{nullptr, 0, nullptr, 0});
    // getopt_long may reorder the pointers it is given: a copy of them.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(const_cast<char*>(argv[i]));
    args.push_back(nullptr);
    Options options;
    opterr = 0;
    optind = 0;  // a fresh scan for every call
    for (;;) {
        const int code =
            getopt_long(argc, args.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        const OptionName* entry = optionOfCode(code);
        if (code == '?' || code == ':' || entry == nullptr) {
            // The argument just read: a long option's whole text, a short one's group.
            const std::string_view arg = optind >= 1 && optind <= argc ? args[optind - 1] : "";
            error = refusal(code, optopt, arg);
            return std::nullopt;
        }
        if (!takeOption(entry->name, optarg ? std::string_view(optarg) : "", options, error))
            return std::nullopt;
    }
    if (optind < argc) {
        const std::string_view arg = args[optind];
        // "-" is taken for an option the program lacks, as any other word beginning with "-".
        error = std::string(arg.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ")
                    .append(arg);
        return std::nullopt;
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
