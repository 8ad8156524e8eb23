// The desktop keys on the running program: Enter, Escape and Delete, the clipboard shortcuts,
// the menu bar from F10 and the unit picker from the keys and the wheel.
#include <fstream>

#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using DesktopKeysTest = AppFixture;

void key(UINT virtualKey, unsigned modifiers = 0) {
    platform::injectKeyDown(virtualKey, modifiers);
    platform::deviceRunUntilIdle();
}

void putOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HLOCAL block = LocalAlloc(LPTR, (text.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(block), text.c_str(), text.size() + 1);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    CloseClipboard();
}

std::wstring clipboard() {
    return platform::deviceClipboardText().value_or(L"(nothing)");
}

// Enter and Escape also bring their characters, as a keyboard gives them; those stay no keys.
TEST_F(DesktopKeysTest, EnterIsTheResultKeyAndEscapeAndDeleteClear) {
    startProgram();
    typeText(L"6x7");
    key(VK_RETURN);
    typeText(L"\r");
    EXPECT_STREQ(state().displayText, L"42");
    EXPECT_EQ(state().currentValue, 42.0);
    struct Case {
        const char* name;
        UINT key;
        wchar_t character;
    };
    for (const Case& c : {Case{"escape", VK_ESCAPE, 27}, Case{"delete", VK_DELETE, 0}}) {
        SCOPED_TRACE(c.name);
        typeText(L"12+3");
        key(c.key);
        if (c.character) typeText(std::wstring(1, c.character));
        EXPECT_STREQ(state().displayText, L"");
        EXPECT_EQ(state().currentValue, 0.0);
    }
    typeText(L"8");
    key('C');  // without Ctrl a letter key does nothing; its character would
    key(VK_F1);
    EXPECT_STREQ(state().displayText, L"8");
}

TEST_F(DesktopKeysTest, CtrlCCopiesTheRowsValueTextAsShownAndNothingForAnError) {
    startProgram();
    // A value too wide for its row is copied as the row draws it.
    typeText(L"123456789x123456789x123456789");
    wchar_t shown[kValueTextCapacity];
    shownValueText(app().screen, app().mainWindow, 0, shown);
    EXPECT_STRNE(shown, state().valueOneText) << "the row shows another text than the value's";
    key('C', platform::kControlHeld);
    EXPECT_EQ(clipboard(), shown);
    shownValueText(app().screen, app().mainWindow, 1, shown);
    key('C', platform::kControlHeld | platform::kShiftHeld);
    EXPECT_EQ(clipboard(), shown);
    key(VK_ESCAPE);

    typeText(L"12+3");
    key('C', platform::kControlHeld);
    EXPECT_EQ(clipboard(), state().valueOneText);
    EXPECT_EQ(clipboard(), L"15.00");
    key('C', platform::kControlHeld | platform::kShiftHeld);
    EXPECT_EQ(clipboard(), state().valueTwoText);
    EXPECT_EQ(clipboard(), L"150000.00");  // 15 m² in cm²
    EXPECT_STREQ(state().displayText, L"12+3") << "a shortcut types nothing";

    typeText(L"=(");  // "(" right after a result fails
    ASSERT_STREQ(state().valueOneText, L"e");
    key('C', platform::kControlHeld);
    key('C', platform::kControlHeld | platform::kShiftHeld);
    EXPECT_EQ(clipboard(), L"150000.00") << "the clipboard keeps what it had";
}

