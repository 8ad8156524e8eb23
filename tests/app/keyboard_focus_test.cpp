// The keyboard focus of the main window: Tab and the arrows, the ring and when it shows, Space,
// the picker keys, and the pop-ups opening with an item lit.
#include <functional>

#include "platform/a11y/accessible_tree.h"
#include "resources/resource_ids.h"
#include "screen/unit_picker.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using platform::AccessibleNode;

constexpr COLORREF kRingOuter = 0x000000;
constexpr COLORREF kRingInner = 0x00D6FF;

class KeyboardFocusTest : public AppFixture {
  protected:
    void key(UINT virtualKey, unsigned modifiers = 0) {
        platform::injectKeyDown(virtualKey, modifiers);
        runUntilIdle();
    }

    // The name of the main window's part that has the focus; empty for none.
    std::wstring focusedPart() const {
        const AccessibleNode root = platform::accessibleTree(L"Quillo");
        if (root.children.empty()) return L"(no frame)";
        for (const AccessibleNode& part : root.children.front().children)
            if (part.focused) return part.name;
        return L"";
    }

    // The ring's two colours at the top left corner of key k's cell.
    bool ringOnKey(int k) const {
        const int x = layout().colX[k % kKeypadColumns] + 2;
        const int y = layout().rowY[k / kKeypadColumns] + 2;
        return clientPixel(x, y) == kRingOuter && clientPixel(x + 1, y + 1) == kRingInner;
    }
    bool ringOnRow(int row) const {
        return clientPixel(120, rowTop[row]) == kRingOuter &&
               clientPixel(120, rowTop[row] + 1) == kRingInner;
    }
};

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

TEST_F(KeyboardFocusTest, TabGoesRoundTheRowsAndTheKeypadAndTheArrowsMoveWithinIt) {
    startProgram();
    EXPECT_EQ(focusedPart(), L"") << "nothing has the focus before the first Tab";
    const unsigned shift = platform::kShiftHeld;
    struct Step {
        UINT key;
        unsigned modifiers;
        const wchar_t* focused;
    };
    const Step steps[] = {
        {VK_TAB, 0, L"Sq.Meter, 0.00"},
        {VK_TAB, 0, L"Sq.Centimeter, 0.00"},
        {VK_TAB, 0, L"percent"},
        {VK_RIGHT, 0, L"memory recall"},
        {VK_DOWN, 0, L"seven"},
        {VK_LEFT, 0, L"plus percent"},
        {VK_LEFT, 0, L"plus percent"},  // the grid's edge
        {VK_DOWN, 0, L"minus percent"},
        {VK_DOWN, 0, L"store percent base"},
        {VK_DOWN, 0, L"square root"},
        {VK_DOWN, 0, L"square root"},
        {VK_UP, 0, L"store percent base"},
        {VK_TAB, 0, L"Sq.Meter, 0.00"},  // round the end
        {VK_TAB, shift, L"store percent base"},
        {VK_TAB, shift, L"Sq.Centimeter, 0.00"},
        {VK_DOWN, 0, L"store percent base"},  // back to the key it held
        {VK_UP, 0, L"minus percent"},
        {VK_UP, 0, L"plus percent"},
        {VK_UP, 0, L"percent"},
        {VK_UP, 0, L"Sq.Centimeter, 0.00"},  // up from the top row
        {VK_UP, 0, L"Sq.Meter, 0.00"},
        {VK_UP, 0, L"Sq.Meter, 0.00"},
    };
    for (const Step& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(focusedPart(), step.focused)
            << "after key " << step.key << " expected " << narrow(step.focused);
    }
}

