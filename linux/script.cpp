// Parsing of script lines: blank and "#" lines skipped, arguments split on blanks with
// double quotes around an argument that holds blanks. Each command is a row of one table:
// its name, its op and the function that reads its arguments.
#include "linux/script.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "keys/key_table.h"
#include "linux/script_keys.h"
#include "text/utf8.h"

namespace quillo {

namespace {

// Line feeds are not blanks here, because both readers cut the text at them first. A carriage
// return counts, so a stray one separates arguments as a space does.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The number must fill the whole text: "12x" stops from_chars at the x and is refused, and so are
// "+5", " 5" and a number too large for an int. A minus sign is accepted, so callers check the
// range themselves. After a refusal `value` may already hold the leading digits.
bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// One line being read: the whole line (for "type"), its arguments with the command name
// first, the command being filled and the reason of a refusal.
struct LineParse {
    // These refer to parseLine's own variables and arguments, so a LineParse must not outlive that
    // call.
    std::string_view line;
    const std::vector<std::string>& args;
    ScriptCommand& cmd;
    std::string& error;

    // Returns false so that a parser can refuse and leave in one statement.
    bool refuse(std::string reason) {
        error = std::move(reason);
        return false;
    }

    // `count` leaves out the command name, which is args[0]: "tap 10 20" holds three entries for a
    // count of 2.
    bool expectCount(std::size_t count, const char* usage) {
        if (args.size() == count + 1) return true;
        return refuse(std::string("usage: ").append(usage));
    }
};

// The text of "type": the rest of the line after the command and one blank.
bool parseType(LineParse& p) {
    // The text is cut from the raw line, not from the arguments, so quotes and runs of blanks in
    // it survive. For "  type  a b", `start` goes from 2 to 6, and the text from 7 on is " a b"
    // with its leading blank.
    std::size_t start = 0;
    while (start < p.line.size() && isBlank(p.line[start]))
        ++start;
    start += 4;  // "type"
    // Just one space separates the command from its text: a tab there is refused, and so is a line
    // that ends at the command or right after that space.
    if (start >= p.line.size() || p.line[start] != ' ' || start + 1 >= p.line.size()) {
        return p.refuse("usage: type TEXT");
    }
    p.cmd.text = utf8::decode(p.line.substr(start + 1));
    return true;
}

bool parseCharCode(LineParse& p) {
    if (!p.expectCount(1, "char N")) return false;
    int code = 0;
    // The upper bound is tested before the cast because wchar_t has 16 bits on Windows, where a
    // larger code would be cut to another character.
    if (!parseInt(p.args[1], code) || code < 1 || code > 0xFFFF) {
        return p.refuse("N must be a character code from 1 to 65535");
    }
    p.cmd.charCode = static_cast<wchar_t>(code);
    return true;
}

bool parseKey(LineParse& p) {
    if (!p.expectCount(1, "key NAME")) return false;
    // The key is looked up here only to refuse an unknown name while the line is being read. The
    // command keeps the name itself, in `file`, which formatScriptLine writes back.
    if (!scriptKey(p.args[1])) return p.refuse("no key is named \"" + p.args[1] + "\"");
    p.cmd.file = p.args[1];
    return true;
}

// Shared by three commands, since parseLine has already set the op that tells them apart. No upper
// limit is put on the point here.
bool parsePoint(LineParse& p) {
    if (!p.expectCount(2, "tap|down|up X Y")) return false;
    ScriptCommand& cmd = p.cmd;
    if (!parseInt(p.args[1], cmd.x) || !parseInt(p.args[2], cmd.y) || cmd.x < 0 || cmd.y < 0) {
        return p.refuse("X and Y must be whole numbers from 0");
    }
    return true;
}

bool parsePress(LineParse& p) {
    if (!p.expectCount(1, "press C")) return false;
    const std::string& code = p.args[1];
    // The size counts bytes, so a character that takes several in UTF-8 is refused before findKey
    // is asked.
    if (code.size() != 1 || findKey(code[0]) == nullptr) {
        return p.refuse(std::string("no keypad key has the code \"").append(code).append("\""));
    }
    p.cmd.keyCode = code[0];
    return true;
}

bool parseMenu(LineParse& p) {
    if (!p.expectCount(2, "menu BUTTON ITEM")) return false;
    p.cmd.text = utf8::decode(p.args[1]);
    p.cmd.item = utf8::decode(p.args[2]);
    return true;
}

bool parsePick(LineParse& p) {
    if (!p.expectCount(2, "pick ROW N|-")) return false;
    ScriptCommand& cmd = p.cmd;
    if (!parseInt(p.args[1], cmd.pickerRow) || (cmd.pickerRow != 1 && cmd.pickerRow != 2)) {
        return p.refuse("ROW must be 1 or 2");
    }
    // "-" has to be tested first, since parseInt refuses a lone minus sign. It is stored as -1,
    // and a written "-1" is refused, so a negative item can only come from "-".
    if (p.args[2] == "-") {
        cmd.pickItem = -1;
    } else if (!parseInt(p.args[2], cmd.pickItem) || cmd.pickItem < 0) {
        return p.refuse("N must be a whole number from 0, or -");
    }
    return true;
}

bool parseScreenshot(LineParse& p) {
    if (!p.expectCount(1, "screenshot FILE")) return false;
    p.cmd.file = p.args[1];
    return true;
}

// "show" and "exit" take nothing; the usage is the command's name alone.
bool parseNoArguments(LineParse& p) {
    return p.expectCount(0, p.args[0].c_str());
}

struct CommandDef {
    std::string_view name;
    ScriptOp op;
    bool (*parse)(LineParse&);
};

// A new row is enough for a command to be read, but formatScriptLine needs a case as well if it
// has arguments. Names must be string literals, because commandName hands out their data as a C
// string.
constexpr CommandDef kCommands[] = {
    {"type", ScriptOp::type, parseType},
    {"char", ScriptOp::charCode, parseCharCode},
    {"key", ScriptOp::key, parseKey},
    {"tap", ScriptOp::tap, parsePoint},
    {"down", ScriptOp::down, parsePoint},
    {"up", ScriptOp::up, parsePoint},
    {"press", ScriptOp::press, parsePress},
    {"menu", ScriptOp::menu, parseMenu},
    {"pick", ScriptOp::pick, parsePick},
    {"show", ScriptOp::show, parseNoArguments},
    {"screenshot", ScriptOp::screenshot, parseScreenshot},
    {"exit", ScriptOp::exit, parseNoArguments},
};

// The line must hold something besides blanks, which parseScriptLine sees to: args[0] is read
// without a check.
bool parseLine(std::string_view line, ScriptCommand& cmd, std::string& error) {
    std::vector<std::string> args;
    if (!splitArguments(line, args, error)) return false;
    for (const CommandDef& command : kCommands) {
        if (args[0] != command.name) continue;
        cmd.op = command.op;
        LineParse p{line, args, cmd, error};
        return command.parse(p);
    }
    error = std::string("unknown command \"").append(args[0]).append("\"");
    return false;
}

}  // namespace

// There are no escapes: a quoted argument ends at the next quote, and a quote inside a bare word
// is an ordinary character. "" gives an empty argument. On failure `args` keeps what was split
// before the fault.
bool splitArguments(std::string_view line, std::vector<std::string>& args, std::string& error) {
    args.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::string arg;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "missing closing \"";
                return false;
            }
            // For "ab" at i = 0 the closing quote is at 3, so 2 characters are taken from 1 and
            // the scan goes on at 4.
            arg = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            // Without this check "a"b would pass as two arguments.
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

namespace {

// An argument as the splitter reads it back: bare when it is one word, else in quotes (an
// argument read from quotes holds no quote, one read bare no blank).
std::string argumentText(const std::string& arg) {
    // An empty argument needs its quotes, or it would vanish when the line is split again.
    const bool bare = !arg.empty() && arg[0] != '"' &&
                      std::none_of(arg.begin(), arg.end(), [](char c) { return isBlank(c); });
    return bare ? arg : std::string("\"").append(arg).append("\"");
}

const char* commandName(ScriptOp op) {
    for (const CommandDef& command : kCommands)
        if (command.op == op) return command.name.data();
    return "";
}

}  // namespace

std::string formatScriptLine(const ScriptCommand& cmd) {
    std::string line = commandName(cmd.op);
    switch (cmd.op) {
        case ScriptOp::type:
            // Written without quotes, since parseType takes the rest of the line as it stands and
            // would make them part of the text.
            line.append(" ").append(utf8::encode(cmd.text));
            break;
        case ScriptOp::charCode:
            line.append(" ").append(std::to_string(static_cast<int>(cmd.charCode)));
            break;
        case ScriptOp::tap:
        case ScriptOp::down:
        case ScriptOp::up:
            line.append(" ")
                .append(std::to_string(cmd.x))
                .append(" ")
                .append(std::to_string(cmd.y));
            break;
        case ScriptOp::press:
            line.append(" ").append(1, cmd.keyCode);
            break;
        case ScriptOp::menu:
            line.append(" ").append(argumentText(utf8::encode(cmd.text)));
            line.append(" ").append(argumentText(utf8::encode(cmd.item)));
            break;
        case ScriptOp::pick:
            line.append(" ").append(std::to_string(cmd.pickerRow)).append(" ");
            line.append(cmd.pickItem < 0 ? std::string("-") : std::to_string(cmd.pickItem));
            break;
        case ScriptOp::key:
        case ScriptOp::screenshot:
            line.append(" ").append(argumentText(cmd.file));
            break;
        case ScriptOp::show:
        case ScriptOp::exit:
            break;
    }
    // A carriage return at the end is taken as half of a CR LF line end: one more keeps it.
    if (line.back() == '\r') line += '\r';
    return line;
}

LineRead parseScriptLine(std::string_view line, int number, ScriptCommand& cmd,
                         std::string& error) {
    // Blanks at the end would do no harm to most commands, but "type" takes its text from the raw
    // line and would get the carriage return too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] == '#') return LineRead::blank;
    // A caller may pass the same command again and again, so what the last line left is cleared. A
    // blank or "#" line returns before this and leaves `cmd` untouched.
    cmd = ScriptCommand{};
    cmd.line = number;
    return parseLine(line, cmd, error) ? LineRead::command : LineRead::error;
}

// Stops at the first bad line and keeps the commands before it, so a caller must look at
// `hasError` before it takes the list as complete.
Script parseScript(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // When no line feed was found this is one past the text, which ends the loop. A line feed
        // at the very end starts no further line.
        pos = end + 1;
        ScriptCommand cmd;
        std::string error;
        const LineRead read = parseScriptLine(line, ++number, cmd, error);
        if (read == LineRead::error) {
            script.hasError = true;
            script.error = ScriptError{number, error};
            break;
        }
        if (read == LineRead::command) script.commands.push_back(std::move(cmd));
    }
    return script;
}

