// A downloaded rates document: any bytes read as the central bank's XML or the rates file's
// own text. Either a refusal with a one-line reason, or a checked list whose file the
// program's loader reads back with the same date, codes and rates.
#include <cmath>
#include <memory>
#include <string_view>

#include "base/quoted_text.h"
#include "convert/rates_file.h"
#include "fetch/rates_document.h"
#include "fetch/rates_writer.h"
#include "fuzz/fuzz_support.h"

using namespace quillo;

namespace {

// The fixed words of the longest reason and two quotes of the document, each at most
// kQuotedTextLength characters of up to 4 bytes.
constexpr std::size_t kLongestReason = 120 + 2 * (kQuotedTextLength * 4 + 5);

// A reason is one short line that no text from the document can break, colour or turn: no
// control character (C0, DEL or, in UTF-8, C1), and only short quotes of the document.
void checkRefusal(const ParsedRates& parsed) {
    const std::string& reason = parsed.error;
    fuzz::check(!reason.empty(), "a refusal without a reason");
    fuzz::check(reason.size() <= kLongestReason, "a reason too long for one line");
    for (std::size_t i = 0; i < reason.size(); ++i) {
        const auto byte = static_cast<unsigned char>(reason[i]);
        fuzz::check(byte >= 0x20 && byte != 0x7F, "a control character in a reason");
        const bool c1 = byte == 0xC2 && i + 1 < reason.size() &&
                        static_cast<unsigned char>(reason[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(reason[i + 1]) <= 0x9F;
        fuzz::check(!c1, "a C1 control character in a reason");
    }
}

void checkList(const RatesList& list) {
    fuzz::check(isRatesDate(list.date), "accepted without a date");
    fuzz::check(!list.rates.empty() && list.rates.size() <= 190, "currency count out of range");
    for (std::size_t k = 0; k < list.rates.size(); ++k) {
        fuzz::check(isCurrencyCode(list.rates[k].code), "accepted a bad code");
        fuzz::check(std::isfinite(list.rates[k].rate) && list.rates[k].rate > 0.0,
                    "accepted a bad rate");
        fuzz::check(k == 0 || list.rates[k - 1].code < list.rates[k].code,
                    "codes not sorted or twice");
    }
}

// The file, as written for the list, loaded as the program loads it at start.
void checkWrittenFile(const RatesList& list) {
    static auto calc = std::make_unique<Calculator>();
    *calc = fuzz::calculatorWithDefaultRates();  // first, as its first use writes its own file
    const std::string text = ratesFileText(list, "fuzz");
    fuzz::writeFile(fuzz::dataFolder() / kRatesFileName,
                    reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const int shownBefore = fuzz::sink().shown;
    fuzz::check(loadRates(calc->state, calc->units, fuzz::context()), "the loader refused it");
    fuzz::check(fuzz::sink().shown == shownBefore, "the loader complained");
    fuzz::check(calc->units.unitCount[kCurrencyCategory] == static_cast<int>(list.rates.size()),
                "the loader read another count");
    for (std::size_t k = 0; k < list.rates.size(); ++k) {
        const wchar_t* name = calc->units.unitNames[kFirstCurrencySlot + k];
        for (std::size_t i = 0; i < 3; ++i)
            fuzz::check(name[i] == static_cast<unsigned char>(list.rates[k].code[i]),
                        "the loader read another code");
        fuzz::check(calc->units.unitFactors[kFirstCurrencySlot + k] == list.rates[k].rate,
                    "the loader read another rate");
    }
    for (std::size_t i = 0; i < 10; ++i)
        fuzz::check(calc->state.ratesDate[i] == static_cast<unsigned char>(list.date[i]),
                    "the loader read another date");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const ParsedRates parsed = parseRatesDocument(body);
    if (!parsed.ok) {
        checkRefusal(parsed);
        return 0;
    }
    checkList(parsed.list);
    checkWrittenFile(parsed.list);
    return 0;
}
