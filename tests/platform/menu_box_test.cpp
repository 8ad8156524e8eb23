// Pop-up menus, the menu bar, message boxes and dialogs, driven by scripted input through
// their nested modal loops.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "platform/gdi/text_wrap.h"
#include "platform/user/dialog_template.h"

using namespace platform_test;

namespace {

// Runs menus, the menu bar, message boxes and dialogs in one thread with no real input. A test
// sets up steps with script(), and the event source runs the next one when a message loop is out
// of work, including the nested loops inside TrackPopupMenuEx, MessageBoxW and
// DialogBoxIndirectParamW. Those calls block until the menu or box closes, so steps and hooks must
// be in place before the tap or call that opens it. What can be seen only while it is open is
// copied out by a step or hook and checked afterwards, along with the messages the recorder
// collected.
constexpr UINT kReturned = 0x7FFF;  // recorded when TrackPopupMenuEx has returned

// The message handler set by openMenuOnTap refers to this fixture and to menuTexts, so both must
// stay in place while the window can still get a tap.
class MenuBoxTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
        // Lets the work caused by creating the window finish before the test sends its own input.
        platform::deviceRunUntilIdle();
    }

    // A menu opened by a pen-down on the window, as a program's picker does.
    void openMenuOnTap(std::vector<std::wstring> texts, int x = 1, int y = 27) {
        // Kept in the fixture because the menu is built later, when the tap is dispatched, and the
        // parameter is gone by then.
        menuTexts = std::move(texts);
        recorder().onMessage = [this, x, y](HWND w, UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_LBUTTONDOWN) return false;
            HMENU menu = CreatePopupMenu();
            // Item i gets the command id 10000 + i, so the third item sends 10002. The second
            // item, where there is one, carries the check mark.
            for (std::size_t i = 0; i < menuTexts.size(); ++i)
                AppendMenuW(menu, i == 1 ? MF_CHECKED : MF_STRING, 10000 + i, menuTexts[i].c_str());
            // Blocks in the menu's own loop until the menu closes. With flags of 0 the choice is
            // not the return value but comes as a WM_COMMAND message to the window.
            TrackPopupMenuEx(menu, 0, x, y, w, nullptr);
            // The marker goes in among the received messages, so its place in the list shows
            // whether a command came before or after the return.
            recorder().messages.push_back(Received{w, kReturned, 0, 0});
            DestroyMenu(menu);
            return true;
        };
    }

    // Runs a scripted sequence: each call of the event source runs the next step.
    void script(std::vector<std::function<void()>> steps) {
        // The steps and the position move into the closure, which outlives this call; it is
        // mutable because the position advances.
        platform::setEventSource([steps = std::move(steps), next = std::size_t{0}]() mutable {
            // False tells the running loop that there is no more input. An open menu or box then
            // closes by itself, so a script that is too short ends the test and does not hang it.
            if (next >= steps.size()) return false;
            // The position advances before the step runs. If a step enters a nested loop that asks
            // for input, that loop gets the following step and not the same one again.
            steps[next++]();
            return true;
        });
    }

    std::vector<WPARAM> commandsAfterReturn() const {
        std::vector<WPARAM> ids;
        bool returned = false;
        for (const Received& r : recorder().messages) {
            if (r.message == kReturned) returned = true;
            if (r.message == WM_COMMAND) {
                EXPECT_TRUE(returned) << "WM_COMMAND before TrackPopupMenuEx returned";
                // A command from a menu has lParam 0; one from a control would carry the control's
                // window there.
                EXPECT_EQ(r.lParam, 0);
                ids.push_back(r.wParam);
            }
        }
        // Requires that a menu did open and return, so an empty result means closed without a
        // choice and not that the tap was lost.
        EXPECT_TRUE(returned);
        return ids;
    }

    HWND window = nullptr;
    std::vector<std::wstring> menuTexts;
};

