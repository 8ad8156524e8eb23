// Loading and writing the currency rates file, and the messages about it.
#include "convert/rates_file.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <system_error>

#include "base/build_settings.h"
#include "base/fixed_text.h"
#include "base/line_tokens.h"
#include "base/shown_address.h"
#include "base/wide_line_reader.h"
#include "files/file_replacement.h"
#include "text/path_text.h"
#include "text/utf8.h"

namespace quillo {

namespace {

// The address and the path in the messages may be of any length: cut to what fits.
constexpr int kMessageCapacity = 1024;
constexpr std::size_t kRatesDateLength = 10;
constexpr std::size_t kCodeLength = 3;

enum class RatesLoad { completed, fileMissing, fileNotRead, dateRejected };

struct RatesOutcome {
    RatesLoad load = RatesLoad::completed;
    int leftOut = 0;  // rate lines that would have counted, past the last slot
};

std::filesystem::path ratesPath(const CoreContext& ctx) {
    return ctx.dataFolder / kRatesFileName;
}

// The address Download rates fetches from: the run's, else the build's.
std::wstring downloadAddress(const CoreContext& ctx) {
    return ctx.ratesAddress.empty() ? utf8::decode(shownAddress(ratesDownloadUrl))
                                    : ctx.ratesAddress;
}

void showMissingRates(const CoreContext& ctx) {
    wchar_t text[kMessageCapacity] = L"Choose Menu, Download rates, which gets the rates from\n";
    appendTruncated(text, downloadAddress(ctx).c_str());
    appendTruncated(text, L"\nor put a rates file at\n");
    appendTruncated(text, utf8::shownPath(ratesPath(ctx)).c_str());
    showMessage(ctx, MessageKind::warning, L" Missing Currencies", text);
}

void showDefaultRatesNotWritten(const CoreContext& ctx, const std::string& reason) {
    wchar_t text[kMessageCapacity] = L"The default rates could not be written to\n";
    appendTruncated(text, utf8::shownPath(ratesPath(ctx)).c_str());
    appendTruncated(text, L":\n");
    appendTruncated(text, utf8::decode(reason).c_str());
    showMessage(ctx, MessageKind::error, L" Missing Currencies", text);
}

void showRatesNotRead(const CoreContext& ctx, const std::string& reason) {
    const std::wstring text =
        notReadText(ratesPath(ctx), reason, L"Currency has the rates loaded before, if any.");
    showMessage(ctx, MessageKind::error, L" Currencies not read", text.c_str());
}

// The text said after a load that had to leave rates out.
std::wstring leftOutText(int leftOut) {
    return std::to_wstring(leftOut) + (leftOut == 1 ? L" more rate was" : L" more rates were") +
           L" left out: the program holds " + std::to_wstring(kCurrencySlotCount) + L" currencies.";
}

void showRejectedDate(const CoreContext& ctx) {
    showMessage(ctx, MessageKind::warning, L" Format problem: Currencies",
                L"First line must formatted as YYYY-MM-DD. Currency rates are not updated");
}

void showUpdateReport(const CoreContext& ctx, int count, int leftOut) {
    wchar_t text[kMessageCapacity] = {};
    std::swprintf(text, kMessageCapacity, L"%d rates updated from file:\n", count);
    appendTruncated(text, utf8::shownPath(ratesPath(ctx)).c_str());
    if (leftOut > 0) {
        appendTruncated(text, L"\n");
        appendTruncated(text, leftOutText(leftOut).c_str());
    }
    appendTruncated(text, L"\n\nMenu, Download rates gets current ones from\n");
    appendTruncated(text, downloadAddress(ctx).c_str());
    showMessage(ctx, MessageKind::information, L" Currency rates refresh", text);
}

// Lines of fewer than 2 characters (the line feed counted) and comments carry nothing.
bool isSkippedLine(const wchar_t* line) {
    return textLength(line) < 2 || line[0] == L';';
}

// Only the first 3 characters of a code matter, compared case-sensitively; a code that is
// not in the catalogue is shown as itself with "(?)".
void nameCurrency(wchar_t (&name)[kUnitNameCapacity], TextSpan code) {
    if (code.length >= kCodeLength) {
        for (const wchar_t* entry : currencyCatalog) {
            if (std::wmemcmp(entry, code.begin, kCodeLength) == 0) {
                assignText(name, entry);
                return;
            }
        }
    }
    assignText(name, code.begin, code.length < kCodeLength ? code.length : kCodeLength);
    appendText(name, L"\t(?)");
}

// A currency as the selections know it across a reload: the code before the tab of its
// text (at most 3 characters); empty for a slot no load has filled.
struct CurrencyCode {
    wchar_t text[kCodeLength + 1] = {};
};

// Copied by hand: with assignText here the g++ 12 -O3 (Release) build misnamed the loaded
// currencies; it goes away with -fno-ipa-icf, so the compiler's folding of identical
// functions merges two copies that differ.
CurrencyCode codeOfSlot(const UnitCatalog& units, int slot) {
    CurrencyCode code;
    const wchar_t* name = units.unitNames[slot];
    std::size_t n = 0;
    while (n < kCodeLength && name[n] != L'\0' && name[n] != L'\t') {
        code.text[n] = name[n];
        ++n;
    }
    return code;
}

// The codes of the two selections before a load; empty for a selection that names no
// loaded currency.
struct ChosenCurrencies {
    CurrencyCode one;
    CurrencyCode two;
};

CurrencyCode chosenCode(const UnitCatalog& units, std::int32_t unit) {
    if (unit < 0 || unit >= units.unitCount[kCurrencyCategory]) return {};
    return codeOfSlot(units, kFirstCurrencySlot + unit);
}

ChosenCurrencies chosenCurrencies(const CalcState& state, const UnitCatalog& units) {
    return {chosenCode(units, state.unitOne[kCurrencyCategory]),
            chosenCode(units, state.unitTwo[kCurrencyCategory])};
}

bool sameCode(const CurrencyCode& a, const CurrencyCode& b) {
    return std::wcscmp(a.text, b.text) == 0;
}

// After a load the selection names the currency of the same code: at its old position when
// that still holds it (a code listed twice keeps its place), else the first with that code,
// else the first currency. A selection that knew no code stays by position, moved to the
// last currency when beyond them.
void keepSelection(std::int32_t& unit, const CurrencyCode& code, const UnitCatalog& units,
                   int count) {
    if (code.text[0] == L'\0') {
        if (unit >= count) unit = count - 1;
        return;
    }
    if (unit >= 0 && unit < count && sameCode(codeOfSlot(units, kFirstCurrencySlot + unit), code))
        return;
    for (int k = 0; k < count; ++k) {
        if (sameCode(codeOfSlot(units, kFirstCurrencySlot + k), code)) {
            unit = k;
            return;
        }
    }
    unit = 0;
}

// With no currency loaded there is nothing to move to, and the selections name no unit
// until a load brings currencies.
void keepCurrencySelections(CalcState& state, const UnitCatalog& units,
                            const ChosenCurrencies& chosen, int count) {
    if (count == 0) return;
    keepSelection(state.unitOne[kCurrencyCategory], chosen.one, units, count);
    keepSelection(state.unitTwo[kCurrencyCategory], chosen.two, units, count);
}

// The first token of the date line must be a non-zero integer (the year of YYYY-MM-DD);
// the first 10 characters of the whole line become the date.
bool acceptDateLine(CalcState& state, const wchar_t* line) {
    const wchar_t* cursor = line;
    TextSpan first;
    if (!nextToken(cursor, first) || !hasNonZeroInteger(first)) return false;
    assignTruncated(state.ratesDate, line, kRatesDateLength);
    return true;
}

double rateOfLine(const wchar_t* line, TextSpan& code) {
    const wchar_t* cursor = line;
    TextSpan rateToken;
    if (!nextToken(cursor, code)) return -1.0;
    return nextToken(cursor, rateToken) ? leadingDecimal(rateToken) : 0.0;
}

// Puts a code and its rate into the slot of the next currency; true when the rate counts.
// A line that does not count stays in its slot until the next rate line overwrites it.
bool storeRateLine(UnitCatalog& units, int counted, const wchar_t* line) {
    TextSpan code;
    const double rate = rateOfLine(line, code);
    if (rate < 0.0) return false;
    const int slot = kFirstCurrencySlot + counted;
    nameCurrency(units.unitNames[slot], code);
    units.unitFactors[slot] = rate;
    return rate > 0.0;
}

// The date line is the first line that is not skipped, every later one a rate line. Once
// all 190 currency slots hold a counted rate, the rate lines after are only counted.
RatesOutcome readRates(WideLineReader& reader, CalcState& state, UnitCatalog& units,
                       const CoreContext& ctx) {
    const ChosenCurrencies chosen = chosenCurrencies(state, units);
    bool dateSeen = false;
    int counted = 0;
    int leftOut = 0;
    wchar_t line[kLineCapacity];
    while (reader.readLine(line)) {
        if (isSkippedLine(line)) continue;
        if (!dateSeen) {
            if (!acceptDateLine(state, line)) {
                showRejectedDate(ctx);
                return {RatesLoad::dateRejected};
            }
            dateSeen = true;
        } else if (counted < kCurrencySlotCount) {
            if (storeRateLine(units, counted, line)) ++counted;
        } else {
            TextSpan code;
            if (rateOfLine(line, code) > 0.0) ++leftOut;
        }
    }
    units.unitCount[kCurrencyCategory] = counted;
    keepCurrencySelections(state, units, chosen, counted);
    return {RatesLoad::completed, leftOut};
}

RatesOutcome readRatesFile(CalcState& state, UnitCatalog& units, const CoreContext& ctx) {
    WideLineReader reader(ratesPath(ctx), kRatesFileLimit);
    if (!reader.isOpen()) {
        if (reader.problem() != FileProblem::missing) {
            showRatesNotRead(ctx, reader.reason());
            return {RatesLoad::fileNotRead};
        }
        showMissingRates(ctx);
        return {RatesLoad::fileMissing};
    }
    return readRates(reader, state, units, ctx);
}

}  // namespace

bool loadRates(CalcState& state, UnitCatalog& units, const CoreContext& ctx) {
    return readRatesFile(state, units, ctx).load == RatesLoad::completed;
}

bool loadRatesText(std::string_view text, CalcState& state, UnitCatalog& units,
                   const CoreContext& ctx) {
    WideLineReader reader(text);
    return readRates(reader, state, units, ctx).load == RatesLoad::completed;
}

bool writeDefaultRates(const CoreContext& ctx, std::string* reason) {
    // Written whole or not at all: a full disk must not leave an empty file that every later
    // start would accept.
    return replaceFile(ratesPath(ctx), "2006-11-11\nDEM 1.95583\nEUR 1\nFRF 6.55957\nUSD 1.2864\n",
                       reason);
}

void loadRatesAtStartup(CalcState& state, UnitCatalog& units, const CoreContext& ctx) {
    const RatesOutcome outcome = readRatesFile(state, units, ctx);
    if (outcome.leftOut > 0) {
        const std::wstring text =
            utf8::shownPath(ratesPath(ctx)) + L":\n" + leftOutText(outcome.leftOut);
        showMessage(ctx, MessageKind::warning, L" Currencies left out", text.c_str());
    }
    if (outcome.load != RatesLoad::fileMissing) return;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(ratesPath(ctx), error))) return;
    // The missing file has been reported; a default file that cannot be written says why,
    // instead of a second report of the missing file.
    std::string reason;
    if (!writeDefaultRates(ctx, &reason)) return showDefaultRatesNotWritten(ctx, reason);
    loadRates(state, units, ctx);
}

bool updateRates(CalcState& state, UnitCatalog& units, const CoreContext& ctx) {
    const RatesOutcome outcome = readRatesFile(state, units, ctx);
    if (outcome.load != RatesLoad::completed) return false;
    showUpdateReport(ctx, units.unitCount[kCurrencyCategory], outcome.leftOut);
    return true;
}

}  // namespace quillo
