// One HTTP or HTTPS GET, bounded in every way a download from the network must be: protocols,
// certificates, redirects, time and size. libcurl on Linux (in the download module, see
// fetch/transfer_module.h), WinHTTP on Windows.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace quillo {

struct TransferLimits {
    long connectSeconds = 10;
    long totalSeconds = 30;
    std::size_t maxBytes = 1024 * 1024;
    long maxRedirects = 5;
};

struct TransferResult {
    bool ok = false;
    std::string body;   // when ok
    std::string error;  // one line, when !ok: the time-out, the size limit, the HTTP status, ...
};

// Sets the transfer up for the process (on Linux: opens the download module and sets libcurl
// up); call it on the main thread before any transfer runs. A set-up that failed is reported by
// the transfers.
void initTransfers();

// Gets `url` (http:// or https:// only; a redirect from https may only go to https),
// verifying certificates, following at most `maxRedirects` redirects, with the program's
// User-Agent. Only a final status of 200 is a success. When `cancel` turns true the transfer
// ends soon with an error.
TransferResult httpGet(const std::string& url, const TransferLimits& limits,
                       const std::atomic<bool>* cancel = nullptr);

}  // namespace quillo
