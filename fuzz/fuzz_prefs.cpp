// The preferences file: arbitrary bytes as "Quillo.txt", loaded as at start-up: a refused
// file leaves exactly the defaults, an accepted one settings inside their tables; then the
// rates load, the saved value put into the expression with a full refresh and conversion in
// the category read, and the registers of that category inserted and stored through the
// keys. Second, the round trip: a state derived from the same bytes is written and read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/rates_file.h"
#include "engine/key_handler.h"
#include "fuzz/fuzz_support.h"
#include "keys/key_table.h"
#include "prefs/prefs_file.h"

using namespace quillo;

namespace {

void checkRanges(const Calculator& calc) {
    const CalcState& s = calc.state;
    fuzz::check(s.category >= 0 && s.category < kCategoryCount, "category out of range");
    for (int c = 0; c < kCategoryCount; ++c) {
        const int limit = unitCapacity(c);
        fuzz::check(s.unitOne[c] >= 0 && s.unitOne[c] < limit, "unitOne out of range");
        fuzz::check(s.unitTwo[c] >= 0 && s.unitTwo[c] < limit, "unitTwo out of range");
    }
}

// The settings the file carries are those of `expected`.
bool sameSettings(const CalcState& a, const CalcState& expected) {
    // Bit for bit: -0 is not 0.
    const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    bool equal = a.version == expected.version && a.category == expected.category &&
                 same(a.display, expected.display);
    for (int k = 0; k < kCategoryCount; ++k) {
        equal = equal && a.unitOne[k] == expected.unitOne[k] &&
                a.unitTwo[k] == expected.unitTwo[k] && same(a.memory[k], expected.memory[k]) &&
                same(a.percent[k], expected.percent[k]);
    }
    return equal;
}

// The keys that read the registers and the value read: insert, store, evaluate.
constexpr char kRegisterKeys[] = "RAS=WPRA=NI";

void checkStartUp(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    fuzz::writeFile(fuzz::dataFolder() / kPrefsFileName, data, size);
    CalcState& s = calc.state;
    if (!loadPrefs(s, fuzz::context())) {
        CalcState defaults = fuzz::calculatorWithDefaultRates().state;
        applyDefaults(defaults);
        fuzz::check(sameSettings(s, defaults), "a refused file left settings of its own");
    }
    checkRanges(calc);

    const int shownBefore = fuzz::sink().shown;
    loadRatesAtStartup(s, calc.units, fuzz::context());
    fuzz::check(fuzz::sink().shown == shownBefore, "the default rates file did not load");
    fuzz::check(s.unitOne[kCurrencyCategory] < calc.units.unitCount[kCurrencyCategory] &&
                    s.unitTwo[kCurrencyCategory] < calc.units.unitCount[kCurrencyCategory],
                "currency selection beyond the loaded currencies");

    s.currentValue = s.display;
    startWithValue(calc);
    fuzz::checkStateTexts(calc);
    fuzz::KeyInvariants invariants(s);
    for (const char* code = kRegisterKeys; *code != '\0'; ++code) {
        handleKey(calc, *code, findKey(*code)->keyClass);
        invariants.afterKey(s);
    }
    fuzz::checkStateTexts(calc);
}

// Mostly any bit pattern (infinities, NaN, subnormals, the largest values), else the small
// and edge values of the other harnesses.
double valueFrom(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return fuzz::valueForByte(in.ConsumeIntegral<std::uint8_t>());
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

CalcState stateFrom(FuzzedDataProvider& in) {
    CalcState s;
    s.version = in.ConsumeIntegral<std::int32_t>();
    s.category = in.ConsumeIntegralInRange(0, kCategoryCount - 1);
    s.display = valueFrom(in);
    for (int k = 0; k < kCategoryCount; ++k) {
        s.unitOne[k] = in.ConsumeIntegralInRange(0, unitCapacity(k) - 1);
        s.unitTwo[k] = in.ConsumeIntegralInRange(0, unitCapacity(k) - 1);
        s.memory[k] = valueFrom(in);
        s.percent[k] = valueFrom(in);
    }
    return s;
}

// What a value is after the file: itself, bit for bit, or 0 for what is no number
// (infinities and NaN, which are written as 0).
double afterTheFile(double value) {
    return std::isfinite(value) ? value : 0.0;
}

CalcState afterTheFile(const CalcState& written) {
    CalcState s = written;
    s.display = afterTheFile(s.display);
    for (int k = 0; k < kCategoryCount; ++k) {
        s.memory[k] = afterTheFile(s.memory[k]);
        s.percent[k] = afterTheFile(s.percent[k]);
    }
    return s;
}

// A state in which every setting differs from those of `s`, so that a setting left unread
// shows.
CalcState otherThan(const CalcState& s) {
    CalcState other;
    other.version = s.version == 0 ? 1 : 0;
    other.category = (s.category + 1) % kCategoryCount;
    other.display = std::nan("");
    for (int k = 0; k < kCategoryCount; ++k) {
        other.unitOne[k] = (s.unitOne[k] + 1) % unitCapacity(k);
        other.unitTwo[k] = (s.unitTwo[k] + 1) % unitCapacity(k);
        other.memory[k] = other.percent[k] = std::nan("");
    }
    return other;
}

std::string fileText(const std::filesystem::path& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    fuzz::check(file != nullptr, "written preferences file missing");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Any state inside the tables is written as the 89 lines and read back as it was, its values
// bit for bit; written again, the file is the same.
void checkRoundTrip(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const CalcState written = stateFrom(in);
    const std::filesystem::path file = fuzz::dataFolder() / kPrefsFileName;
    fuzz::check(writePrefs(written, fuzz::context()), "preferences not written");
    const std::string text = fileText(file);
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    fuzz::check(lines == 89 && text.back() == '\n', "written file is not 89 whole lines");

    CalcState read = otherThan(written);
    fuzz::check(loadPrefs(read, fuzz::context()), "written preferences refused");
    fuzz::check(sameSettings(read, afterTheFile(written)), "settings not read back as written");
    fuzz::check(writePrefs(read, fuzz::context()), "preferences not written again");
    fuzz::check(fileText(file) == text, "settings read back write another file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkStartUp(data, size);
    checkRoundTrip(data, size);
    return 0;
}