TEST_F(KeyboardFocusTest, TheRingShowsAfterTabOrAnArrowOnlyAndComesBackAfterABox) {
    startProgram();
    typeText(L"7");
    EXPECT_FALSE(ringOnKey(0));
    EXPECT_FALSE(ringOnRow(0)) << "a typed character shows no ring";
    key(VK_TAB);
    EXPECT_TRUE(ringOnRow(0));
    key(VK_DOWN);
    EXPECT_FALSE(ringOnRow(0));
    EXPECT_EQ(clientPixel(layout().unitRect[0].right, rowTop[0]), 0xFFFFFFu)
        << "no trace of the ring between the label and the value";
    EXPECT_TRUE(ringOnRow(1));
    key(VK_DOWN);
    EXPECT_FALSE(ringOnRow(1));
    EXPECT_TRUE(ringOnKey(0));

    // A tap moves the focus to its key and hides the ring; an arrow shows it there again.
    pressKey('8');
    EXPECT_FALSE(ringOnKey(0));
    EXPECT_FALSE(ringOnKey(8));
    EXPECT_EQ(focusedPart(), L"eight");
    EXPECT_STREQ(state().displayText, L"78");
    key(VK_RIGHT);
    EXPECT_TRUE(ringOnKey(8)) << "the first arrow after a tap shows the ring where the focus is";
    key(VK_RIGHT);
    EXPECT_TRUE(ringOnKey(9));
    EXPECT_FALSE(ringOnKey(8));

    // A box opened and closed, and a full paint, leave the ring where it was.
    const std::size_t boxesBefore = boxes.size();
    command(IDM_VIEW_MEMORY);
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_TRUE(ringOnKey(9));
    EXPECT_EQ(focusedPart(), L"nine");
    InvalidateRect(app().mainWindow, nullptr, TRUE);
    runUntilIdle();
    EXPECT_TRUE(ringOnKey(9));
    // Input redraws the results around a ringed row and keep its ring.
    key(VK_TAB);
    typeText(L"5");
    EXPECT_TRUE(ringOnRow(0));
}

TEST_F(KeyboardFocusTest, SpacePressesTheFocusedKeyOrOpensTheFocusedRowsPicker) {
    startProgram();
    typeText(L" ");
    EXPECT_STREQ(state().displayText, L"") << "Space with nothing focused presses nothing";
    for (UINT k : {VK_TAB, VK_TAB, VK_TAB, VK_DOWN, VK_RIGHT})
        key(k);
    ASSERT_EQ(focusedPart(), L"seven");
    typeText(L"  ");
    EXPECT_STREQ(state().displayText, L"77");
    EXPECT_STREQ(state().valueOneText, L"77.00");
    EXPECT_TRUE(ringOnKey(7)) << "the pressed key keeps its ring";
    key('Z', platform::kControlHeld);
    EXPECT_STREQ(state().displayText, L"7") << "a press by Space is one step to undo";

    key(VK_TAB, platform::kShiftHeld);
    int lit = -1;
    onMenu = [&](const platform::OpenMenuInfo& menu) {
        lit = menu.highlighted;
        platform::injectKeyDown(VK_DOWN);
        platform::injectChar(13);
    };
    typeText(L" ");
    EXPECT_EQ(lit, 1) << "the second row's unit lit";
    EXPECT_EQ(state().unitTwo[2], 2) << "Down and Enter chose the next unit";
    EXPECT_EQ(focusedPart(), L"Sq.Inch, 10850.02") << "the focus back on its row";
}

TEST_F(KeyboardFocusTest, EachRowsPickerHasItsKeyAndOpensWithTheRowsUnitLit) {
    startProgram();
    state().unitOne[2] = 3;
    state().unitTwo[2] = 5;
    const unsigned alt = platform::kAltHeld;
    struct Case {
        UINT key;
        unsigned modifiers;
        int tabs;  // Tabs before: 0 nothing, 1 the first row, 2 the second, 3 the keypad
        int row;
    };
    const Case cases[] = {
        {VK_F2, 0, 0, 0}, {VK_F3, 0, 0, 1},     {VK_F4, 0, 0, 0},     {VK_F4, 0, 2, 1},
        {VK_F4, 0, 3, 0}, {VK_DOWN, alt, 2, 1}, {VK_DOWN, alt, 1, 0}, {VK_F3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " after " << c.tabs << " tabs");
        app().screen.focus = KeyboardFocus{};
        for (int t = 0; t < c.tabs; ++t)
            key(VK_TAB);
        std::wstring name;
        int lit = -1;
        onMenu = [&](const platform::OpenMenuInfo& menu) {
            name = menu.name;
            lit = menu.highlighted;
            platform::deviceCancelMenu();
        };
        key(c.key, c.modifiers);
        EXPECT_EQ(name, c.row == 0 ? L"Unit for the first row" : L"Unit for the second row");
        EXPECT_EQ(lit, c.row == 0 ? 3 : 5);
    }
}

