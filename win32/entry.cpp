// The entry of the Windows program: the wide command line through the program's option
// parser, the data folder, then the program's own start (the handheld's WinMain) and the end
// of the run; or a script run or the command-line fetch. What the command line asks to print
// goes to standard output and error (the parent's console when the program was given no
// handles); a program started with nowhere to print says it in a box.
#include <windows.h>
// After windows.h: the shell's calls build on it.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/rates_download.h"
#include "base/build_settings.h"
#include "linux/options.h"
#include "text/utf8.h"
#include "win32/data_folder.h"
#include "win32/desktop_hooks.h"
#include "win32/script_run.h"
#include "win32/single_copy.h"

namespace quillo {

namespace {

constexpr char kWindowsHelp[] =
    "Usage: quillo [OPTION]...\n"
    "A pocket calculator with a unit converter and a currency converter, on the\n"
    "240 x 320 screen of a pen-driven handheld: in a window, or out of sight from a\n"
    "script.\n"
    "\n"
    "  --data-dir DIR   keep the settings, the rates and the help page in DIR\n"
    "                   (default: %QUILLO_HOME%, else %APPDATA%\\Quillo)\n"
    "  --headless       run the window out of sight, following a script\n"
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
    "script run could not save its settings or its history at the end.\n";

// Where the command line's messages go: standard error or output, else a box.
struct Say {
    bool streams = false;
    void line(const std::string& text, bool error) const {
        if (streams) {
            std::fputs(text.c_str(), error ? stderr : stdout);
            std::fflush(error ? stderr : stdout);
        } else {
            MessageBoxW(nullptr, utf8::decode(text).c_str(), L"Quillo",
                        MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
        }
    }
};

// The arguments as UTF-8, the form the parser reads; false when the line cannot be split.
bool argumentsOf(const wchar_t* commandLine, std::vector<std::string>& arguments) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(commandLine, &count);
    if (wide == nullptr) return false;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8::encode(wide[i]));
    LocalFree(wide);
    return true;
}

}  // namespace

int runWindowsProgram(HINSTANCE instance, int showCommand) {
    const Say say{connectStandardStreams()};
    std::vector<std::string> arguments;
    if (!argumentsOf(GetCommandLineW(), arguments)) arguments = {"quillo"};
    std::string error;
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    const auto options = parseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) {
        say.line("quillo: " + error + "\nTry 'quillo --help' for more information.\n", true);
        return 1;
    }
    // What the Windows program has no use for: its window keeps the handheld's size.
    if (options->scale != 0) {
        say.line("quillo: --scale is not available on Windows\n", true);
        return 1;
    }
    if (options->help) {
        say.line(kWindowsHelp, false);
        return 0;
    }
    if (options->version) {
        say.line(std::string("quillo ") + programVersion + "\n", false);
        return 0;
    }
    if (options->fetchRates) return runWindowsFetchRates(*options);
    if (options->headless) return runWindowsScript(instance, *options);
    const std::filesystem::path folder = chooseWindowsDataFolder(options->dataDir);
    if (!prepareWindowsDataFolder(folder, error)) {
        say.line("quillo: " + error + "\n", true);
        return 1;
    }
    if (!claimDataFolder(folder)) return 0;
    resetApp(folder);
    configureRatesDownload(options->ratesUrl, options->ratesTimeout);
    installDesktopHooks();
    wchar_t commandLine[] = L"";
    const int code = ::WinMain(instance, nullptr, commandLine, showCommand);
    stopRatesDownload();
    releaseScreenFont(app().screen);
    return code;
}

}  // namespace quillo

// The desktop's wide entry (linked with -municode).
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    return quillo::runWindowsProgram(instance, showCommand);
}
