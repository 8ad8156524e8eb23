// Choosing and preparing the data folder on Windows. Everything is wide: the environment, the
// known folder and the names.
#include "win32/data_folder.h"

#include <windows.h>
// After windows.h: the shell's known folders build on it.
#include <knownfolders.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>

#include "base/file_replacement.h"
#include "resources/help_page.h"
#include "resources/resource_ids.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

std::filesystem::path fromEnvironment(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size <= 1) return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return std::filesystem::path(value);
}

// %APPDATA%, or the known folder it names when the variable is missing.
std::filesystem::path roamingAppData() {
    if (auto folder = fromEnvironment(L"APPDATA"); folder.is_absolute()) return folder;
    wchar_t* known = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known)))
        folder = known;
    CoTaskMemFree(known);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

}  // namespace

// Folders from the environment count only when absolute: a relative one would put the settings
// wherever the program happens to be started.
std::filesystem::path chooseWindowsDataFolder(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    if (auto home = fromEnvironment(L"QUILLO_HOME"); home.is_absolute()) return home;
    if (auto appData = roamingAppData(); !appData.empty()) return appData / L"Quillo";
    return {};
}

bool prepareWindowsDataFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder: give --data-dir DIR or set QUILLO_HOME or APPDATA";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot create the data folder " + utf8::pathAsUtf8(folder);
        return false;
    }
    const std::string page = utf8::encode(helpPageText);
    const std::filesystem::path file = folder / kHelpPageFile;
    std::ifstream in(file, std::ios::binary);
    const std::string have{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // A page that cannot be written only leaves Help without a page.
    if (have != page) replaceFile(file, page);
    return true;
}

}  // namespace quillo