TEST_F(MenuBoxTest, ChosenItemArrivesAsCommandAfterTheMenuReturns) {
    openMenuOnTap({L"m\tmetre", L"km\tkilometre", L"mi\tmile"});
    script({[] {
        auto menu = platform::deviceOpenMenu();
        // A failed ASSERT leaves this step alone, not the test. Input then runs out, the menu
        // closes without a choice, and the command check below fails as well.
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(menu->rect.left, 1);
        EXPECT_EQ(menu->rect.top, 27);
        ASSERT_EQ(menu->items.size(), 3u);
        EXPECT_EQ(menu->items[1].flags & MF_CHECKED, MF_CHECKED);
        // Found by the part of the text before the tab: the item reads "mi", a tab, "mile". Its
        // index 2 gives the id 10002 expected below.
        auto index = platform::deviceFindMenuItem(L"mi");
        ASSERT_TRUE(index.has_value());
        EXPECT_TRUE(platform::deviceChooseMenuItem(*index));
    }});
    platform::injectTap(60, 40);
    platform::deviceRunUntilIdle();
    EXPECT_EQ(commandsAfterReturn(), (std::vector<WPARAM>{MAKEWPARAM(10002, 0)}));
    EXPECT_FALSE(platform::deviceOpenMenu().has_value());
}

TEST_F(MenuBoxTest, TapOutsideOrEscapeClosesWithoutCommand) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {{"tap outside", [] { platform::injectTap(200, 250); }},
                          {"escape", [] { platform::deviceCancelMenu(); }},
                          {"no more input", [] {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().messages.clear();
        openMenuOnTap({L"one", L"two"});
        // In the last case the step does nothing, so it is the end of the script that has to close
        // the menu.
        script({c.close});
        platform::injectTap(60, 40);
        platform::deviceRunUntilIdle();
        EXPECT_TRUE(commandsAfterReturn().empty());
        // The one button-down counted is the tap that opened the menu; a second would be the
        // closing tap passed on to the window.
        EXPECT_EQ(recorder().count(WM_LBUTTONDOWN), 1) << "the closing tap goes to no window";
    }
}

TEST_F(MenuBoxTest, TallMenuScrollsSoThatTheLastOfOneHundredNinetyItemsCanBeChosen) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < 190; ++i)
        texts.push_back(L"C" + std::to_wstring(i) + L"\tcurrency");
    openMenuOnTap(texts, 1, 1);
    script({[] {
        auto menu = platform::deviceOpenMenu();
        ASSERT_TRUE(menu.has_value());
        // Asked for at y = 1, but 190 items need more than the screen's 320 rows, so the menu
        // takes the full height from row 0.
        EXPECT_EQ(menu->rect.top, 0);
        EXPECT_EQ(menu->rect.bottom, 320);
        EXPECT_GT(menu->scrollDown.bottom, menu->scrollDown.top) << "scroll arrow";
        // An item scrolled out of view has an empty rectangle. Choosing it by index must work all
        // the same, and gives 10000 + 189.
        EXPECT_EQ(menu->items[189].rect.bottom, 0) << "last item out of view at first";
        EXPECT_TRUE(platform::deviceChooseMenuItem(189));
    }});
    platform::injectTap(60, 40);
    platform::deviceRunUntilIdle();
    EXPECT_EQ(commandsAfterReturn(), (std::vector<WPARAM>{MAKEWPARAM(10189, 0)}));
}

TEST_F(MenuBoxTest, MenuNearTheCornerIsMovedInsideTheScreen) {
    openMenuOnTap({L"first item", L"second item"}, 230, 310);
    RECT rect{};
    // Copied while the menu is open, because deviceOpenMenu has nothing to give once it has
    // closed.
    script({[&] { rect = platform::deviceOpenMenu()->rect; }});
    platform::injectTap(60, 40);
    platform::deviceRunUntilIdle();
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);
    // At x = 230 only 10 columns were left on the 240 wide screen. A width above 60 shows that the
    // menu was moved and not cut off at the edge.
    EXPECT_GT(rect.right - rect.left, 60);
}

