// The HTTP transfer with WinHTTP, the system's own client on Windows, with the limits of the
// libcurl transfer: http and https only, every hop https once the address is https, at most
// `maxRedirects` redirects (followed here, one by one, so each is checked), the size limit on
// every byte that arrives, certificates verified (WinHTTP's default), and the time limits. The
// blocking calls run on a thread of their own, so that the total time limit and a cancel end
// the transfer for its caller at once, whatever a call waits for.
#include <windows.h>
#include <winhttp.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "base/build_settings.h"
#include "base/quoted_text.h"
#include "fetch/http_transfer.h"
#include "fetch/transfer_texts.h"
#include "text/utf8.h"

namespace quillo {

namespace {

// The longest the caller sleeps in httpGet between two looks at the cancel flag and the deadline;
// a finished transfer wakes it sooner.
constexpr std::chrono::milliseconds kCancelPoll{50};

unsigned char uchar(char c) {
    return static_cast<unsigned char>(c);
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Owns one WinHTTP handle and closes it at the end of its scope. Copying is disabled because two
// owners would close the same handle twice; a null handle is left alone.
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

// A URL split into the pieces that WinHttpConnect and WinHttpOpenRequest take separately.
struct Address {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path;  // with the query
};

// Splits the URL, and is false for a scheme other than http and https or for an empty host.
// Redirect targets pass through it too, so they meet the same rule as the first address.
bool crack(const std::string& url, Address& address) {
    const std::wstring wide = utf8::decode(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks WinHttpCrackUrl to point into the given text instead
    // of copying. The parts are therefore not null-terminated and are valid only while `wide`
    // lives, so they are copied out by length.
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

// A location that names its own scheme ("ftp://...", "file:...", "https://..."): letters,
// digits, "+", "-" and "." after a first letter, then ":".
bool hasScheme(const std::string& location) {
    const std::size_t colon = location.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(uchar(location[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i)
        if (!std::isalnum(uchar(location[i])) && std::strchr("+-.", location[i]) == nullptr)
            return false;
    return true;
}

// Where a redirect leads, from the Location header and the address that answered.
std::string resolveLocation(const Address& from, const std::string& location) {
    if (hasScheme(location)) return location;
    const std::string scheme = from.secure ? "https:" : "http:";
    if (startsWith(location, "//")) return scheme + location;
    std::string origin = scheme + "//" + utf8::encode(from.host) + ":" + std::to_string(from.port);
    if (startsWith(location, "/")) return origin + location;
    const std::string path = utf8::encode(from.path);
    const std::size_t slash = path.find_last_of('/', path.find('?'));
    return origin + path.substr(0, slash == std::string::npos ? 0 : slash + 1) + location;
}

// The outcome of one request. ok means that an answer came in, whatever its status; transfer
// judges the status. body is filled for a 200 only, location for a 3xx only.
struct Hop {
    bool ok = false;
    DWORD status = 0;
    std::string location;  // of a redirect
    std::string body;
    std::string error;
};

// WinHTTP's own error codes have their texts in winhttp.dll, not in the system's table, so both
// are searched. Without a text, the number is shown.
std::string systemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
    // FormatMessageW allocated the buffer, so it is released here once the text has been copied.
    if (text != nullptr) LocalFree(text);
    // System messages end with a full stop and a line break, which would spoil the one-line error.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return message.empty() ? "transfer error " + std::to_string(code) : utf8::encode(message);
}

// A failed call of the transfer in words: the common failures of a download named as a user
// knows them, the others in the system's words.
std::string failureText(DWORD code, const Address& address, const TransferLimits& limits) {
    const std::string host = quotedText(utf8::encode(address.host));
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
            return timeoutText(limits.totalSeconds);
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "the name " + host + " could not be resolved";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "the connection to " + host + " port " + std::to_string(address.port) +
                   " was refused";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "the connection to " + host + " was broken off";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
            return "the certificate of " + host + " is not accepted";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "the answer of " + host + " is not HTTP";
        default:
            return systemText(code);
    }
}

std::string header(HINTERNET request, DWORD which) {
    DWORD size = 0;
    // The first call has no buffer and only learns the size in bytes, terminator included. A
    // missing header leaves the size at 0 and gives an empty text.
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (size == 0) return {};
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    // On success the size no longer counts the terminator, so this cuts it off.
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
        // The body never exceeds the limit, so the difference cannot wrap. With a limit of 1048576
        // and 1040000 bytes held, 8576 more still fit and 8577 do not.
        if (got > limits.maxBytes - hop.body.size()) {
            tooLarge = true;
            // The read itself worked, so this is no failure; getOnce looks at tooLarge before it
            // looks for a system error.
            return true;
        }
        hop.body.append(buffer, got);
    }
}

Hop getOnce(HINTERNET session, const Address& address, const TransferLimits& limits) {
    Hop hop;
    Handle connection(WinHttpConnect(session, address.host.c_str(), address.port, 0));
    if (connection.value == nullptr)
        return (hop.error = failureText(GetLastError(), address, limits), hop);
    Handle request(WinHttpOpenRequest(connection.value, L"GET", address.path.c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      address.secure ? WINHTTP_FLAG_SECURE : 0));
    if (request.value == nullptr)
        return (hop.error = failureText(GetLastError(), address, limits), hop);
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request.value, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                     sizeof noRedirects);
    bool done = WinHttpSendRequest(request.value, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                   WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
                WinHttpReceiveResponse(request.value, nullptr);
    bool tooLarge = false;
    if (done) {
        DWORD status = 0;
        DWORD size = sizeof status;
        WinHttpQueryHeaders(request.value, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        hop.status = status;
        if (status >= 300 && status < 400) {
            hop.location = header(request.value, WINHTTP_QUERY_LOCATION);
        } else if (status == 200) {
            done = readBody(request.value, limits, hop, tooLarge);
        }
    }
    if (tooLarge) return (hop.error = tooLargeText(limits.maxBytes), hop);
    if (!done) return (hop.error = failureText(GetLastError(), address, limits), hop);
    hop.ok = true;
    return hop;
}

// The whole transfer, hop by hop, with blocking calls.
TransferResult transfer(const std::string& url, const TransferLimits& limits) {
    Address address;
    if (!crack(url, address))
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
    for (long redirects = 0;; ++redirects) {
        const Hop hop = getOnce(session.value, address, limits);
        if (!hop.ok) return TransferResult{false, {}, hop.error};
        if (hop.status == 200) return TransferResult{true, hop.body, {}};
        if (hop.status < 300 || hop.status >= 400 || hop.location.empty())
            return TransferResult{false, {}, "HTTP status " + std::to_string(hop.status)};
        if (redirects >= limits.maxRedirects)
            return TransferResult{
                false, {}, "more than " + std::to_string(limits.maxRedirects) + " redirects"};
        Address next;
        const std::string target = resolveLocation(address, hop.location);
        if (!crack(target, next) || (secureOnly && !next.secure))
            return TransferResult{false, {}, refusedRedirectText(target, secureOnly)};
        address = next;
    }
}

// What the transfer's thread hands back.
struct Outcome {
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    TransferResult result;
};

}  // namespace

// There is nothing to prepare for the process here: each transfer opens its own session.
void initTransfers() {}

TransferResult httpGet(const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>* cancel) {
    if (!startsWith(url, "http://") && !startsWith(url, "https://"))
        return TransferResult{false, {}, "only http:// and https:// addresses are fetched"};
    // The blocking calls run on a thread of their own, which ends on its own once they return;
    // this one answers at the time limit or a cancel at once.
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, url, limits] {
        TransferResult result = transfer(url, limits);
        std::lock_guard<std::mutex> hold(outcome->lock);
        outcome->result = std::move(result);
        outcome->finished = true;
        outcome->ended.notify_all();
    }).detach();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.totalSeconds);
    std::unique_lock<std::mutex> hold(outcome->lock);
    while (!outcome->finished) {
        if (cancel != nullptr && cancel->load()) return TransferResult{false, {}, "stopped"};
        if (std::chrono::steady_clock::now() >= deadline)
            return TransferResult{false, {}, timeoutText(limits.totalSeconds)};
        outcome->ended.wait_for(hold, kCancelPoll);
    }
    return std::move(outcome->result);
}

}  // namespace quillo
