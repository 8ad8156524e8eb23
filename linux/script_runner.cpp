// The script runner. Each command runs when every message of the one before has been
// handled: the device asks for the next one only when its loops are idle. Commands that open
// a menu (menu, pick) finish on the next idle call, inside the menu's own loop.
#include "linux/script_runner.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "app/app_shell.h"
#include "app/rates_download.h"
#include "keys/key_table.h"
#include "linux/script_host.h"
#include "linux/script_keys.h"
#include "resources/resource_ids.h"
#include "screen/keypad.h"
#include "text/utf8.h"

namespace quillo {

namespace {

// The name a script gives the first menu-bar button, which shows the current category.
constexpr wchar_t kCategoryButtonName[] = L"Category";

struct RunnerState {
    std::optional<ScriptReader> reader;
    // The command read but not yet run: a menu left open may have to be closed first.
    std::optional<ScriptCommand> upcoming;
    // The second half of a command that opened a menu; it runs on the next idle call.
    std::function<void()> pending;
};

RunnerState& runner() {
    static RunnerState* state = new RunnerState();
    return *state;
}

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Nothing after a line in error runs, not even the close that would save the settings:
// the run ends here with code 2.
[[noreturn]] void fail(int line, const std::string& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "script:%d: %s\n", line, what.c_str());
    std::fflush(stderr);
    // The host is stopped from inside its loop, which is never returned to.
    releaseScreenFont(app().screen);
    script_host::stopBeforeExit();
    std::exit(kScriptErrorExitCode);
}

POINT center(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void tapAt(int line, POINT p) {
    std::string reason;
    if (!script_host::pen(script_host::Pen::tap, p.x, p.y, reason)) fail(line, reason);
}

// Chooses the item of the open menu, over as many idle calls as the host needs.
void chooseItem(int line, int index, const std::string& refusal) {
    switch (script_host::chooseOpenMenuItem(index)) {
        case script_host::MenuStep::done:
            return;
        case script_host::MenuStep::again:
            runner().pending = [=] { chooseItem(line, index, refusal); };
            return;
        case script_host::MenuStep::refused:
            fail(line, refusal);
    }
}

void chooseFromOpenMenu(int line, const std::wstring& item, const std::wstring& button) {
    if (!script_host::menuOpen())
        return fail(line, "the menu " + utf8::encode(button) + " did not open");
    const std::string refusal =
        "no item \"" + utf8::encode(item) + "\" in the menu " + utf8::encode(button);
    const auto index = script_host::findOpenMenuItem(item);
    if (!index) return fail(line, refusal);
    chooseItem(line, *index, refusal);
}

// The menu-bar button a script names: the one showing that text, or for "Category" the first
// button, whichever category it shows.
std::optional<int> namedButton(const std::wstring& name) {
    const auto buttons = script_host::menuBarButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == name) return static_cast<int>(i);
    if (name == kCategoryButtonName && !buttons.empty()) return 0;
    return std::nullopt;
}

void runMenu(const ScriptCommand& cmd) {
    const auto button = namedButton(cmd.text);
    if (!button) return fail(cmd.line, "no menu-bar button \"" + utf8::encode(cmd.text) + "\"");
    script_host::openMenuBarButton(*button);
    runner().pending = [line = cmd.line, item = cmd.item, name = cmd.text] {
        chooseFromOpenMenu(line, item, name);
    };
}

void choosePickerItem(int line, int item) {
    if (!script_host::menuOpen()) return fail(line, "the unit picker did not open");
    if (item < 0) return script_host::cancelOpenMenu();
    chooseItem(line, item, "no item " + std::to_string(item) + " in the unit picker");
}

void runPick(const ScriptCommand& cmd) {
    const ScreenLayout& l = app().screen.layout;
    tapAt(cmd.line, script_host::clientToScreen(center(l.unitRect[cmd.pickerRow - 1])));
    runner().pending = [line = cmd.line, item = cmd.pickItem] { choosePickerItem(line, item); };
}

// The parser let only the codes of keypad keys through.
void runPress(const ScriptCommand& cmd) {
    const KeyDef* key = findKey(cmd.keyCode);
    if (key == nullptr) return;
    const int index = static_cast<int>(key - keyTable);
    tapAt(cmd.line, script_host::clientToScreen(keyCentre(
                        app().screen.layout, index % kKeypadColumns, index / kKeypadColumns)));
}

// The parser let only the names of keys through.
void runKey(const ScriptCommand& cmd) {
    const std::optional<ScriptKey> key = scriptKey(cmd.file);
    if (!key) return;
    if (key->virtualKey != 0) script_host::keyDown(key->virtualKey, key->modifiers);
    if (key->character != 0) script_host::typeChar(key->character);
    if (key->released) script_host::keyUp(key->virtualKey);
}

void runPen(const ScriptCommand& cmd) {
    if (!script_host::onScreen(cmd.x, cmd.y))
        return fail(cmd.line, std::string("(").append(std::to_string(cmd.x)) + ", " +
                                  std::to_string(cmd.y) + ") lies outside the device screen");
    const script_host::Pen action = cmd.op == ScriptOp::tap    ? script_host::Pen::tap
                                    : cmd.op == ScriptOp::down ? script_host::Pen::down
                                                               : script_host::Pen::up;
    std::string reason;
    if (!script_host::pen(action, cmd.x, cmd.y, reason)) fail(cmd.line, reason);
}

void runCommandLine(const ScriptCommand& cmd) {
    switch (cmd.op) {
        case ScriptOp::type:
            for (wchar_t c : cmd.text)
                script_host::typeChar(c);
            return;
        case ScriptOp::charCode:
            return script_host::typeChar(cmd.charCode);
        case ScriptOp::key:
            return runKey(cmd);
        case ScriptOp::tap:
        case ScriptOp::down:
        case ScriptOp::up:
            return runPen(cmd);
        case ScriptOp::press:
            return runPress(cmd);
        case ScriptOp::menu:
            return runMenu(cmd);
        case ScriptOp::pick:
            return runPick(cmd);
        case ScriptOp::show:
            std::fputs(showText().c_str(), stdout);
            std::fflush(stdout);
            return;
        case ScriptOp::screenshot:
            if (!script_host::saveScreenshot(cmd.file))
                fail(cmd.line, "cannot write the screenshot " + cmd.file);
            return;
        case ScriptOp::exit:
            PostMessageW(app().mainWindow, WM_COMMAND, IDM_EXIT, 0);
            return;
    }
}

// The commands that leave a menu opened by a tap open: the pen commands and the keys, which act
// on it, and the screenshot, which shows it.
bool keepsMenuOpen(ScriptOp op) {
    return op == ScriptOp::tap || op == ScriptOp::down || op == ScriptOp::up ||
           op == ScriptOp::key || op == ScriptOp::screenshot;
}

// A download started by the last command ends, and its report is handled, first. A stop signal
// ends the wait: the download is cancelled (its report dropped) and the run closes as asked.
bool waitForDownload() {
    if (!ratesDownloadPending()) return false;
    if (!script_host::waitForDownload()) {
        stopRatesDownload();
        return true;
    }
    waitForRatesDownload();
    return true;
}

// The event source: false when the script has nothing more to run.
bool runNextCommand() {
    if (waitForDownload()) return true;
    RunnerState& r = runner();
    if (r.pending) {
        auto pending = std::exchange(r.pending, nullptr);
        pending();
        return true;
    }
    if (!r.upcoming) {
        ScriptCommand cmd;
        if (!r.reader->next(cmd)) {
            if (r.reader->failed()) fail(r.reader->error().line, r.reader->error().what);
            return false;
        }
        r.upcoming = std::move(cmd);
    }
    // A menu left open by a tap takes the next pen command; most others close it first.
    if (!keepsMenuOpen(r.upcoming->op) && script_host::menuOpen()) {
        script_host::cancelOpenMenu();
        return true;
    }
    const ScriptCommand cmd = std::move(*r.upcoming);
    r.upcoming.reset();
    runCommandLine(cmd);
    return true;
}

void announceBox(script_host::BoxKind kind, const std::wstring& title, const std::wstring& text) {
    if (kind == script_host::BoxKind::dialog) {
        printLine("dialog: " + escapeText(title));
    } else {
        printLine("message: " + escapeText(title) + " | " + escapeText(text));
    }
}

}  // namespace