platform::MenuBarResource sampleBar() {
    platform::MenuBarResource bar;
    // The last number of a button is the index of its sub-menu below: "Category" opens the first
    // list, "Menu" the second.
    bar.buttons = {{40030, L"Category", 0}, {40027, L"Menu", 1}};
    bar.subMenus = {{{MF_STRING, 40034, L"Temperature"},
                     {MF_SEPARATOR, 0, L""},
                     {MF_STRING, 40048, L"Currency"}},
                    {{MF_STRING, 40057, L"Swap units"}, {MF_STRING, 40053, L"Exit"}}};
    return bar;
}

// The sample bar registered as resource 108 and made the window's menu bar.
bool createSampleBar(HWND window) {
    // Must come before SHCreateMenuBar, which looks the bar up by the number in nToolBarId and
    // fails for one that is not registered.
    platform::registerMenuBar(108, sampleBar());
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window;
    info.nToolBarId = 108;
    return SHCreateMenuBar(&info) != FALSE;
}

TEST_F(MenuBoxTest, MenuBarButtonTextChangesAndItsSubMenuSendsCommandsToTheParent) {
    platform::registerMenuBar(108, sampleBar());
    SHMENUBARINFO info{};
    info.cbSize = sizeof info - 1;
    info.hwndParent = window;
    info.nToolBarId = 108;
    EXPECT_FALSE(SHCreateMenuBar(&info)) << "wrong record size";
    info.cbSize = sizeof info;
    info.nToolBarId = 109;
    EXPECT_FALSE(SHCreateMenuBar(&info)) << "no such resource";
    info.nToolBarId = 108;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    ASSERT_NE(info.hwndMB, nullptr);
    EXPECT_EQ(SHFindMenuBar(window), info.hwndMB);
    platform::deviceRunUntilIdle();
    // Scans rows 296 to 319, where the bar lies, for dark pixels and gives the rightmost column
    // with one, or -1 for a blank strip. It checks the drawn result, not just the stored text.
    auto rightmostText = [] {
        int right = -1;
        for (int y = 296; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                if (GetRValue(platform::devicePixel(x, y)) < 100) right = std::max(right, x);
        return right;
    };
    int before = rightmostText();

    TBBUTTONINFOW button{};
    button.cbSize = sizeof button;
    button.dwMask = TBIF_TEXT;
    // pszText is not const because the same record also serves for reading a text back. Setting
    // the text does not write through it, so the cast does no harm to the literal.
    button.pszText = const_cast<wchar_t*>(L"Acceleration");
    EXPECT_NE(SendMessageW(SHFindMenuBar(window), TB_SETBUTTONINFO, 40030,
                           reinterpret_cast<LPARAM>(&button)),
              0);
    EXPECT_EQ(SendMessageW(info.hwndMB, TB_SETBUTTONINFO, 12345, reinterpret_cast<LPARAM>(&button)),
              0)
        << "no button with that command id";
    EXPECT_TRUE(DrawMenuBar(info.hwndMB));
    auto buttons = platform::deviceMenuBarButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].text, L"Acceleration");
    EXPECT_EQ(buttons[1].text, L"Menu");
    EXPECT_GE(buttons[1].rect.left, buttons[0].rect.right) << "buttons sized to their texts";
    // "Acceleration" widens the first button, which pushes "Menu" to the right, so the last ink in
    // the strip moves although the text of the last button is unchanged.
    EXPECT_GT(rightmostText(), before + 15) << "the longer text is on the screen";

    RECT menuRect{};
    // The step runs in the sub-menu's loop, after the tap below has opened it. The choice closes
    // the menu, so the rectangle is taken first.
    script({[&] {
        menuRect = platform::deviceOpenMenu()->rect;
        platform::deviceChooseMenuItem(*platform::deviceFindMenuItem(L"Exit"));
    }});
    RECT menuButton = buttons[1].rect;
    platform::injectTap((menuButton.left + menuButton.right) / 2, 307);
    platform::deviceRunUntilIdle();
    EXPECT_LE(menuRect.bottom, 294) << "sub-menu above the bar";
    EXPECT_EQ(menuRect.left, menuButton.left);
    ASSERT_EQ(recorder().count(WM_COMMAND), 1);
    for (const Received& r : recorder().messages) {
        if (r.message == WM_COMMAND) {
            EXPECT_EQ(r.wParam, 40053u);
        }
    }
}

