// Windows and messages: creation order, WM_PAINT from UpdateWindow, the GetMessageW loop and
// WM_QUIT, pen and character routing with capture, the end of input on the headless device,
// the input panel's geometry and notifications, and the high-contrast setting.
#include <gtest/gtest.h>

#include <cwchar>
#include <optional>

#include "device_fixture.h"

using namespace platform_test;

namespace {

// Drives the platform layer's window and message calls against a headless device and checks what
// the Recorder window procedure saw. A test usually makes a window, runs the device until idle,
// clears the recorder, injects input or makes a call, and then compares the recorded messages with
// the expected ones. The order matters: creating and first painting a window leave messages of
// their own, which would upset the counts if they were not cleared. Tests that must act inside the
// window procedure set recorder().onMessage, whose false result lets normal handling go on. The
// real GetMessageW loops count their rounds, so a missing WM_QUIT fails the test instead of
// hanging it.
class MessageTest : public DeviceTest {};

// RECT has no operator== of its own, so the four edges are compared. A failed EXPECT_TRUE on this
// prints no numbers, which is why some callers stream the edges themselves.
bool equal(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The hook notes the handle that came with WM_CREATE, and it must be the very one that creation
// returns later. A window procedure may therefore store its handle while WM_CREATE is still being
// handled.
TEST_F(MessageTest, CreateSendsWmCreateBeforeReturning) {
    HWND seenInCreate = nullptr;
    recorder().onMessage = [&](HWND w, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_CREATE) {
            seenInCreate = w;
            // The lParam points to a CREATESTRUCTW for WM_CREATE alone, so the cast has to stay
            // behind the message check.
            auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            EXPECT_STREQ(create->lpszClass, L"Recorder");
        }
        return false;
    };
    HWND window = makeWindow(WS_VISIBLE, 0, 26, 100, 100);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(seenInCreate, window);
    ASSERT_FALSE(recorder().messages.empty());
    EXPECT_EQ(recorder().messages.front().message, WM_CREATE);
}

TEST_F(MessageTest, CreateResultMinusOneDestroysAndReturnsNull) {
    recorder().onMessage = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CREATE) return false;
        // Returning true makes this result the window procedure's answer; -1 to WM_CREATE tells
        // the system to give up the creation.
        result = -1;
        return true;
    };
    EXPECT_EQ(makeWindow(WS_VISIBLE, 0, 26, 100, 100), nullptr);
    // The exact list matters: WM_DESTROY still arrives, so a window can free what it took in
    // WM_CREATE, and no size or paint message comes between.
    EXPECT_EQ(recorder().kinds(), (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
    EXPECT_EQ(FindWindowW(L"Recorder", nullptr), nullptr);
}

// The recorder is not cleared between the two updates, so a total of 1 after the second means that
// it added nothing.
TEST_F(MessageTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
    HWND window = makeWindow(WS_VISIBLE, 0, 26, 100, 100);
    recorder().messages.clear();
    UpdateWindow(window);
    EXPECT_EQ(recorder().kinds(), (std::vector<UINT>{WM_PAINT})) << "new window is invalid";
    UpdateWindow(window);
    EXPECT_EQ(recorder().count(WM_PAINT), 1) << "painted window is valid";
}

// The paint is asked for before the loop starts, since the new window is invalid, yet it comes
// after both posted messages. WM_PAINT is made only when the queue has nothing else to give.
TEST_F(MessageTest, LoopDispatchesPostedMessagesThenPaintsAndEndsAtQuit) {
    HWND window = makeWindow(WS_VISIBLE, 0, 26, 100, 100);
    recorder().messages.clear();
    PostMessageW(window, WM_USER + 1, 11, 0);
    PostMessageW(window, WM_USER + 2, 22, 0);
    recorder().onMessage = [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        // Quitting from the paint handler proves the order as well: had WM_PAINT come first, the
        // posted messages would not have stood before it in the list.
        if (message == WM_PAINT) PostQuitMessage(7);
        return false;
    };
    MSG msg;
    int rounds = 0;
    // GetMessageW returns 0 for WM_QUIT but still fills msg, so the exit code 7 can be read from
    // wParam after the loop.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ASSERT_LT(++rounds, 10);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(recorder().kinds(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
}

TEST_F(MessageTest, PenGoesToTheWindowUnderItAndCaptureKeepsThePenUp) {
    HWND window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    // The window's first paint is worked off here, before the clear; otherwise it would come with
    // the pen messages and the size would not be 3.
    platform::deviceRunUntilIdle();
    recorder().messages.clear();
    platform::injectPenDown(50, 100);
    platform::injectPenMove(52, 101);
    // The point lies outside the window, whose top is at 26. It reaches the window only because
    // the pen going down set the capture.
    platform::injectPenUp(5, 10);  // on the taskbar, above the window
    platform::deviceRunUntilIdle();
    const auto& got = recorder().messages;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[0].window, window);
    // Client coordinates are the screen point less the window's corner (0, 26) and its one-pixel
    // border: 50 - 0 - 1 = 49 and 100 - 26 - 1 = 73.
    EXPECT_EQ(LOWORD(got[0].lParam), 49);
    EXPECT_EQ(HIWORD(got[0].lParam), 73);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[2].message, WM_LBUTTONUP);
    // With capture the point may lie outside the client area: 5 - 1 = 4 and 10 - 27 = -17. LOWORD
    // and HIWORD are unsigned and would give 65519 for -17, hence the cast to short.
    EXPECT_EQ(static_cast<short>(LOWORD(got[2].lParam)), 4);
    EXPECT_EQ(static_cast<short>(HIWORD(got[2].lParam)), -17) << "negative, packed in 16 bits";
}

