// Runs the program as a child process and collects what it printed.
#include "tests/app/run_quillo.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/device/png_file.h"
#include "tests/base/process_temp_folder.h"

namespace quillo::test {

// Runs the program through the shell with its output redirected to files, then reads these back
// into a result. Only this function empties a data folder; runScript leaves its contents alone, so
// a second run on the same folder finds what the first one left.
std::filesystem::path freshDataFolder(const std::string& name) {
    const auto folder = processTempFolder("quillo_app_test_") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A final line end adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

RunResult runScript(const std::filesystem::path& dataFolder, const std::string& script,
                    const std::string& options, const std::string& shellPrefix) {
    // The scratch folder lies beside the data folder, "x_run" for "x", so the script and outputs
    // never mix with the program's own files.
    const auto scratch = dataFolder.parent_path() / (dataFolder.filename().string() + "_run");
    std::filesystem::create_directories(scratch);
    writeFile(scratch / "script.txt", script);
    // Paths are quoted against spaces; the prefix and options are not, so the shell splits them
    // into words.
    const std::string command =
        shellPrefix + "'" + QUILLO_PROGRAM + "' --headless --data-dir '" + dataFolder.string() +
        "' --script '" + (scratch / "script.txt").string() + "' " + options + " >'" +
        (scratch / "out.txt").string() + "' 2>'" + (scratch / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    // std::system returns a wait status, not an exit code; -1 marks a shell that did not exit
    // normally.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(scratch / "out.txt");
    result.err = readFile(scratch / "err.txt");
    return result;
}

Picture readPicture(const std::filesystem::path& file) {
    Picture picture;
    platform::readPng(file, picture.width, picture.height, picture.pixels);
    return picture;
}

}  // namespace quillo::test