TEST_F(MenuBoxTest, MenuBarFromTheKeyboardWalksTheItemsAndTheButtons) {
    ASSERT_TRUE(createSampleBar(window));
    struct Case {
        const char* name;
        std::vector<UINT> keys;  // virtual keys, then Enter
        UINT chosen;             // 0: closed without a choice
    };
    // F10 opens the first button's menu with 40034 lit. Down passes the separator to 40048, and
    // down again wraps to 40034. Right moves to the second menu with 40057 lit, so one more down
    // reaches 40053. Left from the first button wraps to the second, also at 40057.
    const Case cases[] = {
        {"F10 lights the first item", {}, 40034},
        {"down skips the separator", {VK_DOWN}, 40048},
        {"down wraps round", {VK_DOWN, VK_DOWN}, 40034},
        {"up wraps round", {VK_UP}, 40048},
        {"end and home", {VK_END, VK_HOME}, 40034},
        {"right opens the next button's menu", {VK_RIGHT, VK_DOWN}, 40053},
        {"left wraps round to the last button", {VK_LEFT}, 40057},
        {"right wraps round to the first", {VK_RIGHT, VK_RIGHT}, 40034},
        {"escape", {VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().messages.clear();
        std::vector<std::function<void()>> steps;
        for (UINT key : c.keys)
            steps.push_back([key] {
                platform::injectKeyDown(key);
                // Escape on a keyboard gives a key-down and then the character 27. Sending both
                // checks that the pair closes the menu without a choice.
                if (key == VK_ESCAPE) platform::injectChar(27);
            });
        // Enter ends the script in each case. After escape the menu is already closed, so this
        // Enter must not produce a command.
        steps.push_back([] { platform::injectChar(13); });
        // Set before F10 below, since the menu's loop starts asking for steps as soon as the menu
        // opens.
        script(steps);
        platform::injectKeyDown(VK_F10);
        platform::deviceRunUntilIdle();
        std::vector<WPARAM> commands;
        for (const Received& r : recorder().messages)
            if (r.message == WM_COMMAND) commands.push_back(r.wParam);
        EXPECT_EQ(commands, c.chosen ? std::vector<WPARAM>{c.chosen} : std::vector<WPARAM>{});
        EXPECT_FALSE(platform::deviceOpenMenu().has_value());
    }
}

TEST_F(MenuBoxTest, LettersLightTheNextItemStartingWithThemAndAPopupIgnoresLeftAndRight) {
    openMenuOnTap({L"m\tmetre", L"mi\tmile", L"km\tkilometre", L"Mm\tmegametre"});
    std::vector<int> lit;
    // Reads the highlight at the start of the step after a character, because the menu's loop has
    // to handle the character first.
    auto note = [&lit] { lit.push_back(platform::deviceOpenMenu()->highlighted); };
    script({[] { platform::injectChar(L'm'); },
            [&] {
                note();
                platform::injectChar(L'M');
            },
            [&] {
                note();
                platform::injectChar(L'm');
            },
            [&] {
                note();
                platform::injectChar(L'm');
            },
            [&] {
                note();
                platform::injectChar(L'z');  // no item: the highlight stays
                platform::injectKeyDown(VK_RIGHT);
                platform::injectKeyDown(VK_LEFT);
            },
            [&] {
                note();
                platform::injectChar(13);
            }});
    platform::injectTap(60, 40);
    platform::deviceRunUntilIdle();
    // The search starts after the lit item and ignores case: m lights 0, M goes on to 1, m passes
    // "km" to reach 3, and the next m wraps to 0. Then z, right and left change nothing, and Enter
    // chooses item 0, which has the id 10000.
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 3, 0, 0}));
    EXPECT_EQ(commandsAfterReturn(), (std::vector<WPARAM>{MAKEWPARAM(10000, 0)}));
}