TEST_F(MessageTest, ReleasedCaptureLetsThePenUpGoElsewhere) {
    makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    recorder().messages.clear();
    recorder().onMessage = [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        // This gives up the capture while the down message is being handled. The pen then lifts at
        // (5, 10), above the window's top edge of 26, and the window hears nothing of it.
        if (message == WM_LBUTTONDOWN) ReleaseCapture();
        return false;
    };
    platform::injectPenDown(50, 100);
    platform::injectPenUp(5, 10);
    platform::deviceRunUntilIdle();
    EXPECT_EQ(recorder().kinds(), (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(MessageTest, TypedCharactersBecomeWmChar) {
    makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    recorder().messages.clear();
    platform::injectText(L"7+");
    // 8 and 13 are the control codes for backspace and return; they travel as WM_CHAR like
    // printable characters.
    platform::injectChar(8);
    platform::injectChar(13);
    platform::deviceRunUntilIdle();
    std::vector<WPARAM> characters;
    for (const Received& r : recorder().messages)
        if (r.message == WM_CHAR) characters.push_back(r.wParam);
    EXPECT_EQ(characters, (std::vector<WPARAM>{L'7', L'+', 8, 13}));
}

TEST_F(MessageTest, KeysBecomeKeyDownsWithTheirModifiersAndTheWheelWmMouseWheel) {
    makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    recorder().messages.clear();
    // One key message with the modifiers as they stood when it was handled.
    struct Seen {
        UINT message;
        WPARAM key;
        bool control, shift, alt;
    };
    std::vector<Seen> seen;
    // GetKeyState must be asked inside the handler, because the modifiers belong to the message
    // being handled. A negative result means that the high bit is set, so the key is down.
    recorder().onMessage = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
            seen.push_back(Seen{message, wParam, GetKeyState(VK_CONTROL) < 0,
                                GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0});
        return false;
    };
    platform::injectKeyDown(VK_RETURN);
    platform::injectKeyDown('C', platform::kControlHeld | platform::kShiftHeld);
    platform::injectKeyDown(VK_F10);
    platform::injectKeyDown('X', platform::kAltHeld);
    // Two notches towards the user: -2 * 120 = -240, which is read back as the signed high word of
    // wParam.
    platform::injectWheel(30, 40, -2 * WHEEL_DELTA);
    platform::deviceRunUntilIdle();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(seen[0].key, VK_RETURN);
    EXPECT_FALSE(seen[0].control || seen[0].shift || seen[0].alt);
    EXPECT_EQ(seen[1].message, WM_KEYDOWN);
    EXPECT_EQ(seen[1].key, WPARAM{'C'});
    EXPECT_TRUE(seen[1].control && seen[1].shift && !seen[1].alt);
    EXPECT_EQ(seen[2].message, WM_SYSKEYDOWN) << "F10 is a system key";
    EXPECT_EQ(seen[3].message, WM_SYSKEYDOWN) << "so is any key with Alt";
    EXPECT_TRUE(seen[3].alt);
    ASSERT_EQ(recorder().count(WM_MOUSEWHEEL), 1);
    for (const Received& r : recorder().messages)
        if (r.message == WM_MOUSEWHEEL) {
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(r.wParam), -240);
            EXPECT_EQ(LOWORD(r.lParam), 30) << "screen coordinates";
            // The y of 40 comes through unchanged. In client coordinates it would be 40 - 26 = 14,
            // so a handler must convert the point before hit testing.
            EXPECT_EQ(HIWORD(r.lParam), 40);
        }
    EXPECT_EQ(recorder().count(WM_CHAR), 0) << "a key brings no character of its own";
}

TEST_F(MessageTest, ClipboardHoldsTextInLocalBlocksAndRefusesWhatIsNotOne) {
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HLOCAL block = LocalAlloc(LMEM_FIXED, 4 * sizeof(wchar_t));
    // The block holds exactly four characters, so the text's length has to come from the block's
    // size and not from a terminator.
    std::wmemcpy(static_cast<wchar_t*>(block), L"42.5", 4);  // no terminator: read to its end
    // A refused call leaves the block with the caller, which is why the same block can be offered
    // again below.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr) << "the clipboard is not open";
    ASSERT_TRUE(OpenClipboard(window));
    EXPECT_FALSE(OpenClipboard(window)) << "open already";
    EXPECT_TRUE(EmptyClipboard());
    wchar_t notABlock[] = L"stack";
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, notABlock), nullptr);
    EXPECT_EQ(SetClipboardData(1, block), nullptr) << "only CF_UNICODETEXT";
    // Success returns the handle and passes the block to the clipboard, so this test does not free
    // it.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(platform::deviceClipboardText(), std::optional<std::wstring>(L"42.5"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "the clipboard is not open";
    // A null owner is enough for reading. The clipboard must be open for GetClipboardData, though
    // IsClipboardFormatAvailable answered while it was closed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* text = static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT));
    ASSERT_NE(text, nullptr);
    // The text now ends in a terminator although the block given had none, so it can be read as an
    // ordinary string.
    EXPECT_STREQ(text, L"42.5");
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "emptied";
    CloseClipboard();
    EXPECT_FALSE(platform::deviceClipboardText().has_value());
    // LocalFree returns null on success and the handle itself on failure, so getting the pointer
    // back means refusal.
    EXPECT_EQ(LocalFree(notABlock), notABlock)
        << "LocalFree fails for what LocalAlloc did not give";
}

