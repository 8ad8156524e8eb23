// The HTTP transfer with WinHTTP, the system's own client on Windows, with the limits of the
// libcurl transfer: http and https only, every hop https once the address is https, at most
// `maxRedirects` redirects (followed here, one by one, so each is checked), the size limit on
// every byte that arrives, certificates verified (WinHTTP's default), and the time limits. A
// watchdog closes the request at the total time limit or when the transfer is cancelled, which
// ends a blocked call at once.
#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/build_settings.h"
#include "fetch/http_transfer.h"
#include "text/utf8.h"

namespace quillo {

namespace {

constexpr std::chrono::milliseconds kCancelPoll{50};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string limitText(std::size_t bytes) {
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes) + " bytes";
}

struct Handle {
    HINTERNET value = nullptr;
    Handle() = default;
    explicit Handle(HINTERNET h) : value(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (value != nullptr) WinHttpCloseHandle(value);
    }
};

struct Address {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // with the query
};

bool crack(const std::string& url, Address& address) {
    const std::wstring wide = utf8::decode(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    address.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    address.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    address.port = parts.nPort;
    address.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    address.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (address.path.empty()) address.path = L"/";
    return !address.host.empty();
}

// Where a redirect leads, from the Location header and the address that answered.
std::string resolveLocation(const Address& from, const std::string& location) {
    if (startsWith(location, "http://") || startsWith(location, "https://")) return location;
    const std::string scheme = from.secure ? "https:" : "http:";
    if (startsWith(location, "//")) return scheme + location;
    std::string origin = scheme + "//" + utf8::encode(from.host) + ":" + std::to_string(from.port);
    if (startsWith(location, "/")) return origin + location;
    const std::string path = utf8::encode(from.path);
    const std::size_t slash = path.find_last_of('/', path.find('?'));
    return origin + path.substr(0, slash == std::string::npos ? 0 : slash + 1) + location;
}

// What the watchdog did, read once it has ended.
struct WatchOutcome {
    bool timedOut = false;
    bool cancelled = false;
};

// The request's watchdog: closes the request when the time is up or the caller cancels.
class Watchdog {
  public:
    Watchdog(HINTERNET request, std::chrono::seconds limit, const std::atomic<bool>* cancel,
             WatchOutcome& outcome)
        : request_(request),
          outcome_(outcome),
          thread_([this, limit, cancel] { watch(limit, cancel); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void watch(std::chrono::seconds limit, const std::atomic<bool>* cancel) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_lock<std::mutex> hold(lock_);
        while (!done_) {
            if (cancel != nullptr && cancel->load()) {
                outcome_.cancelled = true;
            } else if (std::chrono::steady_clock::now() >= deadline) {
                outcome_.timedOut = true;
            }
            if (outcome_.cancelled || outcome_.timedOut) {
                WinHttpCloseHandle(request_);
                return;
            }
            wake_.wait_for(hold, kCancelPoll);
        }
    }

    HINTERNET request_;
    std::mutex lock_;
    std::condition_variable wake_;
    WatchOutcome& outcome_;
    bool done_ = false;
    std::thread thread_;
};

struct Hop {
    bool ok = false;
    DWORD status = 0;
    std::string location;  // of a redirect
    std::string body;
    std::string error;
};

std::string systemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return message.empty() ? "transfer error " + std::to_string(code) : utf8::encode(message);
}

std::string header(HINTERNET request, DWORD which) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (size == 0) return {};
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    value.resize(size / sizeof(wchar_t));
    return utf8::encode(value);
}

// Reads the body into `hop`, stopping past the size limit. False on a failed read.
bool readBody(HINTERNET request, const TransferLimits& limits, Hop& hop, bool& tooLarge) {
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!WinHttpReadData(request, buffer, sizeof buffer, &got)) return false;
        if (got == 0) return true;
        if (got > limits.maxBytes - hop.body.size()) {
            tooLarge = true;
            return true;
        }
        hop.body.append(buffer, got);
    }
}