// The left edges of ink runs on screen row band [top, bottom) that follow a blank gap of at
// least `gap` columns.
std::vector<int> columnStarts(const RECT& band, int gap) {
    std::vector<int> starts;
    // Starting at `gap` lets ink in the very first column count as a start.
    int blank = gap;
    for (int x = band.left; x < band.right; ++x) {
        bool ink = false;
        for (int y = band.top; y < band.bottom && !ink; ++y)
            ink = GetRValue(platform::devicePixel(x, y)) < 160;
        // With a gap of 8 and ink in columns 0 to 2, 5 and 20, the starts are 0 and 20: two blank
        // columns before 5 are letter spacing, fourteen before 20 begin a new text column.
        if (ink && blank >= gap) starts.push_back(x);
        blank = ink ? 0 : blank + 1;
    }
    return starts;
}

TEST_F(MenuBoxTest, MessageBoxShowsTitleAndTabbedColumnsAndAnswersOk) {
    std::vector<platform::BoxOpened> opened;
    std::vector<int> line1, line2;
    platform::setBoxHook([&](const platform::BoxOpened& box) {
        opened.push_back(box);
        RECT r;
        GetWindowRect(box.window, &r);
        // Text lines start below the caption strip and a margin; the layer's font is 16 high.
        int top = r.top + 1 + 24 + 10;
        // The band starts 2 columns in from each side so that the box's border is not taken for
        // ink. The second line is the next 16 rows.
        line1 = columnStarts({r.left + 2, top, r.right - 2, top + 16}, 8);
        line2 = columnStarts({r.left + 2, top + 16, r.right - 2, top + 32}, 8);
        // Leaves the box open, so that the script's tap on its OK button has to close it.
        return platform::BoxReply::keepOpen;
    });
    script({[&] {
        RECT ok = opened.at(0).okButton;
        platform::injectTap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    }});
    // Cleared just before the box opens, so a WM_PAINT found below comes from uncovering the
    // window.
    recorder().messages.clear();
    int result = MessageBoxW(window, L"Memory:\t0.0000\nPercent:\t12.5000",
                             L"Memory, Percent registers", MB_OK);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, platform::BoxKind::messageBox);
    EXPECT_EQ(opened[0].title, L"Memory, Percent registers");
    EXPECT_EQ(opened[0].text, L"Memory:\t0.0000\nPercent:\t12.5000");
    // Two starts in a line mean a label and a value: the tab made a gap of at least 8 blank
    // columns, and the gaps inside the texts are narrower.
    ASSERT_EQ(line1.size(), 2u);
    ASSERT_EQ(line2.size(), 2u);
    EXPECT_EQ(line1[0], line2[0]);
    EXPECT_NEAR(line1[1], line2[1], 1) << "second column aligned";
    platform::deviceRunUntilIdle();
    EXPECT_GE(recorder().count(WM_PAINT), 1) << "what the box covered is repainted";
}

// A box of a kind shows the icon of that kind at the left of its text, which moves right to
// make room; a plain box starts its text at the margin.
TEST_F(MenuBoxTest, MessageBoxShowsTheIconOfItsKindBesideItsText) {
    struct Shown {
        COLORREF iconFill;
        int textLeft;   // client x of the text area
        int firstInk;   // client x of the first dark column of the first line
        bool gapBlank;  // nothing drawn between the icon and the text
    };
    auto show = [&](UINT type) {
        Shown shown{};
        // The pixels are read in the hook because the box is gone once MessageBoxW returns. The
        // answer closes it at once, so no script is needed.
        platform::setBoxHook([&](const platform::BoxOpened& box) {
            RECT r;
            GetWindowRect(box.window, &r);
            const int left = r.left + 1, top = r.top + 1 + 24 + 10;
            // Samples a point 4 columns in and 8 rows down in the 16 pixel square at the text
            // margin, where the icon is drawn when there is one.
            shown.iconFill = platform::devicePixel(left + 10 + 4, top + 8);
            shown.textLeft = box.textRect.left - left;
            const auto starts = columnStarts({r.left + 2, top, r.right - 2, top + 16}, 8);
            shown.firstInk = starts.empty() ? -1 : starts[0] - left;
            shown.gapBlank = true;
            // Covers the columns from the icon's right edge to the text. For a plain box the text
            // starts left of that edge, so the loop does not run and gapBlank stays true.
            for (int x = left + 10 + 16; x < box.textRect.left; ++x)
                for (int y = top; y < top + 16; ++y)
                    shown.gapBlank &= platform::devicePixel(x, y) == RGB(255, 255, 255);
            return platform::BoxReply::answerOk;
        });
        EXPECT_EQ(MessageBoxW(window, L"Text", L"Kind", MB_OK | type), IDOK);
        return shown;
    };
    const Shown plain = show(0);
    EXPECT_EQ(plain.textLeft, 10);
    EXPECT_EQ(plain.firstInk, 10) << "no icon: the text starts at the margin";
    std::vector<COLORREF> fills;
    for (UINT type : {MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION}) {
        const Shown kind = show(type);
        EXPECT_NE(kind.iconFill, RGB(255, 255, 255)) << "icon of " << type;
        EXPECT_GE(kind.textLeft, 10 + 16) << "text beside the icon of " << type;
        EXPECT_TRUE(kind.gapBlank) << type;
        fills.push_back(kind.iconFill);
    }
    // All three pairs are compared, since the first two checks alone would let the first and last
    // kinds share a colour.
    EXPECT_NE(fills[0], fills[1]);
    EXPECT_NE(fills[1], fills[2]);
    EXPECT_NE(fills[0], fills[2]);
}

