// Script lines to commands: arguments, quotes, the text of "type", and errors by line.
#include <gtest/gtest.h>

#include "linux/script.h"
#include "linux/script_keys.h"
#include "platform/device/device.h"

namespace quillo {
namespace {

// Feeds literal script text through parseScript, parseScriptLine, formatScriptLine and scriptKey
// and compares what comes back with tables of expected values. Whole scripts are checked for
// commands in order with their line numbers, and for the point where reading ends at an error.
// Single lines go through parse, print and parse again, so reader and printer are held to one
// grammar. Key names are checked apart from script lines, down to the virtual key, modifiers and
// character they stand for.
TEST(ScriptParse, CommandsAndArguments) {
    const Script s = parseScript(
        "# a comment\n"
        "\n"
        "type 12 + 3\n"
        "char 8\n"
        "tap 10 20\n"
        "down 1 2\n"
        "up 3 4\r\n"
        "press x\n"
        "menu Menu \"Swap units\"\n"
        "pick 2 5\n"
        "pick 1 -\n"
        "show\n"
        "screenshot \"/tmp/a b.png\"\n"
        "exit\n");
    ASSERT_FALSE(s.hasError) << s.error.what;
    ASSERT_EQ(s.commands.size(), 12u);
    EXPECT_EQ(s.commands[0].op, ScriptOp::type);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].text, L"12 + 3");
    EXPECT_EQ(s.commands[1].charCode, wchar_t{8});
    EXPECT_EQ(s.commands[2].op, ScriptOp::tap);
    EXPECT_EQ(s.commands[2].y, 20);
    EXPECT_EQ(s.commands[4].op, ScriptOp::up);
    // This line ends in \r\n, and the carriage return does not spoil the last number.
    EXPECT_EQ(s.commands[4].y, 4);
    EXPECT_EQ(s.commands[5].keyCode, 'x');
    EXPECT_EQ(s.commands[6].text, L"Menu");
    EXPECT_EQ(s.commands[6].item, L"Swap units");
    EXPECT_EQ(s.commands[7].pickerRow, 2);
    EXPECT_EQ(s.commands[7].pickItem, 5);
    // A "-" in place of the item number is stored as -1, apart from the item numbers a script can
    // give.
    EXPECT_EQ(s.commands[8].pickItem, -1);
    EXPECT_EQ(s.commands[10].file, "/tmp/a b.png");
    EXPECT_EQ(s.commands[11].op, ScriptOp::exit);
}

// The first blank only separates the word from its text; the second blank, the quotes and the
// trailing blank are all text. An argument parser that trims or unquotes must therefore not be
// used for "type".
TEST(ScriptParse, TypeKeepsTheRestOfTheLineAfterOneBlank) {
    const Script s = parseScript("type  \"(1)\" x \n");
    ASSERT_FALSE(s.hasError);
    EXPECT_EQ(s.commands[0].text, L" \"(1)\" x ");
}

TEST(ScriptParse, ErrorsStopReadingAtTheirLine) {
    struct Case {
        const char* script;
        int line;
    };
    // Several rows are near misses of accepted lines: "press x" is valid but "press X" is not, and
    // picker rows 1 and 2 exist but 3 does not. The "# c" row shows that skipped lines count
    // towards the reported number.
    const Case cases[] = {
        {"show\nfly 1 2\nshow\n", 2},
        {"tap 1\n", 1},
        {"tap -1 5\n", 1},
        {"tap 1 2 3\n", 1},
        {"char x\n", 1},
        {"char 0\n", 1},
        {"press X\n", 1},
        {"press 12\n", 1},
        {"menu Menu\n", 1},
        {"menu Menu \"Swap units\n", 1},
        {"pick 3 0\n", 1},
        {"pick 1 x\n", 1},
        {"# c\n\nshow extra\n", 3},
        {"type\n", 1},
        {"screenshot\n", 1},
        {"key\n", 1},
        {"key Tab Tab\n", 1},
        {"key Tabb\n", 1},
        {"key ctrl+\n", 1},
        {"key F13\n", 1},
        {"key F01\n", 1},
        {"key Fx\n", 1},
        {"key A\n", 1},
    };
    for (const Case& c : cases) {
        const Script s = parseScript(c.script);
        EXPECT_TRUE(s.hasError) << c.script;
        EXPECT_EQ(s.error.line, c.line) << c.script;
        EXPECT_FALSE(s.error.what.empty()) << c.script;
    }
    // The "show" before the bad line is kept and the one after it is never read, so one command
    // remains.
    EXPECT_EQ(parseScript("show\nfly\nshow\n").commands.size(), 1u);
}

