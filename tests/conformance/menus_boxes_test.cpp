// Menus, dialogs and message boxes: what CheckMenuItem answers, the messages a dialog gets and
// what EndDialog gives back, a message box answered from its own loop, and the repaint of what
// it covered.
#include "tests/conformance/conformance.h"

#include <cstring>
#include <string>

namespace conformance {
namespace {

constexpr UINT kOpen = 101;
constexpr UINT kSave = 102;
constexpr UINT kNested = 201;
constexpr COLORREF kOwnerRed = RGB(200, 0, 0);

using Menus = HostTest;

TEST_F(Menus, CheckMenuItemAnswersThePreviousStateOrMinusOne) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kOpen, L"&Open");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_CHECKED, kSave, L"&Save");
    EXPECT_EQ(CheckMenuItem(menu, kOpen, MF_BYCOMMAND | MF_CHECKED),
              static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, kOpen, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, kSave, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(Menus, CheckMenuItemByCommandReachesIntoSubmenus) {
    HMENU outer = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, kNested, L"Nested");
    AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), L"More");
    EXPECT_EQ(CheckMenuItem(outer, kNested, MF_BYCOMMAND | MF_CHECKED),
              static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_TRUE(DestroyMenu(outer));
}

constexpr UINT kFirstItem = 301;
constexpr UINT kSecondItem = 302;

void postKey(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// Inside the menu's loop, the owner's own posted message gives the keys a user would press:
// down to the first item, down to the second, Enter.
// The owner paints itself red.
bool paintRed(HWND window, UINT message) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH red = CreateSolidBrush(kOwnerRed);
    FillRect(dc, &client, red);
    DeleteObject(red);
    EndPaint(window, &paint);
    return true;
}

LRESULT pressKeysInTheMenu(HWND window, UINT message, WPARAM, LPARAM, bool& handled) {
    if (paintRed(window, message)) {
        handled = true;
        return 0;
    }
    if (message != WM_APP) return 0;
    handled = true;
    postKey(window, VK_DOWN);
    postKey(window, VK_DOWN);
    postKey(window, VK_RETURN);
    return 0;
}

TEST_F(Menus, AChoiceInATrackedMenuArrivesAsACommandAfterItCloses) {
    setAnswer(pressKeysInTheMenu);
    HWND owner = makeWindow(WS_POPUP | WS_VISIBLE, 200, 160);
    UpdateWindow(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kFirstItem, L"First");
    AppendMenuW(menu, MF_STRING, kSecondItem, L"Second");
    received().clear();
    PostMessageW(owner, WM_APP, 0, 0);
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 10, 50, owner, nullptr));
    // Without TPM_RETURNCMD the choice is a WM_COMMAND in the queue, not yet handled.
    EXPECT_TRUE(watchedMessages({WM_COMMAND}).empty());
    PostQuitMessage(0);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    std::vector<WPARAM> commands;
    for (const Received& r : received())
        if (r.message == WM_COMMAND) commands.push_back(r.wParam);
    EXPECT_TODO_STANDIN(commands == std::vector<WPARAM>{kSecondItem});
    // Where the menu was shows the owner's picture again.
    UpdateWindow(owner);
    EXPECT_EQ(clientPixel(owner, 30, 20), kOwnerRed);
    DestroyMenu(menu);
}

// A dialog template in memory: DLGTEMPLATE, no menu, the default class, the caption, no
// controls.
std::vector<WORD> dialogTemplate(const wchar_t* caption) {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 1, 0);
    DLGTEMPLATE head{};
    head.style = WS_POPUP | WS_CAPTION;
    head.cx = 100;
    head.cy = 60;
    std::memcpy(words.data(), &head, sizeof head);
    words.resize(sizeof(DLGTEMPLATE) / sizeof(WORD));
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    for (const wchar_t* c = caption; *c != 0; ++c)
        words.push_back(static_cast<WORD>(*c));
    words.push_back(0);
    words.push_back(0);  // room for alignment
    return words;
}

std::vector<UINT> dialogMessages;
LPARAM initParameter = 0;

INT_PTR CALLBACK endingDialog(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG || message == WM_APP || message == WM_DESTROY)
        dialogMessages.push_back(message);
    if (message == WM_INITDIALOG) {
        initParameter = lParam;
        PostMessageW(dialog, WM_APP, 0, 0);
        return TRUE;
    }
    if (message == WM_APP) {
        EndDialog(dialog, 42);
        return TRUE;
    }
    return FALSE;
}

using Dialogs = HostTest;

TEST_F(Dialogs, InitDialogFirstWithTheParameterAndEndDialogsValueReturned) {
    HWND owner = makeWindow(WS_POPUP | WS_VISIBLE, 200, 160);
    dialogMessages.clear();
    const auto words = dialogTemplate(L"Conformance dialog");
    const INT_PTR result = DialogBoxIndirectParamW(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), owner, endingDialog, 1234);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(initParameter, 1234);
    EXPECT_EQ(std::vector<UINT>(dialogMessages.begin(), dialogMessages.begin() + 2),
              (std::vector<UINT>{WM_INITDIALOG, WM_APP}));
    // The dialog's procedure hears of its end.
    EXPECT_TRUE(dialogMessages.size() == 3 && dialogMessages[2] == WM_DESTROY);
}

constexpr wchar_t kBoxTitle[] = L"Conformance box";

// The owner paints itself red, and answers the box from inside the box's own loop: the
// message it posted itself is dispatched there.
LRESULT redOwnerAnsweringTheBox(HWND window, UINT message, WPARAM, LPARAM, bool& handled) {
    if (paintRed(window, message)) handled = true;
    if (message == WM_APP) {
        if (HWND box = FindWindowW(nullptr, kBoxTitle)) PostMessageW(box, WM_COMMAND, IDOK, 0);
        handled = true;
    }
    return 0;
}

using Boxes = HostTest;

TEST_F(Boxes, AMessageBoxAnsweredOkReturnsOkAndLeavesItsOwnerAsItWas) {
    setAnswer(redOwnerAnsweringTheBox);
    HWND owner = makeWindow(WS_POPUP | WS_VISIBLE, 240, 200);
    UpdateWindow(owner);
    ASSERT_EQ(clientPixel(owner, 120, 100), kOwnerRed);
    PostMessageW(owner, WM_APP, 0, 0);
    EXPECT_EQ(MessageBoxW(owner, L"Text", kBoxTitle, MB_OK), IDOK);
    EXPECT_EQ(watchedMessages({WM_APP}).size(), 1u);
    // What the box covered shows the owner's picture again: painted anew (the handheld) or
    // kept (a desktop that composes its windows).
    UpdateWindow(owner);
    EXPECT_EQ(clientPixel(owner, 120, 100), kOwnerRed);
}

}  // namespace
}  // namespace conformance