TEST_F(MessageTest, WhenInputRunsOutTheLoopClosesTheWindowAndEnds) {
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    recorder().onMessage = [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        // Closing the window does not end the loop by itself; as in a real program, WM_DESTROY has
        // to post the quit.
        if (message == WM_DESTROY) PostQuitMessage(3);
        return false;
    };
    int sourceCalls = 0;
    // The source is asked when input is wanted. Its first call supplies a character and returns
    // true; the second returns false, which ends the input and brings on WM_CLOSE.
    platform::setEventSource([&] {
        if (++sourceCalls == 1) platform::injectChar(L'x');
        return sourceCalls == 1;
    });
    MSG msg;
    int rounds = 0;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
        ASSERT_LT(++rounds, 20);
    }
    EXPECT_EQ(msg.wParam, 3u);
    // Two calls exactly: after the source has said false it is not asked again, even though the
    // loop still has the close and quit to work through.
    EXPECT_EQ(sourceCalls, 2);
    EXPECT_FALSE(IsWindow(window));
    // Other messages such as paints may fall in between, so only the three whose order matters are
    // kept.
    std::vector<UINT> tail;
    for (UINT m : recorder().kinds())
        if (m == WM_CHAR || m == WM_CLOSE || m == WM_DESTROY) tail.push_back(m);
    EXPECT_EQ(tail, (std::vector<UINT>{WM_CHAR, WM_CLOSE, WM_DESTROY}));
}