TEST_F(KeyboardFocusTest, TheHistoryAndTheCategoryMenuOpenWithAnItemLitThatEnterChooses) {
    startProgram();
    typeText(L"2x3=C4+4=");
    onMenu = [](const platform::OpenMenuInfo& menu) {
        EXPECT_EQ(menu.name, L"History");
        EXPECT_EQ(menu.highlighted, 0) << "the newest result lit";
        platform::injectChar(13);
    };
    typeText(L"C");
    key('H', platform::kControlHeld);
    EXPECT_STREQ(state().displayText, L"8");

    // A tap on the category button: the current category lit, a letter to the first match.
    command(categoryCommands[1]);  // Length
    std::vector<std::wstring> lit;
    auto note = [&](const platform::OpenMenuInfo& menu) {
        lit.push_back(menu.highlighted < 0 ? L"" : menu.items.at(menu.highlighted).text);
    };
    onMenu = [&](const platform::OpenMenuInfo& menu) {
        note(menu);
        EXPECT_EQ(menu.name, L"Category");
        platform::injectChar(L't');
        onMenu = [&](const platform::OpenMenuInfo& menu) {
            note(menu);
            platform::injectChar(L't');
            onMenu = [&](const platform::OpenMenuInfo& menu) {
                note(menu);
                platform::injectChar(L't');
                onMenu = [&](const platform::OpenMenuInfo& menu) {
                    note(menu);
                    platform::injectChar(13);
                };
            };
        };
    };
    const auto buttons = platform::deviceMenuBarButtons();
    ASSERT_FALSE(buttons.empty());
    const RECT& button = buttons[0].rect;
    platform::injectTap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    runUntilIdle();
    EXPECT_EQ(lit, (std::vector<std::wstring>{L"Length", L"Temperature", L"Time", L"Temperature"}));
    EXPECT_EQ(state().category, 0);
}

// Desktop Windows keeps the keyboard's selection of a pop-up before its first item: the Downs
// posted to the owner at WM_INITMENUPOPUP move it onto the lit item, over separators. Here the
// main window takes them itself: the first arrow shows the ring, each further one moves it.
TEST_F(KeyboardFocusTest, TheDownsThatSelectTheLitItemCountItsPlaceOverSeparators) {
    startProgram();
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"first");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 2, L"second");
    AppendMenuW(menu, MF_STRING | MF_CHECKED | MF_HILITE, 3, L"third");
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYCOMMAND), MF_STRING | MF_CHECKED | MF_HILITE);
    EXPECT_EQ(GetMenuState(menu, 9, MF_BYCOMMAND), static_cast<UINT>(-1));
    selectLitItem(app().mainWindow, menu);
    runUntilIdle();
    EXPECT_EQ(focusedPart(), L"minus percent") << "three Downs: the third item's place";
    DestroyMenu(menu);
}

TEST_F(KeyboardFocusTest, TheMenuCopiesPastesUndoesAndRedoesAsTheirKeysDo) {
    startProgram();
    typeText(L"6x7");
    command(IDM_COPY);
    EXPECT_EQ(platform::deviceClipboardText().value_or(L""), L"42.00");
    typeText(L"C");
    command(IDM_PASTE);
    EXPECT_STREQ(state().displayText, L"42.00");
    command(IDM_UNDO);
    EXPECT_STREQ(state().displayText, L"") << "the paste was one step";
    command(IDM_REDO);
    EXPECT_STREQ(state().displayText, L"42.00");
}

// Alt pressed and released alone enters the menu bar as F10 does; Alt with a key between does
// not, nor Alt with a tap between.
TEST_F(KeyboardFocusTest, AltAloneEntersTheMenuBar) {
    startProgram();
    const unsigned alt = platform::kAltHeld;
    struct Case {
        const char* name;
        std::function<void()> between;
        bool opens;
    };
    const Case cases[] = {
        {"alone", [] {}, true},
        {"with X", [&] { platform::injectKeyDown('X', alt); }, false},
        {"with a tap", [] { platform::injectTap(120, 150); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring name;
        std::wstring lit;
        onMenu = [&](const platform::OpenMenuInfo& menu) {
            name = menu.name;
            lit = menu.highlighted < 0 ? L"" : menu.items.at(menu.highlighted).text;
            platform::deviceCancelMenu();
        };
        platform::injectKeyDown(VK_MENU, alt);
        c.between();
        platform::injectKeyUp(VK_MENU);
        runUntilIdle();
        onMenu = nullptr;
        EXPECT_EQ(name, c.opens ? L"Category" : L"");
        EXPECT_EQ(lit, c.opens ? L"Area" : L"");
    }
}

TEST_F(KeyboardFocusTest, CtrlQEndsTheRunAsExitDoes) {
    startProgram();
    typeText(L"42");
    platform::injectKeyDown('Q', platform::kControlHeld);
    EXPECT_FALSE(platform::deviceRunUntilIdle()) << "the window is gone";
    EXPECT_TRUE(std::filesystem::exists(folder / "Quillo.txt"));
}

}  // namespace
}  // namespace quillo::test
