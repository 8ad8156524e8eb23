// The output scale: the device drawn again at N output pixels per device pixel. Rectangles and
// pens cover exactly their device pixels' blocks, text is rasterised at the scaled size (not
// magnified), device pixel reads are the same at every scale, and output pixels map back to
// the device pixel they show.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <set>

#include "device_fixture.h"
#include "platform/device/output_scale.h"
#include "platform/device/png_file.h"
#include "platform/shell/icon.h"
#include "platform/shell/shared_look.h"

using namespace platform_test;

namespace {

// The first output pixel of device coordinate d: d x scale, rounded half up.
int firstOutputPixel(int d) {
    return static_cast<int>(std::floor(d * platform::deviceOutputScale() + 0.5));
}

// Every device pixel of `area` (screen pixels) is shown by output pixels of its own colour
// only; otherwise names the first output pixel that differs.
::testing::AssertionResult outputShowsDevicePixels(const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF colour = platform::devicePixel(x, y);
            for (int oy = firstOutputPixel(y); oy < firstOutputPixel(y + 1); ++oy)
                for (int ox = firstOutputPixel(x); ox < firstOutputPixel(x + 1); ++ox)
                    if (platform::deviceOutputPixel(ox, oy) != colour)
                        return ::testing::AssertionFailure()
                               << "output pixel (" << ox << ", " << oy << ") of device pixel (" << x
                               << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// Draws a filled rectangle, a rectangle with a 1-pixel pen and a line of text into `window`.
void drawShapesAndText(HWND window) {
    HDC dc = GetDC(window);
    RECT fill{10, 10, 50, 31};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &fill, red);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    SelectObject(dc, pen);
    SelectObject(dc, red);
    Rectangle(dc, 60, 10, 101, 41);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(red);
    LOGFONTW logFont{};
    logFont.lfHeight = 18;
    HFONT font = CreateFontIndirectW(&logFont);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT text{10, 60, 230, 90};
    DrawTextW(dc, L"12345.67 Wg", -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    ReleaseDC(window, dc);
}

class OutputScaleTest : public DeviceTest, public ::testing::WithParamInterface<int> {
  protected:
    platform::DeviceOptions options() const override {
        platform::DeviceOptions o;
        o.scale = GetParam();
        return o;
    }
    void SetUp() override {
        DeviceTest::SetUp();
        // Client area at screen (1, 27).
        window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
        ASSERT_NE(window, nullptr);
        platform::deviceRunUntilIdle();
        drawShapesAndText(window);
    }
    HWND window = nullptr;
};

TEST_P(OutputScaleTest, RectanglesPensAndFramesCoverExactlyTheirBlocks) {
    const int n = GetParam();
    EXPECT_EQ(platform::deviceOutputScale(), n);
    EXPECT_EQ(platform::deviceOutputWidth(), 240 * n);
    EXPECT_EQ(platform::deviceOutputHeight(), 320 * n);
    // The fill, the pen outline with its inside, the window's frame and the screen's edge.
    EXPECT_TRUE(outputShowsDevicePixels(RECT{0, 26, 110, 75}));
    EXPECT_EQ(platform::deviceOutputPixel(61 * n, 37 * n), kBlue);           // the outline
    EXPECT_EQ(platform::deviceOutputPixel(62 * n, 38 * n), kRed);            // its inside
    EXPECT_EQ(platform::deviceOutputPixel(61 * n - 1, 37 * n), kWhite);      // left of it
    EXPECT_EQ(platform::deviceOutputPixel(102 * n, 68 * n - 1), kWhite);     // right of it
    EXPECT_EQ(platform::deviceOutputPixel(101 * n, 67 * n + n - 1), kBlue);  // its last pixel
}

TEST_P(OutputScaleTest, TextIsRasterisedAtTheScaleNotMagnified) {
    const int n = GetParam();
    const RECT ink = inkBox(RECT{11, 87, 231, 117}, kWhite);
    ASSERT_FALSE(ink.right <= ink.left);
    int mixedBlocks = 0;
    int inkedBlocks = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            std::set<COLORREF> colours;
            for (int oy = y * n; oy < (y + 1) * n; ++oy)
                for (int ox = x * n; ox < (x + 1) * n; ++ox)
                    colours.insert(platform::deviceOutputPixel(ox, oy));
            if (colours.size() > 1) ++mixedBlocks;
            if (colours != std::set<COLORREF>{kWhite}) ++inkedBlocks;
        }
    if (n == 1) {
        EXPECT_EQ(mixedBlocks, 0);
    } else {
        // Glyph edges fall inside device pixels: many blocks hold more than one colour.
        EXPECT_GT(mixedBlocks, inkedBlocks / 4) << inkedBlocks << " blocks with ink";
    }
    // The text stands where it stands on the device, within two device pixels (hinting and
    // centring round differently at each size).
    RECT outputInk{1 << 20, 1 << 20, -1, -1};
    for (int y = 87 * n; y < 117 * n; ++y)
        for (int x = 11 * n; x < 231 * n; ++x)
            if (platform::deviceOutputPixel(x, y) != kWhite) {
                outputInk.left = std::min<LONG>(outputInk.left, x);
                outputInk.top = std::min<LONG>(outputInk.top, y);
                outputInk.right = std::max<LONG>(outputInk.right, x + 1);
                outputInk.bottom = std::max<LONG>(outputInk.bottom, y + 1);
            }
    EXPECT_NEAR(outputInk.left, ink.left * n, 2 * n);
    EXPECT_NEAR(outputInk.top, ink.top * n, 2 * n);
    EXPECT_NEAR(outputInk.right, ink.right * n, 2 * n);
    EXPECT_NEAR(outputInk.bottom, ink.bottom * n, 2 * n);
}

TEST_P(OutputScaleTest, ScreenshotIsTheOutputImage) {
    const int n = GetParam();
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("output_scale_" + std::to_string(n) + ".png");
    ASSERT_TRUE(platform::deviceSavePng(file));
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(platform::readPng(file, width, height, pixels));
    EXPECT_EQ(width, 240 * n);
    EXPECT_EQ(height, 320 * n);
    EXPECT_EQ(pixels[static_cast<std::size_t>(80 * n) * width + 12 * n],
              platform::deviceOutputPixel(12 * n, 80 * n));
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Scales, OutputScaleTest, ::testing::Values(1, 2, 3));

TEST(OutputScale, DevicePixelsAreTheSameAtEveryScale) {
    std::vector<COLORREF> atOne;
    for (int scale : {1, 3}) {
        platform::DeviceOptions options;
        options.scale = scale;
        ASSERT_TRUE(platform::deviceStart(options));
        HWND window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
        platform::deviceRunUntilIdle();
        drawShapesAndText(window);
        if (scale == 1)
            atOne = platform::deviceScreen();
        else
            EXPECT_TRUE(platform::deviceScreen() == atOne);
        platform::deviceStop();
    }
}

TEST(OutputScale, EveryOutputPixelMapsBackToTheDevicePixelItShows) {
    ASSERT_TRUE(platform::deviceStart({}));
    for (int tenths : {10, 13, 18, 20, 25, 30, 35, 45}) {
        SCOPED_TRACE(tenths);
        platform::setOutputScale(tenths);
        int previous = 0;
        for (int p = 0; p < platform::toOutput(320); ++p) {
            const int d = platform::fromOutput(p);
            ASSERT_LE(platform::toOutput(d), p);
            ASSERT_LT(p, platform::toOutput(d + 1));
            ASSERT_TRUE(d == previous || d == previous + 1) << "device pixel skipped at " << p;
            previous = d;
        }
        EXPECT_EQ(previous, 319);
        EXPECT_EQ(platform::fromOutput(-1), -1);  // left of the screen stays left of it
    }
    platform::deviceStop();
}

TEST(OutputScale, ANewScaleRepaintsEveryWindowAtIt) {
    ASSERT_TRUE(platform::deviceStart({}));
    recorder() = Recorder{};
    recorder().onMessage = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r{20, 20, 63, 47};
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(window, &paint);
        result = 0;
        return true;
    };
    makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    platform::setOutputScale(25);  // 2.5, as a resized window may show
    platform::deviceRunUntilIdle();
    EXPECT_EQ(platform::deviceOutputWidth(), 600);
    EXPECT_EQ(platform::devicePixel(21, 47), kRed);
    EXPECT_TRUE(outputShowsDevicePixels(RECT{0, 20, 240, 80}));
    recorder() = Recorder{};
    platform::deviceStop();
}

