// Shared test support for the platform tests (see device_fixture.h).
#include "device_fixture.h"

#include <algorithm>
#include <sstream>

namespace platform_test {

// Gives platform tests a clean device, a window whose procedure logs its messages, and checks that
// read pixels back. The log lives in one process-wide Recorder, which the window procedure appends
// to and tests read or hook through onMessage; set-up and tear-down both replace it, so neither
// messages nor hooks pass from one test to the next. Windows can be made only between those two
// calls, since they belong to the running device. The pixel helpers treat right and bottom edges
// as exclusive.
std::vector<UINT> Recorder::kinds() const {
    std::vector<UINT> result;
    for (const Received& r : messages)
        result.push_back(r.message);
    return result;
}

int Recorder::count(UINT message) const {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [&](const Received& r) { return r.message == message; }));
}

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

// Logs the message before calling the hook, so a hook that looks at the log finds its own message
// last. If the hook returns false, whatever it put in result is dropped and DefWindowProcW
// answers.
static LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    recorder().messages.push_back(Received{window, message, wParam, lParam});
    LRESULT result = 0;
    if (recorder().onMessage && recorder().onMessage(window, message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

void DeviceTest::SetUp() {
    // Cleared before the device starts, so messages sent during the start are kept in the new log.
    recorder() = Recorder{};
    ASSERT_TRUE(platform::deviceStart(options()));
}

void DeviceTest::TearDown() {
    platform::deviceStop();
    recorder() = Recorder{};
}

void registerRecorderClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"Recorder";
    // The result is ignored because makeWindow registers on every call, and from the second window
    // on the class already exists.
    RegisterClassW(&windowClass);
}

HWND makeWindow(DWORD style, int x, int y, int width, int height) {
    registerRecorderClass();
    return CreateWindowExW(0, L"Recorder", L"Recorder", style, x, y, width, height, nullptr,
                           nullptr, platform::deviceInstance(), nullptr);
}

static std::string hex(COLORREF colour) {
    std::ostringstream out;
    out << "0x" << std::hex << colour;
    return out.str();
}

::testing::AssertionResult pixelIs(int x, int y, COLORREF colour) {
    COLORREF actual = platform::devicePixel(x, y);
    if (actual == colour) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << hex(actual) << ", expected " << hex(colour);
}

::testing::AssertionResult screenAreaIs(const RECT& rect, COLORREF colour) {
    // An empty or inverted rect has no pixels to visit and therefore succeeds. On a mismatch
    // pixelIs is asked again only to word the failure.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (platform::devicePixel(x, y) != colour) return pixelIs(x, y, colour);
    return ::testing::AssertionSuccess();
}

namespace {

// The bounding box of the pixels in `area` that `pixelAt` gives other than `background`.
template <typename PixelAt>
RECT boxOfPixelsOtherThan(const RECT& area, COLORREF background, PixelAt pixelAt) {
    // Starts inside out, so the first differing pixel sets all four edges: a lone pixel at (5, 7)
    // gives {5, 7, 6, 8}.
    RECT box{1 << 20, 1 << 20, -1, -1};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (pixelAt(x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // The right edge is still -1 only if no pixel differed; callers then get an empty box instead
    // of the inside-out one.
    if (box.right < 0) return RECT{0, 0, 0, 0};
    return box;
}

}  // namespace

RECT inkBox(const RECT& area, COLORREF background) {
    return boxOfPixelsOtherThan(area, background,
                                [](int x, int y) { return platform::devicePixel(x, y); });
}

RECT outputInkBox(const RECT& area, COLORREF background) {
    return boxOfPixelsOtherThan(area, background,
                                [](int x, int y) { return platform::deviceOutputPixel(x, y); });
}

}  // namespace platform_test
