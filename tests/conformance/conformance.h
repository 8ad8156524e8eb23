// The conformance tests of the Windows API the program uses: written against platform/winapi.h
// alone, they run on the stand-in (Linux) and on the real user32 and gdi32 (under Wine, or on
// Windows), so that the stand-in is held to the behaviour it imitates.
//
// A check the stand-in is known to fail is marked where it stands with EXPECT_TODO_STANDIN:
// on the stand-in a failure prints "todo_standin: FILE:LINE: CHECK" and the test goes on, and
// a pass fails the test (the gap was mended: the mark has to go); on Windows it is an ordinary
// check.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/winapi.h"

namespace conformance {

#if defined(_WIN32)
inline constexpr bool kOnStandin = false;
#else
inline constexpr bool kOnStandin = true;
#endif

#define EXPECT_TODO_STANDIN(condition)                                                \
    do {                                                                              \
        const bool held = static_cast<bool>(condition);                               \
        if (!::conformance::kOnStandin) {                                             \
            EXPECT_TRUE(held) << #condition;                                          \
        } else if (held) {                                                            \
            ADD_FAILURE() << "todo_standin passes now, drop the mark: " #condition;   \
        } else {                                                                      \
            std::printf("todo_standin: %s:%d: %s\n", __FILE__, __LINE__, #condition); \
        }                                                                             \
    } while (0)

// The host's part, two lines each (host_standin.cpp, host_windows.cpp): a fresh device before
// each test and its end after, and a pixel of a window's client area as the screen shows it.
void startHost();
void stopHost();
COLORREF clientPixel(HWND window, int x, int y);

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the test windows' procedure got, in order.
std::vector<Received>& received();
// The messages of `received()` that are among `watched`, in order.
std::vector<UINT> watchedMessages(std::initializer_list<UINT> watched);

// A fresh host for each test, and the class "Conformance" whose procedure records into
// received() and then calls `answer` (when set) or DefWindowProcW.
class HostTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

using Answer = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, bool& handled);
void setAnswer(Answer answer);
HWND makeWindow(DWORD style, int width = 100, int height = 80, HWND parent = nullptr,
                LPVOID parameter = nullptr);

}  // namespace conformance
