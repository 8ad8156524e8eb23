// The HTTP transfer with WinHTTP, the system's own client on Windows, with the limits of the
// libcurl transfer: http and https only, every hop https once the address is https, at most
// `maxRedirects` redirects (followed here, one by one, so each is checked), the size limit on
// every byte that arrives, certificates verified (WinHTTP's default), and the time limits. The
// blocking calls run on a thread of their own, so that the total time limit and a cancel end
// the transfer for its caller at once, whatever a call waits for.
#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "base/build_settings.h"
#include "fetch/http_transfer.h"
#include "text/utf8.h"

namespace quillo {

namespace {

// The longest the caller sleeps in httpGet between two looks at the cancel flag and the deadline;
// a finished transfer wakes it sooner.
constexpr std::chrono::milliseconds kCancelPoll{50};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Used both when WinHTTP reports a time-out and when httpGet's own deadline passes, so the caller
// reads the same words for either.
std::string timeoutText(const TransferLimits& limits) {
    return "no complete answer within " + std::to_string(limits.totalSeconds) + " s";
}

std::string limitText(std::size_t bytes) {
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes) + " bytes";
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

// Where a redirect leads, from the Location header and the address that answered.
std::string resolveLocation(const Address& from, const std::string& location) {
    if (startsWith(location, "http://") || startsWith(location, "https://")) return location;
    const std::string scheme = from.secure ? "https:" : "http:";
    if (startsWith(location, "//")) return scheme + location;
    // The port is written even when it is the scheme's default, so a redirect on the same server
    // keeps an unusual port.
    std::string origin = scheme + "//" + utf8::encode(from.host) + ":" + std::to_string(from.port);
    if (startsWith(location, "/")) return origin + location;
    const std::string path = utf8::encode(from.path);
    // The last slash is sought before the query, which may hold slashes itself. From "/a/b?x=/c",
    // the location "d" keeps "/a/" and gives "/a/d". Without a '?' the search starts at the end of
    // the path.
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

// Makes one request, without following a redirect. The session is shared between hops, while
// connection and request are opened anew each time and closed in reverse order on return.
Hop getOnce(HINTERNET session, const Address& address, const TransferLimits& limits) {
    Hop hop;
    Handle connection(WinHttpConnect(session, address.host.c_str(), address.port, 0));
    if (connection.value == nullptr) return (hop.error = systemText(GetLastError()), hop);
    Handle request(WinHttpOpenRequest(connection.value, L"GET", address.path.c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      address.secure ? WINHTTP_FLAG_SECURE : 0));
    if (request.value == nullptr) return (hop.error = systemText(GetLastError()), hop);
    // WinHTTP would otherwise follow redirects itself, and transfer could neither count them nor
    // check where they lead.
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request.value, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                     sizeof noRedirects);
    // The && skips waiting for an answer when sending failed, so GetLastError below still belongs
    // to the call that failed.
    bool done = WinHttpSendRequest(request.value, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                   WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
                WinHttpReceiveResponse(request.value, nullptr);
    bool tooLarge = false;
    if (done) {
        DWORD status = 0;
        DWORD size = sizeof status;
        // The number flag makes WinHTTP write a DWORD instead of text.
        WinHttpQueryHeaders(request.value, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        hop.status = status;
        // For statuses outside 3xx and 200 the body is not read; transfer turns them into an error
        // by number.
        if (status >= 300 && status < 400) {
            hop.location = header(request.value, WINHTTP_QUERY_LOCATION);
        } else if (status == 200) {
            done = readBody(request.value, limits, hop, tooLarge);
        }
    }
    if (tooLarge)
        return (hop.error = "the answer is larger than the limit of " + limitText(limits.maxBytes),
                hop);
    if (!done) {
        // Taken before any text is built, since later system calls may overwrite the thread's last
        // error.
        const DWORD failure = GetLastError();
        hop.error = failure == ERROR_WINHTTP_TIMEOUT ? timeoutText(limits) : systemText(failure);
        return hop;
    }
    hop.ok = true;
    return hop;
}

// The whole transfer, hop by hop, with blocking calls.
TransferResult transfer(const std::string& url, const TransferLimits& limits) {
    Address address;
    if (!crack(url, address))
        return TransferResult{false, {}, "only http:// and https:// addresses are fetched"};
    // Fixed before address is replaced by later hops, so an https start demands https of every
    // redirect.
    const bool secureOnly = address.secure;
    const std::wstring agent = L"Quillo/" + utf8::decode(programVersion);
    Handle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.value == nullptr)
        return TransferResult{false, {}, "cannot start a transfer: " + systemText(GetLastError())};
    const int connectMs = static_cast<int>(limits.connectSeconds * 1000);
    const int totalMs = static_cast<int>(limits.totalSeconds * 1000);
    // The order is resolve, connect, send, receive. Each limit holds for a single operation, so
    // many slow reads or several hops can add up to more than totalSeconds; httpGet's deadline
    // bounds the whole for the caller.
    WinHttpSetTimeouts(session.value, connectMs, connectMs, totalMs, totalMs);
    for (long redirects = 0;; ++redirects) {
        const Hop hop = getOnce(session.value, address, limits);
        if (!hop.ok) return TransferResult{false, {}, hop.error};
        if (hop.status == 200) return TransferResult{true, hop.body, {}};
        // A 3xx without a Location cannot be followed and is reported like other statuses, for
        // example "HTTP status 304".
        if (hop.status < 300 || hop.status >= 400 || hop.location.empty())
            return TransferResult{false, {}, "HTTP status " + std::to_string(hop.status)};
        // With a limit of 5, the redirects counted 0 to 4 are followed and the sixth is refused,
        // so at most six requests are made.
        if (redirects >= limits.maxRedirects)
            return TransferResult{
                false, {}, "more than " + std::to_string(limits.maxRedirects) + " redirects"};
        Address next;
        // The location is resolved against the address that answered, so address may only be
        // replaced after this.
        if (!crack(resolveLocation(address, hop.location), next) || (secureOnly && !next.secure))
            return TransferResult{false, {}, "only http:// and https:// addresses are fetched"};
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
    // url and limits are captured by copy because the caller's may be gone while the thread still
    // runs. cancel is not passed on, so after a cancel the request runs to its own end and its
    // result is dropped.
    std::thread([outcome, url, limits] {
        TransferResult result = transfer(url, limits);
        // Locked only after the transfer, so the waiting caller can check cancel and deadline in
        // the meantime.
        std::lock_guard<std::mutex> hold(outcome->lock);
        outcome->result = std::move(result);
        outcome->finished = true;
        outcome->ended.notify_all();
    }).detach();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.totalSeconds);
    std::unique_lock<std::mutex> hold(outcome->lock);
    // finished is tested first, so an answer that is already in wins over a cancel or a deadline
    // reached at the same moment.
    while (!outcome->finished) {
        if (cancel != nullptr && cancel->load()) return TransferResult{false, {}, "stopped"};
        if (std::chrono::steady_clock::now() >= deadline)
            return TransferResult{false, {}, timeoutText(limits)};
        // Waiting releases the lock, without which the thread could not store its result. An early
        // or spurious wake-up only runs the checks again.
        outcome->ended.wait_for(hold, kCancelPoll);
    }
    // The thread does not touch result after setting finished, so it can be moved out instead of
    // copied.
    return std::move(outcome->result);
}

}  // namespace quillo