TEST_F(MessageTest, InputPanelGeometryAndSettingChange) {
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    SIPINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
    // With the panel down the visible desktop runs from below the taskbar, at 26, to the screen's
    // bottom at 320.
    EXPECT_TRUE(equal(info.rcVisibleDesktop, RECT{0, 26, 240, 320}));

    recorder().messages.clear();
    info.fdwFlags = SIPF_ON;
    ASSERT_TRUE(SipSetInfo(&info));
    // The message is counted without running the device, so SipSetInfo must send it before
    // returning rather than post it.
    ASSERT_EQ(recorder().count(WM_SETTINGCHANGE), 1);
    EXPECT_EQ(recorder().messages.back().wParam, SPI_SETSIPINFO);
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
    EXPECT_EQ(info.fdwFlags & SIPF_ON, SIPF_ON);
    // The panel is 80 high and stands on the line at 294: 294 - 80 = 214, which is both the
    // desktop's new bottom and the panel's top.
    EXPECT_TRUE(equal(info.rcVisibleDesktop, RECT{0, 26, 240, 214}));
    EXPECT_TRUE(equal(info.rcSipRect, RECT{0, 214, 240, 294}));
    platform::deviceRunUntilIdle();
    // The window reaches from 26 to 294 and so covers this point too; the panel's colour here
    // shows that it is drawn over the window.
    EXPECT_TRUE(pixelIs(120, 214, RGB(32, 32, 32))) << "panel's top line above the window";

    SIPINFO wrong = info;
    // The size field tells which layout the caller has, so a wrong one is refused both when
    // reading and when setting.
    wrong.cbSize = 48 + 1;
    EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &wrong, 0));
    EXPECT_FALSE(SipSetInfo(&wrong));
    (void)window;
}

// Starts the device with the panel already up, so a window can be sized to the smaller desktop
// from the beginning.
class PanelUpTest : public DeviceTest {
  protected:
    platform::DeviceOptions options() const override {
        platform::DeviceOptions o;
        o.inputPanelUp = true;
        return o;
    }
};

TEST_F(PanelUpTest, WindowSizedToThePanelGetsItsHeightBackWhenThePanelGoesDown) {
    SIPINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
    ASSERT_EQ(info.fdwFlags & SIPF_ON, SIPF_ON);
    // 214 - 26 = 188, the room left between the taskbar and the raised panel.
    int height = info.rcVisibleDesktop.bottom - info.rcVisibleDesktop.top;
    EXPECT_EQ(height, 188);
    HWND window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, height);
    recorder().onMessage = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_SETTINGCHANGE) {
            SHACTIVATEINFO activate{};
            // The resizing is done by this call from the window's own handler, not by SipSetInfo.
            // The hook therefore has to be in place before the panel goes down.
            EXPECT_TRUE(SHHandleWMSettingChange(w, static_cast<WPARAM>(-1), 0, &activate));
        }
        return false;
    };
    info.fdwFlags = 0;
    SipSetInfo(&info);
    RECT rect;
    GetWindowRect(window, &rect);
    // The top stays at 26 and the bottom moves from 214 to 294, so the height grows by the panel's
    // 80 to 268.
    EXPECT_TRUE(equal(rect, RECT{0, 26, 240, 294}))
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
}

}  // namespace

namespace {

TEST_F(MessageTest, MoveWindowPlacesTheWindowAndSendsTheNewClientSize) {
    HWND window = makeWindow(WS_VISIBLE | WS_BORDER, 0, 26, 100, 100);
    recorder().messages.clear();
    ASSERT_TRUE(MoveWindow(window, 10, 40, 120, 80, TRUE));
    RECT rect;
    GetWindowRect(window, &rect);
    // MoveWindow takes a width and height while RECT holds edges: 10 + 120 = 130 and 40 + 80 =
    // 120.
    EXPECT_TRUE(equal(rect, RECT{10, 40, 130, 120}))
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    GetClientRect(window, &rect);
    // 120 - 2 = 118 and 80 - 2 = 78; WM_SIZE must carry these client measures and not the outer
    // ones.
    EXPECT_TRUE(equal(rect, RECT{0, 0, 118, 78})) << "the border takes a pixel on each side";
    ASSERT_EQ(recorder().count(WM_SIZE), 1);
    for (const Received& r : recorder().messages)
        if (r.message == WM_SIZE) {
            EXPECT_EQ(r.wParam, 0u) << "SIZE_RESTORED";
            EXPECT_EQ(LOWORD(r.lParam), 118) << "the client area's width";
            EXPECT_EQ(HIWORD(r.lParam), 78);
        }
    DestroyWindow(window);
    EXPECT_FALSE(MoveWindow(window, 0, 26, 100, 100, TRUE)) << "no such window";
}

TEST_F(MessageTest, FindWindowMatchesClassAndTitleAndForegroundIgnoresTheLowBit) {
    HWND first = makeWindow(WS_VISIBLE, 0, 26, 100, 100);
    HWND second = CreateWindowExW(0, L"Recorder", L"Other", WS_VISIBLE, 20, 40, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    EXPECT_EQ(FindWindowW(L"Recorder", L"Recorder"), first);
    EXPECT_EQ(FindWindowW(L"Recorder", L"Other"), second);
    // Both windows have this class and a null title matches any, so the test does not fix which of
    // them is found.
    EXPECT_NE(FindWindowW(L"Recorder", nullptr), nullptr);
    EXPECT_EQ(FindWindowW(L"Recorder", L"Missing"), nullptr);
    EXPECT_EQ(FindWindowW(L"NoSuchClass", nullptr), nullptr) << "headless: no other device";
    // Windows CE programs set the low bit of the handle in this call, so it must be masked off
    // before the window is looked up.
    auto withLowBit = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(first) | 1);
    EXPECT_TRUE(SetForegroundWindow(withLowBit));
    platform::injectChar(L'k');
    // The character is still waiting to be delivered, so this clear drops the messages from
    // creating and raising the windows but not the typing.
    recorder().messages.clear();
    platform::deviceRunUntilIdle();
    ASSERT_EQ(recorder().count(WM_CHAR), 1);
    for (const Received& r : recorder().messages) {
        if (r.message == WM_CHAR) {
            EXPECT_EQ(r.window, first) << "the raised window takes typing";
        }
    }
}

}  // namespace

