// The rates file's own text format, read strictly: every rate line must hold a code of three
// capital letters and a rate that is wholly a number above 0, where the program's loader
// would quietly skip or cut such a line. What is written from it is then read back by that
// loader before it replaces the rates file.
#include <string>
#include <vector>

#include "base/line_tokens.h"
#include "base/quoted_text.h"
#include "base/wide_line_reader.h"
#include "fetch/rates_document.h"

namespace quillo {

namespace {

// Tokens split at the loader's separators (" ,;-=\t").
std::vector<std::string> tokensOf(std::string_view line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line) {
        if (isTokenSeparator(static_cast<unsigned char>(c))) {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

std::string lineFault(int number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

// One line of the text; an empty text when the line is fine.
std::string readLine(RatesList& list, std::string_view line, int number) {
    if (list.date.empty()) {
        const std::string date(line.substr(0, 10));
        if (!isRatesDate(date) || tokensOf(line.substr(date.size())).size() > 0)
            return lineFault(number, "the first line must be the date, written YYYY-MM-DD");
        list.date = date;
        return {};
    }
    const std::vector<std::string> tokens = tokensOf(line);
    if (!isCurrencyCode(tokens[0]))
        return lineFault(
            number, "the currency code " + quotedText(tokens[0]) + " is not three capital letters");
    if (tokens.size() < 2) return lineFault(number, tokens[0] + " has no rate");
    double rate = 0.0;
    if (const std::string fault = readRate(tokens[1], rate); !fault.empty())
        return lineFault(number,
                         "the rate " + quotedText(tokens[1]) + " of " + tokens[0] + " " + fault);
    if (list.rates.size() >= static_cast<std::size_t>(kMaxFetchedCurrencies))
        return lineFault(number, tooManyCurrencies());
    list.rates.push_back(CurrencyRate{tokens[0], rate});
    return {};
}

}  // namespace

ParsedRates readRatesText(std::string_view text) {
    ParsedRates result;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() >= static_cast<std::size_t>(kLineCapacity))
            return ParsedRates{false, lineFault(number, "longer than 1023 characters"), {}};
        if (line.find('\0') != std::string_view::npos)
            return ParsedRates{false, lineFault(number, "a zero byte"), {}};
        if ((!line.empty() && line[0] == ';') || tokensOf(line).empty()) continue;
        if (std::string fault = readLine(result.list, line, number); !fault.empty())
            return ParsedRates{false, std::move(fault), {}};
    }
    if (result.list.date.empty()) return ParsedRates{false, "no date line YYYY-MM-DD", {}};
    if (result.list.rates.empty())
        return ParsedRates{false, "no currency rates after the date", {}};
    result.ok = true;
    return result;
}

}  // namespace quillo
