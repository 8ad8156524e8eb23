// The web driver: the program in a page. The data folder is /data, kept in the browser's
// storage (IndexedDB) by the page, which fills it before the program starts; the program writes
// it out again whenever it has saved (at Exit, or when the page is hidden). The user never
// sees that path, so messages name the folder in words. The page's own
// address gives the rates' address: the copy of the rates document beside the page. Help opens
// the help page beside the page in a new tab.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/app_shell.h"
#include "app/host_hooks.h"
#include "app/rates_download.h"
#include "linux/resource_registration.h"
#include "platform/device/device.h"
#include "platform/host/host_services.h"
#include "text/path_text.h"
#include "text/utf8.h"

// The page's side (web_driver.js): the data folder written out to the browser's storage, the
// closed screen, and the address of a file beside the page (malloc'ed).
extern "C" {
void quilloStoreDataFolder();
void quilloShowClosed();
char* quilloAddressBesidePage(const char* name);
}

namespace {

constexpr char kDataFolder[] = "/data";
constexpr char kDataFolderInWords[] = "this browser's storage for this site";
constexpr int kRatesTimeoutSeconds = 30;

// The one option the page passes: --rates-url ADDRESS.
std::string ratesUrlOf(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rates-url") == 0) return argv[i + 1];
    return "rates/eurofxref-daily.xml";
}

// The help page is served beside the page, not kept in the data folder: it opens in a new tab.
// Where the browser refuses one (a pop-up blocker), the box gives its address instead, which
// the user can open by hand.
bool openHelpInNewTab(HWND window, const std::filesystem::path& page, const wchar_t* anchor) {
    const std::wstring name = page.filename().wstring();
    if (platform::host::openHelp({}, L"file:" + name + L"#" + anchor, {})) return true;
    char* address = quilloAddressBesidePage(utf8::encode(name).c_str());
    const std::wstring text =
        L"The browser did not open the help page in a new tab.\nThe help page is:\n" +
        (address ? utf8::decode(address) : name);
    std::free(address);
    quillo::showBox(window, quillo::MessageKind::error, L"Help", text.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code error;
    std::filesystem::create_directories(kDataFolder, error);
    utf8::nameFolderInMessages(kDataFolder, kDataFolderInWords);
    platform::DeviceOptions options;
    options.backend = platform::Backend::web;
    options.helpFolder = kDataFolder;
    options.warn = [](const std::string& line) {
        std::fprintf(stderr, "quillo: %s\n", line.c_str());
    };
    options.afterSessionEnd = quilloStoreDataFolder;
    if (!platform::deviceStart(options)) return 1;
    quillo::registerAppResources();
    quillo::hostHooks().openHelp = openHelpInNewTab;
    quillo::resetApp(kDataFolder);
    quillo::configureRatesDownload(ratesUrlOf(argc, argv), kRatesTimeoutSeconds);
    wchar_t commandLine[] = L"";
    const int code = ::WinMain(platform::deviceInstance(), nullptr, commandLine, SW_SHOW);
    quillo::releaseScreenFont(quillo::app().screen);
    platform::deviceStop();
    quilloStoreDataFolder();
    quilloShowClosed();
    return code;
}