// True once at least one more byte is in the buffer. False means the end of the script, a wake-up
// or a failed poll, and only the end sets `ended_`.
bool ScriptReader::fill() {
    if (ended_) return false;
    if (begin_ > 0) {
        // The unread bytes move to the front to make room, so pointers into the buffer do not hold
        // across a call; readLine works its own out again on each pass. The buffer must be larger
        // than the line limit: a read into a full one asks for 0 bytes, and the 0 it returns would
        // pass for the end.
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    for (;;) {
#if !defined(_WIN32)
        // Windows has no wake-up descriptor to wait on beside the script: the read blocks.
        if (wakeFd_ >= 0) {
            pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR) continue;  // the signal's byte wakes the next poll
                return false;
            }
            // Script input that is already waiting goes before the wake-up. A hang-up counts as
            // input, because a pipe closed by its writer may report only that, and the read must
            // then find the end.
            if ((waits[1].revents & POLLIN) && !(waits[0].revents & (POLLIN | POLLHUP))) {
                return false;
            }
        }
        const ssize_t got = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
#else
        const int got = ::_read(fd_, buffer_ + end_, static_cast<unsigned>(sizeof buffer_ - end_));
#endif
        if (got < 0 && errno == EINTR) continue;
        // A read error is treated as the end of the script, so the lines already in the buffer are
        // still handed out.
        if (got <= 0) {
            ended_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        return true;
    }
}

