// Runs the built program headless with a script and a fresh data folder, for end-to-end tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillo::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A data folder of its own under the test's temporary directory, empty.
std::filesystem::path freshDataFolder(const std::string& name);

// `options` are more command-line options, e.g. "--scale 2"; `shellPrefix` runs in the shell
// before the program, e.g. to set a limit it inherits.
RunResult runScript(const std::filesystem::path& dataFolder, const std::string& script,
                    const std::string& options = "", const std::string& shellPrefix = "");

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& text);
std::vector<std::string> lines(const std::string& text);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00BBGGRR
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Picture readPicture(const std::filesystem::path& file);

}  // namespace quillo::test