TEST(OutputScale, IconsAreResampledSmoothly) {
    platform::DeviceOptions options;
    options.scale = 3;
    ASSERT_TRUE(platform::deviceStart(options));
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    // A 4 x 4 image: red on the left half, blue on the right.
    platform::IconImage image{4, 4, {}};
    for (int i = 0; i < 16; ++i)
        image.pixels.push_back(i % 4 < 2 ? 0xFFC80000u : 0xFF0000DCu);
    HDC dc = GetDC(window);
    platform::drawIcon(dc, {image}, RECT{10, 10, 14, 14});
    ReleaseDC(window, dc);
    // On the device the edge is hard; at the output scale it passes through blends.
    std::set<COLORREF> onDevice, onOutput;
    for (int x = 10; x < 14; ++x)
        onDevice.insert(platform::devicePixel(x, 26 + 12));
    for (int x = 30; x < 42; ++x)
        onOutput.insert(platform::deviceOutputPixel(x, 3 * (26 + 12) + 1));
    EXPECT_EQ(onDevice, (std::set<COLORREF>{kRed, kBlue}));
    EXPECT_GT(onOutput.size(), 2u);
    EXPECT_TRUE(onOutput.count(kRed) && onOutput.count(kBlue));
    platform::deviceStop();
}

// Whether the output ink of screen rows top..bottom lies within the device ink's pixels, scaled,
// widened by one device pixel for the soft edges.
::testing::AssertionResult outputInkWithinDeviceInk(int top, int bottom) {
    const RECT ink = inkBox(RECT{0, top, 240, bottom}, kWhite);
    const RECT outputInk = outputInkBox(
        RECT{0, platform::toOutput(top), platform::toOutput(240), platform::toOutput(bottom)},
        kWhite);
    const RECT allowed{platform::toOutput(ink.left - 1), platform::toOutput(ink.top - 1),
                       platform::toOutput(ink.right + 1), platform::toOutput(ink.bottom + 1)};
    if (outputInk.left >= allowed.left && outputInk.top >= allowed.top &&
        outputInk.right <= allowed.right && outputInk.bottom <= allowed.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "output ink " << outputInk.left << ".." << outputInk.right << " x " << outputInk.top
           << ".." << outputInk.bottom << ", allowed " << allowed.left << ".." << allowed.right
           << " x " << allowed.top << ".." << allowed.bottom;
}

// Text drawn at the output scale stands where the device measure put it, so that a box sized by
// GetTextExtentPoint32W holds its text at every scale (the hinted advances and cell heights of
// the larger size add up to other sizes): single lines in each alignment, and wrapped lines.
TEST(OutputScale, TextStaysWithinItsMeasuredPlace) {
    ASSERT_TRUE(platform::deviceStart({}));
    HWND window = makeWindow(WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const wchar_t* lines[] = {L"the rates in notes.txt are not", L"must be the date, written",
                              L"illicit willful lilliput", L"WWW mmm AVAVA 0123456789"};
    const wchar_t* paragraph =
        L"the rates in notes.txt are not usable: line 1: the first line must be the date, "
        L"written YYYY-MM-DD";
    for (int tenths : {20, 25, 30}) {
        platform::setOutputScale(tenths);
        platform::deviceRunUntilIdle();
        for (bool bold : {false, true})
            for (UINT align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
                SCOPED_TRACE(::testing::Message()
                             << "scale " << tenths << " bold " << bold << " format " << align);
                HDC dc = GetDC(window);
                RECT all{0, 0, 240, 268};
                FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                SelectObject(dc, platform::systemUiFont(bold));
                SetBkMode(dc, TRANSPARENT);
                int y = 10;
                for (const wchar_t* line : lines) {
                    RECT cell{7, y, 233, y + platform::fontCellHeight(dc)};
                    DrawTextW(dc, line, -1, &cell, align | DT_SINGLELINE);
                    EXPECT_TRUE(outputInkWithinDeviceInk(origin.y + y, origin.y + cell.bottom))
                        << line;
                    y = cell.bottom + 4;
                }
                RECT box{20, y, 220, 268};
                const int height = DrawTextW(dc, paragraph, -1, &box, align | DT_WORDBREAK);
                EXPECT_GT(height, 3 * platform::fontCellHeight(dc));
                EXPECT_TRUE(outputInkWithinDeviceInk(origin.y + y, origin.y + 268)) << paragraph;
                ReleaseDC(window, dc);
            }
    }
    platform::deviceStop();
}

}  // namespace
