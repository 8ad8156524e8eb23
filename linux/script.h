// The script language of headless mode: lines to commands with their arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo {

enum class ScriptOp {
    type,
    charCode,
    key,
    tap,
    down,
    up,
    press,
    menu,
    pick,
    show,
    screenshot,
    exit
};

// One script line. Each command fills only the fields named for it.
struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::show;
    std::wstring text;     // type: the text; menu: the button
    std::wstring item;     // menu: the item
    std::string file;      // screenshot; key: the key's name ("shift+Tab")
    char keyCode = 0;      // press: the code of a keypad key
    wchar_t charCode = 0;  // char: the character, 1 to 65535
    int x = 0;             // tap, down, up: the screen point
    int y = 0;
    int pickerRow = 0;  // pick: the converter row, 1 or 2
    int pickItem = -1;  // pick: the item, -1 for "-" (close without a choice)
    bool operator==(const ScriptCommand&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string what;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // The first line that could not be read, if any: everything before it runs.
    bool hasError = false;
    ScriptError error;
};

// Splits a line into arguments separated by blanks; an argument in double quotes keeps its
// blanks. False, with the reason, for an unterminated quote.
bool splitArguments(std::string_view line, std::vector<std::string>& args, std::string& error);

// The longest script line, in bytes without its line feed: a longer one is an error, so a
// script is read in constant memory whatever arrives.
inline constexpr std::size_t kScriptLineLimit = 4096;

enum class LineRead { command, blank, error };

// One line without its line feed: a command, a blank or comment line, or an error with the
// reason in `error`.
LineRead parseScriptLine(std::string_view line, int number, ScriptCommand& cmd, std::string& error);

// The line that reads back as `cmd` (UTF-8, without a line feed).
std::string formatScriptLine(const ScriptCommand& cmd);

// Reads the whole script text. Reading stops at the first line in error.
Script parseScript(std::string_view text);

// Reads a script from a file descriptor line by line, as it arrives: each command is read only
// when the one before it has run.
class ScriptReader {
  public:
    // `wakeFd`, when not -1, ends a wait for more script once it is readable (a stop signal's
    // pipe): the script then ends where it is, so the program can close as it was asked to.
    explicit ScriptReader(int fd, int wakeFd = -1) : fd_(fd), wakeFd_(wakeFd) {}

    // The next command; false at the end of the script, at a wake-up, or at a line in error,
    // which then stands in `error()`.
    bool next(ScriptCommand& cmd);
    bool failed() const { return failed_; }
    const ScriptError& error() const { return error_; }

  private:
    bool readLine(std::string& line);
    // Waits for more bytes and appends them; false at the end of the input or a wake-up.
    bool fill();

    int fd_;
    int wakeFd_;
    char buffer_[2 * kScriptLineLimit];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    int number_ = 0;
    bool failed_ = false;
    ScriptError error_;
};

}  // namespace quillo
