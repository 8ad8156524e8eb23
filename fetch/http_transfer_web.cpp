// The transfer in a web page: the page's own fetch(), awaited while the program is suspended
// (Asyncify), so a download needs no thread. The browser sets the rules of the way there
// (certificates, redirects, which other sites may be read); the limits of time and size are
// ours, and a failure is said in words: offline or blocked, the HTTP status, too large, too
// slow.
#include <cstdlib>
#include <string>

#include "fetch/http_transfer.h"

// Gets `url` with the page's fetch() (http_transfer_web.js): a malloc'ed UTF-8 text, "ok\n"
// and the body, or "error\n" and one line. Suspends the program until the answer is in.
extern "C" char* quilloFetch(const char* url, int totalSeconds, int maxBytes);

namespace quillo {

void initTransfers() {}

TransferResult httpGet(const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>*) {
    char* text = quilloFetch(url.c_str(), static_cast<int>(limits.totalSeconds),
                             static_cast<int>(limits.maxBytes));
    const std::string answer = text ? text : "error\nthe page could not start a download";
    std::free(text);
    TransferResult result;
    const std::size_t lineEnd = answer.find('\n');
    const std::string rest = lineEnd == std::string::npos ? "" : answer.substr(lineEnd + 1);
    result.ok = answer.compare(0, lineEnd, "ok") == 0;
    (result.ok ? result.body : result.error) = rest;
    return result;
}

}  // namespace quillo