bool ScriptReader::readLine(std::string& line) {
    for (;;) {
        const char* start = buffer_ + begin_;
        const void* feed = std::memchr(start, '\n', end_ - begin_);
        // After the end, bytes without a line feed are the last line. With "show\nex" buffered,
        // the first call gives "show" and moves `begin_` to 5; "ex" waits until more arrives or
        // the script ends.
        if (feed != nullptr || (ended_ && end_ > begin_)) {
            const char* stop = feed ? static_cast<const char*>(feed) : buffer_ + end_;
            if (static_cast<std::size_t>(stop - start) <= kScriptLineLimit) {
                line.assign(start, stop);
                begin_ = static_cast<std::size_t>(stop - buffer_) + (feed ? 1 : 0);
                return true;
            }
        }
        // Catches both a finished line that is too long, which falls through from above, and one
        // whose line feed has not come yet, so the wait for it cannot go on past the limit.
        if (end_ - begin_ > kScriptLineLimit) {
            failed_ = true;
            error_ = ScriptError{
                number_, "a line longer than " + std::to_string(kScriptLineLimit) + " bytes"};
            return false;
        }
        // When fill has just met the end but bytes remain, the loop goes round once more to take
        // them as the last line.
        if (!fill() && !(ended_ && end_ > begin_)) return false;
    }
}

// Blank lines are passed over but counted, so errors carry the line's number in the script. False
// means an end, a wake-up or an error; `failed_` marks the error, and once it is set no further
// line is read.
bool ScriptReader::next(ScriptCommand& cmd) {
    std::string line;
    while (!failed_) {
        ++number_;
        if (!readLine(line)) return false;
        std::string error;
        const LineRead read = parseScriptLine(line, number_, cmd, error);
        if (read == LineRead::command) return true;
        if (read == LineRead::error) {
            failed_ = true;
            error_ = ScriptError{number_, error};
        }
    }
    return false;
}

}  // namespace quillo