namespace {

// A stop gives up all the device held at once; a restart begins from nothing.
TEST_F(MessageTest, StopLeavesNothingForTheNextStart) {
    // One thing of each kind is made before the stop: a window, a menu, a brush, a string and a
    // help request. Each is asked for again after the restart.
    HWND window = makeWindow(WS_VISIBLE, 0, 0, 100, 100);
    HMENU menu = CreatePopupMenu();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    platform::registerString(7, L"seven");
    // CreateProcessW takes a writable command line, so this is an array and not a literal.
    wchar_t commandLine[] = L"file:Help.htm";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    CreateProcessW(L"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                   &startup, &started);
    ASSERT_EQ(platform::deviceHelpRequests().size(), 1u);
    platform::deviceRunUntilIdle();

    platform::deviceStop();
    EXPECT_FALSE(platform::deviceRunning());
    ASSERT_TRUE(platform::deviceStart({}));

    // These handles come from before the stop. They must be refused, and not happen to name
    // something that the new start made.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, L"item"));
    EXPECT_FALSE(DeleteObject(brush));
    wchar_t text[16] = L"";
    EXPECT_EQ(LoadStringW(platform::deviceInstance(), 7, text, 16), 0);
    EXPECT_TRUE(platform::deviceHelpRequests().empty());
    // The chrome is made again: the taskbar shows across the top.
    platform::deviceRunUntilIdle();
    EXPECT_TRUE(pixelIs(239, 0, RGB(36, 36, 40)));
}

// High contrast starts off; turned on, it is said by SPI_GETHIGHCONTRAST and GetSysColor, and
// the top-level windows hear of the change. A record of the wrong size is refused.
TEST_F(MessageTest, HighContrastIsSaidAndItsChangeSentToTheWindows) {
    HWND window = makeWindow(WS_VISIBLE, 0, 26, 240, 268);
    // Asks the setting afresh at each call, with the size field filled in first, as the call
    // requires.
    auto highContrast = [] {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof(contrast);
        EXPECT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
        return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    };
    // Both the size field and the size argument are zero here, so the record is refused.
    HIGHCONTRASTW shortRecord{};
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, 0, &shortRecord, 0));
    EXPECT_FALSE(highContrast());
    // Kept from before the change, to show that the window colour differs while the setting is on
    // and comes back exactly afterwards.
    const COLORREF window0 = GetSysColor(COLOR_WINDOW), text0 = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_NE(window0, text0);
    recorder().messages.clear();
    platform::deviceSetHighContrast(true);
    EXPECT_TRUE(highContrast());
    EXPECT_NE(GetSysColor(COLOR_WINDOW), window0);
    // The exact colours are left open; what is required is that text and its background stay
    // different, in plain and in highlighted text.
    EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    // Both messages are counted without running the device, so they are sent during the call, one
    // of each for the one window.
    ASSERT_EQ(recorder().count(WM_SYSCOLORCHANGE), 1);
    ASSERT_EQ(recorder().count(WM_SETTINGCHANGE), 1);
    for (const Received& r : recorder().messages)
        if (r.message == WM_SETTINGCHANGE) {
            EXPECT_EQ(r.window, window);
            EXPECT_EQ(r.wParam, SPI_SETHIGHCONTRAST);
        }
    platform::deviceSetHighContrast(false);
    EXPECT_FALSE(highContrast());
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), window0);
}

}  // namespace
