// The data folder, the checking message sink and the state invariants of the harnesses.
#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <system_error>

#include "base/fixed_text.h"
#include "convert/rates_file.h"

namespace quillo::fuzz {

namespace {

// Gives the fuzz harnesses one set of process-wide objects and the checks they run on a
// Calculator. The data folder, sink, context and default calculator are function-local statics
// built on first use, and each pulls in the ones it needs: the calculator loads its rates through
// the context, which is built from the folder and the sink. A broken check ends in fail, which
// aborts the process. KeyInvariants is the one piece with a history: it starts from the state
// before a key and carries its own snapshot from one afterKey call to the next.
std::filesystem::path folderRoot() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

constexpr char kFolderPrefix[] = "quillo-fuzz-";

// libFuzzer ends its jobs with _Exit, which skips the removal at exit: the folders of
// processes that are gone are removed when the next harness starts.
void removeFoldersOfEndedRuns(const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + sizeof kFolderPrefix - 1, nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it
        // is gone; EPERM would mean a live process of another user, whose folder stays. The pid >
        // 0 test drops names without a number, since strtol gives 0 there and kill(0, ...)
        // addresses the caller's own process group.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }
}

void removeDataFolder() {
    std::error_code error;
    std::filesystem::remove_all(dataFolder(), error);
}

// Looks no further than N, the capacity deduced from the array type, so it suits text whose
// terminator is in doubt.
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

void CheckingSink::showMessage(MessageKind, const wchar_t* title, const wchar_t* text) {
    // Null has to be ruled out first, as wcslen below would read through it.
    check(title != nullptr && text != nullptr, "message without title or text");
    check(std::wcslen(title) > 0 && std::wcslen(title) < 256, "message title empty or too long");
    check(std::wcslen(text) > 0 && std::wcslen(text) < 1024, "message text empty or too long");
    ++shown;
}

const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path root = folderRoot();
        removeFoldersOfEndedRuns(root);
        // The process id keeps parallel jobs apart: process 4711 works in quillo-fuzz-4711.
        auto path = root / (kFolderPrefix + std::to_string(::getpid()));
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
    // An empty input may come with a null data pointer, so fwrite is skipped; the file is still
    // created, or cut to nothing.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose stands first so that the file is closed even after a short write; buffered bytes may
    // also fail only when they are flushed here.
    check(std::fclose(file) == 0 && written, "input file not written");
}

const Calculator& calculatorWithDefaultRates() {
    // Built once and handed out as const, to be copied for each input. The first call replaces the
    // rates file, so a harness that writes its own input under that name has to ask for the
    // calculator first, as fuzz_rates does.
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
    // Must hold before the lines below use category as an index.
    check(s.category >= 0 && s.category < kCategoryCount, "category out of range");
    const int units = calc.units.unitCount[s.category];
    for (const std::int32_t unit : {s.unitOne[s.category], s.unitTwo[s.category]}) {
        // With 3 units a category admits selections 0 to 2. An empty currency category has no unit
        // to name, so there any selection of 0 or above passes.
        check(unit >= 0 && (unit < units || (units == 0 && s.category == kCurrencyCategory)),
              "unit selection outside its category");
    }
}

namespace {

bool textsInStep(const CalcState& s) {
    const std::size_t n = textLength(s.exprText);
    if (textLength(s.displayText) != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (s.displayText[i] != widenChar(s.exprText[i])) return false;
    }
    return true;
}

}  // namespace

KeyInvariants::KeyInvariants(const CalcState& state) : lastChar_(state.lastChar) {
    check(terminated(state.exprText), "exprText not terminated");
    assignText(exprBefore_, state.exprText);
    // Taken from the state itself, so checking can also begin with texts that already differ.
    diverged_ = !textsInStep(state);
}

void KeyInvariants::afterKey(const CalcState& s) {
    check(terminated(s.exprText) && terminated(s.displayText), "expression not terminated");
    check(terminated(s.valueOneText) && terminated(s.valueTwoText), "value text not terminated");
    if (textsInStep(s)) {
        diverged_ = false;
    } else {
        // Only a display of exactly "e" beside some other expression can start a divergence. With
        // "1/0" beside "e" it starts, and a later "1/05" beside "e5" is still accepted, because
        // the flag stays set until the texts agree again. A mismatch without such a start fails
        // the next check.
        diverged_ = diverged_ ||
                    (std::wcscmp(s.displayText, L"e") == 0 && std::strcmp(s.exprText, "e") != 0);
        check(diverged_, "exprText and displayText out of step");
        check(s.displayText[0] == L'e', "expression line without its error mark");
        check(textLength(s.displayText) <= textLength(s.exprText),
              "expression line longer than the expression");
    }

    const std::size_t length = textLength(s.exprText);
    const char last = length > 0 ? s.exprText[length - 1] : '\0';
    check(s.lastChar == resultChar || s.lastChar == last || s.lastChar == lastChar_,
          "lastChar is neither >, the last character nor its earlier value");
    const bool edited = std::strcmp(s.exprText, exprBefore_) != 0;
    const bool loneSign = s.exprText[0] == signChar && s.exprText[1] == '\0';
    // Going from "12" to "12+" must leave '+' or resultChar in lastChar: the old '2' passes the
    // check above as the earlier value but fails here. A lone sign and the text "e" are exempt and
    // may keep the earlier value.
    if (edited && !loneSign && std::strcmp(s.exprText, "e") != 0) {
        check(s.lastChar == resultChar || s.lastChar == last, "lastChar not updated by an edit");
    }
    // Here last is the zero character, which the general check would let through.
    if (length == 0)
        check(s.lastChar == resultChar || s.lastChar == lastChar_, "lastChar on empty");
    // Updated last, since the tests above compare with the values before the key. Skipping
    // afterKey for a key would make two edits count as one.
    lastChar_ = s.lastChar;
    assignText(exprBefore_, s.exprText);
}

double valueForByte(std::uint8_t b) {
    static constexpr double kEdges[] = {
        0.0,      -0.0,     1.0e-9,  -0.001, 1073741823.0, 1073741824.0, -2147483648.0,
        4.0e9,    1.0e27,   -1.0e28, 1.0e30, 1.0e124,      -1.0e125,     1.0e300,
        -1.0e300, 2.5e-308, 1.0 / 3, -2.5,   3.0000001,    2.9999999,    0.0049,
    };
    constexpr int kEdgeCount = sizeof kEdges / sizeof kEdges[0];
    // The table has 21 entries, so bytes 235 to 255 pick them in order: 235 gives 0.0 and 255
    // gives 0.0049. Lower bytes are read as signed and halved: 3 gives 1.5, 127 gives 63.5, 128
    // gives -64.0 and 234 gives -11.0.
    if (b >= 256 - kEdgeCount) return kEdges[b - (256 - kEdgeCount)];
    return static_cast<std::int8_t>(b) * 0.5;
}

}  // namespace quillo::fuzz
