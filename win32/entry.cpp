// The entry of the Windows program: the wide command line through the program's option
// parser, the data folder, then the program's own start (the handheld's WinMain) and the end
// of the run. The program has no console: what the Linux program prints goes into a box.
#include <windows.h>
// After windows.h: the shell's calls build on it.
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/rates_download.h"
#include "base/build_settings.h"
#include "linux/options.h"
#include "text/utf8.h"
#include "win32/data_folder.h"
#include "win32/desktop_hooks.h"
#include "win32/single_copy.h"

namespace quillo {

namespace {

// What the Windows program takes; the others belong to the Linux program's script mode, its
// window scale and its console.
constexpr const char* kLinuxOnlyOptions[] = {"--headless", "--script", "--scale", "--fetch-rates"};

constexpr wchar_t kWindowsHelp[] =
    L"Usage: quillo [OPTION]...\n"
    L"A pocket calculator with a unit converter and a currency converter, on the 240 x 320 "
    L"screen of a pen-driven handheld.\n\n"
    L"--data-dir DIR\tkeep the settings, the rates and the help page in DIR (default: "
    L"%QUILLO_HOME%, else %APPDATA%\\Quillo)\n"
    L"--rates-url URL\ttake the rates from URL instead of the European Central Bank's daily "
    L"reference rates (for Menu, Download rates)\n"
    L"--rates-timeout SECONDS\tgive a rates download at most SECONDS in all, 1 to 600 "
    L"(default 30)\n"
    L"--help\tshow this help\n"
    L"--version\tshow the version\n";

void showBox(const std::wstring& text, UINT icon) {
    MessageBoxW(nullptr, text.c_str(), L"Quillo", MB_OK | icon);
}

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

std::string refusedOption(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i)
        for (const char* option : kLinuxOnlyOptions)
            if (arguments[i] == option) return arguments[i];
    return {};
}

}  // namespace

int runWindowsProgram(HINSTANCE instance, int showCommand) {
    std::vector<std::string> arguments;
    if (!argumentsOf(GetCommandLineW(), arguments)) arguments = {"quillo"};
    std::string error;
    if (const std::string refused = refusedOption(arguments); !refused.empty()) {
        showBox(utf8::decode(refused + " is not available on Windows"), MB_ICONERROR);
        return 1;
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    const auto options = parseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) {
        showBox(utf8::decode(error) + L"\n\n" + kWindowsHelp, MB_ICONERROR);
        return 1;
    }
    if (options->help) {
        showBox(kWindowsHelp, MB_ICONINFORMATION);
        return 0;
    }
    if (options->version) {
        showBox(L"quillo " + utf8::decode(programVersion), MB_ICONINFORMATION);
        return 0;
    }
    const std::filesystem::path folder = chooseWindowsDataFolder(options->dataDir);
    if (!prepareWindowsDataFolder(folder, error)) {
        showBox(utf8::decode(error), MB_ICONERROR);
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
