// Host services in a web page. Each tab is a device of its own: there is no endpoint to publish
// or find, and no stop signal reaches a page (the page being hidden is what takes their place:
// the web backend tells the program that the session ends). Help opens the help page served
// beside the page in a new tab.
#include "platform/host/host_services.h"

// Opens `page` (a file name beside the page, with its anchor) in a new tab (web_page.js).
extern "C" int quilloOpenPage(const char* page);

namespace platform::host {

namespace {

bool plainName(std::wstring_view name) {
    if (name.empty() || name.size() > 255 || name.front() == L'-') return false;
    if (name.find(L"..") != std::wstring_view::npos) return false;
    for (wchar_t c : name) {
        const bool letterOrDigit =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit && c != L'.' && c != L'_' && c != L'-' && c != L'+') return false;
    }
    return true;
}

bool plainAnchor(std::wstring_view anchor) {
    for (wchar_t c : anchor) {
        const bool letterOrDigit =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
        if (!letterOrDigit && c != L'_' && c != L'-' && c != L'.') return false;
    }
    return true;
}

}  // namespace

bool publishEndpoint(std::string_view, std::string*) {
    return true;
}
bool findEndpoint(std::string_view) {
    return false;
}
bool requestRaise(std::string_view) {
    return false;
}
int endpointFd() {
    return -1;
}
bool pollRaiseRequest() {
    return false;
}
void unpublishEndpoint() {}

bool catchStopSignals() {
    return true;
}
int stopSignalFd() {
    return -1;
}
bool takeStopSignal() {
    return false;
}

void refuseUnnamedSessionBus() {}
std::vector<char*> environmentForChildren() {
    return {nullptr};
}

// The tab opens or not at once: a started launch is already shown.
std::optional<HelpLaunch> openHelp(const std::filesystem::path&, std::wstring_view commandLine,
                                   std::string_view) {
    constexpr std::wstring_view kScheme = L"file:";
    if (commandLine.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    const std::wstring_view page = commandLine.substr(kScheme.size());
    const std::size_t hash = page.find(L'#');
    const std::wstring_view name = page.substr(0, hash);
    const std::wstring_view anchor =
        hash == std::wstring_view::npos ? std::wstring_view() : page.substr(hash + 1);
    if (!plainName(name) || !plainAnchor(anchor)) return std::nullopt;
    const std::string address(page.begin(), page.end());  // plain ASCII, checked above
    if (quilloOpenPage(address.c_str()) == 0) return std::nullopt;
    return HelpLaunch{};
}

HelpVerdict awaitHelpVerdict(HelpLaunch&, int) {
    return HelpVerdict::shown;
}

}  // namespace platform::host