// A paste types the keys of the text, or nothing: never another number than the one pasted.
// Each paste follows "7+".
TEST_F(DesktopKeysTest, CtrlVTypesTheClipboardOrNothingAndSaysWhy) {
    startProgram();
    struct Case {
        const wchar_t* clipboard;
        const wchar_t* typed;  // null: refused, nothing typed
    };
    const Case cases[] = {
        {L"12*3", L"12x3"},
        {L"7 + 8\n", L"7+8"},  // blanks and the line end are skipped
        {L"3 \u00D7 4", L"3x4"},
        {L"10 \u00F7 4", L"10/4"},
        {L"2 \u2217 3 \u2212 1", L"2x3-1"},
        {L"1\u202F234.5", L"1234.5"},  // a narrow blank grouping digits
        {L"1\u00A0234\u00A0567", L"1234567"},
        {L"1,5", L"1.5"},
        {L"12,5", L"12.5"},
        {L"1,2345", L"1.2345"},
        {L"(2+3)x4", L"(2+3)x4"},
        // A key that does nothing where it stands, or after which two numbers join, a blank
        // between numbers and a comma before a group of three would type another number.
        {L"3(4", nullptr},
        {L"2)3", nullptr},
        {L"7=8", nullptr},
        {L"3 4", nullptr},
        {L"3\n4", nullptr},
        {L"1\u202F23", nullptr},
        {L"12,345", nullptr},
        {L"1,234+1", nullptr},
        {L"1,234.56", nullptr},  // two decimal points
        {L"1.2.3", nullptr},
        {L"1e3", nullptr},
        {L"2X3ab4", nullptr},
        {L"2m", nullptr},  // the letters of the register keys are typed, never pasted
        {L"\u20AC9.5", nullptr},
        {L"nan", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pasting " << testing::PrintToString(c.clipboard));
        key(VK_ESCAPE);
        typeText(L"7+");
        putOnClipboard(c.clipboard);
        const std::size_t shown = boxes.size();
        key('V', platform::kControlHeld);
        if (c.typed != nullptr) {
            EXPECT_EQ(std::wstring(state().displayText), L"7+" + std::wstring(c.typed));
            EXPECT_EQ(boxes.size(), shown);
        } else {
            EXPECT_STREQ(state().displayText, L"7+") << "nothing typed";
            ASSERT_EQ(boxes.size(), shown + 1);
            EXPECT_EQ(boxes.back().title, L" Paste");
            EXPECT_EQ(boxes.back().text.rfind(L"Nothing was pasted: ", 0), 0u);
        }
    }
    // The box names the character and its place.
    key(VK_ESCAPE);
    putOnClipboard(L"3(4");
    key('V', platform::kControlHeld);
    EXPECT_NE(boxes.back().text.find(L"character 2 of"), std::wstring::npos) << boxes.back().text;
    putOnClipboard(L"12,345");
    key('V', platform::kControlHeld);
    EXPECT_NE(boxes.back().text.find(L"character 3 of"), std::wstring::npos) << boxes.back().text;

    // An empty clipboard types nothing and says nothing.
    key(VK_ESCAPE);
    putOnClipboard(L"");
    const std::size_t shown = boxes.size();
    key('V', platform::kControlHeld);
    EXPECT_STREQ(state().displayText, L"");
    EXPECT_EQ(boxes.size(), shown);
}

// The memory, percent, sign and reciprocal keys from the keyboard, one step after another in
// one run: a typed text, then a virtual key (0 for none) with its modifiers.
TEST_F(DesktopKeysTest, TheMemoryPercentSignAndReciprocalKeysFromTheKeyboard) {
    startProgram();
    struct Step {
        const wchar_t* typed;
        UINT key;
        unsigned modifiers;
        const wchar_t* expression;
        double value;
        double memory;
    };
    const Step steps[] = {
        {L"8m", 0, 0, L"8", 8, 8},                             // m is M+
        {L"m", 0, 0, L"8", 8, 16},                             // again
        {L"c2+r", 0, 0, L"2+16", 18, 16},                      // r is Mr
        {L"", VK_F9, 0, L"\u00AC18", -18, 16},                 // F9 is ±
        {L"c4i", 0, 0, L"0.25", 0.25, 16},                     // i is 1/x
        {L"", 'L', platform::kControlHeld, L"0.25", 0.25, 0},  // Ctrl+L is MC
        {L"c50p", 0, 0, L"50", 50, 0},                         // p stores the percent
        {L"c100a", 0, 0, L"100+50%", 150, 0},                  // a is +p%
        {L"c100s", 0, 0, L"100-50%", 50, 0},                   // s is -p%
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "typed \"" << step.typed << "\", key " << step.key);
        typeText(step.typed);
        if (step.key) key(step.key, step.modifiers);
        EXPECT_STREQ(state().displayText, step.expression);
        EXPECT_DOUBLE_EQ(state().currentValue, step.value);
        EXPECT_EQ(state().memory[state().category], step.memory);
    }
    EXPECT_EQ(state().percent[state().category], 50);
}

