// Parsing of script lines: blank and "#" lines skipped, arguments split on blanks with
// double quotes around an argument that holds blanks.
#include "app/script.h"

#include <charconv>

#include "text/utf8.h"

namespace quillo {

namespace {

// Turns script text into a list of commands and stops at the first line it cannot read.
// parseScript cuts the text into lines and passes those with content to parseLine, which splits
// them with splitArguments and chooses a check in LineParser by the first argument. A failing step
// returns false with its reason in the error string shared along this path, and parseScript adds
// the line number. "type" is the exception: its text is cut from the raw line, so blanks and
// quotes in it survive.
constexpr std::string_view kKeyCodes = "%RWEC<A789+xS456-/P123NIV0.=()";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Accepts a text only if the number uses all of it: "12a" stops at the "a" and fails, as do a
// leading "+" or blank and a number too large for int. A minus sign is read, so callers check the
// range themselves.
bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Argument checks for one line. It holds references to parseLine's locals and parameters, so it
// must not outlive that call.
struct LineParser {
    ScriptCommand& cmd;
    std::vector<std::string>& args;
    std::string& error;

    bool expectCount(std::size_t count, const char* usage) {
        // args also holds the command name: "tap 3 4" has three entries for a count of 2.
        if (args.size() == count + 1) return true;
        error = std::string("usage: ") + usage;
        return false;
    }

    bool point() {
        if (!expectCount(2, "tap|down|up X Y")) return false;
        if (!parseInt(args[1], cmd.x) || !parseInt(args[2], cmd.y) || cmd.x < 0 || cmd.y < 0) {
            error = "X and Y must be whole numbers from 0";
            return false;
        }
        return true;
    }

    bool charCode() {
        if (!expectCount(1, "char N")) return false;
        if (!parseInt(args[1], cmd.x) || cmd.x < 1 || cmd.x > 0xFFFF) {
            error = "N must be a character code from 1 to 65535";
            return false;
        }
        return true;
    }

    bool press() {
        if (!expectCount(1, "press C")) return false;
        // The length is tested first, so an empty argument ("") never reaches the index. Codes are
        // case-sensitive: "x" is one, "X" is not.
        if (args[1].size() != 1 || kKeyCodes.find(args[1][0]) == std::string_view::npos) {
            error = "no keypad key has the code \"" + args[1] + "\"";
            return false;
        }
        cmd.key = args[1][0];
        return true;
    }

    bool menu() {
        if (!expectCount(2, "menu BUTTON ITEM")) return false;
        cmd.text = utf8::decode(args[1]);
        cmd.item = utf8::decode(args[2]);
        return true;
    }

    bool pick() {
        if (!expectCount(2, "pick ROW N|-")) return false;
        if (!parseInt(args[1], cmd.x) || (cmd.x != 1 && cmd.x != 2)) {
            error = "ROW must be 1 or 2";
            return false;
        }
        // "-" is no number to parseInt, so it is tested first. A typed "-1" does parse but is
        // refused below, which leaves "-" as the one way to get -1.
        if (args[2] == "-") {
            cmd.pickItem = -1;
        } else if (!parseInt(args[2], cmd.pickItem) || cmd.pickItem < 0) {
            error = "N must be a whole number from 0, or -";
            return false;
        }
        return true;
    }

    bool screenshot() {
        if (!expectCount(1, "screenshot FILE")) return false;
        cmd.file = args[1];
        return true;
    }
};

// The text of "type": the rest of the line after the command and one blank.
bool typeText(std::string_view line, ScriptCommand& cmd, std::string& error) {
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    // Counts on the command standing here unquoted. For "  type  a b" start goes from 2 to 6, the
    // blank there is skipped, and the text is " a b" with its second blank kept.
    start += 4;  // "type"
    if (start >= line.size() || line[start] != ' ' || start + 1 >= line.size()) {
        error = "usage: type TEXT";
        return false;
    }
    cmd.text = utf8::decode(line.substr(start + 1));
    return true;
}

bool parseLine(std::string_view line, ScriptCommand& cmd, std::string& error) {
    std::vector<std::string> args;
    if (!splitArguments(line, args, error)) return false;
    // There is at least one argument, because parseScript skips blank lines using the same
    // isBlank.
    const std::string& name = args[0];
    LineParser p{cmd, args, error};
    if (name == "type") {
        cmd.op = ScriptOp::type;
        return typeText(line, cmd, error);
    }
    // The comma operator sets the op first, then returns the result of the argument check; the
    // lines below do the same.
    if (name == "char") return cmd.op = ScriptOp::charCode, p.charCode();
    if (name == "tap") return cmd.op = ScriptOp::tap, p.point();
    if (name == "down") return cmd.op = ScriptOp::down, p.point();
    if (name == "up") return cmd.op = ScriptOp::up, p.point();
    if (name == "press") return cmd.op = ScriptOp::press, p.press();
    if (name == "menu") return cmd.op = ScriptOp::menu, p.menu();
    if (name == "pick") return cmd.op = ScriptOp::pick, p.pick();
    if (name == "show") return cmd.op = ScriptOp::show, p.expectCount(0, "show");
    if (name == "screenshot") return cmd.op = ScriptOp::screenshot, p.screenshot();
    if (name == "exit") return cmd.op = ScriptOp::exit, p.expectCount(0, "exit");
    error = "unknown command \"" + name + "\"";
    return false;
}

}  // namespace

bool splitArguments(std::string_view line, std::vector<std::string>& args, std::string& error) {
    args.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::string arg;
        // Quotes count only at the start of an argument; in a"b the quote is an ordinary
        // character. There is no escape for a quote inside quotes, and "" gives an empty argument.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "missing closing \"";
                return false;
            }
            arg = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            if (i < line.size() && !isBlank(line[i])) {
                error = "a blank must follow a closing \"";
                return false;
            }
        } else {
            while (i < line.size() && !isBlank(line[i]))
                arg += line[i++];
        }
        args.push_back(std::move(arg));
    }
    return true;
}

Script parseScript(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After a last line without a newline this is one past the size, which ends the loop.
        pos = end + 1;
        // Counted before blank and "#" lines are skipped, so that reported numbers match the lines
        // of the file.
        ++number;
        // Drops the carriage return of a CRLF ending, which "type" would otherwise take into its
        // text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#') continue;
        ScriptCommand cmd;
        cmd.line = number;
        std::string error;
        if (!parseLine(line, cmd, error)) {
            // Commands read so far stay in the script; the faulty one is not added.
            script.hasError = true;
            script.error = ScriptError{number, error};
            break;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace quillo
