// Download (or take the picked file), read, check and write, in that order; the first failure
// ends the fetch.
#include "fetch/fetch_rates.h"

#include <ctime>

#include "base/shown_address.h"
#include "convert/rates_file.h"
#include "fetch/rates_document.h"
#include "fetch/rates_writer.h"
#include "files/regular_file.h"
#include "text/path_text.h"

namespace quillo {

namespace {

constexpr std::size_t kMaxNoteAddressLength = 200;

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &now);  // the C runtime's thread-safe form: arguments the other way round
#else
    gmtime_r(&now, &parts);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

FetchOutcome failed(std::string what) {
    FetchOutcome outcome;
    outcome.message = std::move(what);
    return outcome;
}

// The file's comment names the address, cut so that the download time always fits after it.
std::string noteAddress(const std::string& shown) {
    return shown.size() <= kMaxNoteAddressLength ? shown
                                                 : shown.substr(0, kMaxNoteAddressLength) + "...";
}

bool cancelled(const FetchRequest& request) {
    return request.cancel != nullptr && request.cancel->load();
}

// The checked rates written as the rates file, with `note` as its comment.
FetchOutcome written(const ParsedRates& parsed, const std::filesystem::path& folder,
                     const std::string& source, const std::string& note) {
    if (std::string fault = writeRatesFile(folder, parsed.list, note); !fault.empty())
        return failed(std::move(fault));
    FetchOutcome outcome;
    outcome.ok = true;
    outcome.count = parsed.list.rates.size();
    outcome.date = parsed.list.date;
    outcome.source = source;
    outcome.message = std::to_string(outcome.count) + " rates dated " + outcome.date +
                      " written to " + utf8::shownPathUtf8(folder / kRatesFileName);
    return outcome;
}

// A file's name as one line of a message and of the file's comment: control characters (a
// line break would end the comment) as "?", cut as an address is.
std::string shownFileName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return noteAddress(shown);
}

}  // namespace

FetchOutcome fetchRates(const FetchRequest& request) {
    const std::string address = shownAddress(request.url);
    const TransferResult transfer = httpGet(request.url, request.limits, request.cancel);
    if (!transfer.ok)
        return failed("cannot download the rates from " + address + ": " + transfer.error);
    const ParsedRates parsed = parseRatesDocument(transfer.body, request.cancel);
    // A fetch stopped once the answer was in writes nothing.
    if (cancelled(request))
        return failed("cannot download the rates from " + address + ": stopped");
    if (!parsed.ok) return failed("the rates from " + address + " are not usable: " + parsed.error);
    return written(parsed, request.dataFolder, address,
                   "Rates from " + noteAddress(address) + ", fetched " + utcNow());
}

FetchOutcome importRates(const std::string& name, std::uintmax_t size, std::string_view bytes,
                         const std::filesystem::path& dataFolder) {
    const std::string shown = shownFileName(name);
    if (size > kMaxImportedRatesBytes)
        return failed("cannot import the rates from " + shown + ": " +
                      sizeLimitText(kMaxImportedRatesBytes));
    const ParsedRates parsed = parseRatesDocument(bytes.substr(0, size));
    if (!parsed.ok) return failed("the rates in " + shown + " are not usable: " + parsed.error);
    return written(parsed, dataFolder, shown, "Rates imported from " + shown + ", " + utcNow());
}

}  // namespace quillo