std::string escapeText(std::wstring_view text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\t') {
            escaped += L"\\t";
        } else if (c == L'\n') {
            escaped += L"\\n";
        } else {
            escaped += c;
        }
    }
    return utf8::encode(escaped);
}

std::string showText() {
    AppShell& a = app();
    const CalcState& s = a.calc.state;
    const auto buttons = script_host::menuBarButtons();
    std::string out = "category: " + (buttons.empty() ? std::string() : escapeText(buttons[0]));
    wchar_t label[kUnitLabelCapacity];
    unitLabelText(a.calc, 0, label);
    out += "\nunit1: " + escapeText(label);
    wchar_t value[kValueTextCapacity];
    shownValueText(a.screen, a.mainWindow, 0, value);
    out += "\nvalue1: " + escapeText(value);
    unitLabelText(a.calc, 1, label);
    out += "\nunit2: " + escapeText(label);
    shownValueText(a.screen, a.mainWindow, 1, value);
    out += "\nvalue2: " + escapeText(value);
    out += "\nexpression: " + escapeText(s.displayText);
    if (s.category == kCurrencyCategory) {
        wchar_t rates[kRatesDateTextCapacity];
        ratesDateText(a.screen, rates);
        out += "\nrates: " + escapeText(rates);
    }
    return out + "\n";
}

void startScript(int fd, int wakeFd) {
    RunnerState& r = runner();
    r = RunnerState{};
    // A wake-up (a stop signal) ends a wait for more script, so the run closes (and saves) as
    // asked.
    r.reader.emplace(fd, wakeFd);
    script_host::start(runNextCommand, announceBox);
}

}  // namespace quillo