// Undo and redo over typing, a paste (one step), a tap on the keypad, M+ and "=", in one run.
TEST_F(DesktopKeysTest, CtrlZUndoesKeysAndPastesAndCtrlYRedoesThem) {
    startProgram();
    const unsigned ctrl = platform::kControlHeld;
    const unsigned shift = platform::kShiftHeld;
    struct Step {
        const wchar_t* typed;  // typed before the key
        UINT key;              // 0 for none
        unsigned modifiers;
        const wchar_t* expression;
        double memory;
    };
    const Step steps[] = {
        {L"12+3", 0, 0, L"12+3", 0},
        {L"", 'V', ctrl, L"12+3x2", 0},  // pastes "x2"
        {L"m", 0, 0, L"12+3x2", 18},     // M+
        {L"=", 0, 0, L"18", 18},
        {L"", 'Z', ctrl, L"12+3x2", 18},  // "=" undone
        {L"", 'Z', ctrl, L"12+3x2", 0},   // M+ undone
        {L"", 'Z', ctrl, L"12+3", 0},     // the whole paste undone
        {L"", 'Y', ctrl, L"12+3x2", 0},
        {L"", 'Z', ctrl | shift, L"12+3x2", 18},
        {L"<", 0, 0, L"12+3x", 18},
        {L"", 'Y', ctrl, L"12+3x", 18},  // a new step ended the redo
        {L"", 'Z', ctrl, L"12+3x2", 18},
    };
    putOnClipboard(L"x2");
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "typed \"" << step.typed << "\", key " << step.key
                                        << " modifiers " << step.modifiers);
        typeText(step.typed);
        if (step.key) key(step.key, step.modifiers);
        EXPECT_STREQ(state().displayText, step.expression);
        EXPECT_EQ(state().memory[state().category], step.memory);
    }
    EXPECT_EQ(state().currentValue, 18.0);
    EXPECT_STREQ(state().valueOneText, L"18.00");
    // A keypad tap is a step too.
    pressKey('7');
    EXPECT_STREQ(state().displayText, L"12+3x27");
    key('Z', ctrl);
    EXPECT_STREQ(state().displayText, L"12+3x2");
}

// The items of the open menu that carry a check mark.
std::vector<std::wstring> checkedItems(const platform::OpenMenuInfo& menu) {
    std::vector<std::wstring> checked;
    for (const platform::OpenMenuItemInfo& item : menu.items)
        if (item.flags & MF_CHECKED) checked.push_back(item.text);
    return checked;
}

TEST_F(DesktopKeysTest, F10LightsTheCheckedCurrentCategoryAndTheArrowsChooseAnother) {
    startProgram();
    onMenu = [](const platform::OpenMenuInfo& menu) {
        EXPECT_EQ(menu.items.at(menu.highlighted).text, L"Area") << "the current category lit";
        EXPECT_EQ(checkedItems(menu), std::vector<std::wstring>{L"Area"});
        platform::injectKeyDown(VK_DOWN);
        platform::injectKeyDown(VK_DOWN);
        platform::injectKeyDown(VK_UP);
        platform::injectChar(13);
    };
    key(VK_F10);
    EXPECT_EQ(state().category, 3);
    EXPECT_EQ(categoryButtonText(), L"Volume");
    onMenu = [](const platform::OpenMenuInfo& menu) {
        EXPECT_EQ(menu.items.at(menu.highlighted).text, L"Volume");
        EXPECT_EQ(checkedItems(menu), std::vector<std::wstring>{L"Volume"});
        platform::injectKeyDown(VK_HOME);
        platform::injectChar(13);
    };
    key(VK_F10);
    EXPECT_EQ(state().category, 0);

    // Right goes on to the "Menu" button's menu, whose first item swaps the units.
    onMenu = [this](const platform::OpenMenuInfo&) {
        platform::injectKeyDown(VK_RIGHT);
        onMenu = [](const platform::OpenMenuInfo& menu) {
            EXPECT_EQ(menu.items.at(menu.highlighted).text, L"Swap units");
            platform::injectChar(13);
        };
    };
    key(VK_F10);
    EXPECT_EQ(state().unitOne[0], 1);
    EXPECT_EQ(state().unitTwo[0], 0);
}

