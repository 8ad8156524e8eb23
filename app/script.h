// The script language of headless mode: lines to commands with their arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo {

enum class ScriptOp { type, charCode, tap, down, up, press, menu, pick, show, screenshot, exit };

// One script line. Each command fills only the fields named for it.
struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::show;
    std::wstring text;     // type: the text; menu: the button
    std::wstring item;     // menu: the item
    std::string file;      // screenshot
    char keyCode = 0;      // press: the code of a keypad key
    wchar_t charCode = 0;  // char: the character, 1 to 65535
    int x = 0;             // tap, down, up: the screen point
    int y = 0;
    int pickerRow = 0;  // pick: the converter row, 1 or 2
    int pickItem = -1;  // pick: the item, -1 for "-" (close without a choice)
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

// Reads the whole script text. Reading stops at the first line in error.
Script parseScript(std::string_view text);

}  // namespace quillo
