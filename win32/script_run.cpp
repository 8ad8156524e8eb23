// Script mode and the command-line fetch on Windows. The run's windows are made on a desktop
// of its own, which no user sees and on which no other copy of the program is found.
#include "win32/script_run.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_shell.h"
#include "app/rates_download.h"
#include "fetch/fetch_rates.h"
#include "fetch/http_transfer.h"
#include "linux/options.h"
#include "linux/script_host.h"
#include "linux/script_runner.h"
#include "text/path_text.h"
#include "win32/data_folder.h"

namespace quillo {

namespace {

bool hasHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The script's descriptor: standard input for "-" or no name, else the file; -1 with the
// reason when it cannot be read.
int openScript(const std::string& file, std::string& error) {
    if (file.empty() || file == "-") return _fileno(stdin);
    const std::wstring name = utf8::pathFromUtf8(file).wstring();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "it is a folder";
        return -1;
    }
    const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) error = std::strerror(errno);
    return fd;
}

// A desktop named for the process; null when none can be made (the run then stays on the
// current one, its window off the visible desktop).
HDESK scriptDesktop() {
    const std::wstring name = L"Quillo.Script." + std::to_wstring(GetCurrentProcessId());
    HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop != nullptr && !SetThreadDesktop(desktop)) {
        CloseDesktop(desktop);
        return nullptr;
    }
    return desktop;
}

}  // namespace

bool connectStandardStreams() {
    struct Stream {
        DWORD handle;
        FILE* file;
        const char* device;
        const char* mode;
        bool missing;
    };
    Stream streams[] = {{STD_INPUT_HANDLE, stdin, "CONIN$", "r", false},
                        {STD_OUTPUT_HANDLE, stdout, "CONOUT$", "w", false},
                        {STD_ERROR_HANDLE, stderr, "CONOUT$", "w", false}};
    bool anyMissing = false;
    for (Stream& stream : streams)
        anyMissing |= stream.missing = !hasHandle(stream.handle);
    // The streams the C library set up for handles it was not given lead nowhere: they are
    // opened again on the parent's console.
    if (anyMissing && AttachConsole(ATTACH_PARENT_PROCESS)) {
        for (Stream& stream : streams)
            if (stream.missing)
                stream.missing = std::freopen(stream.device, stream.mode, stream.file) == nullptr;
    }
    for (const Stream& stream : streams)
        if (!stream.missing) _setmode(_fileno(stream.file), _O_BINARY);
    return !streams[2].missing;
}

int runWindowsScript(HINSTANCE instance, const Options& options) {
    std::string error;
    const std::filesystem::path folder = chooseWindowsDataFolder(options.dataDir);
    if (!prepareWindowsDataFolder(folder, error)) {
        std::fprintf(stderr, "quillo: %s\n", error.c_str());
        return 1;
    }
    const int script = openScript(options.scriptFile, error);
    if (script < 0) {
        std::fprintf(stderr, "quillo: cannot read the script %s: %s\n", options.scriptFile.c_str(),
                     error.c_str());
        return 1;
    }
    HDESK desktop = scriptDesktop();
    resetApp(folder);
    configureRatesDownload(options.ratesUrl, options.ratesTimeout);
    startScript(script);
    if (desktop == nullptr) keepScriptWindowOffScreen();
    wchar_t commandLine[] = L"";
    // Shown, not activated: a window that is not shown is never painted, and a script acts on
    // what the program painted (the keypad's layout comes from the paint).
    const int code = ::WinMain(instance, nullptr, commandLine, SW_SHOWNOACTIVATE);
    script_host::stopBeforeExit();
    stopRatesDownload();
    releaseScreenFont(app().screen);
    if (script != _fileno(stdin)) _close(script);
    if (desktop != nullptr) CloseDesktop(desktop);
    // A script's caller learns from the status that the settings were not saved.
    const bool notSaved = app().settingsNotSaved || app().historyNotSaved;
    return code == 0 && notSaved ? kSettingsNotSavedExitCode : code;
}

int runWindowsFetchRates(const Options& options) {
    std::string error;
    const std::filesystem::path folder = chooseWindowsDataFolder(options.dataDir);
    if (!prepareWindowsDataFolder(folder, error)) {
        std::fprintf(stderr, "quillo: %s\n", error.c_str());
        return 1;
    }
    configureRatesDownload(options.ratesUrl, options.ratesTimeout);
    initTransfers();
    const FetchOutcome outcome = fetchRates(ratesRequest(folder));
    std::fprintf(outcome.ok ? stdout : stderr, outcome.ok ? "%s\n" : "quillo: %s\n",
                 outcome.message.c_str());
    return outcome.ok ? 0 : 1;
}

}  // namespace quillo
