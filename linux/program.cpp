// A run: data folder, device, resources, script mode, then the entry.
#include "linux/program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/app_shell.h"
#include "app/help_viewer.h"
#include "app/rates_download.h"
#include "base/build_settings.h"
#include "base/quoted_text.h"
#include "linux/data_folder.h"
#include "linux/resource_registration.h"
#include "linux/script_runner.h"
#include "linux/user_folders.h"
#include "linux/window_state.h"
#include "platform/device/device.h"
#include "platform/host/host_services.h"
#include "text/path_text.h"

namespace quillo {

namespace {

// One copy per data folder: the folder as the file system resolves it, so that two names of one
// folder (a link, a relative name) are one copy.
std::string singleCopyScope(const std::filesystem::path& dataFolder) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(dataFolder, error);
    if (error) resolved = std::filesystem::absolute(dataFolder, error);
    if (error) resolved = dataFolder;
    return resolved.native();  // a name for the lock, not a message: the bytes themselves
}

// The script's descriptor: standard input for "-" or no name, else a file or a pipe. A folder or
// a device is refused before anything starts, with the reason in `error`.
int openScript(const std::string& file, std::string& error) {
    if (file.empty() || file == "-") return STDIN_FILENO;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "it is a folder";
        return -1;
    }
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        error = "it is not a file";
        return -1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) error = std::strerror(errno);
    return fd;
}

// The window's place at the close, for the next start; a window that is gone keeps the last.
void saveWindowPlace() {
    const std::filesystem::path file = windowStateFile();
    const std::optional<platform::WindowPlace> place = platform::deviceWindowPlace();
    std::string reason;
    if (file.empty() || !place) return;
    if (!writeWindowState(file, *place, reason))
        std::fprintf(stderr, "quillo: the window's place could not be saved to %s: %s\n",
                     utf8::shownPathUtf8(file).c_str(), reason.c_str());
}

// The state and the cache folder hold one file each, written as every file is: what a write
// killed part way left there goes too.
void removeUserFolderLeftovers(const timespec& since) {
    if (const std::filesystem::path state = userStateFolder(); !state.empty())
        removeLeftoversOf(state, {kWindowStateFileName}, since);
    if (const std::filesystem::path cache = userCacheFolder(); !cache.empty())
        removeLeftoversOf(cache, {kFontCacheFileName}, since);
}

// A video driver the user named is the likely reason, and is named too.
void sayNoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != '\0') {
        std::fprintf(stderr,
                     "quillo: cannot open a window with the video driver SDL_VIDEODRIVER=%s; "
                     "unset it to let SDL choose, or use --headless to run without a window\n",
                     quotedText(driver).c_str());
        return;
    }
    std::fprintf(stderr,
                 "quillo: cannot open a display for the window; use --headless to run without "
                 "one\n");
}

}  // namespace

std::vector<std::filesystem::path> moduleFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) folders.push_back(self.parent_path());
    folders.push_back(QUILLO_INSTALLED_MODULE_DIR);
    return folders;
}

platform::DeviceOptions deviceOptionsFor(const Options& options,
                                         const std::filesystem::path& dataFolder) {
    platform::DeviceOptions device;
    device.backend = options.headless ? platform::Backend::headless : platform::Backend::sdl;
    device.scale = options.scale;
    device.helpFolder = dataFolder;
    device.windowClass = desktopAppId;
    // The keyboard map takes plain characters only: none comes from a dead key or the Compose
    // key on any layout.
    device.composedText = false;
    // Quitting from outside saves as the close button does.
    device.closeOnStopSignals = true;
    device.singleCopyScope = singleCopyScope(dataFolder);
    if (!options.headless) {
        std::string problem;
        device.windowPlace = readWindowState(windowStateFile(), &problem);
        if (!problem.empty()) std::fprintf(stderr, "quillo: %s\n", problem.c_str());
    }
    device.moduleFolders = moduleFolders();
    device.fontCacheFile = fontCacheFile();
    device.warn = [](const std::string& line) {
        std::fprintf(stderr, "quillo: %s\n", line.c_str());
    };
    return device;
}

bool startDevice(const Options& options, const std::filesystem::path& dataFolder) {
    return startDevice(deviceOptionsFor(options, dataFolder), options, dataFolder);
}

bool startDevice(const platform::DeviceOptions& device, const Options& options,
                 const std::filesystem::path& dataFolder) {
    if (!platform::deviceStart(device)) return false;
    const int shown = static_cast<int>(platform::deviceOutputScale());
    if (!options.headless && options.scale > shown)
        std::fprintf(stderr, "quillo: --scale %d does not fit the display; using --scale %d\n",
                     options.scale, shown);
    registerAppResources();
    resetApp(dataFolder);
    return true;
}

int runProgram(const Options& options) {
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    const std::filesystem::path folder = dataFolderOfRun(options);
    if (!prepareDataFolderForRun(folder)) return 1;
    removeUserFolderLeftovers(start);
    std::string error;
    int script = -1;
    if (options.headless && (script = openScript(options.scriptFile, error)) < 0) {
        std::fprintf(stderr, "quillo: cannot read the script %s: %s\n", options.scriptFile.c_str(),
                     error.c_str());
        return 1;
    }
    if (!startDevice(options, folder)) {
        // Without its backend module the device's warning line has said why.
        if (platform::deviceStartFailure() == platform::StartFailure::noDisplay) sayNoDisplay();
        return 1;
    }
    configureRatesDownload(options.ratesUrl, options.ratesTimeout);
    if (options.headless) startScript(script, platform::host::stopSignalFd());
    wchar_t commandLine[] = L"";
    const int code = ::WinMain(platform::deviceInstance(), nullptr, commandLine, SW_SHOW);
    saveWindowPlace();
    stopRatesDownload();
    stopHelpViewers();
    releaseScreenFont(app().screen);
    platform::deviceStop();
    if (script > STDIN_FILENO) ::close(script);
    // A window's user was shown the box; a script's caller learns it from the status.
    const bool notSaved = options.headless && (app().settingsNotSaved || app().historyNotSaved);
    return code == 0 && notSaved ? kSettingsNotSavedExitCode : code;
}

}  // namespace quillo