// Box lines break at blanks and after "/" (a run of slashes stays whole), inside a word only
// when no break is left; here every character is 1 wide.
TEST(WrapLineTest, BreaksAtBlanksAndAfterSlashesAndInsideAWordOnlyWhenItMust) {
    // One unit for each character, so the expected lines can be counted by hand and depend on no
    // font.
    auto width = [](const std::wstring& text) { return static_cast<int>(text.size()); };
    const struct {
        const wchar_t* line;
        int width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"one two three", 8, {L"one two", L"three"}},
        {L"https://host.example/stats/daily.xml",
         20,
         {L"https://", L"host.example/stats/", L"daily.xml"}},
        {L"from /tmp/data/Currencies.txt", 16, {L"from /tmp/data/", L"Currencies.txt"}},
        {L"abcdefghij", 4, {L"abcd", L"efgh", L"ij"}},
        {L"ab abcdefghij", 4, {L"ab", L"abcd", L"efgh", L"ij"}},
        {L"", 4, {L""}},
        {L"fits", 4, {L"fits"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wrapLine(c.line, c.width, width), c.lines) << c.line;
}

// However long the text, the box stays on the screen with its OK button: lines that do not
// fit are left out and the last one shown is "...".
TEST_F(MenuBoxTest, AMessageBoxNeverGrowsPastTheScreen) {
    // Sixty short lines press on the height, and 3000 letters without a break press on both the
    // width and the height.
    std::wstring text;
    for (int i = 0; i < 60; ++i)
        text += L"line " + std::to_wstring(i) + L"\n";
    text += std::wstring(3000, L'Q');
    RECT box{};
    RECT ok{};
    platform::setBoxHook([&](const platform::BoxOpened& opened) {
        GetWindowRect(opened.window, &box);
        ok = opened.okButton;
        return platform::BoxReply::answerOk;
    });
    EXPECT_EQ(MessageBoxW(window, text.c_str(), L"Long", MB_OK), IDOK);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, platform::deviceHeight());
    EXPECT_LE(box.right, platform::deviceWidth());
    // The button must lie inside the box: a box cut to the screen with OK below its edge could not
    // be closed by a tap.
    EXPECT_TRUE(ok.top >= box.top && ok.bottom <= box.bottom && ok.left >= box.left &&
                ok.right <= box.right);
}

