// The rates file's text checked by the program's loader in memory, then the file replaced
// whole, once.
#include "fetch/rates_writer.h"

#include <charconv>
#include <memory>

#include "base/calc_state.h"
#include "base/core_context.h"
#include "convert/rates_file.h"
#include "files/file_replacement.h"
#include "text/path_text.h"

namespace quillo {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNoteLength = 300;

// The shortest text that reads back as the rate. Below 1 the fixed form: an exponent there
// would be negative, and the loader takes its "-" as a separator. From 1 on the shorter of the
// fixed and the scientific form ("1e+300", not 301 digits), whose exponent is never negative.
std::string rateText(double rate) {
    char buffer[512];
    const auto result =
        rate < 1.0 ? std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed)
                   : std::to_chars(buffer, buffer + sizeof buffer, rate);
    return std::string(buffer, result.ptr);
}

// Records the loader's messages: a sound file gives none.
class CountingSink final : public MessageSink {
  public:
    void showMessage(MessageKind, const wchar_t*, const wchar_t*) override { ++shown; }
    int shown = 0;
};

// The text read by the program's own loader gives the same date, codes and rates, and no
// message.
bool readsBackAsWritten(const std::string& text, const fs::path& folder, const RatesList& list) {
    auto state = std::make_unique<CalcState>();
    auto units = std::make_unique<UnitCatalog>();
    initUnitCatalog(*units);
    CountingSink sink;
    const CoreContext ctx{folder, &sink};
    if (!loadRatesText(text, *state, *units, ctx) || sink.shown != 0) return false;
    if (units->unitCount[kCurrencyCategory] != static_cast<int>(list.rates.size())) return false;
    for (std::size_t i = 0; i < list.date.size(); ++i)
        if (state->ratesDate[i] != static_cast<unsigned char>(list.date[i])) return false;
    for (std::size_t k = 0; k < list.rates.size(); ++k) {
        const wchar_t* name = units->unitNames[kFirstCurrencySlot + k];
        const std::string& code = list.rates[k].code;
        for (std::size_t i = 0; i < code.size(); ++i)
            if (name[i] != static_cast<unsigned char>(code[i])) return false;
        if (units->unitFactors[kFirstCurrencySlot + k] != list.rates[k].rate) return false;
    }
    return true;
}

}  // namespace

bool isTrialFolderLeftover(std::string_view name) {
    const std::string_view prefix = kTrialFolderPrefix;
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) return false;
    for (char c : name.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::string ratesFileText(const RatesList& list, const std::string& note) {
    // The comment stays one printable ASCII line, well within the loader's 1023 characters: a
    // longer line would be read in pieces and its second piece taken as the date line.
    std::string comment = note.substr(0, kMaxNoteLength);
    for (char& c : comment)
        if (c < ' ' || c > '~') c = '?';
    std::string text = "; " + comment + "\n" + list.date + "\n";
    for (const CurrencyRate& r : list.rates)
        text.append(r.code).append(" ").append(rateText(r.rate)).append("\n");
    return text;
}

std::string writeRatesFile(const fs::path& folder, const RatesList& list, const std::string& note) {
    const std::string text = ratesFileText(list, note);
    if (!readsBackAsWritten(text, folder, list))
        return "the written rates do not read back as downloaded";
    std::string reason;
    if (!replaceFile(folder / kRatesFileName, text, &reason)) {
        return std::string("cannot replace ").append(utf8::shownPathUtf8(folder / kRatesFileName)) +
               ": " + reason;
    }
    return {};
}

}  // namespace quillo
