// Telling the two formats apart, then the checks shared by both.
#include "fetch/rates_document.h"

namespace quillo {

namespace {

std::string_view withoutByteOrderMark(std::string_view body) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // A body shorter than three bytes gives a shorter substr, which compares unequal, so it is
    // kept whole.
    if (body.substr(0, bom.size()) == bom) body.remove_prefix(bom.size());
    return body;
}

bool looksLikeXml(std::string_view body) {
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && body[first] == '<';
}

}  // namespace

ParsedRates parseRatesDocument(std::string_view body, const std::atomic<bool>* cancel) {
    body = withoutByteOrderMark(body);
    // Only the XML reader takes `cancel`; the text is read to its end regardless.
    ParsedRates parsed = looksLikeXml(body) ? readEcbDocument(body, cancel) : readRatesText(body);
    if (!parsed.ok) return parsed;
    // The check also sorts the list in place, so it must run before the list is handed out in code
    // order.
    if (std::string fault = checkRatesList(parsed.list); !fault.empty()) {
        parsed.ok = false;
        parsed.error = std::move(fault);
    }
    return parsed;
}

}  // namespace quillo
