// Script text: any bytes read line by line as headless mode reads them, through the one UTF-8
// codec. No crash; every line that parses prints back to a line that parses to the same
// command; a refused line has a one-line reason.
#include <cstdio>
#include <string>

#include "app/script.h"
#include "fuzz/fuzz_support.h"

using namespace quillo;

namespace {

void checkRoundTrip(const ScriptCommand& cmd) {
    const std::string line = formatScriptLine(cmd);
    fuzz::check(line.find('\n') == std::string::npos, "a printed command of two lines");
    ScriptCommand again;
    std::string error;
    const LineRead read = parseScriptLine(line, cmd.line, again, error);
    fuzz::check(read == LineRead::command, "a printed command does not parse");
    fuzz::check(again == cmd, "a printed command parses to another command");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (in == nullptr) return 0;
    ScriptReader reader(in);
    ScriptCommand cmd;
    int previousLine = 0;
    while (reader.next(cmd)) {
        fuzz::check(cmd.line > previousLine, "line numbers not increasing");
        previousLine = cmd.line;
        checkRoundTrip(cmd);
    }
    if (reader.failed()) {
        const std::string& what = reader.error().what;
        fuzz::check(!what.empty() && what.find('\n') == std::string::npos,
                    "a refusal without a one-line reason");
    }
    std::fclose(in);
    return 0;
}