Hop getOnce(HINTERNET session, const Address& address, const TransferLimits& limits,
            const std::atomic<bool>* cancel, std::chrono::steady_clock::time_point deadline) {
    Hop hop;
    Handle connection(WinHttpConnect(session, address.host.c_str(), address.port, 0));
    if (connection.value == nullptr) return (hop.error = systemText(GetLastError()), hop);
    HINTERNET request = WinHttpOpenRequest(connection.value, L"GET", address.path.c_str(), nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                           address.secure ? WINHTTP_FLAG_SECURE : 0);
    if (request == nullptr) return (hop.error = systemText(GetLastError()), hop);
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
    bool done = false;
    bool tooLarge = false;
    DWORD failure = 0;
    WatchOutcome watched;
    {
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(
            deadline - std::chrono::steady_clock::now() + std::chrono::milliseconds(999));
        Watchdog watchdog(request, std::max(left, std::chrono::seconds(0)), cancel, watched);
        done = WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                  WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
               WinHttpReceiveResponse(request, nullptr);
        if (done) {
            DWORD status = 0;
            DWORD size = sizeof status;
            WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                                WINHTTP_NO_HEADER_INDEX);
            hop.status = status;
            if (status >= 300 && status < 400) {
                hop.location = header(request, WINHTTP_QUERY_LOCATION);
            } else if (status == 200) {
                done = readBody(request, limits, hop, tooLarge);
            }
        }
        if (!done) failure = GetLastError();
    }
    // A request the watchdog closed is not closed again.
    if (watched.cancelled) return (hop.error = "stopped", hop);
    if (watched.timedOut)
        return (
            hop.error = "no complete answer within " + std::to_string(limits.totalSeconds) + " s",
            hop);
    WinHttpCloseHandle(request);
    if (tooLarge)
        return (hop.error = "the answer is larger than the limit of " + limitText(limits.maxBytes),
                hop);
    if (!done) {
        hop.error = failure == ERROR_WINHTTP_TIMEOUT
                        ? "no complete answer within " + std::to_string(limits.totalSeconds) + " s"
                        : systemText(failure);
        return hop;
    }
    hop.ok = true;
    return hop;
}

}  // namespace

void initTransfers() {}

TransferResult httpGet(const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>* cancel) {
    Address address;
    if ((!startsWith(url, "http://") && !startsWith(url, "https://")) || !crack(url, address))
        return TransferResult{false, {}, "only http:// and https:// addresses are fetched"};
    const bool secureOnly = address.secure;
    const std::wstring agent = L"Quillo/" + utf8::decode(programVersion);
    Handle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.value == nullptr)
        return TransferResult{false, {}, "cannot start a transfer: " + systemText(GetLastError())};
    const int connectMs = static_cast<int>(limits.connectSeconds * 1000);
    const int totalMs = static_cast<int>(limits.totalSeconds * 1000);
    WinHttpSetTimeouts(session.value, connectMs, connectMs, totalMs, totalMs);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.totalSeconds);

    std::string current = url;
    for (long redirects = 0;; ++redirects) {
        const Hop hop = getOnce(session.value, address, limits, cancel, deadline);
        if (!hop.ok) return TransferResult{false, {}, hop.error};
        if (hop.status == 200) return TransferResult{true, hop.body, {}};
        if (hop.status < 300 || hop.status >= 400 || hop.location.empty())
            return TransferResult{false, {}, "HTTP status " + std::to_string(hop.status)};
        if (redirects >= limits.maxRedirects)
            return TransferResult{
                false, {}, "more than " + std::to_string(limits.maxRedirects) + " redirects"};
        current = resolveLocation(address, hop.location);
        Address next;
        if (!crack(current, next) || (secureOnly && !next.secure))
            return TransferResult{false, {}, "only http:// and https:// addresses are fetched"};
        address = next;
    }
}

}  // namespace quillo
