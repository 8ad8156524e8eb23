// A list of currency rates taken from a downloaded document, and the checks it must pass
// before it may replace the rates file.
#pragma once

#include <string>
#include <vector>

#include "convert/unit_catalog.h"

namespace quillo {

// A document may list at most as many currencies as there are currency slots.
inline constexpr int kMaxFetchedCurrencies = kCurrencySlotCount;
// The fault of a document that lists more.
std::string tooManyCurrencies();

struct CurrencyRate {
    std::string code;   // three capital letters
    double rate = 0.0;  // units of this currency per unit of the reference currency
};

struct RatesList {
    std::string date;  // YYYY-MM-DD
    std::vector<CurrencyRate> rates;
};

// True for a date written YYYY-MM-DD that is a day of the calendar (Gregorian, leap years
// included) in a year other than 0000.
bool isRatesDate(const std::string& text);
// True for exactly three letters A to Z.
bool isCurrencyCode(const std::string& text);
// Reads a whole text as a plain decimal number (digits, an optional point, an optional
// exponent "e+NN", "eNN" or "e-NN") into `rate`. Returns what is wrong with it as the end of a
// line ("is not a number above 0", "is too small to hold", "is too large: conversions with it
// would overflow"), or an empty text for a rate between kSmallestRate and kLargestRate.
std::string readRate(const std::string& text, double& rate);

// Rates outside these make conversions overflow or vanish: any value the display can show,
// converted between two such rates, stays a finite number.
inline constexpr double kSmallestRate = 1e-100;
inline constexpr double kLargestRate = 1e100;

// Sorts the rates by code and checks the whole list: a date no later than tomorrow (UTC), 1 to
// 190 currencies, every code three capital letters, every rate within the limits above, no
// code twice. Returns the first
// fault as one line, or an empty text when the list is sound.
std::string checkRatesList(RatesList& list);

}  // namespace quillo
