// PNG screenshots: a saved screen reads back with the same pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "device_fixture.h"
#include "platform/device/png_file.h"

using namespace platform_test;

namespace {

// Paints eight rectangles of known colours, saves the screen as a PNG, decodes the file and
// compares it pixel by pixel with the screen in memory; a second test checks that saving into a
// folder that does not exist reports failure.
class PngTest : public DeviceTest {};

TEST_F(PngTest, SavedScreenReadsBackPixelForPixel) {
    HWND window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
    platform::deviceRunUntilIdle();
    HDC dc = GetDC(window);
    for (int i = 0; i < 8; ++i) {
        // The channels run differently, so swapped red and blue would show: i = 7 gives RGB(210,
        // 45, 27), the blue being 539 & 0xFF.
        HBRUSH brush = CreateSolidBrush(RGB(i * 30, 255 - i * 30, (i * 77) & 0xFF));
        RECT r{i * 20, i * 10, i * 20 + 17, i * 10 + 33};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    ReleaseDC(window, dc);
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("platform_png_test_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(platform::deviceSavePng(file));
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(platform::readPng(file, width, height, pixels));
    std::filesystem::remove(file);
    // A wrong size must stop the test here, because the loop indexes both arrays by width and
    // height.
    ASSERT_EQ(width, 240);
    ASSERT_EQ(height, 320);
    std::vector<COLORREF> screen = platform::deviceScreen();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(pixels[y * width + x], screen[y * width + x]) << "at " << x << ", " << y;
}

TEST_F(PngTest, UnwritablePathFails) {
    EXPECT_FALSE(platform::deviceSavePng("/nonexistent-folder/screen.png"));
}

}  // namespace
