// The two ways UTF-8 comes in, a script's text and a data file's line, judge every sequence
// alike: what one refuses the other refuses. They differ only in what a refused byte becomes
// (U+FFFD in a script, the Latin-1 character in a data file).
#include <gtest/gtest.h>

#include "base/wide_line_reader.h"
#include "linux/script.h"
#include "tests/base/temp_data_folder.h"
#include "tests/text/utf8_cases.h"

namespace quillo {
namespace {

std::wstring typedByScript(const std::string& bytes) {
    const Script script = parseScript("type " + bytes + "\n");
    if (script.hasError || script.commands.size() != 1) return L"<not parsed>";
    return script.commands[0].text;
}

std::wstring readFromFile(const std::string& bytes) {
    TempDataFolder folder;
    writeBytes(folder / "line.txt", bytes);
    WideLineReader reader(folder / "line.txt", 4096);
    wchar_t line[kLineCapacity];
    return reader.readLine(line) ? std::wstring(line) : L"<nothing read>";
}

TEST(Utf8Paths, ScriptAndDataFileRefuseTheSameSequences) {
    for (const utf8_cases::Case& c : utf8_cases::cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typedByScript(c.bytes), c.decoded);
        EXPECT_EQ(readFromFile(c.bytes), c.valid ? c.decoded : utf8_cases::latin1(c.bytes));
    }
}

}  // namespace
}  // namespace quillo
