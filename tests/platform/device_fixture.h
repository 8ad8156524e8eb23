// Shared test support: a fixture that runs each test on a fresh headless device, a window
// class whose procedure records what it receives, and pixel checks that name coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/device/device.h"

namespace platform_test {

// The colours the tests draw with.
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(200, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 220);

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the recording window procedure got, in order; `onMessage` may answer a message
// (return true and set the result) before the default handling.
struct Recorder {
    std::vector<Received> messages;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> onMessage;
    std::vector<UINT> kinds() const;
    int count(UINT message) const;
};
Recorder& recorder();

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    virtual platform::DeviceOptions options() const { return {}; }
};

// Registers (once per device) the recording class "Recorder" with a white background.
void registerRecorderClass();
HWND makeWindow(DWORD style, int x, int y, int width, int height);

// Every screen pixel of `rect` has `colour`; otherwise names the first pixel that differs.
::testing::AssertionResult screenAreaIs(const RECT& rect, COLORREF colour);
::testing::AssertionResult pixelIs(int x, int y, COLORREF colour);
// The bounding box of screen pixels in `area` that differ from `background`.
RECT inkBox(const RECT& area, COLORREF background);
// The same for the output surface's pixels in `area` (output pixels).
RECT outputInkBox(const RECT& area, COLORREF background);

}  // namespace platform_test
