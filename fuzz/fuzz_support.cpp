// The data folder, the checking message sink and the state invariants of the harnesses.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <system_error>

#include "convert/rates_file.h"
#include "engine/fixed_text.h"

namespace quillo::fuzz {

namespace {

std::filesystem::path folderRoot() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

void removeDataFolder() {
    std::error_code error;
    std::filesystem::remove_all(dataFolder(), error);
}

template <typename CharT, std::size_t N>
bool terminated(const CharT (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (text[i] == CharT(0)) return true;
    }
    return false;
}

}  // namespace

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void CheckingSink::showMessage(const wchar_t* title, const wchar_t* text) {
    check(title != nullptr && text != nullptr, "message without title or text");
    check(std::wcslen(title) > 0 && std::wcslen(title) < 256, "message title empty or too long");
    check(std::wcslen(text) > 0 && std::wcslen(text) < 1024, "message text empty or too long");
    ++shown;
}

const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = folderRoot() / ("quillo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit(removeDataFolder);
        return path;
    }();
    return folder;
}

CheckingSink& sink() {
    static CheckingSink checking;
    return checking;
}

CoreContext& context() {
    static CoreContext ctx{dataFolder(), &sink()};
    return ctx;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "input file not created");
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    check(std::fclose(file) == 0 && written, "input file not written");
}

const Calculator& calculatorWithDefaultRates() {
    static const Calculator* calc = [] {
        auto* c = new Calculator;
        initUnitCatalog(c->units);
        std::filesystem::remove(dataFolder() / kRatesFileName);
        check(writeDefaultRates(context()), "default rates not written");
        check(loadRates(c->state, c->units, context()), "default rates not loaded");
        check(c->units.unitCount[kCurrencyCategory] == 4, "default rates without 4 currencies");
        return c;
    }();
    return *calc;
}

void checkStateTexts(const Calculator& calc) {
    const CalcState& s = calc.state;
    check(terminated(s.exprText) && terminated(s.displayText), "expression not terminated");
    check(terminated(s.valueOneText) && terminated(s.valueTwoText), "value text not terminated");
    check(terminated(s.ratesDate) && textLength(s.ratesDate) <= 10, "rates date too long");
    const int currencies = calc.units.unitCount[kCurrencyCategory];
    check(currencies >= 0 && currencies <= kCurrencySlotCount, "currency count out of range");
    for (const auto& name : calc.units.unitNames)
        check(terminated(name), "unit name too long");
    check(s.category >= 0 && s.category < kCategoryCount, "category out of range");
    const int units = calc.units.unitCount[s.category];
    for (const std::int32_t unit : {s.unitOne[s.category], s.unitTwo[s.category]}) {
        check(unit >= 0 && (unit < units || (units == 0 && s.category == kCurrencyCategory)),
              "unit selection outside its category");
    }
}

}  // namespace quillo::fuzz
