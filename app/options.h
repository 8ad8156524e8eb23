// The command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillo {

struct Options {
    std::filesystem::path dataDir;  // empty: the default folder
    int scale = 0;                  // 0: not given (headless 1, a window the largest that fits)
    bool headless = false;
    std::string scriptFile;  // empty or "-": standard input
    bool help = false;
    bool version = false;
};

inline constexpr char kUsage[] =
    "usage: quillo [--data-dir DIR] [--scale N] [--headless] [--script FILE] [--help] "
    "[--version]\n";

// The options, or an error text (one line, without the program name) in `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

}  // namespace quillo
