// The HTTP transfer with libcurl: the download module's own code, the only code that links libcurl.
#include <curl/curl.h>

#include <memory>

#include "base/build_settings.h"
#include "base/quoted_text.h"
#include "fetch/curl_module.h"
#include "fetch/transfer_texts.h"

namespace quillo {

namespace {

// Runs one HTTP GET through libcurl and hands the result to the program as a table of functions,
// so callers need no libcurl of their own. getWithCurl checks the address, lets setOptions set the
// limits and callbacks, then blocks in curl_easy_perform. While that runs, onBody collects the
// body and onProgress watches the cancel flag, both through one shared Download. A libcurl error
// goes to failureText, which turns the code, the tooLarge flag and the handle's redirect data into
// one line. initCurl must have run before the first transfer.
struct Download {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// The size limit holds for every byte that arrives, whatever the server announced.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& download = *static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    // Subtracting from the limit avoids an overflow in the sum, and cannot wrap because the body
    // never grows past maxBytes. With a limit of 1048576 and 1040000 bytes held, 8576 still fit,
    // so a block of 16384 is refused whole.
    if (bytes > download.maxBytes - download.body.size()) {
        download.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    download.body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& download = *static_cast<Download*>(user);
    // Any value but 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
    // failureText reports as "stopped".
    return download.cancel != nullptr && download.cancel->load() ? 1 : 0;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

void limitProtocols(CURL* curl, bool secureOnly) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: the protocol lists as text
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Once the first address is https, a redirect to http fails with CURLE_UNSUPPORTED_PROTOCOL
    // instead of continuing unencrypted.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secureOnly ? "https" : "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS,
                     secureOnly ? CURLPROTO_HTTPS : CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
}

void setOptions(CURL* curl, const std::string& url, const TransferLimits& limits,
                Download& download, char* errorText, const std::string& agent) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    limitProtocols(curl, startsWith(url, "https://"));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host; VERIFYPEER alone checks only who
    // issued it.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    // Ends the transfer early when the server announces too large a size; onBody covers answers
    // that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    // Every encoding this libcurl can decode is offered; the size limit counts decoded bytes.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // transfers run on a worker thread
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    // libcurl keeps the pointer, not a copy, so the Download must stay in place while the transfer
    // runs.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    // Progress is off by default, and onProgress would then not be called and a cancel would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
}

// A redirect the protocol limits refused: where it led, and why it was not followed.
std::string redirectRefusal(CURL* curl, const std::string& url) {
    const char* target = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &target);
    return refusedRedirectText(target != nullptr ? target : "", startsWith(url, "https://"));
}

// Tells a redirect refused for its protocol from a first address refused for the same reason,
// since libcurl gives both one code.
bool wasRedirected(CURL* curl) {
    long redirects = 0;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
    return redirects > 0;
}

std::string failureText(CURL* curl, const std::string& url, CURLcode code, const Download& download,
                        const TransferLimits& limits, const char* errorText) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return timeoutText(limits.totalSeconds);
        case CURLE_FILESIZE_EXCEEDED:
            return tooLargeText(limits.maxBytes);
        case CURLE_WRITE_ERROR:
            // Only onBody's own refusal means the size limit; another write error gets the
            // library's text below.
            if (download.tooLarge) return tooLargeText(limits.maxBytes);
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            return "more than " + std::to_string(limits.maxRedirects) + " redirects";
        case CURLE_UNSUPPORTED_PROTOCOL:
            if (wasRedirected(curl)) return redirectRefusal(curl, url);
            return "only http:// and https:// addresses are fetched";
        case CURLE_ABORTED_BY_CALLBACK:
            return "stopped";
        default:
            break;
    }
    // The library's line may carry what a server sent (a host name, a header).
    return withoutControlCharacters(*errorText != '\0' ? errorText : curl_easy_strerror(code));
}

bool initCurl() {
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

TransferResult getWithCurl(const std::string& url, const TransferLimits& limits,
                           const std::atomic<bool>* cancel) {
    // libcurl guesses a scheme for an address without one, so a bare "example.org" has to be
    // turned away here.
    if (!startsWith(url, "http://") && !startsWith(url, "https://"))
        return TransferResult{false, {}, "only http:// and https:// addresses are fetched"};
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return TransferResult{false, {}, "cannot start a transfer"};
    Download download;
    download.maxBytes = limits.maxBytes;
    download.cancel = cancel;
    // Starts empty so that failureText can tell whether libcurl wrote a message, and otherwise
    // falls back to the general text for the code.
    char errorText[CURL_ERROR_SIZE] = "";
    const std::string agent = std::string("Quillo/").append(programVersion);
    setOptions(curl.get(), url, limits, download, errorText, agent);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK)
        return TransferResult{
            // The handle must still be open here, because failureText asks it about redirects.
            false, {}, failureText(curl.get(), url, code, download, limits, errorText)};
    long status = 0;
    // With redirects followed, this is the status of the last answer. A 404 counts as a completed
    // transfer for libcurl, so its page is dropped here.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return TransferResult{false, {}, "HTTP status " + std::to_string(status)};
    return TransferResult{true, std::move(download.body), {}};
}

constexpr CurlModule kModule{programVersion, initCurl, getWithCurl};

}  // namespace

}  // namespace quillo

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up by
// name in the loaded module. The table is static and stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const quillo::CurlModule* quilloCurlModule() {
    return &quillo::kModule;
}
