// Windows and messages: what creation and destruction send, sent against posted messages and
// the end of the loop, the capture, and which windows are painted when.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

// Checks the order and number of messages a window gets, along with capture and painting. A test
// installs an answer function with setAnswer, acts on windows from makeWindow, then looks at what
// received() or watchedMessages recorded. An answer that sets handled decides the message's result
// itself. Since the record keeps growing, tests clear it before the step whose messages they
// count. Values that an answer must hand back to its test travel through the namespace variables
// createParameter and lastPaintArea.
constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kSecond = WM_APP + 2;
constexpr UINT kThird = WM_APP + 3;

using Windows = HostTest;

// Reset by the test before the window is made, so a pointer left from earlier cannot satisfy the
// check.
LPVOID createParameter = nullptr;

TEST_F(Windows, CreationSendsCreateWithTheParameterAndDestructionSendsDestroyOnce) {
    int parameter = 7;
    createParameter = nullptr;
    setAnswer([](HWND, UINT message, WPARAM, LPARAM lParam, bool&) -> LRESULT {
        // For WM_CREATE lParam points to a CREATESTRUCTW that is valid only during the message, so
        // just the pointer inside it is kept.
        if (message == WM_CREATE)
            createParameter = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
        return 0;
    });
    HWND window = makeWindow(WS_POPUP, 100, 80, nullptr, &parameter);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(watchedMessages({WM_CREATE}).size(), 1u);
    EXPECT_EQ(createParameter, &parameter);
    received().clear();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(watchedMessages({WM_DESTROY}).size(), 1u);
}

TEST_F(Windows, CreateAnsweredWithMinusOneMakesNoWindow) {
    setAnswer([](HWND, UINT message, WPARAM, LPARAM, bool& handled) -> LRESULT {
        // Only WM_CREATE is claimed. Its answer of -1 makes the system give up the creation, and
        // the caller gets a null handle.
        handled = message == WM_CREATE;
        return -1;
    });
    EXPECT_EQ(makeWindow(WS_POPUP), nullptr);
}

TEST_F(Windows, SentMessagesAreHandledAtOncePostedOnesInOrderAndQuitComesLast) {
    HWND window = makeWindow(WS_POPUP);
    setAnswer([](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        handled = message >= kFirst && message <= kThird;
        return static_cast<LRESULT>(wParam * 2);
    });
    received().clear();
    PostMessageW(window, kFirst, 1, 0);
    // The answer doubles wParam, so 21 comes back as 42: the result returns through SendMessageW
    // itself, while kFirst still waits in the queue.
    EXPECT_EQ(SendMessageW(window, kSecond, 21, 0), 42);
    PostQuitMessage(5);
    PostMessageW(window, kThird, 3, 0);
    EXPECT_EQ(watchedMessages({kFirst, kSecond, kThird}), std::vector<UINT>{kSecond});
    MSG msg{};
    // GetMessageW gives 0 for WM_QUIT and -1 on failure, so testing for more than 0 ends the loop
    // on both. The quit message stays in msg for the checks below.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    // The quit is taken only once no posted message waits, whenever it was asked for.
    EXPECT_EQ(watchedMessages({kFirst, kSecond, kThird}),
              (std::vector<UINT>{kSecond, kFirst, kThird}));
}

TEST_F(Windows, CaptureReportsTheWindowBeforeAndEndsWithRelease) {
    HWND first = makeWindow(WS_POPUP | WS_VISIBLE);
    HWND second = makeWindow(WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(SetCapture(first), nullptr);
    EXPECT_EQ(GetCapture(), first);
    EXPECT_EQ(SetCapture(second), first);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
}

using Painting = HostTest;

int paintsOf(const std::vector<Received>& messages) {
    int n = 0;
    for (const Received& r : messages)
        n += r.message == WM_PAINT;
    return n;
}

RECT lastPaintArea;

// BeginPaint validates the update region; without it WM_PAINT would keep coming back. rcPaint is
// the rectangle that bounds the area to paint.
LRESULT rememberPaint(HWND window, UINT message, WPARAM, LPARAM, bool& handled) {
    if (message != WM_PAINT) return 0;
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    lastPaintArea = paint.rcPaint;
    EndPaint(window, &paint);
    handled = true;
    return 0;
}

TEST_F(Painting, InvalidAreasAddUpToOnePaintAndAValidatedOneToNone) {
    setAnswer(rememberPaint);
    HWND window = makeWindow(WS_POPUP | WS_VISIBLE, 100, 80);
    // Takes the new window's first paint out of the way, so that the count after clear() starts at
    // zero.
    UpdateWindow(window);
    received().clear();
    RECT a{10, 10, 20, 20};
    RECT b{50, 30, 60, 40};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(paintsOf(received()), 1);
    // The two areas together span (10, 10) to (60, 40). Inequalities allow a host to paint more
    // than that, but not less.
    EXPECT_LE(lastPaintArea.left, 10);
    EXPECT_LE(lastPaintArea.top, 10);
    EXPECT_GE(lastPaintArea.right, 60);
    EXPECT_GE(lastPaintArea.bottom, 40);
    received().clear();
    // Nothing is invalid here, so no paint is due. The next invalidation is withdrawn by
    // ValidateRect with a null rectangle, which means the whole client area, before UpdateWindow
    // can act on it.
    UpdateWindow(window);
    InvalidateRect(window, &a, FALSE);
    ValidateRect(window, nullptr);
    UpdateWindow(window);
    EXPECT_EQ(paintsOf(received()), 0);
}

TEST_F(Painting, AHiddenWindowIsNotPainted) {
    setAnswer(rememberPaint);
    HWND window = makeWindow(WS_POPUP, 100, 80);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    // The program's script mode on Windows met this: its window, made hidden, never painted
    // and so never laid out its keypad.
    EXPECT_TODO_STANDIN(paintsOf(received()) == 0);
    // Drops whatever came while the window was hidden, so the one paint expected below belongs to
    // showing it.
    received().clear();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    EXPECT_EQ(paintsOf(received()), 1);
}

}  // namespace
}  // namespace conformance
