#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>

#include "convert/rates_file.h"

namespace quillo::fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void CheckingSink::showMessage(const wchar_t* title, const wchar_t* text) {
    check(title != nullptr && text != nullptr, "message without title or text");
    check(std::wcslen(title) < 256 && std::wcslen(text) < 1024, "message text too long");
}

const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("quillo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

CoreContext& context() {
    static CheckingSink sink;
    static CoreContext ctx{dataFolder(), &sink};
    return ctx;
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const Calculator& calculatorWithDefaultRates() {
    static const Calculator* calc = [] {
        auto* c = new Calculator;
        initUnitCatalog(c->units);
        std::filesystem::remove(dataFolder() / "Currencies.txt");
        check(writeDefaultRates(context()), "default rates not written");
        check(loadRates(c->state, c->units, context()), "default rates not loaded");
        return c;
    }();
    return *calc;
}

namespace {

template <typename CharT, std::size_t N>
bool terminated(const CharT (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (text[i] == CharT(0)) return true;
    }
    return false;
}

}  // namespace

void checkStateTexts(const Calculator& calc) {
    const CalcState& s = calc.state;
    check(terminated(s.exprText) && terminated(s.displayText), "expression not terminated");
    check(terminated(s.valueOneText) && terminated(s.valueTwoText), "value text not terminated");
    check(terminated(s.ratesDate) && std::wcslen(s.ratesDate) <= 10, "rates date too long");
    check(calc.units.unitCount[kCurrencyCategory] >= 0 &&
              calc.units.unitCount[kCurrencyCategory] <= kCurrencySlotCount,
          "currency count out of range");
    for (const auto& name : calc.units.unitNames) check(terminated(name), "unit name too long");
}

}  // namespace quillo::fuzz
