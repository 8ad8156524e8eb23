// The command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

struct Options {
    std::filesystem::path dataDir;  // empty: the default folder
    int scale = 0;                  // 0: not given (headless 1, a window as the desktop suits)
    bool headless = false;
    std::string scriptFile;  // empty or "-": standard input
    bool help = false;
    bool version = false;
    bool fetchRates = false;  // download the rates into the data folder, then end
    std::string ratesUrl;     // empty: the build's default address
    int ratesTimeout = 30;    // seconds a rates download may take in all
};

// A run whose settings or history could not be saved at its end ends with this code (after the
// line that says why), on every host; the help texts list it.
inline constexpr int kSettingsNotSavedExitCode = 3;

inline constexpr char kUsage[] =
    "usage: quillo [--data-dir DIR] [--scale N] [--headless] [--script FILE] [-h|--help] "
    "[-V|--version]\n"
    "       quillo [--data-dir DIR] [--rates-url URL] [--rates-timeout SECONDS] --fetch-rates\n";

// The options the parser accepts, some with a short form as well; those that take a value take
// the next argument or the text after "=". Every one is explained by kHelp and by the manual page
// (a test holds them to this table).
struct OptionName {
    std::string_view name;
    bool takesValue;
    std::string_view shortName = {};  // empty: none
};
inline constexpr OptionName kOptionTable[] = {
    {"--data-dir", true},      {"--scale", true},        {"--headless", false},
    {"--script", true},        {"--fetch-rates", false}, {"--rates-url", true},
    {"--rates-timeout", true}, {"--help", false, "-h"},  {"--version", false, "-V"},
};

// What --help prints: what the program is, each option in a line or two, the exit status and
// where the manual page is.
inline constexpr char kHelp[] =
    "Usage: quillo [OPTION]...\n"
    "A pocket calculator with a unit converter and a currency converter, on the\n"
    "240 x 320 screen of a pen-driven handheld: in a window, or headless from a\n"
    "script.\n"
    "\n"
    "  --data-dir DIR   keep the settings, the rates and the help page in DIR\n"
    "                   (default: $QUILLO_HOME, else $XDG_DATA_HOME/quillo,\n"
    "                   else ~/.local/share/quillo)\n"
    "  --scale N        show the screen N times enlarged, N from 1 to 16 (default:\n"
    "                   the size at the last close, else 2 times the desktop's\n"
    "                   scale, fitted to the display; headless 1)\n"
    "  --headless       run on a framebuffer without a window, following a script\n"
    "  --script FILE    read the script from FILE (\"-\" or none: standard input);\n"
    "                   needs --headless\n"
    "  --fetch-rates    download the currency rates into the data folder's\n"
    "                   Currencies.txt, print one line and exit\n"
    "  --rates-url URL  take the rates from URL instead of the European Central\n"
    "                   Bank's daily reference rates (for --fetch-rates and for\n"
    "                   Menu, Download rates)\n"
    "  --rates-timeout SECONDS\n"
    "                   give a rates download at most SECONDS in all, 1 to 600\n"
    "                   (default 30)\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "\n"
    "Exit status: 0 when all went well; 1 on a bad command line, when the program\n"
    "cannot start, or when a rates download fails; 2 on a script error; 3 when a\n"
    "headless run could not save its settings or its history at the end.\n"
    "\n"
    "The manual page describes the script commands, the data folder and its files:\n"
    "man quillo\n";

// The options, or an error text (one line, without the program name) in `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

}  // namespace quillo
