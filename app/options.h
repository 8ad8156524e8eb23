// The command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillo {

struct Options {
    std::filesystem::path dataDir;  // empty: the default folder
    int scale = 2;
    bool headless = false;
    std::string scriptFile;  // empty or "-": standard input
    bool help = false;
    bool version = false;
    bool fetchRates = false;  // download the rates into the data folder, then end
    std::string ratesUrl;     // empty: the build's default address
    int ratesTimeout = 30;    // seconds a rates download may take in all
};

inline constexpr char kUsage[] =
    "usage: quillo [--data-dir DIR] [--scale N] [--headless] [--script FILE] [--help] "
    "[--version]\n"
    "       quillo [--data-dir DIR] [--rates-url URL] [--rates-timeout SECONDS] --fetch-rates\n";

// The options, or an error text (one line, without the program name) in `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

}  // namespace quillo