TEST_F(MenuBoxTest, MessageBoxClosesOnEnterOnTheHookAndWhenInputRunsOut) {
    script({[] { platform::injectChar(13); }});
    EXPECT_EQ(MessageBoxW(nullptr, L"no owner", L"Enter", MB_OK), IDOK);
    platform::setBoxHook([](const platform::BoxOpened&) { return platform::BoxReply::answerOk; });
    EXPECT_EQ(MessageBoxW(window, L"text", L"Hook", MB_OK), IDOK);
    // The hook has to go first, or it would answer the next box before the lack of input could.
    platform::setBoxHook(nullptr);
    // With no event source the box's loop has nothing to wait for; it must answer OK by itself and
    // not hang.
    platform::setEventSource(nullptr);
    EXPECT_EQ(MessageBoxW(window, L"text", L"Nothing more", MB_OK), IDOK);
}

struct DialogLog {
    std::vector<UINT> messages;
    LPARAM initParam = 0;
    RECT rectAfterInit{};
};
// Global because a dialog procedure is a plain function that cannot capture a test's variables.
// Tests put in a fresh log before they open a dialog.
DialogLog dialogLog;

INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    dialogLog.messages.push_back(message);
    if (message == WM_INITDIALOG) {
        dialogLog.initParam = lParam;
        // Full screen replaces the size from the template, and SIPDOWN lowers the input panel. The
        // rectangle is therefore read after this call.
        SHINITDLGINFO init{SHIDIM_FLAGS, dialog,
                           SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
        EXPECT_TRUE(SHInitDialog(&init));
        GetWindowRect(dialog, &dialogLog.rectAfterInit);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // Ends the dialog's loop; the command id given here becomes the result of
        // DialogBoxIndirectParamW.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    // FALSE leaves the message to the dialog's default handling.
    return FALSE;
}

class DialogTest : public MenuBoxTest {
  protected:
    platform::DeviceOptions options() const override {
        platform::DeviceOptions o;
        // The panel starts raised, so that a test can see a dialog lower it.
        o.inputPanelUp = true;
        return o;
    }
};

TEST_F(DialogTest, TemplateDialogGoesFullScreenAndEndsWithTheCaptionOk) {
    platform::DialogDescription description;
    description.exStyle = WS_EX_CAPTIONOKBTN;
    description.caption = L"About Sample";
    description.fontFace = L"Tahoma";
    // Position and size ask for a small dialog away from the corner, so the rectangle checked
    // later can come only from SHInitDialog.
    description.x = 5;
    description.cx = 159;
    description.cy = 175;
    platform::DialogControl text;
    text.style = WS_CHILD | WS_VISIBLE | SS_CENTER;
    text.x = 9, text.y = 64, text.cx = 141, text.cy = 52;
    text.text = L"line one\nversion 1.0";
    description.controls = {text};
    const std::vector<std::byte> bytes = platform::buildDialogTemplate(description);
    platform::registerDialog(103, bytes);

    // Goes through the find, load and lock calls in the way a program reaches a dialog resource,
    // and so checks the registered bytes too.
    HRSRC found = FindResourceW(platform::deviceInstance(), MAKEINTRESOURCEW(103), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), bytes.size());
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u) << "no such resource";
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(104), RT_DIALOG), nullptr);
    auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(dialogTemplate, nullptr);

    std::vector<platform::BoxOpened> opened;
    bool inkInText = false;
    platform::setBoxHook([&](const platform::BoxOpened& box) {
        opened.push_back(box);
        // The 26 is the dialog's top on the screen and the 24 its caption strip. An empty ink box,
        // with right no greater than left, would mean that the static text was not drawn.
        RECT ink = inkBox({2, 26 + 24 + 100, 238, 26 + 24 + 160}, RGB(255, 255, 255));
        inkInText = ink.right > ink.left;
        return platform::BoxReply::keepOpen;
    });
    script({[&] {
        RECT ok = opened.at(0).okButton;
        platform::injectTap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    }});
    dialogLog = DialogLog{};
    INT_PTR result =
        DialogBoxIndirectParamW(platform::deviceInstance(), dialogTemplate, window, aboutProc, 77);
    // The tap on OK reaches aboutProc as WM_COMMAND with IDOK, and EndDialog hands that id back
    // here.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialogLog.initParam, 77);
    ASSERT_FALSE(dialogLog.messages.empty());
    EXPECT_EQ(dialogLog.messages.front(), WM_INITDIALOG);
    EXPECT_EQ(dialogLog.rectAfterInit.top, 26);
    EXPECT_EQ(dialogLog.rectAfterInit.bottom, 320);
    EXPECT_EQ(dialogLog.rectAfterInit.right, 240);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, platform::BoxKind::dialog);
    EXPECT_EQ(opened[0].title, L"About Sample");
    EXPECT_GT(opened[0].okButton.right, 200) << "OK at the right of the caption";
    EXPECT_TRUE(inkInText) << "the centred static text is drawn";
    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    SipGetInfo(&sip);
    EXPECT_EQ(sip.fdwFlags & SIPF_ON, 0u) << "input panel lowered";
}

