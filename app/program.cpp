// A run: data folder, device, resources, script mode, then the entry.
#include "app/program.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/app_shell.h"
#include "app/data_folder.h"
#include "app/script_runner.h"
#include "platform/device.h"
#include "resources/app_resources.h"

namespace quillo {

namespace {

// One copy per data folder: the folder as the file system resolves it, so that two names of one
// folder (a link, a relative name) are one copy.
std::string singleCopyScope(const std::filesystem::path& dataFolder) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(dataFolder, error);
    if (error) resolved = std::filesystem::absolute(dataFolder, error);
    if (error) resolved = dataFolder;
    return resolved.native();
}

bool readScriptText(const std::string& file, std::string& text) {
    if (file.empty() || file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool startDevice(const Options& options, const std::filesystem::path& dataFolder) {
    platform::DeviceOptions device;
    device.backend = options.headless ? platform::Backend::headless : platform::Backend::sdl;
    device.scale = options.scale;
    device.helpFolder = dataFolder;
    // Quitting from outside saves as the close button does.
    device.closeOnStopSignals = true;
    device.singleCopyScope = singleCopyScope(dataFolder);
    if (!platform::deviceStart(device)) return false;
    registerAppResources();
    resetApp(dataFolder);
    return true;
}

int runProgram(const Options& options) {
    const std::filesystem::path folder = chooseDataFolder(options);
    std::string error;
    if (!prepareDataFolder(folder, error)) {
        std::fprintf(stderr, "quillo: %s\n", error.c_str());
        return 1;
    }
    std::string scriptText;
    if (options.headless && !readScriptText(options.scriptFile, scriptText)) {
        std::fprintf(stderr, "quillo: cannot read the script %s\n", options.scriptFile.c_str());
        return 1;
    }
    if (!startDevice(options, folder)) {
        std::fprintf(stderr,
                     "quillo: cannot open a display for the window; use --headless to run "
                     "without one\n");
        return 1;
    }
    if (options.headless) startScript(parseScript(scriptText));
    wchar_t commandLine[] = L"";
    const int code = WinMain(platform::deviceInstance(), nullptr, commandLine, SW_SHOW);
    releaseScreenFont(app().screen);
    platform::deviceStop();
    return code;
}

}  // namespace quillo
