// The checks of a fetched rates list.
#include "fetch/rates_list.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/quoted_text.h"

namespace quillo {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Both characters must already be known to be digits: "07" gives 0 * 10 + 7 = 7.
int twoDigits(const std::string& text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The month must be 1 to 12, as it indexes the table. Of the century years only those divisible by
// 400 are leap: February has 29 days in 2000 but 28 in 1900.
int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Digits with at most one point, then an optional exponent with an optional sign (a negative
// one is only read to tell a rate too small to hold from other faults).
bool isPlainDecimal(const std::string& text) {
    std::size_t i = 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Refuses an empty text, a lone "." and an exponent with nothing before it, such as "e5"; ".5"
    // and "5." pass.
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent needs at least one digit, so "1e" and "1e+" end here.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

}  // namespace

bool isRatesDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // The digits are checked before twoDigits does arithmetic on them; positions 4 and 7 hold the
    // dashes.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[i])) return false;
    const int year = twoDigits(text, 0) * 100 + twoDigits(text, 2);
    const int month = twoDigits(text, 5);
    const int day = twoDigits(text, 8);
    // The month's range is tested before daysInMonth is called, which keeps its table index within
    // 0 to 11.
    return year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

bool isCurrencyCode(const std::string& text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string readRate(const std::string& text, double& rate) {
    constexpr char notANumber[] = "is not a number above 0";
    if (!isPlainDecimal(text)) return notANumber;
    // Looks for a nonzero digit before the exponent. A search that finds nothing gives npos, the
    // largest value: "5" compares 0 < npos and is true, "0.0" compares npos < npos and is false,
    // and "0e5" compares 2 < 1 and is false.
    const bool anyDigitAboveZero = text.find_first_of("123456789") < text.find_first_of("eE");
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ptr != text.data() + text.size()) return notANumber;
    // Zero is sorted out before the size checks; otherwise "0" would be reported as too small to
    // hold.
    if (!anyDigitAboveZero) return notANumber;
    constexpr char overflow[] = "is too large: conversions with it would overflow";
    // Out of range is an exponent past what a double holds, either way.
    if (result.ec == std::errc::result_out_of_range)
        return text.find("e-") != std::string::npos || text.find("E-") != std::string::npos
                   ? "is too small to hold"
                   : overflow;
    if (result.ec != std::errc() || !std::isfinite(value)) return notANumber;
    // Below the smallest normal double (about 2.2e-308) a value has lost precision or become zero.
    // This comes before the test for a negative exponent, so "1e-310" is called too small while
    // "1e-5" is not a number here.
    if (value < std::numeric_limits<double>::min()) return "is too small to hold";
    // The loader would take the "-" of a negative exponent as a separator.
    if (text.find("e-") != std::string::npos || text.find("E-") != std::string::npos)
        return notANumber;
    if (value < kSmallestRate) return "is too small: conversions with it would overflow";
    if (value > kLargestRate) return overflow;
    // `rate` is written only on success; after a fault the caller's variable keeps its old value.
    rate = value;
    return {};
}

// The latest date a list may carry: tomorrow (UTC), so that a list dated today anywhere on
// Earth is taken.
std::string latestRatesDate() {
    using namespace std::chrono;
    // The clock is rounded down to the start of the UTC day before one day is added, so the result
    // is a calendar date whatever the time.
    const year_month_day tomorrow{floor<days>(system_clock::now()) + days(1)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(tomorrow.year()),
                  static_cast<unsigned>(tomorrow.month()), static_cast<unsigned>(tomorrow.day()));
    return text;
}

std::string tooManyCurrencies() {
    return "more than " + std::to_string(kMaxFetchedCurrencies) + " currencies";
}

std::string checkRatesList(RatesList& list) {
    // The form is checked first because the next comparison is between texts: only with
    // fixed-width, zero-padded fields is text order also date order, as in "2024-09-30" <
    // "2024-10-01".
    if (!isRatesDate(list.date)) return "no date of the rates (YYYY-MM-DD)";
    if (list.date > latestRatesDate())
        return "the date of the rates, " + list.date + ", is after tomorrow";
    if (list.rates.empty()) return "no currency rates";
    if (list.rates.size() > static_cast<std::size_t>(kMaxFetchedCurrencies))
        return tooManyCurrencies();
    // Sorting puts equal codes next to each other, so the loop finds a repeat by looking at just
    // the entry before. It also means the fault returned is the first in code order, not in the
    // document's order.
    std::sort(list.rates.begin(), list.rates.end(),
              [](const CurrencyRate& a, const CurrencyRate& b) { return a.code < b.code; });
    for (std::size_t i = 0; i < list.rates.size(); ++i) {
        const CurrencyRate& r = list.rates[i];
        if (!isCurrencyCode(r.code))
            return "the currency code " + quotedText(r.code) + " is not three capital letters";
        // Both limits themselves are allowed. The range is written as a negated "within", which a
        // NaN fails too, since its comparisons are false.
        if (!std::isfinite(r.rate) || !(r.rate >= kSmallestRate && r.rate <= kLargestRate))
            return std::string("the rate of ").append(r.code) + " is not within 1e-100 to 1e+100";
        if (i > 0 && list.rates[i - 1].code == r.code)
            return std::string("the currency ").append(r.code) + " is listed twice";
    }
    return {};
}

}  // namespace quillo