// 161 codes QAA, QAB, ... and USD last, far below the first page of the picker.
void writeManyCurrencies(const std::filesystem::path& folder) {
    std::filesystem::copy_file(QUILLO_TEST_DATA "/many_currencies.txt", folder / "Currencies.txt");
}

TEST_F(DesktopKeysTest, ALetterReachesUsdInTheCurrencyPickerAndEnterChoosesIt) {
    writeManyCurrencies(folder);
    startProgram();
    command(40048);
    ASSERT_EQ(app().calc.units.unitCount[13], 162);
    int firstVisible = -1;
    onMenu = [&](const platform::OpenMenuInfo&) {
        platform::injectChar(L'U');
        onMenu = [&](const platform::OpenMenuInfo& menu) {
            firstVisible = menu.firstVisible;
            EXPECT_EQ(menu.highlighted, 161);
            EXPECT_GT(menu.items[161].rect.bottom, menu.items[161].rect.top) << "scrolled to USD";
            platform::injectChar(13);
        };
    };
    penDown(20, 10);
    penUp(20, 10);
    EXPECT_GT(firstVisible, 0);
    EXPECT_EQ(state().unitOne[13], 161);
}

TEST_F(DesktopKeysTest, TheWheelScrollsThePickerAndTheKeysMoveThroughIt) {
    writeManyCurrencies(folder);
    startProgram();
    command(40048);
    std::vector<int> firsts;
    std::vector<int> lit;
    int page = 0;
    auto note = [&](const platform::OpenMenuInfo& menu) {
        firsts.push_back(menu.firstVisible);
        lit.push_back(menu.highlighted);
        page = menu.visibleCount;
    };
    // Each step notes the menu as the previous step left it, then acts.
    std::vector<std::function<void()>> steps = {
        [] { platform::injectWheel(50, 100, -WHEEL_DELTA); },      // 3 items down
        [] { platform::injectWheel(50, 100, -2 * WHEEL_DELTA); },  // 6 more
        [] { platform::injectWheel(50, 100, WHEEL_DELTA); },       // 3 back up
        [] { platform::injectKeyDown(VK_DOWN); },                  // the first item in view
        [] { platform::injectKeyDown(VK_NEXT); },                  // a page on
        [] { platform::injectKeyDown(VK_END); },
        [] { platform::injectKeyDown(VK_DOWN); },  // wraps to the first item
        [] { platform::injectKeyDown(VK_UP); },    // and back to the last
        [] { platform::injectKeyDown(VK_HOME); },
        [] { platform::injectWheel(50, 100, WHEEL_DELTA); },  // already at the top
        [] { platform::injectChar(27); },
    };
    std::size_t next = 0;
    std::function<void(const platform::OpenMenuInfo&)> step =
        [&](const platform::OpenMenuInfo& menu) {
            note(menu);
            if (next < steps.size()) steps[next++]();
            onMenu = step;
        };
    onMenu = step;
    penDown(20, 40);
    penUp(20, 40);
    onMenu = nullptr;
    ASSERT_EQ(firsts.size(), steps.size());
    EXPECT_EQ(firsts[1], 3);
    EXPECT_EQ(firsts[2], 9);
    EXPECT_EQ(firsts[3], 6);
    EXPECT_EQ(lit[0], 1) << "the row's unit lit as the picker opens";
    EXPECT_EQ(lit[3], 1) << "the wheel moves no highlight";
    EXPECT_EQ(lit[4], 6);
    EXPECT_EQ(lit[5], 6 + page);
    EXPECT_EQ(firsts[5], 6 + page) << "Page Down scrolls the list by a page";
    EXPECT_EQ(lit[6], 161);
    EXPECT_EQ(lit[7], 0);
    EXPECT_EQ(firsts[7], 0);
    EXPECT_EQ(lit[8], 161);
    EXPECT_EQ(lit[9], 0);
    EXPECT_EQ(firsts[10], 0);
    EXPECT_EQ(state().unitTwo[13], 1) << "Escape chose nothing";
}

}  // namespace
}  // namespace quillo::test
