// The rates file checked by the loader on a trial copy, then replaced whole.
#include "fetch/rates_writer.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <random>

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

// A folder of this write alone, which only the user can enter (created so, with no moment at
// a wider mode), so that no one else's file or link can stand at the name the new file is
// created under, nor anyone read the trial file. It is held for as long as it exists, so a copy
// starting meanwhile does not take it for a leftover.
std::unique_ptr<WriterHold> makePrivateFolder(const fs::path& folder, fs::path& made) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        made = folder / (kTrialFolderPrefix + std::to_string(random() % 1000000000u));
#ifdef _WIN32
        // A new folder takes the data folder's access rights: the user's own under %APPDATA%.
        std::error_code error;
        if (!fs::create_directory(made, error)) continue;
#else
        if (::mkdir(made.c_str(), 0700) != 0) continue;
#endif
        auto hold = std::make_unique<WriterHold>(made);
        if (hold->held()) return hold;
    }
    return nullptr;
}

// Records the loader's messages: a sound file gives none.
class CountingSink final : public MessageSink {
  public:
    void showMessage(const wchar_t*, const wchar_t*) override { ++shown; }
    int shown = 0;
};

bool readsBackAsWritten(const fs::path& folder, const RatesList& list) {
    auto state = std::make_unique<CalcState>();
    auto units = std::make_unique<UnitCatalog>();
    initUnitCatalog(*units);
    CountingSink sink;
    const CoreContext ctx{folder, &sink};
    if (!loadRates(*state, *units, ctx) || sink.shown != 0) return false;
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

// The text as a rates file of its own in the private folder, read back with the loader.
std::string checkReadBack(const fs::path& privateFolder, const std::string& text,
                          const RatesList& list) {
    std::string reason;
    if (!replaceFile(privateFolder / kRatesFileName, text, &reason)) {
        return std::string("cannot write a trial file in ")
                   .append(utf8::shownPathUtf8(privateFolder)) +
               ": " + reason;
    }
    if (!readsBackAsWritten(privateFolder, list)) {
        return "the written rates do not read back as downloaded";
    }
    return {};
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
    fs::path privateFolder;
    std::unique_ptr<WriterHold> hold = makePrivateFolder(folder, privateFolder);
    if (!hold) {
        return std::string("cannot make a temporary folder in ")
            .append(utf8::shownPathUtf8(folder));
    }
    const std::string fault = checkReadBack(privateFolder, text, list);
    std::error_code error;
    fs::remove_all(privateFolder, error);
    hold.reset();
    if (!fault.empty()) return fault;
    std::string reason;
    if (!replaceFile(folder / kRatesFileName, text, &reason)) {
        return std::string("cannot replace ").append(utf8::shownPathUtf8(folder / kRatesFileName)) +
               ": " + reason;
    }
    return {};
}

}  // namespace quillo
