// Shared pieces of the fuzz harnesses: a private data folder, a message sink that checks
// what would be shown, and the invariants every harness checks after using the state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "base/core_context.h"
#include "engine/calculator.h"

namespace quillo::fuzz {

// Stops the run with a message that libFuzzer reports as a crash.
[[noreturn]] void fail(const char* what);
inline void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

// Checks every message for a title and a text within the sizes a message box can show, and
// counts them so that a harness can tell which loads spoke.
class CheckingSink : public MessageSink {
  public:
    void showMessage(MessageKind kind, const wchar_t* title, const wchar_t* text) override;
    int shown = 0;
};

// A data folder of this process, created on first use in memory (/dev/shm) where there is
// one, so that the file written for every input costs no disk work; removed at exit.
const std::filesystem::path& dataFolder();
CoreContext& context();
CheckingSink& sink();

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// A calculator with the built-in units and the currencies of the default rates file, which
// stays in the data folder as "Currencies.txt" unless a harness replaces it.
const Calculator& calculatorWithDefaultRates();

// Every text of the state is terminated within its capacity, the unit selections of the
// current category name units or nothing, and the value texts fit their displays.
void checkStateTexts(const Calculator& calc);

// The invariants of the expression after every key, given the edit state before the key.
// The two texts stay in step except after an evaluation error, which replaces displayText
// alone by "e"; from then on displayText begins with "e" and is no longer than exprText
// until both texts are replaced again.
class KeyInvariants {
  public:
    explicit KeyInvariants(const CalcState& state);
    void afterKey(const CalcState& state);

  private:
    bool diverged_ = false;
    char lastChar_ = '#';
    char exprBefore_[kExprCapacity] = {};
};

// A register or start-up value for a byte: mostly small halves, sometimes values whose text
// is long (beyond the value displays or the expression line) or near the integer edges.
double valueForByte(std::uint8_t b);

}  // namespace quillo::fuzz