// A parsed command printed back reads as the same command, and prints as the line a person
// would write.
TEST(ScriptParse, PrintedCommandsReadBackTheSame) {
    struct Case {
        const char* line;
        const char* printed;
    };
    // Printing normalises: leading zeros go, and quotes stay only where an argument needs them, so
    // "Area" loses its pair while the quote inside x"y is an ordinary character. Text of "type" is
    // left alone, even carriage returns at its end.
    const Case cases[] = {
        {"type 12+3x4", "type 12+3x4"},
        {"  type  two blanks", "type  two blanks"},
        {"type a\r\r", "type a\r\r"},
        {"char 0008", "char 8"},
        {"tap 10 20", "tap 10 20"},
        {"press =", "press ="},
        {"menu Menu \"Swap units\"", "menu Menu \"Swap units\""},
        {"menu \"Area\" x\"y", "menu Area x\"y"},
        {"pick 2 -", "pick 2 -"},
        {"pick 1 007", "pick 1 7"},
        {"screenshot \"/tmp/a b.png\"", "screenshot \"/tmp/a b.png\""},
        {"key shift+Tab", "key shift+Tab"},
        {"exit", "exit"},
    };
    for (const Case& c : cases) {
        ScriptCommand cmd;
        std::string error;
        ASSERT_EQ(parseScriptLine(c.line, 1, cmd, error), LineRead::command) << c.line << error;
        EXPECT_EQ(formatScriptLine(cmd), c.printed) << c.line;
        ScriptCommand again;
        ASSERT_EQ(parseScriptLine(formatScriptLine(cmd), 1, again, error), LineRead::command);
        EXPECT_TRUE(again == cmd) << c.line;
    }
}

// A key name gives the key-down and the character a desktop keyboard gives for it.
TEST(ScriptKeys, NamesGiveTheKeyTheModifiersAndTheCharacterTyped) {
    using platform::kAltHeld;
    using platform::kControlHeld;
    using platform::kShiftHeld;
    struct Case {
        const char* name;
        unsigned virtualKey;
        unsigned modifiers;
        wchar_t character;
    };
    // A character of 0 means the key types nothing, as with Tab or a ctrl combination. Letters
    // keep the upper-case virtual key either way; shift changes only the modifiers and the
    // character. "space" is the reverse case, a character without a virtual key.
    const Case cases[] = {
        {"Tab", VK_TAB, 0, 0},
        {"shift+Tab", VK_TAB, kShiftHeld, 0},
        {"alt+Down", VK_DOWN, kAltHeld, 0},
        {"Return", VK_RETURN, 0, 13},
        {"Escape", VK_ESCAPE, 0, 27},
        {"BackSpace", VK_BACK, 0, 8},
        {"space", 0, 0, L' '},
        {"F4", VK_F4, 0, 0},
        {"F12", VK_F1 + 11, 0, 0},
        {"a", 'A', 0, L'a'},
        {"shift+a", 'A', kShiftHeld, L'A'},
        {"ctrl+shift+z", 'Z', kControlHeld | kShiftHeld, 0},
        {"7", '7', 0, L'7'},
        {"alt", VK_MENU, kAltHeld, 0},
    };
    for (const Case& c : cases) {
        const auto key = scriptKey(c.name);
        // Ends the test on an unknown name, because the lines below dereference the optional.
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(key->virtualKey, c.virtualKey) << c.name;
        EXPECT_EQ(key->modifiers, c.modifiers) << c.name;
        EXPECT_EQ(key->character, c.character) << c.name;
        // Only the row for "alt" alone has VK_MENU, so it is the one key expected to be marked as
        // released.
        EXPECT_EQ(key->released, c.virtualKey == VK_MENU) << c.name;
    }
    // Refused here are a repeated modifier, a modifier without a key, wrong case, two letters, a
    // function key below F1 and a bare "+".
    for (const char* name : {"ctrl+ctrl+a", "shift+", "Space", "aa", "F0", "+"})
        EXPECT_FALSE(scriptKey(name).has_value()) << name;
}

}  // namespace
}  // namespace quillo