TEST_F(DialogTest, DialogIsCancelledWhenInputRunsOutAndBadTemplatesFail) {
    platform::DialogDescription description;
    description.caption = L"Plain";
    description.cx = 100;
    description.cy = 50;
    std::vector<std::byte> bytes = platform::buildDialogTemplate(description);
    dialogLog = DialogLog{};
    // No script is set, so the dialog's loop runs out of input and must end as cancelled and not
    // wait for ever.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                      window, aboutProc, 0),
              IDCANCEL);
    // A dialog that cannot be made gives -1, which differs from the ids of its buttons.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, window, aboutProc, 0), -1);
    platform::DialogDescription back;
    ASSERT_TRUE(platform::parseDialogTemplate(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.caption, L"Plain");
    // The same bytes parse in full above. With the last 3 left off, the parser has to stop at the
    // given size and report failure.
    EXPECT_FALSE(platform::parseDialogTemplate(bytes.data(), bytes.size() - 3, back));
}

}  // namespace

namespace {

// The way a program's script mode drives the device: the main loop runs, and each time it
// (or a modal loop inside it) runs dry the event source runs the next script step.
TEST_F(MenuBoxTest, ScriptDrivesMenuBarAndBoxesFromTheMainLoop) {
    ASSERT_TRUE(createSampleBar(window));
    std::vector<std::wstring> boxes;
    platform::setBoxHook([&](const platform::BoxOpened& box) {
        boxes.push_back(box.title);
        return platform::BoxReply::answerOk;
    });
    recorder().onMessage = [](HWND w, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        // The box opens inside the handling of a command, so its loop runs nested in the main
        // loop; the hook answers it at once and no script step is used up.
        if (message == WM_COMMAND && LOWORD(wParam) == 40057)
            MessageBoxW(w, L"swapped", L"Swap", MB_OK);
        // Destroying the window sends WM_DESTROY, whose handler posts the quit message;
        // GetMessageW then gives 0 and the loop below ends.
        if (message == WM_COMMAND && LOWORD(wParam) == 40053) DestroyWindow(w);
        if (message == WM_DESTROY) PostQuitMessage(0);
        return false;
    };
    auto tapButton = [](const wchar_t* text) {
        // The rectangles are looked up at the time of the tap, so the tap follows the buttons'
        // present places.
        for (const auto& button : platform::deviceMenuBarButtons())
            if (button.text == text)
                platform::injectTap((button.rect.left + button.rect.right) / 2,
                                    (button.rect.top + button.rect.bottom) / 2);
    };
    auto choose = [](const wchar_t* text) {
        auto index = platform::deviceFindMenuItem(text);
        ASSERT_TRUE(index.has_value()) << "no open menu item";
        platform::deviceChooseMenuItem(*index);
    };
    // A tap step runs from the main loop and opens a sub-menu. That menu's own loop then runs dry
    // and takes the following step, so the choice is made while the menu is open.
    script({[&] { tapButton(L"Menu"); }, [&] { choose(L"Swap units"); },
            [&] { tapButton(L"Menu"); }, [&] { choose(L"Exit"); }});
    MSG msg;
    int rounds = 0;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // Stops a loop that would not end: if the quit message did not come, the test fails after
        // 500 rounds.
        ASSERT_LT(++rounds, 500);
    }
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"Swap"}));
    EXPECT_EQ(recorder().count(WM_CLOSE), 0) << "ended by the script's Exit, not by running dry";
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
