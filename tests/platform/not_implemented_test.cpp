// What the stand-in leaves out is said, not hidden: a flag or value a call does not implement
// writes one line on standard error, once per call and value; what it implements says nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "device_fixture.h"

using namespace platform_test;

namespace {

// Checks the diagnostics that the platform layer writes for flags and values it does not
// implement. SetUp makes and paints a window before any capture starts, so the output of that work
// stays out of the results. A table of cases then runs each gap twice through stderrOf, expecting
// one exact line and then silence, while a second test runs implemented calls and expects no
// output.
class NotImplementedTest : public DeviceTest {
  public:
    void SetUp() override {
        DeviceTest::SetUp();
        window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
        platform::deviceRunUntilIdle();
    }

    // Standard error while `use` runs.
    static std::string stderrOf(const std::function<void()>& use) {
        // GoogleTest allows one capture of standard error at a time, so `use` must not call
        // stderrOf itself.
        testing::internal::CaptureStderr();
        use();
        return testing::internal::GetCapturedStderr();
    }

    // The device context is taken and released within the call, so a case can be run repeatedly
    // without holding one.
    void drawText(const wchar_t* text, UINT format) {
        HDC dc = GetDC(window);
        RECT rect{0, 0, 100, 20};
        DrawTextW(dc, text, -1, &rect, format);
        ReleaseDC(window, dc);
    }

    HWND window = nullptr;
};

struct LeftOut {
    const char* what;
    // The fixture is passed in so that the table's lambdas, which capture nothing, can reach its
    // window and drawText.
    std::function<void(NotImplementedTest&)> use;
    const char* line;
};

TEST_F(NotImplementedTest, EachGapIsOneLineTheFirstTimeItIsMet) {
    // This and kByPosition share the value 0x400, yet each expects its own line: what has been
    // said is remembered per call, not by value alone.
    constexpr UINT kCalcRect = 0x0400;    // DT_CALCRECT
    constexpr UINT kByPosition = 0x0400;  // MF_BYPOSITION
    constexpr UINT kRightAlign = 0x0008;  // TPM_RIGHTALIGN
    constexpr UINT kOkCancel = 0x0001;    // MB_OKCANCEL
    constexpr int kMaximize = 3;          // SW_MAXIMIZE
    constexpr int kDash = 1;              // PS_DASH
    const LeftOut cases[] = {
        {"DrawTextW flag", [](NotImplementedTest& t) { t.drawText(L"a", kCalcRect); },
         "platform: DrawTextW: flags 0x400 are not implemented, ignored\n"},
        {"CheckMenuItem by position",
         [](NotImplementedTest&) {
             HMENU menu = CreatePopupMenu();
             AppendMenuW(menu, MF_STRING, 1, L"one");
             // MF_CHECKED is implemented, so the line names 0x400 alone and not the whole
             // combination.
             CheckMenuItem(menu, 0, kByPosition | MF_CHECKED);
             DestroyMenu(menu);
         },
         "platform: CheckMenuItem: flags 0x400 are not implemented, ignored\n"},
        {"AppendMenuW grayed",
         [](NotImplementedTest&) {
             HMENU menu = CreatePopupMenu();
             AppendMenuW(menu, MF_GRAYED, 1, L"one");
             DestroyMenu(menu);
         },
         "platform: AppendMenuW: flags 0x1 are not implemented, ignored\n"},
        {"TrackPopupMenuEx right-aligned",
         [](NotImplementedTest& t) {
             HMENU menu = CreatePopupMenu();
             // The keys are queued first because the menu call does not return until the menu is
             // dismissed. A key press brings no character of its own, so both are injected.
             platform::injectKeyDown(VK_ESCAPE);
             platform::injectChar(27);
             TrackPopupMenuEx(menu, kRightAlign | TPM_RETURNCMD, 10, 10, t.window, nullptr);
             DestroyMenu(menu);
         },
         "platform: TrackPopupMenuEx: flags 0x8 are not implemented, ignored\n"},
        {"MessageBoxW buttons",
         [](NotImplementedTest& t) {
             // Queued ahead for the same reason: the box waits for an answer, and nothing could be
             // injected once it is up.
             platform::injectKeyDown(VK_RETURN);
             platform::injectChar(13);
             MessageBoxW(t.window, L"text", L"title", kOkCancel);
         },
         "platform: MessageBoxW: flags 0x1 are not implemented, ignored\n"},
        {"ShowWindow maximise", [](NotImplementedTest& t) { ShowWindow(t.window, kMaximize); },
         "platform: ShowWindow: command 3 is not implemented, taken as SW_SHOW\n"},
        {"CreatePen dashes", [](NotImplementedTest&) { DeleteObject(CreatePen(kDash, 1, 0)); },
         "platform: CreatePen: style 1 is not implemented, taken as PS_SOLID\n"},
    };
    for (const LeftOut& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs twice, so it has to create and destroy its own objects and leave nothing
        // that changes the second run.
        EXPECT_EQ(stderrOf([&] { c.use(*this); }), c.line);
        EXPECT_EQ(stderrOf([&] { c.use(*this); }), "") << "said a second time";
    }
}

TEST_F(NotImplementedTest, WhatIsImplementedSaysNothing) {
    // All calls share one capture, so a line from any of them fails the test and its text names
    // the call.
    const std::string said = stderrOf([&] {
        drawText(L"A&B", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        drawText(L"a\nb", DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP);
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING | MF_CHECKED, 1, L"one");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // The item is named by its command id, 1, the form of CheckMenuItem that is implemented.
        CheckMenuItem(menu, 1, MF_BYCOMMAND | MF_UNCHECKED);
        DestroyMenu(menu);
        ShowWindow(window, SW_SHOWNORMAL);
        DeleteObject(CreatePen(PS_NULL, 1, 0));
    });
    EXPECT_EQ(said, "");
}

}  // namespace
