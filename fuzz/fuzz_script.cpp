// Script text: any bytes read line by line as headless mode reads them, through the one UTF-8
// codec. No crash; every line that parses prints back to a line that parses to the same
// command; a refused line has a one-line reason.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "linux/script.h"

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
    // The input through a pipe, as a script comes on standard input (at most 64 KiB fit).
    int ends[2];
    if (size > 65536 || ::pipe(ends) != 0) return 0;
    const bool written = ::write(ends[1], data, size) == static_cast<ssize_t>(size);
    ::close(ends[1]);
    if (!written) {
        ::close(ends[0]);
        return 0;
    }
    ScriptReader reader(ends[0]);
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
    ::close(ends[0]);
    return 0;
}
