// Download, read, check and write, in that order; the first failure ends the fetch.
#include "fetch/fetch_rates.h"

#include <ctime>

#include "convert/rates_file.h"
#include "fetch/rates_document.h"
#include "fetch/rates_writer.h"

namespace quillo {

namespace {

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

FetchOutcome failed(std::string what) {
    return FetchOutcome{false, std::move(what)};
}

}  // namespace

FetchOutcome fetchRates(const FetchRequest& request) {
    const TransferResult transfer = httpGet(request.url, request.limits, request.cancel);
    if (!transfer.ok)
        return failed("cannot download the rates from " + request.url + ": " + transfer.error);
    const ParsedRates parsed = parseRatesDocument(transfer.body);
    if (!parsed.ok)
        return failed("the rates from " + request.url + " are not usable: " + parsed.error);
    const std::string note = "Rates from " + request.url + ", fetched " + utcNow();
    if (std::string fault = writeRatesFile(request.dataFolder, parsed.list, note); !fault.empty())
        return failed(std::move(fault));
    const std::filesystem::path file = request.dataFolder / kRatesFileName;
    return FetchOutcome{true, std::to_string(parsed.list.rates.size()) + " rates dated " +
                                  parsed.list.date + " written to " + file.string()};
}

}  // namespace quillo
